/*
 * Lets tests operate windows without a user. InstallHooks diverts modal windows, message boxes and
 * file dialogs to functions here, which take their responses from queues that a test must fill
 * before the window opens. Keys and clicks are sent as Qt events straight to widgets, followed by
 * a check of the modal result. The queues and logs live in one process-wide State, emptied as a
 * test starts, and VclTest::TearDown reports responses left unused.
 */
#include "tests/support/vcltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>
#include <stdexcept>

#include "platform/vcl/keys.h"
#include "platform/vcl/qt_bridge.h"

namespace vcltest {

namespace {

// Modal actions are queued per window class, so the order between different classes is not
// enforced. In fileAnswers an empty optional stands for a cancelled dialog.
struct State {
  std::map<std::string, std::deque<ModalAction>> modal;
  std::vector<std::string> modalLog;
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<FileDialogRecord> fileLog;
  MessageRecorder* recorder = nullptr;
};

State& state() {
  static State s;
  return s;
}

// Takes the place of a user in a modal window: logs it, runs the next action queued for its class
// and makes sure it ends. A window that was not expected, or is left open, fails the test and is
// aborted, so that the run does not hang.
void RunModal(vcl::TForm& f) {
  State& st = state();
  std::string cls = f.ClassName();
  st.modalLog.push_back(cls);
  auto it = st.modal.find(cls);
  if (it == st.modal.end() || it->second.empty()) {
    ADD_FAILURE() << "modal window " << cls << " (\"" << f.Caption()
                  << "\") opened with nothing queued for it; closing it";
    f.AbortModal();
    return;
  }
  // Taken off the queue before it runs, because the action may open another window of the same
  // class, which must get the next entry.
  ModalAction action = std::move(it->second.front());
  it->second.pop_front();
  // Becomes null if the action destroys the window. In that case f may no longer be touched, which
  // is why the function returns early.
  QPointer<QWidget> w = f.Widget();
  action(f);
  if (!w) return;  // the window is gone
  vcl::CheckModalResult();
  // Gives the effects of the action a chance to arrive before the window is judged to be still
  // open.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (w && f.Modal() && f.ModalResult() == 0) {
    ADD_FAILURE() << "modal window " << cls << " still open after its queued action; closing it";
    f.AbortModal();
  }
}

// The default for message boxes, which counts a box as a test failure unless a MessageRecorder is
// in place. It still returns a button so that the calling code can go on.
int RecordBox(const vcl::MessageRecord& r) {
  ADD_FAILURE() << "message box with no MessageRecorder: \"" << r.Caption << "\": " << r.Text;
  // The low four bits select the set of buttons. Higher bits are masked off, so flags of 0x24 are
  // compared as 4.
  switch (r.Flags & 0x0F) {
    case vcl::MB_YESNO:
    case vcl::MB_YESNOCANCEL: return vcl::mrYes;
    default: return vcl::mrOk;
  }
}

std::optional<std::string> AnswerFile(const vcl::TOpenDialog& d) {
  State& st = state();
  FileDialogRecord rec;
  rec.Save = d.IsSaveDialog();
  rec.Title = d.Title();
  rec.Filter = d.Filter();
  rec.DefaultExt = d.DefaultExt();
  rec.InitialDir = d.InitialDir();
  rec.FileName = d.FileName();
  rec.FilterIndex = d.FilterIndex();
  rec.Options = d.Options();
  // Logged before the queue is looked at, so a dialog with no answer appears in the log as well.
  st.fileLog.push_back(rec);
  if (st.fileAnswers.empty()) {
    ADD_FAILURE() << "file dialog \"" << d.Title() << "\" with no answer queued; cancelling it";
    return std::nullopt;
  }
  auto a = st.fileAnswers.front();
  st.fileAnswers.pop_front();
  return a;
}

// Resets the queues at the start of every test.
class ResetListener : public ::testing::EmptyTestEventListener {
  // Runs before the fixture is created, so responses queued in SetUp are kept. The application's
  // terminated state, the cursor and the screen resolution are shared too and would otherwise
  // carry over from the test before.
  void OnTestStart(const ::testing::TestInfo&) override {
    State& st = state();
    st.modal.clear();
    st.modalLog.clear();
    st.fileAnswers.clear();
    st.fileLog.clear();
    vcl::Application->ClearTerminated();
    vcl::Screen->SetCursor(vcl::crDefault);
    vcl::Screen->SetPixelsPerInch(0);
  }
};

QWidget* FocusTarget(vcl::TForm& f) {
  QWidget* w = f.Widget()->focusWidget();
  // Without a focused child the key goes to the window itself.
  return w ? w : f.Widget();
}

void SendKey(QWidget* w, uint16_t vk, vcl::TShiftState shift, QString text) {
  int key = vcl::QtKeyFromVK(vk, shift);
  Qt::KeyboardModifiers mods = vcl::QtModifiersFromShift(shift);
  // Tests for a null string, not an empty one: callers pass QString() to have the text worked out
  // from the key and shift state.
  if (text.isNull()) text = vcl::KeyText(vk, shift);
  QPointer<QWidget> p = w;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  // The press may close and destroy the target, for instance through a default button, and then
  // there is nothing to release the key on.
  if (!p) return;
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// A negative x or y means the middle of that axis, so the two can be chosen separately: x of -1 on
// a control 80 wide clicks at 40.
void SendMouse(vcl::TControl& c, int x, int y, bool dbl) {
  if (!c.Showing()) {
    ADD_FAILURE() << "cannot click " << c.Name() << ": it is not showing";
    return;
  }
  QWidget* w = c.Widget();
  QPoint pt(x < 0 ? w->width() / 2 : x, y < 0 ? w->height() / 2 : y);
  // The event goes where a real click lands: the innermost widget under the
  // point (a scroll area's viewport, say), in that widget's coordinates.
  if (QWidget* inner = w->childAt(pt)) {
    // For a child placed at 20, 10 a click at 25, 14 becomes 5, 4 in its own coordinates.
    pt = inner->mapFrom(w, pt);
    w = inner;
  }
  QPointF local(pt), global(w->mapToGlobal(pt));
  QPointer<QWidget> p = w;
  // The buttons argument is the state after the event, hence NoButton for a release. The pointer
  // is tested before sending because an earlier event may have destroyed the widget.
  auto send = [&](QEvent::Type t, Qt::MouseButtons buttons) {
    if (!p) return;
    QMouseEvent e(t, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(p, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  // Qt reports the second press of a double click as a DblClick event, so the sequence is press,
  // release, double click, release.
  if (dbl) {
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
  }
}

}  // namespace

// Called by the test main.
void InstallHooks() {
  vcl::SetModalHook(RunModal);
  vcl::SetMessageHook(RecordBox);
  vcl::SetFileDialogHook(AnswerFile);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
}

// Actions for one class run in the order they were queued.
void OnNextModal(const std::string& className, ModalAction action) {
  state().modal[className].push_back(std::move(action));
}

// A queue that has been used up stays in the map and adds 0.
int PendingModalActions() {
  int n = 0;
  for (const auto& [cls, q] : state().modal) n += static_cast<int>(q.size());
  return n;
}

const std::vector<std::string>& ModalLog() { return state().modalLog; }

int ModalCount(const std::string& className) {
  int n = 0;
  for (const std::string& c : state().modalLog) n += c == className;
  return n;
}

void ClearModalLog() { state().modalLog.clear(); }

// ---------------------------------------------------------------- MessageRecorder

MessageRecorder::MessageRecorder() {
  previous_ = RecordBox;
  // Replaces the failing default for as long as the recorder lives; since the hook captures this,
  // the destructor has to take it out. Boxes use the queued answers in order, then fall back to
  // Yes or OK as RecordBox does.
  vcl::SetMessageHook([this](const vcl::MessageRecord& r) {
    boxes_.push_back(r);
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    }
    switch (r.Flags & 0x0F) {
      case vcl::MB_YESNO:
      // The casts keep the return type int throughout, as a lambda without a declared type must
      // deduce the same one from each return.
      case vcl::MB_YESNOCANCEL: return static_cast<int>(vcl::mrYes);
      default: return static_cast<int>(vcl::mrOk);
    }
  });
}

MessageRecorder::~MessageRecorder() { vcl::SetMessageHook(previous_); }

void MessageRecorder::Answer(int button) { answers_.push_back(button); }

std::vector<std::string> MessageRecorder::Texts() const {
  std::vector<std::string> t;
  for (const auto& b : boxes_) t.push_back(b.Text);
  return t;
}

// The reference is good until another box is recorded, which may move the stored ones.
const vcl::MessageRecord& MessageRecorder::Last() const {
  if (boxes_.empty()) throw std::logic_error("no message box was shown");
  return boxes_.back();
}

// ---------------------------------------------------------------- file dialogs

void AnswerOpenDialog(const std::string& path) { state().fileAnswers.emplace_back(path); }
// Queues a real answer, unlike an empty queue, which also cancels the dialog but fails the test.
void CancelOpenDialog() { state().fileAnswers.emplace_back(std::nullopt); }
int PendingFileDialogAnswers() { return static_cast<int>(state().fileAnswers.size()); }
const std::vector<FileDialogRecord>& FileDialogLog() { return state().fileLog; }

// ---------------------------------------------------------------- controls and keys

vcl::TControl& Control(vcl::TComponent& owner, const std::string& name) {
  auto* c = FindControl<vcl::TControl>(owner, name);
  if (!c) {
    // Reports the failure and then throws, since there is no control to return a reference to.
    ADD_FAILURE() << "no control named " << name;
    throw std::runtime_error("no control named " + name);
  }
  return *c;
}

vcl::TControl* Focused(vcl::TForm& f) { return f.FocusedControl(); }

std::string FocusedName(vcl::TForm& f) {
  vcl::TControl* c = f.FocusedControl();
  return c ? c->Name() : std::string();
}

void Key(vcl::TForm& f, uint16_t vk, vcl::TShiftState shift) {
  SendKey(FocusTarget(f), vk, shift, QString());
  vcl::CheckModalResult();
}

void KeyTo(vcl::TControl& c, uint16_t vk, vcl::TShiftState shift) {
  // A composite widget may hand its focus to an inner one, which is where a real key would arrive.
  // The focus itself is not moved.
  QWidget* w = c.Widget()->focusProxy() ? c.Widget()->focusProxy() : c.Widget();
  SendKey(w, vk, shift, QString());
  vcl::CheckModalResult();
}

void TypeText(vcl::TForm& f, const std::string& text) {
  for (QChar ch : vcl::Q(text)) {
    uint16_t vk = 0;
    vcl::TShiftState shift = 0;
    char16_t u = ch.unicode();
    // Letters use the code of the capital: 'a' is sent as A without Shift, 'A' as A with it.
    // Characters outside letters, digits and space have no virtual key here and go out under their
    // Unicode value.
    if (u >= 'a' && u <= 'z') vk = static_cast<uint16_t>(u - 'a' + 'A');
    else if (u >= 'A' && u <= 'Z') vk = u, shift = vcl::ssShift;
    else if (u >= '0' && u <= '9') vk = u;
    else if (u == ' ') vk = vcl::VK_SPACE;
    int key = vk ? vcl::QtKeyFromVK(vk, shift) : (ch.toUpper().unicode());
    // Looked up again for each character, because a key may move the focus. The form itself must
    // survive the whole text.
    QWidget* w = FocusTarget(f);
    QPointer<QWidget> p = w;
    Qt::KeyboardModifiers mods = vcl::QtModifiersFromShift(shift);
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
    QApplication::sendEvent(w, &press);
    if (!p) continue;
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
    QApplication::sendEvent(w, &release);
    vcl::CheckModalResult();
  }
}

void Type(vcl::TForm& f, const std::string& name, const std::string& text) {
  vcl::TControl& c = Control(f, name);
  c.SetFocus();
  TypeText(f, text);
}

void Press(vcl::TForm& f, const std::string& name) { Click(Control(f, name)); }

void Click(vcl::TControl& c, int x, int y) {
  SendMouse(c, x, y, false);
  vcl::CheckModalResult();
}

void DblClick(vcl::TControl& c, int x, int y) {
  SendMouse(c, x, y, true);
  vcl::CheckModalResult();
}

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Objects given to deleteLater are not reliably freed by processEvents alone, so their deletion
  // is forced here. The last pass handles what the destruction posted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Fixtures that override this must call it, or leftover responses go unreported. The checks do not
// stop the test, so both queues are reported and then emptied.
void VclTest::TearDown() {
  EXPECT_EQ(PendingModalActions(), 0) << "queued modal actions were not used";
  EXPECT_EQ(PendingFileDialogAnswers(), 0) << "queued file dialog answers were not used";
  state().modal.clear();
  state().fileAnswers.clear();
}

}  // namespace vcltest
