/*
 * Prints documents to PDF, turns the result back into text with pdftotext and checks pages,
 * footers, line wrapping and the choice of pages. One path calls PrintToPdf directly; the other
 * runs PrintDocument with a printer factory that writes a PDF and an observer that records the
 * page numbers. Page lists are also tested on their own through SelectPages, without a document.
 * Hooks must be in place before PrintDocument is called, and the fixture's guard clears them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/mwp/internal.h"
#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

class PrintTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body; in a constructor it could not be used, since it
  // returns from the function.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  void Fill(int rows) {
    doc.SetUpdateDisplay(false);
    // Six stops serve the six tabs between the seven cells that AddRow writes.
    for (float p : {0.7f, 2.2f, 3.8f, 5.0f, 5.7f, 6.7f}) doc.AddTabStop(tabLeft, p);
    for (int i = 0; i < rows; ++i) AddRow(doc, i);
    doc.SetUpdateDisplay(true);
  }
  // Prints to a PDF through the injectable printer; returns its pages' text.
  std::vector<std::string> PrintViaTarget() {
    const std::string pdf = Path("printed.pdf");
    PrintIntoPdf(pdf);
    // The observer writes into the fixture, so a job that throws or is cancelled leaves the
    // earlier value of printed in place. An exception from PrintDocument passes through to the
    // caller, which the tests for bad settings rely on.
    SetPrintObserver([this](const std::vector<int>& pages) { printed = pages; });
    doc.PrintDocument();
    return PdfPages(pdf);
  }
  HookGuard hooks;
  QTemporaryDir dir;
  TUdcMWPStandard doc{nullptr};
  std::vector<int> printed;
};

TEST_F(PrintTest, EveryPageCarriesTheFooterAndItsNumber) {
  Fill(200);
  doc.SetFooter("Definitions Report - db.dbf");
  doc.FooterFont().Style = vcl::fsBold | vcl::fsItalic;
  doc.SetPageNumbering(true);
  doc.SetFooterOnFirst(true);
  const int count = doc.PageCount();
  ASSERT_GE(count, 3);
  const std::string pdf = Path("all.pdf");
  doc.PrintToPdf(pdf);
  const auto pages = PdfPages(pdf);
  ASSERT_EQ(static_cast<int>(pages.size()), count);
  // Starts below row 0, so the first page passes the same "greater than" check as the others.
  int firstRowSeen = -1;
  for (int i = 0; i < count; ++i) {
    const std::string last = LastLine(pages[static_cast<size_t>(i)]);
    EXPECT_NE(last.find("Definitions Report - db.dbf"), std::string::npos) << "page " << i + 1 << ": " << last;
    // Reads back as many characters as the number has digits: on page 12 it compares the last two
    // visible characters with "12", not just the "2".
    EXPECT_EQ(last.substr(last.find_last_not_of(' ') + 1 - std::to_string(i + 1).size()), std::to_string(i + 1))
        << last;
    // Rows are cut at page ends, not lost: each page starts with the row after the last one before.
    const std::string& text = pages[static_cast<size_t>(i)];
    const auto at = text.find("cell");
    ASSERT_NE(at, std::string::npos);
    // stoi stops at the underscore, so "cell57_0" gives 57.
    const int row = std::stoi(text.substr(at + 4));
    EXPECT_GT(row, firstRowSeen);
    firstRowSeen = row;
  }
  const std::string all = [&] {
    std::string s;
    for (auto& p : pages) s += p;
    return s;
  }();
  // Looks for the seventh cell of a row at the start, in the middle and at the end, so a row cut
  // off at the right would show up as well.
  for (int r : {0, 57, 199}) EXPECT_NE(all.find("cell" + std::to_string(r) + "_6"), std::string::npos) << r;
}

// FooterOnFirst is not set here: the test also pins that it is off by default.
TEST_F(PrintTest, FooterOnFirstFalseLeavesTheFirstPageBare) {
  Fill(120);
  doc.SetFooter("FOOTERTEXT");
  doc.SetPageNumbering(true);
  const std::string pdf = Path("first.pdf");
  doc.PrintToPdf(pdf);
  const auto pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].find("FOOTERTEXT"), std::string::npos);
  EXPECT_NE(pages[1].find("FOOTERTEXT"), std::string::npos);
}

TEST_F(PrintTest, LinesWrapAtThePageWidthNotTheWindow) {
  doc.SetBounds(0, 0, 200, 100);
  doc.Widget()->show();
  // Clears the document first, so the count belongs to the words of this call, which form a single
  // paragraph.
  auto linesOf = [&](int words) {
    doc.Clear();
    std::string text;
    for (int i = 0; i < words; ++i) text += "word" + std::to_string(i) + " ";
    doc.InsertText(text);
    QTextDocument* td = doc.TextDocument();
    td->documentLayout();  // the view's layout
    return td->begin().layout()->lineCount();
  };
  EXPECT_EQ(linesOf(12), 1);  // far wider than the 200-pixel window
  const int lines = linesOf(80);
  EXPECT_GE(lines, 3);  // but wrapped at the 10-inch text width
  // Zooming the view scales the text and the wrap width alike: lines break
  // at the same words (small sizes are hinted, so 50 % may differ by a word).
  const int secondLine = doc.TextDocument()->begin().layout()->lineAt(1).textStart();
  for (int zoom : {50, 200, 400}) {
    doc.SetMagnification(zoom);
    QTextLayout* layout = doc.TextDocument()->begin().layout();
    // textStart counts characters from the start of the paragraph. A word such as "word12" takes
    // seven with its blank, so a tolerance of 8 lets the break move by one word at 50 %.
    EXPECT_NEAR(layout->lineAt(1).textStart(), secondLine, zoom < 100 ? 8 : 0) << zoom;
  }
  doc.SetMagnification(100);
  const double h100 = doc.TextDocument()->begin().layout()->lineAt(0).height();
  doc.SetMagnification(200);
  EXPECT_NEAR(doc.TextDocument()->begin().layout()->lineAt(0).height(), 2 * h100, 2.0);
  doc.SetMagnification(100);
  const std::string pdf = Path("wrap.pdf");
  doc.PrintToPdf(pdf);
  const auto pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("word79"), std::string::npos);
}

struct RangeCase {
  const char* range;
  TToPrint which;
  std::vector<int> pages;  // of a 7-page document with the caret on page 3
};

class PageRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRangeTest, SelectsThePages) {
  const RangeCase& c = GetParam();
  // The last two arguments are the document's page count and the page that CURRENT stands for.
  EXPECT_EQ(SelectPages(c.range, c.which, 7, 3), c.pages);
}

// Ranges are clipped to the document (5-12 ends at 7), blanks are ignored, and the result is
// sorted without duplicates. Odd and even go by page number, not by place in the list: 2-7 with
// odd pages gives 3, 5, 7 and not 2, 4, 6.
INSTANTIATE_TEST_SUITE_P(
    Forms, PageRangeTest,
    ::testing::Values(RangeCase{"ALL", tpAllPagesInRange, {1, 2, 3, 4, 5, 6, 7}},
                      RangeCase{"all", tpOddPages, {1, 3, 5, 7}},
                      RangeCase{"ALL", tpEvenPages, {2, 4, 6}},
                      RangeCase{"CURRENT", tpAllPagesInRange, {3}},
                      RangeCase{"1,3,5-12", tpAllPagesInRange, {1, 3, 5, 6, 7}},
                      RangeCase{" 5-6 , 2 ", tpAllPagesInRange, {2, 5, 6}},
                      RangeCase{"2-7", tpOddPages, {3, 5, 7}},
                      RangeCase{"1,1,1", tpAllPagesInRange, {1}}));

TEST(PageRangeErrors, BadListsAndEmptySelectionsAreClearErrors) {
  for (const char* bad : {"1,,3", "3-1", "0", "x", "1-", "-2", "1;2", "2-3-4"}) {
    EXPECT_THROW(SelectPages(bad, tpAllPagesInRange, 7, 1), EMwpError) << bad;
    EXPECT_FALSE(ValidPageList(bad)) << bad;
  }
  // The list is well formed, but clipping to 7 pages leaves nothing. An empty choice throws, so a
  // caller never gets an empty list for it; the same goes for the even pages of a one-page
  // document.
  EXPECT_THROW(SelectPages("9-12", tpAllPagesInRange, 7, 1), EMwpError);  // nothing in the document
  EXPECT_THROW(SelectPages("ALL", tpEvenPages, 1, 1), EMwpError);
}

TEST_F(PrintTest, PrintDocumentPrintsTheChosenPagesAndCopies) {
  Fill(200);
  doc.SetPageNumbering(true);
  doc.SetFooterOnFirst(true);
  ASSERT_GE(doc.PageCount(), 4);
  doc.PrintingInfo().PageRange = "2-4";
  doc.PrintingInfo().ToPrint = tpEvenPages;
  doc.PrintingInfo().Copies = 2;
  const auto pages = PrintViaTarget();
  // The range 2-4 is filtered to 2 and 4, then the whole set is repeated for the second copy: 2,
  // 4, 2, 4 rather than 2, 2, 4, 4.
  EXPECT_EQ(printed, (std::vector<int>{2, 4, 2, 4}));
  ASSERT_EQ(pages.size(), 4u);
  const char* numbers[] = {"2", "4", "2", "4"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(LastLine(pages[i]).back(), numbers[i][0]);
}

TEST_F(PrintTest, TheAbortDialogCancelsBetweenPages) {
  Fill(200);
  std::vector<std::pair<int, int>> asked;
  // Asked before the first page with 0 done and again after a page is finished; returning true
  // stops the job, here with two pages done.
  SetAbortQuery([&](int done, int total) {
    asked.emplace_back(done, total);
    return done == 2;
  });
  const auto pages = PrintViaTarget();
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, doc.PageCount()}, {1, doc.PageCount()}, {2, doc.PageCount()}}));
  EXPECT_TRUE(printed.empty());  // a cancelled job does not count as printed
  doc.PrintingInfo().UseAbortDialog = false;
  asked.clear();
  // The query is still set and would cancel at 2, so a full page count shows that it was not
  // consulted.
  EXPECT_EQ(static_cast<int>(PrintViaTarget().size()), doc.PageCount());
  EXPECT_TRUE(asked.empty());
}

TEST_F(PrintTest, CurrentPageIsThePageHoldingTheCaret) {
  Fill(200);
  const int last = doc.PageCount();
  // Filling leaves the caret behind the last row, hence on the last page.
  EXPECT_EQ(doc.PageOfCaret(), last);
  doc.SetCaretPosition(0);
  EXPECT_EQ(doc.PageOfCaret(), 1);
  // A position far beyond the text is taken as its end.
  doc.SetCaretPosition(1 << 30);
  doc.PrintingInfo().PageRange = "CURRENT";
  PrintViaTarget();
  EXPECT_EQ(printed, (std::vector<int>{last}));
}

TEST_F(PrintTest, BadRangeOrCopiesPrintNothing) {
  Fill(5);
  doc.PrintingInfo().PageRange = "1-x";
  EXPECT_THROW(PrintViaTarget(), EMwpError);
  // The range is made valid again so that the zero copies are the sole cause of the second error.
  doc.PrintingInfo().PageRange = "ALL";
  doc.PrintingInfo().Copies = 0;
  EXPECT_THROW(PrintViaTarget(), EMwpError);
  EXPECT_TRUE(printed.empty());
}

TEST_F(PrintTest, WithoutAPrinterPrintDocumentSaysSo) {
  // This test installs no PDF printer, so with a real printer present it would put a page on
  // paper.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Fill(1);
  try {
    doc.PrintDocument();
    FAIL() << "printed without a printer";
  } catch (const EMwpError& e) {
    EXPECT_STREQ(e.what(), "No printer is installed");
  }
}

TEST_F(PrintTest, PdfToAnUnwritablePlaceFailsCleanly) {
  Fill(3);
  EXPECT_THROW(doc.PrintToPdf(Path("missing/dir/out.pdf")), EMwpError);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("missing/dir/out.pdf"))));
}

}  // namespace
