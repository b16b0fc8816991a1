// Files that are not sound databases of this program: each is refused with
// a clear description, never a crash, and the file is left untouched.
#include <gtest/gtest.h>

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <random>

#include "platform/actserver/server.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;

namespace {

// Makes one unsound file after another and checks that opening it fails with the exact reason,
// through the C++ class and through automation alike. Spoil starts from a sound database and runs
// SQL on it; Loosen first rebuilds a table without its constraints, and Label uses that for one
// cell. BadFiles lists the cases and the parameterised test runs them, comparing a digest, the
// time stamp and the folder's contents before and after. The last tests cover an empty path and
// cells damaged while the database is open.
std::string Digest(const std::string& path) {
  // This test has to come before the read: opening a fifo that has no writer would block the test.
  // A missing file and a folder get the same fixed text, so the comparison still works for them.
  if (!std::filesystem::is_regular_file(path)) return "(not a file)";
  std::string data = ReadAll(path);
  unsigned char h[crypto_generichash_BYTES];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
  // The hash is raw bytes and may contain zeros, so the length is given explicitly.
  return std::string(reinterpret_cast<char*>(h), sizeof h);
}

// Runs SQL on a sound database to spoil it.
void Spoil(const std::string& path, const std::string& sql) {
  CreateDatabase(path, SmallContent());
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error here, not a new empty database.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied and the connection closed before the result is asserted, because
  // ASSERT_EQ leaves the function at once and would skip the cleanup.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// The same after dropping the table's constraints and column types, as a
// foreign program might have written it.
std::string Loosen(const std::string& table, const std::string& then) {
  // The column names stand without types, so SQLite converts nothing and the number 12 stays an
  // integer in a label. Their order must match the real table, because INSERT with SELECT * pairs
  // columns by position. A table that is not listed makes at() throw.
  static const std::map<std::string, std::string> columns = {
      {"fields",
       "tbl, position, field_id, label, removed, type, length, indexed, is_primary, cut_history, "
       "has_popup, sortable, modifiable, initial_value, entry_trigger, exit_trigger"},
      {"users", "idx, name, unique_id, security, access, password_hash"}};
  return "CREATE TABLE loose(" + columns.at(table) + "); INSERT INTO loose SELECT * FROM " + table +
         "; DROP TABLE " + table + "; ALTER TABLE loose RENAME TO " + table + "; " + then;
}

// The value is an SQL expression and is inserted as it stands, so NULL, a number, a blob or a CAST
// can be given. CAST from a blob to TEXT keeps the bytes, which is how invalid UTF-8 gets into the
// cell. The table is named in the condition because group fields have an id 25 too.
std::string Label(const std::string& value) {
  return Loosen("fields", "UPDATE fields SET label = " + value + " WHERE tbl = 'contact' AND field_id = 25;");
}

// The function receives the path and puts the bad file there; for the missing file it does
// nothing.
struct BadFile {
  const char* name;
  std::function<void(const std::string&)> make;
  std::string reason;  // the text after "Cannot open '<path>': "
};

// GoogleTest finds this function by its argument's type and shows the case's name; otherwise it
// would print the bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> files = {
      {"missing", [](const std::string&) {}, "the file does not exist"},
      {"directory", [](const std::string& p) { std::filesystem::create_directory(p); },
       "it is a folder, not a database file"},
      {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
      {"empty", [](const std::string& p) { WriteAll(p, ""); },
       "it is not a database of this program (it has no table 'meta')"},
      {"random_bytes",
       [](const std::string& p) {
         // The fixed seed yields the same bytes in every run, so a failure can be repeated.
         std::mt19937 gen(7);
         std::string s(8192, '\0');
         for (char& c : s) c = static_cast<char>(gen());
         WriteAll(p, s);
       },
       "the file is not a database"},
      {"text_file", [](const std::string& p) { WriteAll(p, "Company,Contact\nAcme,Chris\n"); },
       "the file is not a database"},
      {"truncated",
       [](const std::string& p) {
         // The first half keeps the header, so SQLite still takes the file for a database and
         // fails later. That is why the reason differs from the one for random bytes.
         CreateDatabase(p, SmallContent());
         std::string s = ReadAll(p);
         WriteAll(p, s.substr(0, s.size() / 2));
       },
       "the database file is damaged"},
      {"other_schema",
       [](const std::string& p) {
         Spoil(p, "DROP TABLE meta; DROP TABLE fields; DROP TABLE popup; DROP TABLE users; "
                  "CREATE TABLE invoices(id INTEGER, total REAL);");
       },
       "it is not a database of this program (it has no table 'meta')"},
      {"no_marker", [](const std::string& p) { Spoil(p, "DELETE FROM meta WHERE key = 'format';"); },
       "it is not a database of this program (no format marker)"},
      {"newer_version", [](const std::string& p) { Spoil(p, "UPDATE meta SET value = '2' WHERE key = 'version';"); },
       "its format version '2' is not supported (this program reads version 1)"},
      {"missing_column", [](const std::string& p) { Spoil(p, "ALTER TABLE fields DROP COLUMN exit_trigger;"); },
       "it is not a database of this program (table 'fields' has no column 'exit_trigger')"},
      {"missing_table", [](const std::string& p) { Spoil(p, "DROP TABLE users;"); },
       "it is not a database of this program (it has no table 'users')"},
      {"null_label", [](const std::string& p) { Spoil(p, Label("NULL")); },
       "the label of contact field 25 is empty (NULL), not a text"},
      {"integer_label", [](const std::string& p) { Spoil(p, Label("12")); },
       "the label of contact field 25 is an integer, not a text"},
      {"blob_label", [](const std::string& p) { Spoil(p, Label("x'436f'")); },
       "the label of contact field 25 is binary data, not a text"},
      {"text_type",
       [](const std::string& p) {
         Spoil(p, Loosen("fields", "UPDATE fields SET type = 'String' WHERE field_id = 34;"));
       },
       "the type of contact field 34 is a text, not an integer"},
      {"real_security",
       [](const std::string& p) { Spoil(p, Loosen("users", "UPDATE users SET security = 2.5 WHERE idx = 2;")); },
       "the security of user 2 is a real number, not an integer"},
      {"huge_security", [](const std::string& p) { Spoil(p, "UPDATE users SET security = 1099511627776 WHERE idx = 1;"); },
       "the security of user 1 is out of range (1099511627776)"},
      {"megabyte_label", [](const std::string& p) { Spoil(p, Label("printf('%.*c', 1048576, 'x')")); },
       "the label of contact field 25 is longer than 4096 bytes (1048576)"},
      {"invalid_utf8", [](const std::string& p) { Spoil(p, Label("CAST(x'41c328' AS TEXT)")); },
       "the label of contact field 25 is not valid UTF-8"},
      {"overlong_utf8", [](const std::string& p) { Spoil(p, Label("CAST(x'c0af' AS TEXT)")); },
       "the label of contact field 25 is not valid UTF-8"},
      {"nul_in_text", [](const std::string& p) { Spoil(p, Label("CAST(x'410042' AS TEXT)")); },
       "the label of contact field 25 contains a NUL character"},
      {"bad_boolean", [](const std::string& p) { Spoil(p, "UPDATE fields SET indexed = 5 WHERE field_id = 46;"); },
       "the 'indexed' mark of contact field 46 is not 0 or 1 (5)"},
      {"position_gap", [](const std::string& p) { Spoil(p, "UPDATE fields SET position = 9 WHERE tbl = 'group' AND position = 1;"); },
       "the group fields are not numbered 0, 1, 2, ... (position 9 found where 1 was expected)"},
      {"duplicate_id",
       [](const std::string& p) { Spoil(p, Loosen("fields", "UPDATE fields SET field_id = 25 WHERE field_id = 50;")); },
       "contact field 25 is listed twice"},
      {"orphan_popup",
       [](const std::string& p) { Spoil(p, "INSERT INTO popup VALUES ('contact', 99, 0, 'Lost', '');"); },
       "a popup entry belongs to contact field 99, which does not exist"},
      {"popup_gap", [](const std::string& p) { Spoil(p, "DELETE FROM popup WHERE field_id = 34 AND idx = 1;"); },
       "the popup entries of contact field 34 are not numbered 0, 1, 2, ..."},
      {"plain_password",
       [](const std::string& p) { Spoil(p, "UPDATE users SET password_hash = 'DEMO' WHERE idx = 1;"); },
       "the password of user 1 is not stored in a known form"},
      {"user_gap", [](const std::string& p) { Spoil(p, "UPDATE users SET idx = 7 WHERE idx = 3;"); },
       "the users are not numbered 1, 2, 3, ..."},
      {"multi_user_word",
       [](const std::string& p) { Spoil(p, "UPDATE meta SET value = 'yes' WHERE key = 'multi_user';"); },
       "the setting 'multi_user' is 'yes', not '0' or '1'"},
      {"unknown_table_name",
       [](const std::string& p) { Spoil(p, Loosen("fields", "UPDATE fields SET tbl = 'company' WHERE field_id = 200;")); },
       "a field belongs to the unknown table 'company'"},
  };
  return files;
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  TempDir dir;
};

TEST_P(BadFileTest, IsRefusedClearlyAndLeftUntouched) {
  const BadFile& b = GetParam();
  std::string path = dir.File("bad.dbf");
  b.make(path);
  std::string before = Digest(path);
  // last_write_time throws for a missing path, so that case gets a placeholder, which is not
  // compared later.
  auto stamp = std::filesystem::exists(path) ? std::filesystem::last_write_time(path)
                                             : std::filesystem::file_time_type();

  // Through the C++ interface ...
  Database db;
  // Caught by hand so that the whole message can be compared. ADD_FAILURE records the error
  // without leaving the test, and the checks that follow still run.
  try {
    db.Open(path);
    ADD_FAILURE() << "opened";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open '" + path + "': " + b.reason);
  }
  EXPECT_FALSE(db.IsOpen());
  EXPECT_THROW(db.FieldCount(Table::Contact), DatabaseError);

  // ... and through automation, as the program sees it.
  ole::Variant act(CreateServerObject());
  // The object is made directly here, without registering the server. It gets its own copy of the
  // path, because Open may write to its argument and must not do so when it fails.
  std::string p = path;
  try {
    act.Exec("Open", ole::ByRef(p));
    ADD_FAILURE() << "opened";
  } catch (const ole::EOleException& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open '" + path + "': " + b.reason);
  }
  EXPECT_EQ(p, path);
  EXPECT_FALSE(act.Call("IsOpen").AsBool());

  EXPECT_EQ(Digest(path), before);
  if (std::filesystem::exists(path)) {
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
  }
  // Nothing was created beside it (no journal left behind).
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // The folder belongs to this case alone, so it holds bad.dbf or, for the missing file, nothing.
  EXPECT_EQ(entries, std::filesystem::exists(path) ? 1u : 0u);
}

// The names become part of the test names, so they have to be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(BadFile, EmptyPath) {
  Database db;
  try {
    db.Open("");
    FAIL();
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "Cannot open '': no file name was given");
  }
}

// A cell spoiled after the database was opened gives a clear error on the
// member that reads it; the others keep working.
TEST(BadFile, CellSpoiledWhileOpen) {
  // A second connection damages two cells behind the open Database. That the errors then appear
  // shows that cells are read from the file at the call and checked again, not just once in Open.
  // These messages lack the "Cannot open" prefix, since opening had succeeded.
  TempDir dir;
  std::string path = dir.File("small.dbf");
  CreateDatabase(path, SmallContent());
  Database db;
  db.Open(path);
  ASSERT_TRUE(db.ValidateUser("Chris Hale", "DEMO"));
  sqlite3* raw = nullptr;
  // The write must succeed while db is open, so db may not keep a lock that shuts out other
  // writers.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "UPDATE fields SET label = CAST(x'ff' AS TEXT) WHERE field_id = 46; "
                         "UPDATE users SET security = 1099511627776 WHERE idx = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_EQ(db.Label(Table::Contact, 25), "Company");
  try {
    db.Label(Table::Contact, 46);
    ADD_FAILURE();
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "the label of contact field 46 is not valid UTF-8");
  }
  try {
    db.User(2);
    ADD_FAILURE();
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "the security of user 2 is out of range (1099511627776)");
  }
  // User 1 was not touched and must still be readable after the error on user 2: one bad row does
  // not end the session.
  EXPECT_EQ(db.User(1).name, "Chris Hale");
}

}  // namespace
