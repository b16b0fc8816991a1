// The group fields window and the group field name table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"

// Window for the Group table's fields. The templates in fieldgrid.h reach its grid, edits, check
// boxes, popup button and grid handlers by name, so renaming one here breaks them and must be
// matched in the main window.
class TF_GroupFields : public vcl::TForm {
 public:
  explicit TF_GroupFields(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_GroupFields"; }

  vcl::TLabel* Label2;
  vcl::TLabel* label3;
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  vcl::TLabel* Label6;
  vcl::TLabel* Label1;
  vcl::TLabel* L_ACT;
  vcl::TEdit* E_Type;
  vcl::TEdit* E_Length;
  vcl::TEdit* E_InitialValue;
  vcl::TEdit* E_EntryTrigger;
  vcl::TEdit* E_ExitTrigger;
  vcl::TStringGrid* sg_Properties;
  // BuildFieldCheckBoxes assigns these six through member pointers, which fixes their type.
  vcl::TCheckBox* cb_indexed;
  vcl::TCheckBox* cb_HasPopup;
  vcl::TCheckBox* cb_History;
  vcl::TCheckBox* cb_Primary;
  vcl::TCheckBox* cb_Sortable;
  vcl::TCheckBox* cb_Modifiable;
  vcl::TButton* B_Popup;

  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void sg_PropertiesDrawCell(vcl::TObject* Sender, int ACol, int ARow, vcl::TRect Rect,
                             vcl::TGridDrawState State);
  void sg_PropertiesClick(vcl::TObject* Sender);
  void B_PopupClick(vcl::TObject* Sender);
};

extern TF_GroupFields* F_GroupFields;

// Requires F_GroupFields and F_Main to point to existing windows.
void LoadGroupFields();
void InitGroupFieldsGrid();
std::string GroupFieldOriginalName(int32_t id);
