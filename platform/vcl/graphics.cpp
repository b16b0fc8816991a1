/*
 * Draws rectangles, lines and text for owner-drawn controls through a QPainter that the control
 * lends the canvas. Painting calls return early while no painter is set; measuring builds its
 * metrics from the canvas font alone. Polyline and LineTo both go through DrawLine and leave the
 * pen position at their end point, as TextOut does at the end of its text, so later LineTo calls
 * continue from there.
 */
#include "platform/vcl/graphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& r) {
  if (!painter_ || r.Width() <= 0 || r.Height() <= 0) return;
  painter_->fillRect(ToQRect(r), ToQColor(brush_.Color()));
}

// One pixel-exact line from a to b, b itself left out. Thin pens are set
// pixel by pixel (Bresenham) so that the result does not depend on the
// paint engine's rasterisation; wider pens draw a square-ended line.
void TCanvas::DrawLine(TPoint a, TPoint b) {
  if (!painter_ || a == b) return;
  const QColor color = ToQColor(pen_.Color());
  const int w = pen_.Width();
  int x = a.X, y = a.Y;
  const int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
  const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
  // For (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the loop paints (0,0), (1,0) and
  // (2,1), then stops on reaching (3,1).
  int err = dx + dy;
  // Centres the square on the line: width 3 covers x-1 to x+1, while width 2 covers x and x+1.
  const int half = (w - 1) / 2;
  while (x != b.X || y != b.Y) {
    painter_->fillRect(x - half, y - half, w, w, color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  for (size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1], points[i]);
  if (!points.empty()) penPos_ = points.back();
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  DrawLine(penPos_, {x, y});
  penPos_ = {x, y};
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text) {
  if (!painter_ || clip.Width() <= 0 || clip.Height() <= 0) return;
  const QRect q = ToQRect(clip);
  painter_->save();
  painter_->setClipRect(q, Qt::IntersectClip);
  painter_->fillRect(q, ToQColor(brush_.Color()));
  const QFont f = ToQFont(font_);
  painter_->setFont(f);
  painter_->setPen(ToQColor(font_.Color));
  // drawText takes the baseline, so the ascent is added to make y the top of the text.
  painter_->drawText(QPoint(x, y + QFontMetrics(f).ascent()), Q(text));
  painter_->restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!painter_) return;
  const QFont f = ToQFont(font_);
  const QFontMetrics fm(f);
  const QString s = Q(text);
  painter_->fillRect(x, y, fm.horizontalAdvance(s), fm.height(), ToQColor(brush_.Color()));
  painter_->save();
  painter_->setFont(f);
  painter_->setPen(ToQColor(font_.Color));
  painter_->drawText(QPoint(x, y + fm.ascent()), s);
  painter_->restore();
  penPos_ = {x + fm.horizontalAdvance(s), y};
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(ToQFont(font_)).horizontalAdvance(Q(text));
}

int TCanvas::TextHeight(const std::string& text) const {
  (void)text;
  return QFontMetrics(ToQFont(font_)).height();
}

}  // namespace vcl
