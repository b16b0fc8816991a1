// The application object, the screen and forms (top-level windows).
//
// A form of the program derives from TForm. Its constructor is the window
// description: it sets the form's properties and builds the components as
// public pointer members (owner = the form, parent = the form or a panel),
// wiring events with lambdas:
//
//   class TF_Hello : public vcl::TForm {
//    public:
//     explicit TF_Hello(vcl::TComponent* AOwner) : TForm(AOwner) {
//       SetCaption("Hello");
//       SetClientWidth(200);
//       SetClientHeight(80);
//       B_OK = new vcl::TButton(this);
//       B_OK->SetName("B_OK");
//       B_OK->SetParent(this);
//       B_OK->SetBounds(60, 40, 75, 25);
//       B_OK->SetCaption("OK");
//       B_OK->OnClick = [this](vcl::TObject* s) { B_OKClick(s); };
//       OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
//     }
//     std::string ClassName() const override { return "TF_Hello"; }
//     vcl::TButton* B_OK;
//     void FormCreate(vcl::TObject*);
//     void B_OKClick(vcl::TObject*) { Close(); }
//   };
//
//   F_Hello = vcl::NewForm<TF_Hello>(F_Main);   // OnCreate has run
//   F_Hello->ShowModal();
//
// Forms are always created through NewForm (or Application->CreateForm):
// they construct the form and then run its OnCreate, so that a failure in
// OnCreate is shown and the form still comes into being. A form created
// with plain `new` never runs OnCreate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"

namespace vcl {

class TMainMenu;
class TForm;

enum TPosition { poDesigned, poDefault, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The window frame that Left/Top/Width/Height include. Fixed, so that
// layouts are the same on every window manager:
//   bsSizeable: 4 px border on every side; bsSingle, bsDialog: 3 px;
//   bsNone: no frame. Every framed style has a 19 px title bar, and a form
//   with a Menu a 19 px menu bar above the client area. So
//   ClientWidth  = Width  - 2 * border,
//   ClientHeight = Height - 2 * border - title bar - menu bar.
inline constexpr int kSizeableBorder = 4;
inline constexpr int kFixedBorder = 3;
inline constexpr int kCaptionHeight = 19;
inline constexpr int kMenuBarHeight = 19;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  std::string ClassName() const override { return "TForm"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);

  // Outer bounds, frame included.
  void SetBounds(int left, int top, int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  // Frame widths for the current border style and menu.
  int FrameWidth() const;   // left + right
  int FrameHeight() const;  // title bar + menu bar + top + bottom

  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  // The client area keeps its size; the outer size follows the frame.
  void SetBorderStyle(TFormBorderStyle b);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons b);

  // A menu shown as the form's menu bar (nullptr: none). Not owned. The
  // outer size stays; the client area loses the menu bar's height.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m);

  // The control that gets the focus when the form is shown (nullptr: the
  // first focusable control in tab order); follows the focus afterwards.
  TControl* ActiveControl() const;
  void SetActiveControl(TControl* c);

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool k) { keyPreview_ = k; }

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r);

  // Stored with the window description; the program may read and set it.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int p) { pixelsPerInch_ = p; }

  // Showing and hiding. While the form is being created (before OnCreate
  // has run) Visible only records the wish: NewForm shows the form after
  // OnCreate.
  void SetVisible(bool v) override;
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Shows the form modally and returns its ModalResult once it is closed.
  // Fails with EInvalidOperation "Cannot make a visible window modal" for a
  // visible or modal form.
  int ShowModal();
  // Modal: sets ModalResult to mrCancel (the modal loop then closes the
  // form). Main form: OnClose, then the application ends. Other forms:
  // OnClose, then by its action hide (caHide), release (caFree) or
  // nothing (caNone).
  void Close();
  // Destroys the form once the messages pending now have been handled and
  // the running handlers have returned. Harmless when the owner destroys
  // the form first.
  void Release();
  bool Modal() const { return modal_; }
  bool Active() const { return active_; }
  // Tests: ends the modal loop at once with mrCancel, without OnClose.
  void AbortModal();

  // Paint at once what is waiting to be painted; unchanged child controls
  // are not repainted.
  void Update();
  void Refresh();

  // Moves the focus to the next (or previous) focusable tab stop after
  // current, wrapping around.
  void SelectNext(TControl* current, bool forward);
  // The control with the keyboard focus in this form (nullptr: none, or
  // the form itself).
  TControl* FocusedControl() const;

  // The number of TForm objects alive (tests check releases with it).
  static int InstanceCount();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnResize;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // Platform use: runs OnCreate and ends the creation (NewForm calls it).
  void AfterConstruction();
  // Platform use: one key press that went to a widget of this form.
  // Returns true when the form used it up.
  bool HandleKey(QWidget* target, int qtKey, unsigned qtModifiers, const std::string& text);
  // Platform use: the window system closed, moved, resized or
  // (de)activated the window.
  void WindowCloseRequested();
  void WindowGeometryChanged(int x, int y, int clientW, int clientH);
  void WindowActivated(bool active);
  void FocusControl(TControl* c) override;

 protected:
  QWidget* ClientWidget() const override;

 private:
  friend class TMainMenu;
  void ApplyWindowGeometry();
  void ApplyWindowFlags();
  void DoShow();
  void DoHide();
  void Activate();
  void Deactivate();
  void SetInitialFocus();
  bool CloseQuery();
  TCloseAction DoClose(TCloseAction action);
  void MenuChanged();
  void MenuDestroyed();
  friend void CheckModalResult();
  void CheckModalClose();

  QWidget* client_ = nullptr;
  QWidget* menuBar_ = nullptr;
  std::string caption_;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TMainMenu* menu_ = nullptr;
  TControl* activeControl_ = nullptr;
  bool keyPreview_ = false;
  int modalResult_ = 0;
  int pixelsPerInch_ = 96;
  bool creating_ = true;
  bool wantVisible_ = false;
  bool modal_ = false;
  bool active_ = false;
  bool releasing_ = false;
  bool positioned_ = false;
  bool syncing_ = false;
  bool closing_ = false;
  bool closed_ = false;
  TCloseAction closeAction_ = caHide;
  void* loop_ = nullptr;  // the running modal QEventLoop
  std::shared_ptr<bool> alive_;
};

// Constructs a form of class T and runs its OnCreate (through the
// exception handler) before returning it.
template <class T, class... A>
T* NewForm(TComponent* owner, A&&... args) {
  T* f = new T(owner, std::forward<A>(args)...);
  f->AfterConstruction();
  return f;
}

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;
  std::string ClassName() const override { return "TApplication"; }

  // Creates the Qt application (argv {"tessivar"}) unless one exists,
  // installs the font substitutions and this object's exception handler.
  void Initialize();
  // Creates a form owned by the application: ref is set as soon as the
  // form is constructed, then OnCreate runs; the first form created becomes
  // the main form; a form whose description makes it Visible shows itself.
  template <class T>
  void CreateForm(T*& ref) {
    T* f = new T(this);
    ref = f;
    FormCreated(f);
  }
  // Shows the main form and handles messages until the application ends
  // (the main form is closed, or Terminate).
  void Run();
  // Handles the messages pending now, also inside a modal loop.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Tests: lets one process run the application's loop again.
  void ClearTerminated() { terminated_ = false; }

  TForm* MainForm() const { return mainForm_; }
  // The program's file name without extension.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }

  // The default exception handler: the text, with a full stop added unless
  // it already ends in a character at or below '.', in a message box with
  // a stop icon, an OK button and the title as caption.
  void ShowException(const std::exception& e);

  // Platform use.
  void FormCreated(TForm* f);
  void FormDestroyed(TForm* f);

 private:
  TForm* mainForm_ = nullptr;
  std::string title_ = "tessivar";
  bool terminated_ = false;
  void* runLoop_ = nullptr;
};

class TScreen : public TComponent {
 public:
  TScreen();
  std::string ClassName() const override { return "TScreen"; }

  // The cursor shown over every window of the program (crDefault: each
  // control's own).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  // The screen's logical resolution; tests may set it.
  int PixelsPerInch() const;
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
  int Width() const;
  int Height() const;
  // The forms that exist, in order of creation.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
  TForm* ActiveForm() const;

  // Platform use.
  void AddForm(TForm* f) { forms_.push_back(f); }
  void RemoveForm(TForm* f);

 private:
  TCursor cursor_ = crDefault;
  int pixelsPerInch_ = 0;  // 0: from the screen
  bool overridden_ = false;
  std::vector<TForm*> forms_;
};

extern TApplication* Application;
extern TScreen* Screen;

// Tests: called with every form that becomes modal, once it is shown and
// activated, from inside its modal loop. An empty hook removes it.
using ModalHook = std::function<void(TForm&)>;
void SetModalHook(ModalHook hook);

// What a modal loop does after each message: if the innermost modal form
// has a ModalResult, close it (OnClose; caNone keeps it open and resets the
// result). Tests that send several inputs in one step call it after each.
void CheckModalResult();

}  // namespace vcl
