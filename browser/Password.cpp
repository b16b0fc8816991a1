/*
 * Builds the logon dialog and passes what was typed to the program through globals. Both buttons
 * merely close the window, and closing runs FormClose, which copies the two fields to UserName and
 * UserPassword and then releases the form. That happens after Cancel as well, so a caller has to
 * look at LogonCancelled before it uses the texts.
 */
#include "browser/Password.h"

#include "browser/layout.h"
#include "browser/maindd.h"

TF_Password* F_Password = nullptr;

TF_Password::TF_Password(vcl::TComponent* AOwner) : TForm(AOwner) {
  SetName("F_Password");
  SetBounds(130, 132, 0, 0);
  SetCaption("ACT! Username and Password");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons(vcl::biSystemMenu);
  SetClientWidth(389);
  SetClientHeight(172);
  SetPosition(vcl::poScreenCenter);
  SetFont(vcl::TFont{"MS Sans Serif", -11, vcl::clBlack, vcl::fsBold});
  SetPixelsPerInch(96);
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  Label3 = Place<vcl::TLabel>(this, "Label3", "Database:", 8, 9, 59, 13);

  L_Database = Place<vcl::TLabel>(this, "L_Database", 72, 9, 21, 13);
  L_Database->SetFont(vcl::TFont{"MS Sans Serif", -11, vcl::clBlack, 0});
  L_Database->SetCaption("ACT");

  Label1 =
      Place<vcl::TLabel>(this, "Label1", "Enter the username for this database:", 8, 49, 214, 13);

  E_Username = Place<vcl::TEdit>(this, "E_Username", 8, 67, 345, 21);
  E_Username->SetTabOrder(0);

  Label2 =
      Place<vcl::TLabel>(this, "Label2", "Enter the password for this database:", 8, 89, 213, 13);

  E_Password = Place<vcl::TEdit>(this, "E_Password", 8, 107, 345, 21);
  // Typed letters become capitals, so "demo" is handed on as "DEMO".
  E_Password->SetCharCase(vcl::ecUpperCase);
  E_Password->SetMaxLength(10);
  E_Password->SetPasswordChar('*');
  E_Password->SetTabOrder(1);

  OKBtn = Place<vcl::TBitBtn>(this, "OKBtn", 210, 139, 77, 27);
  OKBtn->SetKind(vcl::bkOK);
  OKBtn->SetMargin(2);
  OKBtn->SetSpacing(-1);
  OKBtn->SetTabOrder(2);
  OKBtn->OnClick = [this](vcl::TObject* s) { OKBtnClick(s); };

  CancelBtn = Place<vcl::TBitBtn>(this, "CancelBtn", 296, 139, 77, 27);
  CancelBtn->SetKind(vcl::bkCancel);
  CancelBtn->SetMargin(2);
  CancelBtn->SetSpacing(-1);
  CancelBtn->SetTabOrder(3);
  CancelBtn->OnClick = [this](vcl::TObject* s) { CancelBtnClick(s); };

  SetActiveControl(E_Username);
}

void TF_Password::OKBtnClick(vcl::TObject*) { Close(); }

void TF_Password::CancelBtnClick(vcl::TObject*) {
  // Set before Close, so that the flag already stands when FormClose runs. Nothing in this class
  // sets it back to false.
  LogonCancelled = true;
  Close();
}

void TF_Password::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  UserName = E_Username->Text();
  UserPassword = E_Password->Text();
  // The release goes through the global, so F_Password must point to this very dialog. It comes
  // last, after the texts have been copied out of the edit fields.
  F_Password->Release();
}
