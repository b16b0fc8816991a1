// A main window over the recording fake server, with message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "browser/Password.h"
#include "browser/maindd.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "tests/support/fake_actserver.h"
#include "tests/support/vcltest.h"

inline fake::Field FakeField(int32_t id, std::string label) {
  fake::Field f;
  f.id = id;
  f.label = std::move(label);
  return f;
}

// A mouse click on a grid cell, as the user makes it.
inline void ClickGridCell(vcl::TStringGrid& grid, int col, int row) {
  auto* viewport = static_cast<QAbstractScrollArea*>(grid.Widget())->viewport();
  const vcl::TRect r = grid.CellRect(col, row);
  const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
}

// The program's globals as they are at start.
inline void ResetProgramGlobals() {
  ActDatabase = ole::Variant();
  LogonCancelled = false;
  UserName.clear();
  UserPassword.clear();
  PopupHasRemarks = false;
  vcl::Screen->SetCursor(vcl::crDefault);
}

class MainWindowTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    ResetProgramGlobals();
    CreateMainWindow();
  }
  void TearDown() override {
    vcltest::ProcessEvents();
    delete F_Main;
    F_Main = nullptr;
    vcltest::ProcessEvents();
    ResetProgramGlobals();
    VclTest::TearDown();
  }
  // Not the application's main window, so that closing it in a test does
  // not end the test program's application.
  void CreateMainWindow() {
    F_Main = vcl::NewForm<TF_Main>(nullptr);
    server.Clear();
  }
  // File > Open choosing path.
  void OpenByMenu(const std::string& path) {
    vcltest::AnswerOpenDialog(path);
    F_Main->m_Open->Click();
  }
  // Answers the next logon dialog.
  static void LogonWith(const std::string& user, const std::string& password,
                        const std::string& button = "OKBtn") {
    vcltest::OnNextModal("TF_Password", [=](vcl::TForm& f) {
      vcltest::Type(f, "E_Username", user);
      vcltest::Type(f, "E_Password", password);
      vcltest::Press(f, button);
    });
  }
  std::vector<std::string> Tail(size_t n) const {
    auto m = server.Members();
    return {m.end() - static_cast<long>(std::min(n, m.size())), m.end()};
  }

  fake::Server server;
  vcltest::MessageRecorder boxes;
};
