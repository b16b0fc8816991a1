// The server's members as the program reaches them: late-bound, by name,
// walking the chain from the database object at every call.
#include <gtest/gtest.h>

#include <functional>

#include "platform/actserver/server.h"
#include "platform/ole/dispatch.h"
#include "tests/actserver/fixture.h"
#include "tests/support/error_of.h"

using namespace actserver;
using namespace testing_actserver;
using ole::ByRef;
using ole::Variant;

namespace {

// Exercises the database server through late-bound calls on a Variant, where members are found by
// name at run time. SetUp registers the server, writes a small database and creates the object. A
// session then needs Open followed by ValidateUser before the tables and users can be reached, and
// OpenLoggedOn does both. Most checks start again from the database object, while one test keeps
// inner objects to see how they behave after Close. Failures arrive as exceptions, whose text
// ErrorOf returns for comparison.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServer();
    path = dir.File("small.dbf");
    CreateDatabase(path, SmallContent());
    act = ole::CreateOleObject("ACTOLE.Database");
  }
  void TearDown() override { UnregisterServer(); }

  void OpenLoggedOn() {
    // Open writes the canonical path back through its argument, so it gets a copy and the
    // fixture's path stays as SetUp made it.
    std::string p = path, user = "Chris Hale";
    act.Exec("Open", ByRef(p));
    act.Exec("ValidateUser", ByRef(user), "DEMO");
    ASSERT_TRUE(act.Call("IsOpen").AsBool());
  }
  Variant Fields(const char* table = "Contact") const { return act.Call(table).Call("Fields"); }

  // Members are destroyed in reverse order, so act goes before dir. Keep dir first, so that the
  // connection is gone before the directory that holds its file.
  TempDir dir;
  std::string path;
  Variant act;
};

TEST_F(ServerTest, OpenRewritesThePathToItsCanonicalForm) {
  // The folder has to exist, because a path that leads through sub and back by .. cannot be
  // resolved without it.
  std::filesystem::create_directory(dir.path() / "sub");
  std::string p = (dir.path() / "sub" / ".." / "small.dbf").string();
  act.Exec("Open", ByRef(p));
  EXPECT_EQ(p, std::filesystem::canonical(path).string());
  EXPECT_TRUE(act.Call("IsMultiUser").AsBool());
  EXPECT_EQ(act.Call("IsOpen"), Variant(false));  // waits for the logon
}

TEST_F(ServerTest, FailedOpenLeavesThePathAndNothingOpen) {
  // Starting with an open session shows that a failed Open also ends the earlier one, not merely
  // that the new file is refused.
  OpenLoggedOn();
  std::string p = dir.File("missing.dbf");
  EXPECT_EQ(ErrorOf([&] { act.Exec("Open", ByRef(p)); }),
            "Cannot open '" + p + "': the file does not exist");
  EXPECT_EQ(p, dir.File("missing.dbf"));
  EXPECT_FALSE(act.Call("IsOpen").AsBool());
  EXPECT_EQ(ErrorOf([&] { Fields().Call("Count"); }), "No database is open");
}

TEST_F(ServerTest, FieldPositionsAndTheSurplusProbe) {
  OpenLoggedOn();
  EXPECT_EQ(Fields().Call("Count"), Variant(int32_t{5}));
  // The program's fill: positions 0..Count, a row for each name Exists accepts.
  int32_t n = Fields().Call("Count").AsInt();
  std::vector<std::string> rows;
  // The loop deliberately goes one past the end. With a count of 5 it makes six steps: position 3
  // is the removed field 51 and position 5 does not exist, so Exists rejects both names and four
  // rows remain.
  for (int32_t i = 0; i <= n; ++i) {
    int32_t id = Fields().Call("FieldIDAt", i).AsInt();
    std::string name = Fields().Call("Label", ByRef(id)).AsString();
    if (Fields().Call("Exists", ByRef(name)).AsBool()) rows.push_back(std::to_string(id) + " " + name);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"25 Company", "34 ID/Status", "46 Title", "50 Customer Since"}));
  // The removed slot is listed by position, with a label Exists rejects.
  EXPECT_EQ(Fields().Call("FieldIDAt", 3), Variant(int32_t{51}));
  int32_t removed = 51;
  std::string label = Fields().Call("Label", ByRef(removed)).AsString();
  EXPECT_EQ(label, "User 2");
  EXPECT_EQ(Fields().Call("Exists", ByRef(label)), Variant(false));
  // Any other out-of-range position answers without failing.
  for (int32_t pos : {5, -1, 1000, INT32_MAX, INT32_MIN}) {
    int32_t id = Fields().Call("FieldIDAt", pos).AsInt();
    std::string name = Fields().Call("Label", ByRef(id)).AsString();
    EXPECT_FALSE(Fields().Call("Exists", ByRef(name)).AsBool()) << pos;
  }
}

TEST_F(ServerTest, ExistsMatchesListedNamesExactly) {
  OpenLoggedOn();
  // Letter case and a trailing blank both count, in contrast to member names. A removed field's
  // label and a label of the other table are refused as well.
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {{"Company", true}, {"Customer Since", true}, {"company", false}, {"Company ", false},
               {"", false},       {"User 2", false},        {"Group Name", false}};
  for (auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(Fields().Call("Exists", ByRef(name)), Variant(c.exists)) << c.name;
    // The name is passed by reference, so the call could change it; a lookup must leave it as it
    // was.
    EXPECT_EQ(name, c.name);
  }
  std::string g = "Group Name";
  EXPECT_TRUE(Fields("Group").Call("Exists", ByRef(g)).AsBool());
}

TEST_F(ServerTest, FieldAttributesByIdLeaveTheIdAlone) {
  OpenLoggedOn();
  struct Case {
    int32_t id;
    const char* member;
    Variant expected;
  };
  // Fields 25 and 46 give opposite answers for each of the yes/no members, so a member that
  // returned a constant would fail. Length is expected as text, not as a number.
  const Case cases[] = {
      {25, "Label", Variant("Company")},      {25, "Type", Variant(int32_t{1})},
      {25, "Length", Variant("40")},          {25, "IsIndexed", Variant(true)},
      {25, "IsPrimary", Variant(true)},       {25, "IsCutHistory", Variant(true)},
      {25, "HasPopupList", Variant(false)},   {25, "IsSortable", Variant(true)},
      {25, "Modifiable", Variant(true)},      {25, "InitialValue", Variant("Acme")},
      {25, "EntryTrigger", Variant("enter.exe")}, {25, "ExitTrigger", Variant("leave.exe")},
      {25, "Flags", Variant(int32_t{0})},     {46, "Type", Variant(int32_t{4})},
      {46, "IsIndexed", Variant(false)},      {46, "IsPrimary", Variant(false)},
      {46, "IsCutHistory", Variant(false)},   {46, "HasPopupList", Variant(true)},
      {46, "IsSortable", Variant(false)},     {46, "Modifiable", Variant(false)},
      {46, "InitialValue", Variant("")},      {46, "Length", Variant("30")},
      {50, "Type", Variant(int32_t{8})},      {50, "Label", Variant("Customer Since")},
  };
  for (const Case& c : cases) {
    // ByRef needs a variable that can be written to, and the table is const, so each case works on
    // a copy that is compared again after the call.
    int32_t id = c.id;
    EXPECT_EQ(Fields().Call(c.member, ByRef(id)), c.expected) << c.id << " " << c.member;
    EXPECT_EQ(id, c.id) << c.member << " changed its int& argument";
  }
}

TEST_F(ServerTest, FlagsTellWhetherTheListHasRemarks) {
  OpenLoggedOn();
  // The result counts as a threshold: 2 or more means that the list has remarks. Field 46 has a
  // list without remarks and field 25 has no list, and both must stay below 2.
  int32_t withRemarks = 34, withoutRemarks = 46, noList = 25;
  EXPECT_GE(Fields().Call("Flags", ByRef(withRemarks)).CompareWith(2), 0);
  EXPECT_LT(Fields().Call("Flags", ByRef(withoutRemarks)).CompareWith(2), 0);
  EXPECT_LT(Fields().Call("Flags", ByRef(noList)).CompareWith(2), 0);
}

TEST_F(ServerTest, UnknownFieldIds) {
  OpenLoggedOn();
  int32_t id = 7;
  // Label is the exception among the members tried here: it answers an unknown id with an empty
  // text instead of failing. The walk over positions relies on this, since it asks for the label
  // of whatever id a surplus position gave.
  EXPECT_EQ(Fields().Call("Label", ByRef(id)), Variant(""));
  for (const char* m : {"Type", "Length", "IsIndexed", "Flags", "Modifiable", "ExitTrigger"})
    EXPECT_EQ(ErrorOf([&] { Fields().Call(m, ByRef(id)); }), "There is no contact field with id 7") << m;
  EXPECT_EQ(ErrorOf([&] { Fields().Call("PopupInfo", 7, 0); }), "There is no contact field with id 7");
  // Id 200 exists in the group table alone, so the same call must fail for contacts and succeed
  // for groups.
  int32_t groupOnly = 200;
  EXPECT_EQ(ErrorOf([&] { Fields().Call("Type", ByRef(groupOnly)); }),
            "There is no contact field with id 200");
  EXPECT_EQ(Fields("Group").Call("Type", ByRef(groupOnly)), Variant(int32_t{11}));
}

TEST_F(ServerTest, PopupListEntriesAndSurplusIndexes) {
  OpenLoggedOn();
  auto list = [&] { return Fields().Call("PopupInfo", 34, 0); };
  EXPECT_EQ(list().Call("PopupCount"), Variant(int32_t{3}));
  const char* values[] = {"Customer", "Prospect", "Vendor"};
  const char* remarks[] = {"Buys from us", "", "Sells to us"};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list().Call("Value", i), Variant(values[i]));
    EXPECT_EQ(list().Call("Remark", i), Variant(remarks[i]));
  }
  // Surplus indexes give empty texts, not errors. An empty remark alone therefore does not show
  // that an entry is missing: index 1 has one too, but its value is Prospect.
  for (int32_t i : {3, 4, -1, INT32_MAX}) {
    EXPECT_EQ(list().Call("Value", i), Variant("")) << i;
    EXPECT_EQ(list().Call("Remark", i), Variant("")) << i;
  }
  // A field without a list still returns a list object, with a count of 0, so callers need no
  // special case.
  EXPECT_EQ(Fields().Call("PopupInfo", 25, 0).Call("PopupCount"), Variant(int32_t{0}));
  EXPECT_EQ(Fields().Call("PopupInfo", 25, 0).Call("Value", 0), Variant(""));
}

TEST_F(ServerTest, UsersByIndexFromOne) {
  OpenLoggedOn();
  Variant users = act.Call("Users");
  EXPECT_EQ(act.Call("Users").Call("Count"), Variant(int32_t{3}));
  struct Row {
    const char* name;
    const char* uid;
    int32_t security, access;
  } rows[] = {{"Chris Hale", "CH-0001", 5, 0}, {"Pat Moss", "PM-0002", 3, 1}, {"Lee Wu", "LW-0003", 2, 7}};
  // Users are numbered from 1, whereas fields and popup entries start at 0, hence the i - 1 for
  // the array of expected rows.
  for (int32_t i = 1; i <= 3; ++i) {
    const Row& r = rows[i - 1];
    int32_t idx = i;
    EXPECT_EQ(act.Call("Users").Call("Name", ByRef(idx)), Variant(r.name));
    EXPECT_EQ(act.Call("Users").Call("UniqueID", ByRef(idx)), Variant(r.uid));
    EXPECT_EQ(act.Call("Users").Call("Security", ByRef(idx)), Variant(r.security));
    EXPECT_EQ(act.Call("Users").Call("Access", ByRef(idx)), Variant(r.access));
    EXPECT_EQ(idx, i);
  }
  // A wrong user number is an error, unlike a surplus field position or popup index. The values
  // tried lie just below the range, just above it and below zero.
  for (int32_t bad : {0, 4, -1}) {
    int32_t idx = bad;
    EXPECT_EQ(ErrorOf([&] { act.Call("Users").Call("Name", ByRef(idx)); }),
              "There is no user " + std::to_string(bad) + " (users are numbered 1 to 3)");
    EXPECT_EQ(idx, bad);
  }
}

TEST_F(ServerTest, EveryMemberWithNothingOpen) {
  EXPECT_EQ(act.Call("IsOpen"), Variant(false));
  act.Exec("Close");  // accepted with nothing open
  std::string user = "Chris Hale";
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"IsMultiUser", [&] { act.Call("IsMultiUser"); }},
      {"ValidateUser", [&] { act.Exec("ValidateUser", ByRef(user), "DEMO"); }},
      {"CurrentUser", [&] { act.Call("CurrentUser"); }},
      {"Contact", [&] { act.Call("Contact"); }},
      {"Group", [&] { act.Call("Group"); }},
      {"Users", [&] { act.Call("Users"); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(ErrorOf(call), "No database is open") << what;
  // Objects kept from an earlier session fail the same way once closed.
  OpenLoggedOn();
  // These objects are fetched while the session is live and outlast it. Their members must look at
  // the connection at each call; an answer remembered from before Close would let the checks below
  // fail.
  Variant fields = Fields(), users = act.Call("Users"), list = Fields().Call("PopupInfo", 34, 0);
  act.Exec("Close");
  // The lambdas capture these variables by reference, so they have to be declared before the list
  // and live until its last call.
  int32_t id = 25, idx = 1;
  std::string name = "Company";
  const std::vector<std::function<void()>> kept = {
      [&] { fields.Call("Count"); },           [&] { fields.Call("FieldIDAt", 0); },
      [&] { fields.Call("Label", ByRef(id)); }, [&] { fields.Call("Exists", ByRef(name)); },
      [&] { fields.Call("Type", ByRef(id)); },  [&] { fields.Call("Flags", ByRef(id)); },
      [&] { fields.Call("PopupInfo", 34, 0); }, [&] { list.Call("PopupCount"); },
      [&] { list.Call("Value", 0); },           [&] { list.Call("Remark", 0); },
      [&] { list.Exec("Remove", ByRef(idx)); }, [&] { users.Call("Count"); },
      [&] { users.Call("Name", ByRef(idx)); },  [&] { users.Call("Security", ByRef(idx)); },
  };
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ErrorOf(kept[i]), "No database is open") << i;
}

TEST_F(ServerTest, MembersBeforeLogon) {
  std::string p = path;
  act.Exec("Open", ByRef(p));
  // Built after Open on purpose: p now holds the canonical path, and that is the form the message
  // contains.
  std::string expected = "No user is logged on to the database '" + p + "'";
  EXPECT_EQ(ErrorOf([&] { act.Call("Contact"); }), expected);
  EXPECT_EQ(ErrorOf([&] { act.Call("Users"); }), expected);
  EXPECT_EQ(ErrorOf([&] { act.Call("CurrentUser"); }), expected);
}

TEST_F(ServerTest, NamesIgnoreLetterCaseAndArgumentsAreChecked) {
  OpenLoggedOn();
  // Three different mistakes have three different errors: an argument left out, one that cannot be
  // converted, and a member that does not exist.
  int32_t id = 25;
  EXPECT_EQ(act.Call("CONTACT").Call("fields").Call("lAbEl", ByRef(id)), Variant("Company"));
  EXPECT_EQ(ErrorOf([&] { Fields().Call("Label"); }), "Invalid number of parameters");
  EXPECT_EQ(ErrorOf([&] { Fields().Call("FieldIDAt", "first"); }), "Type mismatch");
  EXPECT_EQ(ErrorOf([&] { Fields().Call("Colour"); }), "Method 'Colour' not supported by OLE object");
}

TEST_F(ServerTest, GroupTableIsSeparate) {
  OpenLoggedOn();
  EXPECT_EQ(Fields("Group").Call("Count"), Variant(int32_t{2}));
  EXPECT_EQ(Fields("Group").Call("FieldIDAt", 1), Variant(int32_t{200}));
  // Id 25 is in both tables with different labels, so a lookup that ignored the table would return
  // the wrong one.
  int32_t id = 25;
  EXPECT_EQ(Fields("Group").Call("Label", ByRef(id)), Variant("Group Name"));
  EXPECT_EQ(Fields().Call("Label", ByRef(id)), Variant("Company"));
}

TEST_F(ServerTest, EachCreatedObjectHasItsOwnConnection) {
  OpenLoggedOn();
  // The second object comes from the same class while the first is logged on; it must start closed
  // and leave the first session alone.
  Variant other = ole::CreateOleObject("ACTOLE.Database");
  EXPECT_FALSE(other.Call("IsOpen").AsBool());
  EXPECT_TRUE(act.Call("IsOpen").AsBool());
}

}  // namespace
