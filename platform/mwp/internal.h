// Pieces of the pack shared between its units (not for the program).
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "platform/mwp/document.h"
#include "platform/mwp/hooks.h"

namespace mwp {

inline constexpr double kScreenDpi = 96.0;
inline constexpr double kTwipsPerPixel = 1440.0 / kScreenDpi;  // 15

// The editing view of a document.
class DocumentView : public QTextEdit {
 public:
  explicit DocumentView(TUdcMWPStandard* owner) : owner_(owner) {}
  std::function<void()> onModeToggled;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TUdcMWPStandard* owner_;
};

// The page layout of a document, shared by the preview, printing and PDF
// output. Works in page pixels at 96 per inch: a page of Letter landscape is
// 1056 x 816. The content is a copy laid out at the text area's size, so
// the view and the pages wrap lines alike.
class Pagination {
 public:
  explicit Pagination(const TUdcMWPStandard& doc);
  int PageCount() const;
  int PageOfPosition(int position) const;  // 1-based
  QSizeF PageSize() const { return pageSize_; }
  QRectF TextRect() const { return textRect_; }
  // Paints page (1-based) with its header, footer and number.
  void PaintPage(QPainter& p, int page, bool withHeader, bool withFooter) const;

 private:
  const TUdcMWPStandard& doc_;
  std::unique_ptr<QTextDocument> copy_;
  QSizeF pageSize_;
  QRectF textRect_;
};

// Parses PageRange against a page count and ToPrint; throws EMwpError.
std::vector<int> SelectPages(const std::string& range, TToPrint which, int pageCount, int currentPage);
// Checks the form of a page list such as "1,3,5-12" (no page count needed).
bool ValidPageList(const std::string& list);

// Whether a printer factory (hooks.h) stands in for the system's printer.
bool HasPrinterFactory();
// Prints the pages and copies PrintingInfo selects into a PDF file, through
// the same page painting as a printer, with the abort dialog when
// PrintingInfo asks for it. The file is complete or not written at all.
// False when the user cancelled; throws EMwpError on failure.
bool PrintSelectionToPdf(const TUdcMWPStandard& doc, const std::string& path);

// The save dialog as the pack shows it (or its hook answers it): asks for a
// file name with req's filter entries, adds the chosen entry's extension to
// a name typed without one and confirms replacing an existing file. False
// on Cancel (or No), else fileName and filterIndex hold the answer.
bool AskSaveFileName(QWidget* parent, const std::string& title, const SaveDialogRequest& req,
                     std::string& fileName, int& filterIndex);

// The save writers.
std::string WriteRtf(const TUdcMWPStandard& doc);
std::string WriteHtml(const TUdcMWPStandard& doc);
std::string WritePlainText(const TUdcMWPStandard& doc);

// The pack's own message boxes and errors.
std::string PackTitle();

}  // namespace mwp
