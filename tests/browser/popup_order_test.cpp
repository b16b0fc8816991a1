// The order in which the popup list window shows a field's entries.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "browser/Popup.h"

namespace {

// Probes for the indexes 0, 1, 2, ... with these values (remarks derived).
std::vector<PopupRow> Probes(const std::vector<std::string>& values) {
  std::vector<PopupRow> p;
  for (size_t i = 0; i < values.size(); ++i)
    p.push_back({values[i], values[i].empty() ? "" : "r" + std::to_string(i), std::to_string(i)});
  return p;
}

struct OrderCase {
  const char* name;
  std::vector<std::string> values;                       // by index
  std::vector<std::pair<std::string, std::string>> rows;  // value, index
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class PopupOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PopupOrder, BothBuildsGiveTheListedRows) {
  const OrderCase& c = GetParam();
  std::vector<PopupRow> probes = Probes(c.values);
  for (const auto& rows : {OrderPopupRows(probes), InsertPopupRows(probes)}) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const PopupRow& r : rows) {
      got.emplace_back(r.Value, r.Index);
      // Each row's three cells stay together.
      if (!r.Value.empty()) {
        EXPECT_EQ(r.Remark, "r" + r.Index);
      }
    }
    EXPECT_EQ(got, c.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupOrder,
    ::testing::Values(
        OrderCase{"CaseOnlyDuplicatesInReverseIndexOrder",
                  {"pear", "Apple", "banana", "apple", ""},
                  {{"apple", "3"}, {"Apple", "1"}, {"banana", "2"}, {"pear", "0"}}},
        OrderCase{"EmptyValuesLeaveNoGap", {"b", "", "a", "", "c"}, {{"a", "2"}, {"b", "0"}, {"c", "4"}}},
        OrderCase{"FirstIndexEmptyLeavesOneEmptyRowLast",
                  {"", "pear", "", "Apple", "apple"},
                  {{"apple", "4"}, {"Apple", "3"}, {"pear", "1"}, {"", ""}}},
        OrderCase{"NoProbes", {}, {{"", ""}}},
        OrderCase{"NoEntries", {"", "", ""}, {{"", ""}}},
        OrderCase{"OneEntryAtIndexZero", {"only", ""}, {{"only", "0"}}},
        // Only a to z are upper-cased; other bytes compare as unsigned
        // values: '_' (0x5F) comes after the letters, UTF-8 after ASCII,
        // and a text comes after its own beginning.
        OrderCase{"UnsignedBytesAfterUpperCasing",
                  {"_x", "\xC3\xA9t\xC3\xA9", "zebra", "Ab", "a", "A1"},
                  {{"a", "4"}, {"A1", "5"}, {"Ab", "3"}, {"zebra", "2"}, {"_x", "0"},
                   {"\xC3\xA9t\xC3\xA9", "1"}}}),
    [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

// Random lists full of case-only duplicates and empty values: the sort and
// the row-by-row insertion agree row for row.
TEST(PopupOrderRandom, SortAgreesWithInsertion) {
  std::mt19937 rng(20261219);
  const std::vector<std::string> words{"apple", "Apple", "APPLE", "aPPle", "b", "B", "", "",
                                       "ab",    "Ab",    "a",     "_",     "z", "Zz", "\xC3\xA9"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> values(std::uniform_int_distribution<size_t>(0, 60)(rng));
    for (auto& v : values) v = words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)];
    std::vector<PopupRow> probes = Probes(values);
    ASSERT_EQ(OrderPopupRows(probes), InsertPopupRows(probes)) << "round " << round;
  }
}

}  // namespace
