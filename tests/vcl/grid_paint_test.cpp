// What the string grid paints: the cells it hands to OnDrawCell, its own
// grid lines and its default drawing, checked on rendered images.
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/vcl/grid_fixture.h"

using namespace vcl;
using gridtest::GridFixture;
using gridtest::Rgb;

namespace {

constexpr uint32_t kBlack = 0x000000, kSilver = 0xC0C0C0, kWhite = 0xFFFFFF;
constexpr uint32_t kHeaderFill = 0x00FF00, kDataFill = 0xFFFF00;  // as RGB
constexpr uint32_t kNavy = 0x000080;                              // clHighlight as RGB

struct DrawCall {
  int col, row;
  TRect rect;
  TGridDrawState state;
};

// The field-list layout: three columns 45, 125 and 125 wide, 20-pixel
// rows, one header row, owner drawn.
class GridPaint : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grid->SetBounds(0, 0, 305, 280);
    grid->SetColCount(3);
    grid->SetFixedCols(0);
    grid->SetRowCount(6);
    grid->SetDefaultColWidth(99);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultDrawing(false);
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                     goColMoving | goRowSelect | goThumbTracking);
    grid->SetColWidths(0, 45);
    grid->SetColWidths(1, 125);
    grid->SetColWidths(2, 125);
    grid->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
      EXPECT_EQ(s, grid);
      calls.push_back({c, r, rect, st});
      TCanvas* cv = grid->Canvas();
      cv->Brush().SetColor((st & gdFixed) ? TColor(0x00FF00) : clYellow);
      cv->FillRect(rect);
    };
  }
  std::vector<DrawCall> calls;
};

TEST_F(GridPaint, EveryVisibleCellIsDrawnOnceWithItsRect) {
  Render();
  // Columns at 0, 46 and 172 (each followed by its one-pixel line); rows
  // every 21 pixels.
  const int lefts[] = {0, 46, 172}, widths[] = {45, 125, 125};
  std::map<std::pair<int, int>, int> seen;
  for (const DrawCall& d : calls) {
    ++seen[{d.col, d.row}];
    EXPECT_EQ(d.rect, Rect(lefts[d.col], d.row * 21, lefts[d.col] + widths[d.col], d.row * 21 + 20))
        << d.col << "," << d.row;
    EXPECT_EQ((d.state & gdFixed) != 0, d.row == 0);
    EXPECT_EQ((d.state & gdSelected) != 0, d.row == 1);  // the current row, whole
  }
  EXPECT_EQ(seen.size(), 18u);
  for (const auto& [cell, n] : seen) EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
}

TEST_F(GridPaint, ScrolledGridDrawsTheHeaderAndTheRowsFromTopRow) {
  grid->SetRowCount(100'001);  // painting stays proportional to what is in view
  grid->SetTopRow(50'000);
  Render();
  std::map<int, int> rowTop;
  for (const DrawCall& d : calls) rowTop[d.row] = d.rect.Top;
  ASSERT_TRUE(rowTop.count(0));
  EXPECT_EQ(rowTop[0], 0);
  EXPECT_EQ(rowTop[50'000], 21);
  EXPECT_EQ(rowTop.begin()->first, 0);
  EXPECT_EQ(std::next(rowTop.begin())->first, 50'000);
  EXPECT_LE(calls.size(), size_t(3 * (grid->VisibleRowCount() + 2)));
  const int lastRow = rowTop.rbegin()->first;
  EXPECT_LT(rowTop[lastRow], grid->ClientHeight());
}

TEST_F(GridPaint, LinesAreBlackInTheHeaderAndSilverBetweenDataCells) {
  const QImage img = Render();
  EXPECT_EQ(Rgb(img, 45, 10), kBlack);  // right of header cell 0
  EXPECT_EQ(Rgb(img, 20, 20), kBlack);  // below the header
  EXPECT_EQ(Rgb(img, 45, 20), kBlack);  // their crossing
  EXPECT_EQ(Rgb(img, 171, 10), kBlack);
  EXPECT_EQ(Rgb(img, 45, 30), kSilver);  // between data cells
  EXPECT_EQ(Rgb(img, 20, 41), kSilver);  // below data row 1
  EXPECT_EQ(Rgb(img, 171, 50), kSilver);
  EXPECT_EQ(Rgb(img, 297, 30), kSilver);  // after the last column
  // Owner-drawn pixels right up to the lines.
  EXPECT_EQ(Rgb(img, 44, 19), kHeaderFill);
  EXPECT_EQ(Rgb(img, 46, 0), kHeaderFill);
  EXPECT_EQ(Rgb(img, 44, 40), kDataFill);
  EXPECT_EQ(Rgb(img, 46, 21), kDataFill);
  // Beyond the last column and row: the grid's colour.
  EXPECT_EQ(Rgb(img, 299, 10), kWhite);
  EXPECT_EQ(Rgb(img, 20, 6 * 21 + 3), kWhite);
}

TEST_F(GridPaint, LineOptionsAndWidthDecideTheLines) {
  grid->SetOptions(grid->Options() & ~(goVertLine | goFixedHorzLine));
  QImage img = Render();
  EXPECT_EQ(Rgb(img, 45, 10), kBlack);   // fixed vertical line stays
  EXPECT_EQ(Rgb(img, 20, 20), kWhite);   // no fixed horizontal line: background
  EXPECT_EQ(Rgb(img, 45, 30), kWhite);   // no data vertical line
  EXPECT_EQ(Rgb(img, 20, 41), kSilver);  // data horizontal line stays

  grid->SetOptions(grid->Options() | goVertLine | goFixedHorzLine);
  grid->SetGridLineWidth(2);
  img = Render();
  EXPECT_EQ(Rgb(img, 45, 10), kBlack);
  EXPECT_EQ(Rgb(img, 46, 10), kBlack);
  EXPECT_EQ(Rgb(img, 47, 10), kHeaderFill);  // column 1 now starts at 47
  EXPECT_EQ(Rgb(img, 45, 30), kSilver);
  EXPECT_EQ(Rgb(img, 46, 30), kSilver);
}

TEST_F(GridPaint, GridLineWidthZeroDrawsNoLines) {
  // The popup list: no lines, 13-pixel rows, no header.
  grid->SetFixedRows(0);
  grid->SetDefaultRowHeight(13);
  grid->SetGridLineWidth(0);
  grid->SetOptions(goRowSelect);
  const QImage img = Render();
  for (const DrawCall& d : calls) {
    EXPECT_EQ(d.rect.Top, d.row * 13);
    EXPECT_EQ(d.rect.Height(), 13);
  }
  // Cells touch: no pixel between them shows a line or the background.
  for (int y = 0; y < 6 * 13; ++y) EXPECT_EQ(Rgb(img, 45, y), kDataFill) << y;
  for (int x = 0; x < 295; ++x) EXPECT_EQ(Rgb(img, x, 13), kDataFill) << x;
}

TEST_F(GridPaint, MovedColumnIsDrawnAtItsPlaceUnderItsOwnIndex) {
  grid->MoveColumn(0, 2);  // order: 1, 2, 0
  Render();
  std::map<int, TRect> row1;
  for (const DrawCall& d : calls)
    if (d.row == 1) row1[d.col] = d.rect;
  ASSERT_EQ(row1.size(), 3u);
  EXPECT_EQ(row1[1], Rect(0, 21, 125, 41));
  EXPECT_EQ(row1[2], Rect(126, 21, 251, 41));
  EXPECT_EQ(row1[0], Rect(252, 21, 297, 41));  // the id column, still column 0
}

TEST_F(GridPaint, HandlerDrawingIsClippedToItsCell) {
  grid->OnDrawCell = [this](TObject*, int, int r, TRect rect, TGridDrawState) {
    TCanvas* cv = grid->Canvas();
    cv->Brush().SetColor(r == 0 ? TColor(0x00FF00) : clYellow);
    cv->FillRect(Rect(rect.Left - 5, rect.Top - 5, rect.Right + 5, rect.Bottom + 5));
  };
  const QImage img = Render();
  EXPECT_EQ(Rgb(img, 45, 10), kBlack);
  EXPECT_EQ(Rgb(img, 45, 30), kSilver);
  EXPECT_EQ(Rgb(img, 20, 20), kBlack);
}

TEST_F(GridPaint, OwnerDrawnTextUsesTheCanvasFontAndColours) {
  grid->SetCells(1, 1, "Company");
  grid->OnDrawCell = [this](TObject*, int c, int r, TRect rect, TGridDrawState) {
    TCanvas* cv = grid->Canvas();
    cv->Brush().SetColor(clWhite);
    cv->Font().Color = clRed;
    cv->TextRect(rect, rect.Left + 2, rect.Top + 2, grid->Cells(c, r));
  };
  const QImage img = Render();
  int red = 0;
  for (int y = 21; y < 41; ++y)
    for (int x = 46; x < 171; ++x) {
      const QRgb p = img.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100) ++red;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(Rgb(img, 47, 22), kWhite);  // the text starts at Left + 2, Top + 2
}

TEST_F(GridPaint, FailingDrawHandlerIsShownOnceAfterThePaint) {
  std::vector<std::string> shown;
  auto previousSink = SetExceptionSink([&](const std::exception& e) { shown.push_back(e.what()); });
  bool fail = true;
  auto draw = grid->OnDrawCell;
  grid->OnDrawCell = [&](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
    if (fail && r == 2) throw std::runtime_error("draw failed");
    draw(s, c, r, rect, st);
  };
  Render();
  EXPECT_TRUE(shown.empty());  // not in the middle of the paint
  QApplication::processEvents();
  EXPECT_EQ(shown, std::vector<std::string>{"draw failed"});
  Render();  // every repaint fails alike: not shown again
  QApplication::processEvents();
  EXPECT_EQ(shown.size(), 1u);
  fail = false;
  Render();
  fail = true;
  Render();  // failing again after a good paint is news
  QApplication::processEvents();
  SetExceptionSink(previousSink);
  EXPECT_EQ(shown.size(), 2u);
}

// The users grid: drawn by the grid itself.
class GridDefaultDrawing : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grid->SetBounds(0, 0, 456, 120);
    grid->SetColCount(4);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(150);
    grid->SetDefaultRowHeight(18);
    grid->SetScrollBars(ssVertical);
    grid->SetCells(0, 0, "User Moniker");
    grid->SetCells(0, 1, "Sarah");
  }
  // Pixels of the rectangle within 60 of the colour in every channel
  // (text is anti-aliased).
  static int Count(const QImage& img, TRect r, uint32_t rgb) {
    const QColor want(QRgb(rgb | 0xFF000000u));
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const QColor p(img.pixel(x, y));
        n += std::abs(p.red() - want.red()) < 60 && std::abs(p.green() - want.green()) < 60 &&
             std::abs(p.blue() - want.blue()) < 60;
      }
    return n;
  }
};

TEST_F(GridDefaultDrawing, FixedCellsGreyDataCellsWhiteSelectionHighlighted) {
  grid->SetCells(1, 2, "2");
  const QImage img = Render();
  const TRect header = grid->CellRect(0, 0), cur = grid->CellRect(0, 1),
              other = grid->CellRect(0, 2);
  EXPECT_EQ(Rgb(img, header.Right - 10, header.Top + 8), kSilver);
  EXPECT_GT(Count(img, header, kBlack), 5);                  // the header text
  EXPECT_EQ(Rgb(img, header.Left, header.Top + 5), kWhite);  // raised edge
  EXPECT_EQ(Rgb(img, header.Right - 1, header.Top + 5), 0x808080u);
  // Not focused: the current cell shows as selected.
  EXPECT_EQ(Rgb(img, cur.Right - 10, cur.Top + 8), kNavy);
  EXPECT_GT(Count(img, Rect(cur.Left, cur.Top, cur.Left + 60, cur.Bottom), kWhite), 5);  // its text
  EXPECT_EQ(Rgb(img, other.Right - 10, other.Top + 8), kWhite);
  EXPECT_EQ(Rgb(img, grid->CellRect(1, 1).Left + 10, cur.Top + 8), kWhite);  // one cell only
}

TEST_F(GridDefaultDrawing, FocusedCurrentCellIsPlainWithAFocusFrame) {
  QApplication::setActiveWindow(host->Widget());
  grid->SetFocus();
  ASSERT_TRUE(grid->Focused());
  TGridDrawState seen = 0;
  grid->OnDrawCell = [&](TObject*, int c, int r, TRect, TGridDrawState st) {
    if (c == 0 && r == 1) seen = st;
  };
  const QImage img = Render();
  EXPECT_EQ(seen, TGridDrawState(gdSelected | gdFocused));
  const TRect cur = grid->CellRect(0, 1);
  EXPECT_EQ(Rgb(img, cur.Right - 10, cur.Top + 8), kWhite);
  int dots = 0;
  for (int x = cur.Left; x < cur.Right; ++x) dots += Rgb(img, x, cur.Top) == kBlack;
  EXPECT_GT(dots, cur.Width() / 4);
  EXPECT_LT(dots, cur.Width());  // dotted, not solid
}

TEST_F(GridDefaultDrawing, RowSelectHighlightsTheWholeRow) {
  grid->SetOptions(grid->Options() | goRowSelect);
  grid->SetRow(2);
  const QImage img = Render();
  for (int c = 0; c < 3; ++c) {
    const TRect r = grid->CellRect(c, 2);
    EXPECT_EQ(Rgb(img, r.Right - 5, r.Top + 5), kNavy) << c;
    EXPECT_EQ(Rgb(img, r.Right - 5, grid->CellRect(c, 1).Top + 5), kWhite) << c;
  }
}

TEST_F(GridDefaultDrawing, OnDrawCellStillRunsAfterTheDefaultDrawing) {
  int n = 0;
  grid->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++n; };
  Render();
  EXPECT_EQ(n, 3 * 5);  // the fourth column starts beyond the right edge
}

TEST_F(GridDefaultDrawing, NoUsersLeavesOneSelectableRowOfHeaders) {
  grid->SetRowCount(1);
  EXPECT_EQ(grid->FixedRows(), 0);
  EXPECT_EQ(grid->Row(), 0);
  const QImage img = Render();
  EXPECT_EQ(Rgb(img, grid->CellRect(0, 0).Right - 10, 8), kNavy);  // current, not grey
  EXPECT_EQ(Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
