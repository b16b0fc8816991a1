/*
 * Builds a toolbar's buttons and zoom lists from a list of command numbers and turns a click or a
 * zoom choice into a call on the bound document. Setters that affect layout store their value and
 * call Rebuild, which deletes the controls it made and creates new ones, so pointers to them do
 * not survive such a setter. Both kinds of control report to Run, a zoom list with its command
 * number negated; without a document Run does nothing. Painting belongs to ToolbarView, which
 * reads the toolbar's settings at each paint.
 */
#include "platform/mwp/toolbar.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>
#include <map>

#include "platform/mwp/internal.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

namespace {

struct CommandText {
  const char* caption;
  const char* hint;
};

const std::map<int, CommandText>& Commands() {
  static const std::map<int, CommandText> m = {
      {tcSave, {"Save", "Saves the active document or template"}},
      {tcPrint, {"Print", "Prints the entire document"}},
      {tcPrintPreview, {"Print Preview", "Displays full pages as they would be printed"}},
      {tcCut, {"Cut", "Cuts the selection and puts it on the Clipboard"}},
      {tcCopy, {"Copy", "Copies the selection and puts it on the Clipboard"}},
      {tcPaste, {"Paste", "Inserts the Clipboard contents at the insertion point"}},
      {tcUndo, {"Undo", "Reverses the last action"}},
      {tcPreviousPage, {"Previous Page", "Moves the print preview to the previous page"}},
      {tcNextPage, {"Next Page", "Moves print preview to the next page"}},
      {tcClosePreview, {"Close Preview", "Closes the print preview"}},
  };
  return m;
}

// Entries are bare numbers because Rebuild looks them up with QString::number and Run reads them
// back with toInt; a percent sign would break both.
std::vector<std::string> ZoomList(int command) {
  if (command == tcZoomList) return {"400", "200", "150", "125", "100", "90", "75", "50"};
  return {"200", "150", "125", "100", "90", "75", "50"};
}

// A light-grey texture of our own, tiled behind the buttons.
const QPixmap& Texture() {
  // Made on first use, inside the function, because a QPixmap needs a QGuiApplication to exist.
  static const QPixmap pm = [] {
    QImage img(159, 160, QImage::Format_RGB32);
    uint32_t seed = 0x2545F491u;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The high byte is used because the low bits of such a sequence repeat quickly. It adds 0
        // to 19 to 206, and each seventh diagonal is 6 darker, so the greys run from 200 to 225.
        const int g = 206 + static_cast<int>((seed >> 24) % 20) + ((x + y) % 7 == 0 ? -6 : 0);
        img.setPixel(x, y, qRgb(g, g, g));
      }
    return QPixmap::fromImage(img);
  }();
  return pm;
}

// Simple drawn pictures for the commands.
QIcon DrawPicture(int command) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  // Leaves the brush white, so a case that draws something else afterwards has to set its own.
  auto page = [&](double x, double y, double w, double h) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, w, h));
  };
  switch (command) {
    case tcSave:
      p.setBrush(QColor(40, 60, 150));
      p.drawRect(QRectF(3, 3, 18, 18));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 4, 10, 7));
      p.setBrush(QColor(180, 180, 180));
      p.drawRect(QRectF(7, 14, 10, 7));
      break;
    case tcPrint:
      // Drawing order gives the overlap: the body starts at y 9 and covers the foot of the upper
      // sheet, then the lower sheet covers the body.
      page(7, 2, 10, 8);
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(2, 9, 20, 9));
      page(6, 15, 12, 7);
      break;
    case tcPrintPreview:
      page(3, 2, 13, 18);
      // Without this the lens would be filled white and hide the page edge behind it.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(11, 11, 8, 8));
      p.drawLine(QPointF(18, 18), QPointF(22, 22));
      break;
    case tcCut:
      p.drawEllipse(QRectF(3, 15, 6, 6));
      p.drawEllipse(QRectF(15, 15, 6, 6));
      p.drawLine(QPointF(8, 16), QPointF(17, 2));
      p.drawLine(QPointF(16, 16), QPointF(7, 2));
      break;
    case tcCopy:
      page(3, 3, 11, 14);
      page(9, 7, 11, 14);
      break;
    case tcPaste:
      p.setBrush(QColor(160, 110, 50));
      p.drawRect(QRectF(3, 4, 14, 17));
      page(10, 9, 11, 13);
      break;
    case tcUndo: {
      QPainterPath path;
      path.moveTo(6, 10);
      path.cubicTo(10, 4, 20, 6, 19, 17);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(20, 20, 140), 2));
      p.drawPath(path);
      p.drawLine(QPointF(6, 10), QPointF(5, 4));
      p.drawLine(QPointF(6, 10), QPointF(12, 10));
      break;
    }
    case tcPreviousPage:
    case tcNextPage: {
      p.setBrush(QColor(20, 20, 140));
      QPolygonF tri;
      // The triangles mirror each other about x = 12, the middle of the picture: 7 becomes 17 and
      // 19 becomes 5.
      if (command == tcNextPage)
        tri << QPointF(7, 4) << QPointF(19, 12) << QPointF(7, 20);
      else
        tri << QPointF(17, 4) << QPointF(5, 12) << QPointF(17, 20);
      p.drawPolygon(tri);
      break;
    }
    case tcClosePreview:
      page(4, 2, 13, 18);
      p.setPen(QPen(QColor(160, 0, 0), 2.5));
      p.drawLine(QPointF(12, 12), QPointF(21, 21));
      p.drawLine(QPointF(21, 12), QPointF(12, 21));
      break;
    default: break;
  }
  return QIcon(pm);
}

// One icon per command for the whole run, shared by every toolbar: the
// pixmaps Qt caches for an icon are then made once, not again for each
// window that is opened.
QIcon Picture(int command) {
  // The map is never deleted, so no icon is destroyed during program exit, when the QApplication
  // may already be gone.
  static auto* icons = new std::map<int, QIcon>;
  auto it = icons->find(command);
  if (it == icons->end()) it = icons->emplace(command, DrawPicture(command)).first;
  return it->second;
}

class ToolbarView : public QWidget {
 public:
  explicit ToolbarView(TUdcToolbar* owner) : owner_(owner) {}

  // Hints show only while the toolbar's ShowHint is on.
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip && !owner_->ShowHint(); }

 protected:
  // Covers the whole rectangle first, then draws a white line at the top and a grey one at the
  // bottom, which makes the bar look raised.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (owner_->UseBackground())
      p.drawTiledPixmap(rect(), Texture());
    else
      p.fillRect(rect(), palette().window());
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
  }

 private:
  TUdcToolbar* owner_;
};

}  // namespace

// The list made holds each control Rebuild created and is what it deletes from; the maps only find
// a control by command. If a command is listed twice, both controls are in made but the map knows
// just the later one.
struct TUdcToolbar::Impl {
  std::map<int, QToolButton*> buttons;
  std::map<int, QComboBox*> zooms;
  std::vector<QWidget*> made;
};

// The view receives this before the toolbar is fully constructed, so its constructor may only
// store the pointer.
TUdcToolbar::TUdcToolbar(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new ToolbarView(this)), d_(std::make_unique<Impl>()) {
  Widget()->setAutoFillBackground(false);
}

// Unhooks from the document so that no callback into a dead toolbar remains. With a document bound
// this also runs Rebuild, which needs d_, still alive in the destructor body.
TUdcToolbar::~TUdcToolbar() { SetMemoWriter(nullptr); }

void TUdcToolbar::SetMemoWriter(TUdcMWPStandard* doc) {
  if (doc == memoWriter_) return;
  if (memoWriter_) memoWriter_->RemoveListener(this);
  memoWriter_ = doc;
  // The last callback drops the pointer without a Rebuild: the buttons stay, but from then on Run
  // finds no document.
  if (memoWriter_) memoWriter_->AddListener(this, nullptr, [this] { memoWriter_ = nullptr; });
  Rebuild();
}

void TUdcToolbar::SetButtons(std::vector<int> commands) {
  buttons_ = std::move(commands);
  Rebuild();
}
void TUdcToolbar::SetButtonWidth(int w) { buttonWidth_ = std::max(1, w); Rebuild(); }
void TUdcToolbar::SetButtonHeight(int h) { buttonHeight_ = std::max(1, h); Rebuild(); }
void TUdcToolbar::SetToolbarStyle(TToolbarStyle s) { style_ = s; Rebuild(); }
void TUdcToolbar::SetUseCaptions(bool v) { useCaptions_ = v; Rebuild(); }
// Only the painting changes, so a repaint is enough and the controls are kept.
void TUdcToolbar::SetUseBackground(bool v) { useBackground_ = v; Widget()->update(); }
void TUdcToolbar::SetTitle(std::string t) {
  title_ = std::move(t);
  Widget()->setWindowTitle(vcl::Q(title_));
}
void TUdcToolbar::SetSpaceWidth(int w) { spaceWidth_ = std::max(0, w); Rebuild(); }
void TUdcToolbar::SetAutoWrap(bool v) { autoWrap_ = v; Rebuild(); }

std::string TUdcToolbar::CommandCaption(int command) {
  auto it = Commands().find(command);
  return it == Commands().end() ? std::string() : it->second.caption;
}

std::string TUdcToolbar::CommandHint(int command) {
  auto it = Commands().find(command);
  return it == Commands().end() ? std::string() : it->second.hint;
}

void TUdcToolbar::Rebuild() {
  // Other controls placed on the toolbar are left alone. Deleting a control also ends its signal
  // connection, since each one is the context object of its own lambda.
  for (QWidget* w : d_->made) delete w;
  d_->made.clear();
  d_->buttons.clear();
  d_->zooms.clear();
  QWidget* host = Widget();
  int x = 2, y = 2;
  for (int command : buttons_) {
    if (command == tcGap) {
      x += spaceWidth_;
      continue;
    }
    QWidget* made = nullptr;
    int w = buttonWidth_;
    if (command == tcZoomList || command == tcPreviewZoomList) {
      auto* combo = new QComboBox(host);
      for (const std::string& e : ZoomList(command)) combo->addItem(vcl::Q(e));
      // The preview list starts at 100 whatever the document's magnification. A value that is not
      // an entry, say 110, makes findText return -1, and 100 is shown as well.
      const int shown = command == tcZoomList && memoWriter_ ? memoWriter_->Magnification() : 100;
      const int at = combo->findText(QString::number(shown));
      combo->setCurrentIndex(at >= 0 ? at : combo->findText("100"));
      combo->setFocusPolicy(Qt::ClickFocus);
      w = 64;
      // Centres the 22-pixel list in the row: with the default height of 31 it sits 4 pixels down.
      // In a lower row the offset stays 0.
      combo->setGeometry(x, y + std::max(0, (buttonHeight_ - 22) / 2), w, 22);
      // Unlike currentIndexChanged, activated is not emitted by setCurrentIndex, so filling the
      // list above runs no command.
      QObject::connect(combo, &QComboBox::activated, combo, [this, command](int) {
        vcl::HandleEvent([&] { Run(-command); });
      });
      d_->zooms[command] = combo;
      made = combo;
    } else {
      auto* b = new QToolButton(host);
      b->setIcon(Picture(command));
      b->setIconSize(QSize(24, 24));
      b->setText(vcl::Q(CommandCaption(command)));
      b->setToolTip(vcl::Q(CommandHint(command)));
      // The host's filter swallows tooltip events while ShowHint is off, so turning hints on or
      // off needs no rebuild.
      b->installEventFilter(host);
      b->setToolButtonStyle(useCaptions_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
      b->setAutoRaise(style_ == tsExplorer);
      b->setFocusPolicy(Qt::NoFocus);
      b->setGeometry(x, y, buttonWidth_, buttonHeight_);
      QObject::connect(b, &QToolButton::clicked, b, [this, command] { vcl::HandleEvent([&] { Run(command); }); });
      d_->buttons[command] = b;
      made = b;
    }
    made->show();
    d_->made.push_back(made);
    x += w;
    // Tests whether one more button would fit. With Width() 100 and buttons of 31, x goes 33, 64,
    // 95; 95 + 31 exceeds 100, so the fourth button starts the next row. A toolbar that has no
    // width yet does not wrap.
    if (autoWrap_ && x + buttonWidth_ > Width() && Width() > 0) {
      x = 2;
      y += buttonHeight_;
    }
  }
}

// A negative number is the choice made in a zoom list.
void TUdcToolbar::Run(int command) {
  TUdcMWPStandard* doc = memoWriter_;
  // The document's preview handler may be unset, so it is tested before the call.
  auto preview = [&](TPreviewCommandKind c, int v) {
    if (doc && doc->PreviewCommand()) doc->PreviewCommand()(c, v);
  };
  switch (command) {
    case tcSave:
      if (doc) doc->Save();
      break;
    case tcPrint:
      if (doc) {
        // Each click sets these four again, so values left from an earlier print job do not carry
        // over.
        TPrintingInfo& info = doc->PrintingInfo();
        info.Copies = 1;
        info.PageRange = "ALL";
        info.ToPrint = tpAllPagesInRange;
        info.UseAbortDialog = true;
        doc->PrintDocument();
      }
      break;
    case tcPrintPreview: preview(pcStart, 0); break;
    case tcCut: if (doc) doc->CutToClipboard(); break;
    case tcCopy: if (doc) doc->CopyToClipboard(); break;
    case tcPaste: if (doc) doc->PasteFromClipboard(); break;
    case tcUndo: if (doc) doc->Undo(); break;
    case tcNextPage: preview(pcNextPage, 0); break;
    case tcPreviousPage: preview(pcPreviousPage, 0); break;
    case tcClosePreview: preview(pcClose, 0); break;
    case -tcZoomList:
      if (doc) {
        // The list has already moved to the new entry when this runs, so its text is the choice
        // just made.
        doc->SetMagnification(d_->zooms.at(tcZoomList)->currentText().toInt());
        // Clicking the list took the focus; it goes back to the document only if that is visible.
        if (doc->Widget()->isVisible()) doc->SetFocus();
      }
      break;
    case -tcPreviewZoomList: preview(pcSetZoom, d_->zooms.at(tcPreviewZoomList)->currentText().toInt()); break;
    default: break;
  }
}

void TUdcToolbar::ClickButton(int command) {
  // Zoom lists are not in this map, so their command numbers throw here; ChooseZoom serves them.
  auto it = d_->buttons.find(command);
  if (it == d_->buttons.end()) throw EMwpError("The toolbar has no button " + std::to_string(command));
  it->second->click();
}

void TUdcToolbar::ChooseZoom(const std::string& text) {
  // The map is ordered by number, so with both lists present 78 is taken before 80. ZoomEntries
  // and ZoomText pick the same one.
  QComboBox* combo = d_->zooms.empty() ? nullptr : d_->zooms.begin()->second;
  if (!combo) throw EMwpError("The toolbar has no zoom list");
  const int at = combo->findText(vcl::Q(text));
  if (at < 0) throw EMwpError("\"" + text + "\" is not an entry of the zoom list");
  // The entry must be current before the signal is sent, because Run reads the list's text and not
  // the index.
  combo->setCurrentIndex(at);
  emit combo->activated(at);
}

std::vector<std::string> TUdcToolbar::ZoomEntries() const {
  for (auto& [c, z] : d_->zooms) return ZoomList(c);
  return {};
}

std::string TUdcToolbar::ZoomText() const {
  for (auto& [c, z] : d_->zooms) return vcl::S(z->currentText());
  return {};
}

vcl::TRect TUdcToolbar::ButtonRect(int command) const {
  auto it = d_->buttons.find(command);
  if (it != d_->buttons.end()) return vcl::FromQRect(it->second->geometry());
  auto z = d_->zooms.find(command);
  if (z != d_->zooms.end()) return vcl::FromQRect(z->second->geometry());
  return {};
}

void TUdcToolbar::Dock(TDockingSide side) {
  // Checked before anything changes, so a refused call leaves the toolbar as it was. With the
  // default sides, 1 | 2 = 3, dsLeft (4) is refused.
  if (!(dockingSides_ & side)) throw EMwpError("The toolbar cannot be docked at that side");
  if (floating_) {
    // Changing window flags hides a widget, which is why show() has to follow below.
    Widget()->setWindowFlags(Qt::Widget);
    floating_ = false;
  }
  SetAlign(side == dsTop ? vcl::alTop : side == dsBottom ? vcl::alBottom : side == dsLeft ? vcl::alLeft
                                                                                         : vcl::alRight);
  Widget()->show();
}

void TUdcToolbar::Float() {
  if (floating_) return;
  floating_ = true;
  // Read while still docked: once the widget is a window, move() takes screen coordinates, and
  // this keeps it where it was.
  const QPoint at = Widget()->mapToGlobal(QPoint(0, 0));
  Widget()->setWindowFlags(Qt::Tool);
  Widget()->move(at);
  if (Visible()) Widget()->show();
}

}  // namespace mwp
