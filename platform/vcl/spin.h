// A numeric edit with up and down arrows.
//
// OnChange runs whenever the shown text changes: by typing, by stepping
// with the arrows (buttons or Up/Down keys), by SetValue or by SetText
// with a different text. Setting the text it already shows changes
// nothing and raises no event, so an OnChange handler may set the text
// again without looping.
#pragma once

#include <string>

#include "platform/vcl/controls.h"

namespace vcl {

class SpinBox;

class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* AOwner);
  ~TSpinEdit() override;
  std::string ClassName() const override { return "TSpinEdit"; }

  // Value stays within MinValue..MaxValue; when the two are equal there is
  // no limit (both start at 0).
  int MinValue() const { return min_; }
  void SetMinValue(int v);
  int MaxValue() const { return max_; }
  void SetMaxValue(int v);
  int Value() const;
  void SetValue(int v);  // clamped
  int Increment() const { return increment_; }
  void SetIncrement(int v);

  // The text shown. A text that is not an integer (leading blanks and a
  // sign allowed) raises "'%s' is not a valid integer value" and changes
  // nothing; an integer outside the limits is clamped.
  std::string Text() const;
  void SetText(const std::string& text);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);

  TNotifyEvent OnChange;

 private:
  friend class SpinBox;
  SpinBox* Box() const;
  void ApplyRange();
  void TextChanged();

  int min_ = 0, max_ = 0, increment_ = 1;
  bool readOnly_ = false;
  std::string lastText_;
};

}  // namespace vcl
