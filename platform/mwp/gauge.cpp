/*
 * Draws a gauge as a row of blocks and redraws it when its value or range changes. The setters
 * keep minimum <= progress <= maximum, which the painting relies on.
 */
#include "platform/mwp/gauge.h"

#include <QPainter>
#include <QWidget>

namespace mwp {

// Segments of the bar, filled up to the progress.
class GaugeView : public QWidget {
 public:
  explicit GaugeView(TUdcGauge* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(192, 192, 192));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int span = owner_->maxValue_ - owner_->minValue_;
    if (span <= 0) return;
    const QRect inner = r.adjusted(2, 2, -2, -2);
    const int seg = std::max(4, inner.height() * 2 / 3), step = seg + 2;
    // Multiplying before dividing keeps the fraction: 50 of 0..100 on 196 pixels gives 98, and
    // with 8-pixel blocks every 10 pixels that draws ten.
    const int filled = inner.width() * (owner_->progress_ - owner_->minValue_) / span;
    for (int x = 0; x + seg <= filled; x += step)
      p.fillRect(QRect(inner.left() + x, inner.top(), seg, inner.height()), QColor(0, 0, 128));
  }

 private:
  TUdcGauge* owner_;
};

// The view gets this before the gauge's fields are initialised, so its constructor may only store
// the pointer.
TUdcGauge::TUdcGauge(vcl::TComponent* AOwner) : vcl::TControl(AOwner, new GaugeView(this)) {}

void TUdcGauge::SetProgress(int v) {
  if (v == progress_ || v < minValue_ || v > maxValue_) return;
  progress_ = v;
  ++changes_;
  Widget()->update();
}

void TUdcGauge::SetMinValue(int v) {
  // A minimum above the maximum is cut to it, giving an empty span that paints no blocks.
  minValue_ = std::min(v, maxValue_);
  progress_ = std::max(progress_, minValue_);
  Widget()->update();
}

void TUdcGauge::SetMaxValue(int v) {
  maxValue_ = std::max(v, minValue_);
  progress_ = std::min(progress_, maxValue_);
  Widget()->update();
}

}  // namespace mwp
