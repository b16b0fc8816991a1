// The pack's dialogs for a document: the print dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mwp/document.h"

namespace mwp {

// The print dialog's last printer entry, always present: prints into a PDF
// file the user names in a save dialog.
inline constexpr const char* kPdfFilePrinter = "PDF file";

// What the print dialog shows and what the user chose in it.
struct TPrintDialogState {
  std::vector<std::string> Printers;  // the system's printers, then kPdfFilePrinter
  std::string Printer;                // the one chosen
  int Copies = 1;                     // 1..100
  enum RangeKind { rkAll, rkCurrent, rkPages } Range = rkAll;
  std::string Pages;  // with rkPages: "1,3,5-12"
  TToPrint ToPrint = tpAllPagesInRange;
};

// Tests: answer the print dialog instead of showing it. Return true for OK
// (after changing the state as the user would), false for Cancel.
using PrintDialogHook = std::function<bool(TPrintDialogState&)>;
void SetPrintDialogHook(PrintDialogHook hook);

class TMwpDialogs : public vcl::TComponent {
 public:
  explicit TMwpDialogs(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TMwpDialogs"; }

  TUdcMWPStandard* MemoWriter() const { return memoWriter_; }
  void SetMemoWriter(TUdcMWPStandard* doc) { memoWriter_ = doc; }
  int HelpConstant() const { return helpConstant_; }
  void SetHelpConstant(int h) { helpConstant_ = h; }

  // Modal print dialog for the document; on OK stores Copies, PageRange and
  // ToPrint in PrintingInfo and prints. With the "PDF file" entry (chosen at
  // first when the system has no printer) it asks for the file name first
  // and prints into that file. Returns false on Cancel in either dialog,
  // having changed nothing.
  bool ShowPrintDialog();

 private:
  TUdcMWPStandard* memoWriter_ = nullptr;
  int helpConstant_ = 0;
};

}  // namespace mwp
