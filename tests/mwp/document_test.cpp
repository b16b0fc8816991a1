/*
 * Tests the document on its own: default settings, character formats, tab stops, caret, undo,
 * overwrite mode and building with the display off. Text goes in at the caret with the current
 * format, and the tests read it back as paragraphs made of runs, each run a stretch of equal
 * formatting. Tab stops live in two places that the tests keep apart: a table for the whole
 * document and a list in each paragraph.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/mwp/internal.h"
#include "support.h"

using namespace mwp;
using mwptest::AddRow;

namespace {

// GoogleTest builds a new fixture for each test, so every one starts from an empty document with
// default settings.
class DocumentTest : public ::testing::Test {
 protected:
  TUdcMWPStandard doc{nullptr};
};

TEST_F(DocumentTest, DefaultsMatchTheReportPage) {
  EXPECT_EQ(doc.Orientation(), poLandscape);
  EXPECT_EQ(doc.PaperType(), ptLetter);
  EXPECT_FLOAT_EQ(doc.PageWidth(), 11.0f);
  EXPECT_FLOAT_EQ(doc.PageHeight(), 8.5f);
  // Only the sums of the margins are fixed here: 1 inch across and 1.5 down leave a text area of
  // 10 by 7 inches.
  EXPECT_FLOAT_EQ(doc.PageWidth() - doc.LeftMargin() - doc.RightMargin(), 10.0f);
  EXPECT_FLOAT_EQ(doc.PageHeight() - doc.TopMargin() - doc.BottomMargin(), 7.0f);
  EXPECT_EQ(doc.Font().Name, "Times New Roman");
  EXPECT_EQ(doc.Font().Size(), 10);
  EXPECT_EQ(doc.FooterFont().Name, "Times New Roman");
  EXPECT_EQ(doc.FooterFont().Size(), 8);
  EXPECT_FALSE(doc.FooterOnFirst());
  EXPECT_FALSE(doc.PageNumbering());
  EXPECT_EQ(doc.PageNumberAlignment(), taRightJustify);
  EXPECT_EQ(doc.StatusMessage(), "Ready.");
  EXPECT_EQ(doc.Color(), vcl::clWhite);
  EXPECT_EQ(doc.Cursor(), vcl::crIBeam);
  EXPECT_EQ(doc.CaretWidth(), 2);
  EXPECT_EQ(doc.Magnification(), 100);
  EXPECT_EQ(doc.ScrollBars(), ssBoth);
  EXPECT_EQ(doc.PrintingInfo().Copies, 1);
  EXPECT_EQ(doc.PrintingInfo().PageRange, "ALL");
  EXPECT_TRUE(doc.PrintingInfo().UseFooter);
  EXPECT_FALSE(doc.PrintingInfo().UseHeader);
  EXPECT_TRUE(doc.PrintingInfo().UseAbortDialog);
  EXPECT_EQ(doc.Filter(),
            "Rich Text Format (*.rtf)|*.rtf|HyperText Markup Language (*.htm)|*.htm|"
            "Plain text (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_EQ(doc.LastExtension(), 0);
  EXPECT_TRUE(doc.FileName().empty());
}

// The style number is a set of bits: 1 is bold, 2 italic, and 5 bold with underline. Each setting
// holds until it is changed, so "A" keeps Arial and the colour of the title. The tab has the same
// format as "A" and joins its run.
TEST_F(DocumentTest, FormatsApplyOnlyToTextInsertedAfterTheCall) {
  doc.SetCurrentFontStyle(1);
  doc.SetCurrentFontName("Arial");
  doc.SetCurrentFontSize(12);
  doc.SetCurrentTextColor(0x800000);
  doc.InsertText("Title");
  doc.SetCurrentFontStyle(5);  // bold and underlined
  doc.SetCurrentFontSize(10);
  doc.InsertText("A");
  doc.InsertTab();
  doc.SetCurrentFontStyle(2);
  doc.SetCurrentTextColor(0);
  doc.SetCurrentFontName("Courier New");
  doc.InsertText("B");
  const auto paras = doc.Paragraphs();
  ASSERT_EQ(paras.size(), 1u);
  const std::vector<RunInfo> expected = {
      {"Title", "Arial", 12, vcl::fsBold, 0x800000},
      {"A\t", "Arial", 10, vcl::fsBold | vcl::fsUnderline, 0x800000},
      {"B", "Courier New", 10, vcl::fsItalic, 0},
  };
  EXPECT_EQ(paras[0].runs, expected);
  EXPECT_EQ(doc.PlainText(), "TitleA\tB");
}

// Inserting "b" at position 1 moves the caret to 2, directly behind the new text and not to the
// end of the document.
TEST_F(DocumentTest, InsertTextLeavesTheCaretBehindItAndWritesAtTheCaret) {
  doc.InsertText("ac");
  EXPECT_EQ(doc.CaretPosition(), 2);
  doc.SetCaretPosition(1);
  doc.InsertText("b");
  EXPECT_EQ(doc.CaretPosition(), 2);
  EXPECT_EQ(doc.PlainText(), "abc");
}

TEST_F(DocumentTest, NewParagraphCarriesStopsAndCharacterFormat) {
  doc.AddTabStop(tabLeft, 0.7f);
  doc.AddTabStop(tabLeft, 2.2f);
  doc.SetCurrentFontStyle(1);
  doc.SetCurrentFontName("Arial");
  doc.SetCurrentFontSize(8);
  doc.InsertText("one");
  doc.NewParagraph();
  doc.InsertText("two");
  doc.NewParagraph();
  const auto paras = doc.Paragraphs();
  ASSERT_EQ(paras.size(), 3u);  // the last paragraph end opens an empty one
  for (const auto& p : paras) EXPECT_EQ(p.tabStopsTwips, (std::vector<int>{1008, 3168}));
  EXPECT_EQ(paras[1].runs, (std::vector<RunInfo>{{"two", "Arial", 8, vcl::fsBold, 0}}));
  EXPECT_TRUE(paras[2].runs.empty());
  EXPECT_EQ(doc.PlainText(), "one\ntwo\n");
}

// Positions are in twips, 1440 to the inch, on a grid of 144. So 1.04 inches is 1498 twips, or
// 10.4 steps, and goes down to 1440, while 1.06 is 10.6 steps and goes up to 1584. Two stops are
// equal when kind and snapped position agree.
TEST_F(DocumentTest, TabTableReusesEqualStopsAndSnapsToTheGrid) {
  struct Case {
    TTabType kind;
    float inches;
    int twips;
  };
  const Case cases[] = {
      {tabLeft, 0.7f, 1008}, {tabLeft, 2.2f, 3168}, {tabLeft, 0.7f, 1008},  // reused
      {tabRight, 0.7f, 1008},                                               // other kind: new place
      {tabLeft, 1.04f, 1440},                                               // 1498 twips snaps to 1440
      {tabLeft, 1.06f, 1584},                                               // 1526 twips snaps to 1584
  };
  for (const Case& c : cases) doc.AddTabStop(c.kind, c.inches);
  const std::vector<TTabStop> expected = {
      {tabLeft, 1008}, {tabLeft, 3168}, {tabRight, 1008}, {tabLeft, 1440}, {tabLeft, 1584}};
  EXPECT_EQ(doc.TabTable(), expected);
  // One stop per position in the paragraph, sorted.
  EXPECT_EQ(doc.CurrentParagraphTabs(), (std::vector<int>{1008, 1440, 1584, 3168}));
}

// The loop fills 0.1 to 3.1 inches, each on a grid step of its own. A stop already in the table is
// still accepted when it is full; a new one throws and leaves the table as it was.
TEST_F(DocumentTest, TabTableHoldsAtMost31Stops) {
  for (int i = 1; i <= TUdcMWPStandard::MaxTabStops; ++i) doc.AddTabStop(tabLeft, i * 0.1f);
  EXPECT_EQ(doc.TabTable().size(), 31u);
  doc.AddTabStop(tabLeft, 0.5f);  // already there: no new place needed
  EXPECT_THROW(doc.AddTabStop(tabLeft, 3.2f), EMwpError);
  EXPECT_EQ(doc.TabTable().size(), 31u);
  doc.ClearAllTabs();
  EXPECT_NO_THROW(doc.AddTabStop(tabLeft, 3.2f));
  // 3.2 inches are 4608 twips, and the table starts again from its first place.
  EXPECT_EQ(doc.TabTable(), (std::vector<TTabStop>{{tabLeft, 4608}}));
}

TEST_F(DocumentTest, BadTabStopPositionsAreRefused) {
  // NaN is in the list because each ordered comparison with it is false: a check that only looks
  // for values too small or too large would let it through.
  for (float bad : {-0.1f, 100.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_THROW(doc.AddTabStop(tabLeft, bad), EMwpError) << bad;
  EXPECT_TRUE(doc.TabTable().empty());
}

// The second new paragraph leaves an empty one behind with the old stops. Clearing then touches
// only the third, where the caret is, and its new stops pass on to the fourth. The table keeps all
// five positions throughout.
TEST_F(DocumentTest, ClearAllTabsEmptiesTheTableClearParagraphTabsKeepsIt) {
  for (float p : {0.7f, 2.2f, 3.8f}) doc.AddTabStop(tabLeft, p);
  doc.InsertText("fields");
  doc.NewParagraph();
  doc.NewParagraph();
  doc.ClearParagraphTabs();
  EXPECT_EQ(doc.TabTable().size(), 3u);
  for (float p : {1.4f, 2.8f}) doc.AddTabStop(tabLeft, p);
  doc.InsertText("users");
  doc.NewParagraph();
  auto paras = doc.Paragraphs();
  ASSERT_EQ(paras.size(), 4u);
  EXPECT_EQ(paras[0].tabStopsTwips, (std::vector<int>{1008, 3168, 5472}));
  EXPECT_EQ(paras[1].tabStopsTwips, (std::vector<int>{1008, 3168, 5472}));
  EXPECT_EQ(paras[2].tabStopsTwips, (std::vector<int>{2016, 4032}));
  EXPECT_EQ(paras[3].tabStopsTwips, (std::vector<int>{2016, 4032}));
  EXPECT_EQ(doc.TabTable().size(), 5u);

  // Empties the table and the stops of the caret's paragraph, here the last one.
  doc.ClearAllTabs();
  EXPECT_TRUE(doc.TabTable().empty());
  paras = doc.Paragraphs();
  EXPECT_TRUE(paras[3].tabStopsTwips.empty());
  EXPECT_EQ(paras[0].tabStopsTwips.size(), 3u);  // other paragraphs keep theirs
}

// The content has to be readable while the display is still off, and turning it on must not alter
// it. Each of the 200 rows ends its paragraph, hence 201 with the empty last one.
TEST_F(DocumentTest, BuildingWithDisplayOffKeepsContentAndCaret) {
  doc.SetUpdateDisplay(false);
  doc.AddTabStop(tabLeft, 0.7f);
  for (int i = 0; i < 200; ++i) AddRow(doc, i);
  EXPECT_EQ(doc.Paragraphs().size(), 201u);
  doc.SetUpdateDisplay(true);
  EXPECT_EQ(doc.Paragraphs().size(), 201u);
  // Caret positions count UTF-16 units as Qt does, so the text is converted first; the byte length
  // would differ for characters beyond ASCII.
  EXPECT_EQ(doc.CaretPosition(), static_cast<int>(QString::fromStdString(doc.PlainText()).size()));
  doc.InsertText("end");  // the caret went on where the build left it
  EXPECT_EQ(doc.Paragraphs().back().runs.at(0).text, "end");
  EXPECT_EQ(doc.Paragraphs().back().tabStopsTwips, (std::vector<int>{1008}));
}

// The widget is shown first, so that there is a view that could ask for a layout. A block whose
// layout has no lines has not been laid out; a middle block and the last are sampled, as laying
// out each of 50,000 would make long reports slow to build.
TEST_F(DocumentTest, NothingIsLaidOutWhileDisplayIsOff) {
  doc.SetBounds(0, 0, 400, 300);
  doc.Widget()->show();
  doc.SetUpdateDisplay(false);
  for (int i = 0; i < 50000; ++i) {
    doc.InsertText("paragraph " + std::to_string(i));
    doc.NewParagraph();
  }
  QTextDocument* td = doc.TextDocument();
  EXPECT_EQ(td->blockCount(), 50001);
  EXPECT_EQ(td->findBlockByNumber(25000).layout()->lineCount(), 0);
  EXPECT_EQ(td->lastBlock().layout()->lineCount(), 0);
  doc.SetUpdateDisplay(true);
  // Lets pending paint and layout events run before the first block is examined.
  QApplication::processEvents();
  EXPECT_EQ(td->firstBlock().layout()->lineCount(), 1);  // laid out for the view
}

// How many steps the typing takes to undo is not fixed, so the loop goes on until the second
// paragraph's text is gone or nothing is left to undo.
TEST_F(DocumentTest, UndoRevertsTheLastChange) {
  doc.InsertText("kept");
  doc.NewParagraph();
  doc.InsertText("typed");
  ASSERT_TRUE(doc.CanUndo());
  while (doc.PlainText() != "kept\n" && doc.CanUndo()) doc.Undo();
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix; undoing too far would fail it.
  EXPECT_EQ(doc.PlainText().rfind("kept", 0), 0u);
}

// With overwrite on, "x" replaces the "a"; after the second press of Insert, "y" goes in between
// and moves the rest along.
TEST_F(DocumentTest, InsertKeyTogglesOverwrite) {
  doc.InsertText("abc");
  doc.SetCaretPosition(0);
  // Sends the key straight to the view, which needs no focus. sendEvent returns only after the
  // event is handled, so the event can live on the stack.
  auto press = [&](int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(doc.View(), &e);
  };
  press(Qt::Key_Insert);
  EXPECT_FALSE(doc.InsertMode());
  press(Qt::Key_X, "x");
  EXPECT_EQ(doc.PlainText(), "xbc");
  press(Qt::Key_Insert);
  EXPECT_TRUE(doc.InsertMode());
  press(Qt::Key_Y, "y");
  EXPECT_EQ(doc.PlainText(), "xybc");
  // Typed text has the document's font.
  // The paragraphs are held: a loop over a part of the temporary would read
  // freed memory.
  const std::vector<ParagraphInfo> paragraphs = doc.Paragraphs();
  for (const RunInfo& r : paragraphs[0].runs) {
    EXPECT_EQ(r.fontName, "Times New Roman");
    EXPECT_EQ(r.sizePt, 10);
  }
}

// A refused size or name must also leave the current format unchanged, as the text typed
// afterwards still has size 10.
TEST_F(DocumentTest, FormatOperationsRejectBadValues) {
  EXPECT_THROW(doc.SetCurrentFontSize(0), EMwpError);
  EXPECT_THROW(doc.SetCurrentFontName(""), EMwpError);
  doc.InsertText("x");
  EXPECT_EQ(doc.Paragraphs()[0].runs[0].sizePt, 10);
}

}  // namespace
