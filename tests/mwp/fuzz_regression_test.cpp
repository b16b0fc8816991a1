// Documents found by fuzzing the writers, kept as tests: whatever the text
// and fonts hold, Rich Text stays well-formed and reads back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "platform/mwp/internal.h"
#include "support.h"

using namespace mwp;
using mwptest::Quote;
using mwptest::RunCommand;

namespace {

// Groups balance (escaped braces aside) and nothing follows the last one.
bool BalancedRtf(const std::string& rtf) {
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      if (--depth < 0) return false;
      if (depth == 0 && rtf.substr(i) != "}\n") return false;
    }
  }
  return depth == 0;
}

struct OddText {
  const char* name;
  std::string font;
  std::string text;
  std::string readBack;  // what unrtf shows of it
};

void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }

class OddTextTest : public ::testing::TestWithParam<OddText> {};

TEST_P(OddTextTest, RichTextStaysWellFormedAndReadsBack) {
  const OddText& c = GetParam();
  TUdcMWPStandard doc{nullptr};
  doc.SetCurrentFontName(c.font);
  doc.InsertText(c.text);
  doc.SetFooter(c.text);
  const std::string rtf = WriteRtf(doc);
  EXPECT_TRUE(BalancedRtf(rtf)) << rtf;
  for (char ch : rtf) ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << rtf;
  // Each font table entry "{\fN\fnil NAME;}" ends at its first ';'.
  for (size_t at = rtf.find("\\fnil "); at != std::string::npos; at = rtf.find("\\fnil ", at + 1))
    EXPECT_EQ(rtf.compare(rtf.find(';', at), 2, ";}"), 0) << rtf.substr(at, 40);

  QTemporaryDir dir;
  const std::string path = dir.filePath("odd.rtf").toStdString();
  doc.SaveToFile(path, sfRichText);
  const std::string shown = RunCommand("unrtf --text " + Quote(path) + " 2>/dev/null");
  EXPECT_NE(shown.find(c.readBack), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OddTextTest,
    ::testing::Values(
        // A ';' ends a font name in the font table: it used to cut the
        // table entry short and leave the rest of the name in the text.
        OddText{"SemicolonInFontName", "Evil;Font", "plain words", "plain words"},
        OddText{"Braces", "Arial", "{open} } { \\par }", "{open} } { \\par }"},
        OddText{"Backslashes", "Arial", "C:\\dir\\file\\", "C:\\dir\\file\\"},
        OddText{"ControlCharacters", "Arial", std::string("a\x01\x02\x1b" "b\x7f" "c", 7), "ab"},
        OddText{"InvalidUtf8", "Arial", "ok \xff\xfe\xc3 end", "end"},
        OddText{"LongRunOfBraces", "Arial", std::string(5000, '{'), std::string(5000, '{')}),
    [](const ::testing::TestParamInfo<OddText>& p) { return std::string(p.param.name); });

}  // namespace
