// The logon dialog: user name and password for a database that asks for them.
#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TF_Password : public vcl::TForm {
 public:
  explicit TF_Password(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_Password"; }

  vcl::TLabel* Label3;
  vcl::TLabel* L_Database;
  vcl::TLabel* Label1;
  vcl::TEdit* E_Username;
  vcl::TLabel* Label2;
  vcl::TEdit* E_Password;
  vcl::TBitBtn* OKBtn;
  vcl::TBitBtn* CancelBtn;

  void OKBtnClick(vcl::TObject* Sender);
  void CancelBtnClick(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern TF_Password* F_Password;
