// The real program, started as a user starts it, on an X display: its main
// window appears and File > Exit ends it with exit code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ProgramBinary, StartsShowsItsWindowAndExitsWithZero) {
  const fs::path binary = fs::path(TESSIVAR_BINARY_DIR) / "tessivar";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  const bool haveDisplay = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  if (!haveDisplay && !OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to find and close the window";

  const fs::path script = fs::temp_directory_path() / "tessivar-binary-test.sh";
  {
    std::ofstream out(script);
    // The hang guards (timeout) only stop a program that never shows or
    // never ends; the exit code of the program is the script's.
    out << "unset QT_QPA_PLATFORM\n"
        << "cd '" << binary.parent_path().string() << "' || exit 90\n"
        << "timeout 60 ./tessivar & pid=$!\n"
        << "wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^ACT! Tessivar$' | "
           "head -1)\n"
        << "if [ -z \"$wid\" ]; then kill $pid; exit 91; fi\n"
        << "xdotool windowfocus --sync $wid key --clearmodifiers alt+f x\n"
        << "wait $pid\n";
  }
  const std::string command =
      haveDisplay ? "sh '" + script.string() + "'"
                  : "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script.string() + "'";
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  fs::remove(script);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 91) << "the window \"ACT! Tessivar\" did not appear";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
