// The code and name tables, and the user routines' second reads.
#include <gtest/gtest.h>

#include "browser/groupf.h"
#include "tests/browser/program_fixture.h"

namespace {

struct Case {
  int32_t code;
  const char* text;
};

// Takes the routine as a template argument so that one loop serves all the name tables; the
// table's name and the code in the message tell which row failed.
template <class F>
void CheckTable(F routine, std::initializer_list<Case> cases, const char* what) {
  for (const Case& c : cases) EXPECT_EQ(routine(c.code), c.text) << what << " " << c.code;
}

// Codes 0 to 15 have names of their own. Anything outside, on either side and down to the smallest
// integer, must give "Unknown" rather than fail.
TEST(CodeTables, FieldTypeName) {
  CheckTable(FieldTypeName,
             {{0, "None"},
              {1, "String"},
              {2, "Uppercase"},
              {3, "Lowercase"},
              {4, "Initial Caps"},
              {5, "Numeric"},
              {6, "Currency"},
              {7, "Time Stamp"},
              {8, "Date"},
              {9, "Time"},
              {10, "Date/Time"},
              {11, "Blob"},
              {12, "Binary"},
              {13, "Unique Id"},
              {14, "Phone"},
              {15, "String - URL"},
              {16, "Unknown"},
              {-1, "Unknown"},
              {INT32_MIN, "Unknown"}},
             "type");
}

// The samples sit on both sides of the gaps, such as 94 and 95, or 124, 125 and 126, where a wrong
// range limit would show.
TEST(CodeTables, OriginalFieldName) {
  CheckTable(OriginalFieldName,
             {{0, "Not Defined"},       {7, "Not Defined"},      {24, "Not Defined"},
              {95, "Not Defined"},      {124, "Not Defined"},    {126, "Not Defined"},
              {199, "Not Defined"},     {204, "Not Defined"},    {499, "Not Defined"},
              {503, "Not Defined"},     {-25, "Not Defined"},    {1, "Unique Id"},
              {25, "Company"},          {26, "Contact"},         {35, "Phone"},
              {45, "***Unused 1"},      {50, "User 1"},          {64, "User 15"},
              {87, "Asst. Phone Ext."}, {90, "Record Creator"},  {94, "Web Site"},
              {125, "Contact Type"},    {200, "E-mail Address"}, {201, "Note"},
              {203, "E-mail System"},   {500, "Create Date"},    {502, "Merge Date"}},
             "contact");
  // Counting the named ids from -10 to 999 covers those the samples skip: a name added in a gap or
  // lost from a range changes the total. Adding a name on purpose means changing this number too.
  int defined = 0;
  for (int32_t id = -10; id < 1000; ++id) defined += OriginalFieldName(id) != "Not Defined";
  EXPECT_EQ(defined, 84);
}

// Groups number their fields differently from contacts: 25 is "Group Name" here but "Company"
// there, and 36 is "User 1" here but 50 is there.
TEST(CodeTables, GroupFieldOriginalName) {
  CheckTable(GroupFieldOriginalName,
             {{25, "Group Name"},
              {26, "Division"},
              {33, "Country"},
              {34, "Not Defined"},
              {35, "Priority"},
              {36, "User 1"},
              {40, "Description"},
              {41, "Not Defined"},
              {47, "User 5"},
              {48, "User 6"},
              {54, "Record Creator"},
              {100, "Contact Count"},
              {200, "Note"},
              {201, "Not Defined"},
              {502, "Merge Date"},
              {0, "Not Defined"},
              {-1, "Not Defined"}},
             "group");
  int defined = 0;
  for (int32_t id = -10; id < 1000; ++id) defined += GroupFieldOriginalName(id) != "Not Defined";
  EXPECT_EQ(defined, 29);
}

// The answers the server gives to successive reads, the text expected and the number of reads it
// may take. When there are more reads than answers, the last answer serves again, as in the cases
// with one value and two calls.
struct UserCase {
  std::vector<ole::Variant> reads;
  const char* text;
  int calls;
};

// One user per case, so that each has its own sequence of reads.
template <size_t N>
void CheckUserText(fake::Server& server, const UserCase (&cases)[N], bool security) {
  server.model.users.clear();
  for (const UserCase& c : cases) {
    // Both codes get harmless defaults, then the next line replaces the one under test.
    fake::User u{"User", "ID", {int32_t{3}}, {int32_t{0}}};
    (security ? u.security : u.access) = c.reads;
    server.model.users.push_back(u);
  }
  const std::string path = security ? "Users.Security" : "Users.Access";
  for (size_t i = 0; i < N; ++i) {
    // Forgets the calls of the case before, so that the count below belongs to this user alone.
    server.Clear();
    // Users count from 1, so case 0 is user 1. The routines pass the index on by reference, which
    // the log shows as "(&1)", so it has to be a variable.
    int32_t index = static_cast<int32_t>(i + 1);
    EXPECT_EQ(security ? SecurityText(index) : AccessText(index), cases[i].text) << i;
    EXPECT_EQ(server.Leaves().size(), static_cast<size_t>(cases[i].calls)) << i;
    for (const std::string& leaf : server.Leaves())
      EXPECT_EQ(leaf, path + "(&" + std::to_string(i + 1) + ")");
  }
}

using UserTextTest = MainWindowTest;

// A known code is named after one read. An unknown one is read again and that second answer is
// shown as it is: 2 followed by 3 gives "3", not "Read/Write". The text "5" converts to a number
// first and so counts as known.
TEST_F(UserTextTest, SecurityText) {
  const UserCase cases[] = {
      {{int32_t{1}}, "Read Only", 1},
      {{int32_t{3}}, "Read/Write", 1},
      {{int32_t{5}}, "Admin", 1},
      {{int32_t{0}}, "0", 2},
      {{int32_t{2}}, "2", 2},
      {{int32_t{-1}}, "-1", 2},
      {{int32_t{2}, int32_t{3}}, "3", 2},
      {{"5"}, "Admin", 1},
  };
  CheckUserText(server, cases, true);
}

// Codes 0 and 5 share one name. For 7 followed by 2 the second read is again shown raw, as "2" and
// not "Sync Only".
TEST_F(UserTextTest, AccessText) {
  const UserCase cases[] = {
      {{int32_t{0}}, "Logon and Sync", 1},
      {{int32_t{5}}, "Logon and Sync", 1},
      {{int32_t{1}}, "Logon Only", 1},
      {{int32_t{2}}, "Sync Only", 1},
      {{int32_t{3}}, "No Access", 1},
      {{int32_t{4}}, "Direct Sync", 1},
      {{int32_t{6}}, "6", 2},
      {{int32_t{-1}}, "-1", 2},
      {{int32_t{7}, int32_t{2}}, "2", 2},
  };
  CheckUserText(server, cases, false);
}

// The routine lets the conversion error through to its caller instead of showing the raw text.
TEST_F(UserTextTest, UnconvertibleCodeFails) {
  server.model.users = {fake::User{"User", "ID", {"high"}, {int32_t{0}}}};
  int32_t index = 1;
  EXPECT_THROW(SecurityText(index), ole::EVariantError);
}

}  // namespace
