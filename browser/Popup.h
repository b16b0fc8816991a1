// The popup list window: the entries of one field's drop-down list.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"

class TF_Popup : public vcl::TForm {
 public:
  explicit TF_Popup(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_Popup"; }

  vcl::TStringGrid* SG_Popup;
  vcl::TButton* B_OK;
  vcl::TButton* B_Add;
  vcl::TButton* B_Modify;
  vcl::TButton* B_Delete;

  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void B_OKClick(vcl::TObject* Sender);
  void B_AddClick(vcl::TObject* Sender);
  void B_ModifyClick(vcl::TObject* Sender);
  void B_DeleteClick(vcl::TObject* Sender);
  void SG_PopupDrawCell(vcl::TObject* Sender, int ACol, int ARow, vcl::TRect Rect,
                        vcl::TGridDrawState State);
  void SG_PopupTopLeftChanged(vcl::TObject* Sender);
  void SG_PopupKeyPress(vcl::TObject* Sender, char& Key);
};

extern TF_Popup* F_Popup;

// PopupFieldId is the window's Tag, PopupIsGroupField the Tag of SG_Popup
// (0: Contact, otherwise Group), PreselectText the window's Hint.
void LoadContactPopupList();
void LoadGroupPopupList();

// One row of the list as a load writes it: the value, the remark and the
// entry's index in the server's list, as decimal text.
struct PopupRow {
  std::string Value;
  std::string Remark;
  std::string Index;
  bool operator==(const PopupRow&) const = default;
};

// The rows of the list for the answers of one load, given in the order of
// the probed indexes (an empty Value: the index has no entry). Entries are
// ordered by their upper-cased values (a-z only, compared as unsigned
// bytes), entries whose upper-cased values are equal in reverse order of
// their indexes. When the first probe found no entry and a later one did,
// one empty row follows the entries; a list without entries is one empty
// row. O(n log n).
std::vector<PopupRow> OrderPopupRows(const std::vector<PopupRow>& probes);
// The same result built as a row-by-row insertion into a list (quadratic);
// kept to check OrderPopupRows against and to measure it by.
std::vector<PopupRow> InsertPopupRows(const std::vector<PopupRow>& probes);
