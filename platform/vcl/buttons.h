// Buttons with a glyph.
#pragma once

#include <string>

#include "platform/vcl/stdctrls.h"

namespace vcl {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// A push button with the platform's glyph for its kind. Setting a Kind
// other than bkCustom sets the caption, Default, Cancel and ModalResult
// that go with it (bkOK: "OK", default, mrOk; bkCancel: "Cancel", cancel,
// mrCancel). bkClose closes the form when clicked.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  std::string ClassName() const override { return "TBitBtn"; }

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind k);
  // Pixels between the button's edge and the glyph; -1: centred.
  int Margin() const { return margin_; }
  void SetMargin(int m);
  // Pixels between the glyph and the caption; -1: centred between.
  int Spacing() const { return spacing_; }
  void SetSpacing(int s);
  // True while a glyph is shown.
  bool HasGlyph() const;

  void Click() override;

 private:
  void ApplyGlyph();
  TBitBtnKind kind_ = bkCustom;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace vcl
