// Conversions and comparison of automation values.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"

using ole::Variant;

namespace {

// One table row. An empty optional is an expected outcome of its own: that conversion has to throw
// EVariantError.
struct Conversion {
  const char* what;
  Variant value;
  std::optional<bool> asBool;  // nullopt: the conversion fails
  std::optional<int32_t> asInt;
  std::optional<std::string> asString;
};

// Adds nothing to AutomationObject; it only gives the table an object to hold, for which all three
// conversions have to throw.
class DummyObject : public ole::AutomationObject {};

// googletest finds this by argument-dependent lookup and names a failing row by its label rather
// than by a dump of its bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.what; }

// True converts to -1, not 1. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Text may be a number without fitting an integer: "2147483648" and "0.5" are true as booleans but
// fail as integers. Leading blanks pass, trailing ones fail.
const Conversion kConversions[] = {
    {"empty", Variant(), false, 0, ""},
    {"null", Variant::Null(), std::nullopt, std::nullopt, std::nullopt},
    {"true", Variant(true), true, -1, "True"},
    {"false", Variant(false), false, 0, "False"},
    {"zero", Variant(int32_t{0}), false, 0, "0"},
    {"negative", Variant(int32_t{-7}), true, -7, "-7"},
    {"int max", Variant(INT32_MAX), true, INT32_MAX, "2147483647"},
    {"int min", Variant(INT32_MIN), true, INT32_MIN, "-2147483648"},
    {"double 2.5 rounds to even", Variant(2.5), true, 2, "2.5"},
    {"double 3.5 rounds to even", Variant(3.5), true, 4, "3.5"},
    {"double -2.5", Variant(-2.5), true, -2, "-2.5"},
    {"double 0", Variant(0.0), false, 0, "0"},
    {"double beyond 32 bits", Variant(3e9), true, std::nullopt, "3000000000"},
    {"text true any case", Variant("TrUe"), true, std::nullopt, "TrUe"},
    {"text false", Variant("FALSE"), false, std::nullopt, "FALSE"},
    {"text number", Variant("42"), true, 42, "42"},
    {"text zero", Variant("0"), false, 0, "0"},
    {"text leading blanks and sign", Variant("  -12"), true, -12, "  -12"},
    {"text plus sign", Variant("+5"), true, 5, "+5"},
    {"text hex", Variant("$1F"), true, 31, "$1F"},
    {"text hex all bits", Variant("$FFFFFFFF"), true, -1, "$FFFFFFFF"},
    {"text trailing blank", Variant("12 "), std::nullopt, std::nullopt, "12 "},
    {"text trailing letters", Variant("12ab"), std::nullopt, std::nullopt, "12ab"},
    {"text fraction", Variant("0.5"), true, std::nullopt, "0.5"},
    {"text int overflow", Variant("2147483648"), true, std::nullopt, "2147483648"},
    {"text int min", Variant("-2147483648"), true, INT32_MIN, "-2147483648"},
    {"empty text", Variant(""), std::nullopt, std::nullopt, ""},
    {"text word", Variant("yes"), std::nullopt, std::nullopt, "yes"},
    {"lone dollar", Variant("$"), std::nullopt, std::nullopt, "$"},
    {"object", Variant(ole::DispatchPtr(std::make_shared<DummyObject>())), std::nullopt,
     std::nullopt, std::nullopt},
};

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantConversion, FollowsTheTable) {
  const Conversion& c = GetParam();
  // Tests whether a result is expected, not its value: an expected false still takes the EXPECT_EQ
  // branch.
  if (c.asBool)
    EXPECT_EQ(c.value.AsBool(), *c.asBool);
  else
    EXPECT_THROW(c.value.AsBool(), ole::EVariantError);
  if (c.asInt)
    EXPECT_EQ(c.value.AsInt(), *c.asInt);
  else
    EXPECT_THROW(c.value.AsInt(), ole::EVariantError);
  if (c.asString)
    EXPECT_EQ(c.value.AsString(), *c.asString);
  else
    EXPECT_THROW(c.value.AsString(), ole::EVariantError);
}

INSTANTIATE_TEST_SUITE_P(All, VariantConversion, ::testing::ValuesIn(kConversions),
                         [](const ::testing::TestParamInfo<Conversion>& i) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "double
                           // 2.5 rounds to even" becomes double_2_5_rounds_to_even. Labels
                           // differing only in punctuation would collide. The cast keeps isalnum
                           // defined for negative char values.
                           for (const char* p = i.param.what; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(VariantConversion, FailureText) {
  try {
    Variant::Null().AsInt();
    FAIL();
  } catch (const ole::EVariantError& e) {
    EXPECT_STREQ(e.what(), "Invalid variant type conversion");
  }
}

struct Comparison {
  Variant value;
  int32_t with;
  int sign;  // -1, 0, 1; 2: fails
};

// Comparison does not go through AsInt: "1.5" is below 2 and 2.5 above it, and an empty value
// sorts below even INT32_MIN although it converts to 0. True counts as -1, so it is less than 0.
TEST(VariantCompare, WithInteger) {
  const Comparison cases[] = {
      {Variant(int32_t{3}), 2, 1},    {Variant(int32_t{2}), 2, 0},   {Variant(int32_t{1}), 2, -1},
      {Variant("3"), 2, 1},           {Variant(" 2"), 2, 0},         {Variant("1.5"), 2, -1},
      {Variant("$10"), 16, 0},        {Variant(), INT32_MIN, -1},    {Variant(), 0, -1},
      {Variant(true), -1, 0},         {Variant(true), 0, -1},        {Variant(false), 0, 0},
      {Variant(2.5), 2, 1},           {Variant("abc"), 2, 2},        {Variant(""), 0, 2},
      {Variant::Null(), 2, 2},
  };
  for (const Comparison& c : cases) {
    // Null is sorted out first because its AsString throws, which would end the test before the
    // comparison ran.
    SCOPED_TRACE(c.value.IsEmpty() ? std::string("empty") : c.value.IsNull() ? std::string("null")
                                                                                : c.value.AsString());
    if (c.sign == 2) {
      EXPECT_THROW(c.value.CompareWith(c.with), ole::EVariantError);
      continue;
    }
    int r = c.value.CompareWith(c.with);
    // Brings the result to -1, 0 or 1, since only its sign matters: 5 gives 1 - 0 = 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST(VariantParse, StrToIntRules) {
  int32_t v = 0;
  EXPECT_TRUE(ole::ParseInt32("\t 7", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(ole::ParseInt32("-$10", v));
  EXPECT_EQ(v, -16);
  // Nine hex digits need 33 bits here, one more than fit.
  EXPECT_FALSE(ole::ParseInt32("$100000000", v));
  EXPECT_FALSE(ole::ParseInt32("-", v));
  EXPECT_FALSE(ole::ParseInt32("1 2", v));
  double d = 0;
  EXPECT_TRUE(ole::ParseNumber("1e3", d));
  EXPECT_EQ(d, 1000.0);
  // strtod would take both this and the hex form below, so ParseNumber has to be stricter.
  EXPECT_FALSE(ole::ParseNumber("inf", d));
  EXPECT_FALSE(ole::ParseNumber("0x10", d));
}

}  // namespace
