// The users window: the logged-on user and every user of the open
// database with unique id, access rights and security level. Everything is
// read once, while the window is created.
#include "browser/Users.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "browser/maindd.h"
#include "platform/ole/variant.h"

TF_Users* F_Users = nullptr;

TF_Users::TF_Users(vcl::TComponent* AOwner) : TForm(AOwner) {
  SetName("F_Users");
  SetBounds(265, 173, 485, 181);
  SetCaption("ACT! Users Guide");
  vcl::TFont font;
  font.Name = "MS Sans Serif";
  font.Height = -11;
  font.Color = vcl::clBlack;
  font.Style = 0;
  SetFont(font);
  SetPixelsPerInch(96);

  Label1 = new vcl::TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetBounds(6, 15, 62, 13);
  Label1->SetCaption("Current User:");

  L_CurrentUser = new vcl::TLabel(this);
  L_CurrentUser->SetName("L_CurrentUser");
  L_CurrentUser->SetParent(this);
  L_CurrentUser->SetBounds(69, 15, 26, 13);
  L_CurrentUser->SetCaption("Label");

  sg_Users = new vcl::TStringGrid(this);
  sg_Users->SetName("sg_Users");
  sg_Users->SetParent(this);
  sg_Users->SetBounds(6, 27, 456, 120);
  sg_Users->SetColCount(3);
  sg_Users->SetDefaultColWidth(150);
  sg_Users->SetDefaultRowHeight(18);
  sg_Users->SetFixedCols(0);
  sg_Users->SetScrollBars(vcl::ssVertical);
  sg_Users->SetTabOrder(0);

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
}

void TF_Users::FormCreate(vcl::TObject*) {
  sg_Users->SetColCount(4);
  sg_Users->SetColWidths(1, 100);
  sg_Users->SetColWidths(2, 100);
  sg_Users->SetColWidths(3, 100);
  sg_Users->SetCells(0, 0, "User Moniker");
  sg_Users->SetCells(1, 0, "UniqueID");
  sg_Users->SetCells(3, 0, "Security");
  sg_Users->SetCells(2, 0, "Access");
  L_CurrentUser->SetCaption(ActDatabase.Call("CurrentUser").AsString());
  const int32_t n = ActDatabase.Call("Users").Call("Count").AsInt();
  // Computed wide so that the largest count cannot overflow; the grid
  // refuses a count beyond its limit with a clear error.
  sg_Users->SetRowCount(static_cast<int>(std::min<int64_t>(int64_t{n} + 1, INT_MAX)));
  int32_t i = 1;
  while (i <= n) {
    std::string text = ActDatabase.Call("Users").Call("Name", ole::ByRef(i)).AsString();
    sg_Users->SetCells(0, i, text);
    text = ActDatabase.Call("Users").Call("UniqueID", ole::ByRef(i)).AsString();
    sg_Users->SetCells(1, i, text);
    text = SecurityText(i);
    sg_Users->SetCells(3, i, text);
    text = AccessText(i);
    sg_Users->SetCells(2, i, text);
    ++i;
  }
}

void TF_Users::FormClose(vcl::TObject*, vcl::TCloseAction&) { F_Users->Release(); }
