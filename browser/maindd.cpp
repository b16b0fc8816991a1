/*
 * Runs the program's main window: it opens an ACT! database through an OLE server, lists the
 * contact fields and leads to the group fields, users and report windows. ActDatabase is the one
 * connection that the grids, the panel and the users window call. m_OpenClick drives the main
 * path: it resets the grid, lets OpenDatabase close the old database, open the new one and log on
 * if needed, and then fills the grid. The tables at the end turn numeric codes and field ids into
 * display text.
 */
#include "browser/maindd.h"

#include "browser/Password.h"
#include "browser/Users.h"
#include "browser/codetable.h"
#include "browser/fieldgrid.h"
#include "browser/groupf.h"
#include "browser/layout.h"
#include "platform/ole/dispatch.h"
#include "platform/vcl/sysutils.h"
#include "report/report.h"

TF_Main* F_Main = nullptr;
// Holds the server object from FormCreate on; a database need not be open in it.
ole::Variant ActDatabase;
// Ends the loop in LogOn when set while the password window is up. After an open attempt that did
// not throw, it tells whether no database was opened.
bool LogonCancelled = false;
std::string UserName;
std::string UserPassword;
// Describes the field last read by FillFieldPanel, for either table, so it changes with each row
// click in both windows.
bool PopupHasRemarks = false;

// ------------------------------------------------------------ program start

int ProgramEntry() {
  // OLE must be initialized before the main form is created, because the form's create event makes
  // the server object.
  vcl::Application->Initialize();
  ole::OleInitialize();
  vcl::Application->CreateForm(F_Main);
  vcl::Application->Run();
  return 0;
}

// ------------------------------------------------------------ main window

TF_Main::TF_Main(vcl::TComponent* AOwner) : TForm(AOwner) {
  SetName("F_Main");
  SetCaption("ACT! Tessivar");
  SetBounds(146, 46, 462, 509);
  SetPosition(vcl::poScreenCenter);
  SetBorderIcons(vcl::biSystemMenu);
  SetFont(vcl::TFont{"MS Sans Serif", -11, vcl::clBlack, 0});
  SetPixelsPerInch(96);
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  Label1 = Place<vcl::TLabel>(this, "Label1", "ACT! Database:", 9, 3, 76, 13);
  L_ACT = Place<vcl::TLabel>(this, "L_ACT", "", 87, 3, 3, 13);

  BuildFieldGrid(*this, 6, 18, 0);

  // Takes the label by reference because it assigns the window's member, and returns the edit,
  // placed 15 pixels below the label: top 18 puts the edit at 33.
  auto labelled = [this](vcl::TLabel*& label, const char* labelName, const char* caption,
                         const char* editName, int top, int tabOrder) {
    label = Place<vcl::TLabel>(this, labelName, caption, 312, top, 0, 13);
    auto* e = Place<vcl::TEdit>(this, editName, 312, top + 15, 121, 21);
    e->SetReadOnly(true);
    e->SetTabOrder(tabOrder);
    return e;
  };
  E_Type = labelled(Label2, "Label2", "Field Type", "E_Type", 18, 1);
  E_Length = labelled(label3, "label3", "Length", "E_Length", 60, 2);
  E_InitialValue = labelled(Label4, "Label4", "Initial Value", "E_InitialValue", 102, 3);
  E_EntryTrigger = labelled(Label5, "Label5", "Entry Trigger", "E_EntryTrigger", 144, 4);
  // Tab order 11 comes after the check boxes, which take 5 to 10.
  E_ExitTrigger = labelled(Label6, "Label6", "Exit Trigger", "E_ExitTrigger", 186, 11);

  BuildFieldCheckBoxes(*this, 6, 300, 5);

  b_GroupFields =
      Place<vcl::TButton>(this, "b_GroupFields", "Show Group Fields", 315, 222, 118, 25);
  // m_OpenClick enables this button, the users button and the preview item once a database is
  // open.
  b_GroupFields->SetEnabled(false);
  b_GroupFields->SetTabOrder(15);
  b_GroupFields->OnClick = [this](vcl::TObject* s) { b_GroupFieldsClick(s); };
  b_ShowUsers = Place<vcl::TButton>(this, "b_ShowUsers", "Show Users", 315, 249, 118, 25);
  b_ShowUsers->SetEnabled(false);
  b_ShowUsers->SetTabOrder(14);
  b_ShowUsers->OnClick = [this](vcl::TObject* s) { b_ShowUsersClick(s); };
  B_Popup = Place<vcl::TButton>(this, "B_Popup", "Show Popup", 315, 276, 118, 25);
  B_Popup->SetEnabled(false);
  B_Popup->SetTabOrder(12);
  B_Popup->OnClick = [this](vcl::TObject* s) { B_PopupClick(s); };

  Memo1 = Place<vcl::TMemo>(this, "Memo1", 2, 335, 446, 113);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(vcl::ssVertical);
  Memo1->SetTabOrder(13);
  for (const char* line : {
           "ACT! Tessivar, a definitions browser for ACT! databases.",
           "Copyright (c) the ACT! Tessivar developers.",
           "",
           "This software is provided as is, without any warranty, expressed or implied.",
           "You may not reverse engineer, decompile or disassemble this software.",
           "",
           "Intended for use with ACT! 3.06 or better on a Windows 95 platform.  ",
           "",
       })
    Memo1->Lines().Add(line);

  MainMenu1 = new vcl::TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  // An item without a parent goes on the menu bar itself, one with a parent into that item's
  // submenu.
  auto item = [this](vcl::TMenuItem* parent, const char* name, const char* caption) {
    auto* m = new vcl::TMenuItem(this);
    m->SetName(name);
    m->SetCaption(caption);
    if (parent)
      parent->Add(m);
    else
      MainMenu1->Add(m);
    return m;
  };
  m_File = item(nullptr, "m_File", "&File");
  m_Open = item(m_File, "m_Open", "&Open");
  m_Open->OnClick = [this](vcl::TObject* s) { m_OpenClick(s); };
  m_Exit = item(m_File, "m_Exit", "E&xit");
  m_Exit->OnClick = [this](vcl::TObject* s) { m_ExitClick(s); };
  m_Report = item(nullptr, "m_Report", "&Report");
  m_Preview = item(m_Report, "m_Preview", "&Preview");
  m_Preview->SetEnabled(false);
  m_Preview->OnClick = [this](vcl::TObject* s) { m_PreviewClick(s); };
  SetMenu(MainMenu1);

  OD = new vcl::TOpenDialog(this);
  OD->SetName("OD");
  OD->SetTitle("Open ACT! Database");
  // Descriptions and patterns alternate between the bars, and the filter index counts from 1, so
  // index 1 preselects *.dbf.
  OD->SetFilter("ACT! Databases|*.dbf|All Files|*.*");
  OD->SetFilterIndex(1);
  OD->SetDefaultExt("dbf");
  OD->SetInitialDir("\\act\\database");
  OD->SetFileEditStyle(vcl::fsEdit);

  SetVisible(true);
}

// If the server cannot be created, this throws and ActDatabase stays without an object.
void TF_Main::FormCreate(vcl::TObject*) { ActDatabase = ole::CreateOleObject("ACTOLE.Database"); }

void TF_Main::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // The window closes in every case: a server that cannot be told (never
  // created, or failing its Close) is reported, and the program still ends.
  try {
    ActDatabase.Exec("Close");
  } catch (const std::exception& e) {
    vcl::ShowException(e);
  }
}

// Goes through the close event, so leaving by the menu also closes the database.
void TF_Main::m_ExitClick(vcl::TObject*) { Close(); }

void TF_Main::b_ShowUsersClick(vcl::TObject*) {
  // A new window is made for each showing, since the users window releases itself on closing and
  // reads its list only while being created.
  F_Users = vcl::NewForm<TF_Users>(this);
  F_Users->ShowModal();
}

void TF_Main::m_PreviewClick(vcl::TObject*) {
  F_Report = vcl::NewForm<TF_Report>(this);
  F_Report->ShowModal();
}

void TF_Main::b_GroupFieldsClick(vcl::TObject*) {
  F_GroupFields = vcl::NewForm<TF_GroupFields>(this);
  // Has to stand between creation and ShowModal: it writes through F_GroupFields, and after
  // ShowModal the window has already been released.
  LoadGroupFields();
  F_GroupFields->ShowModal();
}

// ------------------------------------------------------------ contact field grid

void InitPropertiesGrid() { ResetFieldGrid(*F_Main->sg_Properties); }

void TF_Main::m_OpenClick(vcl::TObject*) {
  if (OD->Execute()) {
    // Clearing the grid before the open keeps the old database's fields from staying listed when
    // the new one fails to open.
    InitPropertiesGrid();
    if (OpenDatabase(OD->FileName())) {
      b_ShowUsers->SetEnabled(true);
      b_GroupFields->SetEnabled(true);
      m_Preview->SetEnabled(true);
      FillFieldGrid(*sg_Properties, "Contact", OriginalFieldName);
    }
  }
  sg_PropertiesClick(this);
}

void TF_Main::sg_PropertiesDrawCell(vcl::TObject*, int ACol, int ARow, vcl::TRect Rect,
                                    vcl::TGridDrawState) {
  DrawFieldGridCell(*sg_Properties, ACol, ARow, Rect);
}

void TF_Main::sg_PropertiesClick(vcl::TObject*) { FillFieldPanel(*this, "Contact"); }

// The 0 selects the contact list in the popup window; the group fields window passes 1.
void TF_Main::B_PopupClick(vcl::TObject*) { ShowFieldPopup(this, *sg_Properties, 0); }

// ------------------------------------------------------------ open and logon

namespace {

// Puts the default cursor back however the open ends.
struct DefaultCursorAtEnd {
  ~DefaultCursorAtEnd() { vcl::Screen->SetCursor(vcl::crDefault); }
};

// Overwrites a secret's characters before letting it go.
void Wipe(std::string& s) {
  // Writing through a volatile pointer keeps the compiler from dropping the zeroing as useless. It
  // must come before clear, after which size() is 0 and the loop would do nothing.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
}

bool IsOpen() { return ActDatabase.Call("IsOpen").AsBool(); }

// Asks for name and password until the database is open or LogonCancelled is set. A rejected logon
// that does not throw simply leads to another round with a new password window. The flag is tested
// at the top of a round, so ValidateUser still runs once after it was set in the window.
void LogOn(std::string& FileName) {
  for (;;) {
    const bool open = IsOpen();  // asked at every test, also after a cancel
    if (LogonCancelled || open) return;
    F_Password = vcl::NewForm<TF_Password>(F_Main);
    F_Password->L_Database->SetCaption(FileName);
    F_Password->ShowModal();
    // Upper-casing makes the typed case irrelevant: "Abc" and "ABC" send the same text.
    std::string password = vcl::UpperCase(UserPassword);
    // Nothing reads the password after this call: it does not stay in memory.
    struct WipeAtEnd {
      // References, so the wipe reaches both the upper-cased copy and the global UserPassword. It
      // runs at the end of each round, also when ValidateUser throws; UserName is kept.
      std::string& a;
      std::string& b;
      ~WipeAtEnd() {
        Wipe(a);
        Wipe(b);
      }
    } wipe{password, UserPassword};
    ActDatabase.Exec("ValidateUser", ole::ByRef(UserName), password);
  }
}

}  // namespace

// Returns true when the server reports the database open at the end. An empty name brings up the
// file dialog first; errors from the server are passed on to the caller. The name is taken by
// value because the dialog may replace it here.
bool OpenDatabase(std::string FileName) {
  DefaultCursorAtEnd cursorGuard;
  if (FileName.empty() && F_Main->OD->Execute()) FileName = F_Main->OD->FileName();
  if (FileName.empty()) {
    LogonCancelled = true;
  } else {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    bool closedOpenDatabase = false;
    try {
      if (IsOpen()) {
        ActDatabase.Exec("Close");
        // Set only after Close has succeeded: if IsOpen or Close itself throws, the caption is
        // left alone, as the earlier database may still be open.
        closedOpenDatabase = true;
        vcl::Application->ProcessMessages();
      }
      ActDatabase.Exec("Open", ole::ByRef(FileName));
      // Must be reset before LogOn, or a cancel left from an earlier attempt would end its loop
      // before any password was asked for.
      LogonCancelled = false;
      if (ActDatabase.Call("IsMultiUser").AsBool()) LogOn(FileName);
      vcl::Application->ProcessMessages();
      // The server's state has the last word and replaces whatever the logon left in the flag; a
      // single-user database, which skips LogOn, is judged the same way.
      LogonCancelled = !IsOpen();
    } catch (...) {
      // The caption must not go on naming a database that is closed now.
      if (closedOpenDatabase) F_Main->L_ACT->SetCaption("");
      // Passing the error on also leaves m_OpenClick, so it neither enables the buttons nor fills
      // the grid.
      throw;
    }
  }
  vcl::Screen->SetCursor(vcl::crDefault);
  // LoadGroupFields copies this caption into the group fields window.
  F_Main->L_ACT->SetCaption(LogonCancelled ? "" : FileName);
  return !LogonCancelled;
}

// ------------------------------------------------------------ code and name tables

namespace {

constexpr std::array<CodeRow, 16> kFieldTypes{{
    {0, "None"},
    {1, "String"},
    {2, "Uppercase"},
    {3, "Lowercase"},
    {4, "Initial Caps"},
    {5, "Numeric"},
    {6, "Currency"},
    {7, "Time Stamp"},
    {8, "Date"},
    {9, "Time"},
    {10, "Date/Time"},
    {11, "Blob"},
    {12, "Binary"},
    {13, "Unique Id"},
    {14, "Phone"},
    {15, "String - URL"},
}};

// Ids are looked up by value, so gaps such as 95 to 124 are fine. Group ids need their own table:
// 200 is "E-mail Address" here but "Note" there.
constexpr std::array<CodeRow, 84> kContactFields{{
    {1, "Unique Id"},
    {2, "Create Timestamp"},
    {3, "Edit Timestamp"},
    {4, "Merge Timestamp"},
    {5, "Public/Private"},
    {6, "Record Manager"},
    {25, "Company"},
    {26, "Contact"},
    {27, "Address 1"},
    {28, "Address 2"},
    {29, "Address 3"},
    {30, "City"},
    {31, "State"},
    {32, "Zip"},
    {33, "Country"},
    {34, "ID/Status"},
    {35, "Phone"},
    {36, "Fax"},
    {37, "Home Phone"},
    {38, "Mobile Phone"},
    {39, "Pager"},
    {40, "Salutation"},
    {41, "Last Meeting"},
    {42, "Last Reach"},
    {43, "Last Attempt"},
    {44, "Letter Date"},
    {45, "***Unused 1"},
    {46, "Title"},
    {47, "Assistant"},
    {48, "Last Results"},
    {49, "Referred By"},
    {50, "User 1"},
    {51, "User 2"},
    {52, "User 3"},
    {53, "User 4"},
    {54, "User 5"},
    {55, "User 6"},
    {56, "User 7"},
    {57, "User 8"},
    {58, "User 9"},
    {59, "User 10"},
    {60, "User 11"},
    {61, "User 12"},
    {62, "User 13"},
    {63, "User 14"},
    {64, "User 15"},
    {65, "Home Address 1"},
    {66, "Home Address 2"},
    {67, "Home City"},
    {68, "Home State"},
    {69, "Home Zip"},
    {70, "Home Country"},
    {71, "Alt Phone"},
    {72, "2nd Contact"},
    {73, "2nd Title"},
    {74, "2nd Phone"},
    {75, "3rd Contact"},
    {76, "3rd Title"},
    {77, "3rd Phone"},
    {78, "First Name"},
    {79, "Last Name"},
    {80, "Phone Ext."},
    {81, "Fax Ext."},
    {82, "Alt Phone Ext."},
    {83, "2nd Phone Ext."},
    {84, "3rd Phone Ext."},
    {85, "Asst. Title"},
    {86, "Asst. Phone"},
    {87, "Asst. Phone Ext."},
    {88, "Department"},
    {89, "Spouse"},
    {90, "Record Creator"},
    {91, "Owner"},
    {92, "2nd Last Reach"},
    {93, "3rd Last Reach"},
    {94, "Web Site"},
    {125, "Contact Type"},
    {200, "E-mail Address"},
    {201, "Note"},
    {202, "E-mail Login"},
    {203, "E-mail System"},
    {500, "Create Date"},
    {501, "Edit Date"},
    {502, "Merge Date"},
}};

// Codes between these, such as 2 or 4, have no row and take the fallback in SecurityText.
constexpr std::array<CodeRow, 3> kSecurity{{{1, "Read Only"}, {3, "Read/Write"}, {5, "Admin"}}};

constexpr std::array<CodeRow, 6> kAccess{{
    {0, "Logon and Sync"},
    {1, "Logon Only"},
    {2, "Sync Only"},
    {3, "No Access"},
    {4, "Direct Sync"},
    {5, "Logon and Sync"},
}};

// The index is a non-const reference because it is handed to the server by reference. Users are
// counted from 1, as the loop in TF_Users::FormCreate does.
ole::Variant UserCode(const char* member, int32_t& index) {
  return ActDatabase.Call("Users").Call(member, ole::ByRef(index));
}

}  // namespace

// Code 15 gives "String - URL", while 16, past the last row, gives "Unknown".
std::string FieldTypeName(int32_t code) { return LookUpCode(kFieldTypes, code, "Unknown"); }

// Passed to FillFieldGrid as a function pointer, so its signature must stay that of
// FieldNameRoutine.
std::string OriginalFieldName(int32_t id) { return LookUpCode(kContactFields, id, "Not Defined"); }

// An empty result stands for "no row", so no row of kSecurity may have an empty text. Code 5 gives
// "Admin"; for code 2 the server is asked again and its value is shown as text.
std::string SecurityText(int32_t& index) {
  const std::string text = LookUpCode(kSecurity, UserCode("Security", index).AsInt(), "");
  if (!text.empty()) return text;
  return UserCode("Security", index).AsString();
}

// Works like SecurityText, but an unknown code is read as a number and written in decimal: 7 gives
// "7".
std::string AccessText(int32_t& index) {
  const std::string text = LookUpCode(kAccess, UserCode("Access", index).AsInt(), "");
  if (!text.empty()) return text;
  return vcl::IntToStr(UserCode("Access", index).AsInt());
}
