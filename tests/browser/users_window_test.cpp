// The users window against the recording fake server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/Users.h"
#include "browser/maindd.h"
#include "platform/ole/dispatch.h"
#include "tests/support/fake_actserver.h"
#include "tests/support/vcltest.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs the users window against a fake server that records each call, so a test can check both
// what the grid shows and what was asked for. SetUp connects ActDatabase and makes an owner form.
// A test then fills server_.model or plants a failure before it calls Create, because the window
// reads the users while it is being created. Cells and the server's call lists are compared
// afterwards.
class UsersWindow : public vcltest::VclTest {
 protected:
  void SetUp() override {
    ActDatabase = ole::CreateOleObject("ACTOLE.Database");
    owner_ = new vcl::TForm(nullptr);
  }
  void TearDown() override {
    // The owner goes first and takes any window still alive with it. F_Users is cleared after that
    // because it would otherwise point at a destroyed form.
    delete owner_;
    vcltest::ProcessEvents();
    F_Users = nullptr;
    ActDatabase = ole::Variant();
    vcltest::VclTest::TearDown();
  }

  // Creates the window as "Show Users" does (its creation reads the users).
  TF_Users& Create() {
    // The window belongs to owner_, so a test need not delete it.
    F_Users = vcl::NewForm<TF_Users>(owner_);
    return *F_Users;
  }
  // Row 0 of the result is the header row whenever the headers have been filled in.
  static Rows Cells(TF_Users& f) {
    Rows rows;
    for (int r = 0; r < f.sg_Users->RowCount(); ++r) rows.push_back(f.sg_Users->Rows(r));
    return rows;
  }

  fake::Server server_;
  vcl::TForm* owner_ = nullptr;
};

const std::vector<std::string> kHeaders{"User Moniker", "UniqueID", "Access", "Security"};

TEST_F(UsersWindow, DescriptionSettings) {
  server_.model.userCount = int32_t{0};
  TF_Users& f = Create();
  EXPECT_EQ(f.Caption(), "ACT! Users Guide");
  EXPECT_EQ(f.BoundsRect(), vcl::Rect(265, 173, 265 + 485, 173 + 181));
  EXPECT_EQ(f.Font().Name, "MS Sans Serif");
  EXPECT_EQ(f.Font().Height, -11);
  EXPECT_EQ(f.Label1->Caption(), "Current User:");
  EXPECT_EQ(f.Label1->Left(), 6);
  EXPECT_EQ(f.L_CurrentUser->Left(), 69);
  vcl::TStringGrid& g = *f.sg_Users;
  EXPECT_EQ(g.BoundsRect(), vcl::Rect(6, 27, 462, 147));
  EXPECT_EQ(g.ColCount(), 4);
  EXPECT_EQ(g.ColWidths(0), 150);
  // The four columns take 150 + 3 * 100 = 450 pixels of the grid's 456.
  for (int c = 1; c < 4; ++c) EXPECT_EQ(g.ColWidths(c), 100) << c;
  EXPECT_EQ(g.DefaultRowHeight(), 18);
  EXPECT_EQ(g.FixedCols(), 0);
  EXPECT_EQ(g.ScrollBars(), vcl::ssVertical);
  EXPECT_FALSE(g.Options() & vcl::goEditing);
}

// Access comes before Security; codes outside the tables are read twice and
// shown as the second read's number.
TEST_F(UsersWindow, RowsHoldNameIdAccessAndSecurity) {
  // Each user lists Security codes first, then Access codes, one per successive read. Pat's
  // Security answers 2, which is outside the table, so it is read again and the 3 is shown as a
  // number. A single code such as 6 answers both reads.
  server_.model.users = {
      {"Chris Hale", "U-1", {int32_t{5}}, {int32_t{1}}},
      {"Pat Moss", "U-2", {int32_t{2}, int32_t{3}}, {int32_t{6}}},
      {"Lee Wu", "U-3", {int32_t{1}}, {int32_t{-1}}},
  };
  TF_Users& f = Create();
  EXPECT_EQ(f.L_CurrentUser->Caption(), "Chris Hale");
  EXPECT_EQ(Cells(f), (Rows{kHeaders,
                            {"Chris Hale", "U-1", "Logon Only", "Admin"},
                            {"Pat Moss", "U-2", "6", "3"},
                            {"Lee Wu", "U-3", "-1", "Read Only"}}));
  EXPECT_EQ(f.sg_Users->FixedRows(), 1);
  // Security is requested before Access although its column comes after it. A repeated entry marks
  // a code that needed the second read.
  EXPECT_EQ(server_.Leaves(),
            (std::vector<std::string>{
                "CurrentUser", "Users.Count",
                "Users.Name(&1)", "Users.UniqueID(&1)", "Users.Security(&1)", "Users.Access(&1)",
                "Users.Name(&2)", "Users.UniqueID(&2)", "Users.Security(&2)", "Users.Security(&2)",
                "Users.Access(&2)", "Users.Access(&2)",
                "Users.Name(&3)", "Users.UniqueID(&3)", "Users.Security(&3)", "Users.Access(&3)",
                "Users.Access(&3)"}));
}

TEST_F(UsersWindow, CountOfZeroOrLessLeavesOneOrdinaryRowOfHeaders) {
  for (int32_t count : {0, -4}) {
    server_.model.userCount = count;
    // Forgets the calls of the previous pass, so the member list below covers this window alone.
    server_.Clear();
    TF_Users& f = Create();
    EXPECT_EQ(f.sg_Users->RowCount(), 1) << count;
    // A grid cannot have all its rows fixed, so a lone header row has to be an ordinary one.
    EXPECT_EQ(f.sg_Users->FixedRows(), 0) << count;
    EXPECT_EQ(Cells(f), Rows{kHeaders}) << count;
    EXPECT_EQ(server_.Members(), (std::vector<std::string>{"CurrentUser", "Count"}));
    delete &f;
  }
}

TEST_F(UsersWindow, FailureWithinARowKeepsWhatWasFilled) {
  vcltest::MessageRecorder boxes;
  server_.model.users = {{"Chris Hale", "U-1"}, {"Pat Moss", "U-2"}, {"Lee Wu", "U-3"}};
  // Chris's Security takes one read, so the second call is Pat's. His name and id are already in
  // place, and his Access is never reached.
  server_.FailAt("Users.Security", 2, "Server is busy");
  TF_Users& f = Create();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server is busy."});
  EXPECT_EQ(Cells(f), (Rows{kHeaders,
                            {"Chris Hale", "U-1", "Logon and Sync", "Read/Write"},
                            {"Pat Moss", "U-2", "", ""},
                            {"", "", "", ""}}));
}

TEST_F(UsersWindow, FailureAtCurrentUserLeavesTheHeadersAndTheDesignRows) {
  vcltest::MessageRecorder boxes;
  server_.model.users = {{"Chris Hale", "U-1"}};
  // This is the first call made, so Count is never requested and the grid keeps its five design
  // rows.
  server_.FailAt("CurrentUser", 1, "No database is open");
  TF_Users& f = Create();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No database is open."});
  EXPECT_EQ(f.L_CurrentUser->Caption(), "Label");
  EXPECT_EQ(f.sg_Users->RowCount(), 5);
  Rows expected(5, std::vector<std::string>(4));
  expected[0] = kHeaders;
  EXPECT_EQ(Cells(f), expected);
  EXPECT_EQ(server_.Members(), std::vector<std::string>{"CurrentUser"});
}

TEST_F(UsersWindow, ShownModallyAndReleasedOnClose) {
  server_.model.users = {{"Chris Hale", "U-1"}};
  // Taken before Create, so it counts the owner form but not the window.
  const int before = vcl::TForm::InstanceCount();
  TF_Users& f = Create();
  // Must be set up before ShowModal, which does not return until the window closes.
  vcltest::OnNextModal("TF_Users", [](vcl::TForm& w) { w.WindowCloseRequested(); });
  f.ShowModal();
  // The closed window is released through the event queue, so the count is compared only after
  // this.
  vcltest::ProcessEvents();
  EXPECT_EQ(vcl::TForm::InstanceCount(), before);
}

}  // namespace
