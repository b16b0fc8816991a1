/*
 * Implements a rich-text editing control on a QTextEdit view and a QTextDocument that it owns,
 * with paper size, margins, zoom, tab stops and page counting. Settings are pushed to the view as
 * a whole by ApplyViewSettings, and edits at the caret go through EditAtCaret, which picks the
 * cursor that currently counts. Document changes reach Changed, which drops the cached pagination
 * and tells the listeners. SetUpdateDisplay(false) takes the document off the view, so that a long
 * text can be built without layout, and SetUpdateDisplay(true) puts it back.
 */
#include "platform/mwp/document.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "platform/mwp/internal.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

// ---------------------------------------------------------------- view

void DocumentView::keyPressEvent(QKeyEvent* e) {
  // Toggling through the owner keeps insertMode_, the view's overwrite mode and the listeners in
  // step. Insert with Shift or Ctrl goes on to QTextEdit, which may use it for the clipboard.
  if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
    owner_->SetInsertMode(!owner_->InsertMode());
    e->accept();
    return;
  }
  QTextEdit::keyPressEvent(e);
}

namespace {

// A layout that lays out nothing: the document carries it while display
// updates are off, so building a long document costs no layout work.
class NullLayout : public QAbstractTextDocumentLayout {
 public:
  using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
  void draw(QPainter*, const PaintContext&) override {}
  int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return {}; }
  QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
  QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

 protected:
  // The document calls this after an edit; doing nothing here is what keeps edits cheap while this
  // layout is set.
  void documentChanged(int, int, int) override {}
};

QTextOption::TabType ToQtTab(TTabType t) {
  switch (t) {
    case tabRight: return QTextOption::RightTab;
    case tabCenter: return QTextOption::CenterTab;
    case tabDecimal: return QTextOption::DelimiterTab;
    case tabLeft: break;
  }
  return QTextOption::LeftTab;
}

// Sets each attribute outright, so text inserted with this format keeps its look when SetFont
// later changes the document's default font.
QTextCharFormat FormatOf(const vcl::TFont& f) {
  QTextCharFormat c;
  c.setFontFamilies(QStringList{vcl::Q(f.Name)});
  c.setFontPointSize(f.Size());
  c.setFontWeight((f.Style & vcl::fsBold) ? QFont::Bold : QFont::Normal);
  c.setFontItalic(f.Style & vcl::fsItalic);
  c.setFontUnderline(f.Style & vcl::fsUnderline);
  c.setForeground(vcl::ToQColor(f.Color));
  return c;
}

// The document's base font in points, so that it zooms with the view.
QFont PointFont(const vcl::TFont& f) {
  QFont q = vcl::ToQFont(f);
  q.setPointSizeF(f.Size());
  return q;
}

}  // namespace

// Three states decide where the caret lives: when attached it is the view's, and when detached, or
// attached with caretPending set, it is cursor. The document is owned here and only lent to the
// view.
struct TUdcMWPStandard::Impl {
  std::unique_ptr<QTextDocument> doc;
  std::unique_ptr<QTextDocument> placeholder;  // shown while detached
  QTextCursor cursor;                          // the caret while detached
  bool attached = true;
  bool caretPending = false;  // attached, but the caret is still ours
  // A one-pixel image that serves only to carry a resolution. The layout keeps a pointer to it, so
  // it has to live here and not inside UseZoomDevice.
  QImage zoomDevice{1, 1, QImage::Format_RGB32};
  QTextCharFormat format;  // for text inserted from now on
  // The distinct tab stops added to the document; an empty slot is free. AddTabStop fills slots
  // and ClearAllTabs empties them.
  std::array<std::optional<TTabStop>, TUdcMWPStandard::MaxTabStops> tabs;
  struct Listener {
    std::function<void()> changed, destroyed;
  };
  std::map<const void*, Listener> listeners;
  bool notifying = false;
};

TUdcMWPStandard::TUdcMWPStandard(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new DocumentView(this)),
      view_(static_cast<DocumentView*>(Widget())),
      d_(std::make_unique<Impl>()) {
  vcl::InstallFontSubstitutions();
  d_->doc = std::make_unique<QTextDocument>();
  // Qt's default margin would take space from the wrap width and break lines earlier than on
  // paper.
  d_->doc->setDocumentMargin(0);
  d_->doc->setUndoRedoEnabled(true);
  d_->placeholder = std::make_unique<QTextDocument>();
  view_->setDocument(d_->doc.get());
  view_->setAcceptRichText(true);
  view_->setFocusPolicy(Qt::StrongFocus);
  SetTabStop(true);
  headerFont_ = vcl::TFont{"Times New Roman", -11, vcl::clWindowText, 0};
  footerFont_ = headerFont_;
  pageNumberFont_ = headerFont_;
  TWinControl::SetFont(vcl::TFont{"Times New Roman", -13, vcl::clWindowText, 0});
  TWinControl::SetColor(vcl::clWhite);
  TControl::SetCursor(vcl::crIBeam);
  d_->format = FormatOf(Font());
  d_->doc->setDefaultFont(PointFont(Font()));
  QObject::connect(d_->doc.get(), &QTextDocument::contentsChanged, view_, [this] { Changed(); });
  QObject::connect(view_, &QTextEdit::cursorPositionChanged, view_, [this] {
    if (d_->attached) d_->caretPending = false;  // the user moved the caret
    Changed();
  });
  ApplyViewSettings();
}

TUdcMWPStandard::~TUdcMWPStandard() {
  // The map is moved out first, so a destroyed callback that calls RemoveListener does not erase
  // from the map being walked. The callbacks run while the document still exists.
  auto listeners = std::move(d_->listeners);
  for (auto& [key, l] : listeners)
    if (l.destroyed) l.destroyed();
  // The signals are cut before the document is swapped, or the swap could call Changed on an
  // object that is being destroyed.
  QObject::disconnect(d_->doc.get(), nullptr, view_, nullptr);
  QObject::disconnect(view_, nullptr, view_, nullptr);
  view_->setDocument(d_->placeholder.get());
}

QTextDocument* TUdcMWPStandard::TextDocument() const { return d_->doc.get(); }

void TUdcMWPStandard::AddListener(const void* key, std::function<void()> changed,
                                  std::function<void()> destroyed) {
  d_->listeners[key] = Impl::Listener{std::move(changed), std::move(destroyed)};
}

void TUdcMWPStandard::RemoveListener(const void* key) { d_->listeners.erase(key); }

void TUdcMWPStandard::Changed() {
  // The cached pages are dropped in every case, even when no listener is told. While display
  // updates are off the listeners hear nothing, and SetUpdateDisplay(true) makes up for it with a
  // call at the end. A change made by a listener during a round does not start a second round.
  pages_.reset();
  if (!updateDisplay_ || d_->notifying) return;
  d_->notifying = true;
  auto copy = d_->listeners;  // a listener may unbind itself
  for (auto& [key, l] : copy)
    if (l.changed) l.changed();
  d_->notifying = false;
}

void TUdcMWPStandard::SettingsChanged() {
  ApplyViewSettings();
  Changed();
}

// Lines wrap at the page's text width; the view shows the document's
// colours, scroll bars, caret and editing settings.
void TUdcMWPStandard::ApplyViewSettings() {
  // Letter paper with side margins of 1 inch leaves 6.5 inches of text: 624 pixels at 96 dots per
  // inch, or 936 at 150 percent. The two margins may together exceed the paper, since CheckMargin
  // looks at each alone, so the width is held to at least 1.
  const double textWidthIn = PageWidth() - leftMargin_ - rightMargin_;
  if (wordWrap_ && !wrapToWindow_) {
    view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view_->setLineWrapColumnOrWidth(
        std::max(1, static_cast<int>(std::lround(textWidthIn * kScreenDpi * magnification_ / 100.0))));
  } else {
    view_->setLineWrapMode(wordWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  }
  QTextOption opt = d_->doc->defaultTextOption();
  if (opt.tabStopDistance() != defaultTabStop_ * kScreenDpi) {  // a change relays out everything
    opt.setTabStopDistance(defaultTabStop_ * kScreenDpi);
    d_->doc->setDefaultTextOption(opt);
  }
  view_->setHorizontalScrollBarPolicy(scrollBars_ == ssBoth || scrollBars_ == ssHorizontal
                                          ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(scrollBars_ == ssBoth || scrollBars_ == ssVertical
                                        ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view_->setFrameShape(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  view_->setCursorWidth(showCaret_ ? caretWidth_ : 0);
  view_->setReadOnly(readOnly_);
  view_->setOverwriteMode(!insertMode_);
  view_->setTabChangesFocus(!wantTabs_);
  // Acts on the document the view holds at the moment. While detached that is the placeholder, so
  // SetUpdateDisplay applies wantUndo_ to the real document when it returns. Turning undo off also
  // clears the recorded history.
  view_->setUndoRedoEnabled(wantUndo_);
  view_->setAcceptDrops(wantDragDrop_);
  QPalette pal = view_->palette();
  pal.setColor(QPalette::Base, vcl::ToQColor(Color()));
  view_->setPalette(pal);
}

// ---------------------------------------------------------------- settings

void TUdcMWPStandard::SetOrientation(TPaperOrientation o) { orientation_ = o; SettingsChanged(); }
void TUdcMWPStandard::SetPaperType(TPaperType p) { paperType_ = p; SettingsChanged(); }

// Sizes are for portrait; PageWidth and PageHeight swap the sides for landscape, so A4 landscape
// is about 11.69 inches wide.
static QSizeF PaperInches(TPaperType p) {
  switch (p) {
    case ptLegal: return {8.5, 14.0};
    case ptA4: return {210.0 / 25.4, 297.0 / 25.4};
    case ptLetter: break;
  }
  return {8.5, 11.0};
}

float TUdcMWPStandard::PageWidth() const {
  QSizeF s = PaperInches(paperType_);
  return static_cast<float>(orientation_ == poLandscape ? s.height() : s.width());
}
float TUdcMWPStandard::PageHeight() const {
  QSizeF s = PaperInches(paperType_);
  return static_cast<float>(orientation_ == poLandscape ? s.width() : s.height());
}

// The negated test also rejects NaN, for which every ordering comparison is false. The setters
// assign only after this returns, so a bad value leaves the old margin in place.
static float CheckMargin(float v) {
  if (!(v >= 0.0f) || v > 10.0f) throw EMwpError("A margin must lie between 0 and 10 inches");
  return v;
}
void TUdcMWPStandard::SetTopMargin(float v) { topMargin_ = CheckMargin(v); SettingsChanged(); }
void TUdcMWPStandard::SetBottomMargin(float v) { bottomMargin_ = CheckMargin(v); SettingsChanged(); }
void TUdcMWPStandard::SetLeftMargin(float v) { leftMargin_ = CheckMargin(v); SettingsChanged(); }
void TUdcMWPStandard::SetRightMargin(float v) { rightMargin_ = CheckMargin(v); SettingsChanged(); }

// Changes the default for text without a font of its own, and replaces the format for later
// insertions, including what the SetCurrent methods had set. Text that InsertText already placed
// carries its own format and keeps it.
void TUdcMWPStandard::SetFont(const vcl::TFont& f) {
  TWinControl::SetFont(f);
  if (d_) {
    d_->doc->setDefaultFont(PointFont(f));
    d_->format = FormatOf(f);
  }
}

void TUdcMWPStandard::SetDefaultTabStop(float inches) {
  if (!(inches > 0.0f)) throw EMwpError("The default tab stop must be greater than 0");
  defaultTabStop_ = inches;
  SettingsChanged();
}
void TUdcMWPStandard::SetWordWrap(bool v) { wordWrap_ = v; SettingsChanged(); }
void TUdcMWPStandard::SetWrapToWindow(bool v) { wrapToWindow_ = v; SettingsChanged(); }
void TUdcMWPStandard::SetColor(vcl::TColor c) {
  TWinControl::SetColor(c);
  if (d_) ApplyViewSettings();
}
void TUdcMWPStandard::SetBorderStyle(TDocBorderStyle b) { borderStyle_ = b; ApplyViewSettings(); }
void TUdcMWPStandard::SetScrollBars(TScrollStyle s) { scrollBars_ = s; ApplyViewSettings(); }
void TUdcMWPStandard::SetCaretWidth(int w) { caretWidth_ = std::clamp(w, 1, 10); ApplyViewSettings(); }
void TUdcMWPStandard::SetShowCaret(bool v) { showCaret_ = v; ApplyViewSettings(); }

// The view is zoomed by laying the document out for a device of
// 96 x Magnification/100 dots per inch: point sizes and tab positions scale
// with it, and so does the wrap width, so lines break where they do on paper.
static void UseZoomDevice(QTextDocument& doc, QImage& device, int magnification) {
  // At 100 percent the layout goes back to its default device. At 150 percent the image gets 144
  // dots per inch, which is 5669 dots per metre.
  if (magnification == 100) {
    doc.documentLayout()->setPaintDevice(nullptr);
  } else {
    const int dotsPerMeter = static_cast<int>(std::lround(kScreenDpi * magnification / 100.0 / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    doc.documentLayout()->setPaintDevice(&device);
  }
}

void TUdcMWPStandard::SetMagnification(int percent) {
  const int m = std::clamp(percent, 10, 500);
  if (m == magnification_) return;
  magnification_ = m;
  if (d_->attached) {
    UseZoomDevice(*d_->doc, d_->zoomDevice, magnification_);
    ApplyViewSettings();
    // Marking the whole text dirty comes last, so that it is laid out again with both the new
    // resolution and the matching wrap width.
    d_->doc->markContentsDirty(0, d_->doc->characterCount());
  }
  Changed();
}

void TUdcMWPStandard::SetUpdateDisplay(bool v) {
  // This is a flag, not a counter: after two calls with false, one call with true shows the
  // document again.
  if (v == updateDisplay_) return;
  updateDisplay_ = v;
  if (!v) {
    // Detach: the view shows an empty stand-in and the document drops its
    // layout; the caret lives on in our own cursor.
    d_->cursor = view_->textCursor();
    view_->setUpdatesEnabled(false);
    view_->setDocument(d_->placeholder.get());
    d_->doc->setDocumentLayout(new NullLayout(d_->doc.get()));
    // What is built unseen is not recorded for undo either.
    d_->doc->setUndoRedoEnabled(false);
    d_->attached = false;
  } else {
    d_->doc->setDocumentLayout(nullptr);  // a real layout is made on demand
    // The documentLayout() call inside creates the real layout, so it already has the right
    // resolution when the view takes the document.
    UseZoomDevice(*d_->doc, d_->zoomDevice, magnification_);
    // Undo steps from before detaching are gone, because disabling undo cleared them.
    d_->doc->setUndoRedoEnabled(wantUndo_);
    view_->setDocument(d_->doc.get());
    // The view lays the document out as it is shown. Handing it the caret
    // now would scroll to it and lay out everything at once, so the caret
    // stays with us until the next operation or the user moves it.
    d_->caretPending = true;
    d_->attached = true;
    view_->setUpdatesEnabled(true);
    view_->viewport()->update();
    Changed();
  }
}

void TUdcMWPStandard::SetStatusMessage(std::string m) { statusMessage_ = std::move(m); Changed(); }
void TUdcMWPStandard::SetReadOnly(bool v) { readOnly_ = v; ApplyViewSettings(); }
void TUdcMWPStandard::SetInsertMode(bool v) {
  insertMode_ = v;
  ApplyViewSettings();
  Changed();
}
void TUdcMWPStandard::SetWantTabs(bool v) { wantTabs_ = v; ApplyViewSettings(); }
void TUdcMWPStandard::SetWantUndo(bool v) { wantUndo_ = v; ApplyViewSettings(); }
void TUdcMWPStandard::SetWantDragDrop(bool v) { wantDragDrop_ = v; ApplyViewSettings(); }

// ---------------------------------------------------------------- editing

// The caret: the view's while the document is shown, else our own.
#define MWP_CURSOR() (d_->attached && !d_->caretPending ? view_->textCursor() : d_->cursor)
// Edits at the caret; while detached, in place, so that no cursor copy
// has to be kept up to date by the document.
template <class D, class F>
void EditAtCaret(D& d, DocumentView* view, F&& f) {
  // Runs f on the cursor that holds the caret. A pending cursor is edited first and then given to
  // the view, which ends the pending state. The view's textCursor() is a copy, so it has to be set
  // back or the view's caret and selection would not follow.
  if (d.attached && d.caretPending) {
    f(d.cursor);
    d.caretPending = false;
    view->setTextCursor(d.cursor);
  } else if (d.attached) {
    QTextCursor c = view->textCursor();
    f(c);
    view->setTextCursor(c);
  } else {
    f(d.cursor);
  }
}

void TUdcMWPStandard::CutToClipboard() {
  // readOnly_ holds back cut and paste here, while InsertText and NewParagraph, called by the
  // program, do not look at it.
  if (!readOnly_) view_->cut();
}
void TUdcMWPStandard::CopyToClipboard() { view_->copy(); }
void TUdcMWPStandard::PasteFromClipboard() {
  if (!readOnly_) view_->paste();
}
void TUdcMWPStandard::Undo() { d_->doc->undo(); if (d_->attached) view_->ensureCursorVisible(); }
void TUdcMWPStandard::Redo() {
  if (wantRedo_) d_->doc->redo();
}
bool TUdcMWPStandard::CanUndo() const { return d_->doc->isUndoAvailable(); }
bool TUdcMWPStandard::CanRedo() const { return d_->doc->isRedoAvailable(); }
void TUdcMWPStandard::SelectAll() {
  // An InsertText that follows replaces the whole text, since inserting through a QTextCursor
  // first removes its selection.
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    c.select(QTextCursor::Document);
  });
}
bool TUdcMWPStandard::HasSelection() const { return (MWP_CURSOR()).hasSelection(); }


// ---------------------------------------------------------------- operations

void TUdcMWPStandard::SetCurrentFontStyle(unsigned style) {
  // The bits are 1 for bold, 2 for italic and 4 for underline, so 5 gives bold and underlined.
  // Only the format for later insertions changes; text already in the document keeps its style.
  d_->format.setFontWeight((style & 1u) ? QFont::Bold : QFont::Normal);
  d_->format.setFontItalic(style & 2u);
  d_->format.setFontUnderline(style & 4u);
}

void TUdcMWPStandard::SetCurrentFontName(const std::string& name) {
  if (name.empty()) throw EMwpError("A font name must not be empty");
  d_->format.setFontFamilies(QStringList{vcl::Q(name)});
}

void TUdcMWPStandard::SetCurrentFontSize(int points) {
  if (points < 1 || points > 1638) throw EMwpError("A font size must lie between 1 and 1638 points");
  d_->format.setFontPointSize(points);
}

void TUdcMWPStandard::SetCurrentTextColor(vcl::TColor color) {
  d_->format.setForeground(vcl::ToQColor(color));
}

void TUdcMWPStandard::InsertText(const std::string& text) {
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    const QString q = vcl::Q(text);
    // Text without line breaks goes in as one piece. Empty text is skipped, so it does not even
    // remove a selection.
    if (!q.contains('\n') && !q.contains('\r')) {
      if (!q.isEmpty()) c.insertText(q, d_->format);
      return;
    }
    // Line breaks in the text end paragraphs, as NewParagraph does.
    const QStringList parts = QString(q).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    // Pairs of CR and LF were reduced to one LF first, or each pair would count as two breaks. A
    // text of "a", CR LF, "b", LF splits into "a", "b" and an empty part, which adds two
    // paragraphs, the last one empty.
    for (qsizetype i = 0; i < parts.size(); ++i) {
      if (i > 0) c.insertBlock(c.blockFormat(), d_->format);
      if (!parts[i].isEmpty()) c.insertText(parts[i], d_->format);
    }
  });
}

void TUdcMWPStandard::InsertTab() { InsertText("\t"); }

void TUdcMWPStandard::NewParagraph() {
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    // Passing the current block format hands the paragraph's tab stops on to the new one.
    c.insertBlock(c.blockFormat(), d_->format);
  });
}

// Replaces just the tab list and keeps the rest of the block format. With a selection, Qt applies
// the format to each paragraph the selection touches.
static void SetBlockTabs(QTextCursor& c, const QList<QTextOption::Tab>& tabs) {
  QTextBlockFormat bf = c.blockFormat();
  bf.setTabPositions(tabs);
  c.setBlockFormat(bf);
}

void TUdcMWPStandard::ClearAllTabs() {
  // Frees the whole table, but takes the stops only from the paragraph at the caret or those
  // selected; other paragraphs keep theirs.
  for (auto& t : d_->tabs) t.reset();
  ClearParagraphTabs();
}

void TUdcMWPStandard::ClearParagraphTabs() {
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    SetBlockTabs(c, {});
  });
}

void TUdcMWPStandard::AddTabStop(TTabType kind, float inches) {
  if (!std::isfinite(inches) || inches < 0.0f || inches > 22.0f)
    throw EMwpError("A tab stop must lie between 0 and 22 inches");
  const int grid = tabGridTwips_;
  // Works in twips, 1440 to the inch, and rounds to the nearest grid step: with a grid of 90, 1.03
  // inches is 1483 twips or 16.48 steps, and becomes 1440.
  const long twips = std::lround(static_cast<double>(inches) * 1440.0);
  const int snapped = static_cast<int>(std::lround(static_cast<double>(twips) / grid) * grid);
  const TTabStop stop{kind, snapped};
  bool inTable = false;
  for (const auto& t : d_->tabs)
    if (t && *t == stop) inTable = true;
  if (!inTable) {
    // A full table throws before the paragraph is touched, so a failed call changes nothing.
    auto freePlace = std::find_if(d_->tabs.begin(), d_->tabs.end(), [](const auto& t) { return !t; });
    if (freePlace == d_->tabs.end())
      throw EMwpError("Too many tab stops: the document holds at most 31 different tab stops");
    *freePlace = stop;
  }
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    QList<QTextOption::Tab> tabs = c.blockFormat().tabPositions();
    const qreal pos = snapped / kTwipsPerPixel;
    // A stop already at this position is removed, so the new one replaces it even if the kind
    // differs. Positions are compared in whole twips because the stored pixel value is a
    // floating-point number.
    tabs.erase(std::remove_if(tabs.begin(), tabs.end(),
                              [&](const QTextOption::Tab& t) { return std::lround(t.position * kTwipsPerPixel) == snapped; }),
               tabs.end());
    QTextOption::Tab t(pos, ToQtTab(kind), kind == tabDecimal ? QChar('.') : QChar());
    // With a comma set, 3,50 lines up on the comma and not on the default point.
    if (kind == tabDecimal && !decimalChar_.empty()) t.delimiter = QChar(decimalChar_[0]);
    tabs.append(t);
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    SetBlockTabs(c, tabs);
  });
}

void TUdcMWPStandard::Clear() {
  // The text goes, while the table of tab stops and the format for later insertions stay.
  d_->doc->clear();
  d_->cursor = QTextCursor(d_->doc.get());
  if (d_->attached) view_->setTextCursor(d_->cursor);
}

std::vector<TTabStop> TUdcMWPStandard::TabTable() const {
  std::vector<TTabStop> out;
  for (const auto& t : d_->tabs)
    if (t) out.push_back(*t);
  return out;
}

static std::vector<int> TabsOf(const QTextBlock& b) {
  std::vector<int> out;
  // Reverses the division in AddTabStop; rounding brings back the whole twips.
  for (const auto& t : b.blockFormat().tabPositions())
    out.push_back(static_cast<int>(std::lround(t.position * kTwipsPerPixel)));
  return out;
}

std::vector<int> TUdcMWPStandard::CurrentParagraphTabs() const { return TabsOf((MWP_CURSOR()).block()); }

// A run's format; what the format leaves open comes from the base font.
static RunInfo RunOf(const QTextCharFormat& f, const vcl::TFont& base) {
  RunInfo r;
  const QStringList fam = f.fontFamilies().toStringList();
  r.fontName = fam.isEmpty() ? base.Name : vcl::S(fam.first());
  r.sizePt = f.fontPointSize() > 0 ? static_cast<int>(std::lround(f.fontPointSize())) : base.Size();
  r.style = (f.fontWeight() >= QFont::Bold ? vcl::fsBold : 0u) | (f.fontItalic() ? vcl::fsItalic : 0u) |
            (f.fontUnderline() ? vcl::fsUnderline : 0u);
  r.color = vcl::FromQColor(f.foreground().color());
  return r;
}

std::vector<ParagraphInfo> TUdcMWPStandard::Paragraphs() const {
  std::vector<ParagraphInfo> out;
  for (QTextBlock b = d_->doc->begin(); b.isValid(); b = b.next()) {
    ParagraphInfo p;
    p.tabStopsTwips = TabsOf(b);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      RunInfo r = RunOf(frag.charFormat(), Font());
      r.text = vcl::S(frag.text());
      // Qt may split text at format differences that RunInfo does not show. Neighbours equal in
      // font, size, style and colour are joined, so "ab" and "cd" become one run "abcd". An empty
      // paragraph is still returned, with no runs.
      if (!p.runs.empty()) {
        RunInfo& last = p.runs.back();
        if (last.fontName == r.fontName && last.sizePt == r.sizePt && last.style == r.style &&
            last.color == r.color) {
          last.text += r.text;
          continue;
        }
      }
      p.runs.push_back(std::move(r));
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::string TUdcMWPStandard::PlainText() const { return vcl::S(d_->doc->toPlainText()); }

int TUdcMWPStandard::CaretPosition() const { return (MWP_CURSOR()).position(); }

void TUdcMWPStandard::SetCaretPosition(int pos) {
  EditAtCaret(*d_, view_, [&](QTextCursor& c) {
    // characterCount() includes the closing paragraph mark, so the last caret place is one less:
    // for "ab" the count is 3, and a request for 99 lands on 2. In an empty document the result is
    // 0.
    c.setPosition(std::clamp(pos, 0, d_->doc->characterCount() - 1));
  });
}

// ---------------------------------------------------------------- pages

const Pagination& TUdcMWPStandard::Pages() const {
  // Built on first use after a change and kept until Changed drops it, so the returned reference
  // must not be held across an edit or a settings change.
  if (!pages_) pages_ = std::make_unique<Pagination>(*this);
  return *pages_;
}

int TUdcMWPStandard::PageCount() const { return Pages().PageCount(); }
int TUdcMWPStandard::PageOfCaret() const { return Pages().PageOfPosition(CaretPosition()); }

std::vector<int> TUdcMWPStandard::PagesToPrint() const {
  return SelectPages(printingInfo_.PageRange, printingInfo_.ToPrint, PageCount(), PageOfCaret());
}

}  // namespace mwp
