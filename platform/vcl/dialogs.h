// Message boxes. Every message box of the program and of the platform
// layers goes through MessageBox, so that tests can record the boxes
// instead of showing them (SetMessageHook).
#pragma once

#include <functional>
#include <string>

namespace vcl {

enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

// Buttons and icons of a message box (combinable as the platform's flags).
enum : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
};

struct MessageRecord {
  std::string Caption;
  std::string Text;
  unsigned Flags = 0;  // buttons | icon
};

// Shows a modal message box; returns the button pressed (mrOk, mrYes, ...).
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Tests: answer message boxes without showing them. The hook returns the
// button to press. An empty hook restores real boxes.
using MessageHook = std::function<int(const MessageRecord&)>;
void SetMessageHook(MessageHook hook);

}  // namespace vcl
