/*
 * Checks the conversion, text and string list helpers against fixed expectations. A table drives
 * the integer tests: each text goes through the throwing conversion and the one with a default, so
 * the two cannot drift apart. The remaining tests cover changes of case, trimming, and how a list
 * splits and joins lines and reports its changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"

using namespace vcl;

namespace {

// For a text that must be refused, value is not looked at.
struct IntCase {
  const char* text;
  bool ok;
  int32_t value;
};

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrFailsWithTheTextAsGiven) {
  const IntCase& c = GetParam();
  if (c.ok) {
    EXPECT_EQ(StrToInt(c.text), c.value);
    // No valid case has the value 99, so a wrongly used default would show up.
    EXPECT_EQ(StrToIntDef(c.text, 99), c.value);
  } else {
    try {
      StrToInt(c.text);
      FAIL() << "no exception for '" << c.text << "'";
    } catch (const EConvertError& e) {
      // The message quotes the text unaltered, so "12 " keeps its trailing blank.
      EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
    }
    EXPECT_EQ(StrToIntDef(c.text, 99), 99);
  }
}

// Blanks are allowed in front but not behind. A $ marks hexadecimal, which may fill all 32 bits:
// $FFFFFFFF is -1, while the decimal 2147483648 is already too large. The C prefix 0x is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntTest,
    ::testing::Values(IntCase{"0", true, 0}, IntCase{"42", true, 42}, IntCase{"  7", true, 7},
                      IntCase{"-12", true, -12}, IntCase{"+5", true, 5}, IntCase{"$1F", true, 31},
                      IntCase{"$ff", true, 255}, IntCase{"-$10", true, -16}, IntCase{"$FFFFFFFF", true, -1},
                      IntCase{"2147483647", true, 2147483647}, IntCase{"-2147483648", true, INT32_MIN},
                      IntCase{"", false, 0}, IntCase{" ", false, 0}, IntCase{"-", false, 0},
                      IntCase{"$", false, 0}, IntCase{"12 ", false, 0}, IntCase{"1x", false, 0},
                      IntCase{"0x10", false, 0}, IntCase{"2147483648", false, 0},
                      IntCase{"$100000000", false, 0}, IntCase{"1.5", false, 0}, IntCase{"abc", false, 0}));

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(UpperCase("abc xyz-09 ABC"), "ABC XYZ-09 ABC");
  // In UTF-8 the é is the two bytes C3 A9. Neither is a letter from a to z, so both pass through
  // unchanged.
  EXPECT_EQ(UpperCase("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9");  // é stays
  EXPECT_EQ(LowerCase("AbC"), "abc");
  EXPECT_EQ(IntToStr(-123), "-123");
  EXPECT_EQ(Trim("  a b \r\n"), "a b");
}

TEST(TStrings, TextRoundTripsLineBreaks) {
  TStrings s;
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  // Each of the three kinds of line break ends a line, and the one at the very end does not start
  // an empty fifth line.
  s.SetText("one\r\ntwo\nthree\rfour\r\n");
  EXPECT_EQ(s.Items(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(s.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  s.SetText("a\r\n\r\nb");
  EXPECT_EQ(s.Items(), (std::vector<std::string>{"a", "", "b"}));
  s.SetText("");
  EXPECT_EQ(s.Count(), 0);
  // One notification for each SetText, however many lines it brought.
  EXPECT_EQ(changes, 3);
  // Both additions fall inside one update, so together they raise the count only from 3 to 4.
  s.BeginUpdate();
  s.Add("x");
  s.Add("y");
  s.EndUpdate();
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(s.IndexOf("y"), 1);
  // The list holds two strings, so 2 is the first index past its end.
  EXPECT_THROW(s.Strings(2), Exception);
  EXPECT_THROW(s.Delete(-1), Exception);
}

}  // namespace
