#include "platform/vcl/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

namespace {
MessageHook& hook() {
  static MessageHook h;
  return h;
}
}  // namespace

void SetMessageHook(MessageHook h) { hook() = std::move(h); }

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (hook()) return hook()(MessageRecord{caption, text, flags});
  QMessageBox box;
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B { QMessageBox::StandardButton qt; int result; };
  std::vector<B> buttons;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}}; break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}; break;
    default: buttons = {{QMessageBox::Ok, mrOk}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.qt;
  box.setStandardButtons(set);
  box.setDefaultButton(buttons.front().qt);
  int r = box.exec();
  for (const B& b : buttons)
    if (r == b.qt) return b.result;
  return (flags & 0x0F) == MB_OK ? mrOk : mrCancel;
}

}  // namespace vcl
