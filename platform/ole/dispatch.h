// Automation objects: the dispatch interface, the errors of automation
// calls, the class registry behind CreateOleObject, and a base class that
// makes writing an automation server a matter of listing its members.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/variant.h"

namespace ole {

// Every failure of an automation call is an EOleError (or derived).
// Texts:  "Variant does not reference an OLE object"  (call on a non-object)
//         "Method '%s' not supported by OLE object"    (unknown member)
class EOleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error the server raised, with its own description.
class EOleException : public EOleError {
 public:
  explicit EOleException(const std::string& description, std::string source = {})
      : EOleError(description), source_(std::move(source)) {}
  const std::string& Source() const { return source_; }

 private:
  std::string source_;
};

// An error code without a description: the system's text for the code, or
// "OLE error %.8x".
class EOleSysError : public EOleError {
 public:
  explicit EOleSysError(uint32_t code);
  uint32_t ErrorCode() const { return code_; }
  static std::string TextFor(uint32_t code);

 private:
  uint32_t code_;
};

// Well-known error codes.
inline constexpr uint32_t E_UNEXPECTED = 0x8000FFFFu;
inline constexpr uint32_t E_FAIL = 0x80004005u;
inline constexpr uint32_t CO_E_CLASSSTRING = 0x800401F3u;  // "Invalid class string"
inline constexpr uint32_t DISP_E_BADPARAMCOUNT = 0x8002000Eu;
inline constexpr uint32_t DISP_E_TYPEMISMATCH = 0x80020005u;
inline constexpr uint32_t DISP_E_MEMBERNOTFOUND = 0x80020003u;

enum class CallKind { Method, MethodOrPropertyGet };

inline constexpr int32_t DISPID_UNKNOWN = -1;

class IDispatch {
 public:
  virtual ~IDispatch() = default;
  // The member's id, or DISPID_UNKNOWN. Names match without regard to case.
  virtual int32_t GetIDOfName(std::string_view name) = 0;
  // Runs the member. Throws EOleError (or derived) on failure. Parameters
  // are positional, in the caller's order.
  virtual Variant Invoke(int32_t dispid, CallKind kind, std::span<Param> params) = 0;
};

// Arguments of one call as a server member sees them.
class Args {
 public:
  explicit Args(std::span<Param> params) : params_(params) {}
  size_t size() const { return params_.size(); }
  // Fails with DISP_E_BADPARAMCOUNT unless there are exactly n arguments.
  void Expect(size_t n) const;
  Variant operator[](size_t i) const { return params_[i].value(); }
  // The argument converted; a conversion failure becomes a type mismatch.
  int32_t Int(size_t i) const;
  std::string Text(size_t i) const;
  void Set(size_t i, const Variant& v) { params_[i].Set(v); }
  Param& param(size_t i) { return params_[i]; }

 private:
  std::span<Param> params_;
};

// Base class of a server object: members are registered by name.
class AutomationObject : public IDispatch {
 public:
  using Member = std::function<Variant(Args&)>;

  int32_t GetIDOfName(std::string_view name) override;
  Variant Invoke(int32_t dispid, CallKind kind, std::span<Param> params) override;

 protected:
  void AddMember(std::string name, Member fn);

 private:
  std::map<std::string, int32_t, std::less<>> ids_;  // lower-case name -> id
  std::vector<Member> members_;
};

// Class registry: ProgID -> factory. The factory may throw EOleError (a
// server that fails to start).
using ClassFactory = std::function<DispatchPtr()>;
void RegisterClass(const std::string& progid, ClassFactory factory);
void UnregisterClass(std::string_view progid);
bool IsClassRegistered(std::string_view progid);

// Initialises automation for the GUI thread; further calls do nothing.
void OleInitialize();
bool OleInitialized();

// Creates an object of a registered class. An unknown ProgID fails with
// EOleSysError(CO_E_CLASSSTRING): "Invalid class string".
Variant CreateOleObject(std::string_view progid);

// Lower-cases A to Z only (member names are matched this way).
std::string AsciiLower(std::string_view s);

}  // namespace ole
