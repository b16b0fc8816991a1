// Mouse, keyboard and scrolling events of the string grid.
#include <QScrollBar>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "tests/vcl/grid_fixture.h"

using namespace vcl;
using gridtest::GridFixture;

namespace {

// A field-list grid: three columns, a header row, whole-row selection,
// 20 rows of which five are in view.
class GridEvents : public GridFixture {
 protected:
  // Each row takes 21 pixels with its line, so the header and five rows fill 126 of the 130
  // pixels. The columns take 3 * 91 = 273 of the 305.
  void SetUp() override {
    GridFixture::SetUp();
    grid->SetBounds(0, 0, 305, 130);
    grid->SetColCount(3);
    // The class default is one fixed column; without this, column 0 would not be a data column and
    // the current column would not start at 0.
    grid->SetFixedCols(0);
    grid->SetRowCount(20);
    grid->SetDefaultColWidth(90);
    grid->SetDefaultRowHeight(20);
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                     goColMoving | goRowSelect | goThumbTracking);
    // Column 0 of each data row holds the row's own number, so a test can tell whether a cell
    // stayed with its row and column.
    for (int r = 1; r < 20; ++r) grid->SetCells(0, r, std::to_string(r));
    grid->OnClick = [this](TObject* s) {
      EXPECT_EQ(s, grid);
      clickRows.push_back(grid->Row());
    };
  }
  std::vector<int> clickRows;  // the current row at each click
};

TEST_F(GridEvents, ClickComesOnReleaseOverADataRow) {
  const TRect r = grid->CellRect(1, 3);
  Press(r.Left + 5, r.Top + 5);
  EXPECT_EQ(grid->Row(), 3);  // the press selects
  EXPECT_TRUE(clickRows.empty());
  Release(r.Left + 5, r.Top + 5);
  EXPECT_EQ(clickRows, std::vector<int>{3});
  // Unlike a key press, a mouse click counts even when it leaves the current row unchanged.
  ClickCell(1, 3);  // the row already current clicks again
  EXPECT_EQ(clickRows, (std::vector<int>{3, 3}));
}

TEST_F(GridEvents, PressInTheHeaderRowNeverClicks) {
  ClickCell(1, 0);
  ClickCell(0, 0);
  // Pressed in the header, released over a data row: still no click.
  const TRect h = grid->CellRect(1, 0), d = grid->CellRect(1, 2);
  // 30 pixels in keeps the press off the column lines, where a sizing drag would start. The
  // release has the same x, so no column is moved either.
  Press(h.Left + 30, h.Top + 5);
  Release(d.Left + 30, d.Top + 5);
  EXPECT_TRUE(clickRows.empty());
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridEvents, ReleaseOverTheHeaderRowDoesNotClick) {
  const TRect h = grid->CellRect(1, 0), d = grid->CellRect(1, 2);
  // The reverse of the test above: a press on a data row is not enough, the release must be over
  // one too.
  Press(d.Left + 30, d.Top + 5);
  Release(h.Left + 30, h.Top + 5);
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(GridEvents, ClickTakesTheFocus) {
  // Qt gives a widget the focus only in the active window, and showing a window in a test need not
  // activate it.
  QApplication::setActiveWindow(host->Widget());
  ClickCell(0, 2);
  EXPECT_TRUE(grid->Widget()->hasFocus());
}

// One key press: the row it starts from, the row it must end on, and whether OnClick must come.
struct KeyCase {
  const char* name;
  int startRow;
  int key;
  int wantRow;  // -1: the last row
  bool wantClick;
};

class GridKeys : public GridEvents, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, KeyboardMovesClickOnlyWhenTheRowChanges) {
  const KeyCase c = GetParam();
  // Setting the row from code must not click: clickRows is later compared with the key's click
  // alone.
  grid->SetRow(c.startRow);
  Key(c.key);
  const int want = c.wantRow < 0 ? grid->RowCount() - 1 : c.wantRow;
  EXPECT_EQ(grid->Row(), want);
  EXPECT_EQ(clickRows, c.wantClick ? std::vector<int>{want} : std::vector<int>{});
  // The current row is in view.
  EXPECT_GE(grid->Row(), grid->TopRow());
  EXPECT_LT(grid->Row(), grid->TopRow() + grid->VisibleRowCount());
}

// A page is the five rows in view: PageDown goes from 1 to 6, and from 17 it would reach 22 but
// stops at 19. PageUp goes from 15 to 10, and from 2 it stops at row 1, below the header. The
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Table, GridKeys,
                         ::testing::Values(KeyCase{"Down", 1, Qt::Key_Down, 2, true},
                                           KeyCase{"UpAtFirstRow", 1, Qt::Key_Up, 1, false},
                                           KeyCase{"Up", 5, Qt::Key_Up, 4, true},
                                           KeyCase{"DownAtLastRow", 19, Qt::Key_Down, 19, false},
                                           KeyCase{"End", 1, Qt::Key_End, -1, true},
                                           KeyCase{"Home", 12, Qt::Key_Home, 1, true},
                                           KeyCase{"PageDown", 1, Qt::Key_PageDown, 6, true},
                                           KeyCase{"PageDownAtEnd", 17, Qt::Key_PageDown, 19, true},
                                           KeyCase{"PageUp", 15, Qt::Key_PageUp, 10, true},
                                           KeyCase{"PageUpAtTop", 2, Qt::Key_PageUp, 1, true},
                                           KeyCase{"RightWithRowSelect", 4, Qt::Key_Right, 4,
                                                   false},
                                           KeyCase{"LeftWithRowSelect", 4, Qt::Key_Left, 4, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GridEvents, DownFromTheBottomOfTheViewScrollsByOneRow) {
  // With TopRow 1 and five rows in view this is row 5; Down then makes row 6 current and row 2 the
  // top.
  const int last = grid->TopRow() + grid->VisibleRowCount() - 1;
  grid->SetRow(last);
  const int top = grid->TopRow();
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Row(), last + 1);
  EXPECT_EQ(grid->TopRow(), top + 1);
}

TEST_F(GridEvents, WithoutRowSelectLeftAndRightMoveTheColumn) {
  grid->SetOptions(grid->Options() & ~goRowSelect);
  grid->SetRow(2);
  Key(Qt::Key_Right);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  // A change of column alone clicks too, though the row stays 2.
  EXPECT_EQ(clickRows.size(), 1u);
}

TEST_F(GridEvents, KeyDownHandlerCanSwallowAKey) {
  // The key comes by reference and the handler runs before the grid acts on it, so setting it to 0
  // cancels the move.
  grid->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_DOWN) key = 0;
  };
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(GridEvents, TypedCharactersReachKeyPress) {
  std::vector<int> got;
  grid->OnKeyPress = [&](TObject* s, char& k) {
    EXPECT_EQ(s, grid);
    // Through unsigned char, so that the stored number does not depend on whether char is signed.
    got.push_back(static_cast<unsigned char>(k));
  };
  Key(Qt::Key_B, "b");
  Key(Qt::Key_B, "B", Qt::ShiftModifier);
  Key(Qt::Key_Space, " ");
  Key(Qt::Key_Backspace, "\b");
  Key(Qt::Key_Backspace);  // some platforms give no text for it
  Key(Qt::Key_Escape, QString(QChar(27)));
  Key(Qt::Key_Escape);
  Key(Qt::Key_Delete, QString(QChar(127)));  // types nothing
  Key(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
  // Nine keys are sent and seven arrive: Delete and Ctrl+A carry a character but raise no
  // OnKeyPress, while Backspace and Escape arrive with or without text.
  EXPECT_EQ(got, (std::vector<int>{'b', 'B', 32, 8, 8, 27, 27}));
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(GridEvents, TabAndEnterAreLeftToTheWindow) {
  int presses = 0;
  grid->OnKeyPress = [&](TObject*, char&) { ++presses; };
  Key(Qt::Key_Tab, "\t");  // Qt's focus chain takes it before the grid
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    // Built here and not through Key(), because the accepted flag is read after sending. Qt offers
    // an ignored key to the parent widgets, so false means that neither the grid nor its host took
    // it.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, "\r");
    QApplication::sendEvent(grid->Widget(), &e);
    EXPECT_FALSE(e.isAccepted()) << key;  // goes on to the window's default button
  }
  EXPECT_EQ(presses, 0);
}

TEST_F(GridEvents, DoubleClickRaisesDblClick) {
  int dbl = 0;
  grid->OnDblClick = [&](TObject*) { ++dbl; };
  const TRect r = grid->CellRect(0, 2);
  // The order Qt uses for a real double click: press, release, double click in place of the second
  // press, release.
  Press(r.Left + 4, r.Top + 4);
  Release(r.Left + 4, r.Top + 4);
  Mouse(QEvent::MouseButtonDblClick, r.Left + 4, r.Top + 4);
  Release(r.Left + 4, r.Top + 4);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(clickRows.size(), 1u);  // the second release is part of the double click
}

TEST_F(GridEvents, TopLeftChangedOnEveryKindOfScroll) {
  int changes = 0;
  grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
  // The bar counts in rows: its value is the TopRow.
  Area()->verticalScrollBar()->setValue(4);  // dragging the thumb or the wheel
  EXPECT_EQ(grid->TopRow(), 4);
  EXPECT_EQ(changes, 1);
  grid->SetTopRow(6);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Area()->verticalScrollBar()->value(), 6);
  grid->SetRow(1);  // brought into view
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(changes, 3);
  Key(Qt::Key_End);
  EXPECT_EQ(changes, 4);
  grid->SetTopRow(grid->TopRow());  // no change, no event
  EXPECT_EQ(changes, 4);
  // 120 is one notch of the wheel. After End the top row is 20 - 5 = 15, the value checked below.
  QWheelEvent wheel(QPointF(50, 50), Viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewport(), &wheel);  // the wheel scrolls up
  // No exact row, since the lines scrolled per notch are a Qt setting; however many they are, one
  // event comes.
  EXPECT_LT(grid->TopRow(), 15);
  EXPECT_EQ(changes, 5);
}

TEST_F(GridEvents, ViewFollowsSizeChanges) {
  int changes = 0;
  grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
  Key(Qt::Key_End);
  const int bottomTop = grid->TopRow();
  EXPECT_GT(bottomTop, 1);
  // 280 pixels hold the header and 12 rows, so the top row falls from 15 to 8 and no empty space
  // is left below the last row.
  grid->SetBounds(0, 0, 305, 280);  // taller: fewer rows need scrolling away
  EXPECT_LT(grid->TopRow(), bottomTop);
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), 20);
  // 20 rows of 6 pixels, lines included, need only 120.
  grid->SetDefaultRowHeight(5);  // everything fits: back to the top
  EXPECT_EQ(grid->TopRow(), 1);
  // One event each for End, the new height and the new row height.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(GridEvents, HandlerUndoingAHorizontalScrollDoesNotLoop) {
  // The columns now need 90 + 300 + 300 pixels and their lines, more than the 305 there are, so
  // the grid can scroll sideways.
  grid->SetColWidths(1, 300);
  grid->SetColWidths(2, 300);
  int changes = 0;
  grid->OnTopLeftChanged = [&](TObject*) {
    ++changes;
    // Scrolls back from inside the event. The nested change must raise no second event, or the
    // handler would call itself, and the scroll bar must return to 0 together with LeftCol.
    grid->SetLeftCol(0);
  };
  Area()->horizontalScrollBar()->setValue(2);
  EXPECT_EQ(grid->LeftCol(), 0);
  EXPECT_EQ(Area()->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(changes, 1);
  Key(Qt::Key_Right);  // row select: Right scrolls
  EXPECT_EQ(grid->LeftCol(), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(GridEvents, ThumbTrackingFollowsTheOption) {
  EXPECT_TRUE(Area()->verticalScrollBar()->hasTracking());
  grid->SetOptions(grid->Options() & ~goThumbTracking);
  // Without tracking, a QScrollBar reports its new value only when the thumb is let go.
  EXPECT_FALSE(Area()->verticalScrollBar()->hasTracking());
}

TEST_F(GridEvents, ScrollBarsShowOnlyWhenNeeded) {
  EXPECT_EQ(Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Area()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Two rows need 42 pixels, so the vertical bar goes.
  grid->SetRowCount(2);
  EXPECT_EQ(Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  grid->SetColWidths(2, 400);
  EXPECT_EQ(Area()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // ScrollBars overrules need: the columns are still too wide, yet the horizontal bar must go. The
  // same holds below for 40 rows with ssNone.
  grid->SetScrollBars(ssVertical);
  EXPECT_EQ(Area()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  grid->SetRowCount(40);
  grid->SetScrollBars(ssNone);
  EXPECT_EQ(Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(GridEvents, DraggingAHeaderLineSizesTheColumn) {
  const TRect h = grid->CellRect(0, 0);
  // A rectangle's Right is its first pixel outside, here x = 90, which is the line itself.
  Press(h.Right, h.Top + 5);
  Mouse(QEvent::MouseMove, h.Right + 25, h.Top + 5);
  Release(h.Right + 25, h.Top + 5);
  EXPECT_EQ(grid->ColWidths(0), 90 + 25);
  // The drag must not also count as a column move.
  EXPECT_EQ(grid->ColumnAt(0), 0);
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(GridEvents, DraggingAHeaderCellMovesTheColumn) {
  grid->SetColWidths(0, 45);
  grid->SetCells(0, 0, "Field ID");
  // Column 0 starts at 0 and column 2 at 46 + 91 = 137, so the drag goes from x = 20 to x = 157.
  const TRect from = grid->CellRect(0, 0), to = grid->CellRect(2, 0);
  Press(from.Left + 20, from.Top + 5);
  Mouse(QEvent::MouseMove, to.Left + 20, to.Top + 5);
  Release(to.Left + 20, to.Top + 5);
  EXPECT_EQ(grid->ColumnAt(2), 0);
  // The order is now 1, 2, 0. Text and width below are still asked for as column 0.
  EXPECT_EQ(grid->ColumnAt(0), 1);
  EXPECT_EQ(grid->Cells(0, 0), "Field ID");
  EXPECT_EQ(grid->Cells(0, 5), "5");
  EXPECT_EQ(grid->CellRect(0, 0).Width(), 45);
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(GridEvents, HandlerExceptionIsShownAndTheGridGoesOn) {
  std::vector<std::string> shown;
  // The sink refers to a local vector, so the previous one must be back in place before the test
  // ends.
  auto previousSink = SetExceptionSink([&](const std::exception& e) { shown.push_back(e.what()); });
  grid->OnClick = [](TObject*) { throw std::runtime_error("'' is not a valid integer value"); };
  ClickCell(0, 2);
  Key(Qt::Key_Down);
  SetExceptionSink(previousSink);
  EXPECT_EQ(shown.size(), 2u);
  // The click moved to row 2 and Down to row 3: a throwing handler undoes no move and does not
  // stop the next key.
  EXPECT_EQ(grid->Row(), 3);
}

}  // namespace
