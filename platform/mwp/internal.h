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

// The save writers.
std::string WriteRtf(const TUdcMWPStandard& doc);
std::string WriteHtml(const TUdcMWPStandard& doc);
std::string WritePlainText(const TUdcMWPStandard& doc);

// The pack's own message boxes and errors.
std::string PackTitle();

}  // namespace mwp
