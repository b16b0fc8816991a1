// The whole road over the stand-in server: open the sample database with
// its logon and list its fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/groupf.h"
#include "platform/actserver/server.h"
#include "tests/browser/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Works on a copy of the sample, so that a test cannot change the built file. F_Main is a global
// that SetUp creates and TearDown must clear again.
class RealServerTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    const fs::path sample = fs::path(TESSIVAR_BINARY_DIR) / "samples" / "demo.dbf";
    // Skipping leaves SetUp at once with dir and F_Main unset. TearDown still runs, which is why
    // it checks both.
    if (!fs::exists(sample)) GTEST_SKIP() << "sample database not built: " << sample;
    // The seed and the test's name keep the directories of different tests apart.
    dir = fs::temp_directory_path() /
          ("tessivar-browser-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    path = (dir / "demo.dbf").string();
    fs::copy_file(sample, path, fs::copy_options::overwrite_existing);
    ResetProgramGlobals();
    // Must be registered before a database object can be created from it.
    actserver::RegisterServer();
    F_Main = vcl::NewForm<TF_Main>(nullptr);
  }
  void TearDown() override {
    if (F_Main) {
      // Leaves by the program's own exit path first, while the server is still registered.
      F_Main->m_Exit->Click();
      vcltest::ProcessEvents();
      delete F_Main;
      F_Main = nullptr;
    }
    ResetProgramGlobals();
    actserver::UnregisterServer();
    if (!dir.empty()) fs::remove_all(dir);
    VclTest::TearDown();
  }
  fs::path dir;
  std::string path;
  vcltest::MessageRecorder boxes;
};

TEST_F(RealServerTest, OpensTheDemoWithItsLogonAndListsItsFields) {
  // The two answers are used in the order given: the wrong password brings the logon dialog up
  // again, and the second answer gets in.
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    vcltest::Type(f, "E_Username", "Chris Hale");
    vcltest::Type(f, "E_Password", "wrong");
    vcltest::Press(f, "OKBtn");
  });
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    vcltest::Type(f, "E_Username", "Chris Hale");
    vcltest::Type(f, "E_Password", "demo");
    vcltest::Press(f, "OKBtn");
  });
  vcltest::AnswerOpenDialog(path);
  F_Main->m_Open->Click();
  // A wrong password only asks again; no message box appears.
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(vcltest::ModalCount("TF_Password"), 2);
  EXPECT_EQ(F_Main->L_ACT->Caption(), path);
  auto& g = *F_Main->sg_Properties;
  // One heading row and 84 fields, which is why the loops start at row 1.
  EXPECT_EQ(g.RowCount(), 85);  // 85 defined, one of them removed
  for (int r = 1; r < g.RowCount(); ++r) EXPECT_NE(g.Cells(0, r), "95") << "removed field listed";
  EXPECT_EQ(g.Rows(1), (Strings{"1", "Unique Id", "Unique Id"}));
  // Without this flag the loop would pass silently if field 50 were not listed at all.
  bool renamed = false;
  for (int r = 1; r < g.RowCount(); ++r)
    if (g.Cells(0, r) == "50") {
      // The last two columns differ for a renamed field, whereas field 1 above has the same text
      // in both.
      EXPECT_EQ(g.Rows(r), (Strings{"50", "User 1", "Customer Since"}));
      renamed = true;
    }
  EXPECT_TRUE(renamed);
  EXPECT_EQ(F_Main->E_Type->Text(), "Unique Id");
  EXPECT_TRUE(F_Main->b_GroupFields->Enabled());

  // Queued before the button is pressed, because the press does not return until the window
  // closes.
  vcltest::OnNextModal("TF_GroupFields", [](vcl::TForm& f) {
    auto& w = static_cast<TF_GroupFields&>(f);
    EXPECT_EQ(w.sg_Properties->RowCount(), 30);
    EXPECT_EQ(w.L_ACT->Caption(), F_Main->L_ACT->Caption());
    f.WindowCloseRequested();
  });
  vcltest::Press(*F_Main, "b_GroupFields");
  EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(RealServerTest, CancelledLogonLeavesNothingOpen) {
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) { vcltest::Press(f, "CancelBtn"); });
  // After the cancel the database object still answers calls, but no file is open and the caption
  // stays empty.
  EXPECT_FALSE(OpenDatabase(path));
  EXPECT_FALSE(ActDatabase.Call("IsOpen").AsBool());
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
}

}  // namespace
