/*
 * Builds the standard controls on Qt widgets, one widget to each control. Setters hand properties
 * on to the widget; user actions come back as Qt signals, whose handlers update the fields and run
 * the program's events inside HandleEvent. Some setters cause the same signals, so a change from
 * code can raise OnChange or OnClick just as the user does. Labels also resize themselves to their
 * caption, and TEdit offers key presses to the program before Qt handles them.
 */
#include "platform/vcl/stdctrls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <climits>
#include <map>

#include "platform/vcl/forms.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/qt_bridge.h"

namespace vcl {

// The search starts at c itself, so a form yields itself; without a form above, or with a null c,
// the result is null.
TForm* GetParentForm(const TControl* c) {
  for (; c; c = c->Parent())
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
  return nullptr;
}

namespace {

// The caption as shown: "&x" marks an accelerator, "&&" is '&'.
QString DisplayCaption(const std::string& caption) {
  QString out;
  QString in = Q(caption);
  for (qsizetype i = 0; i < in.size(); ++i) {
    // Skips the '&' and copies what follows without examining it: "&Open" gives "Open" and "A&&B"
    // gives "A&B". A lone '&' at the end is dropped.
    if (in[i] == '&' && i + 1 < in.size()) ++i;
    else if (in[i] == '&') continue;
    out += in[i];
  }
  return out;
}

Qt::Alignment ToQtAlign(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Shows every character of a password edit as one chosen character.
class PasswordStyle : public QProxyStyle {
 public:
  explicit PasswordStyle(char c) : ch_(c) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    // The cast keeps characters above 127 from becoming negative codes.
    if (hint == SH_LineEdit_PasswordCharacter) return static_cast<unsigned char>(ch_);
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }

 private:
  char ch_;
};

QStyle* PasswordStyleFor(char c) {
  // One style per character, alive as long as the program.
  static auto* styles = new std::map<char, QStyle*>;
  // A new character gets a null entry here, which marks its first use. QWidget::setStyle takes no
  // ownership, so edits can share the stored style.
  auto& s = (*styles)[c];
  if (!s) s = new PasswordStyle(c);
  return s;
}

// Runs a control's OnKeyDown and OnKeyPress for a key press; true when a
// handler used the key up (set it to 0).
bool RunKeyHandlers(TObject* sender, const TKeyEvent& down, const TKeyPressEvent& press, QKeyEvent* e) {
  if (down) {
    uint16_t k = VKFromQtKey(e->key());
    // Keys without a virtual key skip OnKeyDown; a 0 passed in would look like a key the handler
    // had used.
    if (k != 0) {
      HandleEvent([&] { down(sender, k, ShiftFromQt(e->modifiers())); });
      if (k == 0) return true;
    }
  }
  // Only a single character that fits in one byte is offered; 'é' (233) passes, '€' (8364) goes
  // straight to the widget.
  if (press && e->text().size() == 1 && e->text()[0].unicode() < 256) {
    char c = static_cast<char>(e->text()[0].unicode());
    HandleEvent([&] { press(sender, c); });
    if (c == 0) return true;
  }
  return false;
}

class EditWidget : public QLineEdit {
 public:
  TEdit* edit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (edit && RunKeyHandlers(edit, edit->OnKeyDown, edit->OnKeyPress, e)) return;
    QLineEdit::keyPressEvent(e);
  }
};

}  // namespace

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel) {
  auto* l = static_cast<QLabel*>(Widget());
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setTextFormat(Qt::PlainText);
  TControl::SetBounds(0, 0, 65, 17);
  AdjustBounds();
}

void TLabel::SetCaption(std::string c) {
  caption_ = std::move(c);
  static_cast<QLabel*>(Widget())->setText(DisplayCaption(caption_));
  AdjustBounds();
}

void TLabel::SetAutoSize(bool a) {
  autoSize_ = a;
  AdjustBounds();
}

void TLabel::SetTransparent(bool t) {
  transparent_ = t;
  // Setting the same colour again applies the new flag, since SetColor is where the background
  // fill is switched.
  SetColor(Color());
}

void TLabel::SetColor(TColor c) {
  TControl::SetColor(c);
  QWidget* w = Widget();
  w->setAutoFillBackground(!transparent_);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(c));
  w->setPalette(pal);
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  static_cast<QLabel*>(Widget())->setAlignment(ToQtAlign(a) | Qt::AlignTop);
}

void TLabel::SetWordWrap(bool w) {
  wordWrap_ = w;
  static_cast<QLabel*>(Widget())->setWordWrap(w);
  AdjustBounds();
}

void TLabel::SetFont(const TFont& f) {
  TControl::SetFont(f);
  AdjustBounds();
}

// With AutoSize the size set here gives way to the caption's.
void TLabel::SetBounds(int left, int top, int width, int height) {
  // Must come first: AdjustBounds reads the new position and width back, as the wrapping width or
  // for the right edge.
  TControl::SetBounds(left, top, width, height);
  AdjustBounds();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustBounds();
}

// Width and height follow the caption; an empty caption measures as one
// blank. A right-justified label keeps its right edge.
void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  QFontMetrics fm(ToQFont(Font()));
  QString text = DisplayCaption(caption_);
  if (text.isEmpty()) text = QStringLiteral(" ");
  int w, h;
  if (wordWrap_) {
    // Wrapping keeps the width and lets the height follow; 100000 just leaves room downwards, and
    // the width is at least 1 for a label of no width.
    QRect r = fm.boundingRect(QRect(0, 0, std::max(1, Width()), 100000), Qt::TextWordWrap, text);
    w = Width();
    h = r.height();
  } else {
    w = fm.horizontalAdvance(text);
    h = fm.height();
  }
  int left = Left();
  // Left 100 and width 65 put the right edge at 165; a caption 40 wide moves Left to 125.
  if (alignment_ == taRightJustify && !wordWrap_) left = Left() + Width() - w;
  // Calls the base version, because TLabel::SetBounds would come back here.
  if (left != Left() || w != Width() || h != Height()) TControl::SetBounds(left, Top(), w, h);
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new EditWidget) {
  auto* e = static_cast<EditWidget*>(Widget());
  e->edit = this;
  e->setFocusPolicy(Qt::StrongFocus);
  // Lifts QLineEdit's default limit of 32767 characters.
  e->setMaxLength(INT_MAX);
  SetTabStop(true);
  SetColor(clWindow);
  TControl::SetBounds(0, 0, 121, 21);
  QObject::connect(e, &QLineEdit::textChanged, [this](const QString&) {
    HandleEvent([&] {
      if (OnChange) OnChange(this);
    });
  });
  // textEdited comes only from the user's editing, so SetText leaves modified_ alone. The setText
  // below does not raise it again, so there is no loop.
  QObject::connect(e, &QLineEdit::textEdited, [this, e](const QString& t) {
    modified_ = true;
    if (charCase_ == ecNormal) return;
    QString c = t;
    for (QChar& ch : c) ch = charCase_ == ecUpperCase ? ch.toUpper() : ch.toLower();
    if (c != t) {
      // setText moves the cursor to the end; it is put back so that typing in mid-text continues
      // there.
      int pos = e->cursorPosition();
      e->setText(c);
      e->setCursorPosition(pos);
    }
  });
}

std::string TEdit::Text() const { return S(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(const std::string& t) {
  QString q = Q(t);
  if (charCase_ != ecNormal)
    for (QChar& ch : q) ch = charCase_ == ecUpperCase ? ch.toUpper() : ch.toLower();
  static_cast<QLineEdit*>(Widget())->setText(q);
}

void TEdit::SetReadOnly(bool r) {
  readOnly_ = r;
  static_cast<QLineEdit*>(Widget())->setReadOnly(r);
}

void TEdit::SetCharCase(TEditCharCase c) {
  charCase_ = c;
  // Converts the present text through SetText; going back to ecNormal does not restore the earlier
  // letters.
  if (c != ecNormal) SetText(Text());
}

void TEdit::SetMaxLength(int m) {
  // Zero means no limit, and negative values count as zero.
  maxLength_ = std::max(0, m);
  static_cast<QLineEdit*>(Widget())->setMaxLength(maxLength_ > 0 ? maxLength_ : INT_MAX);
}

void TEdit::SetPasswordChar(char c) {
  passwordChar_ = c;
  auto* e = static_cast<QLineEdit*>(Widget());
  if (c) {
    e->setStyle(PasswordStyleFor(c));
    e->setEchoMode(QLineEdit::Password);
  } else {
    e->setEchoMode(QLineEdit::Normal);
  }
}

std::string TEdit::DisplayText() const { return S(static_cast<QLineEdit*>(Widget())->displayText()); }

int TEdit::SelStart() const {
  auto* e = static_cast<QLineEdit*>(Widget());
  // Without a selection selectionStart gives -1, so the cursor position stands in.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int TEdit::SelLength() const { return static_cast<int>(static_cast<QLineEdit*>(Widget())->selectedText().size()); }

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

bool TEdit::WantsKey(uint16_t key, TShiftState) const {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---------------------------------------------------------------- TMemo

namespace {
class MemoWidget : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
};
}  // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new MemoWidget) {
  auto* m = static_cast<QPlainTextEdit*>(Widget());
  m->setFocusPolicy(Qt::StrongFocus);
  m->setTabChangesFocus(true);
  m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetTabStop(true);
  SetColor(clWindow);
  TControl::SetBounds(0, 0, 185, 89);
  lines_.OnChange = [this] { LinesChanged(); };
  QObject::connect(m, &QPlainTextEdit::textChanged, [this] { TextEdited(); });
}

// Unhooked so that lines_ cannot call into the memo while it is being destroyed.
TMemo::~TMemo() { lines_.OnChange = nullptr; }

void TMemo::LinesChanged() {
  // syncing_ marks a copy in progress. setPlainText below raises textChanged, which would
  // otherwise send TextEdited to write the same text back to lines_ and raise OnChange twice.
  if (syncing_) return;
  syncing_ = true;
  QStringList l;
  for (const std::string& s : lines_.Items()) l << Q(s);
  static_cast<QPlainTextEdit*>(Widget())->setPlainText(l.join('\n'));
  // Cleared before the event, so changes made by the handler are copied as well.
  syncing_ = false;
  HandleEvent([&] {
    if (OnChange) OnChange(this);
  });
}

void TMemo::TextEdited() {
  // The same guard in the other direction: without it, a change report from lines_ would replace
  // the widget's text and lose the cursor while the user types.
  if (syncing_) return;
  syncing_ = true;
  lines_.SetText(S(static_cast<QPlainTextEdit*>(Widget())->toPlainText()));
  syncing_ = false;
  HandleEvent([&] {
    if (OnChange) OnChange(this);
  });
}

void TMemo::SetReadOnly(bool r) {
  readOnly_ = r;
  auto* m = static_cast<QPlainTextEdit*>(Widget());
  m->setReadOnly(r);
  // Follows setReadOnly, which resets these flags; adds keyboard selection to the mouse selection
  // Qt leaves.
  if (r) m->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  auto* m = static_cast<QPlainTextEdit*>(Widget());
  m->setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  m->setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool w) {
  wordWrap_ = w;
  static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(w ? QPlainTextEdit::WidgetWidth
                                                             : QPlainTextEdit::NoWrap);
}

void TMemo::SetAlignment(TAlignment a) { alignment_ = a; }

bool TMemo::WantsKey(uint16_t key, TShiftState) const {
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return true;
  if (key == VK_RETURN) return wantReturns_;
  if (key == VK_TAB) return wantTabs_;
  return false;
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner, new QCheckBox) {
  auto* c = static_cast<QCheckBox*>(Widget());
  c->setFocusPolicy(Qt::StrongFocus);
  SetTabStop(true);
  TControl::SetBounds(0, 0, 97, 17);
  QObject::connect(c, &QCheckBox::toggled, [this](bool on) { Toggled(on); });
}

void TCheckBox::SetCaption(std::string c) {
  caption_ = std::move(c);
  static_cast<QCheckBox*>(Widget())->setText(Q(caption_));
}

void TCheckBox::SetChecked(bool c) {
  if (c == checked_) return;
  // checked_ is left to Toggled, so clicks and code share one path and both raise OnClick.
  static_cast<QCheckBox*>(Widget())->setChecked(c);  // runs Toggled
}

void TCheckBox::Toggled(bool on) {
  if (on == checked_) return;
  checked_ = on;
  HandleEvent([&] {
    if (OnClick) OnClick(this);
  });
}

void TCheckBox::SetAlignment(TAlignment a) {
  alignment_ = a;
  // Right-to-left layout places the caption to the left of the box.
  static_cast<QCheckBox*>(Widget())->setLayoutDirection(a == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner, new QPushButton) {
  auto* b = static_cast<QPushButton*>(Widget());
  b->setFocusPolicy(Qt::StrongFocus);
  // Otherwise a focused button in a Qt dialog could become the default by itself; only SetDefault
  // chooses it.
  b->setAutoDefault(false);
  SetTabStop(true);
  TControl::SetBounds(0, 0, 75, 25);
  QObject::connect(b, &QPushButton::clicked, [this] { WidgetClicked(); });
}

void TButton::SetCaption(std::string c) {
  caption_ = std::move(c);
  static_cast<QPushButton*>(Widget())->setText(Q(caption_));
}

void TButton::SetDefault(bool d) {
  default_ = d;
  static_cast<QPushButton*>(Widget())->setDefault(d);
}

void TButton::WidgetClicked() { Click(); }

void TButton::Click() {
  // The form gets its result before OnClick runs, so a handler that sets another one has the last
  // word.
  if (TForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
  HandleEvent([&] {
    if (OnClick) OnClick(this);
  });
}

}  // namespace vcl
