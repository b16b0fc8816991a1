// The report compiler: the document it writes, the calls it makes, its
// progress display and its failure rules.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <string>
#include <vector>

#include "tests/report/report_fixture.h"

using reporttest::kFieldStops;
using reporttest::kNavy;
using reporttest::kUserStops;
using reporttest::R;

namespace {

const char* const kHeadings =
    "FieldID\tOriginal Name\tCurrent Name\tType\tLength\tAttributes\t"
    "Initial Value, Entry Trigger, Exit Trigger\t";

// Fills the server's model, builds, and reads the finished document back through Paragraphs(). The
// report is written during FormActivate, so models and hooks have to be set before Built().
class CompilerTest : public reporttest::ReportTest {
 protected:
  // Properties not set here keep the model's defaults, which show up in the expected rows as type
  // String, length 40 and the letter M. The group field gives its type as a number and its length
  // as text.
  void SmallDatabase() {
    fake::Field company{.id = 25, .label = "Company"};
    company.indexed = true;
    company.sortable = true;
    fake::Field contact{.id = 26, .label = "Contact"};
    contact.indexed = contact.popup = contact.history = contact.sortable = contact.primary = true;
    contact.initial = "X";
    contact.entry = "Y";
    contact.exit = "Z";
    fake::Field gone{.id = 27, .label = "Gone"};
    gone.exists = false;
    server.model.contact = {company, contact, gone};
    fake::Field groupName{.id = 25, .label = "Group Name"};
    groupName.type = int32_t{14};
    groupName.length = "12";
    groupName.modifiable = false;
    server.model.group = {groupName};
    server.model.users = {{"Chris Hale", "U1", {int32_t{3}}, {int32_t{0}}}};
  }

  // Text of the data rows of the contact section (between its heading row
  // and the blank paragraphs).
  std::vector<std::string> ContactRows() const {
    std::vector<std::string> rows;
    auto ps = F_Report->M_Report->Paragraphs();
    // Paragraphs 0 to 4 are the title, the legend, a blank, the section title and the headings;
    // the first row is at 5. A paragraph without runs ends the rows.
    size_t i = 5;
    for (; i < ps.size() && !ps[i].runs.empty(); ++i) rows.push_back(ps[i].runs.at(0).text);
    return rows;
  }

  // Records the gauge at every probe of the contact section.
  std::vector<int> gaugeAtProbe;
  // The hook runs before the server answers, so each entry shows the gauge as the previous step
  // left it. One value is stored per probed position of either field section and one for the users
  // count.
  void RecordGaugeAtProbes() {
    server.before = [this](const fake::Call& c, ole::Args&) {
      if (c.path == "Contact.Fields.FieldIDAt" || c.path == "Group.Fields.FieldIDAt" ||
          c.path == "Users.Count")
        gaugeAtProbe.push_back(F_Report->g_Report->Progress());
    };
  }
};

TEST_F(CompilerTest, WritesTheWholeDocumentOfASmallDatabase) {
  SmallDatabase();
  Built();
  using P = mwp::ParagraphInfo;
  // Letters come from the flags: indexed, sortable and the default modifiable give ISM for field
  // 25, while the group field has none set and leaves its cell empty between two tabs. Field 27
  // does not exist and has no row.
  const std::vector<P> expected{
      P{kFieldStops, {R("ACT! Definition Report - /data/act/demo.dbf", 12, 1, kNavy)}},
      P{kFieldStops,
        {R("Attribute Legend:  I:Indexed, Pop:Has Popup, H:History, "
           "S:Sortable, Prim:Primary Field, M:Modifiable",
           8, 0, kNavy)}},
      P{kFieldStops, {}},
      P{kFieldStops, {R("ACT! Contact Fields Definition Report", 10, 1, kNavy)}},
      P{kFieldStops, {R(kHeadings, 10, 5, 0)}},
      P{kFieldStops, {R("25\tCompany\tCompany\tString\t40\tISM\tNone, None, None", 10, 0, 0)}},
      P{kFieldStops, {R("26\tContact\tContact\tString\t40\tIPopHSPrimM\tX ,Y ,Z", 10, 0, 0)}},
      P{kFieldStops, {}},
      P{kFieldStops, {}},
      P{kFieldStops, {R("ACT! Group Fields Definition Report", 10, 1, 0)}},
      P{kFieldStops, {R(kHeadings, 10, 5, 0)}},
      P{kFieldStops, {R("25\tGroup Name\tGroup Name\tPhone\t12\t\tNone, None, None", 10, 0, 0)}},
      P{kFieldStops, {}},
      P{kFieldStops, {}},
      P{kUserStops, {R("ACT! Users Definition Report", 10, 1, 0)}},
      P{kUserStops, {R("User Moniker\tUniqueID\tSecurity\tAccess\t", 10, 5, 0)}},
      P{kUserStops, {R("Chris Hale\tU1\tRead/Write\tLogon and Sync", 10, 0, 0)}},
      P{kUserStops, {}},
  };
  const auto actual = F_Report->M_Report->Paragraphs();
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].tabStopsTwips, expected[i].tabStopsTwips) << "paragraph " << i;
    ASSERT_EQ(actual[i].runs.size(), expected[i].runs.size()) << "paragraph " << i;
    for (size_t r = 0; r < expected[i].runs.size(); ++r) {
      const auto &a = actual[i].runs[r], &e = expected[i].runs[r];
      EXPECT_EQ(a.text, e.text) << "paragraph " << i;
      EXPECT_EQ(a.fontName, e.fontName) << "paragraph " << i;
      EXPECT_EQ(a.sizePt, e.sizePt) << "paragraph " << i;
      EXPECT_EQ(a.style, e.style) << "paragraph " << i;
      EXPECT_EQ(a.color, e.color) << "paragraph " << i;
    }
  }
  // Nine stops in the table: six field stops, three user stops.
  std::vector<mwp::TTabStop> table;
  for (int t : kFieldStops) table.push_back({mwp::tabLeft, t});
  for (int t : kUserStops) table.push_back({mwp::tabLeft, t});
  EXPECT_EQ(F_Report->M_Report->TabTable(), table);
}

TEST_F(CompilerTest, SetsFooterPageNumbersAndEndsWithDisplayOnAndPanelHidden) {
  SmallDatabase();
  NewReport();
  EXPECT_FALSE(F_Report->M_Report->UpdateDisplay());
  EXPECT_TRUE(F_Report->P_Caption->Visible());
  F_Report->FormActivate(F_Report);
  const mwp::TUdcMWPStandard& doc = *F_Report->M_Report;
  EXPECT_EQ(doc.Footer(), "ACT! Field Definitions Report, by Marrowick - /data/act/demo.dbf");
  EXPECT_EQ(doc.FooterFont().Name, "Times New Roman");
  EXPECT_EQ(doc.FooterFont().Size(), 8);
  EXPECT_EQ(doc.FooterFont().Style, vcl::fsBold | vcl::fsItalic);
  EXPECT_FLOAT_EQ(doc.FooterMargin(), 0.5f);
  EXPECT_TRUE(doc.PageNumbering());
  EXPECT_TRUE(doc.FooterOnFirst());
  EXPECT_TRUE(doc.UpdateDisplay());
  EXPECT_FALSE(F_Report->P_Caption->Visible());
  EXPECT_EQ(F_Report->Tag(), 1);
}

TEST_F(CompilerTest, AnEmptyCaptionLeavesTitleAndFooterWithNothingAfterThem) {
  F_Main->L_ACT->SetCaption("");
  Built();
  EXPECT_EQ(F_Report->M_Report->Footer(), "ACT! Field Definitions Report, by Marrowick - ");
  EXPECT_EQ(F_Report->M_Report->Paragraphs().at(0).runs.at(0).text, "ACT! Definition Report - ");
}

// Field positions count from 0 and users from 1. A count of 1 gives two probes: position 0 reads
// all the properties, position 1 yields id -1 with an empty label and stops after Exists. The
// group count of -1 gives no probe at all.
TEST_F(CompilerTest, MakesEveryCallInOrderWithItsArgumentsPassedAsTheServerExpects) {
  fake::Field f{.id = 25, .label = "Company"};
  server.model.contact = {f};
  server.model.groupCount = int32_t{-1};
  server.model.users = {{"Chris Hale", "U1", {int32_t{3}}, {int32_t{0}}}};
  Built();
  const std::vector<std::string> expected{
      "Contact.Fields.Count",
      "Contact.Fields.FieldIDAt(0)",
      "Contact.Fields.Label(&25)",
      "Contact.Fields.Exists(&'Company')",
      "Contact.Fields.Type(&25)",
      "Contact.Fields.Length(&25)",
      "Contact.Fields.IsIndexed(&25)",
      "Contact.Fields.HasPopupList(&25)",
      "Contact.Fields.IsCutHistory(&25)",
      "Contact.Fields.IsSortable(&25)",
      "Contact.Fields.IsPrimary(&25)",
      "Contact.Fields.Modifiable(&25)",
      "Contact.Fields.InitialValue(&25)",
      "Contact.Fields.EntryTrigger(&25)",
      "Contact.Fields.ExitTrigger(&25)",
      "Contact.Fields.FieldIDAt(1)",
      "Contact.Fields.Label(&-1)",
      "Contact.Fields.Exists(&'')",
      "Group.Fields.Count",
      "Users.Count",
      "Users.Name(&1)",
      "Users.UniqueID(&1)",
      "Users.Security(&1)",
      "Users.Access(&1)",
  };
  // Contact has the count, fourteen calls for position 0 and three for position 1, 18 in all;
  // Group has its count alone; Users has the count and four reads for its one user.
  EXPECT_EQ(server.Leaves(), expected);
  // Every call walks the chain from the database object anew.
  EXPECT_EQ(server.Count("Contact"), 18);
  EXPECT_EQ(server.Count("Users"), 5);
}

TEST_F(CompilerTest, ANegativeCountProbesNothingAndKeepsTitleAndHeadings) {
  server.model.contact = {fake::Field{.id = 25, .label = "Company"}};
  // Positions 0 up to and including the count are probed, so 0 would still probe one position; a
  // negative count probes none, even with a field in the model.
  server.model.contactCount = int32_t{-3};
  Built();
  EXPECT_EQ(server.Count("Contact.Fields.FieldIDAt"), 0);
  EXPECT_TRUE(ContactRows().empty());
  auto ps = F_Report->M_Report->Paragraphs();
  EXPECT_EQ(ps.at(3).runs.at(0).text, "ACT! Contact Fields Definition Report");
  EXPECT_EQ(ps.at(4).runs.at(0).text, kHeadings);
}

TEST_F(CompilerTest, ProbesCountPlusOnePositionsAndWritesOnlyConfirmedFields) {
  fake::Field a{.id = 25, .label = "Company"}, b{.id = 26, .label = "Contact"};
  b.exists = false;
  server.model.contact = {a, b, fake::Field{.id = 27, .label = "Address 1"}};
  Built();
  EXPECT_EQ(server.Count("Contact.Fields.FieldIDAt"), 4);
  EXPECT_EQ(server.Count("Contact.Fields.Exists"), 4);
  EXPECT_EQ(server.Count("Contact.Fields.Type"), 2);
  auto rows = ContactRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 3), "25\t");
  EXPECT_EQ(rows[1].substr(0, 3), "27\t");
}

// Cells 6 and 7 for each combination that matters.
struct CellCase {
  const char* name;
  bool i, pop, h, s, prim, m;
  const char *initial, *entry, *exit;
  const char* cells;  // cells 6 and 7 of the row
};

// The base already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CellTest : public CompilerTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellTest, WritesAttributeLettersAndValues) {
  const CellCase& c = GetParam();
  fake::Field f{.id = 7, .label = "City"};
  f.indexed = c.i;
  f.popup = c.pop;
  f.history = c.h;
  f.sortable = c.s;
  f.primary = c.prim;
  f.modifiable = c.m;
  f.initial = c.initial;
  f.entry = c.entry;
  f.exit = c.exit;
  server.model.contact = {f};
  Built();
  auto rows = ContactRows();
  ASSERT_EQ(rows.size(), 1u);
  // Id 7 has no entry in the contact section's name table, hence Not Defined. The first five cells
  // are the same for each case.
  EXPECT_EQ(rows[0], std::string("7\tNot Defined\tCity\tString\t40\t") + c.cells);
}

// The separator depends on the value before it: a present value is followed by " ,", a missing one
// is written as "None, ". X, nothing, Y therefore reads "X ,None, Y", and a lone entry trigger E
// gives "None, E ,None".
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTest,
    ::testing::Values(CellCase{"NoFlagsNoValues", false, false, false, false, false, false, "", "",
                               "", "\tNone, None, None"},
                      CellCase{"AllFlagsAllValues", true, true, true, true, true, true, "a", "b",
                               "c", "IPopHSPrimM\ta ,b ,c"},
                      CellCase{"PopAndPrimOnly", false, true, false, false, true, false, "", "", "",
                               "PopPrim\tNone, None, None"},
                      CellCase{"HistoryAndModifiable", false, false, true, false, false, true, "",
                               "", "", "HM\tNone, None, None"},
                      CellCase{"InitialAndExitOnly", false, false, false, false, false, false, "X",
                               "", "Y", "\tX ,None, Y"},
                      CellCase{"EntryOnly", false, false, false, false, false, false, "", "E", "",
                               "\tNone, E ,None"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CompilerTest, FieldRowCellsUseTheTablesOfTheirSection) {
  // Id 200 gives E-mail Address among contacts and Note among groups, so a lookup in the wrong
  // table would show. Type 99 lies outside the type table and gives Unknown; type "15" arrives as
  // text and is still looked up.
  fake::Field c{.id = 200, .label = "E-mail"};
  c.type = int32_t{99};
  c.length = int32_t{255};
  server.model.contact = {c};
  fake::Field g{.id = 200, .label = "Notes"};
  g.type = "15";
  server.model.group = {g};
  Built();
  auto ps = F_Report->M_Report->Paragraphs();
  EXPECT_EQ(ps.at(5).runs.at(0).text,
            "200\tE-mail Address\tE-mail\tUnknown\t255\tM\tNone, None, None");
  // One contact row at 5, two blanks, then the group title at 8 and its headings at 9 put the
  // group row at 10.
  EXPECT_EQ(ps.at(10).runs.at(0).text, "200\tNote\tNotes\tString - URL\t40\tM\tNone, None, None");
}

// After row r of N the gauge is set to (r + 1) * 100 / N, truncated. With N = 4 that is 50, 75 and
// 100; row 4 would give 125, which is dropped, so 100 stays.
TEST_F(CompilerTest, GaugeShowsTruncatedShareAfterEachRowAndDropsRepeatsAndOverflow) {
  for (int32_t id : {25, 26, 27, 28})
    server.model.contact.push_back({.id = id, .label = "F" + std::to_string(id)});
  RecordGaugeAtProbes();
  Built();
  // Probes 0..4 of the contact section, then the group section's first
  // probe (none: no group fields) and the users section.
  EXPECT_EQ(gaugeAtProbe, (std::vector<int>{0, 50, 75, 100, 100, 100, 100}));
}

// The single row would set 2 * 100 / 1 = 200, which is dropped, so the gauge does not move. The
// four entries are two contact probes, one group probe and the users count.
TEST_F(CompilerTest, WithACountOfOneTheGaugeKeepsItsValue) {
  server.model.contact = {fake::Field{.id = 25, .label = "Company"}};
  RecordGaugeAtProbes();
  Built();
  EXPECT_EQ(gaugeAtProbe, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(F_Report->g_Report->ChangeCount(), 0);
}

// Three contact probes, four group probes and the users count give eight entries. The fourth still
// shows 100: the gauge moves back only after the first group row, to 2 * 100 / 3 = 66.
TEST_F(CompilerTest, TheGroupSectionRestartsItsCounterAndMovesTheGaugeBack) {
  for (int32_t id : {25, 26})
    server.model.contact.push_back({.id = id, .label = "F" + std::to_string(id)});
  for (int32_t id : {25, 26, 27})
    server.model.group.push_back({.id = id, .label = "G" + std::to_string(id)});
  RecordGaugeAtProbes();
  Built();
  // Contact (N = 2): 100 after row 1, 150 dropped. Group (N = 3): 66,
  // 100, 133 dropped.
  EXPECT_EQ(gaugeAtProbe, (std::vector<int>{0, 100, 100, 100, 66, 100, 100, 100}));
}

TEST_F(CompilerTest, ARowWrittenWhileTheCountIsZeroLeavesTheGaugeAlone) {
  server.model.contact = {fake::Field{.id = 25, .label = "Company"}};
  // Position 0 is probed even with a count of 0, and the field there exists, so a row is written.
  // No share can be worked out with N = 0, and the gauge must stay untouched.
  server.model.contactCount = int32_t{0};
  Built();
  EXPECT_EQ(ContactRows().size(), 1u);
  EXPECT_EQ(F_Report->g_Report->Progress(), 0);
  EXPECT_EQ(F_Report->g_Report->ChangeCount(), 0);
}

TEST_F(CompilerTest, ProcessesMessagesOncePerWrittenRowOnly) {
  fake::Field a{.id = 25, .label = "Company"}, b{.id = 26, .label = "Contact"};
  b.exists = false;
  server.model.contact = {a, b, fake::Field{.id = 27, .label = "Address 1"}};
  server.model.users = {{"A", "1", {int32_t{3}}, {int32_t{0}}},
                        {"B", "2", {int32_t{1}}, {int32_t{1}}}};
  // A message posted at each probe or user: was it handled before the
  // next probe (or before the build returned)?
  int posted = 0, handled = 0;
  std::vector<int> pendingAtProbe;
  server.before = [&](const fake::Call& c, ole::Args&) {
    if (c.path == "Contact.Fields.FieldIDAt" || c.path == "Users.Name" ||
        c.path == "Group.Fields.Count") {
      // Taken before this probe posts its own message, so it counts only what earlier probes left
      // unhandled.
      pendingAtProbe.push_back(posted - handled);
      ++posted;
      // Queued, so the message runs when the application next processes events; a direct call
      // would be handled at once and prove nothing.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&] { ++handled; }, Qt::QueuedConnection);
    }
  };
  Built();
  // Probe 0 wrote a row (handled), probe 1 did not (still pending at
  // probe 2), probe 2 wrote one (handled both), probe 3 is the surplus.
  EXPECT_EQ(pendingAtProbe, (std::vector<int>{0, 0, 1, 0, 1, 2, 3}));
  // The group section's surplus probe and the users section process
  // nothing.
  EXPECT_EQ(posted - handled, 4);
  // Drains the four messages still queued while the counters exist. Left over, they would run in
  // TearDown and write to a local that is gone.
  vcltest::ProcessEvents();
}

// The count decides, not the model's one user. Users run from 1 to the count, without the surplus
// position that fields get.
TEST_F(CompilerTest, AUserCountOfZeroLeavesTitleAndHeadingsOnly) {
  server.model.users = {{"A", "1", {int32_t{3}}, {int32_t{0}}}};
  server.model.userCount = int32_t{0};
  Built();
  EXPECT_EQ(server.Count("Users.Count"), 1);
  EXPECT_EQ(server.Count("Users.Name"), 0);
  auto ps = F_Report->M_Report->Paragraphs();
  ASSERT_GE(ps.size(), 3u);
  EXPECT_EQ(ps[ps.size() - 3].runs.at(0).text, "ACT! Users Definition Report");
  EXPECT_EQ(ps[ps.size() - 2].runs.at(0).text, "User Moniker\tUniqueID\tSecurity\tAccess\t");
  EXPECT_TRUE(ps.back().runs.empty());
}

TEST_F(CompilerTest, UsersSectionReadsCountOnceAndCodesOutsideTheTablesTwice) {
  // The lists hold successive answers. A's security is 2 at first, which has no text, so it is
  // read again and the second answer, 3, is written as a number although 3 has a text. B's 5 gives
  // Admin in one read: three reads in all. Both access codes lie outside the table and take two
  // reads each.
  server.model.users = {{"A", "1", {int32_t{2}, int32_t{3}}, {int32_t{6}}},
                        {"B", "2", {int32_t{5}}, {int32_t{-1}}}};
  Built();
  EXPECT_EQ(server.Count("Users.Count"), 1);
  EXPECT_EQ(server.Count("Users.Security"), 3);
  EXPECT_EQ(server.Count("Users.Access"), 4);
  auto ps = F_Report->M_Report->Paragraphs();
  EXPECT_EQ(ps[ps.size() - 3].runs.at(0).text, "A\t1\t3\t6");
  EXPECT_EQ(ps[ps.size() - 2].runs.at(0).text, "B\t2\tAdmin\t-1");
}

TEST_F(CompilerTest, AFailureHalfwayLeavesThePartialDocumentDisplayOffAndPanelShowing) {
  for (int32_t id : {7, 8, 9, 10})
    server.model.contact.push_back({.id = id, .label = "F" + std::to_string(id)});
  // The third Length call belongs to field 9, whose first four cells are already in the document
  // by then.
  server.FailAt("Contact.Fields.Length", 3, "Server is busy");
  vcltest::MessageRecorder boxes;
  NewReport();
  vcltest::OnNextModal("TF_Report", [&](vcl::TForm& f) {
    auto& r = static_cast<TF_Report&>(f);
    // The partial third row keeps its first four cells.
    auto rows = ContactRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "9\tNot Defined\tF9\tString\t");
    EXPECT_FALSE(r.M_Report->UpdateDisplay());
    EXPECT_TRUE(r.P_Caption->Visible());
    // Two finished rows of four: 3 * 100 / 4 = 75.
    EXPECT_EQ(r.g_Report->Progress(), 75);
    EXPECT_EQ(r.Tag(), 1);
    // A later activation adds nothing.
    const auto before = r.M_Report->Paragraphs();
    const size_t calls = server.calls.size();
    // A failed build counts as done, so this activation must neither call the server nor touch the
    // document.
    r.FormActivate(&r);
    EXPECT_EQ(r.M_Report->Paragraphs(), before);
    EXPECT_EQ(server.calls.size(), calls);
    // The window stays usable: its menu closes it.
    r.m_Close->Click();
  });
  F_Report->ShowModal();
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Server is busy."}));
  // A new window builds the report anew.
  server.Clear();
  // The failure must be gone after Clear while the model stays: the fields are not set again, yet
  // four rows are expected.
  Built();
  EXPECT_EQ(ContactRows().size(), 4u);
}

TEST_F(CompilerTest, ASecondActivationWritesNothing) {
  server.model.contact = {fake::Field{.id = 25, .label = "Company"}};
  Built();
  F_Report->M_Report->SetCaretPosition(0);
  // Marks the document, so that a rebuild would show even if it wrote the same report again.
  F_Report->M_Report->InsertText("edited ");
  const auto before = F_Report->M_Report->Paragraphs();
  server.Clear();
  F_Report->FormActivate(F_Report);
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(F_Report->M_Report->Paragraphs(), before);
}

TEST_F(CompilerTest, CloseDuringTheBuildIsDroppedAndCloseAfterwardsCloses) {
  for (int32_t id : {25, 26, 27})
    server.model.contact.push_back({.id = id, .label = "F" + std::to_string(id)});
  bool closedDuringBuild = false;
  server.before = [&](const fake::Call& c, ole::Args&) {
    // Type is asked for each of three fields; the flag limits this to one click, in the middle of
    // the first row.
    if (c.path == "Contact.Fields.Type" && !closedDuringBuild) {
      closedDuringBuild = true;
      F_Report->m_Close->Click();
    }
  };
  int activations = 0;
  // Not activated here: that happens under ShowModal, so the build and the click fall inside it,
  // before the handler below runs.
  NewReport();
  vcltest::OnNextModal("TF_Report", [&](vcl::TForm& f) {
    // The modal loop runs: the close request made during the build was
    // dropped and the whole report was written.
    EXPECT_EQ(f.ModalResult(), 0);
    EXPECT_EQ(ContactRows().size(), 3u);
    activations = server.Count("Contact.Fields.Count");
    static_cast<TF_Report&>(f).m_Close->Click();
  });
  F_Report->ShowModal();
  EXPECT_TRUE(closedDuringBuild);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(F_Report->Visible());
}

}  // namespace
