// Walking every member of the stand-in server's automation objects, the
// way the program reads a database, for the server fuzz targets. Every
// failure must be the server's own error (ole::EOleError); anything else
// escapes and stops the fuzzer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"

namespace fuzz {

// Runs f; a server error is an answer like any other.
template <class F>
bool Try(F&& f) {
  try {
    f();
    return true;
  } catch (const ole::EOleError&) {
    return false;
  } catch (const ole::EVariantError&) {
    return false;
  }
}

inline constexpr int32_t kWalkLimit = 64;

inline void WalkPopup(const ole::Variant& fields, int32_t id) {
  ole::Variant list;
  if (!Try([&] { list = fields.Call("PopupInfo", ole::ByRef(id), 0); })) return;
  int32_t count = 0;
  Try([&] { count = list.Call("PopupCount").AsInt(); });
  for (int32_t i = 0; i <= std::min(count, kWalkLimit); ++i) {
    Try([&] { (void)list.Call("Value", i).AsString(); });
    Try([&] { (void)list.Call("Remark", i).AsString(); });
  }
}

inline void WalkFields(const ole::Variant& db, const char* table) {
  ole::Variant fields;
  if (!Try([&] { fields = db.Call(table).Call("Fields"); })) return;
  int32_t count = 0;
  Try([&] { count = fields.Call("Count").AsInt(); });
  for (int32_t pos = 0; pos <= std::min(count, kWalkLimit); ++pos) {
    int32_t id = 0;
    std::string label;
    Try([&] { id = fields.Call("FieldIDAt", pos).AsInt(); });
    Try([&] { label = fields.Call("Label", ole::ByRef(id)).AsString(); });
    Try([&] { (void)fields.Call("Exists", ole::ByRef(label)).AsBool(); });
    for (const char* m : {"Type", "Length", "IsIndexed", "IsPrimary", "IsCutHistory", "HasPopupList", "IsSortable",
                          "Modifiable", "InitialValue", "EntryTrigger", "ExitTrigger", "Flags"})
      Try([&] { (void)fields.Call(m, ole::ByRef(id)); });
    WalkPopup(fields, id);
  }
}

inline void WalkUsers(const ole::Variant& db) {
  ole::Variant users;
  if (!Try([&] { users = db.Call("Users"); })) return;
  int32_t count = 0;
  Try([&] { count = users.Call("Count").AsInt(); });
  for (int32_t i = 0; i <= std::min(count, kWalkLimit) + 1; ++i)
    for (const char* m : {"Name", "UniqueID", "Security", "Access"}) Try([&] { (void)users.Call(m, ole::ByRef(i)); });
}

inline void WalkAll(const ole::Variant& db) {
  Try([&] { (void)db.Call("IsOpen").AsBool(); });
  Try([&] { (void)db.Call("IsMultiUser").AsBool(); });
  Try([&] { (void)db.Call("CurrentUser").AsString(); });
  WalkFields(db, "Contact");
  WalkFields(db, "Group");
  WalkUsers(db);
}

}  // namespace fuzz
