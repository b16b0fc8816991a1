/*
 * Checks the file dialogs and the message box recorder without showing a window. Filter parsing,
 * default extensions and start directories are tested by calling those steps directly. Execute and
 * MessageBox take their replies from queues that each test fills beforehand, and the logs then
 * show what the dialog or box was set to. The directory tests change the working directory of the
 * whole process and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "platform/vcl/dialogs.h"
#include "tests/support/vcltest.h"

using namespace vcl;

namespace {

TEST(OpenDialog, FilterBecomesNamedMaskLists) {
  TOpenDialog d(nullptr);
  // The filter alternates names and masks, split at "|". A mask may hold several patterns split at
  // ";", with blanks around them dropped. "*.*" becomes "*" so that names without a dot match too.
  d.SetFilter("ACT! Databases|*.dbf|All Files|*.*|Texts|*.txt; *.doc");
  auto l = d.FilterList();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].first, "ACT! Databases");
  EXPECT_EQ(l[0].second, std::vector<std::string>{"*.dbf"});
  EXPECT_EQ(l[1].second, std::vector<std::string>{"*"});
  EXPECT_EQ(l[2].second, (std::vector<std::string>{"*.txt", "*.doc"}));
  d.SetFilter("");
  EXPECT_TRUE(d.FilterList().empty());
}

TEST(OpenDialog, DefaultExtGoesOnlyOnNamesWithoutExtension) {
  TOpenDialog d(nullptr);
  d.SetDefaultExt("dbf");
  EXPECT_EQ(d.WithDefaultExt("/tmp/contacts"), "/tmp/contacts.dbf");
  EXPECT_EQ(d.WithDefaultExt("/tmp/contacts.dbf"), "/tmp/contacts.dbf");
  // Another extension counts as one: "c.txt" does not become "c.txt.dbf".
  EXPECT_EQ(d.WithDefaultExt("/tmp/c.txt"), "/tmp/c.txt");
  d.SetDefaultExt("");
  EXPECT_EQ(d.WithDefaultExt("/tmp/contacts"), "/tmp/contacts");
}

class InitialDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    saved = QDir::currentPath();
    QDir::setCurrent(work.path());
  }
  // The working directory must be restored before the members are destroyed, since that is when
  // the temporary directory is removed.
  void TearDown() override { QDir::setCurrent(saved); }
  QTemporaryDir work;
  QString saved;
};

TEST_F(InitialDirTest, WindowsPathIsTriedBelowTheWorkingDirectory) {
  QDir(work.path()).mkpath("act/database");
  std::string expect = QDir(work.path()).filePath("act/database").toStdString();
  EXPECT_EQ(TOpenDialog::ResolveInitialDir("\\act\\database"), expect);
  // The drive letter and the leading backslash are dropped, so both spellings lead to act/database
  // below the working directory.
  EXPECT_EQ(TOpenDialog::ResolveInitialDir("C:\\act\\database"), expect);
}

TEST_F(InitialDirTest, MissingDirectoryFallsBackToTheWorkingDirectory) {
  std::string cwd = QDir::currentPath().toStdString();
  EXPECT_EQ(TOpenDialog::ResolveInitialDir("\\no\\such\\place\\here"), cwd);
  EXPECT_EQ(TOpenDialog::ResolveInitialDir(""), cwd);
  // A directory that exists as given is used directly, returned with symbolic links resolved.
  EXPECT_EQ(TOpenDialog::ResolveInitialDir("/tmp"), QDir("/tmp").canonicalPath().toStdString());
}

TEST(OpenDialog, ExecuteIsAnsweredByTheTestHook) {
  TOpenDialog d(nullptr);
  d.SetTitle("Open ACT! Database");
  d.SetDefaultExt("dbf");
  // Answers are used in the order queued: the first Execute gets the path, to which ".dbf" is
  // added, and the second gets the cancel and returns false.
  vcltest::AnswerOpenDialog("/data/contacts");
  vcltest::CancelOpenDialog();
  ASSERT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName(), "/data/contacts.dbf");
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.FileName(), "/data/contacts.dbf");  // a cancel keeps the name
  ASSERT_EQ(vcltest::FileDialogLog().size(), 2u);
  EXPECT_EQ(vcltest::FileDialogLog()[0].Title, "Open ACT! Database");
  EXPECT_FALSE(vcltest::FileDialogLog()[0].Save);
  TSaveDialog s(nullptr);
  s.SetOptions(ofOverwritePrompt);
  vcltest::AnswerOpenDialog("/tmp/out.rtf");
  EXPECT_TRUE(s.Execute());
  // Index 2 because the log runs on over both dialogs: two runs of d came before this one.
  EXPECT_TRUE(vcltest::FileDialogLog()[2].Save);
  EXPECT_EQ(vcltest::FileDialogLog()[2].Options, unsigned(ofOverwritePrompt));
}

TEST(MessageRecorder, RecordsBoxesAndAnswersQueuedButtons) {
  vcltest::MessageRecorder boxes;
  // Only the first box has a queued answer. The second falls back to Yes, the third to OK, its
  // only button.
  boxes.Answer(mrNo);
  EXPECT_EQ(MessageBox("Delete?", "tessivar", MB_YESNO | MB_ICONQUESTION), mrNo);
  EXPECT_EQ(MessageBox("Again?", "tessivar", MB_YESNO), mrYes);
  EXPECT_EQ(MessageBox("Done", "tessivar", MB_OK), mrOk);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Delete?", "Again?", "Done"}));
  EXPECT_EQ(boxes.Boxes()[0].Flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}

}  // namespace
