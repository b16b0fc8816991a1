// StrToInt on arbitrary text: it answers or raises EConvertError with the
// text quoted exactly; StrToIntDef agrees with it; whatever it accepts is
// a number in the accepted form, and every integer survives IntToStr.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vcl/sysutils.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The accepted form, read independently: blanks, a sign, decimal digits or
// '$' and hexadecimal digits, nothing else.
bool LooksLikeInteger(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool accepted = false;
  int32_t value = 0;
  try {
    value = vcl::StrToInt(text);
    accepted = true;
  } catch (const vcl::EConvertError& e) {
    // The message is a C string: it ends at a NUL of the text.
    const std::string expected = "'" + text + "' is not a valid integer value";
    fuzz::Check(e.Message() == expected.substr(0, expected.find('\0')), "error text");
  }
  fuzz::Check(vcl::StrToIntDef(text, 7) == (accepted ? value : 7), "StrToIntDef disagrees");
  fuzz::Check(!accepted || LooksLikeInteger(text), "accepted a text of another form");
  if (accepted) fuzz::Check(vcl::StrToInt(vcl::IntToStr(value)) == value, "IntToStr round trip");

  if (size >= 4) {
    fuzz::Input in(data, size);
    const int32_t v = in.Int32();
    fuzz::Check(vcl::StrToInt(vcl::IntToStr(v)) == v, "IntToStr round trip of any integer");
    fuzz::Check(vcl::StrToInt("  " + vcl::IntToStr(v)) == v, "leading blanks");
  }
  return 0;
}
