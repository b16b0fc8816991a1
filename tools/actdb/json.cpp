/*
 * Converts a database description between JSON and DatabaseContent. Reading is strict: a Reader
 * wraps each object, notes every key it is asked for, and finally refuses the keys nobody asked
 * for. Errors are thrown as DatabaseError, with a line and column for broken syntax and a JSON
 * path for wrong content. Writing produces the same keys the reader knows, so its output can be
 * read back, except that passwords are left out.
 */
#include "tools/actdb/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace actdb {

using actserver::DatabaseContent;
using actserver::DatabaseError;
using actserver::FieldDef;
using actserver::PopupEntry;
using actserver::UserDef;

namespace {

// Written to every file. When reading, the key may be absent, but any other value is refused.
constexpr const char* kFormat = "tessivar-act-database";

// One JSON object being read: every key must be known, every value of the
// right kind; errors name the JSON path.
class Reader {
 public:
  // The path names this object in error messages, such as $.users[0].
  Reader(const QJsonValue& v, std::string path) : path_(std::move(path)) {
    if (!v.isObject()) throw Error(path_, "expected an object");
    obj_ = v.toObject();
  }

  static DatabaseError Error(const std::string& path, const std::string& what) {
    return DatabaseError(path + ": " + what);
  }

  std::string Sub(const char* key) const { return path_ + "." + key; }

  // Asking also marks the key as known to Done, whether or not it is present. The typed getters
  // below all go through here for that reason.
  bool Has(const char* key) {
    seen_.insert(key);
    return obj_.contains(QLatin1String(key));
  }

  // The default applies only to an absent key. A value of another kind, null included, is an error
  // even when the key is optional.
  std::string Text(const char* key, std::string def = {}, bool required = false) {
    if (!Has(key)) {
      if (required) throw Error(path_, std::string("the key \"") + key + "\" is missing");
      return def;
    }
    QJsonValue v = obj_.value(QLatin1String(key));
    if (!v.isString()) throw Error(Sub(key), "expected a text");
    return v.toString().toStdString();
  }

  int32_t Int(const char* key, int32_t def, bool required = false) {
    if (!Has(key)) {
      if (required) throw Error(path_, std::string("the key \"") + key + "\" is missing");
      return def;
    }
    QJsonValue v = obj_.value(QLatin1String(key));
    double d = v.toDouble();
    if (!v.isDouble() || std::floor(d) != d || d < INT32_MIN || d > INT32_MAX)
      throw Error(Sub(key), "expected a whole number that fits 32 bits");
    return static_cast<int32_t>(d);
  }

  bool Bool(const char* key, bool def) {
    if (!Has(key)) return def;
    QJsonValue v = obj_.value(QLatin1String(key));
    if (!v.isBool()) throw Error(Sub(key), "expected true or false");
    return v.toBool();
  }

  template <class F>
  void Array(const char* key, F each) {
    if (!Has(key)) return;
    QJsonValue v = obj_.value(QLatin1String(key));
    if (!v.isArray()) throw Error(Sub(key), "expected a list");
    QJsonArray a = v.toArray();
    // Every element gets its own path, so an error in the second user is reported under
    // $.users[1].
    for (qsizetype i = 0; i < a.size(); ++i) each(a.at(i), Sub(key) + "[" + std::to_string(i) + "]");
  }

  // Call after reading: a key nobody asked for is most likely a typing error.
  void Done() const {
    for (const QString& k : obj_.keys())
      if (!seen_.count(k.toStdString()))
        throw Error(path_, "unknown key \"" + k.toStdString() + "\"");
  }

 private:
  QJsonObject obj_;
  std::string path_;
  // Keys asked for so far, present or not.
  std::set<std::string> seen_;
};

// Only id and label are required. Most other keys pass the current member as the default, so an
// absent key keeps what FieldDef starts with.
FieldDef ReadField(const QJsonValue& v, const std::string& path) {
  Reader r(v, path);
  FieldDef f;
  f.id = r.Int("id", 0, true);
  f.label = r.Text("label", {}, true);
  f.removed = r.Bool("removed", false);
  f.type = r.Int("type", f.type);
  f.length = r.Text("length");
  f.indexed = r.Bool("indexed", f.indexed);
  f.primary = r.Bool("primary", f.primary);
  f.cutHistory = r.Bool("history", f.cutHistory);
  f.sortable = r.Bool("sortable", f.sortable);
  f.modifiable = r.Bool("modifiable", f.modifiable);
  f.initialValue = r.Text("initialValue");
  f.entryTrigger = r.Text("entryTrigger");
  f.exitTrigger = r.Text("exitTrigger");
  // Kept apart from the entries, so that an empty popup list differs from no popup at all.
  // WriteField preserves the difference.
  f.hasPopup = r.Has("popup");
  r.Array("popup", [&](const QJsonValue& e, const std::string& p) {
    Reader er(e, p);
    PopupEntry entry;
    entry.value = er.Text("value", {}, true);
    entry.remark = er.Text("remark");
    er.Done();
    f.popup.push_back(std::move(entry));
  });
  r.Done();
  return f;
}

// A key added here must also be read in ReadField, or Done will refuse the written file.
QJsonObject WriteField(const FieldDef& f) {
  QJsonObject o;
  auto s = [](const std::string& t) { return QString::fromStdString(t); };
  o["id"] = f.id;
  o["label"] = s(f.label);
  // Written only when set, as the reader takes an absent key for false.
  if (f.removed) o["removed"] = true;
  o["type"] = f.type;
  o["length"] = s(f.length);
  o["indexed"] = f.indexed;
  o["primary"] = f.primary;
  o["history"] = f.cutHistory;
  o["sortable"] = f.sortable;
  o["modifiable"] = f.modifiable;
  o["initialValue"] = s(f.initialValue);
  o["entryTrigger"] = s(f.entryTrigger);
  o["exitTrigger"] = s(f.exitTrigger);
  if (f.hasPopup) {
    QJsonArray a;
    for (const PopupEntry& e : f.popup) a.append(QJsonObject{{"value", s(e.value)}, {"remark", s(e.remark)}});
    o["popup"] = a;
  }
  return o;
}

}  // namespace

DatabaseContent ContentFromJson(const QByteArray& json) {
  QJsonParseError err;
  QJsonDocument doc = QJsonDocument::fromJson(json, &err);
  if (err.error != QJsonParseError::NoError) {
    int line = 1, column = 1;
    for (qsizetype i = 0; i < err.offset && i < json.size(); ++i) {
      if (json[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(json[i]) & 0xC0) != 0x80) {
        // UTF-8 continuation bytes, whose top bits are 10, are skipped, so an é of two bytes
        // counts as one column.
        ++column;
      }
    }
    throw DatabaseError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                        err.errorString().toStdString());
  }
  // A document whose top level is a list becomes a null value here, so the Reader reports that it
  // expected an object at $.
  Reader r(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), "$");
  std::string format = r.Text("format", kFormat);
  if (format != kFormat) throw Reader::Error("$.format", "expected \"" + std::string(kFormat) + "\"");
  // The value is not used, but the call checks its kind and marks the key as known. Without it,
  // Done would refuse the files ContentToJson writes.
  r.Bool("passwordsOmitted", false);
  DatabaseContent c;
  c.multiUser = r.Bool("multiUser", false);
  c.owner = r.Text("owner");
  r.Array("contactFields", [&](const QJsonValue& v, const std::string& p) { c.contact.push_back(ReadField(v, p)); });
  r.Array("groupFields", [&](const QJsonValue& v, const std::string& p) { c.group.push_back(ReadField(v, p)); });
  r.Array("users", [&](const QJsonValue& v, const std::string& p) {
    Reader u(v, p);
    UserDef user;
    user.name = u.Text("name", {}, true);
    user.uniqueId = u.Text("uniqueId");
    user.security = u.Int("security", user.security, true);
    user.access = u.Int("access", user.access, true);
    // Assigned only when the key is present, so a user without one keeps the initial state of
    // UserDef.
    if (u.Has("password")) user.password = u.Text("password");
    u.Done();
    c.users.push_back(std::move(user));
  });
  // Must stay behind the last read, since any key not yet asked for counts as unknown.
  r.Done();
  return c;
}

// Users are written without their passwords, so reading the result back does not restore them.
QByteArray ContentToJson(const DatabaseContent& c) {
  auto s = [](const std::string& t) { return QString::fromStdString(t); };
  // QJsonObject keeps its keys sorted, so the order of these assignments has no effect on the
  // output.
  QJsonObject o;
  o["format"] = kFormat;
  o["passwordsOmitted"] = true;
  o["multiUser"] = c.multiUser;
  o["owner"] = s(c.owner);
  QJsonArray contact, group, users;
  for (const FieldDef& f : c.contact) contact.append(WriteField(f));
  for (const FieldDef& f : c.group) group.append(WriteField(f));
  for (const UserDef& u : c.users)
    users.append(QJsonObject{{"name", s(u.name)},
                             {"uniqueId", s(u.uniqueId)},
                             {"security", u.security},
                             {"access", u.access}});
  o["contactFields"] = contact;
  o["groupFields"] = group;
  o["users"] = users;
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

}  // namespace actdb
