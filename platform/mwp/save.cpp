// Saving a document: the save dialog, the overwrite question and the
// writers of Rich Text, HTML and plain text.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <map>

#include "platform/mwp/hooks.h"
#include "platform/mwp/internal.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/qt_bridge.h"

namespace mwp {

std::string PackTitle() { return "Document"; }

namespace {

// The hook lives in a function static, so it exists before its first use whatever the order of
// static initialisation.
SaveDialogHook& saveHook() {
  static SaveDialogHook h;
  return h;
}

// "Name (*.ext)|*.ext|..." into names and patterns.
void SplitFilter(const std::string& filter, std::vector<std::string>& names, std::vector<std::string>& patterns) {
  // The pieces between the bars pair up: "Text (*.txt)|*.txt" gives one name and one pattern.
  std::vector<std::string> parts;
  std::string cur;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  // A last piece without a partner is dropped. An empty filter yields one empty piece, so no pair
  // is added and the caller sees empty lists.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    names.push_back(parts[i]);
    patterns.push_back(parts[i + 1]);
  }
}

// The suffix is compared in lower case, so "A.HTM" counts as HTML. An unknown or absent suffix
// falls back to Rich Text.
TSaveFormat FormatByExtension(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "htm" || ext == "html") return sfHtml;
  if (ext == "txt" || ext == "text") return sfPlainText;
  return sfRichText;
}

}  // namespace

void SetSaveDialogHook(SaveDialogHook hook) { saveHook() = std::move(hook); }

// Gets a name from the hook or the dialog, completes its extension and asks before replacing a
// file. False means cancelled or unusable input; fileName and filterIndex are written only on
// success, so the caller's values survive a refusal.
bool AskSaveFileName(QWidget* parent, const std::string& title, const SaveDialogRequest& req,
                     std::string& fileName, int& filterIndex) {
  std::string name;
  int index = req.FilterIndex;
  if (saveHook()) {
    // The hook replaces only the dialog: its answer still goes through the index limit, the
    // extension and the overwrite question below.
    if (!saveHook()(req, name, index)) return false;
  } else {
    QFileDialog dlg(parent, vcl::Q(title));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would check the name as typed, while the file written may have an extension added
    // afterwards: "letter" may be free when "letter.rtf" exists.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);  // asked below
    QStringList filters;
    for (const auto& n : req.FilterNames) filters << vcl::Q(n);
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.value(req.FilterIndex));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    name = vcl::S(dlg.selectedFiles().first());
    index = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
  }
  if (name.empty() || req.FilterNames.empty()) return false;
  // indexOf gives -1 when the selected filter is not in the list, and a hook may return any
  // number; both are brought into range before indexing the patterns.
  index = std::clamp(index, 0, static_cast<int>(req.FilterNames.size()) - 1);
  // A name typed without an extension gets the one of the chosen entry.
  QString path = vcl::Q(name);
  const std::string& pattern = req.FilterPatterns[static_cast<size_t>(index)];
  // For "*.rtf", substr(1) is ".rtf", so "letter" becomes "letter.rtf". "*.*" names no particular
  // extension and adds nothing.
  if (QFileInfo(path).suffix().isEmpty() && pattern.size() > 2 && pattern.rfind("*.", 0) == 0 && pattern != "*.*")
    path += vcl::Q(pattern.substr(1));
  // This must follow the extension step, so that the question concerns the file that will really
  // be replaced.
  if (QFileInfo::exists(path)) {
    const int answer = vcl::MessageBox(vcl::S(QDir::toNativeSeparators(path)) +
                                           " already exists.\nDo you want to replace it?",
                                       title, vcl::MB_YESNO | vcl::MB_ICONWARNING);
    if (answer != vcl::mrYes) return false;
  }
  fileName = vcl::S(path);
  filterIndex = index;
  return true;
}

// Returns false only when no name was obtained; a failed write leaves as an exception from
// SaveToFile. Once a name is known, later calls write straight to it in the remembered format
// without asking.
bool TUdcMWPStandard::Save() {
  if (!fileName_.empty()) {
    SaveToFile(fileName_, saveFormat_);
    return true;
  }
  SaveDialogRequest req;
  SplitFilter(filter_, req.FilterNames, req.FilterPatterns);
  // AskSaveFileName refuses an empty list, so a filter without pairs gets one general entry.
  if (req.FilterNames.empty()) {
    req.FilterNames.push_back("All files (*.*)");
    req.FilterPatterns.push_back("*.*");
  }
  req.FilterIndex = std::clamp(lastExtension_, 0, static_cast<int>(req.FilterNames.size()) - 1);
  std::string name;
  int index = req.FilterIndex;
  if (!AskSaveFileName(view_->window(), "Save As", req, name, index)) return false;
  lastExtension_ = index;
  // The first three filter entries stand for Rich Text, HTML and plain text by position, whatever
  // their patterns say. From the fourth on, the extension of the final name decides. Reordering
  // the filter therefore changes the format written.
  TSaveFormat format = index == 0 ? sfRichText : index == 1 ? sfHtml : index == 2 ? sfPlainText
                                                                                 : FormatByExtension(vcl::Q(name));
  SaveToFile(name, format);
  // Name and format are kept only after the write succeeded. If SaveToFile throws, the document
  // stays unnamed and the next Save asks again.
  fileName_ = name;
  saveFormat_ = format;
  return true;
}

// Builds the whole output in memory before opening the file, so an exception while formatting
// leaves the target untouched. It does not change the document's own file name or format; Save
// does that.
void TUdcMWPStandard::SaveToFile(const std::string& path, TSaveFormat format) const {
  if (path.empty()) throw EMwpError("No file name was given");
  const std::string data = format == sfHtml ? WriteHtml(*this) : format == sfPlainText ? WritePlainText(*this)
                                                                                      : WriteRtf(*this);
  // QSaveFile writes a temporary file beside the target and renames it over
  // the target only when everything was written.
  QSaveFile f(vcl::Q(path));
  if (!f.open(QIODevice::WriteOnly))
    throw EMwpError("Cannot save " + path + ": " + vcl::S(f.errorString()));
  if (f.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size())) {
    // The reason is copied before the write is cancelled, so that the message reports the failed
    // write.
    const std::string why = vcl::S(f.errorString());
    f.cancelWriting();
    throw EMwpError("Cannot save " + path + ": " + why);
  }
  // The target is replaced only here, and this step can fail even after each byte was accepted.
  if (!f.commit()) throw EMwpError("Cannot save " + path + ": " + vcl::S(f.errorString()));
}

// ---------------------------------------------------------------- Rich Text

namespace {

// Turns text into RTF that is pure ASCII, one UTF-16 unit at a time.
std::string RtfEscape(const QString& s) {
  std::string out;
  for (QChar ch : s) {
    const char16_t u = ch.unicode();
    // These three characters are RTF syntax and would open groups or control words if written
    // bare.
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      // The space ends the control word; without it, a following letter would be read as part of
      // its name.
      out += "\\tab ";
    } else if (u == 0x2028 || u == '\n') {
      // U+2028 is how Qt stores a line break inside a paragraph, so it becomes a line break and
      // not a new paragraph.
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      // other control characters carry nothing printable
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
  }
  return out;
}

// Rounds to the nearest twip: 8.5 inches gives 12240.
int Twips(double inches) { return static_cast<int>(std::lround(inches * 1440.0)); }

// The kind is a prefix to the \tx that follows it. Left is RTF's default and has no prefix.
const char* RtfTabKind(QTextOption::TabType t) {
  switch (t) {
    case QTextOption::RightTab: return "\\tqr";
    case QTextOption::CenterTab: return "\\tqc";
    case QTextOption::DelimiterTab: return "\\tqdec";
    case QTextOption::LeftTab: break;
  }
  return "";
}

// Numbers fonts and colours in order of first use, while the text is being written. The maps find
// a known entry again; the vectors keep the order in which the tables must be printed, so both
// have to grow together.
struct RtfTables {
  std::map<std::string, int> fonts;
  std::map<vcl::TColor, int> colors;
  std::vector<std::string> fontOrder;
  std::vector<vcl::TColor> colorOrder;
  int Font(const std::string& name) {
    // The number is taken from the size before insertion, so the first font is 0 and a repeated
    // name keeps its number.
    auto [it, fresh] = fonts.try_emplace(name, static_cast<int>(fonts.size()));
    if (fresh) fontOrder.push_back(name);
    return it->second;
  }
  int Color(vcl::TColor c) {
    // Colours start at 1 because the colour table opens with an empty entry, number 0, for the
    // default colour.
    auto [it, fresh] = colors.try_emplace(c, static_cast<int>(colors.size()) + 1);
    if (fresh) colorOrder.push_back(c);
    return it->second;
  }
};

std::string RtfFontRun(RtfTables& t, const vcl::TFont& f) {
  // RTF sizes are in half points, so 12 points becomes \fs24. The closing space separates the
  // control words from the text.
  return "\\f" + std::to_string(t.Font(f.Name)) + "\\fs" + std::to_string(f.Size() * 2) +
         ((f.Style & vcl::fsBold) ? "\\b" : "") + ((f.Style & vcl::fsItalic) ? "\\i" : "") +
         ((f.Style & vcl::fsUnderline) ? "\\ul" : "") + "\\cf" +
         std::to_string(t.Color(vcl::FromQColor(vcl::ToQColor(f.Color)))) + " ";
}

}  // namespace

// Writes the body, header and footer first and the font and colour tables afterwards, although the
// tables come earlier in the file: they are complete only when all text has asked for its numbers.
// Any new text that uses a font or colour must be formatted before the tables are printed.
std::string WriteRtf(const TUdcMWPStandard& doc) {
  RtfTables t;
  // Registering the document's font first makes it number 0, the one \deff0 refers to.
  t.Font(doc.Font().Name);
  std::string body;
  const QTextDocument* qd = doc.TextDocument();
  for (QTextBlock b = qd->begin(); b.isValid(); b = b.next()) {
    // Both formats are reset at each paragraph, otherwise the tab stops of the one before would
    // carry over.
    body += "\\pard\\plain";
    for (const auto& tab : b.blockFormat().tabPositions())
      body += std::string(RtfTabKind(tab.type)) + "\\tx" +
              std::to_string(std::lround(tab.position * kTwipsPerPixel));
    body += " ";
    // Each fragment is a group of its own, so its bold, italic or colour ends at the closing
    // brace.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      const QStringList fam = f.fontFamilies().toStringList();
      const std::string font = vcl::S(fam.isEmpty() ? f.font().family() : fam.first());
      body += "{\\f" + std::to_string(t.Font(font)) + "\\fs" +
              std::to_string(std::lround(f.fontPointSize() * 2)) + (f.fontWeight() >= QFont::Bold ? "\\b" : "") +
              (f.fontItalic() ? "\\i" : "") + (f.fontUnderline() ? "\\ul" : "") + "\\cf" +
              std::to_string(t.Color(vcl::FromQColor(f.foreground().color()))) + " " + RtfEscape(frag.text()) +
              "}";
    }
    // \par separates paragraphs here; one after the last would add an empty paragraph on reading.
    if (b.next().isValid()) body += "\\par\n";
  }

  std::string sections;
  const TPrintingInfo& info = doc.PrintingInfo();
  const int textWidth = Twips(doc.PageWidth() - doc.LeftMargin() - doc.RightMargin());
  // Page numbers are printed in the footer, so they call for one even when the footer text is
  // empty.
  const bool footer = info.UseFooter && (!doc.Footer().empty() || doc.PageNumbering());
  const bool header = info.UseHeader && !doc.Header().empty();
  std::string headerText, footerText;
  if (header)
    headerText = "\\pard\\plain " + RtfFontRun(t, doc.HeaderFont()) + RtfEscape(vcl::Q(doc.Header())) + "\\par";
  if (footer) {
    // A right tab at the full text width sets the page number against the right margin: 8.5 inches
    // with 1-inch margins gives 9360.
    footerText = "\\pard\\plain\\tqr\\tx" + std::to_string(textWidth) + " ";
    if (!doc.Footer().empty())
      footerText += "{" + RtfFontRun(t, doc.FooterFont()) + RtfEscape(vcl::Q(doc.Footer())) + "}";
    // The reader computes the PAGE field; the 1 is only its stored result until then.
    if (doc.PageNumbering())
      footerText += "{" + RtfFontRun(t, doc.PageNumberFont()) + "\\tab{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}";
    footerText += "\\par";
  }
  if (header) sections += "{\\header" + headerText + "}\n";
  if (footer) sections += "{\\footer" + footerText + "}\n";
  if ((footer && !doc.FooterOnFirst()) || (header && !doc.HeaderOnFirst())) {
    // A first page of its own: it carries the header and footer only when asked.
    sections += "\\titlepg{\\headerf" + (doc.HeaderOnFirst() ? headerText : std::string("\\pard\\par")) +
                "}{\\footerf" + (doc.FooterOnFirst() ? footerText : std::string("\\pard\\par")) + "}\n";
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < t.fontOrder.size(); ++i)
    // A ';' ends a font's name in the table: it cannot be part of one.
    out += "{\\f" + std::to_string(i) + "\\fnil " + RtfEscape(vcl::Q(t.fontOrder[i]).remove(u';')) + ";}";
  out += "}\n{\\colortbl;";
  // The lowest byte of a colour is red and the third is blue, so 0x0080FF is written as red 255,
  // green 128, blue 0. The order must be that of the numbers given out by Color.
  for (vcl::TColor c : t.colorOrder)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  out += "}\n";
  out += "\\paperw" + std::to_string(Twips(doc.PageWidth())) + "\\paperh" + std::to_string(Twips(doc.PageHeight())) +
         "\\margl" + std::to_string(Twips(doc.LeftMargin())) + "\\margr" + std::to_string(Twips(doc.RightMargin())) +
         "\\margt" + std::to_string(Twips(doc.TopMargin())) + "\\margb" + std::to_string(Twips(doc.BottomMargin())) +
         (doc.Orientation() == poLandscape ? "\\landscape" : "") + "\\deftab" +
         std::to_string(Twips(doc.DefaultTabStop())) + "\\headery" + std::to_string(Twips(doc.HeaderMargin())) +
         "\\footery" + std::to_string(Twips(doc.FooterMargin())) + "\n";
  // Page headers and footers precede the body, as they are properties of the section that the text
  // belongs to.
  out += sections + body + "}\n";
  return out;
}

// ---------------------------------------------------------------- HTML

namespace {
std::string HtmlEscape(const QString& s) { return vcl::S(s.toHtmlEscaped()); }
std::string Hex(vcl::TColor c) {
  // Room for the hash, six digits and the closing zero; 0x0080FF gives #ff8000.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}
}  // namespace

// Works from the document's paragraph and run lists instead of the Qt text that WriteRtf walks.
// Text, font names and the footer are escaped before they enter the markup, and pre-wrap in the
// style keeps repeated spaces and tabs visible.
std::string WriteHtml(const TUdcMWPStandard& doc) {
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      HtmlEscape(vcl::Q(doc.Footer().empty() ? std::string("Document") : doc.Footer())) +
      "</title>\n<style>p { margin: 0; white-space: pre-wrap; tab-size: 4; }</style>\n</head>\n<body>\n";
  for (const ParagraphInfo& p : doc.Paragraphs()) {
    out += "<p>";
    for (const RunInfo& r : p.runs) {
      out += "<span style=\"font-family: '" + HtmlEscape(vcl::Q(r.fontName)) + "'; font-size: " +
             std::to_string(r.sizePt) + "pt; color: " + Hex(r.color) +
             ((r.style & vcl::fsBold) ? "; font-weight: bold" : "") +
             ((r.style & vcl::fsItalic) ? "; font-style: italic" : "") +
             ((r.style & vcl::fsUnderline) ? "; text-decoration: underline" : "") + "\">" +
             HtmlEscape(vcl::Q(r.text)) + "</span>";
    }
    // A paragraph without runs would collapse to no height in a browser; the break keeps the blank
    // line.
    out += p.runs.empty() ? "<br></p>\n" : "</p>\n";
  }
  if (!doc.Footer().empty()) out += "<footer><p>" + HtmlEscape(vcl::Q(doc.Footer())) + "</p></footer>\n";
  out += "</body>\n</html>\n";
  return out;
}

// ---------------------------------------------------------------- text

std::string WritePlainText(const TUdcMWPStandard& doc) {
  // A non-empty text ends in exactly the newline it had or in one added here; an empty document
  // gives an empty file.
  std::string out = doc.PlainText();
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace mwp
