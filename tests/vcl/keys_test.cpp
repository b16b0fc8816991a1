// The dialog keys of forms, sent as real key events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/vcltest.h"

using namespace vcl;
using vcltest::FocusedName;
using vcltest::Key;

namespace {

// A focusable list that records the characters it receives.
class ListWidget : public QWidget {
 public:
  // Holds Qt key codes, not the VK_ codes the tests send, in order of arrival.
  std::vector<int> keys;
  std::string chars;

 protected:
  // The base handler is left out on purpose: it would ignore the event, and Qt would then offer
  // the key to the parent widget as well.
  void keyPressEvent(QKeyEvent* e) override {
    keys.push_back(e->key());
    chars += e->text().toStdString();
  }
};

class TTestList : public TWinControl {
 public:
  explicit TTestList(TComponent* AOwner) : TWinControl(AOwner, new ListWidget) {
    // A plain QWidget has the policy Qt::NoFocus, so without this line the list could not take
    // part in the focus tests.
    Widget()->setFocusPolicy(Qt::StrongFocus);
    SetTabStop(true);
  }
  // The cast holds because the constructor installs a ListWidget and nothing else.
  ListWidget& List() { return *static_cast<ListWidget*>(Widget()); }
  // Up and Down are claimed for the list itself. Enter and Escape are not, so the form may give
  // them to its default or cancel button first.
  bool WantsKey(uint16_t key, TShiftState) const override { return key == VK_UP || key == VK_DOWN; }
};

// Laid out as a 199 x 290 window whose second button row (top 268) lies
// below the client area.
class TF_Keys : public TForm {
 public:
  // The list is created first but has the last tab order, 4, behind the buttons 0 to 3. The tests
  // can thus tell tab order from creation order.
  explicit TF_Keys(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(256, 108, 199, 290);
    SetBorderIcons(biSystemMenu);
    List = new TTestList(this);
    List->SetName("List");
    List->SetParent(this);
    List->SetBounds(4, 4, 182, 225);
    List->SetTabOrder(4);
    auto button = [this](const char* name, int l, int t, int order) {
      auto* b = new TButton(this);
      b->SetName(name);
      b->SetCaption(name);
      b->SetParent(this);
      b->SetBounds(l, t, 57, 21);
      b->SetTabOrder(order);
      // Only the pointer to the name is captured. That works because the callers below pass string
      // literals, which live as long as the program.
      b->OnClick = [this, name](TObject*) { clicks.push_back(name); };
      return b;
    };
    B_OK = button("B_OK", 70, 233, 0);
    B_OK->SetDefault(true);
    B_Add = button("B_Add", 4, 268, 1);
    B_Modify = button("B_Modify", 67, 268, 2);
    B_Delete = button("B_Delete", 131, 268, 3);
    // Showing the form puts the focus on the last control in the tab order, and the tests count
    // their Tab steps from there.
    OnShow = [this](TObject*) { List->SetFocus(); };
    // The key is recorded but left unchanged, so it still goes on to whatever would handle it.
    OnKeyDown = [this](TObject*, uint16_t& k, TShiftState) { formKeys.push_back(k); };
  }
  std::string ClassName() const override { return "TF_Keys"; }

  TTestList* List;
  TButton *B_OK, *B_Add, *B_Modify, *B_Delete;
  std::vector<std::string> clicks;
  std::vector<uint16_t> formKeys;
};

class DialogKeysTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    f.reset(NewForm<TF_Keys>(nullptr));
    f->Show();
    // A fatal failure in SetUp keeps the test body from running, so each test can rely on starting
    // in the list.
    ASSERT_EQ(FocusedName(*f), "List");
  }
  std::unique_ptr<TF_Keys> f;
};

TEST_F(DialogKeysTest, TabWalksTheTabOrderAlsoThroughControlsOutOfSight) {
  // Guards the layout the test depends on: the button's top, 268, must lie at or below the end of
  // the client area.
  ASSERT_GE(f->B_Add->Top(), f->ClientHeight());  // out of sight
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    Key(*f, VK_TAB);
    order.push_back(FocusedName(*f));
  }
  // From the list at 4 the order wraps to 0 and then runs 1, 2, 3, so the fifth Tab is back at the
  // list.
  EXPECT_EQ(order, (std::vector<std::string>{"B_OK", "B_Add", "B_Modify", "B_Delete", "List"}));
  order.clear();
  for (int i = 0; i < 5; ++i) {
    Key(*f, VK_TAB, ssShift);
    order.push_back(FocusedName(*f));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"B_Delete", "B_Modify", "B_Add", "B_OK", "List"}));
  EXPECT_TRUE(f->List->List().keys.empty()) << "Tab reached the control";
  // Focusing a control out of sight does not move anything into sight.
  EXPECT_EQ(f->B_Delete->Widget()->geometry(), QRect(131, 268, 57, 21));
  // Key preview is off here, so the form's own handler sees none of the ten Tab presses.
  EXPECT_TRUE(f->formKeys.empty());
}

TEST_F(DialogKeysTest, TabSkipsDisabledAndInvisibleControls) {
  f->B_Add->SetEnabled(false);
  f->B_Modify->SetVisible(false);
  // The first Tab goes from the list to B_OK. The second passes over B_Add and B_Modify and lands
  // on B_Delete.
  Key(*f, VK_TAB);
  Key(*f, VK_TAB);
  EXPECT_EQ(FocusedName(*f), "B_Delete");
}

// One arrow press: the button that has the focus, the key sent, and the name of the control that
// must have the focus afterwards.
struct ArrowCase {
  const char* from;
  uint16_t key;
  const char* to;
};

class ArrowKeysTest : public DialogKeysTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeysTest, MoveTheFocusBetweenButtons) {
  const ArrowCase& c = GetParam();
  // The cast requires every from name in the table to be a button; the list may appear only as a
  // target.
  static_cast<TButton&>(vcltest::Control(*f, c.from)).SetFocus();
  Key(*f, c.key);
  EXPECT_EQ(FocusedName(*f), c.to);
  EXPECT_TRUE(f->clicks.empty());
}

// Right and Down go forward in the tab order, Left and Up go back. The last two cases reach the
// list from both sides: forward from B_Delete (3) to 4, and backward from B_OK (0), which wraps to
// 4.
INSTANTIATE_TEST_SUITE_P(Buttons, ArrowKeysTest,
                         ::testing::Values(ArrowCase{"B_OK", VK_RIGHT, "B_Add"}, ArrowCase{"B_OK", VK_DOWN, "B_Add"},
                                           ArrowCase{"B_Add", VK_LEFT, "B_OK"}, ArrowCase{"B_Add", VK_UP, "B_OK"},
                                           ArrowCase{"B_Delete", VK_RIGHT, "List"},
                                           ArrowCase{"B_OK", VK_LEFT, "List"}));

TEST_F(DialogKeysTest, ArrowKeysInAControlThatWantsThemStayThere) {
  // Both keys are claimed by WantsKey, so they arrive in the list instead of moving the focus.
  Key(*f, VK_DOWN);
  Key(*f, VK_UP);
  EXPECT_EQ(FocusedName(*f), "List");
  EXPECT_EQ(f->List->List().keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));
}

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonWhileTheListHasTheFocus) {
  Key(*f, VK_RETURN);
  EXPECT_EQ(f->clicks, std::vector<std::string>{"B_OK"});
  EXPECT_TRUE(f->List->List().keys.empty()) << "the list got Enter";
}

TEST_F(DialogKeysTest, EnterAndSpacePressTheFocusedButtonEvenOutOfSight) {
  // One step back from the list at 4 is B_Delete at 3. B_OK is still the default button, so the
  // clicks below show that a focused button takes Enter ahead of it.
  Key(*f, VK_TAB, ssShift);
  ASSERT_EQ(FocusedName(*f), "B_Delete");
  Key(*f, VK_RETURN);
  Key(*f, VK_SPACE);
  EXPECT_EQ(f->clicks, (std::vector<std::string>{"B_Delete", "B_Delete"}));
}

TEST_F(DialogKeysTest, EnterWithoutDefaultButtonGoesToTheControl) {
  // With no default button left, Enter has nothing to press and arrives in the list as an ordinary
  // key.
  f->B_OK->SetDefault(false);
  Key(*f, VK_RETURN);
  EXPECT_TRUE(f->clicks.empty());
  EXPECT_EQ(f->List->List().keys, std::vector<int>{Qt::Key_Return});
}

TEST_F(DialogKeysTest, EscapeWithoutCancelButtonReachesTheControlAsCharacter27) {
  Key(*f, VK_ESCAPE);
  EXPECT_EQ(f->List->List().chars, std::string(1, '\x1b'));
  EXPECT_TRUE(f->clicks.empty());
  EXPECT_TRUE(f->formKeys.empty()) << "the form previewed a key of its control";
  // A focused button behaves the same way: Escape presses neither it nor any other button.
  f->B_OK->SetFocus();
  Key(*f, VK_ESCAPE);
  EXPECT_TRUE(f->clicks.empty());
}

TEST_F(DialogKeysTest, EscapePressesTheCancelButton) {
  f->B_Modify->SetCancel(true);
  // The focus is still in the list, yet the key goes to the cancel button and the list records
  // nothing.
  Key(*f, VK_ESCAPE);
  EXPECT_EQ(f->clicks, std::vector<std::string>{"B_Modify"});
  EXPECT_TRUE(f->List->List().keys.empty());
}

TEST_F(DialogKeysTest, DisabledDefaultButtonIsNotPressed) {
  f->B_OK->SetEnabled(false);
  Key(*f, VK_RETURN);
  EXPECT_TRUE(f->clicks.empty());
}

TEST_F(DialogKeysTest, FormSeesKeysOnlyWhenNoControlHasTheFocusOrWithKeyPreview) {
  Key(*f, 'A');
  EXPECT_TRUE(f->formKeys.empty());
  f->SetKeyPreview(true);
  Key(*f, 'B');
  EXPECT_EQ(f->formKeys, std::vector<uint16_t>{'B'});
  // Letters are sent by their upper-case key codes but arrive as lower-case text, as no Shift is
  // held. The "a" came without preview and the "b" with it.
  EXPECT_EQ(f->List->List().chars, "ab") << "previewing does not take the key away";
  f->SetKeyPreview(false);
  f->formKeys.clear();
  // No control focusable: the keys go to the form itself.
  for (TControl* c : f->TabOrderList()) c->SetEnabled(false);
  // Preview is off again, so the recorded key can only come from the form having received it
  // directly.
  Key(*f, VK_ESCAPE);
  EXPECT_EQ(f->formKeys, std::vector<uint16_t>{VK_ESCAPE});
}

TEST_F(DialogKeysTest, KeyPreviewHandlerCanSwallowTheKey) {
  f->SetKeyPreview(true);
  // This replaces the recording handler of TF_Keys. Setting the key to 0 ends its handling, so the
  // default button is not pressed.
  f->OnKeyDown = [](TObject*, uint16_t& k, TShiftState) {
    if (k == VK_RETURN) k = 0;
  };
  Key(*f, VK_RETURN);
  EXPECT_TRUE(f->clicks.empty());
}

// The same keys in a modal window close it as its buttons say.
TEST(DialogKeysModal, EnterOnTheListClosesThroughTheDefaultButton) {
  std::unique_ptr<TF_Keys> f(NewForm<TF_Keys>(nullptr));
  f->B_OK->SetModalResult(mrOk);
  // The action has to be queued before ShowModal, which does not return until the window has
  // closed.
  vcltest::OnNextModal("TF_Keys", [](TForm& form) {
    EXPECT_EQ(FocusedName(form), "List");
    Key(form, VK_ESCAPE);  // no cancel button: nothing closes
    EXPECT_EQ(form.ModalResult(), 0);
    Key(form, VK_RETURN);
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
}

TEST(DialogKeysModal, BitBtnKindsAreDefaultAndCancel) {
  TForm* f = NewForm<TForm>(nullptr);
  auto* ok = new TBitBtn(f);
  ok->SetName("OKBtn");
  ok->SetParent(f);
  ok->SetKind(bkOK);
  auto* cancel = new TBitBtn(f);
  cancel->SetName("CancelBtn");
  cancel->SetParent(f);
  cancel->SetKind(bkCancel);
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  // Tab order 0 places the edit ahead of both buttons, so Enter and Escape must find their button
  // by its kind and not by the focus.
  edit->SetTabOrder(0);
  vcltest::OnNextModal("TForm", [](TForm& form) { Key(form, VK_RETURN); });
  EXPECT_EQ(f->ShowModal(), mrOk);
  // The same form is shown a second time, so mrCancel must replace the mrOk left from the first
  // run.
  vcltest::OnNextModal("TForm", [](TForm& form) { Key(form, VK_ESCAPE); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  delete f;
}

}  // namespace
