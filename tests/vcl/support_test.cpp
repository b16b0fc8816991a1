// The test support itself: a modal window nobody answers must not hang.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QWidget>
#include <memory>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/vcltest.h"

using namespace vcl;

namespace {

TEST(ModalDriver, UnansweredModalWindowFailsAndIsClosed) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  // Starts at a value that ShowModal is not expected to return, so mrCancel below must come from
  // the call.
  int r = -1;
  // The macro passes only if the statement produces exactly one non-fatal failure whose message
  // contains this text.
  EXPECT_NONFATAL_FAILURE(r = f->ShowModal(), "opened with nothing queued");
  EXPECT_EQ(r, mrCancel);
  EXPECT_FALSE(f->Modal());
}

TEST(ModalDriver, WindowLeftOpenByItsActionFailsAndIsClosed) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  f->OnClose = [](TObject*, TCloseAction& a) { a = caNone; };  // refuses every close
  // The action does ask the form to close, but the handler above refuses, so the driver must get
  // rid of the window in another way.
  vcltest::OnNextModal("TForm", [](TForm& form) { form.Close(); });
  EXPECT_NONFATAL_FAILURE(f->ShowModal(), "still open after its queued action");
  EXPECT_FALSE(f->Widget()->isVisible());
}

TEST(ModalDriver, NestedModalWindowsTakeTheirOwnActions) {
  std::unique_ptr<TForm> outer(NewForm<TForm>(nullptr));
  TForm* in = NewForm<TForm>(outer.get());  // freed with outer
  // Both windows have the class name TForm, so only the caption tells them apart.
  in->SetCaption("inner");
  // Order matters: the first action goes to the outer window, which opens the inner one while
  // still running, and that takes the second action.
  vcltest::OnNextModal("TForm", [in](TForm& form) {
    EXPECT_EQ(in->ShowModal(), mrOk);
    form.Close();
  });
  vcltest::OnNextModal("TForm", [](TForm& form) {
    EXPECT_EQ(form.Caption(), "inner");
    form.SetModalResult(mrOk);
  });
  // The outer window was closed without a result of its own, so it ends with mrCancel, untouched
  // by the inner window's mrOk.
  EXPECT_EQ(outer->ShowModal(), mrCancel);
  EXPECT_EQ(vcltest::ModalCount("TForm"), 2);
}

TEST(ModalDriver, HiddenControlCannotBeClicked) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  auto* b = new TButton(f.get());
  b->SetName("B");
  b->SetParent(f.get());
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_NONFATAL_FAILURE(vcltest::Press(*f, "B"), "not showing");  // the form is hidden
  f->Show();
  vcltest::Press(*f, "B");
  b->SetEnabled(false);
  // A disabled button that is showing may be pressed without a test failure, but its handler does
  // not run, so the count stays at 1.
  vcltest::Press(*f, "B");
  EXPECT_EQ(clicks, 1);
}

TEST(MessageRecorder, BoxWithoutRecorderFails) {
  // Without a recorder the box has to fail the test instead of waiting for someone to answer it.
  EXPECT_NONFATAL_FAILURE(MessageBox("boom", "tessivar", MB_OK), "no MessageRecorder");
}

// A control that counts how often it is painted.
class CountingWidget : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

class TCounting : public TWinControl {
 public:
  explicit TCounting(TComponent* AOwner) : TWinControl(AOwner, new CountingWidget) {}
  // Valid because the constructor always creates a CountingWidget.
  int Paints() const { return static_cast<CountingWidget*>(Widget())->paints; }
};

TEST(FormRefresh, RepaintsOnlyWhatChanged) {
  std::unique_ptr<TForm> f(NewForm<TForm>(nullptr));
  auto* a = new TCounting(f.get());
  a->SetParent(f.get());
  a->SetBounds(0, 0, 50, 50);
  auto* b = new TCounting(f.get());
  b->SetParent(f.get());
  b->SetBounds(60, 0, 50, 50);
  f->Show();
  // Showing the form causes paints of its own. They are finished here and by the next Refresh, so
  // the counts taken afterwards are a steady base.
  vcltest::ProcessEvents();
  f->Refresh();
  int a0 = a->Paints(), b0 = b->Paints();
  a->Invalidate();
  f->Refresh();
  EXPECT_EQ(a->Paints(), a0 + 1) << "the change was not painted at once";
  EXPECT_EQ(b->Paints(), b0) << "an unchanged control was repainted";
  // Nothing has been invalidated since the last Refresh, so this one must not paint again.
  f->Refresh();
  EXPECT_EQ(a->Paints(), a0 + 1);
}

}  // namespace
