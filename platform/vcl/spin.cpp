/*
 * Wraps a QSpinBox as a numeric edit. Typing, stepping, SetValue, SetText and a narrowed range all
 * end in the box's textChanged signal, and TextChanged compares the text with lastText_ to decide
 * whether OnChange runs.
 */
#include "platform/vcl/spin.h"

#include <QSpinBox>
#include <algorithm>
#include <cctype>
#include <climits>
#include <stdexcept>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

class SpinBox : public QSpinBox {
 public:
  SpinBox() {
    // Keeps textChanged coming for each edit while the user types, not just when editing ends.
    setKeyboardTracking(true);
    setAccelerated(false);
  }
};

namespace {

// Decimal integer with optional leading blanks and sign; nothing trailing.
bool ParseInt(const std::string& s, long long& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    // The cap below keeps this product within long long however many digits follow.
    v = v * 10 + (s[i] - '0');
    if (v > (1LL << 40)) v = 1LL << 40;  // far beyond int: clamped below
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new SpinBox) {
  SpinBox* box = Box();
  box->setFocusPolicy(Qt::StrongFocus);
  SetTabStop(true);
  SetColor(clWindow);
  // Range, value and lastText_ are set before the signal is connected, so construction raises no
  // OnChange.
  ApplyRange();
  box->setValue(0);
  lastText_ = S(box->text());
  QObject::connect(box, &QSpinBox::textChanged, box, [this](const QString&) { TextChanged(); });
  SetBounds(0, 0, 121, 22);
}

TSpinEdit::~TSpinEdit() = default;

SpinBox* TSpinEdit::Box() const { return static_cast<SpinBox*>(Widget()); }

// Equal limits mean no limit, and reversed ones are swapped: with max_ still 0, SetMinValue(5)
// allows 0 to 5 until the maximum is set.
void TSpinEdit::ApplyRange() {
  if (min_ == max_)
    Box()->setRange(INT_MIN, INT_MAX);
  else if (min_ < max_)
    Box()->setRange(min_, max_);
  else
    Box()->setRange(max_, min_);
}

void TSpinEdit::SetMinValue(int v) {
  min_ = v;
  ApplyRange();
}

void TSpinEdit::SetMaxValue(int v) {
  max_ = v;
  ApplyRange();
}

int TSpinEdit::Value() const { return Box()->value(); }

void TSpinEdit::SetValue(int v) { Box()->setValue(v); }  // the box clamps

void TSpinEdit::SetIncrement(int v) {
  increment_ = v;
  Box()->setSingleStep(v);
}

std::string TSpinEdit::Text() const { return S(Box()->text()); }

void TSpinEdit::SetText(const std::string& text) {
  if (text == Text()) return;
  long long v = 0;
  if (!ParseInt(text, v))
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  // Clamped as long long first, since the parsed value may not fit an int.
  v = std::max<long long>(Box()->minimum(), std::min<long long>(Box()->maximum(), v));
  Box()->setValue(static_cast<int>(v));
}

void TSpinEdit::SetReadOnly(bool r) {
  readOnly_ = r;
  Box()->setReadOnly(r);
}

void TSpinEdit::TextChanged() {
  std::string now = Text();
  if (now == lastText_) return;
  // Stored before the event, so a change made inside the handler is compared with the current
  // text.
  lastText_ = now;
  if (OnChange) HandleEvent([this] { OnChange(this); });
}

}  // namespace vcl
