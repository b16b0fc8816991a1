// Panels.
#pragma once

#include <string>

#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

// bvNone takes no room, while bvSpace takes BevelWidth pixels and draws nothing in them. bvRaised
// is white at the top left and grey at the bottom right; bvLowered is the reverse.
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A container with an optional caption in its middle and two bevels.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);
  std::string ClassName() const override { return "TPanel"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel b);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel b);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int w);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  void SetColor(TColor c) override;

 private:
  std::string caption_;
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  // Pixels for each of the two bevels, not for both together; SetBevelWidth keeps it at 1 or more.
  int bevelWidth_ = 1;
  TAlignment alignment_ = taCenter;
};

}  // namespace vcl
