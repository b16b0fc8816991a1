// The popup list window: the entries of one field's drop-down list.
#pragma once

#include <string>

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
