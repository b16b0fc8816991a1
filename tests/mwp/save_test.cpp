/*
 * Saves one small document as Rich Text, HTML and plain text, through SaveToFile or through Save
 * with its dialog, and compares the files' contents. The fixture answers dialogs and message boxes
 * through hooks and counts or records them, so a test sets its answers first, calls Save and then
 * looks at what was asked. The later tests cover what must stay untouched after a refusal, a
 * cancel or a failed write.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Message boxes are recorded and answered with the current value of answer, which a test may
    // change between two saves.
    vcl::SetMessageHook([this](const vcl::MessageRecord& m) {
      boxes.push_back(m);
      return answer;
    });
    doc.SetFooter("Report footer {x}");
    doc.SetPageNumbering(true);
    doc.SetFooterOnFirst(true);
    doc.FooterFont().Style = vcl::fsBold | vcl::fsItalic;
    for (float p : {0.7f, 2.2f}) doc.AddTabStop(tabLeft, p);
    doc.SetCurrentFontStyle(1);
    doc.SetCurrentFontName("Arial");
    doc.SetCurrentFontSize(12);
    // Holds characters that Rich Text must escape (backslash and braces) and ones that HTML must
    // escape (<, > and &), so one text serves the tests of all formats.
    doc.InsertText("Title \\ {braces} <b>&");
    doc.NewParagraph();
    doc.SetCurrentFontStyle(0);
    doc.InsertText("one");
    doc.InsertTab();
    doc.InsertText("two");
    doc.InsertTab();
    doc.InsertText("Zoë €");
    // Ends the second paragraph, so plain text closes with a line end; the empty paragraph that
    // follows adds no further one.
    doc.NewParagraph();
  }
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  // Answers the save dialog with a name and an entry of the filter.
  void AnswerSaveDialog(const std::string& name, int entry, int* openedOn = nullptr) {
    // The lambda copies name and the pointer openedOn, so the int behind the pointer must still
    // exist when Save runs.
    SetSaveDialogHook([=, this](const SaveDialogRequest& r, std::string& file, int& index) {
      ++dialogs;
      if (openedOn) *openedOn = r.FilterIndex;
      EXPECT_EQ(r.FilterNames.size(), 4u);
      file = name;
      index = entry;
      return true;
    });
  }
  HookGuard hooks;
  QTemporaryDir dir;
  TUdcMWPStandard doc{nullptr};
  std::vector<vcl::MessageRecord> boxes;
  int answer = vcl::mrYes;
  int dialogs = 0;
};

TEST_F(SaveTest, RichTextReadsBackWithTextTabsAndFooter) {
  const std::string path = Path("report.rtf");
  doc.SaveToFile(path, sfRichText);
  const std::string rtf = ReadFile(path);
  // Rich Text measures in twips, 1440 to the inch: the stops at 0.7 and 2.2 give 1008 and 3168,
  // and 15840 x 12240 is 11 x 8.5 inches. Font sizes are in half points, so 12 becomes fs24.
  // Characters outside ASCII are written as a decimal code with "?" for readers that do not know
  // it: ë is 235 and € is 8364.
  for (const char* part : {"\\tx1008\\tx3168", "\\landscape", "\\paperw15840", "\\paperh12240", "\\margl720",
                           "\\margb1440", "{\\field{\\*\\fldinst PAGE}", "Title \\\\ \\{braces\\}",
                           "\\fs24", "\\b", "Zo\\u235?", "\\u8364?", "\\footery720"})
    EXPECT_NE(rtf.find(part), std::string::npos) << part;
  const std::string text = RunCommand("unrtf --text " + Quote(path) + " 2>/dev/null");
  EXPECT_NE(text.find("Title \\ {braces} <b>&"), std::string::npos) << text;
  // unrtf shows a tab as blanks and a line end.
  const auto one = text.find("one");
  ASSERT_NE(one, std::string::npos) << text;
  // Skips the three letters of "one" and the blanks after it; the next visible text must be "two".
  EXPECT_EQ(text.find_first_not_of(" \t\n", one + 3), text.find("two")) << text;
  // unrtf leaves headers and footers out, so the footer is checked in the source.
  EXPECT_NE(rtf.find("{\\footer\\pard\\plain\\tqr\\tx14400 {\\f0\\fs16\\b\\i\\cf"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Report footer \\{x\\}"), std::string::npos) << rtf;
}

TEST_F(SaveTest, RichTextFirstPageFooterFollowsFooterOnFirst) {
  // With titlepg the first page takes its own header and footer, which are written empty; without
  // it the normal footer applies to that page too.
  doc.SetFooterOnFirst(false);
  doc.SaveToFile(Path("a.rtf"), sfRichText);
  const std::string without = ReadFile(Path("a.rtf"));
  EXPECT_NE(without.find("\\titlepg{\\headerf\\pard\\par}{\\footerf\\pard\\par}"), std::string::npos);
  doc.SetFooterOnFirst(true);
  doc.SaveToFile(Path("b.rtf"), sfRichText);
  EXPECT_EQ(ReadFile(Path("b.rtf")).find("\\titlepg"), std::string::npos);
  // The search text also matches the start of "{\footerf", so neither kind of footer may remain.
  doc.PrintingInfo().UseFooter = false;
  doc.SaveToFile(Path("c.rtf"), sfRichText);
  EXPECT_EQ(ReadFile(Path("c.rtf")).find("{\\footer"), std::string::npos);
}

TEST_F(SaveTest, HtmlIsEscapedAndPlainTextKeepsTabs) {
  doc.SaveToFile(Path("r.htm"), sfHtml);
  const std::string html = ReadFile(Path("r.htm"));
  EXPECT_NE(html.find("Title \\ {braces} &lt;b&gt;&amp;"), std::string::npos);
  EXPECT_NE(html.find("font-weight: bold"), std::string::npos);
  EXPECT_NE(html.find("one\ttwo\tZoë €"), std::string::npos);
  doc.SaveToFile(Path("r.txt"), sfPlainText);
  EXPECT_EQ(ReadFile(Path("r.txt")), "Title \\ {braces} <b>&\none\ttwo\tZoë €\n");
}

struct FormatCase {
  int entry;
  const char* name;      // as typed in the dialog
  const char* written;   // the file written
  const char* startsWith;
};

// SaveTest is already a test fixture, so the parameter comes in through WithParamInterface, not a
// second fixture base.
class SaveFormatTest : public SaveTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveFormatTest, TheChosenEntrySetsTheFormat) {
  const FormatCase& c = GetParam();
  AnswerSaveDialog(Path(c.name), c.entry);
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.FileName(), Path(c.written));
  EXPECT_EQ(doc.LastExtension(), c.entry);
  // rfind from position 0 can match at the very start alone, so this is a "starts with" check.
  EXPECT_EQ(ReadFile(Path(c.written)).rfind(c.startsWith, 0), 0u);
}

// Entries 0 to 2 fix the format and add their extension to a bare name: "a" becomes "a.rtf". Entry
// 3 goes by the typed extension, with .doc written as Rich Text.
INSTANTIATE_TEST_SUITE_P(Entries, SaveFormatTest,
                         ::testing::Values(FormatCase{0, "a", "a.rtf", "{\\rtf1"},
                                           FormatCase{1, "b.htm", "b.htm", "<!DOCTYPE html>"},
                                           FormatCase{2, "c", "c.txt", "Title"},
                                           FormatCase{3, "d.txt", "d.txt", "Title"},
                                           FormatCase{3, "e.html", "e.html", "<!DOCTYPE html>"},
                                           FormatCase{3, "f.doc", "f.doc", "{\\rtf1"}));

TEST_F(SaveTest, FirstSaveAsksLaterSavesWriteWithoutAsking) {
  int openedOn = -1;
  // The remembered entry is the one the dialog must open on, which openedOn captures.
  doc.SetLastExtension(2);
  AnswerSaveDialog(Path("kept.txt"), 2, &openedOn);
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(openedOn, 2);
  doc.InsertText("more");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(boxes.empty());  // its own file is not an "overwrite"
  EXPECT_NE(ReadFile(Path("kept.txt")).find("more"), std::string::npos);
}

TEST_F(SaveTest, ExistingFileIsReplacedOnlyAfterYes) {
  const std::string path = Path("old.rtf");
  WriteFile(path, "old content");
  AnswerSaveDialog(path, 0);
  answer = vcl::mrNo;
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Flags, vcl::MB_YESNO | vcl::MB_ICONWARNING);
  EXPECT_NE(boxes[0].Text.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadFile(path), "old content");
  // A refused overwrite must not keep the chosen name; otherwise the next Save would write to that
  // file without asking.
  EXPECT_TRUE(doc.FileName().empty());  // the next Save asks again

  answer = vcl::mrYes;
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(ReadFile(path).rfind("{\\rtf1", 0), 0u);
}

TEST_F(SaveTest, CancelChangesNothing) {
  SetSaveDialogHook([](const SaveDialogRequest&, std::string&, int&) { return false; });
  EXPECT_FALSE(doc.Save());
  EXPECT_TRUE(doc.FileName().empty());
  EXPECT_EQ(doc.LastExtension(), 0);
}

TEST_F(SaveTest, FailedSaveLeavesTheOldFileIntact) {
  // A name so long that no temporary file can be made beside it.
  const std::string longName = Path(std::string(250, 'r'));
  WriteFile(longName, "precious");
  // Proves that the 250-character name itself is allowed, so the error below comes from the save.
  // File systems commonly stop at 255 bytes, which leaves little room for a longer temporary name.
  ASSERT_EQ(ReadFile(longName), "precious");
  EXPECT_THROW(doc.SaveToFile(longName, sfRichText), EMwpError);
  EXPECT_EQ(ReadFile(longName), "precious");

  // A folder the user may not write to (root may write anywhere).
  const std::string folder = Path("locked");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const std::string path = folder + "/report.rtf";
  WriteFile(path, "precious");
  // Without write permission on the folder no file can be created or renamed in it, though the old
  // report itself is still writable.
  chmod(folder.c_str(), 0555);
  if (geteuid() != 0) {
    try {
      doc.SaveToFile(path, sfRichText);
      // Does not end the test as FAIL would, so the chmod below still runs and the temporary
      // folder can be removed.
      ADD_FAILURE() << "saved into a read-only folder";
    } catch (const EMwpError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(path), "precious");
  }
  chmod(folder.c_str(), 0755);
  // Hidden files are counted too, so a temporary file left behind would make this 2.
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_THROW(doc.SaveToFile(Path("no/such/dir/x.rtf"), sfRichText), EMwpError);
}

}  // namespace
