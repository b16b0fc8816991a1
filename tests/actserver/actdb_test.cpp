// The actdb tool: create from JSON, dump back, refuse what is wrong.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "platform/actserver/database.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;

namespace {

// Runs the actdb tool as a separate process and checks its exit code, its two output streams and
// the files it leaves. Tests take their input from the shipped samples or from JSON written into
// the fixture's own directory, and pass it to Run. Databases the tool has written are read back
// through ReadDatabase or Database, so the tool is held against the library and not just against
// itself. The exit codes expected are 0 for success, 1 for a refused file or content and 2 for a
// wrong command line.
struct Result {
  int code;
  std::string out, err;
};

// Between single quotes a POSIX shell treats no character as special except the closing quote. A
// quote inside the text therefore ends the string, adds an escaped quote and starts again: it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

class ActdbTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) const {
    std::string cmd = ShellQuote(ACTDB_PATH);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    cmd += " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for a shell that did not exit normally. The braces evaluate from left to right, and both
    // files are read before they are removed.
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    // The captured output must not stay behind, because a later test counts the entries of this
    // directory.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
  }
  std::string Json(const std::string& name, const std::string& text) const {
    std::string p = dir.File(name);
    WriteAll(p, text);
    return p;
  }
  std::string Sample(const char* name) const {
    return std::string(TESSIVAR_SOURCE_DIR) + "/samples/" + name;
  }
  TempDir dir;
};

TEST_F(ActdbTest, DumpAndCreateRoundTrip) {
  std::string a = dir.File("a.dbf"), b = dir.File("b.dbf");
  Result r = Run({"create", a, Sample("demo.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  Result dumpA = Run({"dump", a});
  ASSERT_EQ(dumpA.code, 0) << dumpA.err;
  // The closing quote is part of the search text, so the key "passwordsOmitted", which must be
  // there, does not match.
  EXPECT_EQ(dumpA.out.find("\"password\""), std::string::npos);
  EXPECT_EQ(dumpA.out.find("argon2"), std::string::npos);
  EXPECT_NE(dumpA.out.find("\"passwordsOmitted\": true"), std::string::npos);
  std::string dumped = Json("dump.json", dumpA.out);
  ASSERT_EQ(Run({"create", b, dumped}).code, 0);
  EXPECT_EQ(Run({"dump", b}).out, dumpA.out);
  // This holds although users can log on to the first database and not to the copy, so the
  // comparison does not cover passwords.
  EXPECT_EQ(ReadDatabase(a), ReadDatabase(b));
  // Everything but the passwords came across: users of the copy cannot log on.
  Database copy;
  copy.Open(b);
  EXPECT_FALSE(copy.ValidateUser("Chris Hale", "DEMO"));
  Database original;
  original.Open(a);
  EXPECT_TRUE(original.ValidateUser("Chris Hale", "DEMO"));
}

TEST_F(ActdbTest, RefusesToOverwriteUnlessForced) {
  // The existing file is plain text, not a database, so its bytes show that a refusal wrote
  // nothing. After --force, ReadDatabase can succeed only if the file was really replaced.
  std::string out = dir.File("x.dbf");
  WriteAll(out, "precious");
  Result r = Run({"create", out, Sample("single.json")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "actdb: '" + out + "' already exists (use --force to replace it)\n");
  EXPECT_EQ(ReadAll(out), "precious");
  r = Run({"create", "--force", out, Sample("single.json")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(ReadDatabase(out).multiUser);
}

TEST_F(ActdbTest, BadDescriptionsNameThePlace) {
  struct Case {
    const char* json;
    std::string error;  // after "actdb: <file>: "
  };
  const Case cases[] = {
      {"", "line 1, column 1: illegal value"},
      {"{\n  \"multiUser\": true,\n  \"users\": [ }\n", "line 3, column 15: object is missing after a comma"},
      {"{\"owner\": \"A\" \"x\"}", "line 1, column 16: unterminated object"},
      {"[]", "$: expected an object"},
      {"{\"colour\": 1}", "$: unknown key \"colour\""},
      {"{\"format\": \"spreadsheet\"}", "$.format: expected \"tessivar-act-database\""},
      {"{\"multiUser\": 1}", "$.multiUser: expected true or false"},
      {"{\"contactFields\": {}}", "$.contactFields: expected a list"},
      {"{\"contactFields\": [{\"id\": 1}]}", "$.contactFields[0]: the key \"label\" is missing"},
      {"{\"contactFields\": [{\"id\": \"1\", \"label\": \"A\"}]}",
       "$.contactFields[0].id: expected a whole number that fits 32 bits"},
      {"{\"groupFields\": [{\"id\": 1, \"label\": \"A\"}, {\"id\": 2, \"label\": \"B\", \"lenght\": \"4\"}]}",
       "$.groupFields[1]: unknown key \"lenght\""},
      {"{\"contactFields\": [{\"id\": 1, \"label\": \"A\", \"popup\": [{\"remark\": \"r\"}]}]}",
       "$.contactFields[0].popup[0]: the key \"value\" is missing"},
      {"{\"users\": [{\"name\": \"A\", \"security\": 1.5, \"access\": 0}]}",
       "$.users[0].security: expected a whole number that fits 32 bits"},
      {"{\"users\": [{\"name\": \"A\", \"security\": 1, \"access\": 4294967296}]}",
       "$.users[0].access: expected a whole number that fits 32 bits"},
      {"{\"users\": [{\"name\": \"A\", \"security\": 1, \"access\": 0, \"password\": null}]}",
       "$.users[0].password: expected a text"},
  };
  // The input's name is part of the expected message, so the cases get separate files. The output
  // name can be reused, because a refused create leaves nothing there.
  int n = 0;
  for (const Case& c : cases) {
    std::string file = Json("bad" + std::to_string(n++) + ".json", c.json);
    std::string out = dir.File("out.dbf");
    Result r = Run({"create", out, file});
    EXPECT_EQ(r.code, 1) << c.json;
    EXPECT_EQ(r.err, "actdb: " + file + ": " + c.error + "\n") << c.json;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(ActdbTest, InconsistentContentIsRefusedAndLeavesNoFile) {
  struct Case {
    const char* json;
    std::string error;  // after "Cannot create '<out>': "
  };
  // These texts have the right shape, so the refusal comes from creating the database and names
  // the output file, not the JSON. Ann and ANN clash because user names are compared without
  // regard to letter case; ELEVENCHARS has 11 characters, one over the limit.
  const Case cases[] = {
      {R"({"contactFields": [{"id": 1, "label": "A"}, {"id": 1, "label": "B"}]})",
       "contact field 1 is listed twice"},
      {R"({"contactFields": [{"id": 1, "label": "A"}, {"id": 2, "label": "A"}]})",
       "the label 'A' is used by two contact fields"},
      {R"({"contactFields": [{"id": 0, "label": "A"}]})", "a contact field has id 0, which is reserved"},
      {R"({"groupFields": [{"id": 3, "label": ""}]})", "group field 3 has an empty label"},
      {R"({"users": [{"name": "Ann", "security": 1, "access": 0, "password": "ELEVENCHARS"}]})",
       "the password of user 'Ann' is longer than 10 characters"},
      {R"({"users": [{"name": "Ann", "security": 1, "access": 0}, {"name": "ANN", "security": 1, "access": 0}]})",
       "the user name 'ANN' is used twice"},
      {R"({"contactFields": [{"id": 5, "label": "A", "popup": [{"value": ""}]}]})",
       "popup entry 0 of contact field 5 has an empty value"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string file = Json("c" + std::to_string(n++) + ".json", c.json);
    std::string out = dir.File("out.dbf");
    Result r = Run({"create", out, file});
    EXPECT_EQ(r.code, 1) << c.json;
    EXPECT_EQ(r.err, "actdb: Cannot create '" + out + "': " + c.error + "\n") << c.json;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Seven cases leave seven files, c0.json to c6.json, since Run has already deleted its captured
  // output.
  size_t left = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
    ++left;
  EXPECT_EQ(left, static_cast<size_t>(n));  // only the JSON files: no temporary file left
}

TEST_F(ActdbTest, UsageAndUnreadableInput) {
  // The first entry is spelled out in full because the bare inner braces give the compiler no
  // element type to deduce.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"create"}, {"create", "a.dbf"}, {"dump"}, {"frobnicate", "x"},
        {"create", "--overwrite", "a", "b"}}) {
    Result r = Run(args);
    EXPECT_EQ(r.code, 2);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the text free.
    EXPECT_EQ(r.err.rfind("usage: actdb create", 0), 0u);
  }
  Result r = Run({"create", dir.File("o.dbf"), dir.File("none.json")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("actdb: cannot read '" + dir.File("none.json") + "'", 0), 0u);
  r = Run({"dump", dir.File("none.dbf")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "actdb: Cannot open '" + dir.File("none.dbf") + "': the file does not exist\n");
}

// The shipped samples hold what the demo promises.
TEST_F(ActdbTest, SamplesCoverEveryCode) {
  std::string demo = dir.File("demo.dbf"), single = dir.File("single.dbf");
  ASSERT_EQ(Run({"create", demo, Sample("demo.json")}).code, 0);
  ASSERT_EQ(Run({"create", single, Sample("single.json")}).code, 0);
  DatabaseContent c = ReadDatabase(demo);
  EXPECT_TRUE(c.multiUser);
  size_t live = 0, removed = 0, renamed = 0, withRemarks = 0, withoutRemarks = 0;
  for (const FieldDef& f : c.contact) {
    (f.removed ? removed : live)++;
    // Ids 50 to 64 have the default labels User 1 to User 15, as 50 - 49 = 1 and 64 - 49 = 15.
    // Another label in that range counts as renamed.
    if (f.id >= 50 && f.id <= 64 && f.label != "User " + std::to_string(f.id - 49)) ++renamed;
    bool remarks = false;
    for (const PopupEntry& e : f.popup) remarks |= !e.remark.empty();
    if (f.hasPopup) (remarks ? withRemarks : withoutRemarks)++;
  }
  EXPECT_EQ(live, 84u);
  EXPECT_EQ(removed, 1u);
  EXPECT_GE(renamed, 3u);
  EXPECT_GE(withRemarks, 2u);
  EXPECT_GE(withoutRemarks, 2u);
  EXPECT_EQ(c.group.size(), 29u);
  std::set<int32_t> security, access;
  for (const UserDef& u : c.users) {
    security.insert(u.security);
    access.insert(u.access);
  }
  for (int32_t s : {1, 3, 5}) EXPECT_TRUE(security.count(s)) << s;
  for (int32_t a = 0; a <= 5; ++a) EXPECT_TRUE(access.count(a)) << a;
  // The sets hold distinct codes, and the loops above require 3 and 6 of them. A larger set
  // therefore proves that the sample also has at least one code outside the required ones.
  EXPECT_TRUE(security.size() > 3 || access.size() > 6);
  Database db;
  db.Open(demo);
  EXPECT_EQ(db.ValidateUser("Chris Hale", "DEMO"), std::optional<std::string>("Chris Hale"));
  Database one;
  one.Open(single);
  EXPECT_TRUE(one.IsOpen());
  EXPECT_FALSE(one.IsMultiUser());
}

}  // namespace
