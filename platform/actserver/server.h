// The automation face of the stand-in ACT! database: objects built on
// ole::AutomationObject, answering members by name.
//
//   database   IsOpen, Close, Open(path str&), IsMultiUser,
//              ValidateUser(user str&, password str), CurrentUser,
//              Contact, Group, Users
//   Contact / Group   Fields
//   Fields     Count, FieldIDAt(position), Exists(name str&), and by field id
//              (int&): Label, Type, Length, IsIndexed, IsPrimary,
//              IsCutHistory, HasPopupList, IsSortable, Modifiable,
//              InitialValue, EntryTrigger, ExitTrigger, Flags,
//              PopupInfo(id, 0)
//   popup list PopupCount, Value(i), Remark(i), Remove(index int&)
//   Users      Count, and by index 1..Count (int&): Name, UniqueID,
//              Security, Access
//
// Failures are ole::EOleException with the server's description.
#pragma once

#include <memory>

#include "platform/actserver/database.h"
#include "platform/ole/dispatch.h"

namespace actserver {

inline constexpr const char* kProgID = "ACTOLE.Database";
inline constexpr const char* kErrorSource = "ACTOLE.Database";

// A new database object with a connection of its own.
ole::DispatchPtr CreateServerObject();
// The same over a given connection (shared with C++ callers).
ole::DispatchPtr CreateServerObject(std::shared_ptr<Database> db);

// Registers / removes the class under kProgID in ole's class registry.
void RegisterServer();
void UnregisterServer();

}  // namespace actserver
