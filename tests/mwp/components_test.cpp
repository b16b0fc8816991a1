/*
 * Checks how a document drives its print preview, toolbars, ruler and status panel, and how the
 * gauge filters its values. The fixture binds one document to a preview and two toolbars; the
 * tests click buttons, then compare the resulting state and the shared event list, where order
 * counts. A component has nothing to act on until SetMemoWriter has bound it to a document. Gauge,
 * ruler and status panel are tested outside the fixture, on local objects.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

// A document with its preview and the two toolbars, bound as a report
// window binds them.
class ComponentsTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the pointers can be used at once. Start
  // and end events carry the render count of their moment: "start@0" followed by "end@1" means
  // exactly one rendering lay between them. A 0 in a button list is a gap, not a command.
  ComponentsTest() {
    preview->SetMemoWriter(doc);
    editBar->SetMemoWriter(doc);
    editBar->SetButtons({3, 0, 5, 6, 0, 8, 9, 10, 0, 11, 0, 78, 0});
    previewBar->SetMemoWriter(doc);
    previewBar->SetButtons({74, 73, 5, 75, 80});
    preview->OnPrintPreview = [this](vcl::TObject*) { events.push_back("start@" + std::to_string(preview->RenderCount())); };
    preview->OnPrintPreviewEnd = [this](vcl::TObject*) { events.push_back("end@" + std::to_string(preview->RenderCount())); };
    preview->OnPreviewClose = [this](vcl::TObject*) { events.push_back("close"); };
  }
  // Display updates are off while the rows go in and on again before returning. The caret stays at
  // the end of the text, so a test that needs the preview to open on page 1 must move it first.
  void Fill(int rows) {
    doc->SetUpdateDisplay(false);
    for (int i = 0; i < rows; ++i) AddRow(*doc, i);
    doc->SetUpdateDisplay(true);
  }
  HookGuard hooks;
  // Declared before the components because their initialisers take its address. It owns them, so a
  // test deletes one only when destruction is what it examines.
  vcl::TComponent owner{nullptr};
  TUdcMWPStandard* doc = new TUdcMWPStandard(&owner);
  TUdcMWPPreview* preview = new TUdcMWPPreview(&owner);
  TUdcToolbar* editBar = new TUdcToolbar(&owner);
  TUdcToolbar* previewBar = new TUdcToolbar(&owner);
  std::vector<std::string> events;
};

TEST_F(ComponentsTest, StartRaisesPreviewBeforeRenderingAndEndAfter) {
  Fill(200);
  doc->SetCaretPosition(0);
  preview->SetVisible(false);
  editBar->ClickButton(tcPrintPreview);
  EXPECT_EQ(events, (std::vector<std::string>{"start@0", "end@1"}));
  EXPECT_EQ(preview->CurrentPage(), 1);
  EXPECT_EQ(preview->PageCount(), doc->PageCount());
  EXPECT_FALSE(preview->Visible());  // the preview never shows itself
}

// The page is 11 inches wide, which at 96 pixels an inch and zoom 50 gives 528 pixels. With 12
// pixels of grey before each page, the second starts at 12 + 528 + 12 = 552, and the sample at 572
// still lies inside the 600-pixel widget.
TEST_F(ComponentsTest, PreviewDrawsWhitePagesOnGrey) {
  Fill(100);
  doc->SetCaretPosition(0);
  preview->SetBounds(0, 0, 600, 500);
  preview->SetZoom(50);
  preview->SetPagesAcross(2);  // zoom 100 then
  // Setting two pages across put the zoom back to 100, so 50 has to be set again or the sampled
  // positions would be wrong.
  preview->SetZoom(50);
  editBar->ClickButton(tcPrintPreview);
  ASSERT_GE(preview->PageCount(), 2);
  const QImage img = preview->Widget()->grab().toImage();
  EXPECT_EQ(img.pixelColor(2, 2), QColor(128, 128, 128));
  EXPECT_EQ(img.pixelColor(12 + 20, 12 + 20), QColor(Qt::white));          // first page
  EXPECT_EQ(img.pixelColor(12 + 528 + 12 + 20, 12 + 20), QColor(Qt::white));  // second page, across
}

TEST_F(ComponentsTest, StartOpensOnThePageOfTheCaret) {
  Fill(200);
  ASSERT_GE(doc->PageCount(), 3);
  editBar->ClickButton(tcPrintPreview);  // the caret is at the end
  EXPECT_EQ(preview->CurrentPage(), doc->PageCount());
}

// Closing only notifies: the preview stays visible and is not rendered again, so hiding it is left
// to whoever handles OnPreviewClose.
TEST_F(ComponentsTest, CloseRaisesOnlyPreviewClose) {
  preview->SetVisible(true);
  const int renders = preview->RenderCount();
  previewBar->ClickButton(tcClosePreview);
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(preview->Visible());
  EXPECT_EQ(preview->RenderCount(), renders);
}

TEST_F(ComponentsTest, NextAndPreviousStopAtTheEnds) {
  Fill(200);
  doc->SetCaretPosition(0);
  editBar->ClickButton(tcPrintPreview);
  const int count = preview->PageCount();
  previewBar->ClickButton(tcPreviousPage);
  EXPECT_EQ(preview->CurrentPage(), 1);
  // From page 1 only count - 1 clicks are needed; the three extra ones would show up as another
  // page if the preview wrapped round instead of stopping.
  for (int i = 0; i < count + 2; ++i) previewBar->ClickButton(tcNextPage);
  EXPECT_EQ(preview->CurrentPage(), count);
  previewBar->ClickButton(tcPreviousPage);
  EXPECT_EQ(preview->CurrentPage(), count - 1);
}

TEST_F(ComponentsTest, ZoomIsHeldWithinBoundsAndPageGridSetsZoom100) {
  struct Case {
    int set, expect;
  };
  for (Case c : {Case{49, 50}, Case{50, 50}, Case{400, 400}, Case{401, 400}, Case{-5, 50}}) {
    preview->SetZoom(c.set);
    EXPECT_EQ(preview->Zoom(), c.expect) << c.set;
  }
  // A zoom of 200 survives a request for one page across but not for two, which falls back to 100.
  // Grid values are clamped as well: 9 down becomes 4 and 0 across becomes 1.
  preview->SetZoom(200);
  preview->SetPagesAcross(1);
  EXPECT_EQ(preview->Zoom(), 200);
  preview->SetPagesAcross(2);
  EXPECT_EQ(preview->Zoom(), 100);
  preview->SetZoom(75);
  preview->SetPagesDown(9);
  EXPECT_EQ(preview->PagesDown(), 4);
  EXPECT_EQ(preview->Zoom(), 100);
  preview->SetPagesAcross(0);
  EXPECT_EQ(preview->PagesAcross(), 1);
  // The same setting sent through the document's command callback has to reach the bound preview.
  doc->PreviewCommand()(pcSetPagesAcross, 3);
  EXPECT_EQ(preview->PagesAcross(), 3);
}

// The two bars share a class but not a target: the preview bar changes the preview's zoom, the
// edit bar the document's magnification. Choosing 75 on the edit bar must therefore leave the
// preview at 150.
TEST_F(ComponentsTest, ZoomListsSetPreviewZoomAndMagnification) {
  EXPECT_EQ(previewBar->ZoomEntries(), (std::vector<std::string>{"200", "150", "125", "100", "90", "75", "50"}));
  EXPECT_EQ(previewBar->ZoomText(), "100");
  previewBar->ChooseZoom("150");
  EXPECT_EQ(preview->Zoom(), 150);
  EXPECT_EQ(editBar->ZoomEntries(),
            (std::vector<std::string>{"400", "200", "150", "125", "100", "90", "75", "50"}));
  EXPECT_EQ(editBar->ZoomText(), "100");
  editBar->ChooseZoom("75");
  EXPECT_EQ(doc->Magnification(), 75);
  EXPECT_EQ(preview->Zoom(), 150);
}

TEST_F(ComponentsTest, ButtonsHaveTheirCaptionsAndHints) {
  struct Case {
    int command;
    const char* caption;
    const char* hint;
  };
  const Case cases[] = {
      {3, "Save", "Saves the active document or template"},
      {5, "Print", "Prints the entire document"},
      {6, "Print Preview", "Displays full pages as they would be printed"},
      {8, "Cut", "Cuts the selection and puts it on the Clipboard"},
      {9, "Copy", "Copies the selection and puts it on the Clipboard"},
      {10, "Paste", "Inserts the Clipboard contents at the insertion point"},
      {11, "Undo", "Reverses the last action"},
      {74, "Previous Page", "Moves the print preview to the previous page"},
      {73, "Next Page", "Moves print preview to the next page"},
      {75, "Close Preview", "Closes the print preview"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TUdcToolbar::CommandCaption(c.command), c.caption);
    EXPECT_EQ(TUdcToolbar::CommandHint(c.command), c.hint);
  }
}

// Buttons 3 and 5 have a 0 between them in the list and so stand 8 pixels apart, while 5 and 6 are
// neighbours and touch.
TEST_F(ComponentsTest, GapsAreSpaceWidthApart) {
  const vcl::TRect save = editBar->ButtonRect(3), print = editBar->ButtonRect(5), preview6 = editBar->ButtonRect(6);
  EXPECT_EQ(print.Left - save.Right, 8);
  EXPECT_EQ(preview6.Left, print.Right);
  EXPECT_EQ(save.Width(), 31);
  // Command 3 is not in the preview bar's list, and clicking an absent button throws straight to
  // the caller.
  EXPECT_THROW(previewBar->ClickButton(3), EMwpError);
}

TEST_F(ComponentsTest, PrintButtonPrintsEverythingOnceWhateverWasSet) {
  Fill(200);
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("p.pdf").toStdString();
  PrintIntoPdf(pdf);
  std::vector<int> printed;
  SetPrintObserver([&](const std::vector<int>& pages) { printed = pages; });
  // If these settings were honoured, page 2 would come out three times. The button has to reset
  // them and print each page once.
  doc->PrintingInfo() = TPrintingInfo{3, "2", tpEvenPages, true, false, false};
  previewBar->ClickButton(tcPrint);
  std::vector<int> all;
  for (int i = 1; i <= doc->PageCount(); ++i) all.push_back(i);
  EXPECT_EQ(printed, all);
  EXPECT_EQ(doc->PrintingInfo().Copies, 1);
  EXPECT_EQ(doc->PrintingInfo().PageRange, "ALL");
  EXPECT_EQ(doc->PrintingInfo().ToPrint, tpAllPagesInRange);
  EXPECT_TRUE(doc->PrintingInfo().UseAbortDialog);
}

// A command that fails inside a click does not throw out of ClickButton; its error goes to the
// exception sink. The factory returns a null printer to provoke that.
TEST_F(ComponentsTest, ButtonFailuresGoToTheExceptionHandler) {
  std::vector<std::string> shown;
  auto previousSink = vcl::SetExceptionSink([&](const std::exception& e) { shown.push_back(e.what()); });
  SetPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
  editBar->ClickButton(tcPrint);
  // Restored before the check, since the sink refers to the local list.
  vcl::SetExceptionSink(previousSink);
  EXPECT_EQ(shown, (std::vector<std::string>{"No printer is installed"}));
}

TEST_F(ComponentsTest, EditButtonsActOnTheDocument) {
  doc->InsertText("hello");
  doc->SelectAll();
  editBar->ClickButton(tcCopy);
  // Moving the caret also drops the selection; otherwise the paste would replace "hello" instead
  // of following it.
  doc->SetCaretPosition(5);
  editBar->ClickButton(tcPaste);
  EXPECT_EQ(doc->PlainText(), "hellohello");
  doc->SelectAll();
  editBar->ClickButton(tcCut);
  EXPECT_EQ(doc->PlainText(), "");
  editBar->ClickButton(tcUndo);
  EXPECT_EQ(doc->PlainText(), "hellohello");
}

// The document can go before its owner and its bound components. They must drop their pointers to
// it, after which a click is a no-op rather than an error.
TEST_F(ComponentsTest, DestroyingTheDocumentFirstUnbindsItsComponents) {
  delete doc;
  doc = nullptr;
  EXPECT_EQ(preview->MemoWriter(), nullptr);
  EXPECT_EQ(editBar->MemoWriter(), nullptr);
  editBar->ClickButton(tcPrintPreview);  // nothing to act on, no crash
}

TEST(Gauge, IgnoresRepeatedAndOutOfRangeValues) {
  TUdcGauge g(nullptr);
  struct Step {
    int set, shown, changes;
  };
  // Out-of-range values are ignored, not clamped: -1 leaves 100 showing where clamping would give
  // 0. The change count rises only when the shown value does change, so the second 100 adds
  // nothing.
  const Step steps[] = {{50, 50, 1}, {75, 75, 2}, {100, 100, 3}, {100, 100, 3},
                        {125, 100, 3}, {200, 100, 3}, {-1, 100, 3}, {33, 33, 4}, {0, 0, 5}};
  for (const Step& s : steps) {
    g.SetProgress(s.set);
    EXPECT_EQ(g.Progress(), s.shown) << s.set;
    EXPECT_EQ(g.ChangeCount(), s.changes) << s.set;
  }
}

// Stops are shown in twips, 1440 to the inch: 0.7 gives 1008 and 2.2 gives 3168. Clearing the
// second paragraph leaves the first one's stops alone, so they return with the caret.
TEST(Ruler, ShowsTheTabsOfTheCaretsParagraph) {
  TUdcMWPStandard doc(nullptr);
  TUdcRuler ruler(nullptr);
  ruler.SetMemoWriter(&doc);
  doc.AddTabStop(tabLeft, 0.7f);
  doc.AddTabStop(tabLeft, 2.2f);
  EXPECT_EQ(ruler.ShownTabs(), (std::vector<int>{1008, 3168}));
  doc.NewParagraph();
  doc.ClearParagraphTabs();
  EXPECT_TRUE(ruler.ShownTabs().empty());
  doc.SetCaretPosition(0);
  EXPECT_EQ(ruler.ShownTabs(), (std::vector<int>{1008, 3168}));
  // The ruler's unit also decides the grid to which the document snaps new stops.
  ruler.SetUnits(ruCentimeters);
  doc.AddTabStop(tabLeft, 1.0f);  // 1440 twips on the quarter-centimetre grid
  EXPECT_EQ(doc.TabTable().back().Twips % ruler.GridTwips(), 0);
}

// The panel follows each change of the document without a refresh call. The clock is only checked
// for being non-empty, as its text depends on the time.
TEST(StatusPanel, FollowsTheDocument) {
  TUdcMWPStandard doc(nullptr);
  TUdcStatusPanel panel(nullptr);
  panel.SetMemoWriter(&doc);
  EXPECT_EQ(panel.MessageText(), "Ready.");
  EXPECT_EQ(panel.ModeText(), "INS");
  doc.SetInsertMode(false);
  EXPECT_EQ(panel.ModeText(), "OVR");
  doc.SetStatusMessage("Printing");
  EXPECT_EQ(panel.MessageText(), "Printing");
  EXPECT_EQ(panel.ClockText(), "");
  panel.SetDisplayClock(true);
  EXPECT_NE(panel.ClockText(), "");
}

}  // namespace
