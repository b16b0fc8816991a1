/*
 * Gives push buttons a look and behaviour that follow from their kind. A table maps the kind to a
 * caption, modal result and style icon; SetKind copies that row into the button's properties and
 * then refreshes the icon, while Click goes either to the parent form or on to TButton.
 */
#include "platform/vcl/buttons.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

#include "platform/vcl/forms.h"

namespace vcl {

namespace {
struct KindInfo {
  const char* caption;
  int modalResult;
  QStyle::StandardPixmap glyph;
};

KindInfo Info(TBitBtnKind k) {
  switch (k) {
    case bkOK: return {"OK", mrOk, QStyle::SP_DialogOkButton};
    case bkCancel: return {"Cancel", mrCancel, QStyle::SP_DialogCancelButton};
    case bkHelp: return {"&Help", mrNone, QStyle::SP_DialogHelpButton};
    case bkYes: return {"&Yes", mrYes, QStyle::SP_DialogYesButton};
    case bkNo: return {"&No", mrNo, QStyle::SP_DialogNoButton};
    case bkClose: return {"&Close", mrNone, QStyle::SP_DialogCloseButton};
    case bkAbort: return {"Abort", mrAbort, QStyle::SP_DialogCancelButton};
    case bkRetry: return {"&Retry", mrRetry, QStyle::SP_BrowserReload};
    case bkIgnore: return {"&Ignore", mrIgnore, QStyle::SP_DialogDiscardButton};
    case bkAll: return {"&All", 8, QStyle::SP_DialogApplyButton};
    default: return {"", mrNone, QStyle::SP_CustomBase};
  }
}
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetKind(TBitBtnKind k) {
  kind_ = k;
  if (k != bkCustom) {
    // The row overwrites a caption or modal result set earlier, so a different caption has to be
    // set after the kind. bkCustom leaves them as they were.
    KindInfo i = Info(k);
    SetDefault(k == bkOK || k == bkYes);
    SetCancel(k == bkCancel || k == bkNo);
    SetCaption(i.caption);
    SetModalResult(i.modalResult);
  }
  ApplyGlyph();
}

void TBitBtn::ApplyGlyph() {
  auto* b = static_cast<QPushButton*>(Widget());
  if (kind_ == bkCustom) {
    b->setIcon(QIcon());
    return;
  }
  b->setIcon(b->style()->standardIcon(Info(kind_).glyph, nullptr, b));
}

bool TBitBtn::HasGlyph() const { return !static_cast<QPushButton*>(Widget())->icon().isNull(); }

void TBitBtn::SetMargin(int m) { margin_ = m; }
void TBitBtn::SetSpacing(int s) { spacing_ = s; }

void TBitBtn::Click() {
  // bkClose carries mrNone, so the form is closed directly and TButton::Click is not reached.
  // Without a parent form the click takes the ordinary path.
  if (kind_ == bkClose) {
    if (TForm* f = GetParentForm(this)) {
      f->Close();
      return;
    }
  }
  TButton::Click();
}

}  // namespace vcl
