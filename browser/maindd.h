// Main window, the one connection to the ACT! automation server, opening a
// database with logon, and the code and name tables.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ole/variant.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

class TF_Main : public vcl::TForm {
 public:
  explicit TF_Main(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_Main"; }

  vcl::TLabel* Label1;
  vcl::TLabel* L_ACT;
  vcl::TStringGrid* sg_Properties;
  vcl::TLabel* Label2;
  vcl::TEdit* E_Type;
  vcl::TLabel* label3;
  vcl::TEdit* E_Length;
  vcl::TLabel* Label4;
  vcl::TEdit* E_InitialValue;
  vcl::TLabel* Label5;
  vcl::TEdit* E_EntryTrigger;
  vcl::TLabel* Label6;
  vcl::TEdit* E_ExitTrigger;
  vcl::TCheckBox* cb_indexed;
  vcl::TCheckBox* cb_HasPopup;
  vcl::TCheckBox* cb_History;
  vcl::TCheckBox* cb_Primary;
  vcl::TCheckBox* cb_Sortable;
  vcl::TCheckBox* cb_Modifiable;
  vcl::TButton* b_GroupFields;
  vcl::TButton* b_ShowUsers;
  vcl::TButton* B_Popup;
  vcl::TMemo* Memo1;
  vcl::TMainMenu* MainMenu1;
  vcl::TMenuItem* m_File;
  vcl::TMenuItem* m_Open;
  vcl::TMenuItem* m_Exit;
  vcl::TMenuItem* m_Report;
  vcl::TMenuItem* m_Preview;
  vcl::TOpenDialog* OD;

  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void m_OpenClick(vcl::TObject* Sender);
  void m_ExitClick(vcl::TObject* Sender);
  void m_PreviewClick(vcl::TObject* Sender);
  void b_ShowUsersClick(vcl::TObject* Sender);
  void b_GroupFieldsClick(vcl::TObject* Sender);
  void sg_PropertiesClick(vcl::TObject* Sender);
  void sg_PropertiesDrawCell(vcl::TObject* Sender, int ACol, int ARow, vcl::TRect Rect,
                             vcl::TGridDrawState State);
  void B_PopupClick(vcl::TObject* Sender);
};

// The program's entry: starts the platform, creates the main window and
// runs the message loop until it closes. Returns the exit code, 0.
int ProgramEntry();

extern TF_Main* F_Main;
// The ACT! database server's automation object ("ACTOLE.Database").
extern ole::Variant ActDatabase;

// Opening with logon.
extern bool LogonCancelled;
extern std::string UserName;
extern std::string UserPassword;
bool OpenDatabase(std::string FileName);

// Set by every row selection in either field grid: that field's popup list
// has remarks. Read when a popup list window is created.
extern bool PopupHasRemarks;

void InitPropertiesGrid();

// Code and name tables.
std::string FieldTypeName(int32_t code);
std::string OriginalFieldName(int32_t id);
// Read the user's code from the server themselves (index by reference).
std::string SecurityText(int32_t& index);
std::string AccessText(int32_t& index);
