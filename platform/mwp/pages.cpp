// Page layout, page selection and printing of a document.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/mwp/hooks.h"
#include "platform/mwp/internal.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

namespace {
// Empty until SetPrinterFactory fills it; PrintDocument then takes its printer from here and skips
// the search for an installed one.
PrinterFactory& printerFactory() {
  static PrinterFactory f;
  return f;
}
PrintObserver& printObserver() {
  static PrintObserver o;
  return o;
}
bool& abortDialogAllowed() {
  static bool allowed = true;
  return allowed;
}
// When set, this is asked before each page instead of showing the progress dialog.
AbortQuery& abortQuery() {
  static AbortQuery q;
  return q;
}
}  // namespace

void SetPrinterFactory(PrinterFactory f) { printerFactory() = std::move(f); }
void SetPrintObserver(PrintObserver o) { printObserver() = std::move(o); }
void SetAbortDialogAllowed(bool allowed) { abortDialogAllowed() = allowed; }
void SetAbortQuery(AbortQuery q) { abortQuery() = std::move(q); }

// ---------------------------------------------------------------- pagination

Pagination::Pagination(const TUdcMWPStandard& doc) : doc_(doc) {
  // Page sizes and margins are in inches, and the layout works in units of kScreenDpi to the inch.
  // An 8.5 inch page with side margins of 1 inch gets a text width of 6.5 * kScreenDpi.
  pageSize_ = QSizeF(doc.PageWidth() * kScreenDpi, doc.PageHeight() * kScreenDpi);
  const double l = doc.LeftMargin() * kScreenDpi, t = doc.TopMargin() * kScreenDpi;
  // Margins wider than the page would give a zero or negative size; the floor of 1 keeps the text
  // area real and the division in PageOfPosition defined.
  const double w = std::max(1.0, pageSize_.width() - l - doc.RightMargin() * kScreenDpi);
  const double h = std::max(1.0, pageSize_.height() - t - doc.BottomMargin() * kScreenDpi);
  textRect_ = QRectF(l, t, w, h);
  // The layout is made on a clone, so setting a page size here does not reflow the document being
  // edited. The clone's pages are only the text area; PaintPage adds the margins around it.
  copy_.reset(doc.TextDocument()->clone());
  copy_->setDocumentMargin(0);
  copy_->setPageSize(QSizeF(w, h));
}

int Pagination::PageCount() const { return std::max(1, copy_->pageCount()); }

// Finds the top of the line holding the position and divides it by the page height. With a text
// height of 900, a line at y 1850 gives floor(2.05) + 1, page 3. A position past the text counts
// as the last page.
int Pagination::PageOfPosition(int position) const {
  const QTextBlock b = copy_->findBlock(position);
  if (!b.isValid()) return PageCount();
  double y = copy_->documentLayout()->blockBoundingRect(b).top();
  if (QTextLayout* lay = b.layout()) {
    const QTextLine line = lay->lineForTextPosition(position - b.position());
    if (line.isValid()) y += line.y();
  }
  const int page = static_cast<int>(std::floor(y / textRect_.height())) + 1;
  return std::clamp(page, 1, PageCount());
}

void Pagination::PaintPage(QPainter& p, int page, bool withHeader, bool withFooter) const {
  p.save();
  // The clip is set before the translation, so it is in page coordinates and keeps lines of
  // neighbouring pages out of the margins.
  p.setClipRect(textRect_);
  // The clone is one tall strip of pages, so it is shifted up until the wanted one meets the text
  // area. With a height of 900, page 3 moves up by 1800 and shows the strip from 1800 to 2700.
  p.translate(textRect_.left(), textRect_.top() - (page - 1) * textRect_.height());
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.clip = QRectF(0, (page - 1) * textRect_.height(), textRect_.width(), textRect_.height());
  // Text without a colour of its own would otherwise follow the desktop palette, which may be
  // light on dark.
  ctx.palette.setColor(QPalette::Text, Qt::black);
  copy_->documentLayout()->draw(&p, ctx);
  p.restore();

  const double left = textRect_.left(), width = textRect_.width();
  auto line = [&](const std::string& text, const vcl::TFont& font, double top, Qt::Alignment align) {
    QFont f = vcl::ToQFont(font);
    p.setFont(f);
    p.setPen(vcl::ToQColor(font.Color));
    const double h = QFontMetricsF(f).height();
    p.drawText(QRectF(left, top, width, h), static_cast<int>(align | Qt::AlignVCenter), vcl::Q(text));
    return h;
  };
  p.save();
  if (withHeader && !doc_.Header().empty() && (page > 1 || doc_.HeaderOnFirst()))
    line(doc_.Header(), doc_.HeaderFont(), doc_.HeaderMargin() * kScreenDpi, Qt::AlignLeft);
  if (withFooter && (page > 1 || doc_.FooterOnFirst())) {
    // The footer line ends FooterMargin above the page's bottom edge.
    const double bottom = pageSize_.height() - doc_.FooterMargin() * kScreenDpi;
    const double fh = QFontMetricsF(vcl::ToQFont(doc_.FooterFont())).height();
    if (!doc_.Footer().empty()) line(doc_.Footer(), doc_.FooterFont(), bottom - fh, Qt::AlignLeft);
    // The number belongs to the footer: it disappears with withFooter and follows FooterOnFirst,
    // but needs no footer text.
    if (doc_.PageNumbering()) {
      const double nh = QFontMetricsF(vcl::ToQFont(doc_.PageNumberFont())).height();
      const Qt::Alignment a = doc_.PageNumberAlignment() == taLeftJustify ? Qt::AlignLeft
                              : doc_.PageNumberAlignment() == taCenter    ? Qt::AlignHCenter
                                                                          : Qt::AlignRight;
      // The top works out as bottom - nh, so number and footer text end on the same edge even with
      // different fonts. With bottom 1000, fh 20 and nh 15 the number starts at 985.
      line(std::to_string(page), doc_.PageNumberFont(), bottom - std::max(fh, nh) + (std::max(fh, nh) - nh), a);
    }
  }
  p.restore();
}

// ---------------------------------------------------------------- page ranges

namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
std::string Upper(std::string s) {
  // The cast to unsigned char is required, since toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Accepts plain digits only, without sign or inner space. The limit of six digits keeps stoi from
// overflowing; "007" gives 7, while "0" is refused because pages count from 1.
bool ParseNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out = std::stoi(s);
  return out >= 1;
}
// Fills spans; false when the list is malformed.
bool ParseList(const std::string& list, std::vector<std::pair<int, int>>& spans) {
  // "1,3,5-12" becomes the spans 1-1, 3-3 and 5-12. On failure spans may already hold the items
  // before the bad one, so callers must not use it then.
  std::string item;
  std::vector<std::string> items;
  // The added comma closes the last item. It also turns an empty list or a trailing comma into an
  // empty item, which is refused below.
  for (char c : list + ",") {
    if (c == ',') {
      items.push_back(Trim(item));
      item.clear();
    } else {
      item += c;
    }
  }
  for (const std::string& it : items) {
    if (it.empty()) return false;
    const auto dash = it.find('-');
    int a = 0, b = 0;
    if (dash == std::string::npos) {
      if (!ParseNumber(it, a)) return false;
      b = a;
    } else if (!ParseNumber(Trim(it.substr(0, dash)), a) || !ParseNumber(Trim(it.substr(dash + 1)), b) || b < a) {
      return false;
    }
    spans.emplace_back(a, b);
  }
  return !spans.empty();
}
}  // namespace

// Checks the form only, without regard to a document's length, so "900" passes even for a short
// one. The words ALL and CURRENT are not page lists and fail here.
bool ValidPageList(const std::string& list) {
  std::vector<std::pair<int, int>> spans;
  return ParseList(list, spans);
}

// Returns the pages in rising order and without repeats, because they pass through a set:
// "5-6,1,5" gives 1, 5, 6. The words are matched in any letter case and an empty range means all
// pages. pageCount must be at least 1 for the clamp to be defined.
std::vector<int> SelectPages(const std::string& range, TToPrint which, int pageCount, int currentPage) {
  const std::string r = Upper(Trim(range));
  std::set<int> pages;
  if (r.empty() || r == "ALL") {
    for (int i = 1; i <= pageCount; ++i) pages.insert(i);
  } else if (r == "CURRENT") {
    pages.insert(std::clamp(currentPage, 1, pageCount));
  } else {
    std::vector<std::pair<int, int>> spans;
    if (!ParseList(r, spans))
      throw EMwpError("\"" + range + "\" is not a valid page range; use page numbers and ranges such as 1,3,5-12");
    // Pages past the end are dropped silently. Stopping at pageCount also keeps a span such as
    // 1-999999 from looping far beyond the document.
    for (auto [a, b] : spans)
      for (int i = a; i <= std::min(b, pageCount); ++i) pages.insert(i);
  }
  std::vector<int> out;
  // The two comparisons agree for odd pages with tpOddPages and for even pages with the remaining
  // choice. Page 4 with even pages gives false == false and is kept.
  for (int p : pages)
    if (which == tpAllPagesInRange || (which == tpOddPages) == (p % 2 == 1)) out.push_back(p);
  // An empty result is an error, so callers can count on at least one page. "2" with odd pages
  // ends here, as does "8" in a document of 5 pages.
  if (out.empty())
    throw EMwpError("There is no page to print in the range \"" + range + "\" of a document of " +
                    std::to_string(pageCount) + (pageCount == 1 ? " page" : " pages"));
  return out;
}

// ---------------------------------------------------------------- printing

namespace {

void SetUpPrinter(QPrinter& printer, const TUdcMWPStandard& doc) {
  // Full page mode puts the origin at the paper's corner, because PaintPage already leaves the
  // document's margins itself.
  printer.setFullPage(true);
  // The size is given upright, short side first, and the orientation turns it. A page 11 wide and
  // 8.5 high becomes 8.5 x 11 in landscape.
  const QPageSize size = QPageSize(QSizeF(std::min(doc.PageWidth(), doc.PageHeight()),
                                          std::max(doc.PageWidth(), doc.PageHeight())),
                                   QPageSize::Inch);
  printer.setPageLayout(QPageLayout(size, doc.PageWidth() > doc.PageHeight() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  printer.setDocName(QStringLiteral("Document"));
}

// Prints pages (each copy in turn). False when the user cancelled.
bool PrintPages(QPrinter& printer, const TUdcMWPStandard& doc, const std::vector<int>& pages, int copies,
                bool abortDialog) {
  // Page size and orientation must be set before the painter begins, as that starts the first
  // page.
  SetUpPrinter(printer, doc);
  const Pagination& layout = doc.Pages();
  QPainter painter;
  if (!painter.begin(&printer))
    throw EMwpError("The printer could not be started" +
                    (printer.outputFileName().isEmpty() ? std::string() : " for " + vcl::S(printer.outputFileName())));
  std::unique_ptr<QProgressDialog> progress;
  const int total = static_cast<int>(pages.size()) * copies;
  // The query takes the place of the progress dialog. Without an abort dialog both stay empty and
  // the job cannot be cancelled.
  const AbortQuery query = abortDialog ? abortQuery() : AbortQuery();
  if (abortDialog && !query) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, total);
    progress->setWindowTitle(vcl::Q(PackTitle()));
    // Events are processed between pages, and modality stops the user from editing the document
    // while its layout is in use.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->show();
  }
  const QRectF target = printer.pageLayout().fullRectPixels(printer.resolution());
  // Maps layout units to printer dots. On matching paper at 600 dpi this is 600 / kScreenDpi; the
  // smaller ratio keeps the proportions when the paper differs.
  const double scale = std::min(target.width() / layout.PageSize().width(),
                                target.height() / layout.PageSize().height());
  const TPrintingInfo& info = doc.PrintingInfo();
  int done = 0;
  // Copies are drawn one after another instead of being left to the printer, so pages 1 and 2 in
  // two copies come out as 1, 2, 1, 2.
  for (int copy = 0; copy < copies; ++copy) {
    for (int page : pages) {
      bool cancelled = false;
      if (query) {
        cancelled = query(done, total);
      } else if (progress) {
        progress->setValue(done);
        QApplication::processEvents();
        cancelled = progress->wasCanceled();
      }
      if (cancelled) {
        printer.abort();
        painter.end();
        return false;
      }
      // Beginning the painter already opened the first page, so a new one is needed only before
      // the later ones; this leaves no blank sheet at the end.
      if (done > 0) printer.newPage();
      painter.save();
      painter.scale(scale, scale);
      layout.PaintPage(painter, page, info.UseHeader, info.UseFooter);
      painter.restore();
      ++done;
    }
  }
  painter.end();
  if (progress) progress->setValue(total);
  return true;
}

// Lists the pages in the order PrintPages puts them out, for the observer.
std::vector<int> Repeat(const std::vector<int>& pages, int copies) {
  std::vector<int> out;
  for (int c = 0; c < copies; ++c) out.insert(out.end(), pages.begin(), pages.end());
  return out;
}

}  // namespace

namespace {

// Whether printing shows (or asks the stand-in for) the abort dialog.
bool WithAbortDialog(const TPrintingInfo& info) {
  return info.UseAbortDialog && (abortDialogAllowed() || abortQuery());
}

// PrintingInfo can be set without the print dialog, so the limit is checked again before each job.
void CheckCopies(const TPrintingInfo& info) {
  if (info.Copies < 1 || info.Copies > 100) throw EMwpError("The number of copies must lie between 1 and 100");
}

// Prints pages into a PDF file at path. The file is written beside the
// target and renamed over it when complete, so a failure or a cancel leaves
// no half-written file and an existing one untouched. False when cancelled.
bool WritePdf(const TUdcMWPStandard& doc, const std::string& path, const std::vector<int>& pages, int copies,
              bool abortDialog) {
  if (path.empty()) throw EMwpError("No file name was given for the PDF file");
  const QFileInfo fi(vcl::Q(path));
  if (fi.isDir()) throw EMwpError("Cannot write the PDF file " + path + ": it is a folder");
  if (!fi.absoluteDir().exists()) throw EMwpError("Cannot write the PDF file " + path + ": the folder does not exist");
  // The temporary file shares the target's folder so that the rename stays within one file system.
  // For out.pdf it is .out.pdf.part.
  const QString tmp = fi.absoluteDir().filePath("." + fi.fileName() + ".part");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(tmp);
  bool done = false;
  try {
    done = PrintPages(printer, doc, pages, copies, abortDialog);
  } catch (const EMwpError&) {
    QFile::remove(tmp);
    // The message from PrintPages would name the temporary file, so it is replaced by one with the
    // path the caller gave.
    throw EMwpError("Cannot write the PDF file " + path);
  } catch (...) {
    QFile::remove(tmp);
    throw;
  }
  if (!done) {
    QFile::remove(tmp);
    return false;
  }
  // PrintPages has ended its painter by now, so the PDF is complete before it takes the target's
  // name.
  if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(vcl::Q(path)).constData()) != 0) {
    QFile::remove(tmp);
    throw EMwpError("Cannot write the PDF file " + path);
  }
  return true;
}

}  // namespace

bool HasPrinterFactory() { return static_cast<bool>(printerFactory()); }

// Copies and range are checked before a printer is sought, so bad settings fail without starting a
// job. The observer hears of the pages only when the job was not cancelled.
void TUdcMWPStandard::PrintDocument() {
  const TPrintingInfo& info = printingInfo_;
  CheckCopies(info);
  const std::vector<int> pages = PagesToPrint();
  std::unique_ptr<QPrinter> printer;
  if (printerFactory()) {
    printer = printerFactory()();
  } else {
    QPrinterInfo target = printerName_.empty() ? QPrinterInfo::defaultPrinter()
                                               : QPrinterInfo::printerInfo(vcl::Q(printerName_));
    // A named printer that no longer exists gives way to the first one installed, as does a
    // missing default.
    if (target.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
      target = QPrinterInfo::availablePrinters().first();
    if (target.isNull()) throw EMwpError("No printer is installed");
    printer = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
  }
  if (!printer) throw EMwpError("No printer is installed");
  if (PrintPages(*printer, *this, pages, info.Copies, WithAbortDialog(info)) && printObserver())
    printObserver()(Repeat(pages, info.Copies));
}

// Takes copies, range and abort dialog from PrintingInfo like PrintDocument, but writes to path.
// False means cancelled; failures throw.
bool PrintSelectionToPdf(const TUdcMWPStandard& doc, const std::string& path) {
  const TPrintingInfo& info = doc.PrintingInfo();
  CheckCopies(info);
  const std::vector<int> pages = doc.PagesToPrint();
  if (!WritePdf(doc, path, pages, info.Copies, WithAbortDialog(info))) return false;
  if (printObserver()) printObserver()(Repeat(pages, info.Copies));
  return true;
}

// Writes the whole document once, whatever range and copies PrintingInfo holds, though its header
// and footer switches still apply through PrintPages. Without an abort dialog WritePdf cannot
// report a cancel, so its result is not needed. The print observer is not told.
void TUdcMWPStandard::PrintToPdf(const std::string& path) {
  std::vector<int> all;
  for (int i = 1; i <= PageCount(); ++i) all.push_back(i);
  WritePdf(*this, path, all, 1, false);
}

}  // namespace mwp
