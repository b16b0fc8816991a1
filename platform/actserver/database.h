// The stand-in ACT! database: one SQLite file per database (see
// docs/database-format.md), reached through class Database.
//
// Index rules:
//   fields     positions 0..Count-1; any other position answers field id 0,
//              whose label is "" (never listed)
//   popup list entries 0..Count-1; past the end Value and Remark are ""
//   users      1..Count
//
// Every failure is a DatabaseError with a description meant for the user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace actserver {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Table { Contact, Group };
std::string_view TableName(Table t);  // "contact" / "group"

// Longest text the database holds in any cell, in bytes.
inline constexpr size_t kMaxTextBytes = 4096;
// Longest password the program can send (it upper-cases it first).
inline constexpr size_t kMaxPasswordChars = 10;

struct PopupEntry {
  std::string value;
  std::string remark;
  bool operator==(const PopupEntry&) const = default;
};

struct FieldDef {
  int32_t id = 0;
  std::string label;
  bool removed = false;  // listed by position, but Exists rejects its name
  int32_t type = 1;
  std::string length;
  bool indexed = false;
  bool primary = false;
  bool cutHistory = false;
  bool hasPopup = false;
  bool sortable = true;
  bool modifiable = true;
  std::string initialValue;
  std::string entryTrigger;
  std::string exitTrigger;
  std::vector<PopupEntry> popup;
  bool operator==(const FieldDef&) const = default;
};

struct UserDef {
  std::string name;
  std::string uniqueId;
  int32_t security = 1;
  int32_t access = 0;
  // Only when creating: the password as typed (it is stored upper-cased,
  // as an Argon2id hash). Never filled when reading a database back.
  std::optional<std::string> password;
  bool operator==(const UserDef&) const = default;
};

// A whole database, as built by actdb and read back by a dump.
struct DatabaseContent {
  bool multiUser = false;
  std::string owner;  // the current user of a single-user database
  std::vector<FieldDef> contact;  // in position order
  std::vector<FieldDef> group;
  std::vector<UserDef> users;  // in index order (1..)
  bool operator==(const DatabaseContent&) const = default;
};

// Writes a new database file at `path` (through a temporary file in the same
// folder, renamed into place). Refuses an existing path unless `overwrite`.
// The content is checked first (unique ids and labels, text limits, UTF-8).
void CreateDatabase(const std::string& path, const DatabaseContent& content,
                    bool overwrite = false);

// Reads a whole database back (no passwords).
DatabaseContent ReadDatabase(const std::string& path);

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the file (closing any open database first) and returns its
  // absolute canonical path. The file is never created nor changed by
  // opening. Fails with "Cannot open '<path>': <reason>".
  std::string Open(const std::string& path);
  void Close();
  // Open and, for a multi-user database, logged on.
  bool IsOpen() const;
  // A file is open (maybe still waiting for a logon).
  bool HasFile() const;
  bool IsMultiUser() const;
  // Checks the credentials (user name without regard to letter case,
  // password exactly as given). On success logs on and returns the user's
  // name as stored; otherwise returns nothing and stays logged off.
  std::optional<std::string> ValidateUser(std::string_view user, std::string_view password);
  std::string CurrentUser() const;
  // Fails with "No database is open" (or that no user is logged on)
  // unless IsOpen().
  void RequireOpen() const;
  const std::string& Path() const;

  int32_t FieldCount(Table t);
  int32_t FieldIDAt(Table t, int32_t position);
  std::string Label(Table t, int32_t id);  // "" for an unknown id
  bool Exists(Table t, std::string_view name);
  FieldDef Field(Table t, int32_t id);  // without popup entries
  int32_t Flags(Table t, int32_t id);   // 1: has a popup list, 2: list has remarks

  int32_t PopupCount(Table t, int32_t id);
  PopupEntry PopupAt(Table t, int32_t id, int32_t index);  // empty past the end
  // Deletes the entry and renumbers the ones after it, in one transaction.
  void PopupRemove(Table t, int32_t id, int32_t index);

  int32_t UserCount();
  UserDef User(int32_t index);  // 1..UserCount()

 private:
  friend DatabaseContent ReadDatabase(const std::string& path);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace actserver
