/*
 * Implements a string grid as a Qt scroll area, GridView, that forwards events to the TStringGrid
 * owning the data and the state. Texts and column widths are kept by logical column, and order_
 * maps each visual position to its logical column, so moving a column touches no cell. Axis
 * answers the questions about position and scrolling for rows and columns alike. Changes of size,
 * options or view go through LayoutChanged, which limits the view, updates the scroll bars and
 * asks for a repaint; the paint then draws the cells in view and afterwards the lines. Scrolling
 * is by whole rows and columns, not by pixels.
 */
#include "platform/vcl/grids.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

namespace {

constexpr int kMaxRows = 10'000'000;
constexpr int kMaxCols = 100'000;
// With 5 columns, for example, SetCells accepts column indices up to 65540; the absolute limits
// above still apply.
constexpr int kWriteAhead = 65'536;  // rows/columns writable beyond the counts
constexpr int kSizingZone = 3;       // pixels either side of a column line
constexpr int kMinDragWidth = 4;     // narrowest width a drag leaves
constexpr TColor kFixedLineColor = clBlack;
constexpr TColor kDataLineColor = clSilver;

[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }
[[noreturn]] void TooLarge() { throw EInvalidGridOperation("Grid too large for operation"); }

// The platform's key code for a Qt key, 0 for keys the grid has no use for.
uint16_t VirtualKey(const QKeyEvent* e) {
  // Backtab becomes VK_TAB because the Shift state travels separately, through ShiftOf.
  const int k = e->key();
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  // Qt's codes for these keys are the ASCII codes of the capital letters and digits, so they pass
  // through unchanged; Key_A is 65.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return uint16_t(k);
  return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

// The character a key press types, or -1. Tab and Enter are the window's.
int TypedChar(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return -1;
    default: break;
  }
  const QString t = e->text();
  // Empty text and text of several UTF-16 units have no single character to report.
  if (t.size() != 1) return -1;
  const char16_t u = t.at(0).unicode();
  // The result must fit one byte, and control codes other than Backspace and Escape are dropped:
  // Ctrl+A, which arrives as code 1, gives -1.
  if (u >= 256 || u == 127 || (u < 32 && u != 8 && u != 27)) return -1;  // Delete types nothing
  return int(u);
}

}  // namespace

// ---------------------------------------------------------------- the widget

class GridView : public QAbstractScrollArea {
 public:
  explicit GridView() {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    // The bar's value is a row index, not a pixel offset. syncing is true while LayoutChanged sets
    // the bars itself, so that its own setValue does not come back here as a scroll by the user.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
      if (!syncing && grid) grid->SetTopLeft(v, grid->leftCol_);
    });
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
      if (!syncing && grid) grid->SetTopLeft(grid->topRow_, v);
    });
  }

  // Null until the TStringGrid constructor sets it, and null again from that object's destructor
  // on. The event handlers test it before they use the grid.
  TStringGrid* grid = nullptr;
  bool syncing = false;

  // What the scroll bars were last set to.
  struct Bars {
    bool vbar = false, hbar = false;
    int vmin = 0, vmax = 0, vpage = 0, top = 0;
    int hmin = 0, hmax = 0, hpage = 0, left = 0;
    bool tracking = false;
    bool operator==(const Bars&) const = default;
  };
  // Compared with the wanted state in LayoutChanged. The page steps start at 0 here but are at
  // least 1 in any wanted state, so the first comparison differs and the bars are set up.
  Bars applied;
  bool appliedOnce = false;
  int barExtent = 0;

  // Mouse state.
  enum class Drag { None, Selecting, Sizing, Moving } drag = Drag::None;
  // Set by a press on a data row and needed at the release for OnClick; a double click clears it.
  bool pressedOnData = false;
  // sizingCol is a logical column, as SetColWidths expects, while movingFrom below is a visual
  // position, as MoveColumn expects.
  int sizingCol = -1, sizingStartX = 0, sizingStartWidth = 0;
  int movingFrom = -1;

  int BarExtent() {
    // Zero means not asked yet. The value is kept because each layout computation needs it;
    // changeEvent resets it when the style changes.
    if (barExtent == 0) barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return barExtent;
  }

 protected:
  // Deliberately empty: the bars count rows and columns, so shifting the viewport by their
  // difference in pixels would be meaningless. The valueChanged connections move the view and
  // repaint instead.
  void scrollContentsBy(int, int) override {}

  void changeEvent(QEvent* e) override {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::StyleChange) {
      barExtent = 0;
      if (grid) grid->LayoutChanged();
    }
  }

  void paintEvent(QPaintEvent* e) override {
    if (!grid) return;
    {
      // The inner block ends the painter's life before the error check below.
      QPainter p(viewport());
      grid->Paint(p, FromQRect(e->rect()));
    }
    // A failing draw handler is reported once the paint is over, from the
    // event loop: a message box must not open in the middle of a paint.
    if (grid->paintError_) {
      // The widget is the context object, so Qt drops the queued call if the widget is destroyed
      // first.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (grid) grid->ReportPaintError();
          },
          Qt::QueuedConnection);
    }
  }

  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    if (grid) grid->LayoutChanged();
  }

  void focusInEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusInEvent(e);
    // The focus frame and the gdFocused state depend on the focus, so the cells must be drawn
    // again when it comes or goes.
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
  }

  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

void GridView::mousePressEvent(QMouseEvent* e) {
  if (!grid) return;
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  if (grid->CanFocus()) setFocus(Qt::MouseFocusReason);
  const QPoint pos = e->position().toPoint();
  // Forget whatever an earlier press left behind, since the branches below set these only when
  // they apply.
  pressedOnData = false;
  drag = Drag::None;
  const int row = grid->RowAtY(pos.y());
  const int vcol = grid->VisualColAtX(pos.x());
  if (pos.y() < grid->FixedHeight()) {
    // Header area: sizing near a column line, else moving a column.
    if (grid->options_ & goColSizing) {
      // Sizing is tried before moving: a press within the sizing zone of a column line starts a
      // resize even when columns may also be moved.
      const int logical = grid->SizingColumnAt(pos.x());
      if (logical >= 0) {
        drag = Drag::Sizing;
        sizingCol = logical;
        sizingStartX = pos.x();
        sizingStartWidth = grid->colWidths_[size_t(logical)];
        return;
      }
    }
    if ((grid->options_ & goColMoving) && vcol >= grid->fixedCols_) {
      drag = Drag::Moving;
      movingFrom = vcol;
      viewport()->setCursor(Qt::SizeHorCursor);
    }
    return;
  }
  if (row >= grid->fixedRows_ && vcol >= grid->fixedCols_) {
    pressedOnData = true;
    drag = Drag::Selecting;
    const bool extend = (grid->options_ & goRangeSelect) && (e->modifiers() & Qt::ShiftModifier);
    // The hit test yields a visual position and MoveCurrent wants a logical column, hence order_.
    // byUser is false, so no OnClick runs yet; the release fires it.
    grid->MoveCurrent(grid->order_[size_t(vcol)], row, false, extend);
  } else if (row >= grid->fixedRows_ && vcol < 0) {
    // Beside the last column: the row is still picked.
    pressedOnData = true;
    drag = Drag::Selecting;
    // No column was hit, so the current one is kept. A press on a fixed column beside the data
    // rows matches neither branch and leaves the current cell alone.
    grid->MoveCurrent(grid->col_, row, false, false);
  }
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  if (!grid) return;
  const QPoint pos = e->position().toPoint();
  if (!(e->buttons() & Qt::LeftButton)) {
    // Show the sizing cursor over a header column line.
    const bool nearLine = (grid->options_ & goColSizing) && pos.y() < grid->FixedHeight() &&
                          grid->SizingColumnAt(pos.x()) >= 0;
    if (nearLine)
      viewport()->setCursor(Qt::SplitHCursor);
    else
      viewport()->unsetCursor();
    return;
  }
  switch (drag) {
    case Drag::Sizing:
      // The width is worked out from the start of the drag, not from the last move, so limiting it
      // adds up no error. From width 64 pressed at x 100, moving to 130 gives 94, and moving to 20
      // gives -16, raised to 4.
      grid->SetColWidths(sizingCol,
                         std::max(kMinDragWidth, sizingStartWidth + pos.x() - sizingStartX));
      break;
    case Drag::Selecting: {
      // A pointer above or below the data is treated as if on its nearest edge, so the drag goes
      // on outside the grid. The inner max keeps the upper bound from falling below the lower one
      // when the fixed rows fill the client area, as std::clamp requires.
      const int row = grid->RowAtY(std::clamp(
          pos.y(), grid->FixedHeight(), std::max(grid->FixedHeight(), grid->ClientHeight() - 1)));
      const int vcol = grid->VisualColAtX(pos.x());
      if (row >= grid->fixedRows_) {
        const int col = vcol >= grid->fixedCols_ ? grid->order_[size_t(vcol)] : grid->col_;
        // With goRangeSelect the anchor from the press stays and the range grows; without it the
        // current cell simply follows the pointer.
        grid->MoveCurrent(col, row, false, (grid->options_ & goRangeSelect) != 0);
      }
      break;
    }
    default: break;
  }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  if (!grid || e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  // The drag state is cleared before any handler runs, so that code called from here does not find
  // a drag still going on.
  const Drag was = drag;
  drag = Drag::None;
  viewport()->unsetCursor();
  if (was == Drag::Moving) {
    int to = grid->VisualColAtX(pos.x());
    // A release off the columns picks an end: left of the fixed width gives the first movable
    // position, anything else the last. The next line turns a release on a fixed column into the
    // first movable position too.
    if (to < 0) to = pos.x() < grid->FixedWidth() ? grid->fixedCols_ : grid->colCount_ - 1;
    to = std::max(to, grid->fixedCols_);
    if (to != movingFrom) grid->MoveColumn(movingFrom, to);
    return;
  }
  if (was == Drag::Selecting && pressedOnData) {
    pressedOnData = false;
    const bool inside = viewport()->rect().contains(pos);
    const int row = grid->RowAtY(pos.y());
    // A click needs a press on a data row and a release on one inside the viewport. It need not be
    // the same row, because the current cell has followed the drag.
    if (inside && row >= grid->fixedRows_ && grid->OnClick) {
      TStringGrid* g = grid;
      HandleEvent([g] { g->OnClick(g); });
    }
  }
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!grid || e->button() != Qt::LeftButton) return;
  // Qt sends another release after a double click; with this cleared, that release does not fire a
  // second OnClick.
  pressedOnData = false;
  drag = Drag::None;
  if (grid->OnDblClick) {
    TStringGrid* g = grid;
    HandleEvent([g] { g->OnDblClick(g); });
  }
}

void GridView::keyPressEvent(QKeyEvent* e) {
  if (!grid) return;
  TStringGrid& g = *grid;
  uint16_t key = VirtualKey(e);
  const TShiftState shift = ShiftOf(e->modifiers());
  if (key && g.OnKeyDown) {
    // The handler works on key itself: setting it to 0 uses up the press, OnKeyPress included, and
    // another code changes which navigation the switch below performs.
    HandleEvent([&] { g.OnKeyDown(&g, key, shift); });
    if (!grid) return;
    if (key == 0) {
      e->accept();
      return;
    }
  }
  const bool rowSelect = (g.options_ & goRowSelect) != 0;
  // When whole rows are selected, Shift with a key moves the row without extending the range.
  const bool extend = (shift & ssShift) && (g.options_ & goRangeSelect) && !rowSelect;
  const int pos = g.VisualPosition(g.col_);
  int newRow = g.row_, newPos = pos;
  bool nav = true;
  switch (key) {
    case VK_UP: newRow = g.row_ - 1; break;
    case VK_DOWN: newRow = g.row_ + 1; break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = std::max(1, g.VisibleRowCount());
      const int d = key == VK_NEXT ? page : -page;
      newRow = g.row_ + d;
      // The view moves by the same distance as the row, so the current row keeps its place on the
      // screen. With 10 rows visible, top row 1 and row 3, Page Down in a long grid gives top row
      // 11 and row 13. SetTopLeft limits the view at the ends, and newRow is limited below.
      g.SetTopLeft(g.topRow_ + d, g.leftCol_);
      break;
    }
    case VK_HOME:
      if (rowSelect || (shift & ssCtrl)) newRow = g.fixedRows_;
      if (!rowSelect) newPos = g.fixedCols_;
      break;
    case VK_END:
      if (rowSelect || (shift & ssCtrl)) newRow = g.rowCount_ - 1;
      if (!rowSelect) newPos = g.colCount_ - 1;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (rowSelect) {
        // The current column has no visible meaning with whole rows selected, so the arrows scroll
        // sideways and leave the current cell alone.
        g.SetTopLeft(g.topRow_, g.leftCol_ + (key == VK_RIGHT ? 1 : -1));
        e->accept();
        return;
      }
      // Left and Right step through visual positions, so they follow the order on the screen even
      // after columns were moved.
      newPos = pos + (key == VK_RIGHT ? 1 : -1);
      break;
    default: nav = false; break;
  }
  if (nav) {
    e->accept();
    // Moves past an end stop at the first or last data cell. The event is accepted even if nothing
    // moves, so an arrow key at the edge does not go on to the window.
    newRow = std::clamp(newRow, g.fixedRows_, g.rowCount_ - 1);
    newPos = std::clamp(newPos, g.fixedCols_, g.colCount_ - 1);
    const int newCol = g.order_[size_t(newPos)];
    // byUser is true, so moving by keyboard fires OnClick; an unchanged cell fires nothing.
    if (newRow != g.row_ || newCol != g.col_) g.MoveCurrent(newCol, newRow, true, extend);
    return;
  }
  const int ch = TypedChar(e);
  if (ch < 0) {
    e->ignore();  // Tab, Enter and other keys go on to the window
    return;
  }
  e->accept();
  if (g.OnKeyPress) {
    // Going through unsigned char keeps codes 128 to 255 as the same byte, whether or not char is
    // signed.
    char c = static_cast<char>(static_cast<unsigned char>(ch));
    HandleEvent([&] { g.OnKeyPress(&g, c); });
  }
}

// ---------------------------------------------------------------- TStringGrid

TStringGrid::TStringGrid(TComponent* AOwner)
    : TWinControl(AOwner, new GridView), canvas_(std::make_unique<TCanvas>()) {
  InstallFontSubstitutions();  // "MS Sans Serif" and friends on the canvas
  View()->grid = this;
  View()->setFocusPolicy(Qt::StrongFocus);
  SetTabStop(true);
  // The size arrays and the column order must match the counts before SetBounds below, because it
  // runs LayoutChanged, which walks them.
  colWidths_.assign(size_t(colCount_), defaultColWidth_);
  rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
  for (int i = 0; i < colCount_; ++i) order_.push_back(i);
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
}

TStringGrid::~TStringGrid() {
  // Events that reach the widget from here on find no grid and leave this object alone.
  if (GridView* v = View()) v->grid = nullptr;
}

// The cast relies on the constructor having handed a GridView to the base class.
GridView* TStringGrid::View() const { return static_cast<GridView*>(Widget()); }

// ---- size

void TStringGrid::SetColCount(int n) {
  if (n < 1) n = 1;
  if (n > kMaxCols) TooLarge();
  if (n == colCount_) return;
  // At least one data column must remain. This runs while the old count still holds, so
  // SetFixedCols accepts n - 1.
  if (n <= fixedCols_) SetFixedCols(n - 1);
  if (n > colCount_) {
    for (int i = colCount_; i < n; ++i) order_.push_back(i);
  } else {
    // The surviving columns keep their relative order: {2, 0, 1} cut to two columns becomes {0,
    // 1}.
    order_.erase(std::remove_if(order_.begin(), order_.end(), [n](int c) { return c >= n; }),
                 order_.end());
    // Texts beyond the new count are discarded, so columns added again later start out empty.
    for (auto& r : cells_)
      if (int(r.size()) > n) r.resize(size_t(n));
  }
  colWidths_.resize(size_t(n), defaultColWidth_);
  colCount_ = n;
  if (col_ >= n) col_ = order_.back();
  // Dropping columns can shift the current one into the fixed part. With order {3, 0, 1, 2}, one
  // fixed column and column 0 current, a cut to three columns gives {0, 1, 2}; column 0 is now
  // fixed, so column 1 becomes current.
  if (VisualPosition(col_) < fixedCols_) col_ = order_[size_t(fixedCols_)];
  anchorPos_ = std::min(anchorPos_, n - 1);
  // Comes last because it walks widths, order and count together, and they must agree by then. It
  // also pulls the left column back if it is now out of range.
  LayoutChanged();
}

void TStringGrid::SetRowCount(int n) {
  if (n < 1) n = 1;
  if (n > kMaxRows) TooLarge();
  if (n == rowCount_) return;
  if (n <= fixedRows_) SetFixedRows(n - 1);
  rowHeights_.resize(size_t(n), defaultRowHeight_);
  // cells_ holds rows only as far as texts have needed them, so it is often shorter than the row
  // count and is cut only when it reaches past the new one.
  if (n<rowCount_&& int(cells_.size())> n) cells_.resize(size_t(n));
  rowCount_ = n;
  if (row_ >= n) row_ = n - 1;
  anchorRow_ = std::min(anchorRow_, n - 1);
  LayoutChanged();
}

void TStringGrid::SetFixedCols(int n) {
  if (n < 0) IndexOutOfRange();
  if (n >= colCount_)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = n;
  // The current cell and the anchor go to the first data column, because the old column may now be
  // fixed. The column is looked up through order_, while the anchor is a visual position.
  col_ = order_[size_t(n)];
  anchorPos_ = n;
  SetTopLeft(topRow_, n);
  // Still needed after SetTopLeft, which does nothing when the view is already there, although the
  // scroll bar range and the look of the cells have changed.
  LayoutChanged();
}

void TStringGrid::SetFixedRows(int n) {
  if (n < 0) IndexOutOfRange();
  if (n >= rowCount_) throw EInvalidGridOperation("Fixed row count must be less than row count");
  fixedRows_ = n;
  // As with the columns, the selection collapses to the first data row, so that the current row
  // does not end up in the fixed part.
  row_ = anchorRow_ = n;
  SetTopLeft(n, leftCol_);
  LayoutChanged();
}

// ---- cells

// Writing ahead of the counts is allowed within a margin; an index far
// beyond them is a mistake, not a reason to allocate millions of rows.
void TStringGrid::CheckIndex(int col, int row) const {
  if (col < 0 || row < 0 || col >= std::min(kMaxCols, colCount_ + kWriteAhead) ||
      row >= std::min(kMaxRows, rowCount_ + kWriteAhead))
    IndexOutOfRange();
}

std::string TStringGrid::Cells(int ACol, int ARow) const {
  // Cells never written read as empty text, and so does any index out of range; reading does not
  // throw.
  if (ACol < 0 || ARow < 0 || size_t(ARow) >= cells_.size()) return {};
  const auto& r = cells_[size_t(ARow)];
  return size_t(ACol) < r.size() ? r[size_t(ACol)] : std::string();
}

void TStringGrid::SetCells(int ACol, int ARow, std::string text) {
  CheckIndex(ACol, ARow);
  if (size_t(ARow) >= cells_.size()) {
    // An empty text beyond the stored part already reads as empty, so nothing is allocated for it.
    // This keeps clearing a large unused grid cheap.
    if (text.empty()) return;
    cells_.resize(size_t(ARow) + 1);
  }
  auto& r = cells_[size_t(ARow)];
  if (size_t(ACol) >= r.size()) {
    if (text.empty()) return;
    r.resize(size_t(ACol) + 1);
  }
  r[size_t(ACol)] = std::move(text);
  // Text written ahead of the counts is stored but not visible yet, so it needs no repaint.
  if (ARow < rowCount_ && ACol < colCount_) InvalidateCells();
}

std::vector<std::string> TStringGrid::Rows(int ARow) const {
  std::vector<std::string> out;
  out.reserve(size_t(colCount_));
  for (int c = 0; c < colCount_; ++c) out.push_back(Cells(c, ARow));
  return out;
}

void TStringGrid::SetRows(int ARow, const std::vector<std::string>& texts) {
  // Columns without a text in the list are cleared, not left as they were; surplus texts are
  // ignored.
  for (int c = 0; c < colCount_; ++c)
    SetCells(c, ARow, size_t(c) < texts.size() ? texts[size_t(c)] : std::string());
}

std::vector<std::string> TStringGrid::Cols(int ACol) const {
  std::vector<std::string> out;
  out.reserve(size_t(rowCount_));
  for (int r = 0; r < rowCount_; ++r) out.push_back(Cells(ACol, r));
  return out;
}

void TStringGrid::SetCols(int ACol, const std::vector<std::string>& texts) {
  for (int r = 0; r < rowCount_; ++r)
    SetCells(ACol, r, size_t(r) < texts.size() ? texts[size_t(r)] : std::string());
}

void TStringGrid::MoveRow(int from, int to) {
  if (from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_) IndexOutOfRange();
  if (from == to) return;
  // Rows not stored yet have to exist before the rotation, whose range reaches up to the larger
  // index.
  const size_t need = size_t(std::max(from, to)) + 1;
  if (cells_.size() < need) cells_.resize(need);
  // The rows in between close the gap. With rows A B C D, moving 1 to 3 gives A C D B, and moving
  // 3 to 1 gives A D B C. Heights move along with the texts, but the current row index stays where
  // it is.
  auto rotate = [from, to](auto& v) {
    if (from < to)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  };
  rotate(cells_);
  rotate(rowHeights_);
  LayoutChanged();
}

void TStringGrid::MoveColumn(int fromPos, int toPos) {
  if (fromPos < fixedCols_ || toPos < fixedCols_ || fromPos >= colCount_ || toPos >= colCount_)
    IndexOutOfRange();
  if (fromPos == toPos) return;
  const int logical = order_[size_t(fromPos)];
  order_.erase(order_.begin() + fromPos);
  // Inserting after the erase puts the column exactly at toPos: with order {0, 1, 2, 3}, moving 1
  // to 3 gives {0, 2, 3} and then {0, 2, 3, 1}. Texts and widths stay under their logical column.
  order_.insert(order_.begin() + toPos, logical);
  InvalidateCells();
}

int TStringGrid::ColumnAt(int visualPos) const {
  if (visualPos < 0 || visualPos >= colCount_) IndexOutOfRange();
  return order_[size_t(visualPos)];
}

int TStringGrid::VisualPosition(int ACol) const {
  if (ACol < 0 || ACol >= colCount_) IndexOutOfRange();
  // The search succeeds for any index that passed the check, because order_ holds each column
  // number below the count once.
  return int(std::find(order_.begin(), order_.end(), ACol) - order_.begin());
}

// ---- geometry

void TStringGrid::SetDefaultColWidth(int w) {
  defaultColWidth_ = std::max(0, w);
  // Also replaces widths set for single columns, so those must be set after the default.
  colWidths_.assign(size_t(colCount_), defaultColWidth_);
  LayoutChanged();
}

void TStringGrid::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = std::max(0, h);
  rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
  LayoutChanged();
}

int TStringGrid::ColWidths(int ACol) const {
  if (ACol < 0 || ACol >= colCount_) IndexOutOfRange();
  return colWidths_[size_t(ACol)];
}

void TStringGrid::SetColWidths(int ACol, int w) {
  if (ACol < 0 || ACol >= colCount_) IndexOutOfRange();
  colWidths_[size_t(ACol)] = std::max(0, w);
  LayoutChanged();
}

int TStringGrid::RowHeights(int ARow) const {
  if (ARow < 0 || ARow >= rowCount_) IndexOutOfRange();
  return rowHeights_[size_t(ARow)];
}

void TStringGrid::SetRowHeights(int ARow, int h) {
  if (ARow < 0 || ARow >= rowCount_) IndexOutOfRange();
  rowHeights_[size_t(ARow)] = std::max(0, h);
  LayoutChanged();
}

void TStringGrid::SetGridLineWidth(int w) {
  gridLineWidth_ = std::max(0, w);
  LayoutChanged();
}

int TStringGrid::VertLineWidth() const {
  // Either option reserves the space for all columns, so fixed and data columns use the same
  // spacing. Paint decides for each cell whether its line is actually drawn.
  return (options_ & (goVertLine | goFixedVertLine)) ? gridLineWidth_ : 0;
}

int TStringGrid::HorzLineWidth() const {
  return (options_ & (goHorzLine | goFixedHorzLine)) ? gridLineWidth_ : 0;
}

// One axis of the grid: the rows, or the columns in visual order. The
// first `fixed` items always show at the start; the scrolled ones follow
// from `first`. An item's extent includes the grid line after it.
struct TStringGrid::Axis {
  // Borrowed from the grid, not copied. An Axis is a snapshot for one query: its count and first
  // item do not follow later changes.
  const std::vector<int>* sizes;
  const std::vector<int>* order;  // visual -> logical, or nullptr
  int line, count, fixed, first;

  // Items are visual positions; for columns, order turns them into the logical index under which
  // the width is stored.
  int Size(int i) const { return (*sizes)[size_t(order ? (*order)[size_t(i)] : i)]; }
  int Extent(int i) const { return Size(i) + line; }
  int FixedSpan() const {
    int span = 0;
    for (int i = 0; i < fixed; ++i) span += Extent(i);
    return span;
  }
  // Calls f(item, start) for the items in view (those starting before
  // limit), in order, until f returns true.
  template <class F>
  void Walk(int limit, F f) const {
    // pos runs on from the fixed items into the scrolled ones, skipping those between. With one
    // fixed item, first 5 and extents of 25, the calls are (0, 0), (5, 25), (6, 50) and so on.
    int pos = 0;
    for (int i = 0; i < fixed && pos < limit; pos += Extent(i), ++i)
      if (f(i, pos)) return;
    for (int i = first; i < count && pos < limit; pos += Extent(i), ++i)
      if (f(i, pos)) return;
  }
  int Start(int item, int limit) const {  // -1 when out of view
    int found = -1;
    Walk(limit, [&](int i, int start) { return i == item ? (found = start, true) : false; });
    return found;
  }
  int At(int p, int limit) const {  // the item under p, or -1
    int found = -1;
    // The grid line after an item counts as part of it: with items of 24 and a line of 1, p 24 is
    // still item 0 and p 25 is the next one.
    if (p >= 0)
      Walk(limit,
           [&](int i, int start) { return p < start + Extent(i) ? (found = i, true) : false; });
    return found;
  }
  // The first item from which the items up to last all fit after the
  // fixed ones (at least fixed, at most last).
  int FirstFitting(int last, int limit) const {
    // Works backwards from last, counting the grid line after each item. Ten rows of extent 25
    // with one fixed and limit 125 leave 100 pixels, which rows 6 to 9 fill, so the result is 6.
    const int avail = limit - FixedSpan();
    int used = 0, t = last + 1;
    while (t > fixed && used + Extent(t - 1) <= avail) used += Extent(--t);
    // An item too large to fit at all leaves t at last + 1, and the clamp then returns last, so
    // the item is at least shown from its start. The result is never below fixed, which SetTopLeft
    // relies on for its own clamp.
    return std::clamp(t, fixed, std::max(fixed, last));
  }
  // Items fully in view from first (the line after the last may be cut).
  int FullyVisible(int limit) const {
    const int avail = limit - FixedSpan();
    int used = 0, n = 0;
    // The line after the item being tested is not required to fit: extents of 25 with a line of 1
    // count four items in 99 pixels.
    for (int i = first; i < count && (used += Extent(i)) - line <= avail; ++i) ++n;
    return n;
  }
};

TStringGrid::Axis TStringGrid::RowAxis() const {
  return {&rowHeights_, nullptr, HorzLineWidth(), rowCount_, fixedRows_, topRow_};
}

TStringGrid::Axis TStringGrid::ColAxis() const {
  return {&colWidths_, &order_, VertLineWidth(), colCount_, fixedCols_, leftCol_};
}

int TStringGrid::FixedWidth() const { return ColAxis().FixedSpan(); }
int TStringGrid::FixedHeight() const { return RowAxis().FixedSpan(); }

// The largest top row (left column) that still shows the last one whole.
int TStringGrid::MaxTopRow(int clientHeight) const {
  return RowAxis().FirstFitting(rowCount_ - 1, clientHeight);
}
int TStringGrid::MaxLeftCol(int clientWidth) const {
  return ColAxis().FirstFitting(colCount_ - 1, clientWidth);
}

TStringGrid::Layout TStringGrid::ComputeLayout() const {
  GridView* v = View();
  const int frame = v->frameWidth();
  const int bar = v->BarExtent();
  Layout l;
  // Starts from the control's own bounds, not the viewport, whose size depends on the scroll bar
  // settings that this result decides.
  const int w = std::max(0, Width() - 2 * frame), h = std::max(0, Height() - 2 * frame);
  const bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  // Each bar takes room from the other axis, so one pass is not enough. Rows may just fit until a
  // horizontal bar takes its height; the second pass sees that and adds the vertical bar, then
  // tests the columns against the reduced width.
  for (int pass = 0; pass < 2; ++pass) {
    l.vbar = allowV && MaxTopRow(h - (l.hbar ? bar : 0)) > fixedRows_;
    l.hbar = allowH && MaxLeftCol(w - (l.vbar ? bar : 0)) > fixedCols_;
  }
  l.width = std::max(0, w - (l.vbar ? bar : 0));
  l.height = std::max(0, h - (l.hbar ? bar : 0));
  return l;
}

int TStringGrid::ClientWidth() const { return ComputeLayout().width; }
int TStringGrid::ClientHeight() const { return ComputeLayout().height; }

void TStringGrid::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  LayoutChanged();
}

int TStringGrid::ColLeft(int visualCol) const { return ColAxis().Start(visualCol, ClientWidth()); }
int TStringGrid::RowTop(int row) const { return RowAxis().Start(row, ClientHeight()); }
int TStringGrid::VisualColAtX(int x) const { return ColAxis().At(x, ClientWidth()); }
int TStringGrid::RowAtY(int y) const { return RowAxis().At(y, ClientHeight()); }

int TStringGrid::SizingColumnAt(int x) const {
  const Axis cols = ColAxis();
  int found = -1;
  cols.Walk(ClientWidth(), [&](int v, int start) {
    // Measures to the right edge of each column and takes the first within the zone. For a column
    // 64 wide starting at 0, x from 61 to 67 matches, so the line can also be caught from the next
    // column's side.
    if (std::abs(x - (start + cols.Size(v))) > kSizingZone) return false;
    found = order_[size_t(v)];
    return true;
  });
  return found;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= colCount_ || ARow < 0 || ARow >= rowCount_) return {};
  const int v = VisualPosition(ACol);
  const int x = ColLeft(v), y = RowTop(ARow);
  // A cell scrolled out of view gives an empty rectangle, as does an index out of range. A cell
  // cut by the edge is returned at its full size, without its grid line.
  if (x < 0 || y < 0) return {};
  return {x, y, x + colWidths_[size_t(ACol)], y + rowHeights_[size_t(ARow)]};
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const int v = VisualColAtX(X);
  // The result is the logical column, ready for Cells, even after columns were moved; -1 means
  // that nothing is there.
  ACol = v < 0 ? -1 : order_[size_t(v)];
  ARow = RowAtY(Y);
}

TGridCoord TStringGrid::MouseCoord(int X, int Y) const {
  TGridCoord c;
  MouseToCell(X, Y, c.X, c.Y);
  return c;
}

// ---- current cell and view

void TStringGrid::SetRow(int r) {
  if (r < fixedRows_ || r >= rowCount_) IndexOutOfRange();
  MoveCurrent(col_, r, false, false);
}

void TStringGrid::SetCol(int c) {
  // The range test must come first, because VisualPosition throws for an unknown column. Whether a
  // column is fixed depends on its position, not its number.
  if (c < 0 || c >= colCount_ || VisualPosition(c) < fixedCols_) IndexOutOfRange();
  MoveCurrent(c, row_, false, false);
}

TGridRect TStringGrid::Selection() const {
  const int pos = VisualPosition(col_);
  // Left and Right are visual positions, not logical columns, so that a range stays one block on
  // the screen; use ColumnAt to get from them to texts.
  TGridRect s{std::min(pos, anchorPos_), std::min(row_, anchorRow_), std::max(pos, anchorPos_),
              std::max(row_, anchorRow_)};
  if (options_ & goRowSelect) {
    s.Left = fixedCols_;
    s.Right = colCount_ - 1;
  }
  return s;
}

void TStringGrid::MoveCurrent(int col, int row, bool byUser, bool extend) {
  // Takes a logical column and a row that the caller has already checked; both must be data cells.
  // The comparison has to come before the assignments, as it decides about OnClick at the end.
  const bool changed = col != col_ || row != row_;
  col_ = col;
  row_ = row;
  // The anchor is the corner of the range that stays put. With the anchor on row 2, extending to
  // row 7 selects 2 to 7; a plain move there selects row 7 alone.
  if (!extend || !(options_ & goRangeSelect)) {
    anchorRow_ = row;
    anchorPos_ = VisualPosition(col);
  }
  ScrollIntoView(VisualPosition(col), row);
  InvalidateCells();
  // Runs last, so the handler sees the new cell, selection and view.
  if (byUser && changed && OnClick) HandleEvent([this] { OnClick(this); });
}

void TStringGrid::ScrollIntoView(int visualCol, int row) {
  const Layout l = ComputeLayout();
  // With extents of 25, one fixed row, a height of 125 and top row 1, going to row 6 makes the top
  // row 3, since rows 3 to 6 fill the space. Going to row 2 from there makes it 2, and a row
  // already shown whole changes nothing.
  int top = topRow_, left = leftCol_;
  // Scrolled back to the item, or on just far enough to show it whole.
  if (row >= fixedRows_)
    top = row < top ? row : std::max(top, std::min(RowAxis().FirstFitting(row, l.height), row));
  // Selecting whole rows never scrolls sideways here, so picking a row leaves the columns in view
  // as they are.
  if (!(options_ & goRowSelect) && visualCol >= fixedCols_)
    left = visualCol < left
               ? visualCol
               : std::max(left, std::min(ColAxis().FirstFitting(visualCol, l.width), visualCol));
  SetTopLeft(top, left);
}

void TStringGrid::SetTopRow(int r) { SetTopLeft(r, leftCol_); }
void TStringGrid::SetLeftCol(int c) { SetTopLeft(topRow_, c); }

// Returns whether the view moved (the move has then done the layout).
bool TStringGrid::SetTopLeft(int top, int left) {
  const Layout l = ComputeLayout();
  // Callers may pass any value, such as a page beyond the end; it is limited here.
  top = std::clamp(top, fixedRows_, MaxTopRow(l.height));
  left = std::clamp(left, fixedCols_, MaxLeftCol(l.width));
  // This early exit also ends the mutual calls with LayoutChanged: once the view is within its
  // limits, the next call returns false.
  if (top == topRow_ && left == leftCol_) return false;
  topRow_ = top;
  leftCol_ = left;
  TopLeftMoved();
  return true;
}

void TStringGrid::TopLeftMoved() {
  // The bars and the repaint are dealt with before the handler is told, and also for a nested move
  // that is not announced.
  LayoutChanged();
  // A handler may move the view again; that inner move is not announced
  // once more, so handlers that undo a scroll cannot loop.
  if (inTopLeftChanged_ || !OnTopLeftChanged) return;
  inTopLeftChanged_ = true;
  HandleEvent([this] { OnTopLeftChanged(this); });
  inTopLeftChanged_ = false;
}

int TStringGrid::VisibleRowCount() const { return RowAxis().FullyVisible(ClientHeight()); }
int TStringGrid::VisibleColCount() const { return ColAxis().FullyVisible(ClientWidth()); }

// ---- appearance

void TStringGrid::SetOptions(TGridOptions o) {
  options_ = o;
  // Without range selection only the current cell may be selected, so an existing range collapses
  // onto it.
  if (!(o & goRangeSelect)) {
    anchorRow_ = row_;
    anchorPos_ = VisualPosition(col_);
  }
  LayoutChanged();
}

void TStringGrid::SetScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  LayoutChanged();
}

void TStringGrid::SetDefaultDrawing(bool d) {
  defaultDrawing_ = d;
  InvalidateCells();
}

void TStringGrid::SetFont(const TFont& f) {
  TWinControl::SetFont(f);
  InvalidateCells();
}

void TStringGrid::FontChanged() {
  TWinControl::FontChanged();
  InvalidateCells();
}

void TStringGrid::SetColor(TColor c) {
  TWinControl::SetColor(c);
  QWidget* vp = View()->viewport();
  QPalette pal = vp->palette();
  // The viewport fills its own background, which shows where no cell is. Both palette roles are
  // set, so the colour applies whichever of them the fill uses.
  pal.setColor(QPalette::Window, ToQColor(c));
  pal.setColor(QPalette::Base, ToQColor(c));
  vp->setPalette(pal);
  vp->update();
}

void TStringGrid::InvalidateCells() { View()->viewport()->update(); }

// Brings the scroll bars in line with the view and the size, and repaints.
// Qt is told only what differs from what it was last told: a fill that
// raises RowCount row by row stays cheap.
void TStringGrid::LayoutChanged() {
  GridView* v = View();
  if (!v) return;
  // Sizes may have changed: keep the view within its limits first.
  if (SetTopLeft(topRow_, leftCol_)) return;
  const Layout l = ComputeLayout();
  const bool tracking = (options_ & goThumbTracking) != 0;
  // Ranges run from the number of fixed rows or columns to the largest useful first item, and the
  // values are the first items themselves, so a bar's value can go straight to SetTopLeft.
  const GridView::Bars want{l.vbar,
                            l.hbar,
                            fixedRows_,
                            MaxTopRow(l.height),
                            std::max(1, VisibleRowCount()),
                            topRow_,
                            fixedCols_,
                            MaxLeftCol(l.width),
                            std::max(1, VisibleColCount()),
                            leftCol_,
                            tracking};
  if (!(want == v->applied)) {
    const GridView::Bars& had = v->applied;
    // Qt emits valueChanged when the calls below alter a value; the flag keeps those signals from
    // being taken for scrolling.
    v->syncing = true;
    if (want.vbar != had.vbar || !v->appliedOnce)
      v->setVerticalScrollBarPolicy(want.vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (want.hbar != had.hbar || !v->appliedOnce)
      v->setHorizontalScrollBarPolicy(want.hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* vs = v->verticalScrollBar();
    QScrollBar* hs = v->horizontalScrollBar();
    if (want.vmin != had.vmin || want.vmax != had.vmax || !v->appliedOnce)
      vs->setRange(want.vmin, want.vmax);
    if (want.vpage != had.vpage || !v->appliedOnce) vs->setPageStep(want.vpage);
    if (want.hmin != had.hmin || want.hmax != had.hmax || !v->appliedOnce)
      hs->setRange(want.hmin, want.hmax);
    if (want.hpage != had.hpage || !v->appliedOnce) hs->setPageStep(want.hpage);
    // Set after the ranges, because a scroll bar limits its value to the range it has at that
    // moment.
    vs->setValue(want.top);
    hs->setValue(want.left);
    if (want.tracking != had.tracking || !v->appliedOnce) {
      vs->setTracking(tracking);
      hs->setTracking(tracking);
    }
    v->applied = want;
    v->appliedOnce = true;
    v->syncing = false;
  }
  InvalidateCells();
}

// ---- painting

void TStringGrid::Paint(QPainter& p, const TRect& dirty) {
  (void)dirty;
  // All cells in view are drawn, whatever part is dirty. The canvas is reset for each paint, so
  // settings a handler left behind last time do not carry over.
  canvas_->SetPainter(&p);
  canvas_->SetFont(Font());
  canvas_->Brush().SetColor(Color());
  canvas_->Pen().SetColor(clBlack);
  canvas_->Pen().SetWidth(1);
  const int cw = View()->viewport()->width(), ch = View()->viewport()->height();
  const int vlw = VertLineWidth(), hlw = HorzLineWidth();

  // Visible rows and visual columns with their positions.
  std::vector<std::pair<int, int>> rows, cols;  // (index, start)
  // Returning false tells Walk to go on, so the list collects each row in view, a partly visible
  // last one included.
  RowAxis().Walk(ch, [&](int r, int start) { return rows.emplace_back(r, start), false; });
  ColAxis().Walk(cw, [&](int v, int start) { return cols.emplace_back(v, start), false; });

  for (const auto& [r, top] : rows) {
    for (const auto& [v, left] : cols) {
      const int logical = order_[size_t(v)];
      const TRect cell{left, top, left + colWidths_[size_t(logical)], top + rowHeights_[size_t(r)]};
      PaintCell(p, logical, v, r, cell);
    }
  }

  // Grid lines: the line to the right of and below each cell, black for
  // fixed cells and silver between data cells.
  if (vlw > 0 || hlw > 0) {
    for (const auto& [r, top] : rows) {
      for (const auto& [v, left] : cols) {
        const bool fixed = r < fixedRows_ || v < fixedCols_;
        const int w = colWidths_[size_t(order_[size_t(v)])], h = rowHeights_[size_t(r)];
        const QColor color = ToQColor(fixed ? kFixedLineColor : kDataLineColor);
        const bool vert = (options_ & (fixed ? goFixedVertLine : goVertLine)) != 0;
        const bool horz = (options_ & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
        // The vertical line also covers the height of the horizontal line below, and the
        // horizontal one the width of the vertical, so no gap is left where they cross.
        if (vert && vlw > 0) p.fillRect(left + w, top, vlw, h + hlw, color);
        if (horz && hlw > 0) p.fillRect(left, top + h, w + vlw, hlw, color);
      }
    }
  }
  // The painter belongs to the running paint event, so the canvas must let go of it before that
  // ends.
  canvas_->SetPainter(nullptr);
  // A paint without a failure means that the next one is news again, even with the same text.
  if (!paintError_) shownPaintError_ = false;
}

void TStringGrid::PaintCell(QPainter& p, int logicalCol, int visualCol, int row, const TRect& r) {
  TGridDrawState st = 0;
  const bool fixed = row < fixedRows_ || visualCol < fixedCols_;
  if (fixed) {
    st |= gdFixed;
  } else {
    const TGridRect s = Selection();
    // The selection is in visual positions and the current cell is a logical column, which is why
    // both column numbers are passed in. Fixed cells are neither selected nor focused.
    if (row >= s.Top && row <= s.Bottom && visualCol >= s.Left && visualCol <= s.Right)
      st |= gdSelected;
    if (row == row_ && logicalCol == col_ && Widget()->hasFocus()) st |= gdFocused;
  }
  p.save();
  // Neither the default drawing nor the handler can paint over neighbouring cells or grid lines;
  // restore lifts the clip even after a failure.
  p.setClipRect(ToQRect(r), Qt::IntersectClip);
  // Comes before the handler, which can then add to the finished cell or cover it.
  if (defaultDrawing_) DefaultDrawCell(logicalCol, row, r, st);
  if (OnDrawCell && !paintError_) {
    try {
      OnDrawCell(this, logicalCol, row, r, st);
    } catch (...) {
      // The rest of this paint goes without the handler; the failure is
      // shown through HandleEvent after the paint (ReportPaintError).
      paintError_ = std::current_exception();
    }
  }
  p.restore();
}

void TStringGrid::ReportPaintError() {
  // Taking the error out lets the handler run again in the next paint. If several reports were
  // queued, the later ones find nothing and return.
  std::exception_ptr error = std::exchange(paintError_, nullptr);
  if (!error) return;
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // An exception not derived from std::exception leaves the text empty, and two of those in a
    // row count as the same failure.
    text = e.what();
  } catch (...) {
  }
  // Every repaint would fail the same way again: show a failure once until
  // a paint succeeds or the failure changes, so the user is not caught in a
  // loop of message boxes.
  if (shownPaintError_ && text == lastPaintError_) return;
  shownPaintError_ = true;
  lastPaintError_ = text;
  // Thrown again inside HandleEvent, so that it takes the same path as a failure in any other
  // handler.
  HandleEvent([error] { std::rethrow_exception(error); });
}

void TStringGrid::DefaultDrawCell(int logicalCol, int row, const TRect& r, TGridDrawState st) {
  TCanvas& c = *canvas_;
  // A copy, so that the highlight colour set below does not change the control's own font.
  TFont f = Font();
  const std::string text = Cells(logicalCol, row);
  if (st & gdFixed) {
    c.Brush().SetColor(clBtnFace);
    c.SetFont(f);
    c.TextRect(r, r.Left + 2, r.Top + 2, text);
    // Raised edge: light along the top and left, shadow along the bottom and right.
    c.Pen().SetColor(clWhite);
    // The last point is not drawn, so the line aims one pixel beyond the cell. For a cell from
    // (0,0) to (64,24) the light edge runs from (0,23) up to (0,0) and across to (63,0).
    c.Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right, r.Top}});
    c.Pen().SetColor(clGray);
    // Aims at Top - 1 for the same reason. Drawn second, the shadow takes over the two corners
    // that both edges share.
    c.Polyline({{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top - 1}});
  } else {
    // The focused cell is normally left in the plain colours with only the dotted frame;
    // goDrawFocusSelected or goRowSelect gives it the highlight like the rest of the selection.
    const bool focusedPlain = (st & gdFocused) && !(options_ & (goDrawFocusSelected | goRowSelect));
    if ((st & gdSelected) && !focusedPlain) {
      c.Brush().SetColor(clHighlight);
      f.Color = clHighlightText;
    } else {
      c.Brush().SetColor(Color());
    }
    c.SetFont(f);
    c.TextRect(r, r.Left + 2, r.Top + 2, text);
    if (st & gdFocused) {
      // The dotted focus frame just inside the cell.
      QPainter* p = c.Painter();
      p->save();
      p->setPen(QPen(ToQColor(clBlack), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      // With a pen one pixel wide, drawRect covers one pixel more than the rectangle's width and
      // height, so both are reduced by one to stay inside the cell.
      p->drawRect(ToQRect(r).adjusted(0, 0, -1, -1));
      p->restore();
    }
  }
  // Back to the control's own settings, since OnDrawCell runs next on this same canvas and should
  // not inherit the highlight or header colours.
  c.SetFont(Font());
  c.Brush().SetColor(Color());
  c.Pen().SetColor(clBlack);
}

}  // namespace vcl
