// Logging on to multi-user databases; single-user databases need none.
#include <gtest/gtest.h>

#include "platform/actserver/server.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;
using ole::ByRef;
using ole::Variant;

namespace {

struct Logon {
  const char* user;
  const char* password;
  bool accepted;
  const char* userAfter;  // the caller's variable after ValidateUser
};

void PrintTo(const Logon& l, std::ostream* os) { *os << "'" << l.user << "' / '" << l.password << "'"; }

// GoogleTest runs the TEST_P cases and the TEST_F cases of this fixture as separate suites, so the
// folder is made and deleted once for each. The TEST_F cases have no parameter and must not call
// GetParam.
class LogonTest : public ::testing::TestWithParam<Logon> {
 protected:
  // The tests of a suite share these two files, so a test must leave their content as it found it.
  static void SetUpTestSuite() {
    dir = new TempDir;
    CreateDatabase(dir->File("multi.dbf"), SmallContent(true));
    CreateDatabase(dir->File("single.dbf"), SmallContent(false));
  }
  static void TearDownTestSuite() {
    delete dir;
    // Cleared so that the next suite's set-up starts from null and no test can reach the deleted
    // folder.
    dir = nullptr;
  }
  // Each test starts with its own server object, with the multi-user file open but nobody logged
  // on.
  void SetUp() override {
    act = CreateServerObject();
    std::string p = dir->File("multi.dbf");
    act.Exec("Open", ByRef(p));
  }
  static TempDir* dir;
  Variant act;
};
TempDir* LogonTest::dir = nullptr;

// Stored passwords were given as "demo", none and "Secret"; the program
// sends passwords upper-cased, and the server compares what it receives.
const Logon kLogons[] = {
    {"Chris Hale", "DEMO", true, "Chris Hale"},
    {"chris hale", "DEMO", true, "Chris Hale"},
    {"CHRIS HALE", "DEMO", true, "Chris Hale"},
    {"Lee Wu", "SECRET", true, "Lee Wu"},
    {"Chris Hale", "demo", false, "Chris Hale"},
    {"Lee Wu", "Secret", false, "Lee Wu"},
    {"chris hale", "WRONG", false, "chris hale"},
    {"Chris Hale", "", false, "Chris Hale"},
    {"Chris Hale ", "DEMO", false, "Chris Hale "},
    {"Nobody", "DEMO", false, "Nobody"},
    {"", "", false, ""},
    {"Pat Moss", "", false, "Pat Moss"},  // no password stored: cannot log on
    {"Lee Wu", "DEMO", false, "Lee Wu"},  // another user's password
};

TEST_P(LogonTest, AcceptsExactlyTheStoredCredentials) {
  const Logon& l = GetParam();
  EXPECT_TRUE(act.Call("IsMultiUser").AsBool());
  EXPECT_FALSE(act.Call("IsOpen").AsBool());
  std::string user = l.user;
  act.Exec("ValidateUser", ByRef(user), l.password);  // a refusal raises nothing
  // An accepted logon overwrites the caller's variable with the stored spelling: "chris hale" with
  // DEMO comes back as "Chris Hale", but with WRONG it stays "chris hale".
  EXPECT_EQ(user, l.userAfter);
  EXPECT_EQ(act.Call("IsOpen"), Variant(l.accepted));
  if (l.accepted)
    EXPECT_EQ(act.Call("CurrentUser"), Variant(l.userAfter));
  else
    EXPECT_THROW(act.Call("CurrentUser"), ole::EOleException);
}

INSTANTIATE_TEST_SUITE_P(Credentials, LogonTest, ::testing::ValuesIn(kLogons));

// A refused logon must leave the database open for another try, without a second Open.
TEST_F(LogonTest, RetryAfterRefusalAndLogOffOnReopen) {
  std::string user = "Chris Hale";
  act.Exec("ValidateUser", ByRef(user), "NOPE");
  EXPECT_FALSE(act.Call("IsOpen").AsBool());
  act.Exec("ValidateUser", ByRef(user), "DEMO");
  EXPECT_TRUE(act.Call("IsOpen").AsBool());
  std::string p = dir->File("multi.dbf");
  act.Exec("Open", ByRef(p));  // a new open needs a new logon
  EXPECT_FALSE(act.Call("IsOpen").AsBool());
  act.Exec("Close");
  EXPECT_FALSE(act.Call("IsOpen").AsBool());
}

TEST_F(LogonTest, SingleUserDatabaseOpensAtOnceWithItsOwner) {
  std::string p = dir->File("single.dbf");
  // Replaces the multi-user file that SetUp opened on the same object. No ValidateUser follows, so
  // the owner becomes the current user through Open alone.
  act.Exec("Open", ByRef(p));
  EXPECT_EQ(act.Call("IsMultiUser"), Variant(false));
  EXPECT_EQ(act.Call("IsOpen"), Variant(true));
  EXPECT_EQ(act.Call("CurrentUser"), Variant("Chris Hale"));
}

TEST_F(LogonTest, PasswordsNeverShowInMembersOrInTheFile) {
  std::string user = "Chris Hale";
  act.Exec("ValidateUser", ByRef(user), "DEMO");
  int32_t n = act.Call("Users").Call("Count").AsInt();
  // Users are numbered from 1, so the last one is n itself.
  for (int32_t i = 1; i <= n; ++i)
    for (const char* m : {"Name", "UniqueID", "Security", "Access"}) {
      std::string v = act.Call("Users").Call(m, ByRef(i)).AsString();
      EXPECT_EQ(v.find("argon2"), std::string::npos);
      EXPECT_EQ(v.find("DEMO"), std::string::npos);
    }
  std::string bytes = ReadAll(dir->File("multi.dbf"));
  EXPECT_EQ(bytes.find("DEMO"), std::string::npos);
  EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
  // Finding the hash marker shows that the bytes read really hold the stored passwords; without it
  // the two searches above would also pass on an empty read.
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

}  // namespace
