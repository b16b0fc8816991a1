// The field grid and its detail panel, written once for a field table
// ("Contact" or "Group"). The main window and the group fields window carry
// the same component names, so the routines that need the panel are
// templates over the window class; the rest take the components.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ole/variant.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"

extern ole::Variant ActDatabase;
extern bool PopupHasRemarks;
std::string FieldTypeName(int32_t code);

using FieldNameRoutine = std::string (*)(int32_t id);

// Row count 2, row 1 cleared, the three headings with their widths.
void ResetFieldGrid(vcl::TStringGrid& grid);

// Lists every field of ActDatabase.<table>.Fields: positions 0..Count are
// probed; a position whose name Exists rejects adds no row.
void FillFieldGrid(vcl::TStringGrid& grid, const char* table, FieldNameRoutine originalName);

// Paints one cell: raised silver header, yellow current row, red text for a
// field whose current name differs from its built-in one.
void DrawFieldGridCell(vcl::TStringGrid& grid, int ACol, int ARow, const vcl::TRect& Rect);

// Opens the popup list window for the grid's current row, owned by owner.
void ShowFieldPopup(vcl::TForm* owner, vcl::TStringGrid& grid, int32_t isGroupField);

// The field id held in column 0 of the grid's current row.
inline int32_t CurrentFieldId(const vcl::TStringGrid& grid) {
  return vcl::StrToInt(grid.Cells(0, grid.Row()));
}

// Fills the detail panel of window w for the field of the grid's current
// row. Each value goes into its control before the next call is made, so a
// failing call leaves the later controls as they were.
template <class W>
void FillFieldPanel(W& w, const char* table) {
  int32_t id = CurrentFieldId(*w.sg_Properties);
  auto fields = [table] { return ActDatabase.Call(table).Call("Fields"); };
  w.cb_indexed->SetChecked(fields().Call("IsIndexed", ole::ByRef(id)).AsBool());
  w.cb_Primary->SetChecked(fields().Call("IsPrimary", ole::ByRef(id)).AsBool());
  w.cb_History->SetChecked(fields().Call("IsCutHistory", ole::ByRef(id)).AsBool());
  w.cb_HasPopup->SetChecked(fields().Call("HasPopupList", ole::ByRef(id)).AsBool());
  w.cb_Sortable->SetChecked(fields().Call("IsSortable", ole::ByRef(id)).AsBool());
  w.cb_Modifiable->SetChecked(fields().Call("Modifiable", ole::ByRef(id)).AsBool());
  w.E_Type->SetText(FieldTypeName(fields().Call("Type", ole::ByRef(id)).AsInt()));
  w.E_Length->SetText(fields().Call("Length", ole::ByRef(id)).AsString());
  w.E_InitialValue->SetText(fields().Call("InitialValue", ole::ByRef(id)).AsString());
  w.E_EntryTrigger->SetText(fields().Call("EntryTrigger", ole::ByRef(id)).AsString());
  w.E_ExitTrigger->SetText(fields().Call("ExitTrigger", ole::ByRef(id)).AsString());
  PopupHasRemarks = fields().Call("Flags", ole::ByRef(id)).CompareWith(2) >= 0;
  w.B_Popup->SetEnabled(w.cb_HasPopup->Checked());
}

// Creates the window's field grid with its settings and events, at the
// given place and tab order.
template <class W>
void BuildFieldGrid(W& w, int left, int top, int tabOrder) {
  w.sg_Properties = new vcl::TStringGrid(&w);
  auto* g = w.sg_Properties;
  g->SetName("sg_Properties");
  g->SetParent(&w);
  g->SetBounds(left, top, 305, 280);
  g->SetColCount(3);
  g->SetRowCount(2);
  g->SetFixedCols(0);
  g->SetFixedRows(1);
  g->SetDefaultColWidth(99);
  g->SetDefaultRowHeight(20);
  g->SetDefaultDrawing(false);
  g->SetFont(vcl::TFont{"MS Sans Serif", -11, vcl::clBlack, 0});
  g->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine |
                vcl::goColSizing | vcl::goColMoving | vcl::goRowSelect | vcl::goThumbTracking);
  g->SetTabOrder(tabOrder);
  g->OnClick = [&w](vcl::TObject* s) { w.sg_PropertiesClick(s); };
  g->OnDrawCell = [&w](vcl::TObject* s, int c, int r, vcl::TRect rc, vcl::TGridDrawState st) {
    w.sg_PropertiesDrawCell(s, c, r, rc, st);
  };
}

// Creates the window's six flag check boxes in two rows 15 pixels apart,
// columns 87 pixels apart, from (left, top), tab orders from firstTab.
template <class W>
void BuildFieldCheckBoxes(W& w, int left, int top, int firstTab) {
  struct Box {
    vcl::TCheckBox* W::*member;
    const char* name;
    const char* caption;
  };
  const Box boxes[] = {
      {&W::cb_indexed, "cb_indexed", "Indexed"},
      {&W::cb_HasPopup, "cb_HasPopup", "Popup"},
      {&W::cb_History, "cb_History", "History"},
      {&W::cb_Primary, "cb_Primary", "Primary"},
      {&W::cb_Sortable, "cb_Sortable", "Sortable"},
      {&W::cb_Modifiable, "cb_Modifiable", "Modifiable"},
  };
  for (int i = 0; i < 6; ++i) {
    auto* c = new vcl::TCheckBox(&w);
    c->SetName(boxes[i].name);
    c->SetParent(&w);
    c->SetBounds(left + 87 * (i / 2), top + 15 * (i % 2), 73, 17);
    c->SetCaption(boxes[i].caption);
    c->SetTabOrder(firstTab + i);
    w.*boxes[i].member = c;
  }
}
