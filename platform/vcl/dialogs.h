// Message boxes. Every message box of the program and of the platform
// layers goes through MessageBox, so that tests can record the boxes
// instead of showing them (SetMessageHook).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"

namespace vcl {

enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

// Buttons and icons of a message box (combinable as the platform's flags).
enum : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
};

struct MessageRecord {
  std::string Caption;
  std::string Text;
  unsigned Flags = 0;  // buttons | icon
};

// Shows a modal message box; returns the button pressed (mrOk, mrYes, ...).
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Tests: answer message boxes without showing them. The hook returns the
// button to press. An empty hook restores real boxes.
using MessageHook = std::function<int(const MessageRecord&)>;
void SetMessageHook(MessageHook hook);

// ---------------------------------------------------------------- file dialogs

enum TOpenOption : unsigned {
  ofReadOnly = 1u << 0, ofOverwritePrompt = 1u << 1, ofHideReadOnly = 1u << 2,
  ofNoChangeDir = 1u << 3, ofShowHelp = 1u << 4, ofNoValidate = 1u << 5,
  ofAllowMultiSelect = 1u << 6, ofExtensionDifferent = 1u << 7, ofPathMustExist = 1u << 8,
  ofFileMustExist = 1u << 9, ofCreatePrompt = 1u << 10, ofShareAware = 1u << 11,
  ofNoReadOnlyReturn = 1u << 12, ofNoTestFileCreate = 1u << 13,
};
using TOpenOptions = unsigned;  // a set of TOpenOption bits
enum TFileEditStyle { fsEdit, fsComboBox };

// The dialog in which the user picks a file to open.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  std::string ClassName() const override { return "TOpenDialog"; }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }
  // "Name|pattern|Name|pattern"; a pattern may list several masks
  // separated by ';' ("*.txt;*.doc").
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string f) { filter_ = std::move(f); }
  // 1-based index of the selected filter; updated by Execute.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int i) { filterIndex_ = i; }
  // Added (without the dot) to a chosen name that has no extension.
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string e) { defaultExt_ = std::move(e); }
  // A directory as the program gives it, possibly with backslashes
  // ("\act\database"); see ResolveInitialDir.
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(std::string d) { initialDir_ = std::move(d); }
  TFileEditStyle FileEditStyle() const { return fileEditStyle_; }
  void SetFileEditStyle(TFileEditStyle s) { fileEditStyle_ = s; }
  // The chosen file (full path) after Execute returned true.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string f) { fileName_ = std::move(f); }
  // Every chosen file (several with ofAllowMultiSelect).
  const std::vector<std::string>& Files() const { return files_; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions o) { options_ = o; }

  // Runs the dialog; true when the user chose a file.
  bool Execute();
  virtual bool IsSaveDialog() const { return false; }

  // The filter as (name, masks) pairs; "*.*" becomes "*".
  std::vector<std::pair<std::string, std::vector<std::string>>> FilterList() const;
  // The directory to start in: backslashes become '/', a drive letter is
  // dropped, and the path is tried relative to the working directory, the
  // user's home and the filesystem root; the first that exists is used,
  // else the working directory.
  static std::string ResolveInitialDir(const std::string& dir);
  // The chosen name with DefaultExt added where it has no extension.
  std::string WithDefaultExt(const std::string& path) const;

 private:
  std::string title_, filter_, defaultExt_, initialDir_, fileName_;
  int filterIndex_ = 1;
  TFileEditStyle fileEditStyle_ = fsEdit;
  std::vector<std::string> files_;
  TOpenOptions options_ = ofHideReadOnly;
};

// The dialog in which the user picks a file to save to; with
// ofOverwritePrompt it asks before an existing file is chosen.
class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  std::string ClassName() const override { return "TSaveDialog"; }
  bool IsSaveDialog() const override { return true; }
};

// Tests: answer file dialogs without showing them. The hook returns the
// chosen path, or nothing for a cancel. An empty hook restores real
// dialogs.
using FileDialogHook = std::function<std::optional<std::string>(const TOpenDialog&)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace vcl
