// A segmented progress gauge.
#pragma once

#include "platform/vcl/controls.h"

namespace mwp {

class TUdcGauge : public vcl::TControl {
 public:
  explicit TUdcGauge(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TUdcGauge"; }

  int Progress() const { return progress_; }
  // A value equal to the shown one, or outside MinValue..MaxValue, is ignored.
  void SetProgress(int v);
  int MinValue() const { return minValue_; }
  void SetMinValue(int v);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int v);
  // How often the shown value changed (a repaint each time).
  int ChangeCount() const { return changes_; }

 private:
  friend class GaugeView;
  int progress_ = 0, minValue_ = 0, maxValue_ = 100, changes_ = 0;
};

}  // namespace mwp
