/*
 * Asks for printer, copies and pages, then prints the document or writes it to a PDF file.
 * ShowPrintDialog fills a TPrintDialogState from the document's settings and the system's printers
 * and passes it to the hook or, without one, to the Qt dialog. The answer is checked again and
 * turned into a range string. PrintingInfo is written only after the last point where the user can
 * cancel, and the printing code then reads its copies and pages from there.
 */
#include "platform/mwp/mwpdialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/mwp/internal.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

namespace {
// An empty hook means that the real dialog is shown. The static is built on first use, so no
// start-up order matters.
PrintDialogHook& printHook() {
  static PrintDialogHook h;
  return h;
}

// The dialog itself; true on OK with the state filled in.
bool RunPrintDialog(TPrintDialogState& s, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Print"));
  auto* form = new QFormLayout;
  auto* printer = new QComboBox;
  for (const auto& p : s.Printers) printer->addItem(vcl::Q(p));
  // The box is not editable, so a name missing from the list leaves the first entry chosen.
  printer->setCurrentText(vcl::Q(s.Printer));
  form->addRow(QStringLiteral("&Printer:"), printer);
  auto* copies = new QSpinBox;
  copies->setRange(1, 100);
  copies->setValue(s.Copies);
  form->addRow(QStringLiteral("&Copies:"), copies);
  auto* all = new QRadioButton(QStringLiteral("&All"));
  auto* current = new QRadioButton(QStringLiteral("C&urrent page"));
  auto* some = new QRadioButton(QStringLiteral("Pa&ges:"));
  auto* pages = new QLineEdit(vcl::Q(s.Pages));
  all->setChecked(true);
  auto* rangeBox = new QVBoxLayout;
  rangeBox->addWidget(all);
  rangeBox->addWidget(current);
  rangeBox->addWidget(some);
  rangeBox->addWidget(pages);
  form->addRow(QStringLiteral("Page range:"), rangeBox);
  auto* which = new QComboBox;
  // The order of these entries must match TToPrint, because the chosen index is cast to it below.
  which->addItems({QStringLiteral("All pages in range"), QStringLiteral("Odd pages"), QStringLiteral("Even pages")});
  form->addRow(QStringLiteral("P&rint:"), which);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* outer = new QVBoxLayout(&dlg);
  outer->addLayout(form);
  outer->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // OK runs this check instead of closing the dialog directly, so a malformed list keeps the
  // dialog open for correction. Text left in the field while All or Current is chosen is not
  // looked at.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
    if (some->isChecked() && !ValidPageList(vcl::S(pages->text()))) {
      vcl::MessageBox("Enter page numbers and page ranges separated by commas, such as 1,3,5-12.", "Print",
                      vcl::MB_OK | vcl::MB_ICONWARNING);
      return;
    }
    dlg.accept();
  });
  // The state is written only past this line, so a cancelled dialog leaves s as it was.
  if (dlg.exec() != QDialog::Accepted) return false;
  s.Printer = vcl::S(printer->currentText());
  s.Copies = copies->value();
  s.Range = all->isChecked() ? TPrintDialogState::rkAll : current->isChecked() ? TPrintDialogState::rkCurrent
                                                                               : TPrintDialogState::rkPages;
  s.Pages = vcl::S(pages->text());
  s.ToPrint = static_cast<TToPrint>(which->currentIndex());
  return true;
}
}  // namespace

void SetPrintDialogHook(PrintDialogHook hook) { printHook() = std::move(hook); }

TMwpDialogs::TMwpDialogs(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

bool TMwpDialogs::ShowPrintDialog() {
  if (!memoWriter_) throw EMwpError("The print dialog has no document to print");
  TPrintingInfo& info = memoWriter_->PrintingInfo();
  TPrintDialogState s;
  const QStringList system = QPrinterInfo::availablePrinterNames();
  for (const QString& n : system) s.Printers.push_back(vcl::S(n));
  s.Printers.push_back(kPdfFilePrinter);
  // A printer factory stands in for the system's printer.
  const bool hasPrinter = !system.isEmpty() || HasPrinterFactory();
  // Without a printer the PDF entry is preselected; otherwise the document's own printer comes
  // first and the system's default second.
  s.Printer = !hasPrinter                          ? std::string(kPdfFilePrinter)
              : !memoWriter_->PrinterName().empty() ? memoWriter_->PrinterName()
                                                    : vcl::S(QPrinterInfo::defaultPrinterName());
  // A stored 0 opens as 1 and a stored 250 as 100, which keeps old settings from failing the check
  // below.
  s.Copies = std::clamp(info.Copies, 1, 100);
  const bool answered = printHook() ? printHook()(s) : RunPrintDialog(s, memoWriter_->Widget()->window());
  if (!answered) return false;
  // The dialog enforces these limits itself, but a hook can return whatever it likes, so both are
  // checked here for either source.
  if (s.Copies < 1 || s.Copies > 100) throw EMwpError("The number of copies must lie between 1 and 100");
  if (s.Range == TPrintDialogState::rkPages && !ValidPageList(s.Pages))
    throw EMwpError("\"" + s.Pages + "\" is not a valid page range; use page numbers and ranges such as 1,3,5-12");
  const std::string range = s.Range == TPrintDialogState::rkAll       ? "ALL"
                            : s.Range == TPrintDialogState::rkCurrent ? "CURRENT"
                                                                      : s.Pages;
  const bool toPdf = s.Printer == kPdfFilePrinter;
  std::string pdf;
  if (toPdf) {
    // A range without pages is refused before the user names a file.
    SelectPages(range, s.ToPrint, memoWriter_->PageCount(), memoWriter_->PageOfCaret());
    const SaveDialogRequest req{{"PDF files (*.pdf)"}, {"*.pdf"}, 0};
    int index = 0;
    if (!AskSaveFileName(memoWriter_->Widget()->window(), "Print to File", req, pdf, index)) return false;
  }
  // Nothing before this point touches the document's settings, which is why a Cancel in either
  // dialog can simply return. They must be set before printing starts, as the print functions take
  // no copies or range of their own.
  info.Copies = s.Copies;
  info.PageRange = range;
  info.ToPrint = s.ToPrint;
  if (toPdf) {
    PrintSelectionToPdf(*memoWriter_, pdf);
    return true;
  }
  // An empty name leaves the document's present printer in place, and PrintDocument falls back
  // from there.
  if (!s.Printer.empty()) memoWriter_->SetPrinterName(s.Printer);
  memoWriter_->PrintDocument();
  return true;
}

}  // namespace mwp
