// Conversions and exceptions of the class library's run-time support.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// The class library's base exception: its text is Message().
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};

// The silent exception: it ends a handler without a message.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A text that is not a number, or a number out of range.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An operation not allowed in the object's current state
// ("Cannot make a visible window modal").
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Decimal or '$'-hexadecimal integer: leading blanks and a sign are
// accepted, nothing may follow the digits. Fails with EConvertError
// "'<text>' is not a valid integer value", the text as given.
int32_t StrToInt(std::string_view s);
// As StrToInt, but gives def instead of failing.
int32_t StrToIntDef(std::string_view s, int32_t def);
std::string IntToStr(int64_t v);
// Letters a to z become A to Z; every other character is kept.
std::string UpperCase(std::string_view s);
// Letters A to Z become a to z; every other character is kept.
std::string LowerCase(std::string_view s);
// Blanks and control characters removed at both ends.
std::string Trim(std::string_view s);

}  // namespace vcl
