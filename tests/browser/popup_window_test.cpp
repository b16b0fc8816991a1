// The popup list window against the recording fake server: loading,
// preselection, type-ahead, closing, deleting and its failure rules.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "browser/Popup.h"
#include "browser/maindd.h"
#include "platform/ole/dispatch.h"
#include "platform/vcl/qt_bridge.h"
#include "tests/support/fake_actserver.h"
#include "tests/support/vcltest.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The grid's cells live in the viewport of its scroll area.
QWidget* Viewport(vcl::TStringGrid& g) {
  return static_cast<QAbstractScrollArea*>(g.Widget())->viewport();
}

// Within the blur of smoothed text.
bool Near(const QColor& a, const QColor& b) {
  // The limit is strict: channels of 200 and 137 differ by 63 and match, 200 and 136 do not.
  return std::abs(a.red() - b.red()) < 64 && std::abs(a.green() - b.green()) < 64 &&
         std::abs(a.blue() - b.blue()) < 64;
}

// The fake server is a member, so it exists before SetUp creates the database object and outlives
// TearDown, which lets that object go. Tests shape server_.model, open the window through Open,
// and then check the grid and the recorded calls.
class PopupWindow : public vcltest::VclTest {
 protected:
  void SetUp() override {
    ActDatabase = ole::CreateOleObject("ACTOLE.Database");
    PopupHasRemarks = false;
    owner_ = new vcl::TForm(nullptr);
  }
  void TearDown() override {
    delete owner_;  // destroys a window that was never released
    vcltest::ProcessEvents();
    F_Popup = nullptr;
    ActDatabase = ole::Variant();
    PopupHasRemarks = false;
    vcltest::VclTest::TearDown();
  }

  // Appends a field with a popup list to the table. The returned reference points into the vector,
  // so adding another field to the same table may leave it dangling; finish with one before adding
  // the next.
  fake::Field& Field(std::vector<fake::Field>& table, int32_t id,
                     const std::vector<std::string>& values) {
    fake::Field f;
    f.id = id;
    f.label = "Field " + std::to_string(id);
    f.popup = true;
    // A value "pear" gets the remark "note pear"; an empty value gets an empty remark.
    for (size_t i = 0; i < values.size(); ++i)
      f.popupList.push_back({values[i], values[i].empty() ? "" : "note " + values[i]});
    table.push_back(f);
    return table.back();
  }
  fake::Field& Contact(int32_t id, const std::vector<std::string>& values) {
    return Field(server_.model.contact, id, values);
  }

  // Creates the window as a field window does, then shows it modally with
  // the action running inside; returns whether the action ran.
  bool Open(int32_t id, int32_t isGroup, const std::function<void(TF_Popup&)>& action,
            const std::string& preselect = "") {
    F_Popup = vcl::NewForm<TF_Popup>(owner_);
    F_Popup->SG_Popup->SetTag(isGroup);
    F_Popup->SetTag(id);
    F_Popup->SetCaption("Field " + std::to_string(id));
    // The hint carries the value to preselect; an empty one leaves the first row current.
    F_Popup->SetHint(preselect);
    // Stays false if the modal window never came up, so a test can tell that its checks inside the
    // action really ran.
    bool ran = false;
    vcltest::OnNextModal("TF_Popup", [&](vcl::TForm& f) {
      ran = true;
      action(static_cast<TF_Popup&>(f));
    });
    F_Popup->ShowModal();
    return ran;
  }

  // Columns are value, remark and the entry's index on the server at the last load, kept as text.
  // Delete works from that third column.
  static Rows Cells(TF_Popup& f) {
    Rows rows;
    for (int r = 0; r < f.SG_Popup->RowCount(); ++r)
      rows.push_back({f.SG_Popup->Cells(0, r), f.SG_Popup->Cells(1, r), f.SG_Popup->Cells(2, r)});
    return rows;
  }
  static std::vector<std::string> Values(TF_Popup& f) {
    std::vector<std::string> v;
    for (int r = 0; r < f.SG_Popup->RowCount(); ++r) v.push_back(f.SG_Popup->Cells(0, r));
    return v;
  }
  // Closes the window the way a user does, by the "OK" button.
  static void CloseByOK(TF_Popup& f) { vcltest::Press(f, "B_OK"); }

  fake::Server server_;
  vcl::TForm* owner_ = nullptr;
};

// "Apple" (1) and "apple" (3) are equal when case is ignored, so the list also exercises the order
// between such a pair: the lower-case one comes first.
const std::vector<std::string> kFruit{"pear", "Apple", "banana", "apple"};

TEST_F(PopupWindow, LoadListsTheEntriesSortedWithTheirIndexes) {
  Contact(50, kFruit);
  EXPECT_TRUE(Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(Cells(f), (Rows{{"apple", "", "3"}, {"Apple", "", "1"}, {"banana", "", "2"},
                              {"pear", "", "0"}}));
    EXPECT_EQ(f.SG_Popup->Row(), 0);
    EXPECT_EQ(vcltest::FocusedName(f), "SG_Popup");
    CloseByOK(f);
  }));
  // PopupCount once, then every index 0..PopupCount by value; no remarks.
  EXPECT_EQ(server_.Leaves(),
            (std::vector<std::string>{
                "Contact.Fields.PopupInfo.PopupCount", "Contact.Fields.PopupInfo.Value(0)",
                "Contact.Fields.PopupInfo.Value(1)", "Contact.Fields.PopupInfo.Value(2)",
                "Contact.Fields.PopupInfo.Value(3)", "Contact.Fields.PopupInfo.Value(4)"}));
  // Every member walks the whole chain: four invocations each.
  EXPECT_EQ(server_.calls.size(), 4u * 6);
  // The third call of the first chain is the one that names the field.
  EXPECT_EQ(server_.calls[2].ToString(), "Contact.Fields.PopupInfo(50, 0)");
}

// One setting of PopupHasRemarks with the column widths, grid rows and number of Remark calls it
// should give.
struct RemarksCase {
  bool remarks;
  int col0, col1;
  Rows rows;
  int remarkCalls;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of RemarksCase.
void PrintTo(const RemarksCase& c, std::ostream* os) { *os << (c.remarks ? "remarks" : "no remarks"); }

class PopupRemarks : public PopupWindow, public ::testing::WithParamInterface<RemarksCase> {};

TEST_P(PopupRemarks, ColumnWidthsAndRemarksFollowTheSetting) {
  const RemarksCase& c = GetParam();
  // Set before Open, so that it already holds when the window is created and loaded.
  PopupHasRemarks = c.remarks;
  // The empty value at index 1 gets no row, but the indexes around it are kept: "Apple" stays 2
  // and "pear" stays 0.
  Contact(50, {"pear", "", "Apple"});
  EXPECT_TRUE(Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(f.SG_Popup->ColWidths(0), c.col0);
    EXPECT_EQ(f.SG_Popup->ColWidths(1), c.col1);
    EXPECT_EQ(f.SG_Popup->ColWidths(2), 182);
    EXPECT_EQ(Cells(f), c.rows);
    // The index column is never in view, even after a sideways scroll.
    f.SG_Popup->SetLeftCol(2);
    EXPECT_EQ(f.SG_Popup->LeftCol(), 0);
    vcltest::Key(f, vcl::VK_RIGHT);
    EXPECT_EQ(f.SG_Popup->LeftCol(), 0);
    // The grid is 182 pixels wide. With remarks, 40 + 142 puts the index column at 182; without
    // them, column 0 alone fills the width.
    EXPECT_TRUE(f.SG_Popup->CellRect(2, 0).Width() == 0 || f.SG_Popup->CellRect(2, 0).Left >= 182);
    CloseByOK(f);
  }));
  // With remarks on, the two listed entries cost one call apiece; neither the empty value nor the
  // probe past the end asks for a remark.
  EXPECT_EQ(server_.Count("Contact.Fields.PopupInfo.Remark"), c.remarkCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PopupRemarks,
    ::testing::Values(RemarksCase{true, 40, 142,
                                  Rows{{"Apple", "note Apple", "2"}, {"pear", "note pear", "0"}}, 2},
                      RemarksCase{false, 182, 182, Rows{{"Apple", "", "2"}, {"pear", "", "0"}}, 0}));

// The load asks for indexes 0 up to and including the count, so a count of 0 still reads one value
// and a count of -3 reads none.
TEST_F(PopupWindow, CountZeroProbesIndexZeroAndNegativeProbesNothing) {
  fake::Field& f50 = Contact(50, {"only"});
  // Overrides the reported count while the list itself still holds an entry. It is set before
  // field 51 is added, since that may move the vector's elements.
  f50.popupCount = int32_t{0};
  fake::Field& f51 = Contact(51, {"never"});
  f51.popupCount = int32_t{-3};
  Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(Cells(f), (Rows{{"only", "", "0"}}));
    CloseByOK(f);
  });
  EXPECT_EQ(server_.Count("Contact.Fields.PopupInfo.Value"), 1);
  server_.Clear();
  Open(51, 0, [&](TF_Popup& f) {
    // With nothing to list, the grid keeps one blank row rather than none.
    EXPECT_EQ(Cells(f), (Rows{{"", "", ""}}));
    CloseByOK(f);
  });
  EXPECT_EQ(server_.Members(), std::vector<std::string>{"PopupCount"});
}

// An empty value at index 0 leaves a blank row at the end, with no index, and that row is current.
// An empty value further on, as in the remarks test, leaves no such row.
TEST_F(PopupWindow, EmptyFirstIndexLeavesATrailingEmptyRowThatIsCurrent) {
  Contact(50, {"", "pear", "Banana"});
  Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(Cells(f), (Rows{{"Banana", "", "2"}, {"pear", "", "1"}, {"", "", ""}}));
    EXPECT_EQ(f.SG_Popup->Row(), 2);
    CloseByOK(f);
  });
}

// The match ignores case: "APPLE" fits rows 0 and 1, and row 1 becomes current.
TEST_F(PopupWindow, PreselectionMakesTheLastMatchingRowCurrent) {
  Contact(50, {"pear", "Apple", "banana", "apple", "kiwi"});
  Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(Values(f), (std::vector<std::string>{"apple", "Apple", "banana", "kiwi", "pear"}));
    EXPECT_EQ(f.SG_Popup->Row(), 1);  // both apples match; the last one wins
    CloseByOK(f);
  }, "APPLE");
  Open(50, 0, [&](TF_Popup& f) {
    EXPECT_EQ(f.SG_Popup->Row(), 0);  // no match: the first row
    CloseByOK(f);
  }, "cherry");
}

TEST_F(PopupWindow, TypeAheadSelectsTheFirstRowNotLessThanTheCharacter) {
  Contact(50, {"pear", "Apple", "banana", "Berry", "cherry"});
  Open(50, 0, [&](TF_Popup& f) {
    ASSERT_EQ(Values(f), (std::vector<std::string>{"Apple", "banana", "Berry", "cherry", "pear"}));
    struct Step {
      uint16_t key;
      vcl::TShiftState shift;
      int row;
    };
    // The keys are pressed in one go, so a step can depend on the one before: Z expects row 4
    // because D left it there. Between C presses, Escape, space and Backspace return to row 0,
    // which shows that they count as characters below the letters.
    const Step steps[] = {
        {'B', 0, 1},             // b
        {'P', 0, 4},             // p
        {'B', vcl::ssShift, 1},  // B, the same row
        {'D', 0, 4},             // d: the first value not less than "D"
        {'Z', 0, 4},             // beyond every value: the row stays
        {vcl::VK_ESCAPE, 0, 0},  // Escape, space and Backspace come before
        {'C', 0, 3},             // every printable value
        {vcl::VK_SPACE, 0, 0},
        {'C', 0, 3},
        {vcl::VK_BACK, 0, 0},
    };
    for (const Step& s : steps) {
      vcltest::Key(f, s.key, s.shift);
      EXPECT_EQ(f.SG_Popup->Row(), s.row) << "key " << s.key;
    }
    EXPECT_EQ(f.ModalResult(), 0) << "Escape in the list closes nothing";
    CloseByOK(f);
  });
}

// Every way of closing ends the modal loop and releases the window.
TEST_F(PopupWindow, EnterDoubleClickOKAndCloseBoxCloseTheWindow) {
  // The entries are not changed by closing, so the same field serves all four ways.
  Contact(50, kFruit);
  const std::vector<std::pair<const char*, std::function<void(TF_Popup&)>>> ways{
      {"Enter in the list", [](TF_Popup& f) { vcltest::Key(f, vcl::VK_RETURN); }},
      {"double click", [](TF_Popup& f) { vcltest::DblClick(*f.SG_Popup, 20, 6); }},
      {"OK", [](TF_Popup& f) { vcltest::Press(f, "B_OK"); }},
      {"close box", [](TF_Popup& f) { f.WindowCloseRequested(); }},
  };
  for (const auto& [name, way] : ways) {
    const int before = vcl::TForm::InstanceCount();
    Open(50, 0, [&](TF_Popup& f) {
      vcltest::Key(f, vcl::VK_ESCAPE);
      EXPECT_EQ(f.ModalResult(), 0) << name << ": Escape does not close";
      way(f);
      EXPECT_NE(f.ModalResult(), 0) << name;
      // Closes the window if the way under test failed to, so that a failure is reported instead
      // of leaving the modal loop running.
      if (f.ModalResult() == 0) f.Close();
    });
    // The window is released by a queued event, so the instances can be counted only after the
    // queue has run.
    vcltest::ProcessEvents();
    EXPECT_EQ(vcl::TForm::InstanceCount(), before) << name << ": released";
  }
}

TEST_F(PopupWindow, ShiftTabThenEnterDeletesTheCurrentEntryAndReloads) {
  Contact(50, kFruit);
  Open(50, 0, [&](TF_Popup& f) {
    vcltest::Key(f, vcl::VK_DOWN);  // Apple, index 1
    ASSERT_EQ(f.SG_Popup->Row(), 1);
    vcltest::Key(f, vcl::VK_TAB, vcl::ssShift);
    EXPECT_EQ(vcltest::FocusedName(f), "B_Delete");
    // Drops the calls made by the load, so that the first leaf recorded is the first one of the
    // delete.
    server_.Clear();
    vcltest::Key(f, vcl::VK_RETURN);
    EXPECT_EQ(f.ModalResult(), 0) << "Delete does not close the window";
    // Removing index 1 moves the later entries down by one: "banana" goes from 2 to 1 and "apple"
    // from 3 to 2, while "pear" stays 0. Rows with the old indexes would point at the wrong
    // entries, hence the reload.
    EXPECT_EQ(Cells(f), (Rows{{"apple", "", "2"}, {"banana", "", "1"}, {"pear", "", "0"}}));
    EXPECT_EQ(f.SG_Popup->Row(), 0);
    EXPECT_EQ(f.SG_Popup->TopRow(), 0);
    CloseByOK(f);
  });
  // Guards the three subscripts below, which would otherwise run past the end of a short list.
  ASSERT_GE(server_.Leaves().size(), 3u);
  // The stored index is read again, then removed by reference.
  EXPECT_EQ(server_.Leaves()[0], "Contact.Fields.PopupInfo.Value(1)");
  EXPECT_EQ(server_.Leaves()[1], "Contact.Fields.PopupInfo.Remove(&1)");
  EXPECT_EQ(server_.Leaves()[2], "Contact.Fields.PopupInfo.PopupCount");
  EXPECT_EQ(server_.model.contact[0].popupList.size(), 3u);
}

TEST_F(PopupWindow, DeleteInAGroupFieldsListGoesToGroup) {
  Field(server_.model.group, 36, {"north", "south"});
  // The same id in Contact makes a call sent to the wrong table show up as a lost entry.
  Contact(36, {"contact entry"});
  Open(36, 1, [&](TF_Popup& f) {
    EXPECT_EQ(Values(f), (std::vector<std::string>{"north", "south"}));
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    EXPECT_EQ(Cells(f), (Rows{{"south", "", "0"}}));
    CloseByOK(f);
  });
  // rfind with position 0 can match only at the start, so this tests for the prefix "Group.".
  for (const std::string& leaf : server_.Leaves()) EXPECT_EQ(leaf.rfind("Group.", 0), 0u) << leaf;
  EXPECT_EQ(server_.model.group[0].popupList.size(), 1u);
  EXPECT_EQ(server_.model.contact[0].popupList.size(), 1u);
}

TEST_F(PopupWindow, DeletingTheOnlyEntryThenDeletingTheEmptyRowFails) {
  vcltest::MessageRecorder boxes;
  Contact(50, {"only"});
  Open(50, 0, [&](TF_Popup& f) {
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    EXPECT_EQ(Cells(f), (Rows{{"", "", ""}}));
    server_.Clear();
    // The blank row has an empty index cell. Turning it into a number fails before the server is
    // called, which gives the message checked below.
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    EXPECT_TRUE(server_.calls.empty()) << "nothing is asked of the server";
    EXPECT_EQ(Cells(f), (Rows{{"", "", ""}}));
    CloseByOK(f);
  });
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_TRUE(server_.model.contact[0].popupList.empty());
}

// Another user changes the list between the load and the delete: the
// stored index may now name another entry.
TEST_F(PopupWindow, DeleteRemovesNothingWhenTheListChangedMeanwhile) {
  vcltest::MessageRecorder boxes;
  Contact(50, {"pear", "Apple", "banana"});
  Open(50, 0, [&](TF_Popup& f) {
    // Current row: Apple, index 1. Elsewhere "pear" (index 0) goes, so
    // index 1 is now "banana".
    ASSERT_EQ(f.SG_Popup->Cells(0, 0), "Apple");
    // Edits the model directly, so no call is recorded and the window gets no sign of the change.
    auto& list = server_.model.contact[0].popupList;
    list.erase(list.begin());
    server_.Clear();
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    // Index 1 now reads "banana" where the row says "Apple", so nothing is removed and the reload
    // brings the indexes up to date.
    EXPECT_EQ(Cells(f), (Rows{{"Apple", "", "0"}, {"banana", "", "1"}})) << "loaded again";
    CloseByOK(f);
  });
  EXPECT_EQ(server_.Count("Contact.Fields.PopupInfo.Remove"), 0);
  EXPECT_EQ(server_.model.contact[0].popupList.size(), 2u);
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"The popup list has changed; nothing was deleted."});
}

TEST_F(PopupWindow, DeleteGoesAheadWhenTheStoredIndexStillNamesTheEntry) {
  vcltest::MessageRecorder boxes;
  Contact(50, {"pear", "Apple"});
  Open(50, 0, [&](TF_Popup& f) {
    // An entry added at the end shifts no index: "Apple" is still 1, so the check passes and the
    // reload also shows the new entry.
    server_.model.contact[0].popupList.push_back({"added elsewhere", ""});
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });  // Apple, index 1
    EXPECT_EQ(Values(f), (std::vector<std::string>{"added elsewhere", "pear"}));
    CloseByOK(f);
  });
  EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PopupWindow, FailingFirstLoadStillOpensWithTheFocusOnOK) {
  struct Case {
    const char* path;
    int nth;
    Rows rows;
  };
  // A failing count leaves the five blank rows the grid is designed with. If the third Value
  // fails, "pear" and "Apple" have been read and are still sorted. If the first fails, one blank
  // row is left.
  const Case cases[] = {
      {"Contact.Fields.PopupInfo.PopupCount", 1, Rows(5, {"", "", ""})},
      {"Contact.Fields.PopupInfo.Value", 3, Rows{{"Apple", "", "1"}, {"pear", "", "0"}}},
      {"Contact.Fields.PopupInfo.Value", 1, Rows{{"", "", ""}}},
  };
  Contact(50, kFruit);
  for (const Case& c : cases) {
    // A new recorder for each case, so that its texts belong to that case alone.
    vcltest::MessageRecorder boxes;
    server_.FailAt(c.path, c.nth, "Server is busy");
    EXPECT_TRUE(Open(50, 0, [&](TF_Popup& f) {
      EXPECT_EQ(Cells(f), c.rows) << c.path << " " << c.nth;
      // After a load that succeeds the list has the focus; a failed one leaves it on OK.
      EXPECT_EQ(vcltest::FocusedName(f), "B_OK");
      CloseByOK(f);
    }));
    // The message box adds the full stop to the server's text.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server is busy."});
  }
}

TEST_F(PopupWindow, FailingRemoveLeavesTheListAsItWas) {
  vcltest::MessageRecorder boxes;
  Contact(50, {"pear", "Apple"});
  server_.FailAt("Contact.Fields.PopupInfo.Remove", 1, "Entry is locked");
  Open(50, 0, [&](TF_Popup& f) {
    server_.Clear();
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    // Value is the check of the stored index. No PopupCount follows Remove, so the old rows stand
    // as they were.
    EXPECT_EQ(server_.Members(), (std::vector<std::string>{"Value", "Remove"}))
        << "not loaded again";
    EXPECT_EQ(Values(f), (std::vector<std::string>{"Apple", "pear"}));
    CloseByOK(f);
  });
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Entry is locked."});
}

// Failures after the stored index was checked: the list keeps what the
// failing step left.
TEST_F(PopupWindow, FailuresDuringDeleteKeepTheListAsTheyLeaveIt) {
  // The values are what the grid shows after the failure, and stored is how many entries the
  // server still has; the two can differ.
  struct Case {
    const char* path;
    int nth;  // counted from the press of Delete
    std::vector<std::string> values;
    size_t stored;
  };
  // "Apple", index 1, is being deleted. If PopupCount fails, the entry is already gone from the
  // server but both rows still show. Of the Value calls, the first is the check, the second reads
  // "pear" and the third probes past the end, so failing there still lists "pear".
  const Case cases[] = {
      {"Contact.Fields.PopupInfo.Remove", 1, {"Apple", "pear"}, 2},
      {"Contact.Fields.PopupInfo.PopupCount", 1, {"Apple", "pear"}, 1},
      {"Contact.Fields.PopupInfo.Value", 3, {"pear"}, 1},
  };
  for (const Case& c : cases) {
    vcltest::MessageRecorder boxes;
    // Two of the cases really remove an entry, so each round starts from a new list.
    server_.model.contact.clear();
    Contact(50, {"pear", "Apple"});
    Open(50, 0, [&](TF_Popup& f) {
      // Armed once the window is open, so that the calls of the first load are not counted.
      server_.FailAt(c.path, c.nth, "Server is busy");
      vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
      EXPECT_EQ(Values(f), c.values) << c.path;
      CloseByOK(f);
    });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server is busy."}) << c.path;
    EXPECT_EQ(server_.model.contact[0].popupList.size(), c.stored) << c.path;
  }
}

// Enlarged, the window shows its second button row; "Add..." and
// "Modify..." do nothing.
TEST_F(PopupWindow, EnlargedWindowShowsTheSecondRowWhoseFirstTwoButtonsDoNothing) {
  Contact(50, kFruit);
  Open(50, 0, [&](TF_Popup& f) {
    // At its designed height the window hides the second button row below the client area; 330
    // brings it into view.
    f.SetHeight(330);
    EXPECT_LE(f.B_Delete->Top() + f.B_Delete->Height(), f.ClientHeight());
    server_.Clear();
    vcltest::Press(f, "B_Add");
    vcltest::Press(f, "B_Modify");
    EXPECT_TRUE(server_.calls.empty());
    EXPECT_EQ(f.ModalResult(), 0);
    EXPECT_EQ(Values(f), (std::vector<std::string>{"apple", "Apple", "banana", "pear"}));
    // Deletes the current first row, "apple" with index 3, to show that the third button does
    // work.
    vcltest::Press(f, "B_Delete");
    EXPECT_EQ(Values(f), (std::vector<std::string>{"Apple", "banana", "pear"}));
    CloseByOK(f);
  });
}

TEST_F(PopupWindow, SizeFollowsThePixelsPerInch) {
  // Sizes scale from 96 and are rounded down: at 120, 199 * 1.25 = 248.75 gives 248 and 290 * 1.25
  // = 362.5 gives 362.
  const int sizes[][3] = {{96, 199, 290}, {120, 248, 362}, {144, 298, 435}};
  for (const auto& s : sizes) {
    // Must come before NewForm, because the window takes its scale when it is created.
    vcl::Screen->SetPixelsPerInch(s[0]);
    TF_Popup* f = vcl::NewForm<TF_Popup>(owner_);
    EXPECT_EQ(f->PixelsPerInch(), s[0]);
    EXPECT_EQ(f->Width(), s[1]) << s[0];
    EXPECT_EQ(f->Height(), s[2]) << s[0];
    delete f;
  }
  // The screen object is shared by the tests, so the forced value must not stay behind.
  vcl::Screen->SetPixelsPerInch(0);
}

TEST_F(PopupWindow, DescriptionSettings) {
  // The positions below are pixels at 96 per inch, so the scale is fixed while the window is
  // created.
  vcl::Screen->SetPixelsPerInch(96);
  TF_Popup* f = vcl::NewForm<TF_Popup>(owner_);
  vcl::Screen->SetPixelsPerInch(0);
  EXPECT_EQ(f->BorderIcons(), vcl::TBorderIcons(vcl::biSystemMenu));
  EXPECT_EQ(f->BorderStyle(), vcl::bsSizeable);
  EXPECT_EQ(f->Left(), 256);
  EXPECT_EQ(f->Top(), 108);
  EXPECT_FALSE(f->KeyPreview());
  vcl::TStringGrid& g = *f->SG_Popup;
  EXPECT_EQ(g.BoundsRect(), vcl::Rect(4, 4, 186, 229));
  EXPECT_EQ(g.ColCount(), 3);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.FixedCols(), 0);
  EXPECT_EQ(g.DefaultRowHeight(), 13);
  EXPECT_EQ(g.GridLineWidth(), 0);
  EXPECT_EQ(g.Options(), vcl::TGridOptions(vcl::goRowSelect));
  EXPECT_EQ(g.ScrollBars(), vcl::ssVertical);
  // The window paints its cells itself; the drawing test below checks the result.
  EXPECT_FALSE(g.DefaultDrawing());
  EXPECT_EQ(g.Font().Name, "MS Sans Serif");
  EXPECT_EQ(g.Font().Size(), 8);
  EXPECT_TRUE(f->B_OK->Default());
  EXPECT_EQ(f->B_OK->Font().Style, vcl::TFontStyles(vcl::fsBold));
  // The tab order, and the second row below the client area.
  std::vector<std::string> order;
  for (vcl::TControl* c : f->TabOrderList()) order.push_back(c->Name());
  // The list comes right after B_Delete and last in the order, which is why Shift+Tab from the
  // list reaches Delete.
  EXPECT_EQ(order, (std::vector<std::string>{"B_OK", "B_Add", "B_Modify", "B_Delete", "SG_Popup"}));
  // These buttons count as visible, yet they start at or below the client area's lower edge, so
  // the user sees them only in an enlarged window.
  for (vcl::TButton* b : {f->B_Add, f->B_Modify, f->B_Delete}) {
    EXPECT_TRUE(b->Visible());
    EXPECT_GE(b->Top(), f->ClientHeight()) << b->Name();
  }
  EXPECT_LT(f->B_OK->Top() + f->B_OK->Height(), f->ClientHeight());
  delete f;
}

// Drawing, checked on the rendered pixels: the current row in the caption
// colours, the others in the window colours, at most 80 characters.
TEST_F(PopupWindow, CellsAreDrawnInTheRowColours) {
  // The runs of W sort by length, shortest first, after "Apple" and "pear". They lie on both sides
  // of the 80-character limit and exactly on it.
  Contact(50, {"pear", "Apple", std::string(100, 'W'), std::string(80, 'W'), std::string(79, 'W')});
  Open(50, 0, [&](TF_Popup& f) {
    vcl::TStringGrid& g = *f.SG_Popup;
    // Wide enough for 80 characters. In a narrow cell the runs of 79 and 80 would be cut at the
    // same place and look alike.
    g.SetColWidths(0, 1400);
    g.SetWidth(1420);
    // The checks below all read this one picture, so it is taken after the widths are set.
    QImage img = Viewport(g)->grab().toImage();
    auto pixel = [&](int row, int x) {
      // One pixel in from the cell's corner, where background is expected rather than text.
      return vcl::FromQColor(img.pixelColor(x, g.CellRect(0, row).Top + 1));
    };
    // Row 0 current: active caption background; row 1 window background.
    EXPECT_EQ(pixel(0, 1), vcl::FromQColor(vcl::ToQColor(vcl::clActiveCaption)));
    EXPECT_EQ(pixel(1, 1), vcl::FromQColor(vcl::ToQColor(vcl::clWindow)));
    // Text in row 0 in the caption text colour, in row 1 in window text.
    auto hasColour = [&](int row, vcl::TColor c) {
      const vcl::TRect r = g.CellRect(0, row);
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Left + 60; ++x)
          if (Near(img.pixelColor(x, y), vcl::ToQColor(c))) return true;
      return false;
    };
    EXPECT_TRUE(hasColour(0, vcl::clCaptionText));
    EXPECT_TRUE(hasColour(1, vcl::clWindowText));
    // Rows 2 (79 W), 3 (80 W) and 4 (100 W), all in the window colours.
    auto rowImage = [&](int row) {
      const vcl::TRect r = g.CellRect(0, row);
      return img.copy(r.Left, r.Top, r.Width(), r.Height());
    };
    // The cell keeps all 100 characters; the limit applies to the drawing alone.
    ASSERT_EQ(g.Cells(0, 4), std::string(100, 'W'));
    EXPECT_TRUE(rowImage(4) == rowImage(3)) << "only 80 characters are drawn";
    EXPECT_FALSE(rowImage(3) == rowImage(2)) << "the cell is wide enough to tell";
    CloseByOK(f);
  });
}

}  // namespace
