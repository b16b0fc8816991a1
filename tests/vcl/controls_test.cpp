// Standard controls, menus, panels and buttons with a glyph.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/vcltest.h"

using namespace vcl;

namespace {

// Components created here name f as their owner, so destroying f frees them and a test deletes
// none by hand unless the deletion is what it checks.
class ControlsTest : public vcltest::VclTest {
 protected:
  // The order matters: the edit needs a parent and a shown form before it can take the focus. The
  // key helpers type into whatever has the focus, so each test can start typing into the edit at
  // once.
  void SetUp() override {
    f.reset(NewForm<TForm>(nullptr));
    f->SetBounds(0, 0, 400, 300);
    edit = new TEdit(f.get());
    edit->SetName("E");
    edit->SetParent(f.get());
    f->Show();
    edit->SetFocus();
  }
  std::unique_ptr<TForm> f;
  TEdit* edit = nullptr;
};

TEST_F(ControlsTest, UpperCaseEditTurnsTypedAndPastedLettersUpper) {
  edit->SetCharCase(ecUpperCase);
  // The limit counts blanks too: "secret pw " is ten characters, so typing stops before "123" and
  // the trailing blank stays. The password character changes only what is displayed, and Text
  // still returns the real letters.
  edit->SetMaxLength(10);
  edit->SetPasswordChar('*');
  vcltest::TypeText(*f, "secret pw 123 and more");
  EXPECT_EQ(edit->Text(), "SECRET PW ");
  EXPECT_EQ(edit->DisplayText(), "**********");
  edit->SetText("");
  QApplication::clipboard()->setText("abc");
  // Paste inserts text without any key event, so upper-casing has to act on inserted text and not
  // just on keys. The edit was emptied first because it was already at its limit of ten.
  static_cast<QLineEdit*>(edit->Widget())->paste();
  EXPECT_EQ(edit->Text(), "ABC");
}

TEST_F(ControlsTest, EditWithoutLimitKeepsCaseAndLength) {
  // 305 characters in all, with the mixed-case name at the end so that a cut or a case change
  // would show.
  std::string name(300, 'x');
  name += "Chris";
  vcltest::TypeText(*f, name);
  EXPECT_EQ(edit->Text(), name);
  EXPECT_EQ(edit->DisplayText(), name);
}

TEST_F(ControlsTest, ReadOnlyEditCanBeSelectedNotChanged) {
  edit->SetText("Character");
  edit->SetReadOnly(true);
  vcltest::TypeText(*f, "zz");
  vcltest::Key(*f, VK_BACK);
  EXPECT_EQ(edit->Text(), "Character");
  // The caret still moves in a read-only edit: Home, then Shift+End, selects all nine letters of
  // "Character".
  vcltest::Key(*f, VK_HOME);
  vcltest::Key(*f, VK_END, ssShift);
  EXPECT_EQ(edit->SelLength(), 9);
}

TEST_F(ControlsTest, EditEventsRun) {
  int changes = 0;
  std::string pressed;
  edit->OnChange = [&](TObject*) { ++changes; };
  // The handler gets the character by reference, and setting it to 0 drops the key before the text
  // changes. So three keys are seen but only "a" and "b" count as changes; SetText from code then
  // raises the third.
  edit->OnKeyPress = [&](TObject*, char& c) {
    pressed += c;
    if (c == 'q') c = 0;  // swallowed
  };
  vcltest::TypeText(*f, "aqb");
  EXPECT_EQ(pressed, "aqb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(changes, 2);
  edit->SetText("x");
  EXPECT_EQ(changes, 3);
}

TEST_F(ControlsTest, LabelSizesItselfToItsText) {
  auto* l = new TLabel(f.get());
  l->SetParent(f.get());
  // The width of 3 does not last: while AutoSize is on, the label measures its caption and font
  // again after each change, growing to the right with Left fixed at 87.
  l->SetBounds(87, 3, 3, 13);
  int blank = l->Width();
  EXPECT_GT(blank, 0);  // an empty caption measures as one blank
  l->SetCaption("/home/chris/act/database/contacts.dbf");
  EXPECT_GT(l->Width(), 150);
  EXPECT_EQ(l->Left(), 87);
  int normal = l->Width();
  TFont bold = l->Font();
  bold.Style = fsBold;
  l->SetFont(bold);
  EXPECT_GT(l->Width(), normal);
  // With AutoSize off the width stays as the long bold caption left it, although "x" would need
  // far less.
  l->SetAutoSize(false);
  l->SetCaption("x");
  EXPECT_GT(l->Width(), 150);
  auto* amp = new TLabel(f.get());
  amp->SetParent(f.get());
  // A single & marks the shortcut letter and is not displayed; a doubled && displays one &.
  amp->SetCaption("&File && more");
  EXPECT_EQ(static_cast<QLabel*>(amp->Widget())->text().toStdString(), "File & more");
}

TEST_F(ControlsTest, ChildrenWithParentFontFollowTheForm) {
  TFont big = f->Font();
  big.Style = fsBold;
  auto* own = new TLabel(f.get());
  own->SetParent(f.get());
  TFont plain = own->Font();
  plain.Name = "Arial";
  // Setting a font on the label itself ends its link to the form's font, so the bold set on the
  // form below reaches the edit but not this label.
  own->SetFont(plain);
  f->SetFont(big);
  EXPECT_EQ(edit->Font().Style, fsBold);
  EXPECT_EQ(own->Font().Name, "Arial");
  EXPECT_EQ(own->Font().Style, 0u);
}

TEST_F(ControlsTest, CheckBoxTogglesByMouseAndSpace) {
  auto* cb = new TCheckBox(f.get());
  cb->SetName("cb");
  cb->SetParent(f.get());
  cb->SetBounds(6, 300 - 100, 73, 17);
  cb->SetCaption("Indexed");
  int clicks = 0;
  // OnClick follows changes of state, including those made from code: the mouse, the space key and
  // the first SetChecked(true) give three. The second SetChecked(true) changes nothing and raises
  // nothing.
  cb->OnClick = [&](TObject*) { ++clicks; };
  vcltest::Press(*f, "cb");
  EXPECT_TRUE(cb->Checked());
  cb->SetFocus();
  vcltest::Key(*f, VK_SPACE);
  EXPECT_FALSE(cb->Checked());
  cb->SetChecked(true);
  cb->SetChecked(true);
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, MemoLinesAndScrollBars) {
  auto* m = new TMemo(f.get());
  m->SetParent(f.get());
  // Read-only blocks the user's typing only; lines can still be added from code.
  m->SetReadOnly(true);
  m->SetScrollBars(ssVertical);
  m->Lines().Add("first");
  m->Lines().Add("");
  m->Lines().Add("Intended for use with ACT! 3.06 or better on a Windows 95 platform.  ");
  auto* q = static_cast<QPlainTextEdit*>(m->Widget());
  EXPECT_EQ(q->toPlainText().toStdString(),
            "first\n\nIntended for use with ACT! 3.06 or better on a Windows 95 platform.  ");
  EXPECT_EQ(m->Lines().Count(), 3);
  // 69 includes the two trailing blanks, which must survive the trip through the Qt widget.
  EXPECT_EQ(m->Lines()[2].size(), 69u);
  EXPECT_EQ(q->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(q->isReadOnly());
  m->SetFocus();
  vcltest::TypeText(*f, "x");
  EXPECT_EQ(m->Lines().Count(), 3);
  m->SetReadOnly(false);
  m->Clear();
  vcltest::TypeText(*f, "ab");
  EXPECT_EQ(m->Lines().Items(), std::vector<std::string>{"ab"});
}

TEST_F(ControlsTest, MenuBarShowsTheMenusAndItemsClick) {
  auto* menu = new TMainMenu(f.get());
  auto* file = new TMenuItem(f.get());
  file->SetCaption("&File");
  auto* open = new TMenuItem(f.get());
  open->SetCaption("&Open");
  auto* sep = new TMenuItem(f.get());
  sep->SetCaption("-");
  auto* report = new TMenuItem(f.get());
  report->SetCaption("&Report");
  auto* preview = new TMenuItem(f.get());
  preview->SetCaption("&Preview");
  preview->SetEnabled(false);
  menu->Add(file);
  file->Add(open);
  file->Add(sep);
  menu->Add(report);
  report->Add(preview);
  // The items are in place before the form gets the menu; only the top-level ones, file and
  // report, become entries of the bar.
  f->SetMenu(menu);
  auto* bar = f->Widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&File");
  EXPECT_TRUE(sep->Action()->isSeparator());
  int opens = 0, previews = 0;
  open->OnClick = [&](TObject*) { ++opens; };
  preview->OnClick = [&](TObject*) { ++previews; };
  // Click from code and a trigger of the Qt action both reach OnClick, once each. A disabled item
  // ignores Click until it is enabled again.
  open->Click();
  open->Action()->trigger();
  preview->Click();
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(previews, 0);
  preview->SetEnabled(true);
  preview->Click();
  EXPECT_EQ(previews, 1);
  delete file;  // a menu taken away leaves the bar consistent
  EXPECT_EQ(bar->actions().size(), 1);
  // The form still refers to this menu, so the menu's destruction must reset that reference or
  // Menu() would dangle.
  delete menu;
  EXPECT_EQ(f->Menu(), nullptr);
}

TEST_F(ControlsTest, BitBtnKindSetsCaptionResultAndGlyph) {
  auto* ok = new TBitBtn(f.get());
  // The kind alone fills in caption, modal result, glyph and the Default or Cancel role; nothing
  // else is set on these buttons, which have no parent either.
  ok->SetKind(bkOK);
  EXPECT_EQ(ok->Caption(), "OK");
  EXPECT_TRUE(ok->Default());
  EXPECT_EQ(ok->ModalResult(), mrOk);
  auto* cancel = new TBitBtn(f.get());
  cancel->SetKind(bkCancel);
  EXPECT_EQ(cancel->Caption(), "Cancel");
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_FALSE(cancel->Default());
  EXPECT_EQ(cancel->ModalResult(), mrCancel);
  EXPECT_TRUE(ok->HasGlyph());
  EXPECT_TRUE(cancel->HasGlyph());
}

TEST_F(ControlsTest, PanelHoldsControlsAndTheirTabOrder) {
  auto* p = new TPanel(f.get());
  p->SetParent(f.get());
  p->SetAlign(alBottom);
  p->SetHeight(40);
  p->SetBevelOuter(bvNone);
  auto* b = new TButton(f.get());
  b->SetName("inner");
  // Owner and parent are separate: f frees the button, while the panel positions it and holds its
  // place in the tab order.
  b->SetParent(p);
  edit->SetTabOrder(0);
  p->SetTabOrder(1);
  EXPECT_EQ(p->Top(), f->ClientHeight() - 40);
  EXPECT_EQ(p->Width(), f->ClientWidth());
  // The panel takes no focus itself. Tab leaves the edit (order 0), enters the panel (order 1) and
  // lands on the first control inside it.
  vcltest::Key(*f, VK_TAB);
  EXPECT_EQ(vcltest::FocusedName(*f), "inner");
}

TEST_F(ControlsTest, SetFocusOnADisabledControlFails) {
  // The edit has had the focus since SetUp, yet asking for it again while disabled must throw.
  edit->SetEnabled(false);
  EXPECT_THROW(edit->SetFocus(), std::exception);
}

}  // namespace
