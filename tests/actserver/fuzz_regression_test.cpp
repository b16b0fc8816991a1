// Inputs found by fuzzing the server, kept as tests.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <string>

#include "platform/actserver/database.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;

namespace {

// Rewrites the cost part ("m=...,t=...,p=...") of user 1's password hash.
void SetHashCost(const std::string& path, const std::string& cost) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string sql =
      "UPDATE users SET password_hash = '$argon2id$v=19$' || ?1 || substr(password_hash, instr(substr("
      "password_hash, 16), '$') + 15) WHERE idx = 1";
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, cost.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

struct CostCase {
  const char* cost;
  bool accepted;
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.cost; }

class HashCostTest : public ::testing::TestWithParam<CostCase> {
 protected:
  TempDir dir;
  std::string path = dir.File("db.dbf");
};

// A stored hash names its own cost: a file naming gigabytes or millions of
// passes must be refused at once, not make the logon run for hours.
TEST_P(HashCostTest, CostlyHashIsRefusedAtOpenWithoutHashing) {
  CreateDatabase(path, SmallContent());
  SetHashCost(path, GetParam().cost);
  Database db;
  if (GetParam().accepted) {
    db.Open(path);
    // Accepted: the logon answers (a rewritten cost no longer matches).
    EXPECT_NO_THROW(db.ValidateUser("Chris Hale", "DEMO"));
    return;
  }
  try {
    db.Open(path);
    FAIL() << "opened";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("the password of user 1 is stored with a cost this program does not accept"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(db.HasFile());
}

INSTANTIATE_TEST_SUITE_P(Costs, HashCostTest,
                         ::testing::Values(CostCase{"m=16384,t=2,p=1", true},   // what this server writes
                                           CostCase{"m=8,t=1,p=1", true},        // cheaper is fine
                                           CostCase{"m=4194304,t=2,p=1", false},  // 4 GiB
                                           CostCase{"m=16384,t=4000000000,p=1", false},
                                           CostCase{"m=16384,t=2,p=64", false},
                                           CostCase{"m=-1,t=2,p=1", false},
                                           CostCase{"m=16384,t=2", false}),
                         [](const ::testing::TestParamInfo<CostCase>& p) {
                           std::string name = std::to_string(p.index) + "_";
                           for (const char* c = p.param.cost; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The same hash written by another program after the file was opened: the
// logon fails with the reason instead of hashing.
TEST(HashCostAfterOpen, LogonRefusesACostlyHashWrittenMeanwhile) {
  TempDir dir;
  const std::string path = dir.File("db.dbf");
  CreateDatabase(path, SmallContent());
  Database db;
  db.Open(path);
  SetHashCost(path, "m=4194304,t=4000000000,p=1");
  try {
    db.ValidateUser("chris hale", "DEMO");
    FAIL() << "logged on";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the password of user 'Chris Hale' is stored with a cost this program does not accept");
  }
  EXPECT_FALSE(db.IsOpen());
}

}  // namespace
