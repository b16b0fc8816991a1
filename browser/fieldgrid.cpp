/*
 * Fills and paints the three-column field grid that both field windows use, and opens the
 * drop-down list window for its current row. ResetFieldGrid has to run before FillFieldGrid, which
 * starts writing at row 1 and only grows the grid. The names stored in columns 1 and 2 later
 * decide the text colour in DrawFieldGridCell, and the id in column 0 tells ShowFieldPopup which
 * field is meant.
 */
#include "browser/fieldgrid.h"

#include <algorithm>

#include "browser/Popup.h"

namespace {

// Limits the painted text only, in bytes; the colour test in DrawFieldGridCell compares the full
// cell texts.
constexpr size_t kMaxCellText = 150;

}  // namespace

void ResetFieldGrid(vcl::TStringGrid& grid) {
  grid.SetRowCount(2);
  for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
  grid.SetCells(0, 0, "Field ID");
  grid.SetColWidths(0, 45);
  grid.SetCells(1, 0, "Original Field Name");
  grid.SetColWidths(1, 125);
  grid.SetCells(2, 0, "Current Field Name");
  grid.SetColWidths(2, 125);
}

void FillFieldGrid(vcl::TStringGrid& grid, const char* table, FieldNameRoutine originalName) {
  auto fields = [table] { return ActDatabase.Call(table).Call("Fields"); };
  int row = 1;
  const int32_t count = fields().Call("Count").AsInt();
  if (count < 0) return;
  // Rows and positions drift apart when a position is rejected: with Count 3 and position 2
  // rejected, rows 1, 2 and 3 hold positions 0, 1 and 3.
  for (int32_t i = 0;; ++i) {
    int32_t id = fields().Call("FieldIDAt", i).AsInt();
    std::string name = fields().Call("Label", ole::ByRef(id)).AsString();
    if (fields().Call("Exists", ole::ByRef(name)).AsBool()) {
      grid.SetCells(2, row, name);
      grid.SetCells(1, row, originalName(id));
      grid.SetCells(0, row, vcl::IntToStr(id));
      // The row count follows the cells, so from the second field on the grid must accept cells
      // just past its last row. With no field listed, the blank row 1 from ResetFieldGrid stays.
      grid.SetRowCount(row + 1);
      ++row;
    }
    if (i == count) break;  // the position equal to Count is probed too
  }
}

void DrawFieldGridCell(vcl::TStringGrid& grid, int ACol, int ARow, const vcl::TRect& Rect) {
  vcl::TCanvas& cv = *grid.Canvas();
  const std::string text = grid.Cells(ACol, ARow).substr(0, kMaxCellText);
  if (ARow == 0) {
    cv.Brush().SetColor(vcl::clWhite);
    cv.FillRect(Rect);
    cv.Brush().SetColor(vcl::clSilver);
    // The two-pixel offset leaves the white fill showing at the top and left as the lit edge; the
    // gray lines below form the shaded one.
    cv.FillRect(vcl::Rect(Rect.Left + 2, Rect.Top + 2, Rect.Right, Rect.Bottom));
    cv.Pen().SetColor(vcl::clGray);
    cv.Pen().SetWidth(1);
    cv.Polyline({{Rect.Left + 1, Rect.Bottom - 1},
                 {Rect.Right - 1, Rect.Bottom - 1},
                 {Rect.Right - 1, Rect.Top}});
    cv.Polyline({{Rect.Left + 2, Rect.Bottom - 2},
                 {Rect.Right - 2, Rect.Bottom - 2},
                 {Rect.Right - 2, Rect.Top + 1}});
    cv.Font().Color = vcl::clBlack;
    // The text's character cells get the silver background, nothing else
    // of the cell is filled again.
    const int x = Rect.Left + 4, y = Rect.Top + 4;
    // Clipped to the cell: in a cell from 0 to 125, text 100 wide gives a box from 4 to 104, text
    // 200 wide one from 4 to 125.
    const vcl::TRect box = vcl::Rect(x, y, std::min(Rect.Right, x + cv.TextWidth(text)),
                                     std::min(Rect.Bottom, y + cv.TextHeight(text)));
    if (!text.empty() && box.Right > box.Left && box.Bottom > box.Top) cv.TextRect(box, x, y, text);
    return;
  }
  cv.Brush().SetColor(ARow == grid.Row() ? vcl::clYellow : vcl::clWhite);
  cv.Font().Color = grid.Cells(1, ARow) != grid.Cells(2, ARow) ? vcl::clRed : vcl::clBlack;
  cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, text);
}

void ShowFieldPopup(vcl::TForm* owner, vcl::TStringGrid& grid, int32_t isGroupField) {
  F_Popup = vcl::NewForm<TF_Popup>(owner);
  // Both tags and the caption must be set before ShowModal, which returns only once the window is
  // closed.
  F_Popup->SG_Popup->SetTag(isGroupField);
  F_Popup->SetTag(CurrentFieldId(grid));
  F_Popup->SetCaption(grid.Cells(2, grid.Row()));
  F_Popup->ShowModal();
}
