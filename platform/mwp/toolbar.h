// A toolbar of the pack's commands, bound to a document. Buttons lists the
// command numbers left to right; 0 is a gap of SpaceWidth pixels. Other
// controls may be placed on it (their Parent set to the toolbar).
#pragma once

#include <string>
#include <vector>

#include "platform/mwp/document.h"

namespace mwp {

enum TToolbarStyle { tsWin95, tsExplorer };
enum TDockingSide : unsigned { dsTop = 1, dsBottom = 2, dsLeft = 4, dsRight = 8 };
using TDockingSides = unsigned;

// The commands a toolbar button can carry.
enum TToolbarCommand : int {
  tcGap = 0, tcSave = 3, tcPrint = 5, tcPrintPreview = 6, tcCut = 8, tcCopy = 9, tcPaste = 10,
  tcUndo = 11, tcNextPage = 73, tcPreviousPage = 74, tcClosePreview = 75, tcZoomList = 78,
  tcPreviewZoomList = 80,
};

class TUdcToolbar : public vcl::TWinControl {
 public:
  explicit TUdcToolbar(vcl::TComponent* AOwner);
  ~TUdcToolbar() override;
  std::string ClassName() const override { return "TUdcToolbar"; }

  TUdcMWPStandard* MemoWriter() const { return memoWriter_; }
  void SetMemoWriter(TUdcMWPStandard* doc);

  const std::vector<int>& Buttons() const { return buttons_; }
  void SetButtons(std::vector<int> commands);  // rebuilds the buttons
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int w);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int h);
  TToolbarStyle ToolbarStyle() const { return style_; }
  void SetToolbarStyle(TToolbarStyle s);
  bool UseCaptions() const { return useCaptions_; }
  void SetUseCaptions(bool v);
  bool UseBackground() const { return useBackground_; }
  void SetUseBackground(bool v);
  const std::string& Title() const { return title_; }
  void SetTitle(std::string t);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  int SpaceWidth() const { return spaceWidth_; }
  void SetSpaceWidth(int w);
  bool AutoWrap() const { return autoWrap_; }
  void SetAutoWrap(bool v);
  bool LoadFromIni() const { return loadFromIni_; }
  void SetLoadFromIni(bool v) { loadFromIni_ = v; }
  TDockingSides DockingSides() const { return dockingSides_; }
  void SetDockingSides(TDockingSides s) { dockingSides_ = s; }
  // Moves the toolbar to a side of its parent (one of DockingSides), or
  // floats it in a small window of its own (side 0).
  void Dock(TDockingSide side);
  void Float();
  bool Floating() const { return floating_; }

  // Caption and hint of a command ("" for none).
  static std::string CommandCaption(int command);
  static std::string CommandHint(int command);

  // Tests and the program: press a button as the user does, or choose an
  // entry of the toolbar's zoom list. Both go through HandleEvent.
  void ClickButton(int command);
  void ChooseZoom(const std::string& text);
  // The entries and the shown text of the toolbar's zoom list (78 or 80).
  std::vector<std::string> ZoomEntries() const;
  std::string ZoomText() const;
  // The button's place inside the toolbar (empty rect when absent).
  vcl::TRect ButtonRect(int command) const;

 private:
  void Rebuild();
  void Run(int command);
  struct Impl;
  std::unique_ptr<Impl> d_;
  TUdcMWPStandard* memoWriter_ = nullptr;
  std::vector<int> buttons_;
  int buttonWidth_ = 31, buttonHeight_ = 31;
  TToolbarStyle style_ = tsWin95;
  bool useCaptions_ = false, useBackground_ = false;
  std::string title_, caption_;
  int spaceWidth_ = 8;
  bool autoWrap_ = false, loadFromIni_ = false;
  TDockingSides dockingSides_ = dsTop | dsBottom;
  bool floating_ = false;
};

}  // namespace mwp
