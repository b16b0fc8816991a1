/*
 * Implements forms, the application object and the screen object on Qt windows. Window events,
 * close requests and key presses reach a form through its window widget and an application-wide
 * key filter, and the form turns them into its own handlers. Showing, hiding and closing run those
 * handlers in a fixed order, and modal forms run nested event loops kept on a stack. A handler may
 * destroy the form, so ShowModal, HandleKey, Close and others hold a copy of the shared alive_
 * flag and test it before they go on.
 */
#include "platform/vcl/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/vcl/keys.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/qt_bridge.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"

namespace vcl {

// Built during static initialisation, possibly before a QApplication exists, so their constructors
// must not need one. They are not deleted here, which lets forms destroyed late still reach them.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {

int g_formInstances = 0;

ModalHook& modalHook() {
  static ModalHook h;
  return h;
}

// The forms whose modal loops run, innermost last.
std::vector<TForm*>& modalStack() {
  static std::vector<TForm*> s;
  return s;
}

// The top-level widget of a form.
class FormWindow : public QWidget {
 public:
  FormWindow() : QWidget(nullptr, Qt::Window) {}
  TForm* form = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Qt would hide the window on an accepted close; ignoring the event leaves the decision to
    // Close and its handlers.
    e->ignore();
    if (form) form->WindowCloseRequested();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (form) form->WindowGeometryChanged(pos().x(), pos().y(), width(), height());
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (form) form->WindowGeometryChanged(pos().x(), pos().y(), width(), height());
  }
  bool event(QEvent* e) override {
    if (form) {
      if (e->type() == QEvent::WindowActivate) form->WindowActivated(true);
      if (e->type() == QEvent::WindowDeactivate) form->WindowActivated(false);
    }
    return QWidget::event(e);
  }
};

// Gives every key press to the form of the widget that has the focus,
// before the widget sees it: the dialog keys are the form's.
class DialogKeyFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto* fw = dynamic_cast<FormWindow*>(w->window());
    if (!fw || !fw->form) return false;
    // Act once per key: on the widget that has the focus (the form's
    // window when none has), not again while the key travels to parents.
    QWidget* target = fw->focusWidget();
    if (!target) target = fw;
    if (w != target) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    return fw->form->HandleKey(w, k->key(), static_cast<unsigned>(k->modifiers()), S(k->text()));
  }
};

// Called from the form constructor and from Initialize; installs one filter for the whole process,
// and a call made without an application leaves it for a later one.
void EnsureKeyFilter() {
  static DialogKeyFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new DialogKeyFilter;
    qApp->installEventFilter(filter);
  }
}

// Searches the whole tree below root. The pointer c is compared and never read, so it may belong
// to a control that has been destroyed; the callers use this to test the remembered
// activeControl_.
bool IsInside(const TWinControl* root, const TControl* c) {
  for (int i = 0; i < root->ControlCount(); ++i) {
    TControl* k = root->Controls(i);
    if (k == c) return true;
    if (auto* wc = dynamic_cast<TWinControl*>(k); wc && IsInside(wc, c)) return true;
  }
  return false;
}

// Goes depth first in child order, which decides which button wins in HandleKey when several are
// marked as default or cancel.
void CollectButtons(const TWinControl* root, std::vector<TButton*>& out) {
  for (int i = 0; i < root->ControlCount(); ++i) {
    TControl* k = root->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(k)) out.push_back(b);
    if (auto* wc = dynamic_cast<TWinControl*>(k)) CollectButtons(wc, out);
  }
}

void SetActive(QWidget* w) {
  if (!w || !qApp) return;
  w->activateWindow();
  // Activation may come later from the window system; forcing it here makes activeWindow() right
  // at once for the code that follows.
  if (QApplication::activeWindow() != w) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(w);
    QT_WARNING_POP
  }
}

}  // namespace

void SetModalHook(ModalHook hook) { modalHook() = std::move(hook); }

// ---------------------------------------------------------------- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWindow), alive_(std::make_shared<bool>(true)) {
  auto* w = static_cast<FormWindow*>(Widget());
  w->form = this;
  client_ = new QWidget(w);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(clBtnFace));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  SetVisibleFlag(false);
  ApplyFontToWidget();
  ++g_formInstances;
  Screen->AddForm(this);
  EnsureKeyFilter();
  ApplyWindowFlags();
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  *alive_ = false;
  // A modal loop may still be running further down the call stack; it must end so that ShowModal
  // can see the cleared flag and leave without touching the form.
  if (loop_) static_cast<QEventLoop*>(loop_)->exit();
  auto& stack = modalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  if (menu_) menu_->DetachForm(this);
  menu_ = nullptr;
  // Cut the link before hiding: the events that hide() causes would otherwise call into a form
  // that is half destroyed.
  static_cast<FormWindow*>(Widget())->form = nullptr;
  Widget()->hide();
  --g_formInstances;
  Screen->RemoveForm(this);
  Application->FormDestroyed(this);
}

int TForm::InstanceCount() { return g_formInstances; }

void TForm::SetCaption(std::string c) {
  caption_ = std::move(c);
  Widget()->setWindowTitle(Q(caption_));
}

int TForm::FrameWidth() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSizeable: return 2 * kSizeableBorder;
    default: return 2 * kFixedBorder;
  }
}

int TForm::FrameHeight() const {
  int menu = menu_ ? kMenuBarHeight : 0;
  // The menu bar counts as frame here, so a borderless form with a menu still has a frame height
  // of kMenuBarHeight.
  if (borderStyle_ == bsNone) return menu;
  return FrameWidth() + kCaptionHeight + menu;
}

int TForm::ClientWidth() const { return std::max(0, Width() - FrameWidth()); }
int TForm::ClientHeight() const { return std::max(0, Height() - FrameHeight()); }
void TForm::SetClientWidth(int w) { SetBounds(Left(), Top(), w + FrameWidth(), Height()); }
void TForm::SetClientHeight(int h) { SetBounds(Left(), Top(), Width(), h + FrameHeight()); }

void TForm::SetBounds(int left, int top, int width, int height) {
  StoreBounds(left, top, width, height);
  ApplyWindowGeometry();
  Realign();
  if (!creating_) HandleEvent([&] {
      if (OnResize) OnResize(this);
    });
}

void TForm::ApplyWindowGeometry() {
  QWidget* w = Widget();
  int menu = menu_ ? kMenuBarHeight : 0;
  int cw = ClientWidth(), ch = ClientHeight();
  // move() and resize() can call back into WindowGeometryChanged, which would store a half-applied
  // position and size; the flag makes it return at once.
  syncing_ = true;
  w->move(Left(), Top());
  w->resize(cw, ch + menu);
  if (borderStyle_ != bsSizeable) w->setFixedSize(cw, ch + menu);
  else {
    // Undoes the limits that setFixedSize left if the form had a fixed border before.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (menuBar_) menuBar_->setGeometry(0, 0, cw, menu);
  client_->setGeometry(0, menu, cw, ch);
  syncing_ = false;
}

void TForm::WindowGeometryChanged(int x, int y, int clientW, int clientH) {
  if (syncing_) return;
  int menu = menu_ ? kMenuBarHeight : 0;
  // The window's inner height includes the menu bar, and so does FrameHeight, so the bar is taken
  // off once: a borderless window 200 high with a menu stays 200.
  int w = clientW + FrameWidth(), h = clientH - menu + FrameHeight();
  if (x == Left() && y == Top() && w == Width() && h == Height()) return;
  bool resized = w != Width() || h != Height();
  StoreBounds(x, y, w, h);
  syncing_ = true;
  if (menuBar_) menuBar_->setGeometry(0, 0, ClientWidth(), menu);
  client_->setGeometry(0, menu, ClientWidth(), ClientHeight());
  syncing_ = false;
  if (resized) {
    Realign();
    HandleEvent([&] {
      if (OnResize) OnResize(this);
    });
  }
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags f = Qt::Window;
  if (borderStyle_ == bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderStyle_ == bsDialog) f |= Qt::Dialog;
    if (borderIcons_ & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderStyle_ != bsDialog) {
      if (borderIcons_ & biMinimize) f |= Qt::WindowMinimizeButtonHint;
      if (borderIcons_ & biMaximize) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  QWidget* w = Widget();
  // setWindowFlags hides a visible window, so it has to be shown again.
  bool shown = w->isVisible();
  w->setWindowFlags(f);
  if (shown) w->show();
}

void TForm::SetBorderStyle(TFormBorderStyle b) {
  // The client area keeps its size; the outer size follows the frame.
  int cw = ClientWidth(), ch = ClientHeight();
  borderStyle_ = b;
  ApplyWindowFlags();
  SetBounds(Left(), Top(), cw + FrameWidth(), ch + FrameHeight());
}

void TForm::SetBorderIcons(TBorderIcons b) {
  borderIcons_ = b;
  ApplyWindowFlags();
}

QWidget* TForm::ClientWidget() const { return client_; }

// ---- menu

// The window keeps its outer size: the menu bar takes its height from the
// client area.
void TForm::SetMenu(TMainMenu* m) {
  if (m == menu_) return;
  if (menu_) menu_->DetachForm(this);
  menu_ = m;
  if (menu_) {
    if (!menuBar_) {
      auto* bar = new QMenuBar(Widget());
      bar->setNativeMenuBar(false);
      menuBar_ = bar;
    }
    menu_->AttachForm(this);
  } else {
    delete menuBar_;
    menuBar_ = nullptr;
  }
  SetBounds(Left(), Top(), Width(), Height());
  MenuChanged();
}

void TForm::MenuChanged() {
  auto* bar = static_cast<QMenuBar*>(menuBar_);
  if (!bar) return;
  bar->clear();
  if (!menu_) return;
  TMenuItem* root = menu_->Items();
  for (int i = 0; i < root->Count(); ++i) bar->addAction(root->Items(i)->Action());
  bar->setVisible(true);
}

void TForm::MenuDestroyed() {
  menu_ = nullptr;
  delete menuBar_;
  menuBar_ = nullptr;
  SetBounds(Left(), Top(), Width(), Height());
}

// ---- focus

TControl* TForm::FocusedControl() const {
  QWidget* fw = QApplication::focusWidget();
  if (!fw || fw->window() != Widget()) fw = Widget()->focusWidget();
  if (!fw) return nullptr;
  TControl* c = TControl::FromWidget(fw);
  return c == this ? nullptr : c;
}

TControl* TForm::ActiveControl() const {
  if (Widget()->isVisible())
    if (TControl* c = FocusedControl()) return c;
  // The remembered control may have been destroyed since, so it is looked up in the tree before it
  // is returned.
  if (activeControl_ && IsInside(this, activeControl_)) return activeControl_;
  return nullptr;
}

void TForm::SetActiveControl(TControl* c) {
  activeControl_ = c;
  if (c && Widget()->isVisible() && c->CanFocus()) c->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusControl(TControl* c) {
  activeControl_ = c;
  if (Widget()->isVisible()) c->Widget()->setFocus(Qt::OtherFocusReason);
}

// Prefers the remembered control, else the first in tab order that can take the focus; with none,
// the focus stays as it is.
void TForm::SetInitialFocus() {
  TControl* c = activeControl_ && IsInside(this, activeControl_) ? activeControl_ : nullptr;
  if (!c || !c->CanFocus()) {
    c = nullptr;
    for (TControl* k : TabOrderList())
      if (k->CanFocus()) {
        c = k;
        break;
      }
  }
  if (c) {
    activeControl_ = c;
    c->Widget()->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void TForm::SelectNext(TControl* current, bool forward) {
  std::vector<TControl*> list;
  for (TControl* k : TabOrderList())
    if (k->CanFocus()) list.push_back(k);
  if (list.empty()) return;
  // The list wraps: with A, B, C, forward from C gives A and backward from A gives C. A control
  // that is not in it, or null, starts at the first or last entry.
  auto it = std::find(list.begin(), list.end(), current);
  TControl* next;
  if (it == list.end()) {
    next = forward ? list.front() : list.back();
  } else if (forward) {
    next = (it + 1 == list.end()) ? list.front() : *(it + 1);
  } else {
    next = (it == list.begin()) ? list.back() : *(it - 1);
  }
  activeControl_ = next;
  // The focus moves without scrolling: a control out of sight stays there.
  next->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// ---- keys

bool TForm::HandleKey(QWidget*, int qtKey, unsigned qtModifiers, const std::string&) {
  // Order matters: the form's preview comes first, then the focused control may claim the key, and
  // what it leaves can serve as a dialog key. Returning true swallows the key; false lets Qt
  // deliver it.
  uint16_t vk = VKFromQtKey(qtKey);
  TShiftState shift = ShiftFromQt(Qt::KeyboardModifiers::fromInt(static_cast<int>(qtModifiers)));
  if (vk == 0) return false;
  TControl* focused = FocusedControl();
  auto alive = alive_;

  if (keyPreview_ && OnKeyDown) {
    // The handler can set k to 0 to consume the key; vk keeps the original for the steps below.
    uint16_t k = vk;
    HandleEvent([&] { OnKeyDown(this, k, shift); });
    if (!*alive || k == 0) return true;
  }

  if (!focused || !focused->WantsKey(vk, shift)) {
    if (vk == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
      SelectNext(focused, !(shift & ssShift));
      return true;
    }
    if ((vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) &&
        dynamic_cast<TButtonControl*>(focused)) {
      SelectNext(focused, vk == VK_RIGHT || vk == VK_DOWN);
      return true;
    }
    if ((vk == VK_RETURN || vk == VK_ESCAPE) && shift == 0) {
      TButton* press = nullptr;
      auto* fb = dynamic_cast<TButton*>(focused);
      // A focused button takes Return itself, ahead of the form's default button; Escape looks for
      // a cancel button instead.
      if (vk == VK_RETURN && fb) {
        press = fb;
      } else {
        std::vector<TButton*> buttons;
        CollectButtons(this, buttons);
        for (TButton* b : buttons)
          if ((vk == VK_RETURN ? b->Default() : b->Cancel()) && b->CanFocus()) {
            press = b;
            break;
          }
      }
      if (press) {
        // Click may destroy the form, so nothing here uses it afterwards.
        press->Click();
        return true;
      }
    }
  }

  // Without preview the form gets the key when no control has the focus; testing keyPreview_ keeps
  // the handler from running twice for one key.
  if (!focused && !keyPreview_ && OnKeyDown) {
    uint16_t k = vk;
    HandleEvent([&] { OnKeyDown(this, k, shift); });
    if (!*alive || k == 0) return true;
  }
  return false;
}

// ---- showing

void TForm::AfterConstruction() {
  auto alive = alive_;
  HandleEvent([&] {
    if (OnCreate) OnCreate(this);
  });
  if (!*alive) return;
  creating_ = false;
  // SetVisible(true) while creating is just noted in wantVisible_; the real show happens here,
  // after OnCreate.
  if (wantVisible_) {
    wantVisible_ = false;
    SetVisibleFlag(false);
    SetVisible(true);
  }
}

void TForm::SetVisible(bool v) {
  if (creating_) {
    wantVisible_ = v;
    SetVisibleFlag(v);
    return;
  }
  QWidget* w = Widget();
  if (v) {
    if (w->isVisible()) {
      w->raise();
      SetActive(w);
      return;
    }
    SetVisibleFlag(true);
    DoShow();
  } else {
    SetVisibleFlag(false);
    if (w->isVisible()) DoHide();
  }
}

void TForm::DoShow() {
  QWidget* w = Widget();
  auto alive = alive_;
  if (!positioned_) {
    positioned_ = true;
    if (position_ == poScreenCenter) {
      int sw = Screen->Width(), sh = Screen->Height();
      // Centred once, on the first show: a 320 by 240 form on a 1024 by 768 screen goes to 352,
      // 264. Later shows keep the position it has.
      StoreBounds((sw - Width()) / 2, (sh - Height()) / 2, Width(), Height());
      ApplyWindowGeometry();
    }
  }
  HandleEvent([&] {
    if (OnShow) OnShow(this);
  });
  // OnShow may have destroyed the form or hidden it again.
  if (!*alive || !Visible()) return;
  syncing_ = true;
  w->show();
  syncing_ = false;
  // The window system's own activation must not run OnActivate a second
  // time: it is run directly below.
  active_ = true;
  SetActive(w);
  active_ = false;
  SetInitialFocus();
  Activate();
}

void TForm::DoHide() {
  // Shown again, the form gives the focus back to where it was.
  if (TControl* c = FocusedControl()) activeControl_ = c;
  auto alive = alive_;
  HandleEvent([&] {
    if (OnHide) OnHide(this);
  });
  if (!*alive) return;
  // Comes before hide(), so that OnDeactivate runs while the window is still there and the window
  // system's own deactivation finds nothing to do.
  Deactivate();
  Widget()->hide();
}

void TForm::Activate() {
  if (active_) return;
  active_ = true;
  HandleEvent([&] {
    if (OnActivate) OnActivate(this);
  });
}

void TForm::Deactivate() {
  if (!active_) return;
  active_ = false;
  HandleEvent([&] {
    if (OnDeactivate) OnDeactivate(this);
  });
}

void TForm::WindowActivated(bool active) {
  if (active) {
    if (Widget()->isVisible()) Activate();
  } else {
    Deactivate();
  }
}

// ---- modal show and closing

void TForm::SetModalResult(int r) {
  modalResult_ = r;
  // Leaving the loop does not close the form yet: ShowModal then asks through CheckModalClose. A
  // result of 0 keeps the loop running.
  if (r != 0 && loop_) static_cast<QEventLoop*>(loop_)->exit();
}

int TForm::ShowModal() {
  if (modal_ || Widget()->isVisible() || !Enabled())
    throw EInvalidOperation("Cannot make a visible window modal");
  auto alive = alive_;
  QPointer<QWidget> prevActive = QApplication::activeWindow();
  QPointer<QWidget> prevFocus = QApplication::focusWidget();
  TCursor savedCursor = Screen->Cursor();
  Screen->SetCursor(crDefault);
  modal_ = true;
  modalStack().push_back(this);
  // Set before Show(), because Qt does not apply a change of modality to a visible window until it
  // is shown again.
  Widget()->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  int result = mrCancel;

  Show();
  if (*alive) {
    loop_ = &loop;
    modalResult_ = 0;
    if (modalHook()) {
      // Queued, so that the hook runs inside the loop and not before it, as a user's action would;
      // the flag is tested since the form may be gone by then.
      QMetaObject::invokeMethod(
          &loop,
          [this, alive] {
            if (*alive && modal_ && modalResult_ == 0 && modalHook()) modalHook()(*this);
          },
          Qt::QueuedConnection);
    }
    closed_ = false;
    // Each pass waits for a result and then asks the handlers; a refusal sets the result back to 0
    // and the loop waits again. After Terminate a refusal no longer counts and the form ends with
    // mrCancel.
    while (*alive && !closed_) {
      if (Application->Terminated()) {
        modalResult_ = mrCancel;
        break;
      }
      if (modalResult_ == 0) loop.exec();
      if (!*alive) break;
      CheckModalClose();
    }
    // Release only schedules the deletion, so the clean-up below can still use the form.
    if (*alive && closed_ && closeAction_ == caFree) Release();
  }
  if (*alive) {
    loop_ = nullptr;
    result = modalResult_;
    Hide();
    Widget()->setWindowModality(Qt::NonModal);
    modal_ = false;
    auto& stack = modalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  }
  // The QPointers are null if those widgets were destroyed meanwhile.
  if (prevActive) SetActive(prevActive);
  if (prevFocus) prevFocus->setFocus(Qt::ActiveWindowFocusReason);
  Screen->SetCursor(savedCursor);
  return result;
}

// The modal result is set: close, unless OnClose keeps the window.
void TForm::CheckModalClose() {
  if (!modal_ || modalResult_ == 0 || closed_ || closing_) return;
  // A handler may open a message box whose event loop leads back here; closing_ stops the
  // questions from being asked twice.
  closing_ = true;
  auto alive = alive_;
  TCloseAction action = caNone;
  if (CloseQuery() && *alive) action = DoClose(caHide);
  if (!*alive) return;
  closing_ = false;
  if (action == caNone) {
    modalResult_ = 0;
    return;
  }
  closed_ = true;
  closeAction_ = action;
  if (loop_) static_cast<QEventLoop*>(loop_)->exit();
}

// Ends the modal loop without asking OnCloseQuery or OnClose.
void TForm::AbortModal() {
  if (!modal_) return;
  modalResult_ = mrCancel;
  closed_ = true;
  closeAction_ = caHide;
  if (loop_) static_cast<QEventLoop*>(loop_)->exit();
}

void CheckModalResult() {
  if (!modalStack().empty()) modalStack().back()->CheckModalClose();
}

bool TForm::CloseQuery() {
  bool can = true;
  HandleEvent([&] {
    if (OnCloseQuery) OnCloseQuery(this, can);
  });
  return can;
}

// A failing OnClose is shown; the close goes on with the action as the
// handler left it, so that a window can always be closed.
TCloseAction TForm::DoClose(TCloseAction action) {
  HandleEvent([&] {
    if (OnClose) OnClose(this, action);
  });
  return action;
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  auto alive = alive_;
  if (!CloseQuery() || !*alive) return;
  TCloseAction action = DoClose(caHide);
  if (!*alive || action == caNone) return;
  // Closing the main form ends the program whatever action OnClose chose, except caNone, which
  // returned above.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: Widget()->showMinimized(); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TForm::WindowCloseRequested() { Close(); }

void TForm::Release() {
  if (releasing_) return;
  releasing_ = true;
  // ShowModal or another caller may hold a copy of the flag after the destructor ran, so the
  // lambda must test its value as well as lock it.
  std::weak_ptr<bool> weak = alive_;
  // The form is deleted when a deferred delete would be: once control is
  // back in the event loop that was running when Release was called (or
  // an outer one), so never while one of its handlers still runs. An owner
  // that destroys the form first leaves nothing to delete.
  auto* proxy = new QObject;
  QObject::connect(proxy, &QObject::destroyed, [this, weak] {
    if (auto a = weak.lock(); a && *a) delete this;
  });
  proxy->deleteLater();
}

void TForm::Update() {
  QWidget* w = Widget();
  // Sends just the pending paint requests; input stays queued, so no key or mouse handler runs
  // from here.
  QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
  if (QWindow* h = w->windowHandle()) QCoreApplication::sendPostedEvents(h, QEvent::UpdateRequest);
}

void TForm::Refresh() { Update(); }

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() : TComponent(nullptr) {
  SetExceptionSink([this](const std::exception& e) { ShowException(e); });
}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (!qApp) {
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tessivar";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // Hiding the last window must not end the loop; Terminate does that.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutions();
  SetExceptionSink([this](const std::exception& e) { ShowException(e); });
  EnsureKeyFilter();
}

void TApplication::FormCreated(TForm* f) {
  bool first = mainForm_ == nullptr;
  // Set before AfterConstruction, so OnCreate of the first form already finds itself as
  // MainForm().
  if (first) mainForm_ = f;
  f->AfterConstruction();
}

void TApplication::FormDestroyed(TForm* f) {
  if (mainForm_ == f) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  QEventLoop loop;
  runLoop_ = &loop;
  while (!terminated_ && mainForm_) loop.exec();
  runLoop_ = nullptr;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  terminated_ = true;
  if (runLoop_) static_cast<QEventLoop*>(runLoop_)->exit();
  // Every modal form gets a non-zero result so that the nested loops end; a result already chosen
  // is kept.
  for (TForm* f : modalStack()) f->SetModalResult(f->ModalResult() ? f->ModalResult() : mrCancel);
}

void TApplication::ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  std::string msg = e.what();
  // Adds a full stop after a letter or digit: "File not found" gets one, "Done." and "Failed!"
  // stay. The cast makes bytes above 127, as in UTF-8 text, count as large instead of negative.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  MessageBox(msg, title_, MB_ICONSTOP | MB_OK);
}

// ---------------------------------------------------------------- TScreen

TScreen::TScreen() : TComponent(nullptr) {}

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  if (!qApp) return;
  // Qt stacks override cursors, so the earlier one is taken off first and at most one of ours is
  // in place.
  if (overridden_) {
    QApplication::restoreOverrideCursor();
    overridden_ = false;
  }
  Qt::CursorShape shape;
  switch (c) {
    case crHourGlass: shape = Qt::WaitCursor; break;
    case crIBeam: shape = Qt::IBeamCursor; break;
    case crArrow: shape = Qt::ArrowCursor; break;
    default: return;
  }
  QApplication::setOverrideCursor(QCursor(shape));
  overridden_ = true;
}

int TScreen::PixelsPerInch() const {
  // A positive stored value wins over the screen's own; without a screen the answer is 96.
  if (pixelsPerInch_ > 0) return pixelsPerInch_;
  if (qApp)
    if (QScreen* s = QGuiApplication::primaryScreen()) return static_cast<int>(std::lround(s->logicalDotsPerInch()));
  return 96;
}

int TScreen::Width() const {
  if (qApp)
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().width();
  return 1024;
}

int TScreen::Height() const {
  if (qApp)
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().height();
  return 768;
}

TForm* TScreen::ActiveForm() const {
  QWidget* w = qApp ? QApplication::activeWindow() : nullptr;
  return w ? dynamic_cast<TForm*>(TControl::FromWidget(w)) : nullptr;
}

void TScreen::RemoveForm(TForm* f) { forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end()); }

}  // namespace vcl
