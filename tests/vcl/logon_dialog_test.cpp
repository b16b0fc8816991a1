// A logon-style dialog driven the way the program's tests drive theirs.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/vcltest.h"

using namespace vcl;

namespace {

// The dialog releases itself when it closes, so its results are kept outside it, where the tests
// can still read them.
std::string g_user, g_password;
bool g_cancelled = false;
// Counts constructed dialogs, not shown ones.
int g_dialogs = 0;

// Both buttons merely call Close, and the OnClose handler collects the texts. Every way of closing
// therefore delivers them, the close box included, and only CancelBtn marks the dialog as
// cancelled.
class TF_Logon : public TForm {
 public:
  explicit TF_Logon(TComponent* AOwner) : TForm(AOwner) {
    ++g_dialogs;
    SetCaption("Logon");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetClientWidth(389);
    SetClientHeight(172);
    SetPosition(poScreenCenter);
    // The style is changed in a local copy, so the form's font changes only when SetFont hands the
    // copy back.
    TFont bold = Font();
    bold.Style = fsBold;
    SetFont(bold);
    E_Username = new TEdit(this);
    E_Username->SetName("E_Username");
    E_Username->SetParent(this);
    E_Username->SetBounds(8, 67, 345, 21);
    E_Username->SetTabOrder(0);
    E_Password = new TEdit(this);
    E_Password->SetName("E_Password");
    E_Password->SetParent(this);
    E_Password->SetBounds(8, 107, 345, 21);
    // Case and length limits apply together: the 18 characters of "letmein-now-please" end up as
    // the 10 of "LETMEIN-NO".
    E_Password->SetCharCase(ecUpperCase);
    E_Password->SetMaxLength(10);
    E_Password->SetPasswordChar('*');
    E_Password->SetTabOrder(1);
    OKBtn = new TBitBtn(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetParent(this);
    OKBtn->SetBounds(210, 139, 77, 27);
    // The kind makes this the default button, which is why the tests can press it with Enter.
    // bkCancel below does the same for Escape.
    OKBtn->SetKind(bkOK);
    OKBtn->SetTabOrder(2);
    OKBtn->OnClick = [this](TObject*) { Close(); };
    CancelBtn = new TBitBtn(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetBounds(296, 139, 77, 27);
    CancelBtn->SetKind(bkCancel);
    CancelBtn->SetTabOrder(3);
    CancelBtn->OnClick = [this](TObject*) {
      g_cancelled = true;
      Close();
    };
    SetActiveControl(E_Username);
    // The texts are copied before Release, because the edits go away together with the form.
    OnClose = [this](TObject*, TCloseAction&) {
      g_user = E_Username->Text();
      g_password = E_Password->Text();
      Release();
    };
  }
  std::string ClassName() const override { return "TF_Logon"; }
  TEdit *E_Username, *E_Password;
  TBitBtn *OKBtn, *CancelBtn;
};

class LogonDialogTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    // The globals outlive each test, so they are reset here, or one test would see the results of
    // another.
    g_user.clear();
    g_password.clear();
    g_cancelled = false;
    g_dialogs = 0;
    owner = NewForm<TForm>(nullptr);
  }
  void TearDown() override {
    // The owner is deleted before the base class does its own clean-up.
    delete owner;
    vcltest::VclTest::TearDown();
  }
  // Opens one dialog the way the program does: a new window each time.
  void OpenDialog() { NewForm<TF_Logon>(owner)->ShowModal(); }
  TForm* owner = nullptr;
};

TEST_F(LogonDialogTest, TypedTextsReachTheCloseHandlerAndTheDialogIsReleased) {
  // Taken after SetUp, so the owner form is already counted and only the dialog could make a
  // difference.
  int before = TForm::InstanceCount();
  // A busy cursor set beforehand must give way to the default one while the dialog is open and be
  // back after it closes.
  Screen->SetCursor(crHourGlass);
  vcltest::OnNextModal("TF_Logon", [](TForm& f) {
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(vcltest::FocusedName(f), "E_Username");
    vcltest::Type(f, "E_Username", "Chris Hale");
    vcltest::Key(f, VK_TAB);
    // The text goes to whichever control has the focus, so the Tab before it is what selects the
    // password edit.
    vcltest::TypeText(f, "letmein-now-please");
    EXPECT_EQ(static_cast<TEdit&>(vcltest::Control(f, "E_Password")).DisplayText(), "**********");
    vcltest::Key(f, VK_RETURN);  // OK is the default button
  });
  OpenDialog();
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  EXPECT_EQ(g_user, "Chris Hale");
  EXPECT_EQ(g_password, "LETMEIN-NO");
  EXPECT_FALSE(g_cancelled);
  // Release does not free the form at once. Pending events must be processed before the instance
  // count drops back.
  vcltest::ProcessEvents();
  EXPECT_EQ(TForm::InstanceCount(), before);
}

// One way to close the dialog. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct CloseWay {
  const char* name;
  std::function<void(TForm&)> close;
  bool cancelled;
};

class CloseWayTest : public LogonDialogTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseWayTest, EveryWayRunsTheCloseHandler) {
  // GetParam is a static member, so the action can call it without capturing the test.
  vcltest::OnNextModal("TF_Logon", [](TForm& f) {
    vcltest::Type(f, "E_Username", "u");
    GetParam().close(f);
  });
  OpenDialog();
  EXPECT_EQ(g_user, "u");
  EXPECT_EQ(g_cancelled, GetParam().cancelled);
}

// Escape counts as cancelled because it presses CancelBtn. The close box presses no button, so the
// flag stays false although the texts are still delivered.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseWayTest,
    ::testing::Values(CloseWay{"OK", [](TForm& f) { vcltest::Press(f, "OKBtn"); }, false},
                      CloseWay{"Enter", [](TForm& f) { vcltest::Key(f, VK_RETURN); }, false},
                      CloseWay{"Cancel", [](TForm& f) { vcltest::Press(f, "CancelBtn"); }, true},
                      CloseWay{"Escape", [](TForm& f) { vcltest::Key(f, VK_ESCAPE); }, true},
                      CloseWay{"CloseBox", [](TForm& f) { f.Widget()->close(); }, false}),
    [](const ::testing::TestParamInfo<CloseWay>& p) { return std::string(p.param.name); });

TEST_F(LogonDialogTest, EachAttemptGetsAFreshDialog) {
  // All three actions are queued up front and each dialog takes the next one. The index is
  // captured by value since the loop is over by the time they run.
  for (int i = 0; i < 3; ++i)
    vcltest::OnNextModal("TF_Logon", [i](TForm& f) {
      EXPECT_EQ(static_cast<TEdit&>(vcltest::Control(f, "E_Username")).Text(), "");
      vcltest::Type(f, "E_Username", "try" + std::to_string(i));
      vcltest::Key(f, VK_RETURN);
    });
  for (int i = 0; i < 3; ++i) OpenDialog();
  EXPECT_EQ(g_dialogs, 3);
  // Each close overwrites the global, so the text of the third dialog, with index 2, remains.
  EXPECT_EQ(g_user, "try2");
  EXPECT_EQ(vcltest::ModalCount("TF_Logon"), 3);
}

}  // namespace
