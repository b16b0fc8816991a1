// Driving the program's windows from tests, headless.
//
// Modal windows: queue what to do when the next window of a class becomes
// modal, then trigger the command that opens it. The action runs inside the
// window's modal loop, after it was shown and activated, and must close it:
//
//   vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
//     vcltest::Type(f, "E_Username", "Chris");
//     vcltest::Press(f, "OKBtn");
//   });
//   OpenDatabase("/tmp/db.dbf");
//
// Each input helper below (Key, Type, Press, Click, ...) is one message:
// after it, the innermost modal window closes if its ModalResult was set,
// as a modal loop does after every message. A modal window with nothing
// queued for it fails the test and is closed (so nothing hangs); so is a
// window still open after its action.
//
// Message boxes are answered without being shown: a MessageRecorder
// records them and answers queued buttons (else the first button). A box
// while no recorder exists fails the test. File dialogs are answered by
// AnswerOpenDialog / CancelOpenDialog; a dialog with no answer queued fails
// the test and is cancelled.
//
// Keys are real Qt key events, sent to the widget that has the focus, so
// that the forms' dialog keys and the controls' own key handling run as
// they do for a user.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace vcltest {

// ---------------------------------------------------------------- modal windows

using ModalAction = std::function<void(vcl::TForm&)>;
// Queues action for the next window of class className (its ClassName())
// that becomes modal. Actions for one class run in the order queued.
void OnNextModal(const std::string& className, ModalAction action);
// Actions queued and not used yet.
int PendingModalActions();
// The classes of the windows that became modal, in order, since the test
// started (or since ClearModalLog).
const std::vector<std::string>& ModalLog();
int ModalCount(const std::string& className);
void ClearModalLog();

// ---------------------------------------------------------------- message boxes

class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // The button (vcl::mrYes, ...) for the next box; without one the box's
  // first button is pressed (OK, Yes).
  void Answer(int button);
  const std::vector<vcl::MessageRecord>& Boxes() const { return boxes_; }
  int Count() const { return static_cast<int>(boxes_.size()); }
  // The texts of the boxes in order.
  std::vector<std::string> Texts() const;
  const vcl::MessageRecord& Last() const;
  void Clear() { boxes_.clear(); }

 private:
  std::vector<vcl::MessageRecord> boxes_;
  std::vector<int> answers_;
  vcl::MessageHook previous_;
};

// ---------------------------------------------------------------- file dialogs

// What a file dialog was set to when it ran.
struct FileDialogRecord {
  bool Save = false;
  std::string Title, Filter, DefaultExt, InitialDir, FileName;
  int FilterIndex = 0;
  vcl::TOpenOptions Options = 0;
};
// The next file dialog chooses path (kept as given).
void AnswerOpenDialog(const std::string& path);
// The next file dialog is cancelled.
void CancelOpenDialog();
int PendingFileDialogAnswers();
// Every file dialog run since the test started.
const std::vector<FileDialogRecord>& FileDialogLog();

// ---------------------------------------------------------------- controls and keys

// The component of that name owned by owner or, at any depth, by one of
// its components; nullptr when there is none or it is not a T.
template <class T>
T* FindControl(vcl::TComponent& owner, const std::string& name) {
  if (auto* c = dynamic_cast<T*>(owner.FindComponent(name))) return c;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (T* c = FindControl<T>(*owner.Components(i), name)) return c;
  return nullptr;
}
// As FindControl, failing the test (and throwing) when it is missing.
vcl::TControl& Control(vcl::TComponent& owner, const std::string& name);

// The control that has the keyboard focus in the form, nullptr for none.
vcl::TControl* Focused(vcl::TForm& f);
// Its name ("" for none).
std::string FocusedName(vcl::TForm& f);

// Presses and releases a key (virtual key code, e.g. vcl::VK_TAB or 'A')
// on the widget that has the focus in f (the form itself when none has).
void Key(vcl::TForm& f, uint16_t vk, vcl::TShiftState shift = 0);
// The same, sent to the control's widget.
void KeyTo(vcl::TControl& c, uint16_t vk, vcl::TShiftState shift = 0);
// Types text character by character into the focused widget of f.
void TypeText(vcl::TForm& f, const std::string& text);
// Gives the named control the focus, then types text into it.
void Type(vcl::TForm& f, const std::string& name, const std::string& text);
// Clicks the named control with the left mouse button (a button, a check
// box, ...).
void Press(vcl::TForm& f, const std::string& name);
// Mouse clicks on a control at a point of its client area (default: its
// middle). A control that is not showing cannot be clicked: the test fails.
void Click(vcl::TControl& c, int x = -1, int y = -1);
void DblClick(vcl::TControl& c, int x = -1, int y = -1);
// Handles the pending events, deferred deletions (Release) included.
void ProcessEvents();

// A fixture that checks, at its end, that every queued modal action and
// file dialog answer was used.
class VclTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

}  // namespace vcltest
