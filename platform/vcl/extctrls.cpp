/*
 * Draws a panel in its widget's paint event: background, outer bevel, inner bevel, then the
 * caption in the space left. The widget reads the panel's properties at paint time and keeps no
 * copy, so the setters that change the look must ask for a repaint with update().
 */
#include "platform/vcl/extctrls.h"

#include <QPainter>
#include <QWidget>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

namespace {
class PanelWidget : public QWidget {
 public:
  TPanel* panel = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    // Nothing to draw until the TPanel constructor has stored the link; the widget exists before
    // that.
    if (!panel) return;
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ToQColor(panel->Color()));
    auto bevel = [&](TPanelBevel b) {
      if (b == bvNone) return;
      for (int i = 0; i < panel->BevelWidth(); ++i) {
        if (b != bvSpace) {
          QColor tl = b == bvRaised ? Qt::white : ToQColor(clGray);
          QColor br = b == bvRaised ? ToQColor(clGray) : Qt::white;
          p.setPen(tl);
          p.drawLine(r.left(), r.top(), r.right(), r.top());
          p.drawLine(r.left(), r.top(), r.left(), r.bottom());
          p.setPen(br);
          p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
          p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        // Each ring moves the rectangle one pixel inwards, also for bvSpace, which leaves a blank
        // gap: with BevelWidth 2 and both bevels set, the caption loses 4 pixels on each side.
        r.adjust(1, 1, -1, -1);
      }
    };
    bevel(panel->BevelOuter());
    bevel(panel->BevelInner());
    if (!panel->Caption().empty()) {
      p.setFont(font());
      p.setPen(ToQColor(panel->Font().Color));
      int h = panel->Alignment() == taLeftJustify    ? Qt::AlignLeft
              : panel->Alignment() == taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
      p.drawText(r, h | Qt::AlignVCenter, Q(panel->Caption()));
    }
  }
};
}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new PanelWidget) {
  static_cast<PanelWidget*>(Widget())->panel = this;
  TControl::SetBounds(0, 0, 185, 41);
}

void TPanel::SetCaption(std::string c) {
  caption_ = std::move(c);
  Widget()->update();
}
void TPanel::SetBevelInner(TPanelBevel b) {
  bevelInner_ = b;
  Widget()->update();
}
void TPanel::SetBevelOuter(TPanelBevel b) {
  bevelOuter_ = b;
  Widget()->update();
}
void TPanel::SetBevelWidth(int w) {
  // Zero or negative widths become 1; bvNone is the way to have no bevel.
  bevelWidth_ = std::max(1, w);
  Widget()->update();
}
void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Widget()->update();
}
void TPanel::SetColor(TColor c) {
  TWinControl::SetColor(c);
  Widget()->update();
}

}  // namespace vcl
