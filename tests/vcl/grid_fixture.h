// Hosts a string grid in a plain top-level control and drives it with
// synthetic mouse and key events, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "platform/vcl/grids.h"

namespace gridtest {

// Puts a string grid into a host window and sends it Qt events, so that a test can act as a user
// without a real mouse or keyboard. Mouse events go to the scroll area's viewport, whose
// coordinates CellRect shares, and key events go to the grid's own widget. They are sent, not
// posted, so the grid has handled them when a helper returns.
class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<vcl::TWinControl>(nullptr, new QWidget);
    host->SetBounds(0, 0, 500, 400);
    grid = new vcl::TStringGrid(host.get());
    grid->SetParent(host.get());
    host->Show();
  }
  // The grid was created with the host as its owner, so the grid pointer must not be used after
  // this.
  void TearDown() override { host.reset(); }

  // Unchecked cast: it holds only while the grid's widget is a scroll area.
  QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(grid->Widget()); }
  QWidget* Viewport() const { return Area()->viewport(); }

  // Mouse at client (viewport) coordinates.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF local(x, y);
    const QPointF global = Viewport()->mapToGlobal(local);
    // Qt reports the buttons still held after the event, so a release carries none.
    QMouseEvent e(type, local, global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  void Press(int x, int y) { Mouse(QEvent::MouseButtonPress, x, y); }
  void Release(int x, int y) { Mouse(QEvent::MouseButtonRelease, x, y); }
  void Drag(int x, int y) { Mouse(QEvent::MouseMove, x, y); }
  void ClickAt(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // The middle of a cell's rectangle.
  void ClickCell(int col, int row) {
    const vcl::TRect r = grid->CellRect(col, row);
    ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sends the press only; no key release follows.
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(grid->Widget(), &e);
  }

  // The viewport as painted now.
  QImage Render() const { return Viewport()->grab().toImage(); }

  std::unique_ptr<vcl::TWinControl> host;
  vcl::TStringGrid* grid = nullptr;
};

inline uint32_t Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

}  // namespace gridtest
