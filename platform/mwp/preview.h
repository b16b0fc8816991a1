// Print preview of a document: renders its pages as they print, a grid of
// PagesAcross x PagesDown pages at Zoom per cent. It never shows or hides
// itself; the program does that in its OnPrintPreview/OnPreviewClose handlers.
// The grid scrolls when it is larger than the preview (scroll bars, the mouse
// wheel, and the arrow and Page keys while the preview has the focus).
#pragma once

#include "platform/mwp/document.h"

namespace mwp {

class PreviewView;

class TUdcMWPPreview : public vcl::TWinControl {
 public:
  explicit TUdcMWPPreview(vcl::TComponent* AOwner);
  ~TUdcMWPPreview() override;
  std::string ClassName() const override { return "TUdcMWPPreview"; }

  // Binds to a document and installs the document's PreviewCommand entry.
  TUdcMWPStandard* MemoWriter() const { return memoWriter_; }
  void SetMemoWriter(TUdcMWPStandard* doc);

  int PagesAcross() const { return pagesAcross_; }
  void SetPagesAcross(int n);  // 1..4; above 1 also sets Zoom 100
  int PagesDown() const { return pagesDown_; }
  void SetPagesDown(int n);  // 1..4; above 1 also sets Zoom 100
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);  // held within 50..400
  bool ShowMargins() const { return showMargins_; }
  void SetShowMargins(bool v);
  int CurrentPage() const { return currentPage_; }  // 1-based
  void SetCurrentPage(int page);
  int PageCount() const { return pageCount_; }

  // The commands, as the document's PreviewCommand runs them.
  void StartPreview();  // OnPrintPreview, render from the caret's page, OnPrintPreviewEnd
  void ClosePreview();  // OnPreviewClose only
  void NextPage();
  void PreviousPage();

  // How often the pages have been rendered (tests follow the order of events).
  int RenderCount() const { return renderCount_; }
  // How many page images have been drawn; scrolling reuses the drawn ones.
  int PageImageCount() const { return pageImageCount_; }

  // Scroll position of the page grid in pixels (0, 0 is the top-left).
  int ScrollX() const;
  int ScrollY() const;
  void ScrollTo(int x, int y);
  bool HorzScrollBarShown() const;
  bool VertScrollBarShown() const;

  bool WantsKey(uint16_t key, vcl::TShiftState shift) const override;

  vcl::TNotifyEvent OnPrintPreview;
  vcl::TNotifyEvent OnPrintPreviewEnd;
  vcl::TNotifyEvent OnPreviewClose;

 protected:
  QWidget* ClientWidget() const override;

 private:
  friend class PreviewView;
  void Render();
  void Command(TPreviewCommandKind c, int value);

  PreviewView* view_;
  TUdcMWPStandard* memoWriter_ = nullptr;
  int pagesAcross_ = 1, pagesDown_ = 1, zoom_ = 100;
  bool showMargins_ = false;
  int currentPage_ = 1, pageCount_ = 0, renderCount_ = 0, pageImageCount_ = 0;
};

}  // namespace mwp
