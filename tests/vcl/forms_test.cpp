/*
 * Checks the life of a form: creation, modal and plain showing, closing, release, and its size on
 * screen. Most tests build a small probe dialog whose handlers write to a log, queue an action for
 * its modal loop, call ShowModal and then compare the log, the result and the focus. Lifetime
 * tests compare TForm::InstanceCount with its value at the start, so forms alive elsewhere do not
 * disturb them. The screen and the application are shared by all tests, so a test that changes
 * them has to restore them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "tests/support/vcltest.h"

using namespace vcl;
using vcltest::OnNextModal;

namespace {

// A small dialog that records the order of its events.
class TF_Probe : public TForm {
 public:
  // The controls are owned by the form and freed with it. The handlers capture this, which is
  // sound because they are members of the same form and cannot outlive it.
  explicit TF_Probe(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Probe");
    SetClientWidth(200);
    SetClientHeight(100);
    E_Name = new TEdit(this);
    E_Name->SetName("E_Name");
    E_Name->SetParent(this);
    E_Name->SetBounds(8, 8, 120, 21);
    E_Name->SetTabOrder(0);
    B_OK = new TButton(this);
    B_OK->SetName("B_OK");
    B_OK->SetParent(this);
    B_OK->SetBounds(8, 60, 75, 25);
    B_OK->SetCaption("OK");
    B_OK->SetTabOrder(1);
    B_OK->OnClick = [this](TObject*) { Close(); };
    OnShow = [this](TObject*) {
      // The result is logged as a number to show its value at this moment: "show:6" means mrYes
      // was still set, "close:2" that mrCancel was set before OnClose ran.
      log.push_back("show:" + std::to_string(ModalResult()));
      if (failShow) throw std::runtime_error("show failed");
    };
    OnActivate = [this](TObject*) {
      log.push_back("activate");
      if (failActivate) throw std::runtime_error("activate failed");
    };
    OnClose = [this](TObject*, TCloseAction& a) {
      log.push_back("close:" + std::to_string(ModalResult()));
      // Each refused close uses up one count, so keepOpen = 2 refuses two closes and lets the
      // third through.
      if (keepOpen > 0) {
        --keepOpen;
        a = caNone;
      }
      if (releaseOnClose) Release();
    };
    OnHide = [this](TObject*) { log.push_back("hide"); };
  }
  // OnNextModal finds its window by this name. TF_Failing does not override it and so is also
  // matched as "TF_Probe".
  std::string ClassName() const override { return "TF_Probe"; }

  TEdit* E_Name;
  TButton* B_OK;
  std::vector<std::string> log;
  bool failShow = false, failActivate = false, releaseOnClose = false;
  int keepOpen = 0;
};

class FormsTest : public vcltest::VclTest {};

TEST_F(FormsTest, ModalShowRunsShowActivateThenLoopsUntilClosed) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  f->SetModalResult(mrYes);  // left over from before: reset after activation
  std::vector<std::string> seen;
  // The action runs between activation and close, so the copy of the log taken here ends at
  // "activate". The checks after ShowModal then show what closing added.
  OnNextModal("TF_Probe", [&](TForm& form) {
    auto& p = static_cast<TF_Probe&>(form);
    seen = p.log;
    EXPECT_EQ(p.ModalResult(), 0);
    EXPECT_TRUE(p.Modal());
    EXPECT_TRUE(p.Widget()->isVisible());
    vcltest::Press(p, "B_OK");
  });
  int r = f->ShowModal();
  EXPECT_EQ(r, mrCancel);  // Close on a modal window sets only the result
  EXPECT_EQ(seen, (std::vector<std::string>{"show:6", "activate"}));
  EXPECT_EQ(f->log, (std::vector<std::string>{"show:6", "activate", "close:2", "hide"}));
  EXPECT_FALSE(f->Modal());
  EXPECT_FALSE(f->Widget()->isVisible());
}

TEST_F(FormsTest, ButtonModalResultEndsTheLoopWithThatResult) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  // Without this the probe's own handler would call Close and the result would be mrCancel; now
  // the button's ModalResult alone has to end the loop.
  f->B_OK->OnClick = nullptr;
  f->B_OK->SetModalResult(mrOk);
  OnNextModal("TF_Probe", [](TForm& form) { vcltest::Press(form, "B_OK"); });
  EXPECT_EQ(f->ShowModal(), mrOk);
}

TEST_F(FormsTest, ShowModalKeepsAndRestoresTheScreenCursor) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  Screen->SetCursor(crHourGlass);
  // Both variables start with the values that would be wrong, so the test also fails if the action
  // never runs.
  TCursor during = crHourGlass;
  Qt::CursorShape overrideDuring = Qt::WaitCursor;
  OnNextModal("TF_Probe", [&](TForm& form) {
    during = Screen->Cursor();
    // A null override cursor means Qt shows the normal one, which counts here as the arrow.
    overrideDuring = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    form.Close();
  });
  f->ShowModal();
  EXPECT_EQ(during, crDefault);
  EXPECT_EQ(overrideDuring, Qt::ArrowCursor);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The cursor belongs to the whole application, so it is set back for the tests that follow; this
  // must also remove Qt's override.
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormsTest, OnCloseWithCaNoneKeepsTheModalLoopGoing) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  f->keepOpen = 2;
  OnNextModal("TF_Probe", [](TForm& form) {
    auto& p = static_cast<TF_Probe&>(form);
    // A refused close resets ModalResult to 0. If it stayed at mrCancel, the loop would end after
    // this press although the window was to stay open.
    vcltest::Press(p, "B_OK");
    EXPECT_TRUE(p.Widget()->isVisible());
    EXPECT_EQ(p.ModalResult(), 0);
    vcltest::Press(p, "B_OK");
    EXPECT_TRUE(p.Widget()->isVisible());
    vcltest::Press(p, "B_OK");
  });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(f->log, (std::vector<std::string>{"show:0", "activate", "close:2", "close:2", "close:2", "hide"}));
}

TEST_F(FormsTest, ShowModalRefusesAVisibleOrModalWindow) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  f->Show();
  try {
    f->ShowModal();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Cannot make a visible window modal");
  }
  // The first part left the window shown, and ShowModal accepts it only once it is hidden.
  f->Hide();
  std::string inner;
  OnNextModal("TF_Probe", [&](TForm& form) {
    // The nested call is made while the form is already modal and therefore visible, so it gives
    // the same message. It is caught inside the action so that the form can still be closed and
    // the outer ShowModal return.
    try {
      form.ShowModal();
    } catch (const EInvalidOperation& e) {
      inner = e.what();
    }
    form.Close();
  });
  f->ShowModal();
  EXPECT_EQ(inner, "Cannot make a visible window modal");
}

TEST_F(FormsTest, TitleBarCloseBoxIsClose) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  // Closing the Qt widget takes the same path as the user's close box: the form turns it into
  // Close, which gives mrCancel in a modal window.
  OnNextModal("TF_Probe", [](TForm& form) { form.Widget()->close(); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(f->log.back(), "hide");
}

// Exceptions in create, show and activate handlers are shown with the
// full-stop rule and the window still opens.
struct HandlerFailure {
  // Selects the handler that throws: "create", "show" or "activate".
  const char* which;
  // The exception's own text.
  const char* text;
  // The text expected in the message box.
  const char* shown;
};

class HandlerFailureTest : public vcltest::VclTest, public ::testing::WithParamInterface<HandlerFailure> {};

class TF_Failing : public TF_Probe {
 public:
  // The base constructor has already set its logging handlers, and the chosen one is replaced
  // here. The text is captured by value because the handler runs after this constructor has
  // returned and its parameters are gone.
  TF_Failing(TComponent* AOwner, std::string which, std::string text) : TF_Probe(AOwner) {
    auto thrower = [text] { throw std::runtime_error(text); };
    if (which == "create") OnCreate = [thrower](TObject*) { thrower(); };
    if (which == "show") OnShow = [thrower](TObject*) { thrower(); };
    if (which == "activate") OnActivate = [thrower](TObject*) { thrower(); };
  }
};

TEST_P(HandlerFailureTest, IsShownAndTheWindowStillOpens) {
  vcltest::MessageRecorder boxes;
  const HandlerFailure& p = GetParam();
  // The recorder has to exist before this line, since a failing create handler shows its box from
  // within NewForm.
  std::unique_ptr<TF_Failing> f(NewForm<TF_Failing>(nullptr, p.which, p.text));
  bool opened = false;
  OnNextModal("TF_Probe", [&](TForm& form) {
    opened = form.Widget()->isVisible();
    form.Close();
  });
  f->ShowModal();
  EXPECT_TRUE(opened);
  // One failure gives one box; the handlers that did not fail add none.
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, p.shown);
  EXPECT_EQ(boxes.Last().Caption, "tessivar");
  EXPECT_EQ(boxes.Last().Flags, MB_ICONSTOP | MB_OK);
}

// A full stop is added after a letter ("value" becomes "value.") and after a slash ("a path/"
// becomes "a path/."). Text ending in a full stop, a comma or a closing bracket is left alone, and
// empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerFailureTest,
    ::testing::Values(HandlerFailure{"create", "Variant does not reference an OLE object",
                                     "Variant does not reference an OLE object."},
                      HandlerFailure{"show", "'' is not a valid integer value", "'' is not a valid integer value."},
                      HandlerFailure{"activate", "Failed.", "Failed."},
                      HandlerFailure{"activate", "ends in a comma,", "ends in a comma,"},
                      HandlerFailure{"show", "bracket)", "bracket)"},
                      HandlerFailure{"activate", "a path/", "a path/."},
                      HandlerFailure{"create", "", ""}));

// The name of the control that has the focus once the form is shown
// modally.
std::string FocusWhenShown(TForm& f) {
  // The form is closed but not freed, so a test can call this repeatedly on one form after
  // changing its settings.
  std::string focused;
  OnNextModal(f.ClassName(), [&](TForm& form) {
    focused = vcltest::FocusedName(form);
    form.Close();
  });
  f.ShowModal();
  return focused;
}

TEST_F(FormsTest, FocusWhenShownFollowsActiveControlAndShowHandler) {
  vcltest::MessageRecorder boxes;
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  EXPECT_EQ(FocusWhenShown(*f), "E_Name");  // first in tab order
  f->SetActiveControl(f->B_OK);
  EXPECT_EQ(FocusWhenShown(*f), "B_OK");
  // With the active control cleared, the focus would go to E_Name again, so B_OK in the next check
  // can only come from the show handler.
  f->SetActiveControl(nullptr);
  f->OnShow = [p = f.get()](TObject*) { p->B_OK->SetFocus(); };
  EXPECT_EQ(FocusWhenShown(*f), "B_OK");
  // A show handler that fails before it sets the focus leaves it on the
  // first control in tab order.
  f->SetActiveControl(nullptr);
  f->OnShow = [p = f.get()](TObject*) {
    // p is not null, so this throws each time and the SetFocus after it is never reached.
    if (p) throw std::runtime_error("load failed");
    p->B_OK->SetFocus();
  };
  EXPECT_EQ(FocusWhenShown(*f), "E_Name");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"load failed."});
}

// ---------------------------------------------------------------- lifetime

TEST_F(FormsTest, ReleaseInOnCloseDestroysTheFormOnceEventsAreHandled) {
  // The counts step by step: owner and probe make before + 2. ShowModal must return with the probe
  // still alive, because its close is only then complete; handling the events frees it and leaves
  // before + 1. f must not be used after that.
  int before = TForm::InstanceCount();
  TForm* owner = NewForm<TForm>(nullptr);
  for (int i = 0; i < 300; ++i) {
    auto* f = NewForm<TF_Probe>(owner);
    f->releaseOnClose = true;
    OnNextModal("TF_Probe", [](TForm& form) { vcltest::Press(form, "B_OK"); });
    f->ShowModal();
    EXPECT_EQ(TForm::InstanceCount(), before + 2) << "released before its close finished";
    vcltest::ProcessEvents();
    EXPECT_EQ(TForm::InstanceCount(), before + 1) << "the window outlived its close";
  }
  // A form that is freed also leaves its owner's list; otherwise 300 dead entries would remain and
  // deleting the owner would free them again.
  EXPECT_EQ(owner->ComponentCount(), 0);
  delete owner;
  EXPECT_EQ(TForm::InstanceCount(), before);
}

TEST_F(FormsTest, OwnerDestroyedBeforeAPendingReleaseFreesOnce) {
  int before = TForm::InstanceCount();
  for (int i = 0; i < 200; ++i) {
    TForm* owner = NewForm<TForm>(nullptr);
    auto* f = NewForm<TF_Probe>(owner);
    // Release only posts the deletion, so the form is still there when its owner goes.
    f->Release();
    f->Release();  // twice is once
    delete owner;  // frees f with it
    EXPECT_EQ(TForm::InstanceCount(), before);
    vcltest::ProcessEvents();  // the pending release finds nothing to free
    EXPECT_EQ(TForm::InstanceCount(), before);
  }
}

TEST_F(FormsTest, ReleaseWaitsForTheRunningHandler) {
  int before = TForm::InstanceCount();
  auto* f = NewForm<TF_Probe>(nullptr);
  int afterRelease = -1;
  // The handler pumps messages itself after Release. Deleting the form at that point would destroy
  // the button whose OnClick is still running, so the deletion has to wait until the handler has
  // returned.
  f->B_OK->OnClick = [&](TObject*) {
    f->Release();
    Application->ProcessMessages();
    afterRelease = TForm::InstanceCount();
  };
  f->Show();
  vcltest::Press(*f, "B_OK");
  EXPECT_EQ(afterRelease, before + 1);
  vcltest::ProcessEvents();
  EXPECT_EQ(TForm::InstanceCount(), before);
}

TEST_F(FormsTest, OwnerDestroysItsFormsAndTheirComponents) {
  int before = TForm::InstanceCount();
  TForm* owner = NewForm<TForm>(nullptr);
  for (int i = 0; i < 5; ++i) NewForm<TF_Probe>(owner)->Show();
  // The owner and its five probes. No pointers to the probes are kept, so only the owner can free
  // them.
  EXPECT_EQ(TForm::InstanceCount(), before + 6);
  delete owner;
  EXPECT_EQ(TForm::InstanceCount(), before);
}

// ---------------------------------------------------------------- application

class TF_MainProbe : public TForm {
 public:
  // SetVisible here, in the constructor, only asks for the form to be shown. The showing itself
  // must wait until OnCreate has run.
  explicit TF_MainProbe(TComponent* AOwner) : TForm(AOwner) {
    SetVisible(true);
    OnCreate = [this](TObject*) { shownAtCreate = Widget()->isVisible(); };
    OnClose = [this](TObject*, TCloseAction&) { ++closes; };
  }
  // Starts as true so that the test fails if OnCreate is never called.
  bool shownAtCreate = true;
  int closes = 0;
};

TEST_F(FormsTest, CreateFormMakesTheFirstFormMainAndShowsItAfterOnCreate) {
  TF_MainProbe* main = nullptr;
  // CreateForm builds the form from the pointer's type and stores it in the pointer. The first
  // form made while there is no main form becomes the main form.
  Application->CreateForm(main);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Application->MainForm(), main);
  EXPECT_FALSE(main->shownAtCreate);
  EXPECT_TRUE(main->Widget()->isVisible());
  TF_MainProbe* second = nullptr;
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), main);
  main->Close();
  EXPECT_EQ(main->closes, 1);
  EXPECT_TRUE(Application->Terminated());
  delete second;
  // Deleting the main form clears MainForm, which lets the first form of a later test take that
  // place.
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormsTest, RunEndsWhenTheMainFormCloses) {
  TF_MainProbe* main = nullptr;
  Application->CreateForm(main);
  // Run blocks until the application ends, so the close is queued beforehand and carried out once
  // Run handles events.
  QMetaObject::invokeMethod(qApp, [main] { main->Widget()->close(); }, Qt::QueuedConnection);
  Application->Run();
  EXPECT_EQ(main->closes, 1);
  EXPECT_TRUE(Application->Terminated());
  delete main;
}

TEST_F(FormsTest, SecondaryFormCloseHidesOrKeeps) {
  std::unique_ptr<TF_Probe> f(NewForm<TF_Probe>(nullptr));
  f->Show();
  f->keepOpen = 1;
  // In a window that is not modal, Close acts at once: caNone leaves it visible, and the second
  // close hides it. The form is not freed, so f still owns it.
  f->Close();
  EXPECT_TRUE(f->Widget()->isVisible());
  f->Close();
  EXPECT_FALSE(f->Widget()->isVisible());
}

// ---------------------------------------------------------------- geometry

TEST_F(FormsTest, OuterSizeIncludesTheFrame) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  f->SetBounds(256, 108, 199, 290);
  // A sizeable frame takes 8 from each dimension and the caption 19 more from the height: 199 x
  // 290 leaves 191 x 263.
  EXPECT_EQ(f->ClientWidth(), 199 - 8);
  EXPECT_EQ(f->ClientHeight(), 290 - 8 - 19);
  EXPECT_LT(f->ClientHeight(), 268);  // a control at top 268 is out of sight
  f->SetBorderStyle(bsDialog);
  // Setting the client size works the other way and adds the frame, which is 6 for a dialog: 389 x
  // 172 becomes 395 x 197 outside. The Qt widget has the client size, as the frame is not part of
  // it.
  f->SetClientWidth(389);
  f->SetClientHeight(172);
  EXPECT_EQ(f->Width(), 389 + 6);
  EXPECT_EQ(f->Height(), 172 + 6 + 19);
  EXPECT_EQ(f->Widget()->width(), 389);
  EXPECT_EQ(f->Widget()->height(), 172);
}

TEST_F(FormsTest, MenuBarTakesItsHeightFromTheClientArea) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  f->SetBounds(0, 0, 462, 509);
  auto* menu = new TMainMenu(f.get());
  auto* file = new TMenuItem(f.get());
  file->SetCaption("&File");
  menu->Add(file);
  f->SetMenu(menu);
  EXPECT_EQ(f->Height(), 509);
  // The bar takes 19 more: 509 - 27 = 482 for the Qt widget, which contains the bar, and 463 for
  // the client area below it.
  EXPECT_EQ(f->ClientHeight(), 509 - 8 - 19 - 19);
  EXPECT_EQ(f->Widget()->height(), 509 - 8 - 19);
  auto* b = new TButton(f.get());
  b->SetParent(f.get());
  b->SetBounds(0, 0, 10, 10);
  // The button's Top of 0 counts from the client area, so within the widget it has to lie below
  // the bar.
  EXPECT_GE(b->Widget()->mapTo(f->Widget(), QPoint(0, 0)).y(), kMenuBarHeight);
}

TEST_F(FormsTest, ScreenCenterPlacesTheWindowInTheMiddle) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  f->SetBounds(146, 46, 462, 509);
  f->SetPosition(poScreenCenter);
  f->Show();
  // The position given to SetBounds is replaced when the form is shown; its size is kept. Halves
  // are rounded down: on a screen 768 high, Top would be (768 - 509) / 2 = 129.
  EXPECT_EQ(f->Left(), (Screen->Width() - 462) / 2);
  EXPECT_EQ(f->Top(), (Screen->Height() - 509) / 2);
}

TEST_F(FormsTest, ScreenPixelsPerInchIsSettable) {
  int real = Screen->PixelsPerInch();
  EXPECT_GT(real, 0);
  Screen->SetPixelsPerInch(120);
  EXPECT_EQ(Screen->PixelsPerInch(), 120);
  // Zero drops the set value and returns to the real one, which also restores the shared screen
  // for later tests.
  Screen->SetPixelsPerInch(0);
  EXPECT_EQ(Screen->PixelsPerInch(), real);
}

}  // namespace
