// The document's status bar: its StatusMessage, the insert/overwrite mode,
// the Caps Lock and Num Lock states and, with DisplayClock, a clock.
#pragma once

#include "platform/mwp/document.h"

namespace mwp {

class TUdcStatusPanel : public vcl::TWinControl {
 public:
  explicit TUdcStatusPanel(vcl::TComponent* AOwner);
  ~TUdcStatusPanel() override;
  std::string ClassName() const override { return "TUdcStatusPanel"; }

  TUdcMWPStandard* MemoWriter() const { return memoWriter_; }
  void SetMemoWriter(TUdcMWPStandard* doc);
  bool DisplayClock() const { return displayClock_; }
  void SetDisplayClock(bool v);

  // What the panel's areas show now.
  std::string MessageText() const;
  std::string ModeText() const;  // "INS" or "OVR"
  std::string CapsText() const;  // "CAPS" or ""
  std::string NumText() const;   // "NUM" or ""
  std::string ClockText() const; // "" without a clock
  void UpdateFromDocument();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  TUdcMWPStandard* memoWriter_ = nullptr;
  bool displayClock_ = false;
};

}  // namespace mwp
