// Standard controls: label, edit, memo, check box, push button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// A static text. With AutoSize (the default) its width and height follow
// the caption in the label's font. '&' marks an accelerator ("&&" is '&').
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  std::string ClassName() const override { return "TLabel"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);
  void SetColor(TColor c) override;
  void SetFont(const TFont& f) override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void FontChanged() override;

 private:
  void AdjustBounds();
  std::string caption_;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool wordWrap_ = false;
  TAlignment alignment_ = taLeftJustify;
};

// A one-line text edit.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  std::string ClassName() const override { return "TEdit"; }

  std::string Text() const;
  void SetText(const std::string& t);
  // Read-only: the text can be selected and copied, not changed.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  // ecUpperCase: letters turn upper case as they are typed or pasted.
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c);
  // Most characters the user can enter; 0: no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int m);
  // Not 0: every character is shown as this one.
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  // The text as shown (password characters in place of the text).
  std::string DisplayText() const;

  int SelStart() const;
  int SelLength() const;
  void SelectAll();
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

  bool WantsKey(uint16_t key, TShiftState shift) const override;

  TNotifyEvent OnChange;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

 private:
  bool readOnly_ = false;
  TEditCharCase charCase_ = ecNormal;
  int maxLength_ = 0;
  char passwordChar_ = 0;
  bool modified_ = false;
};

// A multi-line text edit. Lines() is the text, one entry per line.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  std::string ClassName() const override { return "TMemo"; }

  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }
  // The lines joined with "\r\n" after each.
  std::string Text() const { return lines_.Text(); }
  void SetText(const std::string& t) { lines_.SetText(t); }
  void Clear() { lines_.Clear(); }

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool w) { wantReturns_ = w; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool w) { wantTabs_ = w; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

  bool WantsKey(uint16_t key, TShiftState shift) const override;

  TNotifyEvent OnChange;

 private:
  void LinesChanged();
  void TextEdited();
  TStrings lines_;
  bool readOnly_ = false;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TAlignment alignment_ = taLeftJustify;
  bool syncing_ = false;
};

// Controls that act as buttons for the dialog keys: arrow keys move the
// focus on from them.
class TButtonControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TButtonControl"; }
};

// A check box; the user toggles it with the mouse or the space bar.
// OnClick runs whenever Checked changes.
class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  std::string ClassName() const override { return "TCheckBox"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

 private:
  void Toggled(bool on);
  std::string caption_;
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

// A push button. Click() is what a mouse click, the space bar, Enter (for
// the focused or the default button) and Escape (for the cancel button)
// do: the parent form's ModalResult becomes the button's, then OnClick
// runs.
class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);
  std::string ClassName() const override { return "TButton"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  // The default button: Enter presses it while no other button has the
  // focus.
  bool Default() const { return default_; }
  void SetDefault(bool d);
  // The cancel button: Escape presses it.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c) { cancel_ = c; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }

  virtual void Click();

 protected:
  // Platform use: the button's widget (a QPushButton) was clicked.
  void WidgetClicked();

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

// The form that a control is placed on (nullptr: none).
class TForm;
TForm* GetParentForm(const TControl* c);

}  // namespace vcl
