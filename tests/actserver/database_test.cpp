/*
 * Walks a multi-user database through its states on the Database class itself: after Open the file
 * is known but field reads still throw, and only an accepted logon makes IsOpen true and lets
 * fields, popup lists and users be read.
 */
#include <gtest/gtest.h>

#include "platform/actserver/database.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;

namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.File("small.dbf");
    CreateDatabase(path, SmallContent());
  }
  void OpenLoggedOn() {
    db.Open(path);
    ASSERT_TRUE(db.ValidateUser("Chris Hale", "DEMO"));
  }
  TempDir dir;
  std::string path;
  Database db;
};

TEST_F(DatabaseTest, OpenThenLogonThenRead) {
  EXPECT_FALSE(db.IsOpen());
  std::string canon = db.Open(path);
  EXPECT_EQ(canon, std::filesystem::canonical(path).string());
  EXPECT_TRUE(db.IsMultiUser());
  EXPECT_FALSE(db.IsOpen());
  EXPECT_THROW(db.FieldCount(Table::Contact), DatabaseError);
  EXPECT_EQ(db.ValidateUser("chris hale", "DEMO"), std::optional<std::string>("Chris Hale"));
  EXPECT_TRUE(db.IsOpen());
  // The removed field 51 of SmallContent counts too, so four live fields give 5.
  EXPECT_EQ(db.FieldCount(Table::Contact), 5);
  EXPECT_EQ(db.FieldIDAt(Table::Contact, 1), 34);
  EXPECT_EQ(db.Label(Table::Contact, 34), "ID/Status");
  EXPECT_EQ(db.PopupCount(Table::Contact, 34), 3);
  EXPECT_EQ(db.UserCount(), 3);
  // Users count from 1, field positions from 0.
  EXPECT_EQ(db.User(3).name, "Lee Wu");
}

}  // namespace
