// The popup list window: shows the entries of one field's drop-down list,
// sorted by value, and deletes the current entry on request.
#include "browser/Popup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "browser/maindd.h"
#include "platform/ole/variant.h"
#include "platform/vcl/sysutils.h"

TF_Popup* F_Popup = nullptr;

namespace {

vcl::TFont SansSerif8(vcl::TFontStyles style) {
  vcl::TFont f;
  f.Name = "MS Sans Serif";
  f.SetSize(8);
  f.Color = vcl::clBlack;
  f.Style = style;
  return f;
}

// At most this many characters of a cell's text are drawn.
constexpr size_t kMaxDrawnChars = 80;

// The first n characters of a UTF-8 text (never cutting a character).
std::string FirstChars(const std::string& s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

}  // namespace

TF_Popup::TF_Popup(vcl::TComponent* AOwner) : TForm(AOwner) {
  SetName("F_Popup");
  SetBounds(256, 108, 199, 290);
  SetBorderIcons(vcl::biSystemMenu);
  SetBorderStyle(vcl::bsSizeable);
  SetPosition(vcl::poDesigned);
  SetKeyPreview(false);

  SG_Popup = new vcl::TStringGrid(this);
  SG_Popup->SetName("SG_Popup");
  SG_Popup->SetParent(this);
  SG_Popup->SetBounds(4, 4, 182, 225);
  SG_Popup->SetColCount(3);
  SG_Popup->SetDefaultColWidth(182);
  SG_Popup->SetDefaultRowHeight(13);
  SG_Popup->SetDefaultDrawing(false);
  SG_Popup->SetFixedCols(0);
  SG_Popup->SetFixedRows(0);
  SG_Popup->SetGridLineWidth(0);
  SG_Popup->SetOptions(vcl::goRowSelect);
  SG_Popup->SetScrollBars(vcl::ssVertical);
  SG_Popup->SetFont(SansSerif8(0));
  SG_Popup->SetTabOrder(4);
  SG_Popup->OnDrawCell = [this](vcl::TObject* s, int c, int r, vcl::TRect rect,
                                vcl::TGridDrawState st) { SG_PopupDrawCell(s, c, r, rect, st); };
  SG_Popup->OnKeyPress = [this](vcl::TObject* s, char& k) { SG_PopupKeyPress(s, k); };
  SG_Popup->OnTopLeftChanged = [this](vcl::TObject* s) { SG_PopupTopLeftChanged(s); };
  SG_Popup->OnDblClick = [this](vcl::TObject* s) { B_OKClick(s); };

  auto button = [this](vcl::TButton*& b, const char* name, const char* caption, int left,
                       int top, int tabOrder) {
    b = new vcl::TButton(this);
    b->SetName(name);
    b->SetParent(this);
    b->SetBounds(left, top, 57, 21);
    b->SetCaption(caption);
    b->SetFont(SansSerif8(vcl::fsBold));
    b->SetTabOrder(tabOrder);
  };
  button(B_OK, "B_OK", "OK", 70, 233, 0);
  B_OK->SetDefault(true);
  B_OK->OnClick = [this](vcl::TObject* s) { B_OKClick(s); };
  // The second row lies below the client area at the height set at
  // creation: out of sight, yet reachable by the keyboard.
  button(B_Add, "B_Add", "Add...", 4, 268, 1);
  B_Add->OnClick = [this](vcl::TObject* s) { B_AddClick(s); };
  button(B_Modify, "B_Modify", "Modify...", 67, 268, 2);
  B_Modify->OnClick = [this](vcl::TObject* s) { B_ModifyClick(s); };
  button(B_Delete, "B_Delete", "Delete...", 131, 268, 3);
  B_Delete->OnClick = [this](vcl::TObject* s) { B_DeleteClick(s); };

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnKeyDown = [this](vcl::TObject* s, uint16_t& k, vcl::TShiftState sh) { FormKeyDown(s, k, sh); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
}

// ---------------------------------------------------------------- ordering

std::vector<PopupRow> OrderPopupRows(const std::vector<PopupRow>& probes) {
  std::vector<size_t> entries;
  std::vector<std::string> keys(probes.size());
  for (size_t p = 0; p < probes.size(); ++p) {
    if (probes[p].Value.empty()) continue;
    entries.push_back(p);
    keys[p] = vcl::UpperCase(probes[p].Value);
  }
  // std::string compares its characters as unsigned bytes.
  std::sort(entries.begin(), entries.end(), [&keys](size_t a, size_t b) {
    const int c = keys[a].compare(keys[b]);
    return c != 0 ? c < 0 : a > b;
  });
  std::vector<PopupRow> rows;
  rows.reserve(entries.size() + 1);
  for (size_t p : entries) rows.push_back(probes[p]);
  // The list keeps its starting empty row below the entries unless the
  // first probe filled it.
  if (rows.empty() || probes.front().Value.empty()) rows.push_back(PopupRow{});
  return rows;
}

std::vector<PopupRow> InsertPopupRows(const std::vector<PopupRow>& probes) {
  std::vector<PopupRow> rows(1);
  for (size_t i = 0; i < probes.size(); ++i) {
    const PopupRow& s = probes[i];
    if (s.Value.empty()) continue;
    if (i != 0) rows.emplace_back();
    const size_t n = rows.size();
    const std::string key = vcl::UpperCase(s.Value);
    size_t k = n - 1;
    for (size_t r = 0; r + 1 < n; ++r) {
      if (rows[r].Value.empty() || !(vcl::UpperCase(rows[r].Value) < key)) {
        k = r;
        break;
      }
    }
    for (size_t r = n - 1; r > k; --r) rows[r] = rows[r - 1];
    rows[k] = s;
  }
  return rows;
}

// ---------------------------------------------------------------- loading

namespace {

// The popup list object of the shown field, reached from ActDatabase anew.
ole::Variant PopupList(const char* table) {
  return ActDatabase.Call(table).Call("Fields").Call("PopupInfo", F_Popup->Tag(), int32_t{0});
}

const char* PopupTable() { return F_Popup->SG_Popup->Tag() == 0 ? "Contact" : "Group"; }

void ShowRows(const std::vector<PopupRow>& rows) {
  vcl::TStringGrid* sg = F_Popup->SG_Popup;
  sg->SetRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    sg->SetCells(0, row, rows[r].Value);
    sg->SetCells(1, row, rows[r].Remark);
    sg->SetCells(2, row, rows[r].Index);
  }
  sg->SetRow(0);
  sg->SetTopRow(0);
}

// The load for one table: reads every index from 0 to PopupCount and shows
// the entries in order. A failing call leaves the entries read before it
// in the list, in order.
void LoadPopupList(const char* table) {
  const int32_t count = PopupList(table).Call("PopupCount").AsInt();
  std::vector<PopupRow> probes;
  try {
    for (int64_t i = 0; i <= count; ++i) {
      const int32_t index = static_cast<int32_t>(i);
      probes.push_back(PopupRow{PopupList(table).Call("Value", index).AsString(), "",
                                vcl::IntToStr(index)});
      if (PopupHasRemarks && !probes.back().Value.empty())
        probes.back().Remark = PopupList(table).Call("Remark", index).AsString();
    }
  } catch (...) {
    ShowRows(OrderPopupRows(probes));
    throw;
  }
  ShowRows(OrderPopupRows(probes));

  // Preselection: the last row whose value equals the preselected text.
  vcl::TStringGrid* sg = F_Popup->SG_Popup;
  const std::string wanted = vcl::UpperCase(F_Popup->Hint());
  for (int r = 0; r < sg->RowCount(); ++r)
    if (vcl::UpperCase(sg->Cells(0, r)) == wanted) sg->SetRow(r);
}

}  // namespace

void LoadContactPopupList() { LoadPopupList("Contact"); }
void LoadGroupPopupList() { LoadPopupList("Group"); }

// ---------------------------------------------------------------- handlers

void TF_Popup::FormCreate(vcl::TObject*) {
  SetPixelsPerInch(vcl::Screen->PixelsPerInch());
  const int p = PixelsPerInch();
  // 3.021 by 2.073 inches, truncated toward zero (integer arithmetic, so
  // that no rounding of the factors can add a pixel).
  SetHeight(p * 3021 / 1000);
  SetWidth(p * 2073 / 1000);
  if (PopupHasRemarks) {
    SG_Popup->SetColWidths(0, 40);
    SG_Popup->SetColWidths(1, 142);
  } else {
    SG_Popup->SetColWidths(0, 182);
  }
}

void TF_Popup::FormShow(vcl::TObject*) {
  if (SG_Popup->Tag() == 0)
    LoadContactPopupList();
  else
    LoadGroupPopupList();
  SG_Popup->SetFocus();
}

void TF_Popup::FormKeyDown(vcl::TObject*, uint16_t& Key, vcl::TShiftState) {
  if (Key == vcl::VK_ESCAPE) Close();
}

void TF_Popup::FormClose(vcl::TObject*, vcl::TCloseAction&) { F_Popup->Release(); }

void TF_Popup::B_OKClick(vcl::TObject*) { Close(); }

void TF_Popup::B_AddClick(vcl::TObject*) {}

void TF_Popup::B_ModifyClick(vcl::TObject*) {}

void TF_Popup::B_DeleteClick(vcl::TObject*) {
  vcl::TStringGrid* sg = F_Popup->SG_Popup;
  const int row = sg->Row();
  int32_t idx = vcl::StrToInt(sg->Cells(2, row));
  const char* table = PopupTable();
  // The database is shared: another user may have changed the list since
  // it was loaded, so that the stored index now names another entry.
  if (PopupList(table).Call("Value", idx).AsString() != sg->Cells(0, row)) {
    LoadPopupList(table);
    throw vcl::Exception("The popup list has changed; nothing was deleted");
  }
  PopupList(table).Exec("Remove", ole::ByRef(idx));
  LoadPopupList(table);
}

void TF_Popup::SG_PopupDrawCell(vcl::TObject*, int ACol, int ARow, vcl::TRect Rect,
                                vcl::TGridDrawState) {
  vcl::TCanvas* canvas = SG_Popup->Canvas();
  canvas->SetFont(SG_Popup->Font());
  if (ARow == SG_Popup->Row()) {
    canvas->Brush().SetColor(vcl::clActiveCaption);
    canvas->Font().Color = vcl::clCaptionText;
  } else {
    canvas->Brush().SetColor(vcl::clWindow);
    canvas->Font().Color = vcl::clWindowText;
  }
  canvas->TextRect(Rect, Rect.Left + 2, Rect.Top,
                   FirstChars(SG_Popup->Cells(ACol, ARow), kMaxDrawnChars));
}

void TF_Popup::SG_PopupTopLeftChanged(vcl::TObject*) { SG_Popup->SetLeftCol(0); }

void TF_Popup::SG_PopupKeyPress(vcl::TObject*, char& Key) {
  const std::string c = vcl::UpperCase(std::string(1, Key));
  for (int r = 0; r < SG_Popup->RowCount(); ++r) {
    if (!(vcl::UpperCase(SG_Popup->Cells(0, r)) < c)) {
      SG_Popup->SetRow(r);
      return;
    }
  }
}
