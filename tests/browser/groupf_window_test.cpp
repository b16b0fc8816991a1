// The group fields window: its description, its loading, its panel and its
// lifetime.
#include <gtest/gtest.h>

#include "browser/Popup.h"
#include "browser/groupf.h"
#include "tests/browser/program_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the group fields window through the main window's button against a fake server, and
// checks what it shows and which server calls it makes. The fixture fills the model with one
// contact field and three group fields, opens a database so that the button is enabled, and clears
// the call log so that a test counts just its own calls. OpenGroupFields queues the checks and
// then presses the button, so they run while the window is modal. A test must change the model
// before that, because the window loads while it opens.
class GroupFieldsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    server.model.contact = {FakeField(25, "Company")};
    server.model.group = {FakeField(25, "Team"), FakeField(36, "User 1"), FakeField(77, "Region")};
    OpenByMenu("/data/demo.dbf");
    server.Clear();
  }
  // Opens the window; action runs while it is modal, then it is closed by
  // its close box.
  void OpenGroupFields(std::function<void(TF_GroupFields&)> action) {
    // Queued before the press, because the window runs modally inside it and a later handler would
    // come too late.
    vcltest::OnNextModal("TF_GroupFields", [action](vcl::TForm& f) {
      action(static_cast<TF_GroupFields&>(f));
      f.WindowCloseRequested();
    });
    vcltest::Press(*F_Main, "b_GroupFields");
  }
};

TEST_F(GroupFieldsTest, Description) {
  OpenGroupFields([](TF_GroupFields& w) {
    EXPECT_EQ(w.Caption(), "ACT! Database Group Field Definitions");
    // Rect takes left, top, right and bottom, so the sums describe a window 456 wide and 380 high.
    EXPECT_EQ(w.BoundsRect(), vcl::Rect(127, 108, 127 + 456, 108 + 380));
    EXPECT_EQ(w.Position(), vcl::poDesigned);
    EXPECT_EQ(w.BorderStyle(), vcl::bsSizeable);
    EXPECT_EQ(w.BorderIcons(), vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize);
    EXPECT_EQ(w.Font().Color, vcl::clWindowText);
    EXPECT_EQ(w.sg_Properties->Font().Color, vcl::clBlack);
    EXPECT_EQ(w.Menu(), nullptr);
    EXPECT_EQ(w.Owner(), F_Main);
    EXPECT_EQ(w.sg_Properties->BoundsRect(), vcl::Rect(9, 30, 314, 310));
    EXPECT_EQ(w.B_Popup->BoundsRect(), vcl::Rect(318, 282, 436, 307));
    EXPECT_EQ(w.cb_Modifiable->BoundsRect(), vcl::Rect(183, 327, 256, 344));
    EXPECT_EQ(w.E_ExitTrigger->BoundsRect(), vcl::Rect(315, 213, 436, 234));
    Strings order;
    for (auto* c : w.TabOrderList()) order.push_back(c->Name());
    EXPECT_EQ(order,
              (Strings{"E_Type", "E_Length", "E_InitialValue", "E_EntryTrigger", "E_ExitTrigger",
                       "sg_Properties", "cb_indexed", "cb_HasPopup", "cb_History", "cb_Primary",
                       "cb_Sortable", "cb_Modifiable", "B_Popup"}));
  });
}

TEST_F(GroupFieldsTest, StateWhenShown) {
  // The first field has a popup, yet the panel stays unchecked and the button disabled below:
  // loading puts the grid on row 1 without filling the panel from it.
  server.model.group[0].popup = true;
  OpenGroupFields([](TF_GroupFields& w) {
    EXPECT_EQ(w.L_ACT->Caption(), "/data/demo.dbf");
    // Until a row is selected the edits hold their own component names, which later tests use to
    // recognise an untouched panel.
    EXPECT_EQ(w.E_Type->Text(), "E_Type");
    EXPECT_EQ(w.E_Length->Text(), "E_Length");
    EXPECT_EQ(w.E_InitialValue->Text(), "E_InitialValue");
    EXPECT_EQ(w.E_EntryTrigger->Text(), "E_EntryTrigger");
    EXPECT_EQ(w.E_ExitTrigger->Text(), "E_ExitTrigger");
    EXPECT_FALSE(w.cb_HasPopup->Checked());
    EXPECT_FALSE(w.B_Popup->Enabled());
    EXPECT_EQ(vcltest::FocusedName(w), "E_Type");
    EXPECT_EQ(w.sg_Properties->Row(), 1);
    EXPECT_EQ(w.sg_Properties->RowCount(), 4);
    // The middle column follows from the id and not from the server's name: 25 gives Group Name
    // although the model says Team, and 77 gives Not Defined.
    EXPECT_EQ(w.sg_Properties->Rows(1), (Strings{"25", "Group Name", "Team"}));
    EXPECT_EQ(w.sg_Properties->Rows(2), (Strings{"36", "User 1", "User 1"}));
    EXPECT_EQ(w.sg_Properties->Rows(3), (Strings{"77", "Not Defined", "Region"}));
  });
  // 1 + 3 x (N + 1) member calls, no row selection
  EXPECT_EQ(server.Leaves().size(), 1u + 3u * 4u);
}

TEST_F(GroupFieldsTest, RowSelectionFillsThePanelFromGroupFields) {
  server.model.group[1].popup = true;
  server.model.group[1].flags = int32_t{2};
  server.model.group[1].type = int32_t{8};
  OpenGroupFields([this](TF_GroupFields& w) {
    // Drops the calls made while loading, so that first, last and count below describe the row
    // selection alone.
    server.Clear();
    // Row 0 is the header, so row 2 is group[1], the field with id 36.
    w.sg_Properties->SetRow(2);
    w.sg_PropertiesClick(nullptr);
    EXPECT_EQ(server.Leaves().front(), "Group.Fields.IsIndexed(&36)");
    EXPECT_EQ(server.Leaves().back(), "Group.Fields.Flags(&36)");
    EXPECT_EQ(server.Leaves().size(), 12u);
    EXPECT_EQ(w.E_Type->Text(), "Date");
    EXPECT_TRUE(w.B_Popup->Enabled());
    EXPECT_TRUE(PopupHasRemarks);
    // Queued from within the outer handler, since the popup window opens while the fields window
    // is still modal. The field's id reaches it in the form's Tag and the name in its caption.
    vcltest::OnNextModal("TF_Popup", [&w](vcl::TForm& p) {
      EXPECT_EQ(p.Owner(), &w);
      EXPECT_EQ(static_cast<TF_Popup&>(p).SG_Popup->Tag(), 1);
      EXPECT_EQ(p.Tag(), 36);
      EXPECT_EQ(p.Caption(), "User 1");
      p.Close();
    });
    vcltest::Press(w, "B_Popup");
  });
  // The checks in the popup handler count only if that window really opened, which this proves.
  EXPECT_EQ(vcltest::ModalCount("TF_Popup"), 1);
}

TEST_F(GroupFieldsTest, EmptyTableOpensQuietlyAndItsRowReportsTheEmptyId) {
  // A negative count must behave like zero.
  for (const ole::Variant& count : {ole::Variant(int32_t{0}), ole::Variant(int32_t{-1})}) {
    server.model.group.clear();
    server.model.groupCount = count;
    boxes.Clear();
    OpenGroupFields([this](TF_GroupFields& w) {
      EXPECT_EQ(boxes.Count(), 0);
      EXPECT_EQ(w.sg_Properties->RowCount(), 2);
      EXPECT_EQ(w.sg_Properties->Rows(0),
                (Strings{"Field ID", "Original Field Name", "Current Field Name"}));
      // Row 1 is the blank row under the header. Its id cell is empty text, so the conversion to a
      // number fails before any edit is written, and the panel keeps its start text.
      ClickGridCell(*w.sg_Properties, 0, 1);
      EXPECT_EQ(boxes.Texts(), (Strings{"'' is not a valid integer value."}));
      EXPECT_EQ(w.E_Type->Text(), "E_Type");
    });
  }
}

TEST_F(GroupFieldsTest, TwoOpeningsMakeTwoWindows) {
  TF_GroupFields* first = nullptr;
  OpenGroupFields([&](TF_GroupFields& w) { first = &w; });
  // Lets the first closed window be freed before the baseline is taken; otherwise it could still
  // be counted in before.
  vcltest::ProcessEvents();
  const int before = vcl::TForm::InstanceCount();
  OpenGroupFields([&](TF_GroupFields& w) {
    EXPECT_EQ(&w, F_GroupFields);
    EXPECT_EQ(w.E_Type->Text(), "E_Type");
    EXPECT_FALSE(w.B_Popup->Enabled());
    EXPECT_EQ(vcl::TForm::InstanceCount(), before + 1);
  });
  vcltest::ProcessEvents();
  EXPECT_EQ(vcl::TForm::InstanceCount(), before);
  EXPECT_EQ(vcltest::ModalCount("TF_GroupFields"), 2);
}

TEST_F(GroupFieldsTest, LoadFailureShowsNoWindow) {
  // Presses the button directly, as no window is expected to take a queued handler. The message
  // box adds the full stop to the server's text.
  server.FailAt("Group.Fields.Count", 1, "Group table is damaged");
  vcltest::Press(*F_Main, "b_GroupFields");
  EXPECT_EQ(boxes.Texts(), (Strings{"Group table is damaged."}));
  EXPECT_EQ(vcltest::ModalCount("TF_GroupFields"), 0);
}

TEST_F(GroupFieldsTest, AfterAFailedOpenTheLabelIsEmpty) {
  // SetUp has already opened a database, and a later failed open leaves the button enabled, so the
  // window can still be opened with no path to show.
  server.model.opensOnOpen = false;
  OpenByMenu("/data/none.dbf");
  OpenGroupFields([](TF_GroupFields& w) { EXPECT_EQ(w.L_ACT->Caption(), ""); });
}

}  // namespace
