// The text of the automation error a call raises, or "(no error)".
#pragma once

#include <functional>
#include <string>

#include "platform/ole/dispatch.h"

inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ole::EOleError& e) {
    return e.what();
  }
  return "(no error)";
}
