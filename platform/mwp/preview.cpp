/*
 * Shows a document's pages on screen as a scrollable grid that begins at the current page.
 * TUdcMWPPreview holds the state, such as zoom, grid and page, and PreviewView reads it through
 * owner_ whenever it lays out or paints. Pages are painted into cached images by the same
 * Pagination::PaintPage that printing uses. Commands and edits come from the document through
 * callbacks set in SetMemoWriter. Scroll ranges depend on that state, so the bars are laid out
 * again before their values are set.
 */
#include "platform/mwp/preview.h"

#include <QChildEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/mwp/internal.h"

namespace mwp {

namespace {

constexpr int kGap = 12;          // around and between pages
constexpr int kShadow = 4;        // the page's drop shadow
constexpr int kLineStep = 20;     // arrow keys and one wheel notch / 3
// Images take 4 bytes a pixel, so a page of 816 x 1056 needs about 3.4 million bytes and some 58
// of them fit.
constexpr qint64 kCacheBytes = 192LL * 1024 * 1024;

// Everything besides the text that changes how a page looks.
struct PageLook {
  // A new setting that alters a page's appearance must be added here and in CheckLook, or old
  // images stay on screen. CheckLook fills the fields by position, so their order counts.
  int zoom = 0;
  double pixelRatio = 0, dpi = 0;
  bool margins = false;
  // Compared by address, not by content. Changes to the text reach the cache through the listener
  // set in SetMemoWriter.
  const Pagination* pages = nullptr;
  std::string header, footer;
  bool headerOnFirst = false, footerOnFirst = false, numbering = false, useHeader = false, useFooter = false;
  int numberAlign = 0;
  float headerMargin = 0, footerMargin = 0;
  vcl::TFont headerFont, footerFont, numberFont;
  bool operator==(const PageLook&) const = default;
};

}  // namespace

// Draws the preview's page grid below any toolbar placed on the preview and
// scrolls it. Page images are kept per look (zoom, margins, document) so
// scrolling only copies images; only pages in sight are drawn.
class PreviewView : public QWidget {
 public:
  // Runs while the owner's base class is still being built, so it may store the owner pointer but
  // not read the owner's fields.
  explicit PreviewView(TUdcMWPPreview* owner) : owner_(owner) {
    setFocusPolicy(Qt::ClickFocus);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* b : {hbar_, vbar_}) {
      b->hide();
      b->setSingleStep(kLineStep);
      b->setFocusPolicy(Qt::NoFocus);
      QObject::connect(b, &QScrollBar::valueChanged, this, [this] { update(); });
    }
  }

  QScrollBar* hbar_;
  QScrollBar* vbar_;

  // Places the scroll bars for the current grid and view size.
  void Relayout() {
    const int top = TopInset();
    const QRect area(0, top, width(), std::max(0, height() - top));
    const QSize content = ContentSize();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = false, needV = false;
    // With an area of 500 x 400, bars 16 wide and content of 490 x 450, the first pass needs only
    // the vertical bar. That leaves 484 across, so the second pass adds the horizontal one and the
    // third changes nothing.
    for (int i = 0; i < 3; ++i) {  // a bar takes room the other may then need
      needH = content.width() > area.width() - (needV ? extent : 0);
      needV = content.height() > area.height() - (needH ? extent : 0);
    }
    viewport_ = QRect(area.left(), area.top(), std::max(0, area.width() - (needV ? extent : 0)),
                      std::max(0, area.height() - (needH ? extent : 0)));
    hbar_->setGeometry(viewport_.left(), viewport_.top() + viewport_.height(), viewport_.width(), extent);
    vbar_->setGeometry(viewport_.left() + viewport_.width(), viewport_.top(), extent, viewport_.height());
    // A bar that is not needed gets the range 0 to 0, which also returns its value to 0;
    // wheelEvent takes a maximum of 0 to mean that there is nothing to scroll.
    hbar_->setRange(0, needH ? content.width() - viewport_.width() : 0);
    vbar_->setRange(0, needV ? content.height() - viewport_.height() : 0);
    hbar_->setPageStep(std::max(1, viewport_.width()));
    vbar_->setPageStep(std::max(1, viewport_.height()));
    // isHidden is the bar's own state even while the whole preview is invisible, which isVisible
    // would not tell. The test avoids needless show and hide calls, since Relayout also runs on
    // each paint.
    if (hbar_->isHidden() == needH) hbar_->setVisible(needH);
    if (vbar_->isHidden() == needV) vbar_->setVisible(needV);
  }

  // Runs change and scrolls so that the point at the view's centre stays there.
  void KeepCentre(const std::function<void()>& change) {
    // The bars may lag behind the present state, so they are brought up to date before the centre
    // is measured.
    Relayout();
    const QSize before = ContentSize();
    const double fx = Fraction(hbar_->value(), viewport_.width(), before.width());
    const double fy = Fraction(vbar_->value(), viewport_.height(), before.height());
    change();
    // The new ranges must be in place before the values. With a view of 400 and content growing
    // from 1000 to 2000, a value of 300 means a centre of 0.5 and becomes 800; the old range would
    // have cut that to 600.
    Relayout();
    const QSize after = ContentSize();
    hbar_->setValue(static_cast<int>(std::lround(fx * after.width() - viewport_.width() / 2.0)));
    vbar_->setValue(static_cast<int>(std::lround(fy * after.height() - viewport_.height() / 2.0)));
    update();
  }

  void ResetScroll() {
    Relayout();
    hbar_->setValue(0);
    vbar_->setValue(0);
    // Setting a bar that already stands at 0 sends no signal, so the repaint is asked for here.
    update();
  }

  void ClearCache() {
    // The byte count must be reset with the map, as TrimCache goes by the count alone.
    cache_.clear();
    cacheBytes_ = 0;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The layout is worked out afresh at each paint, so a changed page size or page count is
    // picked up here at the latest.
    Relayout();
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    TUdcMWPStandard* doc = owner_->memoWriter_;
    if (!doc || owner_->pageCount_ == 0 || viewport_.isEmpty()) return;
    // Must come before the first PageImage call, or images of an earlier look would be shown.
    CheckLook(*doc);
    const QSizeF size = PageSizeOnScreen();
    const QSize content = ContentSize();
    // Narrower than the view: centred across; otherwise scrolled. The grid
    // always starts at the view's top, as a page does on paper.
    const double ox = viewport_.left() + (content.width() <= viewport_.width()
                                              ? (viewport_.width() - content.width()) / 2.0
                                              : -hbar_->value());
    const double oy = viewport_.top() - vbar_->value();
    p.setClipRect(viewport_);
    std::vector<int> shown;
    // Pages run across first and then down: from page 3 in a grid of 2 x 2 the rows are 3, 4 and
    // 5, 6. Once past the last page the number stays there, so the remaining rows end at once too.
    int page = owner_->currentPage_;
    for (int row = 0; row < owner_->pagesDown_; ++row) {
      for (int col = 0; col < owner_->pagesAcross_; ++col, ++page) {
        if (page > owner_->pageCount_) break;
        const QRectF at(ox + kGap + col * (size.width() + kGap), oy + kGap + row * (size.height() + kGap),
                        size.width(), size.height());
        // The shadow is part of the test, so a page of which only the shadow is in sight still
        // gets drawn.
        if (!at.adjusted(0, 0, kShadow, kShadow).intersects(QRectF(viewport_))) continue;
        p.fillRect(at.translated(kShadow, kShadow), Qt::black);
        p.drawImage(at.topLeft(), PageImage(*doc, page, size));
        shown.push_back(page);
      }
    }
    TrimCache(shown);
  }

  void resizeEvent(QResizeEvent*) override { Relayout(); }
  void showEvent(QShowEvent*) override { Relayout(); }

  void wheelEvent(QWheelEvent* e) override {
    const QPoint d = e->angleDelta();
    const bool horizontal = (e->modifiers() & Qt::ShiftModifier) || (d.y() == 0 && d.x() != 0);
    const int delta = d.y() != 0 ? d.y() : d.x();
    QScrollBar* bar = horizontal ? hbar_ : vbar_;
    // An ignored event goes on to the parent, which may scroll in its place.
    if (bar->maximum() == 0 || delta == 0) {
      e->ignore();
      return;
    }
    // One notch is an angle of 120, which moves the view by 3 * 20 = 60 pixels; finer wheels move
    // it in proportion.
    bar->setValue(bar->value() - delta * 3 * kLineStep / 120);
    e->accept();
  }

  void keyPressEvent(QKeyEvent* e) override {
    // The bars limit each step to their range. Other keys return early and are left to QWidget, so
    // they are not accepted here; WantsKey must name the same keys as this switch.
    switch (e->key()) {
      case Qt::Key_Up: vbar_->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case Qt::Key_Down: vbar_->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case Qt::Key_PageUp: vbar_->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case Qt::Key_PageDown: vbar_->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case Qt::Key_Left: hbar_->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case Qt::Key_Right: hbar_->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
  }

  // Toolbars on the preview take room at its top: follow their size and
  // visibility.
  void childEvent(QChildEvent* e) override {
    // The child may still be under construction when this event comes, so nothing is asked of it
    // beyond being a widget.
    if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
    QWidget::childEvent(e);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Relayout itself moves and shows the two bars, so reacting to them would call it again from
    // within. The parent test leaves out widgets that have since moved elsewhere but still carry
    // the filter.
    if (watched != hbar_ && watched != vbar_ && watched->parent() == this &&
        (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::Resize ||
         e->type() == QEvent::Move)) {
      Relayout();
      update();
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  struct CachedPage {
    QImage image;
    quint64 used = 0;
  };

  // Tells where the view's centre lies in the content, from 0 to 1. Content that fits the view is
  // taken as centred.
  static double Fraction(int value, int view, int content) {
    if (content <= 0 || content <= view) return 0.5;
    return (value + view / 2.0) / content;
  }

  // Takes the lowest bottom edge, not a sum of heights, since stacked toolbars each have their own
  // Top: bars at 0 to 28 and 28 to 50 give 50.
  int TopInset() const {
    int top = 0;
    for (int i = 0; i < owner_->ControlCount(); ++i) {
      vcl::TControl* c = owner_->Controls(i);
      if (c->Visible() && c->Align() == vcl::alTop) top = std::max(top, c->Top() + c->Height());
    }
    return top;
  }

  // Turns layout units of kScreenDpi to the inch into screen units. At 150 percent on a screen of
  // exactly kScreenDpi this is 1.5.
  double Scale() const { return owner_->zoom_ / 100.0 * logicalDpiX() / kScreenDpi; }

  // Uses the same inches times kScreenDpi as Pagination, so a page painted with Scale() fills its
  // image exactly.
  QSizeF PageSizeOnScreen() const {
    const TUdcMWPStandard* doc = owner_->memoWriter_;
    if (!doc) return {};
    return QSizeF(doc->PageWidth() * kScreenDpi, doc->PageHeight() * kScreenDpi) * Scale();
  }

  // The grid's size: the cells that hold pages, with the gaps around them.
  QSize ContentSize() const {
    if (!owner_->memoWriter_ || owner_->pageCount_ == 0) return {0, 0};
    // With 10 pages, page 8 current and a grid of 2 x 2, three pages remain. They take 2 columns
    // and (3 + 1) / 2 = 2 rows; pages 800 wide then make the content 2 * 812 + 12 = 1636 across.
    const int pages = std::clamp(owner_->pageCount_ - owner_->currentPage_ + 1, 1,
                                 owner_->pagesAcross_ * owner_->pagesDown_);
    const int cols = std::min(pages, owner_->pagesAcross_);
    const int rows = (pages + owner_->pagesAcross_ - 1) / owner_->pagesAcross_;
    const QSizeF size = PageSizeOnScreen();
    return QSize(static_cast<int>(std::ceil(cols * (size.width() + kGap) + kGap)),
                 static_cast<int>(std::ceil(rows * (size.height() + kGap) + kGap)));
  }

  // Drops the cached images when anything that shapes a page has changed.
  void CheckLook(const TUdcMWPStandard& doc) {
    const TPrintingInfo& info = doc.PrintingInfo();
    PageLook now{owner_->zoom_, devicePixelRatioF(), static_cast<double>(logicalDpiX()), owner_->showMargins_,
                 &doc.Pages(), doc.Header(), doc.Footer(), doc.HeaderOnFirst(), doc.FooterOnFirst(),
                 doc.PageNumbering(), info.UseHeader, info.UseFooter, static_cast<int>(doc.PageNumberAlignment()),
                 doc.HeaderMargin(), doc.FooterMargin(), doc.HeaderFont(), doc.FooterFont(),
                 doc.PageNumberFont()};
    if (now == look_) return;
    // The whole cache goes at once, because the images are keyed by page number only and carry no
    // look of their own.
    ClearCache();
    look_ = std::move(now);
  }

  const QImage& PageImage(const TUdcMWPStandard& doc, int page, QSizeF size) {
    // A page not seen before gets an entry with a null image and is painted below. The returned
    // reference stays valid while other pages are added, as a map does not move its entries;
    // TrimCache erases some only after painting.
    CachedPage& c = cache_[page];
    c.used = ++clock_;
    if (!c.image.isNull()) return c.image;
    const double ratio = devicePixelRatioF();
    QImage img(QSize(static_cast<int>(std::ceil(size.width() * ratio)),
                     static_cast<int>(std::ceil(size.height() * ratio))),
               QImage::Format_RGB32);
    // Text is measured for this screen; the image must claim the same resolution.
    img.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
    // With the ratio set, the painter and drawImage both work in logical units, so Scale() need
    // not include it.
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    {
      // This block ends the painter before the image is measured and moved into the cache.
      const Pagination& pages = doc.Pages();
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      const double scale = Scale();
      p.scale(scale, scale);
      p.setClipRect(QRectF(QPointF(0, 0), pages.PageSize()));
      const TPrintingInfo& info = doc.PrintingInfo();
      pages.PaintPage(p, page, info.UseHeader, info.UseFooter);
      if (owner_->showMargins_) {
        // A pen of width 0 stays one pixel wide at any zoom.
        p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        p.drawRect(pages.TextRect());
      }
    }
    // Counts pages actually painted; a page served from the cache returns earlier and leaves the
    // count alone.
    ++owner_->pageImageCount_;
    cacheBytes_ += img.sizeInBytes();
    c.image = std::move(img);
    return c.image;
  }

  // Keeps the cache within its budget, dropping the least recently shown
  // pages first and never one in sight.
  void TrimCache(const std::vector<int>& shown) {
    // Runs after painting, so the budget can be exceeded for a while. If the pages in sight alone
    // are over it, the search finds nothing to drop and the loop ends by the return.
    while (cacheBytes_ > kCacheBytes) {
      auto oldest = cache_.end();
      for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (std::find(shown.begin(), shown.end(), it->first) == shown.end() &&
            (oldest == cache_.end() || it->second.used < oldest->second.used))
          oldest = it;
      if (oldest == cache_.end()) return;
      cacheBytes_ -= oldest->second.image.sizeInBytes();
      cache_.erase(oldest);
    }
  }

  TUdcMWPPreview* owner_;
  // The part of the view left for pages, without toolbars and scroll bars. Relayout sets it, so it
  // holds only after that has run.
  QRect viewport_;
  PageLook look_;
  std::map<int, CachedPage> cache_;
  qint64 cacheBytes_ = 0;
  // Counts image requests and stamps each cached page, so the smallest stamp marks the one longest
  // unused.
  quint64 clock_ = 0;
};

TUdcMWPPreview::TUdcMWPPreview(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new PreviewView(this)), view_(static_cast<PreviewView*>(Widget())) {}

// Detaches from the document while view_ still exists. Otherwise the document would keep callbacks
// that hold a dangling this.
TUdcMWPPreview::~TUdcMWPPreview() { SetMemoWriter(nullptr); }

// The old document loses its listener and command handler before the new one gets them, so only
// one document at a time drives the preview. Setting the same document again changes nothing.
void TUdcMWPPreview::SetMemoWriter(TUdcMWPStandard* doc) {
  if (doc == memoWriter_) return;
  if (memoWriter_) {
    memoWriter_->RemoveListener(this);
    memoWriter_->SetPreviewCommand({});
  }
  memoWriter_ = doc;
  view_->ClearCache();
  if (memoWriter_) {
    // The document's preview commands are carried out here, through Command.
    memoWriter_->SetPreviewCommand([this](TPreviewCommandKind c, int v) { Command(c, v); });
    // An edited document is drawn afresh.
    memoWriter_->AddListener(
        this,
        [this] {
          // PageLook holds no text, so CheckLook would not notice an edit; the images have to be
          // dropped here.
          view_->ClearCache();
          view_->update();
        },
        [this] {
          // Forgets the document without calling it, so neither a later SetMemoWriter nor the
          // destructor reaches for it again.
          memoWriter_ = nullptr;
          pageCount_ = 0;
          view_->ClearCache();
        });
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

// Several pages across put the zoom back to 100, but returning to one column keeps the zoom as it
// is. SetZoom leaves the grid alone, so a grid can still be zoomed afterwards.
void TUdcMWPPreview::SetPagesAcross(int n) {
  pagesAcross_ = std::clamp(n, 1, 4);
  if (pagesAcross_ > 1) zoom_ = 100;
  view_->ResetScroll();
}

void TUdcMWPPreview::SetPagesDown(int n) {
  pagesDown_ = std::clamp(n, 1, 4);
  if (pagesDown_ > 1) zoom_ = 100;
  view_->ResetScroll();
}

void TUdcMWPPreview::SetZoom(int percent) {
  // The zoom is changed inside the callback because KeepCentre must measure the centre with the
  // old one. Values outside 50 to 400 are pulled to the nearer limit.
  view_->KeepCentre([&] { zoom_ = std::clamp(percent, 50, 400); });
}

void TUdcMWPPreview::SetShowMargins(bool v) {
  showMargins_ = v;
  // A repaint is enough, since showMargins_ is part of PageLook and CheckLook then drops the
  // images.
  view_->update();
}

void TUdcMWPPreview::SetCurrentPage(int page) {
  const int before = currentPage_;
  // With no pages counted yet the upper limit is 1, so the page becomes 1. Naming the page already
  // shown keeps the scroll position.
  currentPage_ = std::clamp(page, 1, std::max(1, pageCount_));
  if (currentPage_ != before) view_->ResetScroll();
  view_->update();
}

void TUdcMWPPreview::StartPreview() {
  // The event comes before the test for a document, so its handler can still assign one. Without a
  // document the end event is not raised.
  vcl::HandleEvent([this] {
    if (OnPrintPreview) OnPrintPreview(this);
  });
  if (!memoWriter_) return;
  // Count and page must be set before Render, whose layout depends on both.
  pageCount_ = memoWriter_->PageCount();
  currentPage_ = memoWriter_->PageOfCaret();
  view_->ClearCache();
  Render();
  vcl::HandleEvent([this] {
    if (OnPrintPreviewEnd) OnPrintPreviewEnd(this);
  });
}

// Only raises the event; hiding the preview is up to its handler.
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
  // The document may have shrunk. With page 9 current and 4 pages left, the limit of 5 and the
  // step back lead to page 4, the new last one; page 3 of 4 goes to 2 as usual.
  if (memoWriter_) pageCount_ = memoWriter_->PageCount();
  currentPage_ = std::min(currentPage_, std::max(1, pageCount_ + 1));
  if (currentPage_ > 1) {
    --currentPage_;
    Render();
  }
}

// A new current page (or a new start) is shown from its top-left corner.
void TUdcMWPPreview::Render() {
  // Counts how often the start or a page step placed the view anew; zooming and scrolling do not
  // count.
  ++renderCount_;
  view_->ResetScroll();
}

int TUdcMWPPreview::ScrollX() const { return view_->hbar_->value(); }
int TUdcMWPPreview::ScrollY() const { return view_->vbar_->value(); }

void TUdcMWPPreview::ScrollTo(int x, int y) {
  // Brings the ranges up to date first, as the bars cut x and y to them.
  view_->Relayout();
  view_->hbar_->setValue(x);
  view_->vbar_->setValue(y);
}

// Lays out first, so the answer fits the present zoom and page even before a repaint, and holds
// while the preview itself is hidden.
bool TUdcMWPPreview::HorzScrollBarShown() const {
  view_->Relayout();
  return !view_->hbar_->isHidden();
}

bool TUdcMWPPreview::VertScrollBarShown() const {
  view_->Relayout();
  return !view_->vbar_->isHidden();
}

// These are the keys that PreviewView::keyPressEvent scrolls with; the two lists must stay alike.
bool TUdcMWPPreview::WantsKey(uint16_t key, vcl::TShiftState) const {
  return key == vcl::VK_UP || key == vcl::VK_DOWN || key == vcl::VK_LEFT || key == vcl::VK_RIGHT ||
         key == vcl::VK_PRIOR || key == vcl::VK_NEXT;
}

QWidget* TUdcMWPPreview::ClientWidget() const { return view_; }

}  // namespace mwp
