#include "platform/mwp/preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/mwp/internal.h"

namespace mwp {

// Draws the preview's page grid below any toolbar placed on the preview.
class PreviewView : public QWidget {
 public:
  explicit PreviewView(TUdcMWPPreview* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    TUdcMWPStandard* doc = owner_->memoWriter_;
    if (!doc || owner_->pageCount_ == 0) return;
    int top = 0;
    for (int i = 0; i < owner_->ControlCount(); ++i) {
      vcl::TControl* c = owner_->Controls(i);
      if (c->Visible() && c->Align() == vcl::alTop) top = std::max(top, c->Top() + c->Height());
    }
    const Pagination& pages = doc->Pages();
    const double scale = owner_->zoom_ / 100.0 * logicalDpiX() / kScreenDpi;
    const QSizeF size = pages.PageSize() * scale;
    const int gap = 12;
    int page = owner_->currentPage_;
    for (int row = 0; row < owner_->pagesDown_; ++row) {
      for (int col = 0; col < owner_->pagesAcross_; ++col, ++page) {
        if (page > owner_->pageCount_) return;
        const QPointF at(gap + col * (size.width() + gap), top + gap + row * (size.height() + gap));
        p.fillRect(QRectF(at + QPointF(4, 4), size), Qt::black);
        p.fillRect(QRectF(at, size), Qt::white);
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(0, 0), pages.PageSize()));
        const TPrintingInfo& info = doc->PrintingInfo();
        pages.PaintPage(p, page, info.UseHeader, info.UseFooter);
        if (owner_->showMargins_) {
          p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
          p.drawRect(pages.TextRect());
        }
        p.restore();
      }
    }
  }

 private:
  TUdcMWPPreview* owner_;
};

TUdcMWPPreview::TUdcMWPPreview(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new PreviewView(this)), view_(static_cast<PreviewView*>(Widget())) {}

TUdcMWPPreview::~TUdcMWPPreview() { SetMemoWriter(nullptr); }

void TUdcMWPPreview::SetMemoWriter(TUdcMWPStandard* doc) {
  if (doc == memoWriter_) return;
  if (memoWriter_) {
    memoWriter_->RemoveListener(this);
    memoWriter_->SetPreviewCommand({});
  }
  memoWriter_ = doc;
  if (memoWriter_) {
    memoWriter_->SetPreviewCommand([this](TPreviewCommandKind c, int v) { Command(c, v); });
    memoWriter_->AddListener(this, nullptr, [this] { memoWriter_ = nullptr; pageCount_ = 0; });
  }
}

void TUdcMWPPreview::Command(TPreviewCommandKind c, int value) {
  switch (c) {
    case pcStart: StartPreview(); break;
    case pcClose: ClosePreview(); break;
    case pcNextPage: NextPage(); break;
    case pcPreviousPage: PreviousPage(); break;
    case pcSetZoom: SetZoom(value); break;
    case pcSetPagesAcross: SetPagesAcross(value); break;
    case pcSetPagesDown: SetPagesDown(value); break;
  }
}

void TUdcMWPPreview::SetPagesAcross(int n) {
  pagesAcross_ = std::clamp(n, 1, 4);
  if (pagesAcross_ > 1) zoom_ = 100;
  view_->update();
}

void TUdcMWPPreview::SetPagesDown(int n) {
  pagesDown_ = std::clamp(n, 1, 4);
  if (pagesDown_ > 1) zoom_ = 100;
  view_->update();
}

void TUdcMWPPreview::SetZoom(int percent) {
  zoom_ = std::clamp(percent, 50, 400);
  view_->update();
}

void TUdcMWPPreview::SetShowMargins(bool v) {
  showMargins_ = v;
  view_->update();
}

void TUdcMWPPreview::SetCurrentPage(int page) {
  currentPage_ = std::clamp(page, 1, std::max(1, pageCount_));
  view_->update();
}

void TUdcMWPPreview::StartPreview() {
  vcl::HandleEvent([this] {
    if (OnPrintPreview) OnPrintPreview(this);
  });
  if (!memoWriter_) return;
  pageCount_ = memoWriter_->PageCount();
  currentPage_ = memoWriter_->PageOfCaret();
  Render();
  vcl::HandleEvent([this] {
    if (OnPrintPreviewEnd) OnPrintPreviewEnd(this);
  });
}

void TUdcMWPPreview::ClosePreview() {
  vcl::HandleEvent([this] {
    if (OnPreviewClose) OnPreviewClose(this);
  });
}

void TUdcMWPPreview::NextPage() {
  if (memoWriter_) pageCount_ = memoWriter_->PageCount();  // the document may have grown
  if (currentPage_ < pageCount_) {
    ++currentPage_;
    Render();
  }
}

void TUdcMWPPreview::PreviousPage() {
  if (memoWriter_) pageCount_ = memoWriter_->PageCount();
  currentPage_ = std::min(currentPage_, std::max(1, pageCount_ + 1));
  if (currentPage_ > 1) {
    --currentPage_;
    Render();
  }
}

void TUdcMWPPreview::Render() {
  ++renderCount_;
  view_->update();
}

QWidget* TUdcMWPPreview::ClientWidget() const { return view_; }

}  // namespace mwp
