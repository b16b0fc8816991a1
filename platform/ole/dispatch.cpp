/*
 * Provides the server side of automation calls and the table of creatable classes. CreateOleObject
 * finds a factory by lower-cased ProgID and wraps its object in a Variant; a call then goes from
 * GetIDOfName to Invoke, which hands the member function an Args view of the caller's parameters.
 * Failures leave as EOleError or a derived type where this code converts them.
 */
#include "platform/ole/dispatch.h"

#include <cstdio>
#include <map>

namespace ole {

namespace {

struct Registry {
  std::map<std::string, ClassFactory, std::less<>> classes;  // lower-case ProgID
  bool initialized = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::string EOleSysError::TextFor(uint32_t code) {
  switch (code) {
    case E_UNEXPECTED: return "Catastrophic failure";
    case E_FAIL: return "Unspecified error";
    case CO_E_CLASSSTRING: return "Invalid class string";
    case DISP_E_BADPARAMCOUNT: return "Invalid number of parameters";
    case DISP_E_TYPEMISMATCH: return "Type mismatch";
    case DISP_E_MEMBERNOTFOUND: return "Member not found";
    default: {
      char buf[32];
      // Padded to eight digits: code 5 gives "OLE error 00000005".
      std::snprintf(buf, sizeof buf, "OLE error %.8X", code);
      return buf;
    }
  }
}

EOleSysError::EOleSysError(uint32_t code) : EOleError(TextFor(code)), code_(code) {}

void Args::Expect(size_t n) const {
  if (params_.size() != n) throw EOleSysError(DISP_E_BADPARAMCOUNT);
}

int32_t Args::Int(size_t i) const {
  try {
    // The index is not checked, so a member calls Expect before reading its arguments.
    return params_[i].value().AsInt();
  } catch (const EVariantError&) {
    throw EOleSysError(DISP_E_TYPEMISMATCH);
  }
}

std::string Args::Text(size_t i) const {
  try {
    return params_[i].value().AsString();
  } catch (const EVariantError&) {
    throw EOleSysError(DISP_E_TYPEMISMATCH);
  }
}

void AutomationObject::AddMember(std::string name, Member fn) {
  // The id is the member's index. Adding a name again points it to the new function, while the old
  // one keeps its slot so that other ids stay valid.
  ids_[AsciiLower(name)] = static_cast<int32_t>(members_.size());
  members_.push_back(std::move(fn));
}

int32_t AutomationObject::GetIDOfName(std::string_view name) {
  auto it = ids_.find(AsciiLower(name));
  return it == ids_.end() ? DISPID_UNKNOWN : it->second;
}

Variant AutomationObject::Invoke(int32_t dispid, CallKind, std::span<Param> params) {
  // Also catches DISPID_UNKNOWN, which is -1.
  if (dispid < 0 || static_cast<size_t>(dispid) >= members_.size())
    throw EOleSysError(DISP_E_MEMBERNOTFOUND);
  Args args(params);
  return members_[static_cast<size_t>(dispid)](args);
}

void RegisterClass(const std::string& progid, ClassFactory factory) {
  registry().classes[AsciiLower(progid)] = std::move(factory);
}

void UnregisterClass(std::string_view progid) {
  auto& c = registry().classes;
  auto it = c.find(AsciiLower(progid));
  if (it != c.end()) c.erase(it);
}

bool IsClassRegistered(std::string_view progid) {
  return registry().classes.count(AsciiLower(progid)) != 0;
}

void OleInitialize() { registry().initialized = true; }
bool OleInitialized() { return registry().initialized; }

Variant CreateOleObject(std::string_view progid) {
  OleInitialize();
  auto& c = registry().classes;
  auto it = c.find(AsciiLower(progid));
  if (it == c.end()) throw EOleSysError(CO_E_CLASSSTRING);
  DispatchPtr obj;
  try {
    obj = it->second();
  } catch (const EOleError&) {
    // Must come before the std::exception handler, which would replace the error's type and lose
    // its code.
    throw;
  } catch (const std::exception& e) {
    throw EOleException(e.what());
  }
  // A factory that returns null counts as a failure, so callers do not get an empty Variant.
  if (!obj) throw EOleSysError(E_UNEXPECTED);
  return Variant(std::move(obj));
}

}  // namespace ole
