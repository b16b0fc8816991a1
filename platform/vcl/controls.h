// The class library's foundation: components with owners, controls with
// positions, fonts and focus, and the one place through which every call
// into the program's handlers passes.
//
// Units of the program see only this layer: no Qt type appears in the
// public parts of these classes. Widget() is for the platform layers only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vcl {

// Colours: $00BBGGRR (red in the low byte), or a system colour
// ($80000000 | index) resolved from the platform's palette.
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clActiveCaption = 0x80000002;
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clCaptionText = 0x80000009;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clHighlightText = 0x8000000E;

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Right and Bottom are exclusive.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

// A font as the class library describes it. Height < 0 is the character
// height in pixels (without internal leading); Size is in points.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;

  int Size() const;  // points at 96 pixels per inch
  void SetSize(int points);
  bool operator==(const TFont&) const = default;
};

enum TCursor { crDefault = 0, crArrow = -2, crIBeam = -4, crHourGlass = -11 };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Which scroll bars a scrolling control may show.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Key codes (the platform's virtual keys).
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32,
  VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46,
  VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_INSERT = 45,
  VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

class TObject {
 public:
  virtual ~TObject() = default;
  // The class's name as the program spells it ("TF_Main"); used by tests to
  // recognise windows.
  virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Runs a handler of the program. An exception is shown by the
// application's exception handler and goes no further; returns false then.
bool HandleEvent(const std::function<void()>& handler);

// How HandleEvent shows an exception. Application installs its own
// handler; the default shows a message box (see dialogs.h).
using ExceptionSink = std::function<void(const std::exception&)>;
// Returns the sink it replaces, so that a caller can put it back.
ExceptionSink SetExceptionSink(ExceptionSink sink);
void ShowException(const std::exception& e);

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  std::string ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  TComponent* FindComponent(std::string_view name) const;

  // True while the destructor runs (owned components are being freed).
  bool Destroying() const { return destroying_; }
  // Frees every owned component now, last created first.
  void DestroyComponents();

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::string name_;
  int32_t tag_ = 0;
  bool destroying_ = false;
};

class TWinControl;

// A visual control. It owns its widget; the widget is parented to the
// widget of the control's Parent.
class TControl : public TComponent {
 public:
  // Takes ownership of widget (which must have no Qt parent yet).
  TControl(TComponent* AOwner, QWidget* widget);
  ~TControl() override;
  std::string ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool e);

  const std::string& Hint() const { return hint_; }
  void SetHint(std::string h);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s);

  const TFont& Font() const { return font_; }
  virtual void SetFont(const TFont& f);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool p);

  TColor Color() const { return color_; }
  virtual void SetColor(TColor c);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);

  // Tab order among the siblings; TabStop: reachable by Tab.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool s) { tabStop_ = s; }

  bool Focused() const;
  // Focusable: a tab-stop-capable control that is showing and enabled.
  virtual bool CanFocus() const;
  // Gives the control the keyboard focus; on a form that is not shown or
  // not active yet it becomes the form's active control. Fails with
  // EInvalidOperation for a disabled or invisible control.
  void SetFocus();
  // True when the control takes this key itself while it has the focus,
  // instead of the form's dialog-key handling (Tab, arrows, Enter, Escape).
  virtual bool WantsKey(uint16_t key, TShiftState shift) const;

  // Repaint at once (Update: what is invalid; Refresh/Repaint: all).
  void Invalidate();
  void Update();
  void Refresh();
  void Repaint() { Refresh(); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // Platform layers only.
  QWidget* Widget() const { return widget_; }
  static TControl* FromWidget(const QWidget* w);

 protected:
  // Called when the parent's font changes and ParentFont is set.
  virtual void FontChanged();
  void ApplyFontToWidget();
  // Sets Visible without showing or hiding the widget (forms being built).
  void SetVisibleFlag(bool v) { visible_ = v; }
  // Sets the bounds without touching the widget (forms place their window
  // themselves).
  void StoreBounds(int left, int top, int width, int height);

 private:
  friend class TWinControl;
  QWidget* widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  bool showHint_ = false;
  TFont font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  TCursor cursor_ = crDefault;
  int tabOrder_ = -1;
  bool tabStop_ = false;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  std::string ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }

  // The controls in tab order, descending into containers: every control
  // that is a tab stop, whether or not it is in sight.
  std::vector<TControl*> TabOrderList() const;

  void SetFont(const TFont& f) override;
  void SetBounds(int left, int top, int width, int height) override;

  // Places aligned children (alTop, alBottom, alLeft, alRight, alClient).
  void Realign();
  // False when this container or one around it is disabled.
  bool CanFocusChildren() const;
  // Moves the focus to c, one of the controls inside. Forms override it to
  // remember the control until they are shown.
  virtual void FocusControl(TControl* c);

 protected:
  // The widget that children are placed in (the widget itself unless a
  // subclass has a separate client area).
  virtual QWidget* ClientWidget() const;
  void FontChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  std::vector<TControl*> controls_;
  std::vector<TControl*> SortedChildren() const;
};

}  // namespace vcl
