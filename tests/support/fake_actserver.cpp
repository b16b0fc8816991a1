/*
 * Answers automation calls from a Model, with one Object per link of a chain such as
 * Contact.Fields.Label. The server registers a factory for the root object; a name is turned into
 * its position in a member table, and Invoke logs the call, lets planned failures and the before
 * hook act, and then has Answer return a value or the next Object with a longer path. Objects keep
 * a plain pointer to their Server, so it must outlive them.
 */
#include "tests/support/fake_actserver.h"

#include <algorithm>
#include <memory>

namespace fake {

namespace {

// Text is quoted, integers are bare and other types become "?", so a log cannot tell those apart.
// A leading & marks an argument passed by reference: 5 by reference reads "&5".
std::string Describe(const ole::Param& p) {
  std::string prefix = p.byRef() ? "&" : "";
  ole::Variant v = p.value();
  if (v.type() == ole::Variant::Type::Text) return prefix + "'" + v.AsString() + "'";
  if (v.type() == ole::Variant::Type::Int) return prefix + v.AsString();
  return prefix + "?";
}

enum class Kind { Database, Table, Fields, Popup, Users };

// The position of a name is its dispid. A name added here also needs its own branch in Answer,
// because the last member of a kind is answered by falling through: an unhandled Fields name would
// return the flags.
const std::vector<std::string>& MemberNames(Kind k) {
  static const std::vector<std::string> db{"IsOpen", "Close", "Open", "IsMultiUser", "ValidateUser",
                                           "CurrentUser", "Contact", "Group", "Users"};
  static const std::vector<std::string> table{"Fields"};
  static const std::vector<std::string> fields{
      "Count", "FieldIDAt", "Label", "Exists", "Type", "Length", "IsIndexed", "IsPrimary",
      "IsCutHistory", "HasPopupList", "IsSortable", "Modifiable", "InitialValue",
      "EntryTrigger", "ExitTrigger", "Flags", "PopupInfo"};
  static const std::vector<std::string> popup{"PopupCount", "Value", "Remark", "Remove"};
  static const std::vector<std::string> users{"Count", "Name", "UniqueID", "Security", "Access"};
  switch (k) {
    case Kind::Database: return db;
    case Kind::Table: return table;
    case Kind::Fields: return fields;
    case Kind::Popup: return popup;
    default: return users;
  }
}

}  // namespace

// Arguments are joined with commas, and without arguments the parentheses are left out, giving
// "IsOpen" and not "IsOpen()".
std::string Call::ToString() const {
  std::string s = path;
  if (!args.empty()) {
    s += "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    s += ")";
  }
  return s;
}

// One node of the object chain. The group flag picks the contact or group fields and is handed
// down the chain; the field id matters to the Popup kind alone.
class Object : public ole::IDispatch {
 public:
  Object(Server* server, Kind kind, std::string path, bool group = false, int32_t fieldId = 0)
      : server_(server), kind_(kind), path_(std::move(path)), group_(group), fieldId_(fieldId) {}

  // Names match regardless of ASCII case, so "fieldidat" on a Fields object gives 1.
  int32_t GetIDOfName(std::string_view name) override {
    const auto& names = MemberNames(kind_);
    std::string lower = ole::AsciiLower(name);
    for (size_t i = 0; i < names.size(); ++i)
      if (ole::AsciiLower(names[i]) == lower) return static_cast<int32_t>(i);
    return ole::DISPID_UNKNOWN;
  }

  // The dispid must come from GetIDOfName on an object of the same kind, as it indexes that kind's
  // table. The call kind is ignored, so property reads and method calls get the same answer.
  ole::Variant Invoke(int32_t dispid, ole::CallKind, std::span<ole::Param> params) override {
    const std::string& member = MemberNames(kind_)[static_cast<size_t>(dispid)];
    Call c;
    c.path = path_.empty() ? member : path_ + "." + member;
    // Arguments are described before the hook or the answer can write to them, so the log keeps
    // what the caller passed.
    for (const ole::Param& p : params) c.args.push_back(Describe(p));
    ole::Args args(params);
    // Recording comes before answering: a failing call is still logged, and changes the hook makes
    // to args are what Answer sees.
    server_->Record(c, args);
    return Answer(member, c.path, args);
  }

 private:
  Model& m() { return server_->model; }
  std::vector<Field>& fields() { return group_ ? m().group : m().contact; }
  // With duplicate ids the first field wins. The pointer goes into the model's vector and holds
  // until that vector changes.
  Field* FieldById(int32_t id) {
    for (Field& f : fields())
      if (f.id == id) return &f;
    return nullptr;
  }
  Field& FieldArg(ole::Args& a) {
    a.Expect(1);
    Field* f = FieldById(a.Int(0));
    if (!f) throw ole::EOleException("Field " + std::to_string(a.Int(0)) + " is not defined");
    return *f;
  }
  // User indexes count from 1, unlike those of fields and popup entries: 1 is users[0], and 0
  // throws.
  User& UserArg(ole::Args& a) {
    a.Expect(1);
    int32_t i = a.Int(0);
    if (i < 1 || static_cast<size_t>(i) > m().users.size())
      throw ole::EOleException("User index " + std::to_string(i) + " is out of range");
    return m().users[static_cast<size_t>(i - 1)];
  }
  // A sequence of 1, 3 answers 1, 3, 3 and so on, as the position is capped at the last element.
  // An empty sequence gives an empty Variant.
  static ole::Variant Next(std::vector<ole::Variant>& seq, size_t& pos) {
    if (seq.empty()) return {};
    ole::Variant v = seq[std::min(pos, seq.size() - 1)];
    ++pos;
    return v;
  }

  ole::Variant Answer(const std::string& member, const std::string& path, ole::Args& a) {
    auto object = [&](Kind k, bool group = false, int32_t id = 0) {
      return ole::Variant(ole::DispatchPtr(std::make_shared<Object>(server_, k, path, group, id)));
    };
    switch (kind_) {
      case Kind::Database:
        if (member == "IsOpen") return server_->isOpen;
        if (member == "Close") { server_->isOpen = false; return {}; }
        if (member == "Open") {
          a.Expect(1);
          if (!m().rewritePath.empty()) a.Set(0, m().rewritePath);
          // A multi-user database stays closed after Open until ValidateUser accepts a login.
          server_->isOpen = !m().multiUser && m().opensOnOpen;
          return {};
        }
        if (member == "IsMultiUser") return m().multiUser;
        if (member == "ValidateUser") {
          a.Expect(2);
          // Both texts are copied before the write-back, so accept judges what the caller sent and
          // not rewriteUser.
          std::string user = a.Text(0), password = a.Text(1);
          if (!m().rewriteUser.empty()) a.Set(0, m().rewriteUser);
          // A rejected login raises no error; the caller has to read IsOpen. With no accept
          // function set, logins are rejected.
          if (m().accept && m().accept(user, password)) server_->isOpen = true;
          return {};
        }
        if (member == "CurrentUser") return m().currentUser;
        if (member == "Contact") return object(Kind::Table, false);
        if (member == "Group") return object(Kind::Table, true);
        return object(Kind::Users);
      case Kind::Table: return object(Kind::Fields, group_);
      case Kind::Fields: {
        if (member == "Count") {
          // A set count can differ from the list. With two fields and a count of 3, index 2 yields
          // the id -1, whose label is then empty.
          const ole::Variant& over = group_ ? m().groupCount : m().contactCount;
          return over.IsEmpty() ? ole::Variant(static_cast<int32_t>(fields().size())) : over;
        }
        if (member == "FieldIDAt") {
          a.Expect(1);
          int32_t i = a.Int(0);
          if (i >= 0 && static_cast<size_t>(i) < fields().size()) return fields()[static_cast<size_t>(i)].id;
          return int32_t{-1};  // surplus probe: an id without a name
        }
        if (member == "Label") {
          a.Expect(1);
          Field* f = FieldById(a.Int(0));
          return f ? f->label : std::string();
        }
        if (member == "Exists") {
          a.Expect(1);
          std::string name = a.Text(0);
          for (const Field& f : fields())
            if (f.exists && f.label == name && !name.empty()) return true;
          return false;
        }
        if (member == "PopupInfo") {
          a.Expect(2);
          // The id is not checked here. An unknown field raises its error when a member of the
          // popup object is called.
          return object(Kind::Popup, group_, a.Int(0));
        }
        // Members from here on take a field id and throw for an unknown one, where Label answers
        // an empty string.
        Field& f = FieldArg(a);
        if (member == "Type") return f.type;
        if (member == "Length") return f.length;
        if (member == "IsIndexed") return f.indexed;
        if (member == "IsPrimary") return f.primary;
        if (member == "IsCutHistory") return f.history;
        if (member == "HasPopupList") return f.popup;
        if (member == "IsSortable") return f.sortable;
        if (member == "Modifiable") return f.modifiable;
        if (member == "InitialValue") return f.initial;
        if (member == "EntryTrigger") return f.entry;
        if (member == "ExitTrigger") return f.exit;
        return f.flags;  // Flags
      }
      case Kind::Popup: {
        Field* f = FieldById(fieldId_);
        if (!f) throw ole::EOleException("Field " + std::to_string(fieldId_) + " is not defined");
        auto& list = f->popupList;
        if (member == "PopupCount")
          return f->popupCount.IsEmpty() ? ole::Variant(static_cast<int32_t>(list.size())) : f->popupCount;
        a.Expect(1);
        int32_t i = a.Int(0);
        bool inRange = i >= 0 && static_cast<size_t>(i) < list.size();
        if (member == "Value") return inRange ? list[static_cast<size_t>(i)].value : std::string();
        if (member == "Remark") return inRange ? list[static_cast<size_t>(i)].remark : std::string();
        // Removing a missing entry is an error, while reading its value or remark gives empty
        // text. After a removal the later entries move down by one.
        if (!inRange) throw ole::EOleException("Popup entry " + std::to_string(i) + " does not exist");
        list.erase(list.begin() + i);
        return {};
      }
      case Kind::Users: {
        if (member == "Count")
          return m().userCount.IsEmpty() ? ole::Variant(static_cast<int32_t>(m().users.size())) : m().userCount;
        User& u = UserArg(a);
        if (member == "Name") return u.name;
        if (member == "UniqueID") return u.uniqueId;
        if (member == "Security") return Next(u.security, securityReads_[&u]);
        return Next(u.access, accessReads_[&u]);
      }
    }
    return {};
  }

  Server* server_;
  Kind kind_;
  std::string path_;
  bool group_;
  int32_t fieldId_;
  // Read positions are shared because each use of Users makes a new Object and a sequence must
  // carry on across them. The keys are addresses, so the users should be in place before the first
  // read.
  static inline std::map<const User*, size_t> securityReads_, accessReads_;
  friend class Server;
};

Server::Server() {
  ole::RegisterClass("ACTOLE.Database", [this] {
    database = std::make_shared<Object>(this, Kind::Database, "");
    return database;
  });
}

// The registered factory captures this server, so it must go first. Clearing the positions keeps a
// later user at the same address from starting mid-sequence.
Server::~Server() {
  ole::UnregisterClass("ACTOLE.Database");
  Object::securityReads_.clear();
  Object::accessReads_.clear();
}

// Counting first makes the first call number 1. A planned failure throws before the hook runs.
void Server::Record(Call c, ole::Args& args) {
  int n = ++counts_[c.path];
  calls.push_back(c);
  for (const Failure& f : failures_)
    if (f.path == c.path && f.nth == n) throw ole::EOleException(f.message);
  if (before) before(calls.back(), args);
}

void Server::FailAt(const std::string& path, int nth, const std::string& message) {
  // The number is relative to calls already made: after two calls, nth 1 fails the third.
  failures_.push_back({path, nth + counts_[path], message});
}

std::vector<std::string> Server::Leaves() const {
  std::vector<std::string> out;
  for (const Call& c : calls) {
    const std::string& p = c.path;
    // Paths that return an object, which would clutter a log of values. A new object-returning
    // member has to be added here.
    bool chain = p == "Contact" || p == "Group" || p == "Users" || p == "Contact.Fields" ||
                 p == "Group.Fields" || p.ends_with(".PopupInfo");
    if (!chain) out.push_back(c.ToString());
  }
  return out;
}

std::vector<std::string> Server::Members() const {
  std::vector<std::string> out;
  for (const std::string& s : Leaves()) {
    // The arguments are cut off before the last dot is sought, since text such as 'a.b' may
    // contain one.
    std::string name = s.substr(0, s.find('('));
    out.push_back(name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1));
  }
  return out;
}

// Includes failed calls, and Clear does not reset it, as that empties the call list alone.
int Server::Count(const std::string& path) const {
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace fake
