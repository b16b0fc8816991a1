/*
 * Shows the field definitions of the Group table in a window of their own. The constructor builds
 * the controls, LoadGroupFields fills the grid, and a click on a row reads that field's details
 * into the panel through FillFieldPanel. Grid, panel and popup code are shared with the main
 * window; what differs here is the table name "Group", the popup flag 1 and the name table at the
 * end. LoadGroupFields works through F_GroupFields, so that pointer must be set first.
 */
#include "browser/groupf.h"

#include "browser/codetable.h"
#include "browser/fieldgrid.h"
#include "browser/layout.h"
#include "browser/maindd.h"

TF_GroupFields* F_GroupFields = nullptr;

TF_GroupFields::TF_GroupFields(vcl::TComponent* AOwner) : TForm(AOwner) {
  SetName("F_GroupFields");
  SetCaption("ACT! Database Group Field Definitions");
  SetBounds(127, 108, 456, 380);
  SetPosition(vcl::poDesigned);
  SetBorderStyle(vcl::bsSizeable);
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize);
  SetFont(vcl::TFont{"MS Sans Serif", -11, vcl::clWindowText, 0});
  SetPixelsPerInch(96);
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  Label2 = Place<vcl::TLabel>(this, "Label2", "Field Type", 315, 30, 49, 13);
  label3 = Place<vcl::TLabel>(this, "label3", "Length", 315, 72, 33, 13);
  Label4 = Place<vcl::TLabel>(this, "Label4", "Initial Value", 315, 114, 54, 13);
  Label5 = Place<vcl::TLabel>(this, "Label5", "Entry Trigger", 315, 156, 60, 13);
  Label6 = Place<vcl::TLabel>(this, "Label6", "Exit Trigger", 315, 198, 53, 13);
  Label1 = Place<vcl::TLabel>(this, "Label1", "ACT! Database:", 12, 15, 76, 13);
  L_ACT = Place<vcl::TLabel>(this, "L_ACT", "", 90, 15, 3, 13);

  // Each box shows its own component name until a row click makes FillFieldPanel overwrite it.
  auto edit = [this](const char* name, int top, int tabOrder) {
    auto* e = Place<vcl::TEdit>(this, name, 315, top, 121, 21);
    e->SetText(name);
    e->SetReadOnly(true);
    e->SetTabOrder(tabOrder);
    return e;
  };
  E_Type = edit("E_Type", 45, 0);
  E_Length = edit("E_Length", 87, 1);
  E_InitialValue = edit("E_InitialValue", 129, 2);
  E_EntryTrigger = edit("E_EntryTrigger", 171, 3);
  E_ExitTrigger = edit("E_ExitTrigger", 213, 4);

  BuildFieldGrid(*this, 9, 30, 5);

  // Takes tab orders 6 to 11, between the grid's 5 and the popup button's 12. The boxes start at
  // 312, just below the grid, which ends at 30 + 280 = 310.
  BuildFieldCheckBoxes(*this, 9, 312, 6);

  B_Popup = Place<vcl::TButton>(this, "B_Popup", "Show Popup", 318, 282, 118, 25);
  // Stays disabled until FillFieldPanel finds a clicked field that has a popup list.
  B_Popup->SetEnabled(false);
  B_Popup->SetTabOrder(12);
  B_Popup->OnClick = [this](vcl::TObject* s) { B_PopupClick(s); };
}

// Release puts off the deletion until pending event handlers are done, so the window can ask for
// it from its own close event. F_GroupFields is not to be used after that until a new window is
// assigned.
void TF_GroupFields::FormClose(vcl::TObject*, vcl::TCloseAction&) { F_GroupFields->Release(); }

void TF_GroupFields::sg_PropertiesDrawCell(vcl::TObject*, int ACol, int ARow, vcl::TRect Rect,
                                           vcl::TGridDrawState) {
  DrawFieldGridCell(*sg_Properties, ACol, ARow, Rect);
}

void TF_GroupFields::sg_PropertiesClick(vcl::TObject*) { FillFieldPanel(*this, "Group"); }

void TF_GroupFields::B_PopupClick(vcl::TObject*) { ShowFieldPopup(this, *sg_Properties, 1); }

void InitGroupFieldsGrid() { ResetFieldGrid(*F_GroupFields->sg_Properties); }

void LoadGroupFields() {
  F_GroupFields->L_ACT->SetCaption(F_Main->L_ACT->Caption());
  // Needed before the fill: it cuts the grid back to one blank row, so no rows of an earlier fill
  // remain.
  InitGroupFieldsGrid();
  FillFieldGrid(*F_GroupFields->sg_Properties, "Group", GroupFieldOriginalName);
}

namespace {

// The same id can mean another field than in the contact table: 25 is "Group Name" here and
// "Company" there. The size must equal the number of rows; a larger one would add rows with code 0
// and a null text, which LookUpCode would then turn into a string.
constexpr std::array<CodeRow, 29> kGroupFields{{
    {1, "Unique Id"},       {2, "Create Timestamp"},
    {3, "Edit Timestamp"},  {4, "Merge Timestamp"},
    {5, "Public/Private"},  {6, "Record Manager"},
    {25, "Group Name"},     {26, "Division"},
    {27, "Address 1"},      {28, "Address 2"},
    {29, "Address 3"},      {30, "City"},
    {31, "State"},          {32, "Zip"},
    {33, "Country"},        {35, "Priority"},
    {36, "User 1"},         {37, "User 2"},
    {38, "User 3"},         {39, "User 4"},
    {40, "Description"},    {47, "User 5"},
    {48, "User 6"},         {54, "Record Creator"},
    {100, "Contact Count"}, {200, "Note"},
    {500, "Create Date"},   {501, "Edit Date"},
    {502, "Merge Date"},
}};

}  // namespace

// An id without a row, such as 34, gives "Not Defined"; the grid then paints that field red unless
// its current name is the same text.
std::string GroupFieldOriginalName(int32_t id) {
  return LookUpCode(kGroupFields, id, "Not Defined");
}
