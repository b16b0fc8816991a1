/*
 * Shows a document's message and typing mode beside the lock keys and an optional clock. The
 * document's listener and, while the clock is on, a one-second timer both lead to
 * UpdateFromDocument, which fills the labels from the text methods. The lock states come from one
 * LockKeys object shared by all panels, which watches the application's key presses.
 */
#include "platform/mwp/statuspanel.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include "platform/mwp/internal.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

namespace {

// The lock keys' states, followed from the key presses the application
// sees (the platform offers no portable query).
class LockKeys : public QObject {
 public:
  static LockKeys& Get() {
    // Created once and kept for the life of the program. The filter is installed only if the
    // application object exists at that first call.
    static LockKeys* k = [] {
      auto* keys = new LockKeys;
      if (qApp) qApp->installEventFilter(keys);
      return keys;
    }();
    return *k;
  }
  // Both start as off, whatever the keyboard's real state, and flip with each press seen.
  bool caps = false, num = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // An application filter can see one press several times, as it is delivered to the window
      // and passed up through parents. Counting it only at the focus widget, and not on
      // auto-repeat, keeps one press to one flip.
      if (!k->isAutoRepeat() && o->isWidgetType() && static_cast<QWidget*>(o) == QApplication::focusWidget()) {
        if (k->key() == Qt::Key_CapsLock) caps = !caps;
        if (k->key() == Qt::Key_NumLock) num = !num;
      }
    }
    // The press is only observed and goes on to its receiver.
    return false;
  }
};

QLabel* Pane(QWidget* parent, int minWidth) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(minWidth);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

struct TUdcStatusPanel::Impl {
  QLabel *message, *mode, *caps, *num, *clock;
  QTimer timer;
};

TUdcStatusPanel::TUdcStatusPanel(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new QWidget), d_(std::make_unique<Impl>()) {
  QWidget* w = Widget();
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  d_->message = Pane(w, 100);
  d_->message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The stretch factor gives the message all spare width; the other panes keep their natural size.
  layout->addWidget(d_->message, 1);
  d_->mode = Pane(w, 40);
  d_->caps = Pane(w, 40);
  d_->num = Pane(w, 40);
  d_->clock = Pane(w, 70);
  for (QLabel* l : {d_->mode, d_->caps, d_->num, d_->clock}) layout->addWidget(l);
  d_->clock->hide();
  // Creates the shared watcher now, so that presses are followed from the first panel on.
  LockKeys::Get();
  d_->timer.setInterval(1000);
  QObject::connect(&d_->timer, &QTimer::timeout, w, [this] { UpdateFromDocument(); });
  UpdateFromDocument();
}

// Runs while the labels still exist, because unbinding refreshes them through d_.
TUdcStatusPanel::~TUdcStatusPanel() { SetMemoWriter(nullptr); }

void TUdcStatusPanel::SetMemoWriter(TUdcMWPStandard* doc) {
  if (doc == memoWriter_) return;
  if (memoWriter_) memoWriter_->RemoveListener(this);
  memoWriter_ = doc;
  if (memoWriter_)
    memoWriter_->AddListener(this, [this] { UpdateFromDocument(); }, [this] { memoWriter_ = nullptr; });
  UpdateFromDocument();
}

void TUdcStatusPanel::SetDisplayClock(bool v) {
  displayClock_ = v;
  d_->clock->setVisible(v);
  if (v)
    d_->timer.start();
  else
    d_->timer.stop();
  UpdateFromDocument();
}

std::string TUdcStatusPanel::MessageText() const { return memoWriter_ ? memoWriter_->StatusMessage() : ""; }
std::string TUdcStatusPanel::ModeText() const {
  // Without a document the pane reads INS.
  return !memoWriter_ || memoWriter_->InsertMode() ? "INS" : "OVR";
}
std::string TUdcStatusPanel::CapsText() const { return LockKeys::Get().caps ? "CAPS" : ""; }
std::string TUdcStatusPanel::NumText() const { return LockKeys::Get().num ? "NUM" : ""; }
std::string TUdcStatusPanel::ClockText() const {
  return displayClock_ ? vcl::S(QTime::currentTime().toString(QStringLiteral("h:mm:ss AP"))) : "";
}

void TUdcStatusPanel::UpdateFromDocument() {
  d_->message->setText(vcl::Q(MessageText()));
  d_->mode->setText(vcl::Q(ModeText()));
  d_->caps->setText(vcl::Q(CapsText()));
  d_->num->setText(vcl::Q(NumText()));
  d_->clock->setText(vcl::Q(ClockText()));
}

}  // namespace mwp
