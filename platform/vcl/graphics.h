// Owner drawing: a canvas with a brush, a pen and a font, drawing the way
// the program's cell-drawing handlers expect (opaque text output, polylines
// that leave out their last point, rectangles whose Right and Bottom are
// exclusive).
//
// A control hands its canvas to a handler while it paints; outside a paint
// the drawing calls do nothing, while TextWidth and TextHeight still
// measure with the canvas's font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"

class QPainter;

namespace vcl {

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }

 private:
  TColor color_ = clWhite;
};

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w < 1 ? 1 : w; }

 private:
  TColor color_ = clBlack;
  int width_ = 1;
};

class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }
  // The font used by the text calls; its fields may be changed in place.
  TFont& Font() { return font_; }
  void SetFont(const TFont& f) { font_ = f; }

  // Fills the rectangle (Right and Bottom exclusive) with the brush colour.
  void FillRect(const TRect& r);
  // Lines through the points in order, drawn with the pen; the last point
  // itself is not drawn (as each LineTo leaves out its end point).
  void Polyline(const std::vector<TPoint>& points);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // from the pen position; leaves out (x, y)
  TPoint PenPos() const { return penPos_; }

  // Opaque text output: fills clip with the brush colour, then draws text
  // with its top-left corner at (x, y), clipped to clip.
  void TextRect(const TRect& clip, int x, int y, const std::string& text);
  // Text with its top-left corner at (x, y); the character cells behind it
  // are filled with the brush colour (opaque background).
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // Platform layers only: the painter that the calls draw with while a
  // control paints (nullptr outside a paint).
  void SetPainter(QPainter* painter) { painter_ = painter; }
  QPainter* Painter() const { return painter_; }

 private:
  void DrawLine(TPoint a, TPoint b);
  QPainter* painter_ = nullptr;
  TBrush brush_;
  TPen pen_;
  TFont font_;
  TPoint penPos_;
};

}  // namespace vcl
