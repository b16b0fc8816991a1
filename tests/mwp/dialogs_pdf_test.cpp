/*
 * Prints through the print dialog's "PDF file" entry and examines the files that result. Hooks
 * answer the dialogs: the print dialog hook fills in the choices, the save dialog hook names the
 * file, and the message hook answers the question about replacing an existing one. The tests then
 * compare page counts, page contents, the document's printing settings and the files left in a
 * temporary folder. The order matters: choices are checked first, then the file is asked for, and
 * settings change only once nothing has been cancelled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

// The page count pdfinfo reports, -1 when it cannot read the file.
int PdfPageCount(const std::string& pdf) {
  // Error output is dropped, so an unreadable file simply yields no "Pages:" entry. The 6 skips
  // that word and its colon; stoi then passes over the blanks and stops after the digits.
  const std::string info = RunCommand("pdfinfo " + Quote(pdf) + " 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The print dialog on a machine without printers (no printer factory): the
// "PDF file" entry prints into the file the save dialog names.
class PdfPrintTest : public ::testing::Test {
 protected:
  // Done here and not in a constructor because the ASSERT macros return from the function, which a
  // constructor does not allow. The hooks capture this and read answer and fileAnswer when they
  // are called, so a test can change either between two runs.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dialogs.SetMemoWriter(&doc);
    doc.SetFooter("Report footer");
    doc.SetPageNumbering(true);
    doc.SetFooterOnFirst(true);
    doc.SetUpdateDisplay(false);
    for (int i = 0; i < 200; ++i) AddRow(doc, i);
    doc.SetUpdateDisplay(true);
    // The page ranges used by the tests go up to page 4.
    ASSERT_GE(doc.PageCount(), 4);
    SetPrintObserver([this](const std::vector<int>& pages) { printed.push_back(pages); });
    vcl::SetMessageHook([this](const vcl::MessageRecord& m) {
      boxes.push_back(m);
      return answer;
    });
    SetSaveDialogHook([this](const SaveDialogRequest& r, std::string& file, int& index) {
      // Recorded before the answer is considered, so a cancelled file dialog counts as a request
      // too. An empty fileAnswer stands for Cancel.
      requests.push_back(r);
      if (fileAnswer.empty()) return false;
      file = fileAnswer;
      index = 0;
      return true;
    });
  }
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  // Answers the print dialog with the PDF entry and the given choices.
  void ChoosePdf(TPrintDialogState::RangeKind range, const std::string& pages, TToPrint which, int copies) {
    // Captures by copy because the hook runs after this function has returned and its parameters
    // are gone.
    SetPrintDialogHook([=](TPrintDialogState& s) {
      s.Printer = kPdfFilePrinter;
      s.Range = range;
      s.Pages = pages;
      s.ToPrint = which;
      s.Copies = copies;
      return true;
    });
  }
  // Every file of the folder (to see that nothing half-written is left).
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

  // Being the first member, it is destroyed last, after the document and the dialogs.
  HookGuard hooks;
  QTemporaryDir dir;
  TUdcMWPStandard doc{nullptr};
  TMwpDialogs dialogs{nullptr};
  // One entry per print run, each listing the pages in the order they were printed.
  std::vector<std::vector<int>> printed;
  std::vector<vcl::MessageRecord> boxes;
  std::vector<SaveDialogRequest> requests;
  std::string fileAnswer;
  int answer = vcl::mrYes;
};

TEST_F(PdfPrintTest, PdfEntryIsLastAndChosenWithoutPrinters) {
  TPrintDialogState opened;
  SetPrintDialogHook([&](TPrintDialogState& s) {
    // Keeps the state as the dialog was opened with it, then cancels, so nothing is printed or
    // asked.
    opened = s;
    return false;
  });
  EXPECT_FALSE(dialogs.ShowPrintDialog());
  ASSERT_FALSE(opened.Printers.empty());
  EXPECT_EQ(opened.Printers.back(), "PDF file");
  // The preselected entry depends on the machine: only without real printers must it be the PDF
  // one.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    EXPECT_EQ(opened.Printer, "PDF file");
  }

  PrintIntoPdf(Path("printer.pdf"));  // a stand-in printer is chosen instead
  EXPECT_FALSE(dialogs.ShowPrintDialog());
  EXPECT_EQ(opened.Printers.back(), "PDF file");
  EXPECT_NE(opened.Printer, "PDF file");
  EXPECT_TRUE(requests.empty());
}

// Each printed page is compared with the same page of a full print, so a wrong page is noticed
// even when the count is right. Copies are collated: "1,3" twice gives 1, 3, 1, 3, and the even
// pages of "1-4" are 2 and 4.
TEST_F(PdfPrintTest, PrintsTheChosenPagesAndCopiesLikeThePrinter) {
  // The whole document as printed pages, to compare the chosen ones with.
  const std::string whole = Path("whole.pdf");
  doc.PrintToPdf(whole);
  const std::vector<std::string> wholePages = PdfPages(whole);
  ASSERT_EQ(static_cast<int>(wholePages.size()), doc.PageCount());
  std::vector<int> all;
  for (int i = 1; i <= doc.PageCount(); ++i) all.push_back(i);

  struct Case {
    TPrintDialogState::RangeKind range;
    const char* pages;
    TToPrint which;
    int copies;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {TPrintDialogState::rkAll, "", tpAllPagesInRange, 1, all},
      {TPrintDialogState::rkPages, "1,3", tpAllPagesInRange, 2, {1, 3, 1, 3}},
      {TPrintDialogState::rkPages, "1-4", tpEvenPages, 1, {2, 4}},
      {TPrintDialogState::rkCurrent, "", tpAllPagesInRange, 1, {doc.PageOfCaret()}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // A new name for each case keeps the replace question from coming up, which the empty boxes
    // list confirms at the end.
    fileAnswer = Path("out" + std::to_string(n++));  // no extension: ".pdf" is added
    const std::string pdf = fileAnswer + ".pdf";
    ChoosePdf(c.range, c.pages, c.which, c.copies);
    printed.clear();
    EXPECT_TRUE(dialogs.ShowPrintDialog());
    ASSERT_EQ(PdfPageCount(pdf), static_cast<int>(c.expected.size()));
    const std::vector<std::string> got = PdfPages(pdf);
    ASSERT_EQ(got.size(), c.expected.size());
    // Page numbers count from 1, the vector from 0.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], wholePages[static_cast<size_t>(c.expected[i] - 1)]);
    EXPECT_EQ(printed, (std::vector<std::vector<int>>{c.expected}));
    EXPECT_EQ(doc.PrintingInfo().Copies, c.copies);
  }
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].FilterNames, (std::vector<std::string>{"PDF files (*.pdf)"}));
  EXPECT_EQ(requests[0].FilterPatterns, (std::vector<std::string>{"*.pdf"}));
  EXPECT_TRUE(doc.PrinterName().empty());  // the toolbar's Print still uses the system's printer
  EXPECT_TRUE(boxes.empty());
}

// No must leave both the old file and the document's settings as they were, although the dialog
// had already been answered with page 2 and three copies.
TEST_F(PdfPrintTest, ExistingFileIsReplacedOnlyAfterYes) {
  fileAnswer = Path("old.pdf");
  WriteFile(fileAnswer, "old content");
  ChoosePdf(TPrintDialogState::rkPages, "2", tpAllPagesInRange, 3);
  answer = vcl::mrNo;
  EXPECT_FALSE(dialogs.ShowPrintDialog());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Flags, vcl::MB_YESNO | vcl::MB_ICONWARNING);
  EXPECT_NE(boxes[0].Text.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadFile(fileAnswer), "old content");
  EXPECT_EQ(doc.PrintingInfo().Copies, 1);  // No changes nothing
  EXPECT_EQ(doc.PrintingInfo().PageRange, "ALL");
  EXPECT_TRUE(printed.empty());

  answer = vcl::mrYes;
  EXPECT_TRUE(dialogs.ShowPrintDialog());
  // Page 2 in three copies makes a file of three pages. The folder must then hold nothing but the
  // target, not even a hidden temporary file.
  EXPECT_EQ(PdfPageCount(fileAnswer), 3);
  EXPECT_EQ(Files(), QStringList{"old.pdf"});
}

TEST_F(PdfPrintTest, CancelInTheFileDialogPrintsAndChangesNothing) {
  // These values differ from the dialog's answers, so any setting stored before the cancel would
  // show.
  doc.PrintingInfo() = TPrintingInfo{4, "2-3", tpEvenPages, true, false, true};
  ChoosePdf(TPrintDialogState::rkAll, "", tpOddPages, 2);
  fileAnswer.clear();  // Cancel
  EXPECT_FALSE(dialogs.ShowPrintDialog());
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(doc.PrintingInfo().Copies, 4);
  EXPECT_EQ(doc.PrintingInfo().PageRange, "2-3");
  EXPECT_EQ(doc.PrintingInfo().ToPrint, tpEvenPages);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(Files().isEmpty());
}

// No page matches 900-999, and the empty request list proves that the error comes before the file
// dialog opens.
TEST_F(PdfPrintTest, RangeWithoutPagesIsRefusedBeforeTheFileIsAskedFor) {
  ChoosePdf(TPrintDialogState::rkPages, "900-999", tpAllPagesInRange, 1);
  fileAnswer = Path("none.pdf");
  EXPECT_THROW(dialogs.ShowPrintDialog(), EMwpError);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(doc.PrintingInfo().PageRange, "ALL");
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(PdfPrintTest, FailuresAndCancelsLeaveNoHalfWrittenFile) {
  ChoosePdf(TPrintDialogState::rkAll, "", tpAllPagesInRange, 1);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
  // Two ways to make writing fail: a folder that does not exist, and a target name already taken
  // by a directory. The answer is Yes in case the second one raises the replace question.
  for (const std::string& target : {Path("missing/out.pdf"), Path("folder.pdf")}) {
    fileAnswer = target;
    answer = vcl::mrYes;
    try {
      dialogs.ShowPrintDialog();
      ADD_FAILURE() << "no error for " << target;
    } catch (const EMwpError& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot write the PDF file"), std::string::npos) << e.what();
    }
  }
  // Files() lists no directories, so folder.pdf does not count here.
  EXPECT_TRUE(Files().isEmpty());

  // Cancelled in the abort dialog after the first page: the old file stays.
  fileAnswer = Path("kept.pdf");
  WriteFile(fileAnswer, "old content");
  // Returning true cancels the run, here once one page is done. The old content can only survive
  // if the target is left untouched until the new file is complete.
  SetAbortQuery([](int done, int) { return done == 1; });
  dialogs.ShowPrintDialog();
  EXPECT_EQ(ReadFile(fileAnswer), "old content");
  EXPECT_EQ(Files(), QStringList{"kept.pdf"});
  // A cancelled run is not reported to the observer.
  EXPECT_TRUE(printed.empty());
}

}  // namespace
