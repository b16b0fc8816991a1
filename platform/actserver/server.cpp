/*
 * Exposes a Database to automation callers as a tree of objects whose members are found by name.
 * The root object holds the table and users objects, each table object holds its field list, and a
 * popup list object is made per request. They share one Database through db_, so opening, closing
 * or logging on at the root also affects objects handed out earlier. A call passes the argument
 * check in Member, then reaches the Database, and comes back as a Variant or an EOleException.
 */
#include "platform/actserver/server.h"

#include <utility>

namespace actserver {

namespace {

using ole::Args;
using ole::Variant;

// Base of the server's objects: a member's database failure becomes the
// server's own error.
class ServerObject : public ole::AutomationObject {
 protected:
  explicit ServerObject(std::shared_ptr<Database> db) : db_(std::move(db)) {}

  // Registers fn behind two shared steps: the argument count is checked first, then a
  // DatabaseError from fn becomes an EOleException with the same text. Other exceptions pass
  // through unchanged. The lambda keeps a bare this, so it may only be called while the object
  // lives.
  template <class F>
  void Member(std::string name, size_t argc, F fn) {
    AddMember(std::move(name), [this, argc, fn](Args& a) -> Variant {
      a.Expect(argc);
      try {
        return fn(a);
      } catch (const DatabaseError& e) {
        throw ole::EOleException(e.what(), kErrorSource);
      }
    });
  }

  std::shared_ptr<Database> db_;
};

class PopupObject : public ServerObject {
 public:
  PopupObject(std::shared_ptr<Database> db, Table t, int32_t id) : ServerObject(std::move(db)) {
    Member("PopupCount", 0, [this, t, id](Args&) { return Variant(db_->PopupCount(t, id)); });
    Member("Value", 1, [this, t, id](Args& a) { return Variant(db_->PopupAt(t, id, a.Int(0)).value); });
    Member("Remark", 1, [this, t, id](Args& a) { return Variant(db_->PopupAt(t, id, a.Int(0)).remark); });
    // Entries after the removed one move down by one, so a caller dropping several should start at
    // the highest index: to drop 1 and 2, remove 2 first, then 1.
    Member("Remove", 1, [this, t, id](Args& a) {
      db_->PopupRemove(t, id, a.Int(0));
      return Variant();
    });
  }
};

class FieldsObject : public ServerObject {
 public:
  FieldsObject(std::shared_ptr<Database> db, Table t) : ServerObject(std::move(db)) {
    Member("Count", 0, [this, t](Args&) { return Variant(db_->FieldCount(t)); });
    Member("FieldIDAt", 1, [this, t](Args& a) { return Variant(db_->FieldIDAt(t, a.Int(0))); });
    Member("Exists", 1, [this, t](Args& a) { return Variant(db_->Exists(t, a.Text(0))); });
    Member("Label", 1, [this, t](Args& a) { return Variant(db_->Label(t, a.Int(0))); });
    Attr("Type", t, [](const FieldDef& f) { return Variant(f.type); });
    Attr("Length", t, [](const FieldDef& f) { return Variant(f.length); });
    Attr("IsIndexed", t, [](const FieldDef& f) { return Variant(f.indexed); });
    Attr("IsPrimary", t, [](const FieldDef& f) { return Variant(f.primary); });
    Attr("IsCutHistory", t, [](const FieldDef& f) { return Variant(f.cutHistory); });
    Attr("HasPopupList", t, [](const FieldDef& f) { return Variant(f.hasPopup); });
    Attr("IsSortable", t, [](const FieldDef& f) { return Variant(f.sortable); });
    Attr("Modifiable", t, [](const FieldDef& f) { return Variant(f.modifiable); });
    Attr("InitialValue", t, [](const FieldDef& f) { return Variant(f.initialValue); });
    Attr("EntryTrigger", t, [](const FieldDef& f) { return Variant(f.entryTrigger); });
    Attr("ExitTrigger", t, [](const FieldDef& f) { return Variant(f.exitTrigger); });
    Member("Flags", 1, [this, t](Args& a) { return Variant(db_->Flags(t, a.Int(0))); });
    Member("PopupInfo", 2, [this, t](Args& a) {
      int32_t id = a.Int(0);
      a.Int(1);  // which list of the field; each field has one
      db_->Field(t, id);  // an unknown field fails here, not at the list's first use
      return Variant(ole::DispatchPtr(std::make_shared<PopupObject>(db_, t, id)));
    });
  }

 private:
  // Registers a member that takes a field id and returns one property of that field. The FieldDef
  // is asked for again on each call, so nothing read earlier is kept here.
  template <class F>
  void Attr(std::string name, Table t, F get) {
    Member(std::move(name), 1, [this, t, get](Args& a) { return get(db_->Field(t, a.Int(0))); });
  }
};

class TableObject : public ServerObject {
 public:
  // db is copied into the base, not moved, because the initializer of fields_ still needs it.
  TableObject(std::shared_ptr<Database> db, Table t)
      : ServerObject(db), fields_(std::make_shared<FieldsObject>(db, t)) {
    Member("Fields", 0, [this](Args&) {
      db_->RequireOpen();
      return Variant(fields_);
    });
  }

 private:
  ole::DispatchPtr fields_;
};

class UsersObject : public ServerObject {
 public:
  explicit UsersObject(std::shared_ptr<Database> db) : ServerObject(std::move(db)) {
    Member("Count", 0, [this](Args&) { return Variant(db_->UserCount()); });
    Member("Name", 1, [this](Args& a) { return Variant(db_->User(a.Int(0)).name); });
    Member("UniqueID", 1, [this](Args& a) { return Variant(db_->User(a.Int(0)).uniqueId); });
    Member("Security", 1, [this](Args& a) { return Variant(db_->User(a.Int(0)).security); });
    Member("Access", 1, [this](Args& a) { return Variant(db_->User(a.Int(0)).access); });
  }
};

class DatabaseObject : public ServerObject {
 public:
  explicit DatabaseObject(std::shared_ptr<Database> db)
      : ServerObject(db),
        contact_(std::make_shared<TableObject>(db, Table::Contact)),
        group_(std::make_shared<TableObject>(db, Table::Group)),
        users_(std::make_shared<UsersObject>(db)) {
    Member("IsOpen", 0, [this](Args&) { return Variant(db_->IsOpen()); });
    Member("Close", 0, [this](Args&) {
      db_->Close();
      return Variant();
    });
    Member("Open", 1, [this](Args& a) {
      // The caller's path argument is overwritten with the canonical path, while the member itself
      // returns an empty Variant. If Open throws, the argument keeps its old value.
      a.Set(0, Variant(db_->Open(a.Text(0))));
      return Variant();
    });
    Member("IsMultiUser", 0, [this](Args&) { return Variant(db_->IsMultiUser()); });
    Member("ValidateUser", 2, [this](Args& a) {
      // Wrong credentials raise no error and leave the user argument as it was; the caller can ask
      // IsOpen for the outcome.
      if (auto name = db_->ValidateUser(a.Text(0), a.Text(1))) a.Set(0, Variant(*name));
      return Variant();
    });
    Member("CurrentUser", 0, [this](Args&) { return Variant(db_->CurrentUser()); });
    Child("Contact", contact_);
    Child("Group", group_);
    Child("Users", users_);
  }

 private:
  // Hands out the same child object on every call, after the RequireOpen check. In a multi-user
  // database Contact, Group and Users therefore fail until a logon has succeeded.
  void Child(std::string name, const ole::DispatchPtr& child) {
    Member(std::move(name), 0, [this, child](Args&) {
      db_->RequireOpen();
      return Variant(child);
    });
  }

  ole::DispatchPtr contact_, group_, users_;
};

}  // namespace

ole::DispatchPtr CreateServerObject(std::shared_ptr<Database> db) {
  return std::make_shared<DatabaseObject>(std::move(db));
}

ole::DispatchPtr CreateServerObject() { return CreateServerObject(std::make_shared<Database>()); }

void RegisterServer() {
  // Each run of the factory makes a new Database, so two clients share neither an open file nor a
  // logon.
  ole::RegisterClass(kProgID, [] { return CreateServerObject(); });
}

void UnregisterServer() { ole::UnregisterClass(kProgID); }

}  // namespace actserver
