// The main of every test program of the class library and of the program's
// windows: headless Qt, the application initialised, the test hooks on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/vcl/forms.h"
#include "tests/support/vcltest.h"

namespace vcltest {
void InstallHooks();
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  vcl::Application->Initialize();
  vcltest::InstallHooks();
  return RUN_ALL_TESTS();
}
