// Size rules, cell storage and column identity of the string grid.
#include <string>
#include <vector>

#include "tests/vcl/grid_fixture.h"

using namespace vcl;
using gridtest::GridFixture;

namespace {

// Checks the grid's counts, limits, stored text and column order through its setters and getters,
// not its painted pixels. Most tests start from the default grid of five by five cells and look at
// what else a change forces: a smaller row count, for instance, can lower FixedRows and move the
// current row. A column keeps the number it was created with for Cells, ColWidths and CellRect,
// while ColumnAt and VisualPosition translate between that number and the place where it is shown.
// Changes that cannot be met raise EInvalidGridOperation.
class GridRules : public GridFixture {};

TEST_F(GridRules, StartsWithTheClassDefaults) {
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->DefaultColWidth(), 64);
  EXPECT_EQ(grid->DefaultRowHeight(), 24);
  EXPECT_EQ(grid->GridLineWidth(), 1);
  EXPECT_EQ(grid->Options(), TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine |
                                          goHorzLine | goRangeSelect));
  EXPECT_EQ(grid->ScrollBars(), ssBoth);
  EXPECT_TRUE(grid->DefaultDrawing());
  EXPECT_TRUE(grid->TabStop());
  // One row and one column are fixed, so the current cell and the scroll position start at the
  // first data cell, (1, 1).
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(grid->LeftCol(), 1);
  EXPECT_EQ(grid->ColWidths(4), 64);
  EXPECT_EQ(grid->RowHeights(4), 24);
}

// The first three values are set in the test, the last three are expected once the count has
// changed.
struct RowCountCase {
  int fixedRows, currentRow, setCount;
  int wantCount, wantFixed, wantRow;
};

class RowCountRule : public GridFixture, public ::testing::WithParamInterface<RowCountCase> {};

TEST_P(RowCountRule, ClampsCountFixedRowsAndCurrentRowWithoutClick) {
  const RowCountCase c = GetParam();
  grid->SetRowCount(10);
  // The order matters: ten rows first, so that every fixed count and current row in the table is
  // valid, and FixedRows before Row, because setting it moves the current row.
  grid->SetFixedRows(c.fixedRows);
  grid->SetRow(c.currentRow);
  int clicks = 0;
  grid->OnClick = [&](TObject*) { ++clicks; };
  grid->SetRowCount(c.setCount);
  EXPECT_EQ(grid->RowCount(), c.wantCount);
  EXPECT_EQ(grid->FixedRows(), c.wantFixed);
  EXPECT_EQ(grid->Row(), c.wantRow);
  EXPECT_EQ(clicks, 0);
  // The top row must be an existing data row, even if the rows it showed are gone.
  EXPECT_GE(grid->TopRow(), grid->FixedRows());
  EXPECT_LT(grid->TopRow(), grid->RowCount());
}

// One data row must always remain. With three fixed rows and a count of 3, FixedRows drops to 2
// and row 2 becomes current. A count of 0 is first raised to 1, then FixedRows drops to 0 and row
// 0 becomes current.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCountRule,
    ::testing::Values(RowCountCase{1, 7, 2, 2, 1, 1},    // current row beyond: moves to the last
                      RowCountCase{1, 1, 5, 5, 1, 1},    // current row kept
                      RowCountCase{1, 3, 1, 1, 0, 0},    // not above FixedRows: FixedRows drops
                      RowCountCase{1, 3, 0, 1, 0, 0},    // below 1 becomes 1
                      RowCountCase{1, 3, -7, 1, 0, 0},   // negative too
                      RowCountCase{3, 5, 3, 3, 2, 2},    // equal to FixedRows
                      RowCountCase{0, 0, 1, 1, 0, 0},    // no fixed rows at all
                      RowCountCase{1, 2, 20, 20, 1, 2})  // growing keeps everything
);

TEST_F(GridRules, FixedCountsMustStayBelowTheCounts) {
  grid->SetRowCount(3);
  try {
    // Three fixed rows of three would leave no data row. SetRowCount lowers FixedRows to fit, but
    // SetFixedRows refuses and keeps the old value.
    grid->SetFixedRows(3);
    FAIL() << "no exception";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Fixed row count must be less than row count");
  }
  EXPECT_EQ(grid->FixedRows(), 1);
  try {
    grid->SetFixedCols(5);
    FAIL() << "no exception";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Fixed column count must be less than column count");
  }
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_THROW(grid->SetFixedRows(-1), EInvalidGridOperation);
}

TEST_F(GridRules, SettingFixedRowsMakesTheFirstDataCellCurrent) {
  grid->SetRowCount(6);
  grid->SetRow(4);
  // Row 4 would still be valid, yet the current row goes back to the first data row.
  grid->SetFixedRows(0);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_EQ(grid->TopRow(), 0);
  grid->SetFixedRows(2);
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridRules, ColCountFollowsTheSameRules) {
  grid->SetColCount(0);
  EXPECT_EQ(grid->ColCount(), 1);
  EXPECT_EQ(grid->FixedCols(), 0);
  EXPECT_EQ(grid->Col(), 0);
  grid->SetColCount(4);
  // Columns added again get the default width.
  EXPECT_EQ(grid->ColWidths(3), 64);
}

TEST_F(GridRules, CellsOfDroppedRowsAndColumnsAreGone) {
  grid->SetRowCount(4);
  grid->SetCells(2, 3, "last row");
  grid->SetCells(4, 1, "last col");
  grid->SetRowCount(3);
  grid->SetColCount(4);
  // Grows back to the old size: text that had only been hidden would show again here.
  grid->SetRowCount(4);
  grid->SetColCount(5);
  EXPECT_EQ(grid->Cells(2, 3), "");
  EXPECT_EQ(grid->Cells(4, 1), "");
}

TEST_F(GridRules, CellsWrittenBeyondRowCountShowOnceTheCountGrows) {
  // A fill writes a row's cells first and then raises the count.
  grid->SetRowCount(2);
  // With two rows the last index is 1, so this writes one row past the end.
  grid->SetCells(2, 2, "name");
  grid->SetCells(0, 2, "7");
  EXPECT_EQ(grid->Cells(2, 2), "name");
  grid->SetRowCount(3);
  EXPECT_EQ(grid->Cells(0, 2), "7");
  EXPECT_EQ(grid->Cells(2, 2), "name");
  // Growing keeps what was written further ahead; shrinking drops it.
  grid->SetCells(0, 6, "ahead");
  grid->SetRowCount(4);
  EXPECT_EQ(grid->Cells(0, 6), "ahead");
  // From four rows to three: this drops all text from row 3 on, also that of row 6, which was
  // never within the count.
  grid->SetRowCount(3);
  grid->SetRowCount(7);
  EXPECT_EQ(grid->Cells(0, 6), "");
}

TEST_F(GridRules, BadIndexesRaiseClearErrors) {
  // Reading outside the grid gives an empty string; only writing there raises.
  EXPECT_EQ(grid->Cells(-1, 0), "");
  EXPECT_EQ(grid->Cells(0, 1000), "");
  EXPECT_THROW(grid->SetCells(-1, 0, "x"), EInvalidGridOperation);
  EXPECT_THROW(grid->SetCells(0, -1, "x"), EInvalidGridOperation);
  // Writing ahead of the count is allowed, but not without limit.
  EXPECT_THROW(grid->SetCells(0, 9'000'000, "x"), EInvalidGridOperation);  // far beyond RowCount
  EXPECT_THROW(grid->SetCells(1'000'000, 1, "x"), EInvalidGridOperation);
  EXPECT_THROW(grid->ColWidths(5), EInvalidGridOperation);
  EXPECT_THROW(grid->SetColWidths(-1, 10), EInvalidGridOperation);
  EXPECT_THROW(grid->SetRow(0), EInvalidGridOperation);  // a fixed row
  EXPECT_THROW(grid->SetRow(5), EInvalidGridOperation);
  try {
    grid->SetRowCount(2'000'000'000);
    FAIL() << "no exception";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid too large for operation");
  }
  // The refused count left the old one in place.
  EXPECT_EQ(grid->RowCount(), 5);
}

TEST_F(GridRules, RowsAndColsHelpers) {
  grid->SetRows(1, {"a", "b", "c"});
  // Three strings for five columns: the rest of the row reads as empty. Read before SetCols, which
  // writes into this row too.
  EXPECT_EQ(grid->Rows(1), (std::vector<std::string>{"a", "b", "c", "", ""}));
  grid->SetCols(4, {"h", "1", "2", "3", "4"});
  EXPECT_EQ(grid->Cols(4), (std::vector<std::string>{"h", "1", "2", "3", "4"}));
}

TEST_F(GridRules, MoveRowCarriesItsCells) {
  for (int r = 0; r < 5; ++r) grid->SetCells(0, r, std::to_string(r));
  // The row is taken out and put in again at 3, so rows 2 and 3 move up by one. Swapping would
  // give 0, 3, 2, 1, 4.
  grid->MoveRow(1, 3);
  EXPECT_EQ(grid->Cols(0), (std::vector<std::string>{"0", "2", "3", "1", "4"}));
  grid->MoveRow(3, 1);
  EXPECT_EQ(grid->Cols(0), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_THROW(grid->MoveRow(0, 5), EInvalidGridOperation);
}

TEST_F(GridRules, DefaultColWidthResetsEveryWidth) {
  grid->SetColWidths(2, 10);
  // Overwrites the width set just before, so single widths have to be set after the default.
  grid->SetDefaultColWidth(99);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->ColWidths(c), 99);
}

// Moving a column changes only where it is shown: Cells and ColWidths keep
// addressing the column as created.
TEST_F(GridRules, MovedColumnKeepsItsIdentity) {
  // Column 0 is fixed by default and could not be moved.
  grid->SetFixedCols(0);
  grid->SetColCount(3);
  grid->SetCells(0, 1, "42");
  grid->SetCells(1, 1, "Company");
  grid->SetCells(2, 1, "Firm");
  grid->SetColWidths(0, 45);
  grid->MoveColumn(0, 2);
  EXPECT_EQ(grid->ColumnAt(0), 1);
  EXPECT_EQ(grid->ColumnAt(2), 0);
  // The inverse of ColumnAt: column 0 is shown in the third place.
  EXPECT_EQ(grid->VisualPosition(0), 2);
  EXPECT_EQ(grid->Cells(0, 1), "42");
  EXPECT_EQ(grid->ColWidths(0), 45);
  // Visually the id is now rightmost.
  const TRect id = grid->CellRect(0, 1), company = grid->CellRect(1, 1);
  // With 64-pixel columns and one-pixel lines, column 1 starts at 0, column 2 at 65 and the id at
  // 130.
  EXPECT_GT(id.Left, company.Left);
  EXPECT_EQ(id.Width(), 45);
  EXPECT_EQ(company.Left, 0);
}

TEST_F(GridRules, FixedColumnsDoNotMove) {
  // Neither out of the fixed column nor into its place.
  EXPECT_THROW(grid->MoveColumn(0, 2), EInvalidGridOperation);
  EXPECT_THROW(grid->MoveColumn(2, 0), EInvalidGridOperation);
  // The order goes from 0 1 2 3 4 to 0 4 1 2 3.
  grid->MoveColumn(4, 1);
  EXPECT_EQ(grid->ColumnAt(1), 4);
  EXPECT_EQ(grid->ColumnAt(2), 1);
}

TEST_F(GridRules, ShrinkingColCountDropsLogicalColumnsFromTheOrder) {
  grid->SetFixedCols(0);
  grid->MoveColumn(4, 0);  // order 4 0 1 2 3
  grid->SetColCount(3);    // columns 3 and 4 go
  // Columns go by their number, not by their place: keeping the first three places would have left
  // 4 0 1.
  EXPECT_EQ(grid->ColumnAt(0), 0);
  EXPECT_EQ(grid->ColumnAt(2), 2);
  grid->SetColCount(4);
  // The new column joins at the end of the order.
  EXPECT_EQ(grid->ColumnAt(3), 3);
}

TEST_F(GridRules, LargeGridFillsAndStaysConsistent) {
  grid->SetColCount(3);
  grid->SetRowCount(100'001);
  for (int r = 1; r <= 100'000; ++r) grid->SetCells(0, r, std::to_string(r));
  EXPECT_EQ(grid->Cells(0, 100'000), "100000");
  // The last row, as the count of 100'001 includes row 0.
  grid->SetRow(100'000);
  EXPECT_EQ(grid->Row(), 100'000);
  EXPECT_LE(grid->TopRow(), 100'000);
  // The first row after the view lies past the last one, so the current row is in view.
  EXPECT_GE(grid->TopRow() + grid->VisibleRowCount(), 100'001);
}

}  // namespace
