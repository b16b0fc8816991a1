/*
 * Drives a print preview by sending it wheel and key events, toolbar clicks and direct scroll
 * calls, then checks offsets, scroll bars, pixels and how often a page had to be drawn. The
 * fixture fills a document, ties preview and toolbar to it and starts the preview, so a test
 * begins on page 1 at 100 %. Sizes rest on a page of 1056 x 816 pixels at that zoom, a 12-pixel
 * gap around it and a toolbar of 69 pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>

#include "support.h"

using namespace mwp;
using namespace mwptest;

namespace {

// A preview with its toolbar across the top, sized as the report window
// sizes it, on a document of several landscape Letter pages.
class PreviewScrollTest : public ::testing::Test {
 protected:
  PreviewScrollTest() {
    preview->SetMemoWriter(doc);
    bar->SetMemoWriter(doc);
    bar->SetButtons({74, 73, 5, 75, 80});
    // As a child aligned to the top, the bar takes 69 of the 327 pixels, which leaves 258 for the
    // pages.
    bar->SetParent(preview);
    bar->SetAlign(vcl::alTop);
    bar->SetHeight(69);
    preview->SetBounds(0, 0, 622, 327);
    doc->SetUpdateDisplay(false);
    for (int i = 0; i < 200; ++i) AddRow(*doc, i);
    doc->SetUpdateDisplay(true);
    doc->SetCaretPosition(0);
    preview->StartPreview();
  }
  // Grabbing paints the widget at once, so the count of page images can be read straight after it.
  QImage Grab() { return preview->Widget()->grab().toImage(); }
  // Qt counts 120 as one wheel notch; a negative delta scrolls towards the end. The event is sent,
  // not posted, so the offsets have changed when this returns.
  void Wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->Widget(), &e);
  }
  void Key(int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(preview->Widget(), &e);
  }
  // Declared first and so destroyed last: the hooks are reset after the owner and the document are
  // gone.
  HookGuard hooks;
  vcl::TComponent owner{nullptr};
  TUdcMWPStandard* doc = new TUdcMWPStandard(&owner);
  TUdcMWPPreview* preview = new TUdcMWPPreview(&owner);
  TUdcToolbar* bar = new TUdcToolbar(&owner);
};

TEST_F(PreviewScrollTest, ScrollBarsShowOnlyWhenThePagesDoNotFit) {
  struct Case {
    int zoom, across, width, height;
    bool horz, vert;
  };
  // A page needs its own size plus 12 pixels on both sides. At 100 % that is 1080 x 840, so a
  // width of 1200 holds it but 327 less the toolbar does not. Two across need 2 * 1056 + 3 * 12 =
  // 2148, more than 1400.
  const Case cases[] = {
      {50, 1, 1400, 1000, false, false},  // 528 x 408 fits a large view
      {100, 1, 622, 327, true, true},     // the report window's size
      {100, 1, 1200, 327, false, true},   // wide enough, too low
      {50, 1, 400, 1000, true, false},    // high enough, too narrow
      {100, 2, 1400, 1000, true, false},  // two pages across no longer fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " across " << c.across << " in " << c.width << "x"
                                    << c.height);
    preview->SetBounds(0, 0, c.width, c.height);
    preview->SetPagesAcross(c.across);
    preview->SetZoom(c.zoom);
    EXPECT_EQ(preview->HorzScrollBarShown(), c.horz);
    EXPECT_EQ(preview->VertScrollBarShown(), c.vert);
  }
}

TEST_F(PreviewScrollTest, WheelScrollsDownAndShiftWheelAcross) {
  Wheel(-120);
  EXPECT_GT(preview->ScrollY(), 0);
  EXPECT_EQ(preview->ScrollX(), 0);
  const int y = preview->ScrollY();
  Wheel(-120, Qt::ShiftModifier);
  EXPECT_GT(preview->ScrollX(), 0);
  EXPECT_EQ(preview->ScrollY(), y);
  Wheel(120);
  Wheel(120, Qt::ShiftModifier);
  EXPECT_EQ(preview->ScrollX(), 0);
  EXPECT_EQ(preview->ScrollY(), 0);
  Wheel(120);  // already at the top
  EXPECT_EQ(preview->ScrollY(), 0);
}

TEST_F(PreviewScrollTest, ArrowAndPageKeysScroll) {
  Key(Qt::Key_Down);
  const int line = preview->ScrollY();
  EXPECT_GT(line, 0);
  Key(Qt::Key_PageDown);
  EXPECT_GT(preview->ScrollY() - line, line);  // a page is more than a line
  Key(Qt::Key_PageUp);
  Key(Qt::Key_Up);
  EXPECT_EQ(preview->ScrollY(), 0);
  Key(Qt::Key_Right);
  EXPECT_GT(preview->ScrollX(), 0);
  Key(Qt::Key_Left);
  EXPECT_EQ(preview->ScrollX(), 0);
  for (uint16_t k : {vcl::VK_UP, vcl::VK_DOWN, vcl::VK_LEFT, vcl::VK_RIGHT, vcl::VK_PRIOR, vcl::VK_NEXT})
    EXPECT_TRUE(preview->WantsKey(k, 0)) << k;  // not taken by the form's dialog keys
  EXPECT_FALSE(preview->WantsKey(vcl::VK_TAB, 0));
}

TEST_F(PreviewScrollTest, AnotherPageStartsAtTheTopLeft) {
  ASSERT_GE(preview->PageCount(), 3);
  // The order matters: Next goes from page 1 to 2 and Previous back to 1, so the click after the
  // loop has no page to go to and must keep the offset.
  for (int command : {tcNextPage, tcPreviousPage}) {
    preview->ScrollTo(150, 200);
    ASSERT_EQ(preview->ScrollX(), 150);
    bar->ClickButton(command);
    EXPECT_EQ(preview->ScrollX(), 0) << command;
    EXPECT_EQ(preview->ScrollY(), 0) << command;
  }
  preview->ScrollTo(150, 200);
  bar->ClickButton(tcPreviousPage);  // on the first page nothing changes
  EXPECT_EQ(preview->CurrentPage(), 1);
  EXPECT_EQ(preview->ScrollY(), 200);
}

TEST_F(PreviewScrollTest, ZoomKeepsTheCentre) {
  preview->ScrollTo(300, 250);
  preview->SetZoom(200);
  // Doubling the offset alone would give exactly 600. Keeping the centre, about 300 + 311 = 611,
  // moves it to 1222 and the left edge to about 911.
  EXPECT_GT(preview->ScrollX(), 600);  // the same spot, twice as far in
  EXPECT_GT(preview->ScrollY(), 500);
  preview->SetZoom(100);
  EXPECT_NEAR(preview->ScrollX(), 300, 2);
  EXPECT_NEAR(preview->ScrollY(), 250, 2);
}

TEST_F(PreviewScrollTest, ScrollingReusesTheDrawnPages) {
  Grab();
  const int drawn = preview->PageImageCount();
  EXPECT_EQ(drawn, 1);
  // The count grows with each drawing and does not drop at a new zoom, so an unchanged count means
  // the image was reused.
  for (int y : {100, 300, 0}) {
    preview->ScrollTo(y, y);
    Grab();
  }
  EXPECT_EQ(preview->PageImageCount(), drawn);
  preview->SetZoom(75);  // a new zoom draws the page anew
  Grab();
  EXPECT_EQ(preview->PageImageCount(), drawn + 1);
  doc->InsertText("more");  // so does an edit
  Grab();
  EXPECT_EQ(preview->PageImageCount(), drawn + 2);
}

TEST_F(PreviewScrollTest, OnlyPagesInSightAreDrawn) {
  preview->SetPagesAcross(4);  // zoom 100: one page fills the view
  Grab();
  EXPECT_EQ(preview->PageImageCount(), 1);
  // The first page ends at 12 + 1056 = 1068 and the second spans 1080 to 2136. A view from 1168 to
  // 1790 therefore touches the second alone.
  preview->ScrollTo(1056 + 12 + 100, 0);  // the second page only
  Grab();
  EXPECT_EQ(preview->PageImageCount(), 2);
}

TEST_F(PreviewScrollTest, NarrowGridIsCentredBelowTheToolbar) {
  preview->SetBounds(0, 0, 1400, 1000);
  preview->SetZoom(50);  // grid 12 + 528 + 12 wide
  const QImage img = Grab();
  // The page's left edge is at 424 + 12 = 436 and its top at 69 + 12 = 81. The samples lie six
  // pixels to either side of an edge, grey outside and white inside.
  const int left = (1400 - 552) / 2 + 12, y = 69 + 12 + 20;
  EXPECT_EQ(img.pixelColor(left - 6, y), QColor(128, 128, 128));
  EXPECT_EQ(img.pixelColor(left + 6, y), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(left + 528 - 6, y), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(left + 20, 69 + 6), QColor(128, 128, 128));
}

}  // namespace
