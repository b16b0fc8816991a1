// The contact field grid of the main window: the fill, the drawing (checked
// on rendered pixels), the row selection and Show Popup.
#include "browser/fieldgrid.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include "browser/Popup.h"
#include "tests/browser/program_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class FieldGridTest : public MainWindowTest {
 protected:
  vcl::TStringGrid& Grid() { return *F_Main->sg_Properties; }
  Strings Row(int r) { return Grid().Rows(r); }
  void ClickCell(int col, int row) { ClickGridCell(Grid(), col, row); }
  // Takes the picture of the viewport, not of the whole widget, so that CellRect's coordinates can
  // be used directly as pixel positions.
  QImage Render() {
    auto* area = static_cast<QAbstractScrollArea*>(Grid().Widget());
    return area->viewport()->grab().toImage();
  }
  // Opening by the menu fills the grid and then selects row 1, so the server's call log already
  // holds both when this returns. Tests that look at a later step clear the log first.
  void OpenWith(std::vector<fake::Field> fields) {
    server.model.contact = std::move(fields);
    OpenByMenu("/data/demo.dbf");
  }
};

// The fill asks for positions 0 up to and including the count, so three fields take four probes. A
// field that does not exist gets no row and leaves no gap: 50 lands in row 2, right after 25.
TEST_F(FieldGridTest, FillProbesCountPlusOnePositionsAndListsContiguously) {
  fake::Field hidden = FakeField(26, "Contact");
  hidden.exists = false;
  OpenWith({FakeField(25, "Company"), hidden, FakeField(50, "Birthday")});
  EXPECT_EQ(boxes.Count(), 0);
  Strings probes;
  for (const std::string& leaf : server.Leaves())
    if (leaf.starts_with("Contact.Fields.FieldIDAt")) probes.push_back(leaf);
  EXPECT_EQ(probes, (Strings{"Contact.Fields.FieldIDAt(0)", "Contact.Fields.FieldIDAt(1)",
                             "Contact.Fields.FieldIDAt(2)", "Contact.Fields.FieldIDAt(3)"}));
  const Strings leaves = server.Leaves();
  EXPECT_NE(std::find(leaves.begin(), leaves.end(), "Contact.Fields.Label(&25)"), leaves.end());
  // Existence is asked by the label just read, not by the id.
  EXPECT_NE(std::find(leaves.begin(), leaves.end(), "Contact.Fields.Exists(&'Company')"),
            leaves.end());
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Row(0), (Strings{"Field ID", "Original Field Name", "Current Field Name"}));
  EXPECT_EQ(Row(1), (Strings{"25", "Company", "Company"}));
  EXPECT_EQ(Row(2), (Strings{"50", "User 1", "Birthday"}));
  EXPECT_EQ(Grid().ColWidths(0), 45);
  EXPECT_EQ(Grid().ColWidths(1), 125);
  EXPECT_EQ(Grid().ColWidths(2), 125);
  EXPECT_EQ(Grid().Row(), 1);
  EXPECT_EQ(F_Main->E_Length->Text(), "40");  // the panel shows row 1's field
}

TEST_F(FieldGridTest, FillUsesTheIdAsLabelLeftIt) {
  // Changes the id from 25 to 26 through the reference while Label is being called. The fill must
  // go on with the variable as the call left it, so row 1 shows 26 and the names that belong to
  // 26.
  server.before = [](const fake::Call& c, ole::Args& a) {
    if (c.ToString() == "Contact.Fields.Label(&25)") a.Set(0, int32_t{26});
  };
  OpenWith({FakeField(25, "Company"), FakeField(26, "Contact")});
  EXPECT_EQ(Row(1), (Strings{"26", "Contact", "Contact"}));
}

struct CountCase {
  ole::Variant count;
  int probes;
};

// Probing from 0 to the count gives one probe for 0 and none for -3. Either way the grid keeps one
// blank row under the heading, and selecting it fails because its empty id is not a number.
TEST_F(FieldGridTest, CountZeroAndNegative) {
  for (const CountCase& c : {CountCase{int32_t{0}, 1}, CountCase{int32_t{-3}, 0}}) {
    server.model.contactCount = c.count;
    boxes.Clear();
    server.Clear();
    OpenWith({});
    int probes = 0;
    for (const std::string& m : server.Members()) probes += m == "FieldIDAt";
    EXPECT_EQ(probes, c.probes) << c.count.AsInt();
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Row(1), (Strings{"", "", ""}));
    EXPECT_EQ(boxes.Texts(), (Strings{"'' is not a valid integer value."}));
  }
}

TEST_F(FieldGridTest, TwelveCallsInOrderWithTheIdByReference) {
  fake::Field f = FakeField(25, "Company");
  f.indexed = true;
  f.history = true;
  f.popup = true;
  f.type = int32_t{14};
  f.length = "25";
  f.initial = "ACME";
  f.entry = "in.mac";
  f.exit = "out.mac";
  OpenWith({f});
  // Opening has already read the field once; only the reads caused by the click should be counted.
  server.Clear();
  ClickCell(0, 1);
  EXPECT_EQ(server.Leaves(),
            (Strings{"Contact.Fields.IsIndexed(&25)", "Contact.Fields.IsPrimary(&25)",
                     "Contact.Fields.IsCutHistory(&25)", "Contact.Fields.HasPopupList(&25)",
                     "Contact.Fields.IsSortable(&25)", "Contact.Fields.Modifiable(&25)",
                     "Contact.Fields.Type(&25)", "Contact.Fields.Length(&25)",
                     "Contact.Fields.InitialValue(&25)", "Contact.Fields.EntryTrigger(&25)",
                     "Contact.Fields.ExitTrigger(&25)", "Contact.Fields.Flags(&25)"}));
  // Each of the twelve reads goes through Contact and Fields afresh, which makes three calls
  // apiece.
  EXPECT_EQ(server.calls.size(), 36u);
  EXPECT_TRUE(F_Main->cb_indexed->Checked());
  EXPECT_FALSE(F_Main->cb_Primary->Checked());
  EXPECT_TRUE(F_Main->cb_History->Checked());
  EXPECT_TRUE(F_Main->cb_HasPopup->Checked());
  EXPECT_FALSE(F_Main->cb_Sortable->Checked());
  EXPECT_TRUE(F_Main->cb_Modifiable->Checked());
  EXPECT_EQ(F_Main->E_Type->Text(), "Phone");
  EXPECT_EQ(F_Main->E_Length->Text(), "25");
  EXPECT_EQ(F_Main->E_InitialValue->Text(), "ACME");
  EXPECT_EQ(F_Main->E_EntryTrigger->Text(), "in.mac");
  EXPECT_EQ(F_Main->E_ExitTrigger->Text(), "out.mac");
  EXPECT_TRUE(F_Main->B_Popup->Enabled());
}

// The panel is filled read by read, with no rollback. When Length fails for the second field, what
// was read before it shows the new field, while the length, the remarks flag and the popup button
// still belong to the first.
TEST_F(FieldGridTest, FailureInTheMiddleLeavesTheLaterTargets) {
  fake::Field a = FakeField(25, "Company");
  a.popup = true;
  a.flags = int32_t{2};
  a.length = "40";
  fake::Field b = FakeField(26, "Contact");
  b.indexed = true;
  b.type = int32_t{4};
  b.length = "99";
  OpenWith({a, b});
  ASSERT_TRUE(PopupHasRemarks);
  ASSERT_TRUE(F_Main->B_Popup->Enabled());
  server.FailAt("Contact.Fields.Length", 1, "Field is locked");
  ClickCell(1, 2);
  // The server's text comes without a full stop; the message box shows it with one.
  EXPECT_EQ(boxes.Texts(), (Strings{"Field is locked."}));
  EXPECT_TRUE(F_Main->cb_indexed->Checked());
  EXPECT_FALSE(F_Main->cb_HasPopup->Checked());
  EXPECT_EQ(F_Main->E_Type->Text(), "Initial Caps");
  EXPECT_EQ(F_Main->E_Length->Text(), "40");  // not reached
  EXPECT_TRUE(PopupHasRemarks);
  // The button stays enabled although the second field has no popup, so it is set only after the
  // read that failed.
  EXPECT_TRUE(F_Main->B_Popup->Enabled());
}

// Values 2 and 3 mean remarks, 0 and 1 do not. The text "2" is converted, and an empty answer
// counts as 0.
TEST_F(FieldGridTest, PopupHasRemarksFollowsFlags) {
  struct Case {
    ole::Variant flags;
    bool remarks;
  };
  for (const Case& c : {Case{int32_t{0}, false}, Case{int32_t{1}, false}, Case{int32_t{2}, true},
                        Case{int32_t{3}, true}, Case{"2", true}, Case{ole::Variant(), false}}) {
    fake::Field f = FakeField(25, "Company");
    f.flags = c.flags;
    // PopupHasRemarks outlives the single opening, so it is preset to the wrong value; a handler
    // that did not set it would fail the check.
    PopupHasRemarks = !c.remarks;
    OpenWith({f});
    EXPECT_EQ(PopupHasRemarks, c.remarks) << c.flags.AsString();
  }
}

TEST_F(FieldGridTest, ShowPopupFollowsThePopupFlagNotTheCheckBox) {
  fake::Field plain = FakeField(25, "Company");
  OpenWith({plain});
  EXPECT_FALSE(F_Main->B_Popup->Enabled());
  // Ticking the box by hand changes only the box. The button keeps following what the server said,
  // and the next selection puts the box back.
  vcltest::Press(*F_Main, "cb_HasPopup");
  EXPECT_TRUE(F_Main->cb_HasPopup->Checked());
  EXPECT_FALSE(F_Main->B_Popup->Enabled());
  F_Main->sg_PropertiesClick(nullptr);
  EXPECT_FALSE(F_Main->cb_HasPopup->Checked());
}

TEST_F(FieldGridTest, ShowPopupOpensTheFieldsList) {
  fake::Field f = FakeField(5, "Private?");
  f.popup = true;
  OpenWith({FakeField(25, "Company"), f});
  Grid().SetRow(2);
  // The handler is called directly after SetRow so that the panel and the button reflect row 2
  // before the button is pressed.
  F_Main->sg_PropertiesClick(nullptr);
  // Has to be set up before the press, because the window is modal: the press returns only after
  // this callback has closed it.
  vcltest::OnNextModal("TF_Popup", [](vcl::TForm& w) {
    auto& p = static_cast<TF_Popup&>(w);
    EXPECT_EQ(&p, F_Popup);
    EXPECT_EQ(p.Owner(), F_Main);
    EXPECT_EQ(p.SG_Popup->Tag(), 0);
    EXPECT_EQ(p.Tag(), 5);
    EXPECT_EQ(p.Caption(), "Private?");
    w.Close();
  });
  vcltest::Press(*F_Main, "B_Popup");
  // Also proves that the callback ran, without which its checks would be skipped unnoticed.
  EXPECT_EQ(vcltest::ModalCount("TF_Popup"), 1);
}

// The second opening leaves no database open and the grid blank, but the button keeps its state
// from the first field. Pressing it then fails on the empty id before any window is shown.
TEST_F(FieldGridTest, ShowPopupOnTheEmptyRowShowsNoWindow) {
  fake::Field f = FakeField(25, "Company");
  f.popup = true;
  OpenWith({f});
  server.model.opensOnOpen = false;
  OpenByMenu("/data/other.dbf");
  // Drops the messages of the second opening so that only the button's own message is compared.
  boxes.Clear();
  EXPECT_TRUE(F_Main->B_Popup->Enabled());
  F_Main->B_Popup->Click();
  EXPECT_EQ(boxes.Texts(), (Strings{"'' is not a valid integer value."}));
  EXPECT_EQ(vcltest::ModalCount("TF_Popup"), 0);
}

// Cancelling does not refill the grid, but the selection handler still runs: twelve reads and no
// probes or labels.
TEST_F(FieldGridTest, CancelledDialogReadsTheCurrentFieldAgain) {
  OpenWith({FakeField(25, "Company")});
  server.Clear();
  vcltest::CancelOpenDialog();
  F_Main->m_Open->Click();
  EXPECT_EQ(server.Leaves().size(), 12u);
  EXPECT_EQ(Row(1), (Strings{"25", "Company", "Company"}));
}

// An error during the fill keeps the rows listed so far and ends the handler before row 1 is
// selected, so the panel stays blank. The users button is enabled all the same.
TEST_F(FieldGridTest, FillFailureKeepsRowsAndSkipsTheSelection) {
  server.model.contact = {FakeField(25, "Company"), FakeField(26, "Contact")};
  server.FailAt("Contact.Fields.FieldIDAt", 2, "Index out of range");
  OpenByMenu("/data/demo.dbf");
  EXPECT_EQ(boxes.Texts(), (Strings{"Index out of range."}));
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Row(1), (Strings{"25", "Company", "Company"}));
  EXPECT_EQ(F_Main->E_Type->Text(), "");
  EXPECT_TRUE(F_Main->b_ShowUsers->Enabled());
}

// After the move the id no longer stands in the first column, yet the handler must still find 26
// for row 2.
TEST_F(FieldGridTest, RowSelectionKeepsWorkingAfterAColumnMove) {
  OpenWith({FakeField(25, "Company"), FakeField(26, "Contact")});
  Grid().MoveColumn(0, 2);
  server.Clear();
  Grid().SetRow(2);
  F_Main->sg_PropertiesClick(nullptr);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(server.Leaves().front(), "Contact.Fields.IsIndexed(&26)");
}

// ---------------------------------------------------------------- drawing

bool IsColour(QRgb p, int r, int g, int b) {
  return qRed(p) == r && qGreen(p) == g && qBlue(p) == b;
}
// Counts the matching pixels of a cell; the right and bottom edges are exclusive, as in TRect.
int CountIn(const QImage& img, const vcl::TRect& r, bool (*pred)(QRgb)) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += pred(img.pixel(x, y));
  return n;
}
// Reddish and Dark leave room for smoothed glyph edges and cannot both match one pixel. Yellow and
// White are exact because they test flat background.
bool Reddish(QRgb p) { return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90; }
bool Dark(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }
bool Yellow(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 0; }
bool White(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; }

TEST_F(FieldGridTest, RenderedColours) {
  // Row 1 current and unchanged, row 2 renamed (red), row 3 unchanged.
  OpenWith({FakeField(25, "Company"), FakeField(26, "Customer"), FakeField(30, "City")});
  const QImage img = Render();
  const vcl::TRect h = Grid().CellRect(1, 0);
  EXPECT_TRUE(IsColour(img.pixel(h.Left, h.Top), 255, 255, 255));             // white strip
  EXPECT_TRUE(IsColour(img.pixel(h.Left + 2, h.Bottom - 4), 192, 192, 192));  // face
  EXPECT_TRUE(IsColour(img.pixel(h.Right - 1, h.Top + 5), 128, 128, 128));    // gray edge
  EXPECT_TRUE(IsColour(img.pixel(h.Right - 2, h.Top + 5), 128, 128, 128));
  EXPECT_TRUE(IsColour(img.pixel(h.Left + 5, h.Bottom - 1), 128, 128, 128));
  EXPECT_GT(CountIn(img, h, Dark), 10);  // black heading text
  EXPECT_EQ(CountIn(img, h, Reddish), 0);

  const vcl::TRect current = Grid().CellRect(2, 1);
  EXPECT_TRUE(Yellow(img.pixel(current.Left + 1, current.Top + 1)));
  EXPECT_GT(CountIn(img, current, Dark), 5);
  EXPECT_EQ(CountIn(img, current, Reddish), 0);

  // The whole row turns red, the id and the original name included, not just the changed label.
  for (int col = 0; col < 3; ++col) {
    const vcl::TRect red = Grid().CellRect(col, 2);
    EXPECT_TRUE(White(img.pixel(red.Left + 1, red.Top + 1))) << col;
    EXPECT_GT(CountIn(img, red, Reddish), 5) << col;
    EXPECT_EQ(CountIn(img, red, Dark), 0) << col;
  }
  const vcl::TRect plain = Grid().CellRect(2, 3);
  EXPECT_GT(CountIn(img, plain, Dark), 5);
  EXPECT_EQ(CountIn(img, plain, Reddish), 0);

  // The selected renamed row: red on yellow.
  Grid().SetRow(2);
  // The first image is a snapshot, so the moved selection needs a new one.
  const QImage sel = Render();
  const vcl::TRect r2 = Grid().CellRect(2, 2);
  EXPECT_TRUE(Yellow(sel.pixel(r2.Left + 1, r2.Top + 1)));
  EXPECT_GT(CountIn(sel, r2, Reddish), 5);
}

// Names are compared exactly: "city" differs from "City", and "State " from "State". An id without
// an original name counts as unchanged only if its label is literally "Not Defined", so 7 stays
// black and 8 turns red.
TEST_F(FieldGridTest, CaseOrTrailingSpaceCountsAsRenamed) {
  OpenWith({FakeField(30, "city"), FakeField(31, "State "), FakeField(7, "Not Defined"),
            FakeField(8, "Extra")});
  Grid().SetRow(4);
  const QImage img = Render();
  for (int row : {1, 2, 4}) EXPECT_GT(CountIn(img, Grid().CellRect(0, row), Reddish), 0) << row;
  EXPECT_EQ(CountIn(img, Grid().CellRect(0, 3), Reddish), 0);
}

TEST_F(FieldGridTest, CellTextIsCutAt150Characters) {
  // Grid and column are made wide so that the end of a long text lies inside the cell; otherwise
  // clipping at the cell edge could make the pictures equal.
  Grid().SetBounds(0, 0, 1900, 200);
  Grid().SetColWidths(2, 1800);
  auto render = [&](const std::string& text) {
    Grid().SetCells(2, 1, text);
    // The original name gets the same text, so the row does not count as renamed and its colour
    // stays the same between pictures.
    Grid().SetCells(1, 1, text);
    return Render();
  };
  const std::string base(150, 'x');
  // Characters 151 to 154 must leave no trace. The next check has only 149 letters before the
  // first W, so that W is the 150th character and must still be drawn; together they fix the cut
  // at exactly 150.
  EXPECT_EQ(render(base), render(base + "WWWW"));
  EXPECT_NE(render(base.substr(1) + "WWWW"), render(base.substr(1)));
}

}  // namespace
