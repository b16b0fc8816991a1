/*
 * Paints a scale from the left margin and marks the tab stops of the document's current paragraph
 * on it. A bound document calls back into UpdateFromDocument, which copies the tab stops into
 * shownTabs_ and asks for a repaint; RulerView then reads that list and the owner's settings while
 * painting. In the other direction, the ruler hands the document its tab grid whenever it is bound
 * or its units change.
 */
#include "platform/mwp/ruler.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

#include "platform/mwp/internal.h"

namespace mwp {

// Inches (eighths marked, whole inches numbered) or centimetres from the
// left margin, with the paragraph's tab stops as small L marks.
class RulerView : public QWidget {
 public:
  explicit RulerView(TUdcRuler* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (owner_->bevelOuter_ != bvNone) {
      p.setPen(owner_->bevelOuter_ == bvRaised ? Qt::white : Qt::gray);
      p.drawLine(0, 0, width() - 1, 0);
      p.drawLine(0, 0, 0, height() - 1);
      p.setPen(owner_->bevelOuter_ == bvRaised ? Qt::gray : Qt::white);
      p.drawLine(0, height() - 1, width() - 1, height() - 1);
      p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    TUdcMWPStandard* doc = owner_->memoWriter_;
    const double dpi = logicalDpiX();
    const double origin = 4;  // the text area starts here
    const double zoom = doc ? doc->Magnification() / 100.0 : 1.0;
    // Inches between the margins; without a document the scale is 10 inches long at 100 per cent.
    const double textWidth = doc ? (doc->PageWidth() - doc->LeftMargin() - doc->RightMargin()) : 10.0;
    const bool inches = owner_->units_ == ruInches;
    // Pixels per inch or centimetre after zoom: at 96 dpi and 100 per cent, 96 or about 37.8.
    const double unitPx = (inches ? dpi : dpi / 2.54) * zoom;
    const int subdivisions = inches ? 8 : 4;
    const double extent = textWidth * dpi * zoom;
    p.fillRect(QRectF(origin, 3, extent, height() - 8), Qt::white);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const int base = height() - 6;
    // The half pixel absorbs rounding so that a division exactly on the right edge is still drawn:
    // 6.5 inches at 96 dpi is 624 pixels, in steps of 12, so i runs to 52.
    for (int i = 0; i * unitPx / subdivisions <= extent + 0.5; ++i) {
      const double x = origin + i * unitPx / subdivisions;
      if (i % subdivisions == 0) {
        if (owner_->divisionType_ == ruNumbers && i > 0)
          p.drawText(QRectF(x - 10, 3, 20, base - 4), Qt::AlignCenter, QString::number(i / subdivisions));
        else
          p.drawLine(QPointF(x, base - 8), QPointF(x, base));
      } else {
        // The halfway mark is 4 pixels high and the others 2: i = 4 of 8 for inches, i = 2 of 4
        // for centimetres.
        p.drawLine(QPointF(x, base - (i % (subdivisions / 2) == 0 ? 4 : 2)), QPointF(x, base));
      }
    }
    if (owner_->showWhichTabs_ == tabNone) return;
    p.setPen(QPen(Qt::black, 1.5));
    for (int twips : owner_->shownTabs_) {
      // A twip is 1/1440 inch: a stop at 720 twips lands at 4 + 48 = 52 pixels at 96 dpi and 100
      // per cent.
      const double x = origin + twips / 1440.0 * dpi * zoom;
      p.drawLine(QPointF(x, base - 6), QPointF(x, height() - 2));
      p.drawLine(QPointF(x, height() - 2), QPointF(x + 5, height() - 2));
    }
  }

 private:
  TUdcRuler* owner_;
};

TUdcRuler::TUdcRuler(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner, new RulerView(this)) {}

// Unbinding first matters because the listener's callbacks capture this ruler.
TUdcRuler::~TUdcRuler() { SetMemoWriter(nullptr); }

void TUdcRuler::SetMemoWriter(TUdcMWPStandard* doc) {
  if (doc == memoWriter_) return;
  if (memoWriter_) memoWriter_->RemoveListener(this);
  memoWriter_ = doc;
  if (memoWriter_) {
    // The second callback only clears the pointer, so neither a later rebinding nor the destructor
    // touches that document again.
    memoWriter_->AddListener(this, [this] { UpdateFromDocument(); }, [this] { memoWriter_ = nullptr; });
    memoWriter_->SetTabGridTwips(GridTwips());
  }
  UpdateFromDocument();
}

void TUdcRuler::SetUnits(TRulerUnits u) {
  units_ = u;
  if (memoWriter_) memoWriter_->SetTabGridTwips(GridTwips());
  Widget()->update();
}

// Tenths of an inch, or quarter centimetres.
int TUdcRuler::GridTwips() const { return units_ == ruInches ? 144 : 142; }

void TUdcRuler::SetDivisionType(TDivisionType t) { divisionType_ = t; Widget()->update(); }
void TUdcRuler::SetShowWhichTabs(TShowWhichTabs t) { showWhichTabs_ = t; UpdateFromDocument(); }
void TUdcRuler::SetShowAllTabPos(bool v) { showAllTabPos_ = v; Widget()->update(); }
void TUdcRuler::SetBevelInner(TRulerBevel b) { bevelInner_ = b; Widget()->update(); }
void TUdcRuler::SetBevelOuter(TRulerBevel b) { bevelOuter_ = b; Widget()->update(); }

void TUdcRuler::UpdateFromDocument() {
  std::vector<int> tabs = memoWriter_ && showWhichTabs_ != tabNone ? memoWriter_->CurrentParagraphTabs()
                                                                   : std::vector<int>{};
  if (tabs != shownTabs_) {
    shownTabs_ = std::move(tabs);
    Widget()->update();
  }
}

}  // namespace mwp
