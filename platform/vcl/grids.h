// The string grid: a grid of text cells with fixed (header) rows and
// columns, drawn by the grid itself or cell by cell by the program's
// OnDrawCell handler.
//
// Columns have an identity and a place. Cells(col, row), ColWidths(col),
// Col() and the ACol given to OnDrawCell always name the LOGICAL column,
// the column as it was created; painting, hit testing, LeftCol and the
// keyboard use the VISUAL order. When the user drags a column header to
// another place (goColMoving) the column's texts and width go with it, but
// Cells(0, row) still reads the column that was created as column 0, so a
// handler that reads column 0 for an id keeps working after any move.
// ColumnAt(visualPos) and VisualPosition(col) translate between the two.
// Fixed columns never move.
//
// Rows have no such split: row indexes are visual and logical at once.
//
// Events: OnClick when the mouse button is released over a data row after
// a press on a data cell (also on the current one), and whenever the
// keyboard moves the current cell; never for a press in a fixed row
// (sizing or moving columns there). Setting Row or Col from code raises no
// event. OnTopLeftChanged whenever TopRow or LeftCol changes, however
// caused; a handler may set them again (the grid does not re-enter it for
// its own change). OnKeyPress for every typed character, including space,
// Backspace (8) and Escape (27); Tab and Enter are left to the window.
// Keys: Up, Down, PgUp and PgDn (by VisibleRowCount) move the current row;
// Home and End go to the first and last row with goRowSelect (else to the
// first and last column, with Ctrl to the first and last cell); with
// goRowSelect Left and Right scroll sideways and leave the current cell.
// A failing OnDrawCell ends the handler's part in that paint; the failure
// is shown through HandleEvent once the paint is over, and the same failure
// again in later paints is not shown twice until a paint succeeds.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

namespace vcl {

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;  // a set of TGridOption bits

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;  // a set of TGridDrawStateFlag bits

struct TGridCoord {
  int X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, all bounds inclusive (Left/Right are columns).
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// Raised for invalid settings ("Fixed row count must be less than row
// count") and out-of-range indexes ("Grid index out of range").
class EInvalidGridOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class GridView;

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;
  std::string ClassName() const override { return "TStringGrid"; }

  // ---- size. Counts below 1 become 1 (and above 10,000,000 rows or
  // 100,000 columns raise "Grid too large for operation"); a fixed count that is not below the
  // new count drops to count - 1. Cells beyond a lowered count are dropped;
  // a current row or column beyond it moves back without any event.
  int ColCount() const { return colCount_; }
  void SetColCount(int n);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int n);
  // Must stay below the count: EInvalidGridOperation otherwise. Setting a
  // fixed count makes the first data cell current and shows it top-left.
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);

  // ---- cells, by logical column. Reading outside the grid gives "";
  // writing beyond RowCount/ColCount is kept (a row may be written before
  // the row count grows to show it) until the count is lowered past it.
  // Negative indexes, and indexes more than 65,536 beyond the counts,
  // raise EInvalidGridOperation.
  std::string Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, std::string text);
  // The texts of one row (ColCount of them) or one column (RowCount).
  std::vector<std::string> Rows(int ARow) const;
  void SetRows(int ARow, const std::vector<std::string>& texts);
  std::vector<std::string> Cols(int ACol) const;
  void SetCols(int ACol, const std::vector<std::string>& texts);
  // Moves row from to index to, shifting the rows between by one; the texts
  // and height of the row go with it. The current row stays where it is.
  void MoveRow(int from, int to);
  // Moves the column at visual position fromPos to visual position toPos
  // (neither may be a fixed position); its texts and width go with it.
  void MoveColumn(int fromPos, int toPos);
  int ColumnAt(int visualPos) const;   // logical column shown at that place
  int VisualPosition(int ACol) const;  // place of a logical column

  // ---- geometry. Setting a default resets every width (height) to it.
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int w);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int h);
  int ColWidths(int ACol) const;
  void SetColWidths(int ACol, int w);
  int RowHeights(int ARow) const;
  void SetRowHeights(int ARow, int h);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int w);
  // The cell's rectangle in client pixels (without the grid lines to its
  // right and bottom), at its visual place; empty when out of view.
  TRect CellRect(int ACol, int ARow) const;
  // The logical column and the row under a client point; -1 where none.
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  TGridCoord MouseCoord(int X, int Y) const;

  // ---- current cell and view.
  int Row() const { return row_; }
  void SetRow(int r);
  int Col() const { return col_; }  // logical column
  void SetCol(int c);
  TGridRect Selection() const;  // visual columns, inclusive
  int TopRow() const { return topRow_; }
  void SetTopRow(int r);
  int LeftCol() const { return leftCol_; }  // a visual position
  void SetLeftCol(int c);
  int VisibleRowCount() const;  // data rows fully in view from TopRow
  int VisibleColCount() const;  // data columns fully in view from LeftCol

  // ---- appearance.
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions o);
  // A bar shows only while the rows (columns) do not all fit.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool d);
  void SetFont(const TFont& f) override;
  void SetColor(TColor c) override;
  // The canvas that OnDrawCell draws on. Each paint starts it with the
  // grid's font, the grid's colour as brush and a black one-pixel pen; a
  // handler sets what it needs for every cell. Drawing is clipped to the
  // cell being painted.
  TCanvas* Canvas() { return canvas_.get(); }

  void SetBounds(int left, int top, int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;

  // ---- events (OnClick and OnDblClick are inherited).
  TDrawCellEvent OnDrawCell;
  TNotifyEvent OnTopLeftChanged;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;  // before the grid's own handling; Key 0 stops it

 protected:
  void FontChanged() override;

 private:
  friend class GridView;
  GridView* View() const;

  struct Axis;
  Axis RowAxis() const;
  Axis ColAxis() const;
  int VertLineWidth() const;
  int HorzLineWidth() const;
  int FixedWidth() const;
  int FixedHeight() const;
  int MaxTopRow(int clientHeight) const;
  int MaxLeftCol(int clientWidth) const;
  // Which bars show at the control's present size, and the client size
  // that leaves.
  struct Layout {
    bool vbar = false, hbar = false;
    int width = 0, height = 0;
  };
  Layout ComputeLayout() const;
  bool SetTopLeft(int top, int left);
  void TopLeftMoved();
  void MoveCurrent(int col, int row, bool byUser, bool extend);
  void ScrollIntoView(int visualCol, int row);
  void LayoutChanged();
  void Paint(QPainter& p, const TRect& dirty);
  void PaintCell(QPainter& p, int logicalCol, int visualCol, int row, const TRect& r);
  void DefaultDrawCell(int logicalCol, int row, const TRect& r, TGridDrawState st);
  int ColLeft(int visualCol) const;  // client x of a visible column, or -1
  int RowTop(int row) const;         // client y of a visible row, or -1
  int VisualColAtX(int x) const;
  int SizingColumnAt(int x) const;  // logical column whose right line is near x, or -1
  int RowAtY(int y) const;
  void CheckIndex(int col, int row) const;
  void InvalidateCells();  // repaint the cells at the next paint
  void ReportPaintError();

  int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24, gridLineWidth_ = 1;
  std::vector<int> colWidths_;                   // by logical column
  std::vector<int> rowHeights_;                  // by row
  std::vector<int> order_;                       // visual position -> logical column
  std::vector<std::vector<std::string>> cells_;  // [row][logical column]
  int row_ = 1, col_ = 1;                        // current cell (col_ logical)
  int anchorRow_ = 1, anchorPos_ = 1;            // range selection anchor (visual)
  int topRow_ = 1, leftCol_ = 1;
  TGridOptions options_ =
      goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TScrollStyle scrollBars_ = ssBoth;
  bool defaultDrawing_ = true;
  bool inTopLeftChanged_ = false;
  std::exception_ptr paintError_;  // a draw handler's failure in the running paint
  bool shownPaintError_ = false;
  std::string lastPaintError_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
