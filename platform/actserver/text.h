// Text checks shared by the database and its tools.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace actserver {

// Why a text cannot be stored ("is not valid UTF-8", "is longer than 4096
// bytes", "contains a NUL character"), or nothing when it is fine.
std::optional<std::string> TextProblem(std::string_view s);
bool IsValidUtf8(std::string_view s);
// Characters (code points) of valid UTF-8.
size_t Utf8Length(std::string_view s);
// Upper-/lower-cases the letters A to Z only.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);

}  // namespace actserver
