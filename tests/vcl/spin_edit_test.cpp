// The spin edit: limits, text and the OnChange rules.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/spin.h"

using namespace vcl;

namespace {

// A pages spin edit as the report window has them: 1 to 4, starting at 1.
class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host stands in for a form; it owns the spin edit, so the fixture keeps only a plain
    // pointer to that.
    host = std::make_unique<TWinControl>(nullptr, new QWidget);
    spin = new TSpinEdit(host.get());
    spin->SetParent(host.get());
    spin->SetBounds(307, 22, 51, 22);
    spin->SetMinValue(1);
    spin->SetMaxValue(4);
    spin->SetValue(1);
    host->Show();
    // Connected last, so the changes made while setting up do not appear in texts.
    spin->OnChange = [this](TObject* s) {
      EXPECT_EQ(s, spin);
      texts.push_back(spin->Text());
    };
  }
  // Events are sent directly to the widget, which therefore needs no focus, and sendEvent returns
  // only after they are handled, so results can be checked right away.
  void Key(int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(spin->Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(spin->Widget(), &release);
  }
  std::unique_ptr<TWinControl> host;
  TSpinEdit* spin = nullptr;
  std::vector<std::string> texts;  // Text() at each OnChange
};

TEST_F(SpinEditTest, ValueClampsToTheLimits) {
  struct {
    int set, want;
  } const cases[] = {{3, 3}, {9, 4}, {4, 4}, {0, 1}, {-20, 1}};
  // With limits 1 and 4, a 9 becomes 4 and -20 becomes 1. The text must show the clamped number,
  // not the one that was set.
  for (const auto& c : cases) {
    spin->SetValue(c.set);
    EXPECT_EQ(spin->Value(), c.want) << c.set;
    EXPECT_EQ(spin->Text(), std::to_string(c.want));
  }
}

TEST_F(SpinEditTest, EqualLimitsMeanNoLimit) {
  // A fresh control has both limits at 0. That means no range at all, not a range holding only 0,
  // so 12345 and -7 are both kept.
  TSpinEdit free(host.get());
  EXPECT_EQ(free.MinValue(), 0);
  EXPECT_EQ(free.MaxValue(), 0);
  free.SetValue(12345);
  EXPECT_EQ(free.Value(), 12345);
  free.SetValue(-7);
  EXPECT_EQ(free.Value(), -7);
}

TEST_F(SpinEditTest, SameTextChangesNothing) {
  spin->SetText("1");
  EXPECT_TRUE(texts.empty());
  spin->SetValue(1);
  EXPECT_TRUE(texts.empty());
}

TEST_F(SpinEditTest, DifferentTextRaisesOnChangeOnce) {
  spin->SetText("3");
  EXPECT_EQ(spin->Value(), 3);
  EXPECT_EQ(texts, std::vector<std::string>{"3"});
  // The 9 is cut to 4 before the change is reported, so the handler runs once and sees "4", never
  // "9".
  spin->SetText("9");  // clamped
  EXPECT_EQ(spin->Value(), 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "4"}));
  spin->SetText(" 4");  // the same value written differently: nothing to change
  EXPECT_EQ(texts.size(), 2u);
}

TEST_F(SpinEditTest, TextThatIsNoNumberIsRefusedAndChangesNothing) {
  spin->SetValue(2);
  // Going from 1 to 2 raised OnChange, and that entry must not be mistaken for one caused by the
  // bad texts.
  texts.clear();
  for (const char* bad : {"abc", "", "2x", "--1"}) {
    try {
      spin->SetText(bad);
      // Reached only if SetText accepted the text; it fails the test and ends it.
      FAIL() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(spin->Value(), 2);
  EXPECT_TRUE(texts.empty());
}

TEST_F(SpinEditTest, SteppingWithTheArrowsRaisesOnChange) {
  Key(Qt::Key_Up);
  EXPECT_EQ(spin->Value(), 2);
  Key(Qt::Key_Up);
  Key(Qt::Key_Down);
  // Starting at 1, the steps give 2, 3 and 2 again, with one change for each key press.
  EXPECT_EQ(texts, (std::vector<std::string>{"2", "3", "2"}));
  spin->SetValue(4);
  texts.clear();
  Key(Qt::Key_Up);  // at the maximum: nothing changes
  EXPECT_TRUE(texts.empty());
  // The cast relies on the control's widget being a Qt spin box.
  auto* box = static_cast<QAbstractSpinBox*>(spin->Widget());
  box->stepDown();  // the down button
  EXPECT_EQ(texts, std::vector<std::string>{"3"});
}

TEST_F(SpinEditTest, TypingRaisesOnChange) {
  // The limit of 4 would not let 12 be typed.
  spin->SetMaxValue(100);
  // The cursor must stand behind the "1", so that typing 2 gives "12" and not "21".
  Key(Qt::Key_End);
  Key(Qt::Key_2, "2");
  EXPECT_EQ(spin->Text(), "12");
  EXPECT_EQ(spin->Value(), 12);
  EXPECT_EQ(texts, std::vector<std::string>{"12"});
  Key(Qt::Key_Backspace);
  EXPECT_EQ(texts, (std::vector<std::string>{"12", "1"}));
}

TEST_F(SpinEditTest, HandlerSettingTheTextDoesNotLoop) {
  // A handler that puts back a value of its own: one nested change, then
  // the text is already what it sets.
  int calls = 0;
  spin->OnChange = [&](TObject*) {
    ++calls;
    spin->SetText("1");
  };
  spin->SetValue(3);
  // Setting 3 makes the first call. Its SetText("1") changes 3 to 1 and makes the second, whose
  // own SetText("1") finds nothing to change.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(spin->Value(), 1);
}

TEST_F(SpinEditTest, HandlerExceptionIsShownAndTheValueStays) {
  std::vector<std::string> shown;
  // The sink receives exceptions that leave a handler. SetValue itself must return normally, with
  // the new value in place.
  auto previousSink = SetExceptionSink([&](const std::exception& e) { shown.push_back(e.what()); });
  spin->OnChange = [](TObject*) { throw std::runtime_error("no preview"); };
  spin->SetValue(2);
  // Put back before the checks, because the test's sink refers to a local variable.
  SetExceptionSink(previousSink);
  EXPECT_EQ(shown, std::vector<std::string>{"no preview"});
  EXPECT_EQ(spin->Value(), 2);
}

}  // namespace
