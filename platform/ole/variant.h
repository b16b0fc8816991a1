// Automation values and late-bound calls.
//
// A Variant holds one of: empty, null, Boolean, 32-bit integer, double, text
// (UTF-8) or an automation object. Results of automation calls arrive as
// Variants and are converted where they are used.
//
// Conversion table ("fails" raises EVariantError "Invalid variant type
// conversion"):
//
//   from      | AsBool                  | AsInt                      | AsString
//   ----------+-------------------------+----------------------------+-------------------
//   empty     | false                   | 0                          | ""
//   null      | fails                   | fails                      | fails
//   Boolean   | itself                  | true -1, false 0           | "True" / "False"
//   integer   | true when not 0         | itself                     | decimal digits
//   double    | true when not 0         | rounded half to even;      | shortest form with
//             |                         | fails outside 32 bits      | 15 significant digits
//   text      | "true"/"false" in any   | leading blanks, a sign,    | itself
//             | letter case, else as a  | decimal digits or `$` hex; |
//             | number: true when not 0;| nothing trailing; fails    |
//             | fails when no number    | otherwise or on overflow   |
//   object    | fails                   | fails                      | fails
//
// CompareWith(int): a text is compared as a number (and fails when it is
// none); empty is less than every number; true counts as -1 and false as 0;
// null and objects fail.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ole {

class IDispatch;
using DispatchPtr = std::shared_ptr<IDispatch>;

// "Invalid variant type conversion".
class EVariantError : public std::runtime_error {
 public:
  EVariantError() : std::runtime_error("Invalid variant type conversion") {}
};

class Variant {
 public:
  enum class Type { Empty, Null, Bool, Int, Double, Text, Object };

  Variant() = default;
  Variant(bool b) : v_(b) {}
  Variant(int32_t i) : v_(i) {}
  Variant(double d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(DispatchPtr obj);
  static Variant Null();

  Type type() const;
  bool IsEmpty() const { return type() == Type::Empty; }
  bool IsNull() const { return type() == Type::Null; }
  bool IsObject() const { return type() == Type::Object; }

  bool AsBool() const;
  int32_t AsInt() const;
  double AsDouble() const;
  std::string AsString() const;
  // The object held; throws EOleError "Variant does not reference an OLE
  // object" for anything else.
  const DispatchPtr& AsObject() const;

  // <0, 0 or >0 as this value is less than, equal to or greater than i.
  int CompareWith(int32_t i) const;

  bool operator==(const Variant& other) const;

  // Late-bound calls. The member name is looked up anew at each call,
  // without regard to letter case. Arguments are positional: an int32_t or a
  // text passes by value, ByRef(variable) passes the caller's variable.
  //
  // Call: a method call whose result is wanted (may be served as a property
  // read when there are no arguments).  Exec: a method call, no result.
  //
  //   ActDatabase.Call("Contact").Call("Fields").Call("Label", ByRef(id))
  template <class... A>
  Variant Call(std::string_view member, A&&... args) const;
  template <class... A>
  void Exec(std::string_view member, A&&... args) const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  std::variant<std::monostate, NullTag, bool, int32_t, double, std::string, DispatchPtr> v_;
};

// One argument as the server sees it. By value: `value` holds it. By
// reference to an integer: the caller's own variable, read and written in
// place. By reference to a string: a copy that is written back to the
// caller's variable after a successful call.
class Param {
 public:
  enum class Mode { Value, IntRef, StrRef };

  static Param ByValue(Variant v);
  static Param IntRef(int32_t& var);
  static Param StrRef(std::string& var);

  Mode mode() const { return mode_; }
  bool byRef() const { return mode_ != Mode::Value; }
  Variant value() const;
  // Server side: change the argument. A by-value argument ignores it.
  void Set(const Variant& v);

  // The dispatch machinery copies a by-reference string back.
  void CopyBack();

 private:
  Mode mode_ = Mode::Value;
  Variant value_;
  int32_t* intRef_ = nullptr;
  std::string* strRef_ = nullptr;
  std::string strCopy_;
};

template <class T>
struct RefArg {
  T& var;
};
inline RefArg<int32_t> ByRef(int32_t& v) { return {v}; }
inline RefArg<std::string> ByRef(std::string& v) { return {v}; }

namespace detail {
inline Param MakeParam(RefArg<int32_t> r) { return Param::IntRef(r.var); }
inline Param MakeParam(RefArg<std::string> r) { return Param::StrRef(r.var); }
inline Param MakeParam(const Variant& v) { return Param::ByValue(v); }
inline Param MakeParam(int32_t v) { return Param::ByValue(Variant(v)); }
// Without this a Boolean or a double would silently arrive as an integer.
// Only these exact types: other integer types still pass as integers.
template <class T>
  requires std::same_as<T, bool> || std::same_as<T, double>
inline Param MakeParam(T v) {
  return Param::ByValue(Variant(v));
}
inline Param MakeParam(const std::string& v) { return Param::ByValue(Variant(v)); }
inline Param MakeParam(const char* v) { return Param::ByValue(Variant(v)); }

Variant Invoke(const Variant& target, std::string_view member, std::span<Param> params,
               bool resultWanted);
}  // namespace detail

template <class... A>
Variant Variant::Call(std::string_view member, A&&... args) const {
  std::vector<Param> params;
  params.reserve(sizeof...(A));
  (params.push_back(detail::MakeParam(std::forward<A>(args))), ...);
  return detail::Invoke(*this, member, params, true);
}

template <class... A>
void Variant::Exec(std::string_view member, A&&... args) const {
  std::vector<Param> params;
  params.reserve(sizeof...(A));
  (params.push_back(detail::MakeParam(std::forward<A>(args))), ...);
  detail::Invoke(*this, member, params, false);
}

// Text-to-number rules shared by the conversions: leading blanks, an
// optional sign, decimal digits or `$` followed by hexadecimal digits,
// nothing trailing. Returns false when the text is no such number or does
// not fit 32 bits.
bool ParseInt32(std::string_view text, int32_t& out);
// The same, also allowing a decimal fraction and exponent (for Boolean and
// comparison).
bool ParseNumber(std::string_view text, double& out);

}  // namespace ole
