/*
 * Keeps contact and group field definitions, popup lists and users in one SQLite file and serves
 * them through Database. Open checks the whole file before anything is served: CheckFormat tests
 * integrity, columns and the meta rows, then LoadAll reads the rows and passes them to
 * CheckContent, whose rules CreateDatabase also applies before writing. Later lookups query the
 * file again, using statements that Impl prepares once and Query binds, steps and resets. In a
 * multi-user file those lookups throw until ValidateUser has logged a user on, so the order is
 * Open, ValidateUser, then reading.
 */
#include "platform/actserver/database.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/actserver/text.h"

namespace actserver {

namespace fs = std::filesystem;

namespace {

// Written to the meta table by CreateDatabase and compared as text by CheckFormat, so changing
// either the marker or the version makes existing files unreadable to this program.
constexpr const char* kFormatMarker = "tessivar-act-database";
constexpr const char* kFormatVersion = "1";
constexpr int kBusyTimeoutMs = 5000;
// Argon2id cost of stored passwords: the interactive operations limit with
// a quarter of its memory keeps logons quick and tests fast.
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kHashMem = crypto_pwhash_MEMLIMIT_INTERACTIVE / 4;

// Tables and the columns each must have, in the order the queries use them.
struct TableSpec {
  const char* name;
  std::vector<const char*> columns;
};

// CheckFormat compares these names with lowercased column names from the file, so they must be
// lowercase here. A column added here but not to kCreateSchema would make Open refuse newly
// created files, while extra columns in a file are accepted.
const std::vector<TableSpec>& Schema() {
  static const std::vector<TableSpec> s = {
      {"meta", {"key", "value"}},
      {"fields",
       {"tbl", "position", "field_id", "label", "removed", "type", "length", "indexed",
        "is_primary", "cut_history", "has_popup", "sortable", "modifiable", "initial_value",
        "entry_trigger", "exit_trigger"}},
      {"popup", {"tbl", "field_id", "idx", "value", "remark"}},
      {"users", {"idx", "name", "unique_id", "security", "access", "password_hash"}},
  };
  return s;
}

// CheckFormat looks at column names, not at the constraints declared here, so LoadAll tests
// numbering and references again. SQLite also keeps a non-numeric text in an INTEGER column as
// text, which is why cells are read through the typed readers of Query.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE fields(
  tbl TEXT NOT NULL CHECK (tbl IN ('contact', 'group')),
  position INTEGER NOT NULL,
  field_id INTEGER NOT NULL,
  label TEXT NOT NULL,
  removed INTEGER NOT NULL,
  type INTEGER NOT NULL,
  length TEXT NOT NULL,
  indexed INTEGER NOT NULL,
  is_primary INTEGER NOT NULL,
  cut_history INTEGER NOT NULL,
  has_popup INTEGER NOT NULL,
  sortable INTEGER NOT NULL,
  modifiable INTEGER NOT NULL,
  initial_value TEXT NOT NULL,
  entry_trigger TEXT NOT NULL,
  exit_trigger TEXT NOT NULL,
  PRIMARY KEY (tbl, position),
  UNIQUE (tbl, field_id));
CREATE INDEX fields_by_label ON fields(tbl, label);
CREATE TABLE popup(
  tbl TEXT NOT NULL,
  field_id INTEGER NOT NULL,
  idx INTEGER NOT NULL,
  value TEXT NOT NULL,
  remark TEXT NOT NULL,
  PRIMARY KEY (tbl, field_id, idx));
CREATE TABLE users(
  idx INTEGER PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  unique_id TEXT NOT NULL,
  security INTEGER NOT NULL,
  access INTEGER NOT NULL,
  password_hash TEXT NOT NULL);
)sql";

// For messages only: quotes inside the text are not escaped, so the result must not be put into
// SQL. Values reach SQL through Bind.
std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string FieldWhat(Table t, int32_t id) {
  return std::string(TableName(t)) + " field " + std::to_string(id);
}

DatabaseError NoField(Table t, int32_t id) {
  return DatabaseError("There is no " + std::string(TableName(t)) + " field with id " + std::to_string(id));
}

// Must run before any password hashing or verification. The static makes the call happen once;
// sodium_init returns 1 when the library is already initialised, so just a negative result is a
// failure.
void InitSodium() {
  static const int rc = sodium_init();
  if (rc < 0) throw DatabaseError("The password library cannot start");
}

// A prepared statement in use: bound, stepped, and reset when it goes out
// of scope so that no read lock outlives the call.
class Query {
 public:
  // Borrows the statement and does not own it: Impl::cache, or the unique_ptr in CreateDatabase,
  // finalizes it and must outlive this object. Two live Query objects on one statement would
  // disturb each other, since the first to end resets it for both.
  Query(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st) {}
  ~Query() {
    sqlite3_reset(st_);
    // A reset keeps the old bindings, so they are cleared separately; otherwise the next use could
    // silently run with a value left from this one.
    sqlite3_clear_bindings(st_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Parameter numbers start at 1, unlike the column numbers of the readers below, which start at
  // 0. Returning the object lets binds be chained and finished with Run.
  Query& Bind(int i, int64_t v) {
    Check(sqlite3_bind_int64(st_, i, v));
    return *this;
  }
  Query& Bind(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be bound and
    // destroyed before the statement is stepped.
    Check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is available.
  bool Step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Check(rc);
    return false;
  }
  // Steps to the end and discards any rows, which completes an INSERT, UPDATE or DELETE.
  void Run() {
    while (Step()) {
    }
  }
  sqlite3_stmt* stmt() const { return st_; }

  // Typed cell readers: a cell of another storage class, NULL, bad UTF-8 or
  // an oversized text is a clear error naming what was read.
  template <class What>
  std::string Text(int col, What&& what) const {
    // The type must be read before sqlite3_column_text, because a conversion done by that call
    // leaves the reported type undefined. The callable `what` is run only on failure, so ordinary
    // reads build no message text.
    int type = sqlite3_column_type(st_, col);
    if (type != SQLITE_TEXT) throw DatabaseError(what() + Kind(type, "a text"));
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    // Asked for after sqlite3_column_text, so the count is that of the UTF-8 form. Using it
    // instead of searching for a terminator keeps any zero byte inside the text visible to
    // TextProblem.
    size_t n = static_cast<size_t>(sqlite3_column_bytes(st_, col));
    std::string_view v(p ? p : "", p ? n : 0);
    if (auto problem = TextProblem(v)) throw DatabaseError(what() + " " + *problem);
    return std::string(v);
  }
  // Accepts integer cells only; the text '5' or the real 5.0 is an error, not converted.
  template <class What>
  int64_t Int64(int col, What&& what) const {
    int type = sqlite3_column_type(st_, col);
    if (type != SQLITE_INTEGER) throw DatabaseError(what() + Kind(type, "an integer"));
    return sqlite3_column_int64(st_, col);
  }
  template <class What>
  int32_t Int(int col, What&& what) const {
    // Read as 64 bits first so that a value such as 2147483648 is reported instead of being cut to
    // a negative number.
    int64_t v = Int64(col, what);
    if (v < INT32_MIN || v > INT32_MAX)
      throw DatabaseError(what() + " is out of range (" + std::to_string(v) + ")");
    return static_cast<int32_t>(v);
  }
  template <class What>
  bool Bool(int col, What&& what) const {
    int64_t v = Int64(col, what);
    if (v != 0 && v != 1) throw DatabaseError(what() + " is not 0 or 1 (" + std::to_string(v) + ")");
    return v == 1;
  }

  void Check(int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw DatabaseError(SqliteText(db_, rc));
  }

  static std::string SqliteText(sqlite3* db, int rc) {
    // The low byte of an SQLite result is its primary code, so extended codes land in the same
    // case: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY. The function is static because
    // Impl and CreateDatabase also need it where they have no Query.
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return "the database is busy: another program keeps it locked";
      case SQLITE_READONLY:
        return "the database is read-only";
      case SQLITE_NOTADB:
        return "the file is not a database";
      case SQLITE_CORRUPT:
        return "the database file is damaged";
      case SQLITE_FULL:
        return "the disk is full";
      default:
        // With a connection the text describes its most recent failed call, so this must run
        // before another call on that connection replaces it.
        return std::string("database failure: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
  }

 private:
  static std::string Kind(int type, const char* wanted) {
    const char* got = type == SQLITE_NULL      ? "empty (NULL)"
                      : type == SQLITE_INTEGER ? "an integer"
                      : type == SQLITE_FLOAT   ? "a real number"
                      : type == SQLITE_BLOB    ? "binary data"
                                               : "a text";
    return std::string(" is ") + got + ", not " + wanted;
  }

  sqlite3* db_;
  sqlite3_stmt* st_;
};

// Checks one content for the rules every database obeys (used when
// creating and, on the content read back, when opening).
void CheckContent(const DatabaseContent& c) {
  auto text = [](std::string_view v, const std::string& what) {
    if (auto problem = TextProblem(v)) throw DatabaseError(what + " " + *problem);
  };
  text(c.owner, "the owner's name");
  for (Table t : {Table::Contact, Table::Group}) {
    const auto& fields = t == Table::Contact ? c.contact : c.group;
    std::set<int32_t> ids;
    std::set<std::string> labels;
    for (const FieldDef& f : fields) {
      std::string what = FieldWhat(t, f.id);
      // FieldIDAt returns 0 for a position that has no field, so a real field must not use that
      // id.
      if (f.id == 0) throw DatabaseError("a " + std::string(TableName(t)) + " field has id 0, which is reserved");
      if (!ids.insert(f.id).second) throw DatabaseError(what + " is listed twice");
      text(f.label, "the label of " + what);
      text(f.length, "the length of " + what);
      text(f.initialValue, "the initial value of " + what);
      text(f.entryTrigger, "the entry trigger of " + what);
      text(f.exitTrigger, "the exit trigger of " + what);
      // Removed fields are exempt: their labels may be empty or repeat another label. Exists
      // searches the remaining fields, where a label therefore names at most one field.
      if (!f.removed) {
        if (f.label.empty()) throw DatabaseError(what + " has an empty label");
        if (!labels.insert(f.label).second)
          throw DatabaseError("the label " + Quote(f.label) + " is used by two " +
                              std::string(TableName(t)) + " fields");
      }
      // The reverse is allowed: a field may have a popup list that is still empty.
      if (!f.popup.empty() && !f.hasPopup)
        throw DatabaseError(what + " has popup entries but no popup list");
      for (size_t i = 0; i < f.popup.size(); ++i) {
        std::string ew = "popup entry " + std::to_string(i) + " of " + what;
        text(f.popup[i].value, "the value of " + ew);
        text(f.popup[i].remark, "the remark of " + ew);
        // PopupAt answers a missing index with an empty entry, so a stored value must not be empty
        // or the two could not be told apart.
        if (f.popup[i].value.empty()) throw DatabaseError(ew + " has an empty value");
      }
    }
  }
  std::set<std::string> names;
  for (size_t i = 0; i < c.users.size(); ++i) {
    const UserDef& u = c.users[i];
    std::string what = "user " + std::to_string(i + 1);
    text(u.name, "the name of " + what);
    text(u.uniqueId, "the unique id of " + what);
    if (u.name.empty()) throw DatabaseError(what + " has an empty name");
    // Names are compared as ValidateUser compares them, without regard to ASCII case: "Ann" and
    // "ANN" would be one logon name, and the second is refused.
    if (!names.insert(AsciiUpper(u.name)).second)
      throw DatabaseError("the user name " + Quote(u.name) + " is used twice");
    // A user without a password is valid content; CreateDatabase stores an empty hash for it.
    // Content read back by LoadAll takes this path too, because a hash cannot be turned back into
    // a password.
    if (u.password) {
      text(*u.password, "the password of " + what);
      if (Utf8Length(*u.password) > kMaxPasswordChars)
        throw DatabaseError("the password of user " + Quote(u.name) + " is longer than " +
                            std::to_string(kMaxPasswordChars) + " characters");
    }
  }
}

}  // namespace

std::string_view TableName(Table t) { return t == Table::Contact ? "contact" : "group"; }

// The connection and all that depends on it. CheckFormat sets multiUser and owner, ValidateUser
// sets loggedOn and currentUser, and Database::Open sets path last, after the checks have passed.
struct Database::Impl {
  sqlite3* db = nullptr;
  std::string path;
  bool multiUser = false;
  std::string owner;
  bool loggedOn = false;
  std::string currentUser;
  // Keyed by the address of the SQL text, not by its characters. Text built at run time must not
  // be used as a key: another query placed later at the same address would get the wrong
  // statement.
  std::unordered_map<const char*, sqlite3_stmt*> cache;

  ~Impl() { CloseDb(); }

  void CloseDb() {
    // Statements are finalized before the connection closes, since sqlite3_close_v2 otherwise
    // keeps the connection alive until the last of them is gone. No Query may still be in scope
    // here, because its destructor would touch a finalized statement.
    for (auto& [sql, st] : cache) sqlite3_finalize(st);
    cache.clear();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    multiUser = false;
    owner.clear();
    // The logon ends with the connection, so opening another file, or the same one again, needs a
    // new ValidateUser.
    loggedOn = false;
    currentUser.clear();
  }

  // The statement for `sql` (a string literal), prepared once per connection.
  Query Q(const char* sql) {
    auto it = cache.find(sql);
    if (it == cache.end()) {
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
      if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DatabaseError(Query::SqliteText(db, rc));
      }
      // Stored only after a successful prepare, so a failed statement is tried afresh on the next
      // call.
      it = cache.emplace(sql, st).first;
    }
    return Query(db, it->second);
  }

  // For statements without parameters or results, here the transaction commands of PopupRemove.
  void Exec(const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(Query::SqliteText(db, rc));
  }

  // Enough for questions asked before logon, such as IsMultiUser and ValidateUser itself;
  // everything that returns content goes through Require.
  void RequireFile() const {
    if (!db) throw DatabaseError("No database is open");
  }
  void Require() const {
    RequireFile();
    // A single-user file needs no logon, so loggedOn may stay false there while the file is in
    // full use.
    if (multiUser && !loggedOn)
      throw DatabaseError("No user is logged on to the database " + Quote(path));
  }

  // Goes from general to specific: damage, then missing tables or columns, then the marker and
  // version. Each step relies on the one before, as the meta query would fail with a bare SQL
  // error if the table were not known to exist.
  void CheckFormat() {
    {
      // Opening a connection does not yet read the file, so this first query is also where a file
      // that is not SQLite at all is noticed. A sound file gives the single row "ok"; otherwise
      // the first problem listed goes into the message.
      Query q = Q("PRAGMA quick_check");
      if (!q.Step()) throw DatabaseError("the database file is damaged");
      std::string r = q.Text(0, [] { return std::string("the integrity check"); });
      if (r != "ok") throw DatabaseError("the database file is damaged (" + r + ")");
    }
    for (const TableSpec& t : Schema()) {
      Query q = Q("SELECT name FROM pragma_table_info(?1)");
      q.Bind(1, t.name);
      std::set<std::string> have;
      while (q.Step()) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt(), 0));
        if (name) have.insert(AsciiLower(name));
      }
      if (have.empty())
        throw DatabaseError("it is not a database of this program (it has no table " + Quote(t.name) + ")");
      for (const char* col : t.columns)
        if (!have.count(col))
          throw DatabaseError("it is not a database of this program (table " + Quote(t.name) +
                              " has no column " + Quote(col) + ")");
    }
    std::map<std::string, std::string> meta;
    {
      Query q = Q("SELECT key, value FROM meta");
      while (q.Step()) {
        std::string key = q.Text(0, [] { return std::string("a key of the table 'meta'"); });
        meta[key] = q.Text(1, [&] { return "the value of " + Quote(key) + " in the table 'meta'"; });
      }
    }
    // operator[] yields an empty string for a missing key, so an absent marker, version or
    // multi_user row fails its comparison like a wrong one. A missing owner row passes as an empty
    // owner.
    if (meta["format"] != kFormatMarker)
      throw DatabaseError("it is not a database of this program (no format marker)");
    if (meta["version"] != kFormatVersion)
      throw DatabaseError("its format version " + Quote(meta["version"]) +
                          " is not supported (this program reads version " + kFormatVersion + ")");
    // The reference stays valid although meta["owner"] may insert below, because std::map does not
    // move its elements.
    const std::string& mu = meta["multi_user"];
    if (mu != "0" && mu != "1")
      throw DatabaseError("the setting 'multi_user' is " + Quote(mu) + ", not '0' or '1'");
    multiUser = mu == "1";
    owner = meta["owner"];
    if (auto problem = TextProblem(owner)) throw DatabaseError("the owner's name " + *problem);
  }

  // Reads 13 consecutive columns starting at `first`, so both callers must select them in this
  // order. LoadAll passes 3, after tbl, position and field_id, which puts the exit trigger in
  // column 15; Database::Field passes 0. The popup entries are not filled in here.
  FieldDef ReadField(const Query& q, int first, const std::string& tbl, int32_t id) {
    auto w = [&](const char* what) {
      return [&, what] { return std::string(what) + " of " + tbl + " field " + std::to_string(id); };
    };
    FieldDef f;
    f.id = id;
    f.label = q.Text(first + 0, w("the label"));
    f.removed = q.Bool(first + 1, w("the 'removed' mark"));
    f.type = q.Int(first + 2, w("the type"));
    f.length = q.Text(first + 3, w("the length"));
    f.indexed = q.Bool(first + 4, w("the 'indexed' mark"));
    f.primary = q.Bool(first + 5, w("the 'primary' mark"));
    f.cutHistory = q.Bool(first + 6, w("the 'history' mark"));
    f.hasPopup = q.Bool(first + 7, w("the 'popup list' mark"));
    f.sortable = q.Bool(first + 8, w("the 'sortable' mark"));
    f.modifiable = q.Bool(first + 9, w("the 'modifiable' mark"));
    f.initialValue = q.Text(first + 10, w("the initial value"));
    f.entryTrigger = q.Text(first + 11, w("the entry trigger"));
    f.exitTrigger = q.Text(first + 12, w("the exit trigger"));
    return f;
  }

  // Reads every row, checking cells, numbering and references.
  DatabaseContent LoadAll() {
    DatabaseContent c;
    c.multiUser = multiUser;
    c.owner = owner;
    {
      Query q = Q(
          "SELECT tbl, position, field_id, label, removed, type, length, indexed, is_primary, "
          "cut_history, has_popup, sortable, modifiable, initial_value, entry_trigger, "
          "exit_trigger FROM fields ORDER BY tbl, position");
      while (q.Step()) {
        std::string tbl = q.Text(0, [] { return std::string("the table name of a field"); });
        if (tbl != "contact" && tbl != "group")
          throw DatabaseError("a field belongs to the unknown table " + Quote(tbl));
        auto& list = tbl == "contact" ? c.contact : c.group;
        int64_t pos = q.Int64(1, [&] { return "the position of a " + tbl + " field"; });
        // Rows arrive sorted, so each position must equal the number of fields already read.
        // Positions 0, 1, 3 fail at 3, where 2 was expected. FieldCount and FieldIDAt can then be
        // used together as a gapless loop.
        if (pos != static_cast<int64_t>(list.size()))
          throw DatabaseError("the " + tbl + " fields are not numbered 0, 1, 2, ... (position " +
                              std::to_string(pos) + " found where " + std::to_string(list.size()) +
                              " was expected)");
        int32_t id = q.Int(2, [&] { return "the id of " + tbl + " field at position " + std::to_string(pos); });
        list.push_back(ReadField(q, 3, tbl, id));
      }
    }
    {
      Query q = Q("SELECT tbl, field_id, idx, value, remark FROM popup ORDER BY tbl, field_id, idx");
      // These pointers go into the vectors of `c`, so the map can be built only after all fields
      // are loaded; a later push_back could move the fields and leave them dangling.
      std::map<std::pair<std::string, int32_t>, FieldDef*> byId;
      for (auto& f : c.contact) byId[{"contact", f.id}] = &f;
      for (auto& f : c.group) byId[{"group", f.id}] = &f;
      while (q.Step()) {
        std::string tbl = q.Text(0, [] { return std::string("the table name of a popup entry"); });
        int32_t id = q.Int(1, [&] { return "the field id of a " + tbl + " popup entry"; });
        auto it = byId.find({tbl, id});
        if (it == byId.end())
          throw DatabaseError("a popup entry belongs to " + tbl + " field " + std::to_string(id) +
                              ", which does not exist");
        FieldDef& f = *it->second;
        std::string what = "popup entry of " + tbl + " field " + std::to_string(id);
        int64_t idx = q.Int64(2, [&] { return "the index of a " + what; });
        // Each field counts its own entries from 0, and the sort order by idx makes a gap or a
        // wrong start show at once. PopupRemove must keep this numbering or the file will not open
        // again.
        if (idx != static_cast<int64_t>(f.popup.size()))
          throw DatabaseError("the popup entries of " + tbl + " field " + std::to_string(id) +
                              " are not numbered 0, 1, 2, ...");
        PopupEntry e;
        e.value = q.Text(3, [&] { return "the value of a " + what; });
        e.remark = q.Text(4, [&] { return "the remark of a " + what; });
        f.popup.push_back(std::move(e));
      }
    }
    {
      Query q = Q("SELECT idx, name, unique_id, security, access, password_hash FROM users ORDER BY idx");
      while (q.Step()) {
        int64_t idx = q.Int64(0, [] { return std::string("the index of a user"); });
        // User numbers start at 1, not 0: with two users already read, the next row must have idx
        // 3.
        if (idx != static_cast<int64_t>(c.users.size()) + 1)
          throw DatabaseError("the users are not numbered 1, 2, 3, ...");
        std::string what = "user " + std::to_string(idx);
        UserDef u;
        u.name = q.Text(1, [&] { return "the name of " + what; });
        u.uniqueId = q.Text(2, [&] { return "the unique id of " + what; });
        u.security = q.Int(3, [&] { return "the security of " + what; });
        u.access = q.Int(4, [&] { return "the access of " + what; });
        std::string hash = q.Text(5, [&] { return "the password of " + what; });
        // rfind with start 0 tests whether the hash begins with this prefix. An empty hash is
        // accepted and means that the user has no password. The hash is only checked here and not
        // copied into the result.
        if (!hash.empty() && hash.rfind("$argon2id$", 0) != 0)
          throw DatabaseError("the password of " + what + " is not stored in a known form");
        c.users.push_back(std::move(u));
      }
    }
    // Covers what the row checks above do not, such as repeated labels or user names and empty
    // popup values.
    CheckContent(c);
    return c;
  }

  // `sql` goes to Q and so must be a string literal. `bind` sets the parameters and may be left
  // out when there are none.
  int32_t Count(const char* sql, const std::function<void(Query&)>& bind = {}) {
    Query q = Q(sql);
    if (bind) bind(q);
    if (!q.Step()) return 0;
    return static_cast<int32_t>(sqlite3_column_int64(q.stmt(), 0));
  }

  // Lets callers tell an unknown field, which throws, from a known field that lacks the requested
  // popup entry. Removed fields count as present.
  void RequireField(Table t, int32_t id) {
    Query q = Q("SELECT 1 FROM fields WHERE tbl = ?1 AND field_id = ?2");
    q.Bind(1, TableName(t)).Bind(2, id);
    if (!q.Step()) throw NoField(t, id);
  }
};

Database::Database() : d_(std::make_unique<Impl>()) {}
Database::~Database() = default;

std::string Database::Open(const std::string& path) {
  // The current database is closed first, so a failed Open leaves nothing open instead of
  // returning to the previous file.
  Close();
  auto fail = [&](const std::string& why) { return DatabaseError("Cannot open " + Quote(path) + ": " + why); };
  if (path.empty()) throw fail("no file name was given");
  if (auto problem = TextProblem(path)) throw fail("the name " + *problem);
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    // A missing file can set ec as well, so that one code is kept apart to get its own message;
    // others, such as a folder that may not be searched, report the system's text.
    if (ec && ec != std::errc::no_such_file_or_directory) throw fail(ec.message());
    throw fail("the file does not exist");
  }
  if (fs::is_directory(st)) throw fail("it is a folder, not a database file");
  if (!fs::is_regular_file(st)) throw fail("it is not a regular file");
  // Gives an absolute path with symbolic links resolved, so Path stays right if the working
  // directory changes. It needs an existing file, which the tests above have established.
  std::string canon = fs::canonical(path, ec).string();
  if (ec) throw fail(ec.message());

  sqlite3* db = nullptr;
  // Without the CREATE flag a file that vanished meanwhile is an error and not replaced by an
  // empty database. NOMUTEX leaves out the connection's own locking, so one Database must not be
  // used by two threads at once.
  int rc = sqlite3_open_v2(canon.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = Query::SqliteText(db, rc);
    // SQLite usually hands back a connection even when opening fails, and it must still be closed.
    // The message is taken first because it is read from that connection.
    sqlite3_close_v2(db);
    throw fail(why);
  }
  // Set before the checks because they run their queries through d_. If one fails, CloseDb clears
  // this again along with whatever CheckFormat had already stored.
  d_->db = db;
  try {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 0);
    d_->CheckFormat();
    // The result is dropped on purpose: this call only proves that every row can be read and obeys
    // the rules. Lookups read the file again later.
    d_->LoadAll();
  } catch (const DatabaseError& e) {
    d_->CloseDb();
    throw fail(e.what());
  }
  d_->path = canon;
  return canon;
}

void Database::Close() { d_->CloseDb(); }

// Stricter than HasFile: between Open and a successful ValidateUser on a multi-user file, HasFile
// is true and this is false.
bool Database::IsOpen() const { return d_->db && (!d_->multiUser || d_->loggedOn); }
bool Database::HasFile() const { return d_->db != nullptr; }

bool Database::IsMultiUser() const {
  d_->RequireFile();
  return d_->multiUser;
}

const std::string& Database::Path() const { return d_->path; }

// Returns the name as stored, so "ann" may yield "Ann", or nothing for an unknown name, a user
// without a password or a wrong password. A failed attempt leaves an earlier logon in place, since
// the state changes only on success.
std::optional<std::string> Database::ValidateUser(std::string_view user, std::string_view password) {
  d_->RequireFile();
  InitSodium();
  std::string wanted = AsciiUpper(user);
  Query q = d_->Q("SELECT name, password_hash FROM users ORDER BY idx");
  while (q.Step()) {
    std::string name = q.Text(0, [] { return std::string("the name of a user"); });
    if (AsciiUpper(name) != wanted) continue;
    std::string hash = q.Text(1, [&] { return "the password of user " + Quote(name); });
    if (hash.empty()) return std::nullopt;  // no password set: the user cannot log on
    // The hash string carries its own salt and cost settings, so nothing else is needed to verify
    // it. The bytes are compared as passed in, and CreateDatabase hashes the ASCII-uppercase form,
    // so callers must supply the password in that form.
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0)
      return std::nullopt;
    d_->loggedOn = true;
    d_->currentUser = name;
    return name;
  }
  return std::nullopt;
}

void Database::RequireOpen() const { d_->Require(); }

std::string Database::CurrentUser() const {
  d_->Require();
  // A single-user file reports its owner, even if ValidateUser has been called on it.
  return d_->multiUser ? d_->currentUser : d_->owner;
}

int32_t Database::FieldCount(Table t) {
  d_->Require();
  return d_->Count("SELECT COUNT(*) FROM fields WHERE tbl = ?1", [&](Query& q) { q.Bind(1, TableName(t)); });
}

// Positions run from 0 to FieldCount - 1 and include removed fields. Any other position gives 0,
// which is not a valid id.
int32_t Database::FieldIDAt(Table t, int32_t position) {
  d_->Require();
  Query q = d_->Q("SELECT field_id FROM fields WHERE tbl = ?1 AND position = ?2");
  q.Bind(1, TableName(t)).Bind(2, position);
  if (!q.Step()) return 0;
  return q.Int(0, [&] { return "the id of the " + std::string(TableName(t)) + " field at position " + std::to_string(position); });
}

// An unknown id gives an empty string instead of an error, unlike Field. A removed field still
// returns its label, which may itself be empty.
std::string Database::Label(Table t, int32_t id) {
  d_->Require();
  Query q = d_->Q("SELECT label FROM fields WHERE tbl = ?1 AND field_id = ?2");
  q.Bind(1, TableName(t)).Bind(2, id);
  if (!q.Step()) return {};
  return q.Text(0, [&] { return "the label of " + FieldWhat(t, id); });
}

// Matches the label exactly, including case, among fields that are not removed.
bool Database::Exists(Table t, std::string_view name) {
  d_->Require();
  if (name.empty()) return false;
  Query q = d_->Q("SELECT 1 FROM fields WHERE tbl = ?1 AND label = ?2 AND removed = 0 LIMIT 1");
  q.Bind(1, TableName(t)).Bind(2, name);
  return q.Step();
}

// Throws for an unknown id. The popup list of the result is left empty; use PopupCount and PopupAt
// for it.
FieldDef Database::Field(Table t, int32_t id) {
  d_->Require();
  Query q = d_->Q(
      "SELECT label, removed, type, length, indexed, is_primary, cut_history, has_popup, "
      "sortable, modifiable, initial_value, entry_trigger, exit_trigger "
      "FROM fields WHERE tbl = ?1 AND field_id = ?2");
  q.Bind(1, TableName(t)).Bind(2, id);
  if (!q.Step()) throw NoField(t, id);
  return d_->ReadField(q, 0, std::string(TableName(t)), id);
}

// The result is 0 without a popup list, 1 with one, and 3 when at least one of its entries has a
// non-empty remark. Field makes the logon check and throws for an unknown id.
int32_t Database::Flags(Table t, int32_t id) {
  FieldDef f = Field(t, id);
  if (!f.hasPopup) return 0;
  Query q = d_->Q("SELECT 1 FROM popup WHERE tbl = ?1 AND field_id = ?2 AND remark <> '' LIMIT 1");
  q.Bind(1, TableName(t)).Bind(2, id);
  return q.Step() ? 3 : 1;
}

int32_t Database::PopupCount(Table t, int32_t id) {
  if (!Field(t, id).hasPopup) return 0;
  return d_->Count("SELECT COUNT(*) FROM popup WHERE tbl = ?1 AND field_id = ?2",
                   [&](Query& q) { q.Bind(1, TableName(t)).Bind(2, id); });
}

// An index outside the list gives an empty entry, while an unknown field throws.
PopupEntry Database::PopupAt(Table t, int32_t id, int32_t index) {
  d_->Require();
  d_->RequireField(t, id);
  Query q = d_->Q("SELECT value, remark FROM popup WHERE tbl = ?1 AND field_id = ?2 AND idx = ?3");
  q.Bind(1, TableName(t)).Bind(2, id).Bind(3, index);
  if (!q.Step()) return {};
  std::string what = "popup entry " + std::to_string(index) + " of " + FieldWhat(t, id);
  PopupEntry e;
  e.value = q.Text(0, [&] { return "the value of " + what; });
  e.remark = q.Text(1, [&] { return "the remark of " + what; });
  return e;
}

// Deletes one entry and closes the gap in a single transaction, so other connections see either
// the old list or the new one. The field's popup mark is left alone, even when the last entry
// goes.
void Database::PopupRemove(Table t, int32_t id, int32_t index) {
  d_->Require();
  auto fail = [&](const std::string& why) {
    return DatabaseError("Cannot remove entry " + std::to_string(index) + " from the popup list of " +
                         FieldWhat(t, id) + ": " + why);
  };
  // SQLite falls back to a read-only connection when the file cannot be written, so Open may have
  // succeeded; testing here gives a clear message before a transaction starts.
  if (sqlite3_db_readonly(d_->db, "main") == 1) throw fail("the database is read-only");
  try {
    // IMMEDIATE takes the write lock now, waiting up to kBusyTimeoutMs, so no other program can
    // change the list between the steps. It has its own try block because there is nothing to roll
    // back if it fails.
    d_->Exec("BEGIN IMMEDIATE");
  } catch (const DatabaseError& e) {
    throw fail(e.what());
  }
  try {
    d_->RequireField(t, id);
    {
      Query q = d_->Q("DELETE FROM popup WHERE tbl = ?1 AND field_id = ?2 AND idx = ?3");
      q.Bind(1, TableName(t)).Bind(2, id).Bind(3, index).Run();
    }
    // A negative index or one past the end deletes nothing, and the exception then leads to the
    // rollback below.
    if (sqlite3_changes(d_->db) != 1) throw DatabaseError("the list has no such entry");
    // Two steps so that no intermediate numbering collides with a kept one.
    {
      // With entry 2 deleted, entries 3 and 4 become -4 and -5 here, then 2 and 3 in the next
      // step. Subtracting 1 directly could meet a number still in use, as SQLite checks the
      // primary key row by row.
      Query q = d_->Q("UPDATE popup SET idx = -idx - 1 WHERE tbl = ?1 AND field_id = ?2 AND idx > ?3");
      q.Bind(1, TableName(t)).Bind(2, id).Bind(3, index).Run();
    }
    {
      Query q = d_->Q("UPDATE popup SET idx = -idx - 2 WHERE tbl = ?1 AND field_id = ?2 AND idx < 0");
      q.Bind(1, TableName(t)).Bind(2, id).Run();
    }
    d_->Exec("COMMIT");
  } catch (const DatabaseError& e) {
    // Called directly so that a failure of the rollback itself cannot replace the error being
    // reported.
    sqlite3_exec(d_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw fail(e.what());
  }
}

int32_t Database::UserCount() {
  d_->Require();
  return d_->Count("SELECT COUNT(*) FROM users");
}

// Index runs from 1 to UserCount. The password member is not filled in, and an index outside the
// range throws instead of returning an empty user.
UserDef Database::User(int32_t index) {
  d_->Require();
  Query q = d_->Q("SELECT name, unique_id, security, access FROM users WHERE idx = ?1");
  q.Bind(1, index);
  if (!q.Step()) {
    int32_t n = d_->Count("SELECT COUNT(*) FROM users");
    throw DatabaseError("There is no user " + std::to_string(index) + " (users are numbered 1 to " +
                        std::to_string(n) + ")");
  }
  std::string what = "user " + std::to_string(index);
  UserDef u;
  u.name = q.Text(0, [&] { return "the name of " + what; });
  u.uniqueId = q.Text(1, [&] { return "the unique id of " + what; });
  u.security = q.Int(2, [&] { return "the security of " + what; });
  u.access = q.Int(3, [&] { return "the access of " + what; });
  return u;
}

// Uses LoadAll directly, so no logon is needed. The users come back without passwords; passing the
// result to CreateDatabase would give a file in which none of them can log on.
DatabaseContent ReadDatabase(const std::string& path) {
  Database db;
  db.Open(path);
  return db.d_->LoadAll();
}

// Builds the database under a temporary name and gives it the real one only when complete, so a
// failure on the way leaves an existing file at `path` untouched.
void CreateDatabase(const std::string& path, const DatabaseContent& content, bool overwrite) {
  auto fail = [&](const std::string& why) { return DatabaseError("Cannot create " + Quote(path) + ": " + why); };
  if (path.empty()) throw fail("no file name was given");
  try {
    CheckContent(content);
  } catch (const DatabaseError& e) {
    throw fail(e.what());
  }
  std::error_code ec;
  // symlink_status does not follow a link, so even a link to nowhere counts as an existing file.
  if (fs::exists(fs::symlink_status(path, ec)) && !overwrite) throw fail("the file already exists");
  if (fs::is_directory(path, ec)) throw fail("it is a folder");
  InitSodium();

  fs::path target(path);
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file lies in the target's own folder, because rename and link work only within
  // one file system. For "data/a.db" the pattern is "data/.a.db.XXXXXX".
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the chosen name over the X characters, so it needs a writable buffer with a
  // terminating zero.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) throw fail(std::strerror(errno));
  // mkstemp makes the file private; give it the mode a new file would get.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  std::string tmp(buf.data());

  sqlite3* db = nullptr;
  auto cleanup = [&] {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    std::remove(tmp.c_str());
  };
  try {
    // No CREATE flag is needed: mkstemp has already made the file, and SQLite treats an empty file
    // as a new database.
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(Query::SqliteText(db, rc));
    auto exec = [&](const char* sql) {
      if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(Query::SqliteText(db, sqlite3_errcode(db)));
    };
    auto prepare = [&](const char* sql) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DatabaseError(Query::SqliteText(db, sqlite3_errcode(db)));
      }
      // The unique_ptr finalizes the statement, while each Query made from it only resets it
      // between rows.
      return std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>(st, sqlite3_finalize);
    };
    // One transaction for the schema and all rows spares SQLite a separate commit for each
    // statement.
    exec("BEGIN");
    exec(kCreateSchema);
    {
      auto st = prepare("INSERT INTO meta(key, value) VALUES (?1, ?2)");
      const std::pair<const char*, std::string> rows[] = {
          {"format", kFormatMarker},
          {"version", kFormatVersion},
          {"multi_user", content.multiUser ? "1" : "0"},
          {"owner", content.owner}};
      for (const auto& [k, v] : rows) {
        Query q(db, st.get());
        q.Bind(1, k).Bind(2, v).Run();
      }
    }
    {
      auto st = prepare(
          "INSERT INTO fields(tbl, position, field_id, label, removed, type, length, indexed, "
          "is_primary, cut_history, has_popup, sortable, modifiable, initial_value, entry_trigger, "
          "exit_trigger) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
      auto pst = prepare("INSERT INTO popup(tbl, field_id, idx, value, remark) VALUES (?1, ?2, ?3, ?4, ?5)");
      for (Table t : {Table::Contact, Table::Group}) {
        const auto& fields = t == Table::Contact ? content.contact : content.group;
        // The place in the vector becomes the position, so the order of the content is kept and
        // the numbering is the 0, 1, 2 that LoadAll demands. Popup entries are numbered the same
        // way.
        for (size_t i = 0; i < fields.size(); ++i) {
          const FieldDef& f = fields[i];
          Query q(db, st.get());
          q.Bind(1, TableName(t)).Bind(2, static_cast<int64_t>(i)).Bind(3, f.id).Bind(4, f.label);
          q.Bind(5, f.removed).Bind(6, f.type).Bind(7, f.length).Bind(8, f.indexed).Bind(9, f.primary);
          q.Bind(10, f.cutHistory).Bind(11, f.hasPopup).Bind(12, f.sortable).Bind(13, f.modifiable);
          q.Bind(14, f.initialValue).Bind(15, f.entryTrigger).Bind(16, f.exitTrigger).Run();
          for (size_t j = 0; j < f.popup.size(); ++j) {
            Query p(db, pst.get());
            p.Bind(1, TableName(t)).Bind(2, f.id).Bind(3, static_cast<int64_t>(j));
            p.Bind(4, f.popup[j].value).Bind(5, f.popup[j].remark).Run();
          }
        }
      }
    }
    {
      auto st = prepare(
          "INSERT INTO users(idx, name, unique_id, security, access, password_hash) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
      for (size_t i = 0; i < content.users.size(); ++i) {
        const UserDef& u = content.users[i];
        std::string hash;
        if (u.password) {
          // Hashed in ASCII uppercase, so "Abc1" is stored as the hash of "ABC1".
          std::string upper = AsciiUpper(*u.password);
          char out[crypto_pwhash_STRBYTES];
          // Salt and cost settings are written into the output string, so changing kHashOps or
          // kHashMem affects new files only and existing hashes still verify. The call fails
          // mainly when kHashMem bytes cannot be had.
          if (crypto_pwhash_str(out, upper.data(), upper.size(), kHashOps, kHashMem) != 0)
            throw DatabaseError("not enough memory to protect the passwords");
          // Wipes the uppercase copy before its memory is released; unlike a plain memset, this
          // call is not optimised away.
          sodium_memzero(upper.data(), upper.size());
          hash = out;
        }
        Query q(db, st.get());
        // Stored from 1, so the first user, i = 0, gets idx 1.
        q.Bind(1, static_cast<int64_t>(i + 1)).Bind(2, u.name).Bind(3, u.uniqueId);
        q.Bind(4, u.security).Bind(5, u.access).Bind(6, hash).Run();
      }
    }
    exec("COMMIT");
    // Unlike sqlite3_close_v2, this refuses to close while statements remain, so the blocks above
    // must end, and finalize theirs, before this line. Closing comes before the file gets its real
    // name.
    rc = sqlite3_close(db);
    db = nullptr;
    if (rc != SQLITE_OK) throw DatabaseError("the new file cannot be closed");
    if (overwrite) {
      // rename replaces an existing file in one step, so `path` names either the old database or
      // the complete new one.
      if (std::rename(tmp.c_str(), path.c_str()) != 0) throw DatabaseError(std::strerror(errno));
    } else {
      // link() refuses an existing target, so a file made meanwhile is kept.
      if (::link(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        throw DatabaseError(err == EEXIST ? "the file already exists" : std::strerror(err));
      }
      // After link both names refer to the same file; removing the temporary name leaves the
      // database under `path`.
      std::remove(tmp.c_str());
    }
  } catch (const DatabaseError& e) {
    cleanup();
    throw fail(e.what());
  }
}

}  // namespace actserver
