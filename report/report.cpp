// The report window and the report compiler.
#include "report/report.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "browser/groupf.h"
#include "browser/maindd.h"
#include "platform/ole/variant.h"
#include "platform/vcl/sysutils.h"

// The form's own handlers reach the form through this pointer and not through this, so it must
// point to the form before the form is first activated or closed.
TF_Report* F_Report = nullptr;

// ---------------------------------------------------------------- the window

TF_Report::TF_Report(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_Report");
  SetCaption("ACT! Field Definitions Report");
  SetBorderStyle(vcl::bsSizeable);
  SetPosition(vcl::poDesigned);
  SetBounds(88, 82, 630, 470);
  {
    vcl::TFont f;
    f.Name = "MS Sans Serif";
    f.SetSize(8);
    SetFont(f);
  }
  // The handlers capture this, which is valid for as long as the form that holds them. Activation,
  // not construction, fills the report.
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  // The editor is created before the preview, toolbars, status panel, ruler and dialogs because
  // each of them is handed this pointer through SetMemoWriter.
  M_Report = new mwp::TUdcMWPStandard(this);
  M_Report->SetName("M_Report");
  M_Report->SetParent(this);
  M_Report->SetBounds(0, 63, 622, 327);
  M_Report->SetAlign(vcl::alClient);
  M_Report->SetOrientation(mwp::poLandscape);
  M_Report->SetPaperType(mwp::ptLetter);
  M_Report->SetTopMargin(0.5f);
  M_Report->SetLeftMargin(0.5f);
  M_Report->SetRightMargin(0.5f);
  M_Report->SetBottomMargin(1.0f);
  M_Report->SetAutoPageBreaks(true);
  M_Report->SetPageLayoutMode(false);
  M_Report->SetHeader("");
  M_Report->SetHeaderMargin(0.5f);
  M_Report->SetHeaderOnFirst(false);
  {
    vcl::TFont f;
    f.Name = "Times New Roman";
    f.SetSize(8);
    M_Report->SetHeaderFont(f);
    M_Report->SetFooterFont(f);
    M_Report->SetPageNumberFont(f);
  }
  M_Report->SetFooter("");
  M_Report->SetFooterMargin(0.5f);
  M_Report->SetFooterOnFirst(false);
  M_Report->SetPageNumbering(false);
  M_Report->SetPageNumberAlignment(mwp::taRightJustify);
  {
    vcl::TFont f;
    f.Name = "Times New Roman";
    // Height is set in place of a point size. By the VCL convention a negative value is the
    // character height in pixels without internal leading; 13 pixels at 96 dots per inch is about
    // 10 points.
    f.Height = -13;
    f.Color = vcl::clWindowText;
    M_Report->SetFont(f);
  }
  M_Report->SetAlignment(mwp::ualLeftJustify);
  M_Report->SetLineSpacing(mwp::lsSingle);
  M_Report->SetDefaultTabStop(0.5f);
  M_Report->SetDecimalChar(".");
  M_Report->SetWordWrap(true);
  M_Report->SetWrapToWindow(false);
  M_Report->SetUseStyles(true);
  M_Report->SetGridlines(true);
  M_Report->SetColor(vcl::clWhite);
  M_Report->SetBorderStyle(mwp::bsNone);
  M_Report->SetScrollBars(mwp::ssBoth);
  M_Report->SetCursor(vcl::crIBeam);
  M_Report->SetCaretWidth(2);
  M_Report->SetShowCaret(true);
  M_Report->SetMagnification(100);
  M_Report->SetUpdateDisplay(false);
  M_Report->SetStatusMessage("Ready.");
  M_Report->SetReadOnly(false);
  M_Report->SetInsertMode(true);
  M_Report->SetWantTabs(true);
  M_Report->SetWantUndo(true);
  M_Report->SetWantRedo(true);
  M_Report->SetWantDragDrop(true);
  M_Report->SetWantAutoCorrect(true);
  M_Report->SetAutoSpellCheck(false);
  M_Report->SetWantHyperlinks(false);
  M_Report->SetWantKeywords(false);
  M_Report->SetHTMLMode(false);
  M_Report->SetAutoHTML(false);
  {
    // A reference to the editor's own settings, so the assignments below take effect without being
    // written back.
    mwp::TPrintingInfo& p = M_Report->PrintingInfo();
    p.Copies = 1;
    p.PageRange = "ALL";
    p.ToPrint = mwp::tpAllPagesInRange;
    p.UseFooter = true;
    p.UseHeader = false;
    p.UseAbortDialog = true;
  }
  // The adjacent literals join into one string of description and pattern pairs separated by '|'.
  // A pair added at a line break needs its own '|' there.
  M_Report->SetFilter(
      "Rich Text Format (*.rtf)|*.rtf|HyperText Markup Language (*.htm)|*.htm|"
      "Plain text (*.txt)|*.txt|All files (*.*)|*.*");
  M_Report->SetLastExtension(0);
  M_Report->SetFileName("");
  M_Report->SetCreateBackup(false);
  M_Report->SetUseCompression(false);
  M_Report->SetUseEncryption(false);

  // The preview takes the same client area as the editor and starts hidden. The two preview events
  // below swap the window between editing and previewing.
  pp_Report = new mwp::TUdcMWPPreview(this);
  pp_Report->SetName("pp_Report");
  pp_Report->SetParent(this);
  pp_Report->SetBounds(0, 63, 622, 327);
  pp_Report->SetAlign(vcl::alClient);
  pp_Report->SetVisible(false);
  pp_Report->SetMemoWriter(M_Report);
  pp_Report->SetPagesAcross(1);
  pp_Report->SetPagesDown(1);
  pp_Report->SetZoom(100);
  pp_Report->SetShowMargins(false);
  pp_Report->OnPrintPreview = [this](vcl::TObject* s) { pp_ReportPrintPreview(s); };
  pp_Report->OnPreviewClose = [this](vcl::TObject* s) { pp_ReportPreviewClose(s); };

  tb_PPReport = new mwp::TUdcToolbar(this);
  tb_PPReport->SetName("tb_PPReport");
  // The parent is the preview, not the form, so this toolbar can only be seen while the preview
  // is. It also has a visible flag of its own, which the preview handlers switch.
  tb_PPReport->SetParent(pp_Report);
  tb_PPReport->SetBounds(0, 0, 622, 69);
  tb_PPReport->SetAlign(vcl::alTop);
  tb_PPReport->SetVisible(false);
  tb_PPReport->SetMemoWriter(M_Report);
  tb_PPReport->SetButtonWidth(50);
  tb_PPReport->SetButtonHeight(54);
  tb_PPReport->SetToolbarStyle(mwp::tsExplorer);
  tb_PPReport->SetUseCaptions(true);
  tb_PPReport->SetUseBackground(true);
  tb_PPReport->SetTitle("Standard");
  tb_PPReport->SetCaption(" ");
  tb_PPReport->SetShowHint(true);
  {
    vcl::TFont f;
    f.Name = "MS Sans Serif";
    f.SetSize(8);
    tb_PPReport->SetFont(f);
  }
  tb_PPReport->SetSpaceWidth(8);
  tb_PPReport->SetAutoWrap(false);
  tb_PPReport->SetLoadFromIni(false);
  tb_PPReport->SetButtons({74, 73, 5, 75, 80});

  Label1 = new vcl::TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(tb_PPReport);
  Label1->SetBounds(382, 48, 61, 13);
  Label1->SetCaption("Pages Down");

  Label2 = new vcl::TLabel(this);
  Label2->SetName("Label2");
  Label2->SetParent(tb_PPReport);
  Label2->SetBounds(300, 48, 65, 13);
  Label2->SetCaption("Pages Across");

  PagesAcross = new vcl::TSpinEdit(this);
  PagesAcross->SetName("PagesAcross");
  PagesAcross->SetParent(tb_PPReport);
  PagesAcross->SetBounds(307, 22, 51, 22);
  PagesAcross->SetMinValue(1);
  PagesAcross->SetMaxValue(4);
  PagesAcross->SetValue(1);
  // Attached after the range and the starting value are set, so that setting them does not run the
  // handler. The same order is used for PagesDown.
  PagesAcross->OnChange = [this](vcl::TObject* s) { PagesAcrossChange(s); };

  PagesDown = new vcl::TSpinEdit(this);
  PagesDown->SetName("PagesDown");
  PagesDown->SetParent(tb_PPReport);
  PagesDown->SetBounds(387, 22, 51, 22);
  PagesDown->SetMinValue(1);
  PagesDown->SetMaxValue(4);
  PagesDown->SetValue(1);
  PagesDown->OnChange = [this](vcl::TObject* s) { PagesDownChange(s); };

  UdcStatusPanel1 = new mwp::TUdcStatusPanel(this);
  UdcStatusPanel1->SetName("UdcStatusPanel1");
  UdcStatusPanel1->SetParent(this);
  UdcStatusPanel1->SetBounds(0, 390, 622, 34);
  UdcStatusPanel1->SetAlign(vcl::alBottom);
  UdcStatusPanel1->SetMemoWriter(M_Report);
  UdcStatusPanel1->SetDisplayClock(true);

  r_Ruler = new mwp::TUdcRuler(this);
  r_Ruler->SetName("r_Ruler");
  r_Ruler->SetBounds(0, 41, 622, 22);
  r_Ruler->SetMemoWriter(M_Report);
  r_Ruler->SetDivisionType(mwp::ruNumbers);
  r_Ruler->SetShowWhichTabs(mwp::tabAll);
  r_Ruler->SetShowAllTabPos(false);
  r_Ruler->SetAutoUpdate(false);
  r_Ruler->SetBevelInner(mwp::bvNone);
  r_Ruler->SetBevelOuter(mwp::bvRaised);
  r_Ruler->SetUnits(mwp::ruInches);

  tb_Report = new mwp::TUdcToolbar(this);
  tb_Report->SetName("tb_Report");
  tb_Report->SetParent(this);
  tb_Report->SetBounds(0, 0, 622, 41);
  tb_Report->SetAlign(vcl::alTop);
  tb_Report->SetMemoWriter(M_Report);
  tb_Report->SetButtonWidth(31);
  tb_Report->SetButtonHeight(31);
  tb_Report->SetToolbarStyle(mwp::tsWin95);
  tb_Report->SetUseCaptions(false);
  tb_Report->SetUseBackground(false);
  tb_Report->SetDockingSides(mwp::dsTop | mwp::dsLeft | mwp::dsRight | mwp::dsBottom);
  tb_Report->SetCaption(" ");
  tb_Report->SetShowHint(true);
  tb_Report->SetSpaceWidth(8);
  tb_Report->SetAutoWrap(false);
  tb_Report->SetLoadFromIni(false);
  tb_Report->SetButtons({3, 0, 5, 6, 0, 8, 9, 10, 0, 11, 0, 78, 0});

  // Top-aligned controls stack in the order they join the window: the
  // ruler joins after the edit toolbar so that it sits below it.
  r_Ruler->SetParent(this);
  r_Ruler->SetAlign(vcl::alTop);

  // The progress panel has no alignment, so it keeps its place while the other controls fill the
  // window. It is visible from the start, and FormActivate hides it once the report is complete.
  P_Caption = new vcl::TPanel(this);
  P_Caption->SetName("P_Caption");
  P_Caption->SetParent(this);
  P_Caption->SetBounds(171, 171, 259, 52);
  P_Caption->SetCaption("");
  P_Caption->SetVisible(true);

  g_Report = new mwp::TUdcGauge(this);
  g_Report->SetName("g_Report");
  g_Report->SetParent(P_Caption);
  g_Report->SetBounds(8, 22, 243, 24);
  // The range is a percentage, which is the unit WriteFieldSection passes to SetProgress.
  g_Report->SetMinValue(0);
  g_Report->SetMaxValue(100);
  g_Report->SetProgress(0);

  Label3 = new vcl::TLabel(this);
  Label3->SetName("Label3");
  Label3->SetParent(P_Caption);
  Label3->SetBounds(9, 6, 84, 13);
  Label3->SetCaption("Compiling report...");

  dlg_Report = new mwp::TMwpDialogs(this);
  dlg_Report->SetName("dlg_Report");
  dlg_Report->SetMemoWriter(M_Report);
  dlg_Report->SetHelpConstant(0);

  MainMenu1 = new vcl::TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  File1 = new vcl::TMenuItem(this);
  File1->SetName("File1");
  File1->SetCaption("&File");
  MainMenu1->Add(File1);
  Print1 = new vcl::TMenuItem(this);
  Print1->SetName("Print1");
  Print1->SetCaption("&Print");
  Print1->OnClick = [this](vcl::TObject* s) { Print1Click(s); };
  File1->Add(Print1);
  N1 = new vcl::TMenuItem(this);
  N1->SetName("N1");
  // A caption of "-" makes the item a separator line.
  N1->SetCaption("-");
  File1->Add(N1);
  m_Close = new vcl::TMenuItem(this);
  m_Close->SetName("m_Close");
  m_Close->SetCaption("&Close");
  m_Close->OnClick = [this](vcl::TObject* s) { m_CloseClick(s); };
  File1->Add(m_Close);
  SetMenu(MainMenu1);
  // The client size is set once the menu is attached, since the menu bar takes its height from the
  // window. The 424 is the sum of the stacked controls: toolbar 41, ruler 22, editor 327 and
  // status panel 34.
  SetClientWidth(622);
  SetClientHeight(424);
}

// Release, unlike a direct delete, puts off destruction until the form's running event handlers
// have finished, and this is one of them.
void TF_Report::FormClose(vcl::TObject*, vcl::TCloseAction&) { F_Report->Release(); }

// Swaps the editing toolbar and the ruler for the preview toolbar, then loads the page-count edits
// from the preview. ProcessMessages and Refresh come last so that the new layout is painted before
// control returns.
void TF_Report::pp_ReportPrintPreview(vcl::TObject*) {
  pp_Report->SetVisible(true);
  tb_PPReport->SetVisible(true);
  tb_Report->SetVisible(false);
  r_Ruler->SetVisible(false);
  tb_PPReport->Update();
  PagesAcross->SetText(vcl::IntToStr(pp_Report->PagesAcross()));
  PagesDown->SetText(vcl::IntToStr(pp_Report->PagesDown()));
  pp_Report->SetVisible(true);
  vcl::Application->ProcessMessages();
  Refresh();
}

// Undoes the swap. The preview is hidden first, and from then on FollowPreview ignores changes in
// the page-count edits.
void TF_Report::pp_ReportPreviewClose(vcl::TObject*) {
  pp_Report->SetVisible(false);
  tb_Report->SetVisible(true);
  tb_PPReport->SetVisible(false);
  r_Ruler->SetVisible(true);
  tb_Report->Update();
  vcl::Application->ProcessMessages();
  Refresh();
}

// The page-count edits drive the preview's page grid while it shows: a
// value other than the preview's goes to the preview, and the edit then
// shows what the preview took, so the two always agree. Writing the
// preview's own value (as the preview start does) sends nothing, so the
// preview keeps its zoom; writing the text back raises no further change.
static void FollowPreview(mwp::TUdcMWPStandard* doc, vcl::TSpinEdit* edit,
                          mwp::TPreviewCommandKind command,
                          int (mwp::TUdcMWPPreview::*shown)() const,
                          const mwp::TUdcMWPPreview* preview) {
  if (!preview->Visible()) return;
  // The command goes through the document, and the preview's count is read again afterwards
  // because the command may have changed it. With the edit at 3 and the preview at 1, 3 is sent;
  // if the preview then settled on 2, the edit would be rewritten to "2".
  if (edit->Value() != (preview->*shown)()) doc->PreviewCommand()(command, edit->Value());
  edit->SetText(vcl::IntToStr((preview->*shown)()));
}

// The edit, the command and the getter passed here must all belong to the same direction, since
// FollowPreview compares and rewrites them as one value.
void TF_Report::PagesAcrossChange(vcl::TObject*) {
  FollowPreview(M_Report, PagesAcross, mwp::pcSetPagesAcross, &mwp::TUdcMWPPreview::PagesAcross,
                pp_Report);
}

void TF_Report::PagesDownChange(vcl::TObject*) {
  FollowPreview(M_Report, PagesDown, mwp::pcSetPagesDown, &mwp::TUdcMWPPreview::PagesDown,
                pp_Report);
}

// Close raises OnClose, so the form is released through FormClose here too.
void TF_Report::m_CloseClick(vcl::TObject*) { Close(); }

void TF_Report::Print1Click(vcl::TObject*) { dlg_Report->ShowPrintDialog(); }

// ---------------------------------------------------------------- the compiler

namespace {

// The character format for the text inserted next: style, then font, then
// size, always in this order.
void SetFormat(mwp::TUdcMWPStandard* doc, unsigned style, const char* font, int size) {
  doc->SetCurrentFontStyle(style);
  doc->SetCurrentFontName(font);
  doc->SetCurrentFontSize(size);
}

// One field section: the title, the heading row and a row for every field
// that Exists confirms among the positions 0 to Count.
void WriteFieldSection(TF_Report* form, const char* table, const char* title,
                       std::string (*builtInName)(int32_t)) {
  // The table name selects the database object for every query below, and builtInName must be the
  // lookup for that same table, because it is given that table's field ids.
  mwp::TUdcMWPStandard* doc = form->M_Report;
  SetFormat(doc, 1, "Arial", 10);
  doc->InsertText(title);
  doc->NewParagraph();
  // The section title is already in the text by now, so in the first section it still has the navy
  // that FormActivate chose. Nothing later sets the colour again, so the sections that follow
  // continue in black.
  doc->SetCurrentTextColor(vcl::clBlack);
  SetFormat(doc, 5, "Arial", 10);
  // Seven headings match the seven columns of a row. The last column holds three values, which is
  // why its heading names all three.
  for (const char* heading : {"FieldID", "Original Name", "Current Name", "Type", "Length",
                              "Attributes", "Initial Value, Entry Trigger, Exit Trigger"}) {
    doc->InsertText(heading);
    doc->InsertTab();
  }
  doc->NewParagraph();
  SetFormat(doc, 0, "Arial", 10);

  // Starts afresh in each section, so the gauge runs once for the contact fields and again for the
  // group fields.
  int32_t rowCounter = 1;
  const int32_t count = ActDatabase.Call(table).Call("Fields").Call("Count").AsInt();
  // The probe index counts in 64 bits so that a count at the top of the
  // integer range cannot overflow it.
  for (int64_t i = 0; i <= count; ++i) {
    // The upper bound is included: with a count of 3, positions 0, 1, 2 and 3 are probed. The cast
    // loses nothing, as i never exceeds count, which is itself 32 bits wide.
    int32_t fieldId =
        ActDatabase.Call(table).Call("Fields").Call("FieldIDAt", static_cast<int32_t>(i)).AsInt();
    std::string currentName =
        ActDatabase.Call(table).Call("Fields").Call("Label", ole::ByRef(fieldId)).AsString();
    // The position gives an id, the id gives a label, and the label is what Exists is asked about.
    // A field it denies leaves no row and does not move the gauge.
    if (!ActDatabase.Call(table).Call("Fields").Call("Exists", ole::ByRef(currentName)).AsBool())
      continue;

    doc->InsertText(vcl::IntToStr(fieldId));
    doc->InsertTab();
    doc->InsertText(builtInName(fieldId));
    doc->InsertTab();
    doc->InsertText(currentName);
    doc->InsertTab();
    const int32_t type =
        ActDatabase.Call(table).Call("Fields").Call("Type", ole::ByRef(fieldId)).AsInt();
    doc->InsertText(FieldTypeName(type));
    doc->InsertTab();
    doc->InsertText(
        ActDatabase.Call(table).Call("Fields").Call("Length", ole::ByRef(fieldId)).AsString());
    doc->InsertTab();

    struct Flag {
      const char* member;
      const char* letters;
    };
    // The letters are written in this order with nothing between them, so an indexed, sortable and
    // modifiable field shows "ISM". A field with no flag leaves the column empty, but the tab
    // after the loop still keeps the last column in place.
    for (const Flag& flag :
         {Flag{"IsIndexed", "I"}, Flag{"HasPopupList", "Pop"}, Flag{"IsCutHistory", "H"},
          Flag{"IsSortable", "S"}, Flag{"IsPrimary", "Prim"}, Flag{"Modifiable", "M"}}) {
      if (ActDatabase.Call(table).Call("Fields").Call(flag.member, ole::ByRef(fieldId)).AsBool())
        doc->InsertText(flag.letters);
    }
    doc->InsertTab();

    std::string value =
        ActDatabase.Call(table).Call("Fields").Call("InitialValue", ole::ByRef(fieldId)).AsString();
    // The three values share one column, and the separator depends on whether a value is empty. An
    // initial value "CA", no entry trigger and an exit trigger "x" give "CA ,None, x".
    doc->InsertText(value.empty() ? std::string("None, ") : value + " ,");
    value =
        ActDatabase.Call(table).Call("Fields").Call("EntryTrigger", ole::ByRef(fieldId)).AsString();
    doc->InsertText(value.empty() ? std::string("None, ") : value + " ,");
    value =
        ActDatabase.Call(table).Call("Fields").Call("ExitTrigger", ole::ByRef(fieldId)).AsString();
    doc->InsertText(value.empty() ? std::string("None") : value);
    doc->NewParagraph();

    // The share is worked out in double, because an integer quotient would stay 0 while rowCounter
    // is below count. For 3 of 7 it is 42.86, which is cut to 42.
    rowCounter = rowCounter + 1;
    // With a count of 0 the quotient has no value: the gauge stays as it is.
    if (count != 0)
      form->g_Report->SetProgress(
          static_cast<int>(std::trunc(static_cast<double>(rowCounter) / count * 100.0)));
    // Paints only what changed (the gauge, the panel), then lets the
    // application handle its pending messages.
    form->Refresh();
    // Other handlers of the application can run here, in the middle of the compile. The Tag set in
    // FormActivate keeps a new activation from starting a second one.
    vcl::Application->ProcessMessages();
  }
}

void WriteUsersSection(TF_Report* form) {
  mwp::TUdcMWPStandard* doc = form->M_Report;
  // Drops the six stops of the field tables. Four columns need only three, as the first starts at
  // the margin.
  doc->ClearParagraphTabs();
  for (float p : {1.4f, 2.8f, 4.2f}) doc->AddTabStop(mwp::tabLeft, p);
  SetFormat(doc, 1, "Arial", 10);
  doc->InsertText("ACT! Users Definition Report");
  doc->NewParagraph();
  SetFormat(doc, 5, "Arial", 10);
  for (const char* heading : {"User Moniker", "UniqueID", "Security", "Access"}) {
    doc->InsertText(heading);
    doc->InsertTab();
  }
  doc->NewParagraph();
  SetFormat(doc, 0, "Arial", 10);

  const int32_t userCount = ActDatabase.Call("Users").Call("Count").AsInt();
  // Users are counted from 1 up to and including userCount, unlike the field positions, which
  // start at 0. With no users only the title and the headings are written.
  int32_t userIndex = 1;
  while (userIndex <= userCount) {
    doc->InsertText(ActDatabase.Call("Users").Call("Name", ole::ByRef(userIndex)).AsString());
    doc->InsertTab();
    doc->InsertText(ActDatabase.Call("Users").Call("UniqueID", ole::ByRef(userIndex)).AsString());
    doc->InsertTab();
    // Security and access are looked up by the user's index, the same one used for the name, not
    // by the UniqueID.
    doc->InsertText(SecurityText(userIndex));
    doc->InsertTab();
    doc->InsertText(AccessText(userIndex));
    doc->NewParagraph();
    userIndex = userIndex + 1;
  }
}

}  // namespace

// Builds the whole report on the first activation: page footer and tab stops first, then the title
// and legend, the two field sections and the users. Text is inserted in sequence, so the order of
// the calls is the order on paper.
void TF_Report::FormActivate(vcl::TObject*) {
  // Activation comes each time the window regains the focus, but only a Tag of 0 lets the compile
  // run. The Tag is set before the work begins, since messages are handled during it.
  if (F_Report->Tag() != 0) return;
  F_Report->SetTag(1);

  // Display updating stays off while text is inserted and is turned on again only when the last
  // section is done.
  M_Report->SetUpdateDisplay(false);

  // The footer and the report title both read this caption, so F_Main must exist before the report
  // window is activated.
  M_Report->SetFooter("ACT! Field Definitions Report, by Marrowick - " + F_Main->L_ACT->Caption());
  M_Report->FooterFont().Name = "Times New Roman";
  M_Report->FooterFont().SetSize(8);
  M_Report->FooterFont().Style = vcl::fsBold | vcl::fsItalic;
  M_Report->SetFooterMargin(0.5f);
  // Replaces the constructor's settings, which have page numbers off and no footer on the first
  // page.
  M_Report->SetPageNumbering(true);
  M_Report->SetFooterOnFirst(true);

  // The stops are set before any text is inserted. Six of them serve seven columns, as the first
  // column starts at the margin and each tab in a row moves to the next stop.
  M_Report->ClearAllTabs();
  for (float p : {0.7f, 2.2f, 3.8f, 5.0f, 5.7f, 6.7f}) M_Report->AddTabStop(mwp::tabLeft, p);

  SetFormat(M_Report, 1, "Arial", 12);
  M_Report->SetCurrentTextColor(vcl::clNavy);
  M_Report->InsertText("ACT! Definition Report - " + F_Main->L_ACT->Caption());
  M_Report->NewParagraph();

  SetFormat(M_Report, 0, "Arial", 8);
  // The legend repeats the letters that WriteFieldSection writes for its flags, so a change to one
  // list needs the same change in the other.
  M_Report->InsertText("Attribute Legend:  I:Indexed, Pop:Has Popup, H:History, ");
  M_Report->InsertText("S:Sortable, Prim:Primary Field, M:Modifiable");
  M_Report->NewParagraph();
  M_Report->NewParagraph();

  // Contact and group fields go through the same routine, each with its own lookup for original
  // names. Both rely on the tab stops set above.
  WriteFieldSection(this, "Contact", "ACT! Contact Fields Definition Report", OriginalFieldName);
  M_Report->NewParagraph();
  M_Report->NewParagraph();
  WriteFieldSection(this, "Group", "ACT! Group Fields Definition Report", GroupFieldOriginalName);
  M_Report->NewParagraph();
  M_Report->NewParagraph();
  // The users come last because this section replaces the paragraph tab stops that the field
  // sections need.
  WriteUsersSection(this);

  // The finished text is put on display before the progress panel goes away.
  M_Report->SetUpdateDisplay(true);
  P_Caption->SetVisible(false);
}
