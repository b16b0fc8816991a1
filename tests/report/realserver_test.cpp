// The whole road with the stand-in server: the sample database opened with
// logon, the report built, saved as Rich Text through the document's Save
// command and printed to PDF, both read back with tools nobody here wrote.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "browser/maindd.h"
#include "platform/actserver/server.h"
#include "platform/mwp/hooks.h"
#include "report/report.h"
#include "tests/mwp/support.h"
#include "tests/report/report_fixture.h"
#include "tests/support/vcltest.h"

namespace {

// unrtf writes each tab as blanks and a line end, and runs of blanks as
// one: read those back as tabs and single blanks.
std::string Normalized(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      size_t j = i;
      while (j < text.size() && text[j] == ' ') ++j;
      // Blanks up to a line end stand for a tab and take the line end with them: "a", three
      // blanks, a line end and "b" give "a", a tab and "b".
      if (j < text.size() && text[j] == '\n') {
        out += '\t';
        i = j;
      } else {
        out += ' ';
        // The loop's own ++i then lands on the first character after the run.
        i = j - 1;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Runs the report against the registered server. SetUp opens a copy of the sample, logs on and
// builds the report. TearDown also runs when an assertion cuts SetUp short, so it must cope with a
// partly finished set-up.
class RealServerTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("demo.dbf").toStdString();
    ASSERT_TRUE(QFile::copy(TESSIVAR_BINARY_DIR "/samples/demo.dbf", QString::fromStdString(path)));
    actserver::RegisterServer();
    ActDatabase = ole::CreateOleObject("ACTOLE.Database");
    // Open gets a copy by reference, so nothing written there can change path, which the expected
    // texts rely on.
    std::string p = path;
    ActDatabase.Exec("Open", ole::ByRef(p));
    std::string user = "Chris Hale";
    ActDatabase.Exec("ValidateUser", ole::ByRef(user), std::string("DEMO"));
    ASSERT_TRUE(ActDatabase.Call("IsOpen").AsBool());
    F_Main = new TF_Main(nullptr);
    F_Main->L_ACT->SetCaption(path);
    F_Report = vcl::NewForm<TF_Report>(F_Main);
    F_Report->FormActivate(F_Report);
    mwp::SetAbortDialogAllowed(false);
  }
  void TearDown() override {
    // These settings are not tied to the window and would carry over to the next test. The save
    // hook holds references to the test's locals and must not outlive it.
    mwp::SetSaveDialogHook({});
    mwp::SetPrinterFactory({});
    mwp::SetAbortDialogAllowed(true);
    // Frees the report window too, since the main window owns it; F_Report only needs resetting.
    delete F_Main;
    F_Main = nullptr;
    F_Report = nullptr;
    if (!ActDatabase.IsEmpty()) ActDatabase.Exec("Close");
    // Releases the server object before the server is unregistered.
    ActDatabase = ole::Variant();
    actserver::UnregisterServer();
    vcltest::ProcessEvents();
    vcltest::VclTest::TearDown();
  }
  QTemporaryDir dir;
  std::string path;
};

TEST_F(RealServerTest, SavedRichTextHoldsTheReportAndItsTabStops) {
  const std::string rtf = dir.filePath("report.rtf").toStdString();
  int asked = 0;
  mwp::SetSaveDialogHook([&](const mwp::SaveDialogRequest& r, std::string& fileName, int& index) {
    ++asked;
    EXPECT_EQ(r.FilterIndex, 0);
    fileName = rtf;
    index = 0;
    return true;
  });
  F_Report->tb_Report->ClickButton(mwp::tcSave);
  EXPECT_EQ(asked, 1);
  const std::string raw = mwptest::ReadFile(rtf);
  ASSERT_FALSE(raw.empty());
  // The stops are checked in the raw file because unrtf turns tabs into blanks. RTF states them in
  // twips, like the fixture's lists of stops.
  EXPECT_NE(raw.find("\\tx1008\\tx3168\\tx5472\\tx7200\\tx8208\\tx9648"), std::string::npos);
  EXPECT_NE(raw.find("\\tx2016\\tx4032\\tx6048"), std::string::npos);

  const std::string text =
      Normalized(mwptest::RunCommand("unrtf --text " + mwptest::Quote(rtf) + " 2>/dev/null"));
  // Expected texts go through Normalized as well, so runs of blanks in the path cannot cause a
  // mismatch.
  for (const std::string& s :
       {"ACT! Definition Report - " + path,
        std::string("Attribute Legend:  I:Indexed, Pop:Has Popup, H:History, S:Sortable, "
                    "Prim:Primary Field, M:Modifiable"),
        std::string("ACT! Contact Fields Definition Report"),
        std::string("ACT! Group Fields Definition Report"),
        std::string("ACT! Users Definition Report"),
        std::string("User Moniker\tUniqueID\tSecurity\tAccess\t\n"),
        std::string("25\tCompany\tCompany\tString\t40\tIHSM\tNone, None, None"),
        std::string("Chris Hale\t")})
    EXPECT_NE(text.find(Normalized(s)), std::string::npos) << s << "\n---\n" << text;

  // A second save writes to the same file without asking.
  F_Report->M_Report->InsertText("x");
  F_Report->tb_Report->ClickButton(mwp::tcSave);
  EXPECT_EQ(asked, 1);
}

TEST_F(RealServerTest, EveryPrintedPageCarriesTheFooterAndItsNumber) {
  const std::string pdf = dir.filePath("report.pdf").toStdString();
  mwptest::PrintIntoPdf(pdf);
  F_Report->tb_Report->ClickButton(mwp::tcPrint);
  const std::vector<std::string> pages = mwptest::PdfPages(pdf);
  // With a single page, a check of every page would prove little.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(static_cast<int>(pages.size()), F_Report->M_Report->PageCount());
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string& page = pages[i];
    // Exactly one match: the title on the first page is worded differently, so only the footer
    // counts.
    EXPECT_EQ(Occurrences(page, "ACT! Field Definitions Report, by Marrowick - " + path), 1u)
        << "page " << i + 1 << ":\n"
        << page;
    // The page number stands at the right end of the footer line.
    const size_t footer = page.find("by Marrowick - ");
    ASSERT_NE(footer, std::string::npos);
    const size_t lineEnd = page.find('\n', footer);
    // With no line end after the footer the length becomes huge and substr stops at the end of the
    // page.
    std::string line = page.substr(footer, lineEnd - footer);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const std::string number = std::to_string(i + 1);
    ASSERT_GE(line.size(), number.size());
    // Page 12 compares the last two characters. The path before the number ends in .dbf, so the
    // digits cannot come from it.
    EXPECT_EQ(line.substr(line.size() - number.size()), number) << line;
  }
}

}  // namespace
