/*
 * Decides whether a text may be stored and offers byte-level helpers for UTF-8 and ASCII letter
 * case. TextProblem is the combined check and calls IsValidUtf8 last; the functions keep no state.
 */
#include "platform/actserver/text.h"

#include "platform/actserver/database.h"

namespace actserver {

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    char32_t cp;
    // C0 and C1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF: E0 80 80 gives 0 and ED A0 80
    // gives D800, while E2 82 AC gives 20AC and passes.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::optional<std::string> TextProblem(std::string_view s) {
  if (s.size() > kMaxTextBytes)
    return "is longer than " + std::to_string(kMaxTextBytes) + " bytes (" + std::to_string(s.size()) + ")";
  // NUL is valid UTF-8, so it needs a check of its own.
  if (s.find('\0') != std::string_view::npos) return "contains a NUL character";
  if (!IsValidUtf8(s)) return "is not valid UTF-8";
  return std::nullopt;
}

std::string AsciiUpper(std::string_view s) {
  std::string r(s);
  // Bytes of multi-byte characters lie outside a to z and stay unchanged.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace actserver
