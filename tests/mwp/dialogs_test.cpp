/*
 * Checks how answers in the print dialog become the document's printing settings and a print run.
 * A hook plays the user: it receives the dialog's state, changes it, and returns true for OK or
 * false for Cancel. Only a valid answer confirmed with OK may be stored and printed, and an
 * observer records the pages of each run.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

// Each test starts with 200 rows, the caret behind them, and output directed into a PDF file in a
// temporary folder.
class PrintDialogTest : public ::testing::Test {
 protected:
  PrintDialogTest() {
    dialogs.SetMemoWriter(&doc);
    doc.SetUpdateDisplay(false);
    for (int i = 0; i < 200; ++i) AddRow(doc, i);
    doc.SetUpdateDisplay(true);
    const std::string pdf = dir.filePath("out.pdf").toStdString();
    PrintIntoPdf(pdf);
    SetPrintObserver([this](const std::vector<int>& pages) { printed.push_back(pages); });
  }
  HookGuard hooks;
  QTemporaryDir dir;
  TUdcMWPStandard doc{nullptr};
  TMwpDialogs dialogs{nullptr};
  std::vector<std::vector<int>> printed;
};

// The dialog opens with the stored 3 copies and its answer replaces them. Both pages of "1,3" are
// odd, so the filter drops neither, and two collated copies give 1, 3, 1, 3.
TEST_F(PrintDialogTest, OkStoresTheChoicesAndPrints) {
  doc.PrintingInfo().Copies = 3;
  int openedWith = 0;
  SetPrintDialogHook([&](TPrintDialogState& s) {
    openedWith = s.Copies;
    EXPECT_EQ(s.Range, TPrintDialogState::rkAll);
    EXPECT_EQ(s.ToPrint, tpAllPagesInRange);
    s.Copies = 2;
    s.Range = TPrintDialogState::rkPages;
    s.Pages = "1,3";
    s.ToPrint = tpOddPages;
    return true;
  });
  EXPECT_TRUE(dialogs.ShowPrintDialog());
  EXPECT_EQ(openedWith, 3);
  EXPECT_EQ(doc.PrintingInfo().Copies, 2);
  EXPECT_EQ(doc.PrintingInfo().PageRange, "1,3");
  EXPECT_EQ(doc.PrintingInfo().ToPrint, tpOddPages);
  EXPECT_TRUE(doc.PrintingInfo().UseFooter);
  EXPECT_TRUE(doc.PrintingInfo().UseAbortDialog);
  EXPECT_EQ(printed, (std::vector<std::vector<int>>{{1, 3, 1, 3}}));
}

TEST_F(PrintDialogTest, RangeKindsBecomePageRangeTexts) {
  struct Case {
    TPrintDialogState::RangeKind kind;
    const char* stored;
  };
  for (Case c : {Case{TPrintDialogState::rkAll, "ALL"}, Case{TPrintDialogState::rkCurrent, "CURRENT"}}) {
    // Neither expected text, so each pass proves that the range was really stored.
    doc.PrintingInfo().PageRange = "7";
    SetPrintDialogHook([&](TPrintDialogState& s) {
      s.Range = c.kind;
      return true;
    });
    dialogs.ShowPrintDialog();
    EXPECT_EQ(doc.PrintingInfo().PageRange, c.stored);
  }
  EXPECT_EQ(printed.back(), (std::vector<int>{doc.PageOfCaret()}));
}

// The hook edits the state before cancelling; those edits must not reach the document.
TEST_F(PrintDialogTest, CancelChangesAndPrintsNothing) {
  doc.PrintingInfo() = TPrintingInfo{4, "2-3", tpEvenPages, true, false, true};
  SetPrintDialogHook([](TPrintDialogState& s) {
    s.Copies = 9;
    s.Range = TPrintDialogState::rkCurrent;
    return false;
  });
  EXPECT_FALSE(dialogs.ShowPrintDialog());
  EXPECT_EQ(doc.PrintingInfo().Copies, 4);
  EXPECT_EQ(doc.PrintingInfo().PageRange, "2-3");
  EXPECT_EQ(doc.PrintingInfo().ToPrint, tpEvenPages);
  EXPECT_TRUE(printed.empty());
}

TEST_F(PrintDialogTest, BadAnswersAreRefusedBeforeAnythingIsStored) {
  // An empty item in the page list and copy counts just above 100 and below 1. Each must throw and
  // leave the defaults in place, so a check made after storing would fail here.
  for (auto answer : std::vector<std::function<void(TPrintDialogState&)>>{
           [](TPrintDialogState& s) { s.Range = TPrintDialogState::rkPages; s.Pages = "1,,2"; },
           [](TPrintDialogState& s) { s.Copies = 101; },
           [](TPrintDialogState& s) { s.Copies = 0; }}) {
    SetPrintDialogHook([&](TPrintDialogState& s) {
      answer(s);
      return true;
    });
    EXPECT_THROW(dialogs.ShowPrintDialog(), EMwpError);
    EXPECT_EQ(doc.PrintingInfo().PageRange, "ALL");
    EXPECT_EQ(doc.PrintingInfo().Copies, 1);
  }
  EXPECT_TRUE(printed.empty());
}

}  // namespace
