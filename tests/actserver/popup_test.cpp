// Removing popup entries: renumbering, durability, other connections.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/actserver/server.h"
#include "tests/actserver/fixture.h"

using namespace actserver;
using namespace testing_actserver;
using ole::ByRef;
using ole::Variant;

namespace {

// Each test works on its own copy of the small database through a logged-on server object, since
// removals change the file. Results are checked twice: as the server answers them and as the file
// holds them.
class PopupRemoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.File("small.dbf");
    CreateDatabase(path, SmallContent());
    act = CreateServerObject();
    std::string p = path, user = "Chris Hale";
    act.Exec("Open", ByRef(p));
    act.Exec("ValidateUser", ByRef(user), "DEMO");
    ASSERT_TRUE(act.Call("IsOpen").AsBool());
  }
  // Walks down from the server object on each call, so no list object is kept between steps. An
  // unknown field id already fails here, before any member of the list is used.
  Variant List(int32_t id = 34) const { return act.Call("Contact").Call("Fields").Call("PopupInfo", id, 0); }
  void Remove(int32_t index) const {
    // Remove takes its index by reference, so it gets a copy that can be compared with the
    // original afterwards. When the call throws, the comparison is skipped.
    int32_t idx = index;
    List().Exec("Remove", ByRef(idx));
    EXPECT_EQ(idx, index) << "Remove changed its int& argument";
  }
  // The list as the server now answers it, entry i as "value|remark".
  std::vector<std::string> Entries() const {
    std::vector<std::string> r;
    int32_t n = List().Call("PopupCount").AsInt();
    for (int32_t i = 0; i < n; ++i)
      r.push_back(List().Call("Value", i).AsString() + "|" + List().Call("Remark", i).AsString());
    return r;
  }
  // The list as a fresh connection reads it from the file.
  std::vector<PopupEntry> OnDisk() const {
    DatabaseContent c = ReadDatabase(path);
    for (const FieldDef& f : c.contact)
      if (f.id == 34) return f.popup;
    // A missing field 34 gives the same answer as an empty list.
    return {};
  }

  TempDir dir;
  std::string path;
  Variant act;
};

TEST_F(PopupRemoveTest, RemovesAndRenumbers) {
  // Each index refers to the list the step before left behind. Removing 1 from Customer, Prospect,
  // Vendor moves Vendor from 2 to 1, so the second step removes Vendor with the same index.
  const std::vector<std::pair<int32_t, std::vector<std::string>>> steps = {
      {1, {"Customer|Buys from us", "Vendor|Sells to us"}},
      {1, {"Customer|Buys from us"}},
      {0, {}},
  };
  for (const auto& [index, after] : steps) {
    Remove(index);
    EXPECT_EQ(Entries(), after);
    EXPECT_EQ(OnDisk().size(), after.size());  // durable: a new connection sees it
  }
  // With no entries left, the flags must fall below 2, the value that stands for remarks in the
  // browser's tests.
  EXPECT_LT(act.Call("Contact").Call("Fields").Call("Flags", 34).CompareWith(2), 0);
}

TEST_F(PopupRemoveTest, RemovesFirstAndLast) {
  // Removing the last entry moves nothing; removing the first then shifts Prospect from 1 to 0.
  Remove(2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Customer|Buys from us", "Prospect|"}));
  Remove(0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Prospect|"}));
  EXPECT_EQ(OnDisk(), (std::vector<PopupEntry>{{"Prospect", ""}}));
}

TEST_F(PopupRemoveTest, BadIndexFailsAndChangesNothing) {
  // The whole file is compared byte for byte, so a refused removal may not write at all.
  std::string before = ReadAll(path);
  // The valid indexes are 0 to 2, so 3 is the first one past the end.
  for (int32_t bad : {3, -1, 100, INT32_MIN}) {
    try {
      Remove(bad);
      ADD_FAILURE() << bad;
    } catch (const ole::EOleException& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot remove entry " + std::to_string(bad) +
                                           " from the popup list of contact field 34: the list has no such entry");
    }
  }
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(PopupRemoveTest, FieldWithoutListOrUnknownField) {
  int32_t idx = 0;
  // Field 25 exists but has no popup; field 7 is not in the contact table at all.
  EXPECT_THROW(List(25).Exec("Remove", ByRef(idx)), ole::EOleException);
  EXPECT_THROW(List(7), ole::EOleException);
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(PopupRemoveTest, AnotherConnectionChangesTheListMeanwhile) {
  Variant list = List();  // kept, as a caller might
  EXPECT_EQ(list.Call("PopupCount").AsInt(), 3);
  {
    Database other;
    other.Open(path);
    ASSERT_TRUE(other.ValidateUser("Lee Wu", "SECRET"));
    other.PopupRemove(Table::Contact, 34, 0);
  }
  // Every call reads afresh: the first connection sees the other's change.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Prospect|", "Vendor|Sells to us"}));
  // And a direct change of the file by a program of its own.
  sqlite3* raw = nullptr;
  // Opened without the create flag, so a wrong path fails here instead of making a new empty file.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE popup SET value = 'Lead' WHERE tbl = 'contact' AND field_id = 34 AND idx = 0",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  // The list object was fetched before both changes and still answers with the new value, so it
  // must not hold entries of its own.
  EXPECT_EQ(list.Call("Value", 0), Variant("Lead"));
  Remove(1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Lead|"}));
}

TEST_F(PopupRemoveTest, LongListRenumbersWithoutCollisions) {
  DatabaseContent c = SmallContent();
  // Position 1 of the contact fields is ID/Status, the field with id 34.
  c.contact[1].popup.clear();
  for (int i = 0; i < 200; ++i) c.contact[1].popup.push_back({"V" + std::to_string(i), ""});
  std::string big = dir.File("big.dbf");
  CreateDatabase(big, c);
  Database db;
  db.Open(big);
  ASSERT_TRUE(db.ValidateUser("Chris Hale", "DEMO"));
  // Entries 58 to 199 must each move down by one, 142 in all. Entry 57 then reads V58, while entry
  // 56 is still V56.
  db.PopupRemove(Table::Contact, 34, 57);
  ASSERT_EQ(db.PopupCount(Table::Contact, 34), 199);
  for (int32_t i = 0; i < 199; ++i)
    ASSERT_EQ(db.PopupAt(Table::Contact, 34, i).value, "V" + std::to_string(i < 57 ? i : i + 1));
  EXPECT_NO_THROW(ReadDatabase(big));  // numbering is contiguous on disk
}

}  // namespace
