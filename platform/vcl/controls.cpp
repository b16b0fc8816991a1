/*
 * Implements the component and control layer on top of Qt widgets. Two separate trees run through
 * it: owners decide who deletes a component, parents decide where a control sits and which font it
 * inherits. A control keeps its own copy of bounds, visibility and font and pushes them to its
 * widget, so the fields, not the widget, are what layout and inheritance read. A change to an
 * aligned control goes up to its parent's Realign, which then works down through nested
 * containers. Program handlers run through HandleEvent, which passes exceptions to one shared
 * sink.
 */
#include "platform/vcl/controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/vcl/sysutils.h"

#include "platform/vcl/qt_bridge.h"

namespace vcl {

// ---------------------------------------------------------------- colours, fonts

QColor ToQColor(TColor c) {
  // The high bit marks a system colour, which is first replaced by a plain one; an index not
  // listed becomes black. Red is the low byte, so clMaroon, 0x000080, gives red 128, green 0, blue
  // 0.
  if (c & 0x80000000u) {
    switch (c) {
      case clActiveCaption: c = 0x800000; break;   // navy
      case clWindow: c = 0xFFFFFF; break;
      case clWindowText: c = 0x000000; break;
      case clCaptionText: c = 0xFFFFFF; break;
      case clBtnFace: c = 0xC0C0C0; break;
      case clHighlight: c = 0x800000; break;
      case clHighlightText: c = 0xFFFFFF; break;
      default: c = 0x000000; break;
    }
  }
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) {
  return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
}

QFont ToQFont(const TFont& f) {
  QFont q(QString::fromStdString(f.Name));
  // A negative height is taken as pixels directly, -11 giving 11. A positive one is scaled to
  // three quarters, 16 giving 12, and never falls below one pixel.
  int px = f.Height < 0 ? -f.Height : std::max(1, f.Height * 3 / 4);
  q.setPixelSize(std::max(1, px));
  q.setBold(f.Style & fsBold);
  q.setItalic(f.Style & fsItalic);
  q.setUnderline(f.Style & fsUnderline);
  q.setStrikeOut(f.Style & fsStrikeOut);
  q.setStyleStrategy(QFont::PreferAntialias);
  // The dialog face of the original platform is narrower than its
  // substitute; a slight horizontal squeeze keeps designed layouts (label
  // beside label) from overlapping.
  if (f.Name == "MS Sans Serif") q.setStretch(94);
  return q;
}

int TFont::Size() const {
  int h = Height < 0 ? -Height : Height;
  return static_cast<int>(std::lround(h * 72.0 / 96.0));
}

// Stores the size as a negative pixel height. 8 points are 10.67 pixels, kept as -11; Size() turns
// 11 back into 8.25 and rounds to 8.
void TFont::SetSize(int points) { Height = -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// ---------------------------------------------------------------- handlers

namespace {
ExceptionSink& sink() {
  static ExceptionSink s;
  return s;
}
}  // namespace

ExceptionSink SetExceptionSink(ExceptionSink s) {
  ExceptionSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void ShowException(const std::exception& e) {
  if (sink()) {
    sink()(e);
  }
}

bool HandleEvent(const std::function<void()>& handler) {
  // An unassigned handler counts as success, so callers need not test for one. False means that an
  // exception was caught and passed to ShowException.
  if (!handler) return true;
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown exception"));
  }
  return false;
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // The list is read afresh on each round because deleting one component may free others, which
  // then remove themselves from it. Clearing owner_ first keeps the deleted component from calling
  // Remove on an entry already popped.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

void TComponent::Insert(TComponent* c) { components_.push_back(c); }

void TComponent::Remove(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* c : components_)
    if (c->Name() == name) return c;
  return nullptr;
}

// ---------------------------------------------------------------- TControl

static const char* const kControlProperty = "vclControl";

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget) {
  // This back pointer lets FromWidget find the control for a widget. The destructor clears it
  // before deleting the widget, so that no lookup meets a control half destroyed.
  widget_->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
  widget_->setFocusPolicy(Qt::NoFocus);
}

TControl::~TControl() {
  // Leaving the parent's list first keeps Realign and the tab order from reaching a dead control.
  // Owned components are freed later, in ~TComponent, when this widget is already gone.
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
  if (widget_) {
    widget_->setProperty(kControlProperty, QVariant());
    delete widget_;
    widget_ = nullptr;
  }
}

TControl* TControl::FromWidget(const QWidget* w) {
  // Inner widgets without the property belong to the nearest ancestor that has it, so the search
  // climbs until it finds one or runs out of parents.
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<TControl*>(v.value<void*>());
  }
  return nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    // Qt hides a widget when its parent changes, so the geometry and visibility are applied again
    // below from the stored fields.
    widget_->setParent(parent_->ClientWidget());
    parent_->InsertControl(this);
    widget_->setGeometry(left_, top_, width_, height_);
    if (parentFont_) {
      font_ = parent_->Font();
      FontChanged();
    }
    widget_->setVisible(visible_);
    if (align_ != alNone) parent_->Realign();
  } else {
    widget_->setParent(nullptr);
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  widget_->setGeometry(left_, top_, width_, height_);
  // For an aligned control the parent has the last word: an alTop control keeps the new height,
  // but its position and width are computed again.
  if (align_ != alNone && parent_) parent_->Realign();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  // Realigning is needed for alNone too, because the siblings can then take the space the control
  // gave up.
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool v) {
  visible_ = v;
  if (parent_ || widget_->isWindow()) widget_->setVisible(v);
  if (parent_ && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const {
  if (!visible_) return false;
  // Each parent is asked in turn; only the outermost control consults its widget, so a form not
  // yet on screen makes everything inside it not showing.
  if (parent_) return parent_->Showing();
  return widget_->isVisible();
}

void TControl::SetEnabled(bool e) {
  enabled_ = e;
  widget_->setEnabled(e);
}

void TControl::SetHint(std::string h) {
  hint_ = std::move(h);
  widget_->setToolTip(showHint_ ? Q(hint_) : QString());
}

void TControl::SetShowHint(bool s) {
  showHint_ = s;
  widget_->setToolTip(showHint_ ? Q(hint_) : QString());
}

void TControl::SetFont(const TFont& f) {
  font_ = f;
  // An explicit font ends inheritance: later changes to the parent's font pass this control by
  // until SetParentFont(true).
  parentFont_ = false;
  ApplyFontToWidget();
}

void TControl::SetParentFont(bool p) {
  parentFont_ = p;
  if (p && parent_) {
    font_ = parent_->Font();
    FontChanged();
  }
}

void TControl::FontChanged() { ApplyFontToWidget(); }

void TControl::ApplyFontToWidget() {
  widget_->setFont(ToQFont(font_));
  QPalette pal = widget_->palette();
  // The font colour is for enabled text: disabled controls keep the
  // platform's grey.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(g, QPalette::WindowText, ToQColor(font_.Color));
    pal.setColor(g, QPalette::Text, ToQColor(font_.Color));
    pal.setColor(g, QPalette::ButtonText, ToQColor(font_.Color));
  }
  widget_->setPalette(pal);
}

void TControl::SetColor(TColor c) { color_ = c; }

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  switch (c) {
    case crIBeam: widget_->setCursor(Qt::IBeamCursor); break;
    case crHourGlass: widget_->setCursor(Qt::WaitCursor); break;
    default: widget_->unsetCursor(); break;
  }
}

void TControl::SetTabOrder(int order) { tabOrder_ = order; }

bool TControl::Focused() const { return widget_->hasFocus(); }

bool TControl::CanFocus() const {
  if (!enabled_) return false;
  if (parent_ && !parent_->CanFocusChildren()) return false;
  return Showing();
}

void TControl::SetFocus() {
  // The whole chain up to the root is checked, since a hidden or disabled container blocks its
  // children as well.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_)
      throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TControl* root = this;
  while (root->parent_) root = root->parent_;
  if (root != this) {
    // The root has a child, so it must be a TWinControl and the cast holds. Going through the
    // virtual FocusControl lets a form record the control instead of focusing it at once.
    static_cast<TWinControl*>(root)->FocusControl(this);
  } else {
    widget_->setFocus(Qt::OtherFocusReason);
  }
}

bool TControl::WantsKey(uint16_t, TShiftState) const { return false; }

void TWinControl::FocusControl(TControl* c) { c->widget_->setFocus(Qt::OtherFocusReason); }

void TControl::Invalidate() { widget_->update(); }

void TControl::Update() {
  QWidget* w = widget_->window();
  // Qt queues repaints as an UpdateRequest to the top-level window. Delivering only that event
  // paints now without letting input or timers run in between.
  QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
}

void TControl::Refresh() {
  widget_->update();
  Update();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::~TWinControl() {
  // Child widgets belong to their own controls: take them out before this
  // widget is deleted with its Qt children.
  for (TControl* c : controls_) {
    // Clearing parent_ keeps the child's destructor from calling RemoveControl on this object. The
    // child itself stays alive, as its owner deletes it.
    c->parent_ = nullptr;
    if (c->widget_) {
      c->widget_->hide();
      c->widget_->setParent(nullptr);
    }
  }
  controls_.clear();
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

bool TWinControl::CanFocusChildren() const { return Enabled() && (!Parent() || Parent()->CanFocusChildren()); }

void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
}

void TWinControl::SetFont(const TFont& f) {
  TControl::SetFont(f);
  for (TControl* c : controls_)
    if (c->ParentFont()) {
      // Children that follow the parent's font get a copy; FontChanged is virtual, so a nested
      // container passes it further down in the same way.
      c->font_ = f;
      c->FontChanged();
    }
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_)
    if (c->ParentFont()) {
      c->font_ = Font();
      c->FontChanged();
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // The client area may have changed size, so the aligned children are placed again even when this
  // container itself is not aligned.
  Realign();
}

void TWinControl::Realign() {
  int l = 0, t = 0, r = ClientWidth(), b = ClientHeight();
  auto place = [](TControl* c, int x, int y, int w, int h) {
    // The fields are written directly because SetBounds on an aligned child would call this
    // Realign again and never end.
    c->left_ = x;
    c->top_ = y;
    c->width_ = std::max(0, w);
    c->height_ = std::max(0, h);
    c->widget_->setGeometry(c->left_, c->top_, c->width_, c->height_);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->Realign();
  };
  // Each pass cuts its strip from the rectangle left by the earlier ones, whatever the order of
  // creation. In a 200 by 100 client area, an alTop child of height 20 leaves t at 20, an alLeft
  // child of width 50 gets 50 by 80, and alClient gets 150 by 80 at (50, 20). Hidden children take
  // no space, and several alClient children share the same rectangle.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->align_ != pass || !c->visible_) continue;
      switch (pass) {
        case alTop: place(c, l, t, r - l, c->height_); t += c->height_; break;
        case alBottom: place(c, l, b - c->height_, r - l, c->height_); b -= c->height_; break;
        case alLeft: place(c, l, t, c->width_, b - t); l += c->width_; break;
        case alRight: place(c, r - c->width_, t, c->width_, b - t); r -= c->width_; break;
        case alClient: place(c, l, t, r - l, b - t); break;
        default: break;
      }
    }
  }
}

std::vector<TControl*> TWinControl::SortedChildren() const {
  std::vector<TControl*> v = controls_;
  std::stable_sort(v.begin(), v.end(), [](TControl* a, TControl* b) {
    // A negative tab order, the default, sorts after every ordinary one; the stable sort keeps
    // such controls in the order they were inserted.
    int ta = a->TabOrder() < 0 ? 1 << 30 : a->TabOrder();
    int tb = b->TabOrder() < 0 ? 1 << 30 : b->TabOrder();
    return ta < tb;
  });
  return v;
}

std::vector<TControl*> TWinControl::TabOrderList() const {
  std::vector<TControl*> out;
  for (TControl* c : SortedChildren()) {
    // A container that is itself a tab stop comes before its contents, and its contents are listed
    // before its next sibling.
    if (c->TabStop()) out.push_back(c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) {
      auto inner = wc->TabOrderList();
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

}  // namespace vcl
