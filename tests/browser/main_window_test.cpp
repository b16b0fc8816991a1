// The main window: its description, the start without a server, closing,
// the commands' enabled state and the window openers.
#include <gtest/gtest.h>

#include "browser/Users.h"
#include "browser/groupf.h"
#include "report/report.h"
#include "tests/browser/program_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the main window as it stands after construction, then its behaviour: starting with no
// registered server, closing, enabling the commands and opening the users and report windows. The
// fixture supplies F_Main, the fake server and the message recorder; the start without a server
// builds and deletes its own window instead. The close tests run once for each way of closing,
// passed in as a function. Windows that open modally are checked in handlers queued before the
// opener is called.
TEST_F(MainWindowTest, FormSettings) {
  EXPECT_EQ(F_Main->Caption(), "ACT! Tessivar");
  EXPECT_EQ(F_Main->Width(), 462);
  EXPECT_EQ(F_Main->Height(), 509);
  EXPECT_EQ(F_Main->Position(), vcl::poScreenCenter);
  EXPECT_EQ(F_Main->BorderIcons(), vcl::biSystemMenu);
  EXPECT_EQ(F_Main->BorderStyle(), vcl::bsSizeable);
  EXPECT_EQ(F_Main->Font(), (vcl::TFont{"MS Sans Serif", -11, vcl::clBlack, 0}));
  EXPECT_EQ(F_Main->Menu(), F_Main->MainMenu1);
  EXPECT_TRUE(F_Main->Visible());
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
}

// One table row: a component name with its left, top, width and height. The test turns the sizes
// into right and bottom edges, so E_Type at 312, 33 with 121 x 21 must have the bounds 312, 33,
// 433, 54.
struct Placed {
  const char* name;
  int left, top, width, height;
};

TEST_F(MainWindowTest, ComponentPositions) {
  const Placed table[] = {
      {"sg_Properties", 6, 18, 305, 280},    {"E_Type", 312, 33, 121, 21},
      {"E_Length", 312, 75, 121, 21},        {"E_InitialValue", 312, 117, 121, 21},
      {"E_EntryTrigger", 312, 159, 121, 21}, {"E_ExitTrigger", 312, 201, 121, 21},
      {"cb_indexed", 6, 300, 73, 17},        {"cb_HasPopup", 6, 315, 73, 17},
      {"cb_History", 93, 300, 73, 17},       {"cb_Primary", 93, 315, 73, 17},
      {"cb_Sortable", 180, 300, 73, 17},     {"cb_Modifiable", 180, 315, 73, 17},
      {"b_GroupFields", 315, 222, 118, 25},  {"b_ShowUsers", 315, 249, 118, 25},
      {"B_Popup", 315, 276, 118, 25},        {"Memo1", 2, 335, 446, 113},
  };
  for (const Placed& p : table) {
    vcl::TControl& c = vcltest::Control(*F_Main, p.name);
    EXPECT_EQ(c.BoundsRect(), vcl::Rect(p.left, p.top, p.left + p.width, p.top + p.height))
        << p.name;
  }
  EXPECT_EQ(F_Main->Label1->Left(), 9);
  EXPECT_EQ(F_Main->L_ACT->Left(), 87);
}

TEST_F(MainWindowTest, TabOrderAndCaptions) {
  Strings order;
  for (auto* c : F_Main->TabOrderList()) order.push_back(c->Name());
  // The tab order is not the visual order: E_ExitTrigger comes after the check boxes although it
  // stands right below E_EntryTrigger.
  EXPECT_EQ(order, (Strings{"sg_Properties", "E_Type", "E_Length", "E_InitialValue",
                            "E_EntryTrigger", "cb_indexed", "cb_HasPopup", "cb_History",
                            "cb_Primary", "cb_Sortable", "cb_Modifiable", "E_ExitTrigger",
                            "B_Popup", "Memo1", "b_ShowUsers", "b_GroupFields"}));
  EXPECT_EQ(F_Main->Label2->Caption(), "Field Type");
  EXPECT_EQ(F_Main->label3->Caption(), "Length");
  EXPECT_EQ(F_Main->Label4->Caption(), "Initial Value");
  EXPECT_EQ(F_Main->Label5->Caption(), "Entry Trigger");
  EXPECT_EQ(F_Main->Label6->Caption(), "Exit Trigger");
  EXPECT_EQ(F_Main->cb_Modifiable->Caption(), "Modifiable");
  EXPECT_EQ(F_Main->b_GroupFields->Caption(), "Show Group Fields");
  for (auto* e : {F_Main->E_Type, F_Main->E_Length, F_Main->E_InitialValue, F_Main->E_EntryTrigger,
                  F_Main->E_ExitTrigger}) {
    // The edits only display values. They start empty here, unlike those of the group fields
    // window, which start with their component names.
    EXPECT_TRUE(e->ReadOnly()) << e->Name();
    EXPECT_EQ(e->Text(), "") << e->Name();
  }
}

TEST_F(MainWindowTest, MenuAndOpenDialog) {
  EXPECT_EQ(F_Main->m_File->Caption(), "&File");
  EXPECT_EQ(F_Main->m_Open->Caption(), "&Open");
  EXPECT_EQ(F_Main->m_Exit->Caption(), "E&xit");
  EXPECT_EQ(F_Main->m_Report->Caption(), "&Report");
  EXPECT_EQ(F_Main->m_Preview->Caption(), "&Preview");
  EXPECT_TRUE(F_Main->m_Open->Enabled());
  // Preview needs an open database, so it stays disabled until the first successful open.
  EXPECT_FALSE(F_Main->m_Preview->Enabled());
  EXPECT_EQ(F_Main->OD->Title(), "Open ACT! Database");
  // The filter alternates description and mask between bars. FilterIndex counts from 1, so 1
  // preselects the ACT! databases.
  EXPECT_EQ(F_Main->OD->Filter(), "ACT! Databases|*.dbf|All Files|*.*");
  EXPECT_EQ(F_Main->OD->FilterIndex(), 1);
  EXPECT_EQ(F_Main->OD->DefaultExt(), "dbf");
  EXPECT_EQ(F_Main->OD->InitialDir(), "\\act\\database");
}

TEST_F(MainWindowTest, NoticeMemo) {
  const auto& lines = F_Main->Memo1->Lines();
  // An assertion that stops the test, because the indexing below needs these lines to exist.
  ASSERT_EQ(lines.Count(), 8);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Intended for use with ACT! 3.06 or better on a Windows 95 platform.  ");
  // The two trailing blanks are part of the text and of the 69 characters.
  EXPECT_EQ(lines[6].size(), 69u);
  EXPECT_TRUE(F_Main->Memo1->ReadOnly());
  EXPECT_EQ(F_Main->Memo1->ScrollBars(), vcl::ssVertical);
}

TEST_F(MainWindowTest, GridDesignState) {
  auto* g = F_Main->sg_Properties;
  EXPECT_EQ(g->ColCount(), 3);
  // One fixed header row and one blank data row, the state of the grid with no database loaded.
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->FixedCols(), 0);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->ColWidths(0), 99);
  EXPECT_EQ(g->DefaultRowHeight(), 20);
  // With default drawing off, the grid leaves painting the cells to its draw handler.
  EXPECT_FALSE(g->DefaultDrawing());
  EXPECT_TRUE(g->Options() & vcl::goColMoving);
  EXPECT_TRUE(g->Options() & vcl::goRowSelect);
  EXPECT_FALSE(g->ParentFont());
}

TEST_F(MainWindowTest, CreatesTheServerObject) {
  EXPECT_TRUE(ActDatabase.IsObject());
  EXPECT_EQ(boxes.Count(), 0);
}

TEST(MainWindowStart, UnregisteredServerReportsAndTheWindowStillOpens) {
  // The program's state lives in globals that outlast a test, so they are reset on entry and on
  // exit. A server object left in ActDatabase could hide the failure this test is about.
  ResetProgramGlobals();
  vcltest::MessageRecorder boxes;
  F_Main = vcl::NewForm<TF_Main>(nullptr);
  // The failed creation is reported but does not escape the constructor, so the window is still
  // built and shown.
  EXPECT_EQ(boxes.Texts(), (Strings{"Invalid class string."}));
  EXPECT_EQ(boxes.Last().Flags, vcl::MB_ICONSTOP | vcl::MB_OK);
  EXPECT_TRUE(F_Main->Visible());
  vcltest::AnswerOpenDialog("/data/demo.dbf");
  F_Main->m_Open->Click();
  // The recorder is not cleared, so the list grows: the second message comes from using the
  // variant that never received a server object.
  EXPECT_EQ(boxes.Texts(),
            (Strings{"Invalid class string.", "Variant does not reference an OLE object."}));
  EXPECT_FALSE(F_Main->b_ShowUsers->Enabled());
  EXPECT_FALSE(F_Main->b_GroupFields->Enabled());
  EXPECT_FALSE(F_Main->m_Preview->Enabled());
  // The cursor must be restored even though the open failed.
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
  // Closing still closes: the failure is reported.
  F_Main->m_Exit->Click();
  // Closing the window also calls the server, which fails the same way and gives the third
  // message.
  EXPECT_EQ(boxes.Count(), 3);
  EXPECT_EQ(boxes.Texts()[2], "Variant does not reference an OLE object.");
  EXPECT_FALSE(F_Main->Visible());
  // No fixture owns this window, so the test deletes it and clears the pointer before the globals
  // are reset.
  delete F_Main;
  F_Main = nullptr;
  ResetProgramGlobals();
}

// Parameter of the close tests: the name ends up in the test's name and the function performs the
// close. A plain function pointer is enough because the lambdas capture nothing.
struct CloseWay {
  const char* name;
  void (*close)(TF_Main&);
};

class MainWindowCloseTest : public MainWindowTest,
                            public ::testing::WithParamInterface<CloseWay> {};

TEST_P(MainWindowCloseTest, SendsExactlyOneClose) {
  ASSERT_TRUE(OpenDatabase("/data/demo.dbf"));
  // Removes the calls of the opening, so that the list below must hold exactly one Close; a way
  // out that closed twice would show here.
  server.Clear();
  GetParam().close(*F_Main);
  EXPECT_EQ(server.Members(), (Strings{"Close"}));
  EXPECT_FALSE(F_Main->Visible());
}

TEST_P(MainWindowCloseTest, ClosesWhenTheServerFailsToClose) {
  // No database is opened in this test, so the message also shows that Close is sent regardless.
  // The failure must not keep the window open.
  server.FailAt("Close", 1, "Server is busy");
  GetParam().close(*F_Main);
  EXPECT_EQ(boxes.Texts(), (Strings{"Server is busy."}));
  EXPECT_FALSE(F_Main->Visible());
}

// Gives names such as Ways/MainWindowCloseTest.SendsExactlyOneClose/Exit. GoogleTest requires
// these suffixes to be unique and made of letters, digits and underscores.
std::string CloseWayName(const ::testing::TestParamInfo<CloseWay>& way) { return way.param.name; }

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowCloseTest,
                         ::testing::Values(CloseWay{"Exit", [](TF_Main& f) { f.m_Exit->Click(); }},
                                           CloseWay{"CloseBox",
                                                    [](TF_Main& f) { f.WindowCloseRequested(); }}),
                         CloseWayName);

TEST_F(MainWindowTest, CommandsEnabledByTheFirstOpenAndKeptAfterAFailedOne) {
  server.model.contact = {FakeField(25, "Company")};
  EXPECT_FALSE(F_Main->b_ShowUsers->Enabled());
  // Three opens in turn: a failure leaves the commands disabled, a success enables them, and a
  // later failure does not disable them again.
  server.model.opensOnOpen = false;
  OpenByMenu("/data/none.dbf");
  EXPECT_FALSE(F_Main->b_ShowUsers->Enabled());
  server.model.opensOnOpen = true;
  OpenByMenu("/data/demo.dbf");
  EXPECT_TRUE(F_Main->b_ShowUsers->Enabled());
  EXPECT_TRUE(F_Main->b_GroupFields->Enabled());
  EXPECT_TRUE(F_Main->m_Preview->Enabled());
  server.model.opensOnOpen = false;
  boxes.Clear();
  OpenByMenu("/data/none.dbf");
  EXPECT_TRUE(F_Main->b_ShowUsers->Enabled());
  EXPECT_TRUE(F_Main->b_GroupFields->Enabled());
  EXPECT_TRUE(F_Main->m_Preview->Enabled());
  // The recorder was cleared just before the last open, so this message belongs to it alone; it is
  // the one an empty field id gives.
  EXPECT_EQ(boxes.Texts(), (Strings{"'' is not a valid integer value."}));
}

TEST_F(MainWindowTest, UsersOpenerShowsAWindowOwnedByTheMainWindow) {
  vcltest::OnNextModal("TF_Users", [](vcl::TForm& f) {
    EXPECT_EQ(f.Owner(), F_Main);
    // The global must already point to the window while it is modal, not only after it returns.
    EXPECT_EQ(&f, F_Users);
    f.Close();
  });
  // Calling the handler directly bypasses the button, which is still disabled because no database
  // has been opened.
  F_Main->b_ShowUsersClick(nullptr);
  EXPECT_EQ(vcltest::ModalCount("TF_Users"), 1);
}

TEST_F(MainWindowTest, PreviewOpenerShowsTheReportWindow) {
  vcltest::OnNextModal("TF_Report", [](vcl::TForm& f) {
    EXPECT_EQ(f.Owner(), F_Main);
    EXPECT_EQ(&f, F_Report);
    f.Close();
  });
  F_Main->m_PreviewClick(nullptr);
  // Proves that the handler with the checks above ran.
  EXPECT_EQ(vcltest::ModalCount("TF_Report"), 1);
  boxes.Clear();  // whatever the report made of the empty fake database
}

}  // namespace
