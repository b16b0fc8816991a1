// A horizontal ruler above a document: inches (or centimetres) with
// numbered divisions, showing the tab stops of the caret's paragraph.
#pragma once

#include <vector>

#include "platform/mwp/document.h"

namespace mwp {

enum TRulerUnits { ruInches, ruCentimeters };
enum TDivisionType { ruTicks, ruNumbers };
enum TShowWhichTabs { tabNone, tabAll, tabParagraphOnly };
enum TRulerBevel { bvNone, bvLowered, bvRaised };

class TUdcRuler : public vcl::TWinControl {
 public:
  explicit TUdcRuler(vcl::TComponent* AOwner);
  ~TUdcRuler() override;
  std::string ClassName() const override { return "TUdcRuler"; }

  TUdcMWPStandard* MemoWriter() const { return memoWriter_; }
  void SetMemoWriter(TUdcMWPStandard* doc);
  TRulerUnits Units() const { return units_; }
  void SetUnits(TRulerUnits u);
  // The grid that new tab stops are put on, in twips (144 for inches).
  int GridTwips() const;
  TDivisionType DivisionType() const { return divisionType_; }
  void SetDivisionType(TDivisionType t);
  TShowWhichTabs ShowWhichTabs() const { return showWhichTabs_; }
  void SetShowWhichTabs(TShowWhichTabs t);
  bool ShowAllTabPos() const { return showAllTabPos_; }
  void SetShowAllTabPos(bool v);
  bool AutoUpdate() const { return autoUpdate_; }
  void SetAutoUpdate(bool v) { autoUpdate_ = v; }
  TRulerBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TRulerBevel b);
  TRulerBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TRulerBevel b);

  // The stops shown now (twips from the left margin).
  std::vector<int> ShownTabs() const { return shownTabs_; }
  void UpdateFromDocument();

 private:
  friend class RulerView;
  TUdcMWPStandard* memoWriter_ = nullptr;
  TRulerUnits units_ = ruInches;
  TDivisionType divisionType_ = ruNumbers;
  TShowWhichTabs showWhichTabs_ = tabAll;
  bool showAllTabPos_ = false, autoUpdate_ = false;
  TRulerBevel bevelInner_ = bvNone, bevelOuter_ = bvRaised;
  std::vector<int> shownTabs_;
};

}  // namespace mwp
