/*
 * Holds the values passed in automation calls, converts between their types and runs a call on an
 * object. The As methods switch on the stored type and throw EVariantError when there is no
 * conversion; text goes through ParseInt32 or ParseNumber. A Param carries one argument, by value
 * or as a reference the server can write to. detail::Invoke ties these together: it looks up the
 * member, runs it, and copies string references back once the call has succeeded.
 */
#include "platform/ole/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/ole/dispatch.h"

namespace ole {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string FormatDouble(double d) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 gives "0.1", and 1e20 gives
  // "1e+20".
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// Rounds half to even and checks the 32-bit range.
bool DoubleToInt32(double d, int32_t& out) {
  if (!std::isfinite(d)) return false;
  // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so 2147483647.4 still
  // fits while 2147483647.5 does not.
  double r = std::nearbyint(d);  // default rounding mode: half to even
  if (r < -2147483648.0 || r > 2147483647.0) return false;
  out = static_cast<int32_t>(r);
  return true;
}

}  // namespace

// Accepts leading blanks, one sign, then decimal digits or $ and hex digits. Anything after the
// digits fails, even a blank, and out is left untouched on failure.
bool ParseInt32(std::string_view text, int32_t& out) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return false;
  int64_t value = 0;
  if (text[i] == '$') {
    ++i;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
      int h = HexDigit(text[i]);
      if (h < 0) return false;
      value = value * 16 + h;
      // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
      if (value > 0xFFFFFFFFLL) return false;
    }
    // Hexadecimal spells the 32-bit pattern: $FFFFFFFF is -1.
    auto bits = static_cast<uint32_t>(value);
    int32_t v = static_cast<int32_t>(bits);
    // Negated as unsigned because negating the smallest int32_t would overflow: -$80000000 stays
    // -2147483648, and -$FFFFFFFF is 1.
    out = negative ? static_cast<int32_t>(0u - bits) : v;
    return true;
  }
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // One more than the largest int32_t is let through here so that "-2147483648" can parse;
    // without the minus sign the range test below rejects it.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ParseNumber(std::string_view text, double& out) {
  int32_t i32;
  // Tried first so that hex text works here too: "$10" gives 16. Larger decimals such as
  // "3000000000" fail here and go on to strtod.
  if (ParseInt32(text, i32)) {
    out = i32;
    return true;
  }
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string s(text.substr(i));
  if (s.empty()) return false;
  // strtod accepts hex floats, "inf" and "nan": admit only plain decimals.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
  char* end = nullptr;
  // strtod sets errno only on a range error, so an old value has to be cleared first.
  errno = 0;
  double d = std::strtod(s.c_str(), &end);
  // The character filter still admits text such as "1.5.2"; strtod stops at the second point, and
  // the leftover makes it fail.
  if (end == s.c_str() || *end != '\0' || errno == ERANGE) return false;
  out = d;
  return true;
}

Variant::Variant(DispatchPtr obj) {
  // A null pointer is not stored, so the result does not have the type Object.
  if (obj) v_ = std::move(obj);
}

Variant Variant::Null() {
  Variant v;
  v.v_ = NullTag{};
  return v;
}

// Casts the index of the stored alternative, so the order of Type and the order of the
// alternatives in v_ must match.
Variant::Type Variant::type() const { return static_cast<Type>(v_.index()); }

bool Variant::AsBool() const {
  switch (type()) {
    case Type::Empty: return false;
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<int32_t>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    case Type::Text: {
      const std::string& s = std::get<std::string>(v_);
      // The words are tried before numbers; other text is true when it parses to a nonzero number,
      // so "0.0" is false.
      if (EqualsNoCase(s, "true")) return true;
      if (EqualsNoCase(s, "false")) return false;
      double d;
      if (!ParseNumber(s, d)) throw EVariantError();
      return d != 0.0;
    }
    default: throw EVariantError();
  }
}

int32_t Variant::AsInt() const {
  switch (type()) {
    case Type::Empty: return 0;
    // True is -1 as a number, here and in AsDouble and CompareWith, but 1 is not what a caller
    // gets.
    case Type::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Type::Int: return std::get<int32_t>(v_);
    case Type::Double: {
      int32_t r;
      if (!DoubleToInt32(std::get<double>(v_), r)) throw EVariantError();
      return r;
    }
    case Type::Text: {
      int32_t r;
      // Text must be a whole number: "2.5" throws, although a Double of 2.5 converts to 2.
      if (!ParseInt32(std::get<std::string>(v_), r)) throw EVariantError();
      return r;
    }
    default: throw EVariantError();
  }
}

double Variant::AsDouble() const {
  switch (type()) {
    case Type::Empty: return 0.0;
    case Type::Bool: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Type::Int: return std::get<int32_t>(v_);
    case Type::Double: return std::get<double>(v_);
    case Type::Text: {
      double d;
      if (!ParseNumber(std::get<std::string>(v_), d)) throw EVariantError();
      return d;
    }
    default: throw EVariantError();
  }
}

std::string Variant::AsString() const {
  switch (type()) {
    case Type::Empty: return {};
    case Type::Bool: return std::get<bool>(v_) ? "True" : "False";
    case Type::Int: return std::to_string(std::get<int32_t>(v_));
    case Type::Double: return FormatDouble(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    default: throw EVariantError();
  }
}

const DispatchPtr& Variant::AsObject() const {
  if (type() != Type::Object) throw EOleError("Variant does not reference an OLE object");
  return std::get<DispatchPtr>(v_);
}

int Variant::CompareWith(int32_t i) const {
  double d;
  switch (type()) {
    // Empty sorts below each integer, even negative ones, although AsInt turns it into 0.
    case Type::Empty: return -1;
    case Type::Bool: d = std::get<bool>(v_) ? -1.0 : 0.0; break;
    case Type::Int: d = std::get<int32_t>(v_); break;
    case Type::Double: d = std::get<double>(v_); break;
    case Type::Text:
      if (!ParseNumber(std::get<std::string>(v_), d)) throw EVariantError();
      break;
    default: throw EVariantError();
  }
  return d < i ? -1 : (d > i ? 1 : 0);
}

// Compares type and value without conversion, so Int 1 and Double 1.0 are not equal.
bool Variant::operator==(const Variant& other) const { return v_ == other.v_; }

Param Param::ByValue(Variant v) {
  Param p;
  p.mode_ = Mode::Value;
  p.value_ = std::move(v);
  return p;
}

Param Param::IntRef(int32_t& var) {
  Param p;
  p.mode_ = Mode::IntRef;
  p.intRef_ = &var;
  return p;
}

Param Param::StrRef(std::string& var) {
  Param p;
  p.mode_ = Mode::StrRef;
  p.strRef_ = &var;
  // The server reads and writes this copy; the caller's string changes only in CopyBack. An IntRef
  // has no copy, so Set writes to the caller's variable at once.
  p.strCopy_ = var;
  return p;
}

Variant Param::value() const {
  switch (mode_) {
    case Mode::IntRef: return Variant(*intRef_);
    case Mode::StrRef: return Variant(strCopy_);
    default: return value_;
  }
}

void Param::Set(const Variant& v) {
  switch (mode_) {
    case Mode::IntRef:
      try {
        *intRef_ = v.AsInt();
      } catch (const EVariantError&) {
        throw EOleSysError(DISP_E_TYPEMISMATCH);
      }
      break;
    case Mode::StrRef:
      try {
        strCopy_ = v.AsString();
      } catch (const EVariantError&) {
        throw EOleSysError(DISP_E_TYPEMISMATCH);
      }
      break;
    // Setting a by-value parameter is silently ignored.
    default: break;
  }
}

void Param::CopyBack() {
  if (mode_ == Mode::StrRef) *strRef_ = strCopy_;
}

namespace detail {

Variant Invoke(const Variant& target, std::string_view member, std::span<Param> params,
               bool resultWanted) {
  // A reference into target, so target has to stay alive and unchanged during the call.
  const DispatchPtr& obj = target.AsObject();
  int32_t id = obj->GetIDOfName(member);
  if (id == DISPID_UNKNOWN)
    throw EOleError("Method '" + std::string(member) + "' not supported by OLE object");
  Variant result;
  try {
    result = obj->Invoke(id, resultWanted ? CallKind::MethodOrPropertyGet : CallKind::Method, params);
  } catch (const EOleError&) {
    // Passed on unchanged to keep its type and code; the next handler would match it too, since
    // EOleError derives from std::exception.
    throw;
  } catch (const std::exception& e) {
    // A server that lets another exception out still reports its text.
    throw EOleException(e.what());
  } catch (...) {
    throw EOleSysError(E_UNEXPECTED);
  }
  // Reached only when the call succeeded: after an exception the caller's strings are unchanged,
  // while integers already set keep their new values.
  for (Param& p : params) p.CopyBack();
  if (!resultWanted) return Variant();
  return result;
}

}  // namespace detail

}  // namespace ole
