// The users window: the logged-on user and every user of the database.
#pragma once

#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"

class TF_Users : public vcl::TForm {
 public:
  explicit TF_Users(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_Users"; }

  vcl::TLabel* Label1;
  vcl::TLabel* L_CurrentUser;
  vcl::TStringGrid* sg_Users;

  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern TF_Users* F_Users;
