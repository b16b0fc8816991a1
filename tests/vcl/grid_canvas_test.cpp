// The canvas's drawing rules, checked pixel by pixel on an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/vcl/graphics.h"
#include "platform/vcl/qt_bridge.h"

using namespace vcl;

namespace {

// Draws on a 40 by 24 white image and reads single pixels back to see which ones a drawing call
// touched. The canvas paints through a painter that the fixture owns. At() ends that painter
// before it reads and begins it again on the same image, so a test can go on drawing after a
// check. The last test gives its canvas no painter and checks that text can still be measured.
constexpr uint32_t kWhite = 0xFFFFFF, kGray = 0x808080, kRed = 0xFF0000, kBlue = 0x0000FF;

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image = QImage(40, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    painter = std::make_unique<QPainter>(&image);
    canvas.SetPainter(painter.get());
  }
  // QPainter::begin() resets pen, brush and font, so drawing after a check also relies on the
  // canvas applying its own settings again.
  uint32_t At(int x, int y) {
    painter->end();
    // RGB32 pixels read back with 0xFF in the top byte; the mask drops it so that they compare
    // with the constants.
    const uint32_t v = image.pixel(x, y) & 0xFFFFFF;
    painter->begin(&image);
    return v;
  }
  QImage image;
  // Declared after the image so that it is destroyed first: a paint device must outlive its
  // painter.
  std::unique_ptr<QPainter> painter;
  TCanvas canvas;
};

TEST_F(CanvasTest, PolylineLeavesOutItsLastPoint) {
  canvas.Pen().SetColor(clGray);
  canvas.Polyline({{1, 9}, {9, 9}, {9, 0}});
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(At(x, 9), kGray) << x;
  for (int y = 1; y <= 9; ++y) EXPECT_EQ(At(9, y), kGray) << y;
  EXPECT_EQ(At(9, 0), kWhite);  // the last point
  EXPECT_EQ(At(0, 9), kWhite);
  EXPECT_EQ(At(10, 9), kWhite);
  // The pen still moves to the point that was left unpainted.
  EXPECT_EQ(canvas.PenPos(), (TPoint{9, 0}));
}

TEST_F(CanvasTest, LineToLeavesOutItsEndPoint) {
  canvas.Pen().SetColor(clRed);
  canvas.MoveTo(2, 3);
  canvas.LineTo(6, 3);
  EXPECT_EQ(At(2, 3), kRed);
  EXPECT_EQ(At(5, 3), kRed);
  EXPECT_EQ(At(6, 3), kWhite);
  canvas.LineTo(6, 7);  // goes on from (6, 3), which it now draws
  EXPECT_EQ(At(6, 3), kRed);
  EXPECT_EQ(At(6, 6), kRed);
  EXPECT_EQ(At(6, 7), kWhite);
}

TEST_F(CanvasTest, FillRectExcludesRightAndBottom) {
  canvas.Brush().SetColor(clBlue);
  // Covers x 2 to 4 and y 2 to 5.
  canvas.FillRect(Rect(2, 2, 5, 6));
  EXPECT_EQ(At(2, 2), kBlue);
  EXPECT_EQ(At(4, 5), kBlue);
  EXPECT_EQ(At(5, 2), kWhite);
  EXPECT_EQ(At(2, 6), kWhite);
  canvas.FillRect(Rect(8, 8, 8, 12));  // empty: nothing
  EXPECT_EQ(At(8, 8), kWhite);
}

TEST_F(CanvasTest, TextRectFillsTheClipAndDrawsTextOnlyInside) {
  canvas.Brush().SetColor(clYellow);
  canvas.Font().Color = clRed;
  canvas.TextRect(Rect(0, 0, 20, 16), 2, 2, "WWWWWWWWWWWW");
  int yellow = 0, red = 0, outside = 0;
  painter->end();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t v = image.pixel(x, y) & 0xFFFFFF;
      const bool in = x < 20 && y < 16;
      if (!in && v != kWhite) ++outside;
      if (in && v == 0xFFFF00) ++yellow;
      // Red and yellow both have full red, so the green channel tells text from fill.
      if (in && qRed(v) > 200 && qGreen(v) < 80) ++red;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(yellow, 0);
  EXPECT_GT(red, 10);
  // The fill reaches the corners of the clip, past the text's origin.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(image.pixel(19, 15) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(CanvasTest, TextOutFillsTheCharacterCells) {
  canvas.Brush().SetColor(clSilver);
  canvas.Font().Color = clBlack;
  // Measured, because the cell size depends on the font in use.
  const int w = canvas.TextWidth("Ab"), h = canvas.TextHeight("Ab");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  canvas.TextOut(3, 2, "Ab");
  EXPECT_EQ(At(3, 2), 0xC0C0C0u);
  EXPECT_EQ(At(3 + w - 1, 2), 0xC0C0C0u);
  EXPECT_EQ(At(3 + w, 2), kWhite);
  EXPECT_EQ(At(3, 2 + h), kWhite);
}

TEST(CanvasWithoutPainter, DrawsNothingAndStillMeasures) {
  TCanvas c;
  c.FillRect(Rect(0, 0, 10, 10));
  c.TextRect(Rect(0, 0, 10, 10), 0, 0, "x");
  c.Polyline({{0, 0}, {5, 5}});
  EXPECT_GT(c.TextWidth("Field ID"), c.TextWidth("F"));
  TFont bigger = c.Font();
  bigger.Height = -22;
  const int small = c.TextHeight("x");
  c.SetFont(bigger);
  EXPECT_GT(c.TextHeight("x"), small);
}

}  // namespace
