// Shared set-up of the report window tests: a recording fake server behind
// ActDatabase, a main window holding the database caption, and a report
// window owned by it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/maindd.h"
#include "platform/ole/dispatch.h"
#include "report/report.h"
#include "tests/support/fake_actserver.h"
#include "tests/support/vcltest.h"

namespace reporttest {

inline constexpr vcl::TColor kNavy = 0x800000;
inline const std::vector<int> kFieldStops{1008, 3168, 5472, 7200, 8208, 9648};
inline const std::vector<int> kUserStops{2016, 4032, 6048};

inline mwp::RunInfo R(std::string text, int size, unsigned style, vcl::TColor color) {
  return mwp::RunInfo{std::move(text), "Arial", size, style, color};
}

class ReportTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    ActDatabase = ole::CreateOleObject("ACTOLE.Database");
    // Built without its create handler: the test stands in for it.
    F_Main = new TF_Main(nullptr);
    F_Main->L_ACT->SetCaption("/data/act/demo.dbf");
  }
  void TearDown() override {
    delete F_Main;
    F_Main = nullptr;
    F_Report = nullptr;
    ActDatabase = ole::Variant();
    vcltest::ProcessEvents();
    vcltest::VclTest::TearDown();
  }
  // A new report window, as the main window's Report > Preview makes it.
  TF_Report* NewReport() {
    F_Report = vcl::NewForm<TF_Report>(F_Main);
    return F_Report;
  }
  // A new report window, built by its first activation.
  TF_Report* Built() {
    NewReport()->FormActivate(F_Report);
    return F_Report;
  }

  fake::Server server;
};

}  // namespace reporttest
