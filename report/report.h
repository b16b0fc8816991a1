// The report window and the report compiler.
#pragma once

#include <string>

#include "platform/mwp/document.h"
#include "platform/mwp/mwpdialogs.h"
#include "platform/mwp/gauge.h"
#include "platform/mwp/preview.h"
#include "platform/mwp/ruler.h"
#include "platform/mwp/statuspanel.h"
#include "platform/mwp/toolbar.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

// Declares a form that joins a report editor with its ruler, toolbars, preview, spin edits and
// gauge, together with the handlers for its events. The handlers return nothing, so FormClose has
// to give its answer through the Action reference. A single global pointer gives other units
// access to the form.
class TF_Report : public vcl::TForm {
 public:
  explicit TF_Report(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TF_Report"; }

  mwp::TUdcStatusPanel* UdcStatusPanel1;
  mwp::TUdcRuler* r_Ruler;
  mwp::TUdcToolbar* tb_Report;
  mwp::TUdcMWPStandard* M_Report;
  mwp::TUdcMWPPreview* pp_Report;
  mwp::TUdcToolbar* tb_PPReport;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TSpinEdit* PagesAcross;
  vcl::TSpinEdit* PagesDown;
  vcl::TPanel* P_Caption;
  mwp::TUdcGauge* g_Report;
  vcl::TLabel* Label3;
  mwp::TMwpDialogs* dlg_Report;
  vcl::TMainMenu* MainMenu1;
  vcl::TMenuItem* File1;
  vcl::TMenuItem* Print1;
  vcl::TMenuItem* N1;
  vcl::TMenuItem* m_Close;

  void FormActivate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void pp_ReportPrintPreview(vcl::TObject* Sender);
  void pp_ReportPreviewClose(vcl::TObject* Sender);
  void PagesAcrossChange(vcl::TObject* Sender);
  void PagesDownChange(vcl::TObject* Sender);
  void m_CloseClick(vcl::TObject* Sender);
  void Print1Click(vcl::TObject* Sender);
};

// Declaration alone: one source file has to define the pointer, and code that includes this header
// shares that single form.
extern TF_Report* F_Report;
