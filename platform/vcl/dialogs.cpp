/*
 * Builds message boxes and open/save dialogs from Qt widgets, turning flags and options into Qt
 * settings and Qt's answers back into plain results. Both entry points look at a process-wide hook
 * first and return its answer without creating a widget. For files, Execute combines the parsed
 * filter, the resolved start directory and the default extension, then stores the choice in the
 * dialog object. A cancelled dialog leaves the earlier choice as it was.
 */
#include "platform/vcl/dialogs.h"

#include <QDir>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "platform/vcl/qt_bridge.h"

namespace vcl {

namespace {
// The hook lives inside the function so that it is constructed on the first call, even if that
// call comes from another file's static initialiser.
MessageHook& hook() {
  static MessageHook h;
  return h;
}
}  // namespace

void SetMessageHook(MessageHook h) { hook() = std::move(h); }

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (hook()) return hook()(MessageRecord{caption, text, flags});
  QMessageBox box;
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  // The second hex digit holds the icon and the lowest one the buttons: MB_ICONWARNING | MB_YESNO
  // is 0x34, which gives 0x30 here and 0x04 in the switch below.
  switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B { QMessageBox::StandardButton qt; int result; };
  std::vector<B> buttons;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}}; break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}; break;
    default: buttons = {{QMessageBox::Ok, mrOk}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.qt;
  box.setStandardButtons(set);
  box.setDefaultButton(buttons.front().qt);
  int r = box.exec();
  for (const B& b : buttons)
    if (r == b.qt) return b.result;
  // Reached when the box ends with none of the listed buttons; a yes/no box then gives mrCancel
  // although it shows no such button.
  return (flags & 0x0F) == MB_OK ? mrOk : mrCancel;
}

// ---------------------------------------------------------------- file dialogs

namespace {
FileDialogHook& fileHook() {
  static FileDialogHook h;
  return h;
}

// Keeps empty pieces, so n separators give n + 1 parts: "a||b" gives "a", "" and "b", and an empty
// string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { fileHook() = std::move(hook); }

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

std::vector<std::pair<std::string, std::vector<std::string>>> TOpenDialog::FilterList() const {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  if (filter_.empty()) return out;
  std::vector<std::string> parts = Split(filter_, '|');
  // Takes name and pattern in pairs; a last name without a pattern is dropped, so "Text|*.txt|All"
  // gives one entry.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::vector<std::string> masks;
    for (std::string m : Split(parts[i + 1], ';')) {
      while (!m.empty() && m.front() == ' ') m.erase(m.begin());
      while (!m.empty() && m.back() == ' ') m.pop_back();
      if (m.empty()) continue;
      // Qt takes the dot in "*.*" literally, which would hide names without one.
      masks.push_back(m == "*.*" ? "*" : m);
    }
    out.emplace_back(parts[i], masks);
  }
  return out;
}

std::string TOpenDialog::ResolveInitialDir(const std::string& dir) {
  QString cwd = QDir::currentPath();
  QString d = Q(dir);
  d.replace('\\', '/');
  // "C:\act\database" is "C:/act/database" by now and ends as "act/database"; the leading slashes
  // must go because QDir::filePath returns an absolute path unchanged and would ignore the base.
  if (d.size() >= 2 && d[0].isLetter() && d[1] == ':') d = d.mid(2);
  while (d.startsWith('/')) d = d.mid(1);
  if (d.isEmpty()) return S(dir.empty() ? cwd : QDir::rootPath());
  for (const QString& base : {cwd, QDir::homePath(), QDir::rootPath()}) {
    QFileInfo fi(QDir(base).filePath(d));
    if (fi.isDir()) return S(QDir::cleanPath(fi.absoluteFilePath()));
  }
  return S(cwd);
}

std::string TOpenDialog::WithDefaultExt(const std::string& path) const {
  if (defaultExt_.empty() || path.empty()) return path;
  QFileInfo fi(Q(path));
  // With the extension ".txt", "report" becomes "report.txt" while "report.old" stays, as its
  // suffix is not empty.
  if (!fi.suffix().isEmpty() || path.back() == '/') return path;
  std::string ext = defaultExt_;
  if (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  return path + "." + ext;
}

bool TOpenDialog::Execute() {
  auto filters = FilterList();
  if (fileHook()) {
    std::optional<std::string> r = fileHook()(*this);
    if (!r) return false;
    fileName_ = WithDefaultExt(*r);
    files_ = {fileName_};
    return true;
  }
  bool save = IsSaveDialog();
  QFileDialog dlg(nullptr, Q(title_.empty() ? (save ? "Save As" : "Open") : title_),
                  Q(ResolveInitialDir(initialDir_)));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) {
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!(options_ & ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  } else if (options_ & ofAllowMultiSelect) {
    dlg.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dlg.setFileMode(options_ & ofFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  QStringList names;
  for (const auto& [name, masks] : filters) {
    QStringList m;
    for (const std::string& s : masks) m << Q(s);
    names << Q(name) + " (" + m.join(' ') + ")";
  }
  if (!names.isEmpty()) {
    dlg.setNameFilters(names);
    // FilterIndex counts from 1 and may be out of range: with three filters, 0 selects the first
    // and 9 the third.
    int i = std::clamp(filterIndex_, 1, static_cast<int>(names.size())) - 1;
    dlg.selectNameFilter(names[i]);
  }
  if (!defaultExt_.empty()) dlg.setDefaultSuffix(Q(defaultExt_));
  if (!fileName_.empty()) dlg.selectFile(Q(fileName_));
  if (dlg.exec() != QDialog::Accepted) return false;
  QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return false;
  files_.clear();
  for (const QString& f : chosen) files_.push_back(S(f));
  fileName_ = files_.front();
  int sel = static_cast<int>(names.indexOf(dlg.selectedNameFilter()));
  if (sel >= 0) filterIndex_ = sel + 1;
  return true;
}

}  // namespace vcl
