// Constant tables that give a code its display text.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

using CodeRow = std::pair<int32_t, const char*>;

// The text of the row holding code, or otherwise when no row does.
template <size_t N>
std::string LookUpCode(const std::array<CodeRow, N>& table, int32_t code, const char* otherwise) {
  auto it = std::find_if(table.begin(), table.end(),
                         [code](const CodeRow& r) { return r.first == code; });
  return it == table.end() ? otherwise : it->second;
}
