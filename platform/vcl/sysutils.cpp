/*
 * Turns text into 32-bit integers and back, and changes case or trims text byte by byte, without
 * regard to locale. Both text-to-integer functions rest on one parser that reports failure as an
 * empty optional, so they differ only in what they do then: one throws with the text as given, the
 * other returns the caller's default.
 */
#include "platform/vcl/sysutils.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace vcl {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal values must fit a signed 32-bit integer; hexadecimal ones are
// read as 32 bits ($FFFFFFFF is -1), as the platform's conversion does.
std::optional<int32_t> Parse(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  }
  // Blanks, a lone sign or a lone '$' end here, so at least one digit is required.
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = hex ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Checked after each digit, so v stays below 2^36 and the 64-bit value cannot wrap, however
    // long the text.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    auto u = static_cast<uint32_t>(v);
    // Negation wraps modulo 2^32: "-$1" becomes $FFFFFFFF, which is -1.
    if (negative) u = 0u - u;
    return static_cast<int32_t>(u);
  }
  // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
  uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (v > limit) return std::nullopt;
  int64_t r = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return static_cast<int32_t>(r);
}

}  // namespace

int32_t StrToInt(std::string_view s) {
  if (auto v = Parse(s)) return *v;
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
  auto v = Parse(s);
  return v ? *v : def;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string Trim(std::string_view s) {
  // The unsigned comparison keeps bytes above 127, which a signed char would make negative and so
  // trim.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace vcl
