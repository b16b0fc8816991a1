// The word-processing document control: an editable rich-text document laid
// out on printed pages, with footer, page numbers, tab stops, printing and
// saving. The program sees no Qt type here.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"

class QTextDocument;

namespace mwp {

// Raised by the pack's operations; the text tells the user what is wrong.
class EMwpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TPaperOrientation { poPortrait, poLandscape };
enum TPaperType { ptLetter, ptLegal, ptA4 };
enum TPageNumberAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTabType { tabLeft, tabRight, tabCenter, tabDecimal };
enum TToPrint { tpAllPagesInRange, tpOddPages, tpEvenPages };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TParagraphAlignment { ualLeftJustify, ualRightJustify, ualCenter, ualJustify };
enum TLineSpacing { lsSingle, lsOneAndHalf, lsDouble };
enum TDocBorderStyle { bsNone, bsSingle };

// Formats the document can be saved in.
enum TSaveFormat { sfRichText, sfHtml, sfPlainText };

struct TPrintingInfo {
  int Copies = 1;
  std::string PageRange = "ALL";  // "ALL", "CURRENT" or a list like "1,3,5-12"
  TToPrint ToPrint = tpAllPagesInRange;
  bool UseFooter = true;
  bool UseHeader = false;
  bool UseAbortDialog = true;
};

// Commands a print preview bound to the document understands.
enum TPreviewCommandKind {
  pcStart, pcClose, pcNextPage, pcPreviousPage, pcSetZoom, pcSetPagesAcross, pcSetPagesDown,
};
using TPreviewCommand = std::function<void(TPreviewCommandKind command, int value)>;

// Inspection of the document's content: one entry per paragraph.
struct RunInfo {
  std::string text;  // tabs as '\t'
  std::string fontName;
  int sizePt = 0;
  unsigned style = 0;  // vcl::fsBold | fsItalic | fsUnderline
  vcl::TColor color = 0;
  bool operator==(const RunInfo&) const = default;
};
struct ParagraphInfo {
  std::vector<int> tabStopsTwips;
  std::vector<RunInfo> runs;
  bool operator==(const ParagraphInfo&) const = default;
};

// One stop of the document's tab table.
struct TTabStop {
  TTabType Kind = tabLeft;
  int Twips = 0;
  bool operator==(const TTabStop&) const = default;
};

class DocumentView;
class Pagination;

class TUdcMWPStandard : public vcl::TWinControl {
 public:
  explicit TUdcMWPStandard(vcl::TComponent* AOwner);
  ~TUdcMWPStandard() override;
  std::string ClassName() const override { return "TUdcMWPStandard"; }

  // ---- page
  TPaperOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPaperOrientation o);
  TPaperType PaperType() const { return paperType_; }
  void SetPaperType(TPaperType p);
  float PageWidth() const;   // inches, after orientation
  float PageHeight() const;  // inches, after orientation
  float TopMargin() const { return topMargin_; }
  void SetTopMargin(float v);
  float BottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(float v);
  float LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(float v);
  float RightMargin() const { return rightMargin_; }
  void SetRightMargin(float v);
  bool AutoPageBreaks() const { return autoPageBreaks_; }
  void SetAutoPageBreaks(bool v) { autoPageBreaks_ = v; }
  bool PageLayoutMode() const { return pageLayoutMode_; }
  void SetPageLayoutMode(bool v) { pageLayoutMode_ = v; }

  // ---- header and footer
  const std::string& Header() const { return header_; }
  void SetHeader(std::string v) { header_ = std::move(v); }
  float HeaderMargin() const { return headerMargin_; }
  void SetHeaderMargin(float v) { headerMargin_ = v; }
  bool HeaderOnFirst() const { return headerOnFirst_; }
  void SetHeaderOnFirst(bool v) { headerOnFirst_ = v; }
  vcl::TFont& HeaderFont() { return headerFont_; }
  const vcl::TFont& HeaderFont() const { return headerFont_; }
  void SetHeaderFont(const vcl::TFont& f) { headerFont_ = f; }

  const std::string& Footer() const { return footer_; }
  void SetFooter(std::string v) { footer_ = std::move(v); }
  float FooterMargin() const { return footerMargin_; }
  void SetFooterMargin(float v) { footerMargin_ = v; }
  bool FooterOnFirst() const { return footerOnFirst_; }
  void SetFooterOnFirst(bool v) { footerOnFirst_ = v; }
  vcl::TFont& FooterFont() { return footerFont_; }
  const vcl::TFont& FooterFont() const { return footerFont_; }
  void SetFooterFont(const vcl::TFont& f) { footerFont_ = f; }

  bool PageNumbering() const { return pageNumbering_; }
  void SetPageNumbering(bool v) { pageNumbering_ = v; }
  TPageNumberAlignment PageNumberAlignment() const { return pageNumberAlignment_; }
  void SetPageNumberAlignment(TPageNumberAlignment a) { pageNumberAlignment_ = a; }
  vcl::TFont& PageNumberFont() { return pageNumberFont_; }
  const vcl::TFont& PageNumberFont() const { return pageNumberFont_; }
  void SetPageNumberFont(const vcl::TFont& f) { pageNumberFont_ = f; }

  // ---- text (Font()/SetFont() of the control is the document's base font)
  void SetFont(const vcl::TFont& f) override;
  TParagraphAlignment Alignment() const { return alignment_; }
  void SetAlignment(TParagraphAlignment a) { alignment_ = a; }
  TLineSpacing LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(TLineSpacing s) { lineSpacing_ = s; }
  float DefaultTabStop() const { return defaultTabStop_; }
  void SetDefaultTabStop(float inches);
  const std::string& DecimalChar() const { return decimalChar_; }
  void SetDecimalChar(std::string c) { decimalChar_ = std::move(c); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool WrapToWindow() const { return wrapToWindow_; }
  void SetWrapToWindow(bool v);
  bool UseStyles() const { return useStyles_; }
  void SetUseStyles(bool v) { useStyles_ = v; }
  bool Gridlines() const { return gridlines_; }
  void SetGridlines(bool v) { gridlines_ = v; }

  // ---- display
  void SetColor(vcl::TColor c) override;
  TDocBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TDocBorderStyle b);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  int CaretWidth() const { return caretWidth_; }
  void SetCaretWidth(int w);
  bool ShowCaret() const { return showCaret_; }
  void SetShowCaret(bool v);
  int Magnification() const { return magnification_; }
  void SetMagnification(int percent);
  // While false nothing is laid out for display or repainted; true from
  // false lays the document out and redraws it once.
  bool UpdateDisplay() const { return updateDisplay_; }
  void SetUpdateDisplay(bool v);
  const std::string& StatusMessage() const { return statusMessage_; }
  void SetStatusMessage(std::string m);

  // ---- editing
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool v);
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool v);
  bool WantUndo() const { return wantUndo_; }
  void SetWantUndo(bool v);
  bool WantRedo() const { return wantRedo_; }
  void SetWantRedo(bool v) { wantRedo_ = v; }
  bool WantDragDrop() const { return wantDragDrop_; }
  void SetWantDragDrop(bool v);
  bool WantAutoCorrect() const { return wantAutoCorrect_; }
  void SetWantAutoCorrect(bool v) { wantAutoCorrect_ = v; }
  bool AutoSpellCheck() const { return autoSpellCheck_; }
  void SetAutoSpellCheck(bool v) { autoSpellCheck_ = v; }
  bool WantHyperlinks() const { return wantHyperlinks_; }
  void SetWantHyperlinks(bool v) { wantHyperlinks_ = v; }
  bool WantKeywords() const { return wantKeywords_; }
  void SetWantKeywords(bool v) { wantKeywords_ = v; }
  bool HTMLMode() const { return htmlMode_; }
  void SetHTMLMode(bool v) { htmlMode_ = v; }
  bool AutoHTML() const { return autoHtml_; }
  void SetAutoHTML(bool v) { autoHtml_ = v; }

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  void SelectAll();
  bool HasSelection() const;

  // Components bound to the document follow it: changed runs when the caret
  // moves, the text or a display setting changes (while UpdateDisplay is on,
  // and once when it is switched on); destroyed runs when the document goes.
  void AddListener(const void* key, std::function<void()> changed, std::function<void()> destroyed);
  void RemoveListener(const void* key);

  // ---- document operations, at the caret
  void SetCurrentFontStyle(unsigned style);  // bit 0 bold, bit 1 italic, bit 2 underline
  void SetCurrentFontName(const std::string& name);
  void SetCurrentFontSize(int points);
  void SetCurrentTextColor(vcl::TColor color);
  void InsertText(const std::string& text);
  void InsertTab();
  void NewParagraph();
  void ClearAllTabs();
  void ClearParagraphTabs();
  void AddTabStop(TTabType kind, float inches);
  // The grid new stops are put on, in twips (the ruler sets it from its units).
  int TabGridTwips() const { return tabGridTwips_; }
  void SetTabGridTwips(int twips) { tabGridTwips_ = twips > 0 ? twips : 1; }
  void Clear();  // empties the document

  // The document's tab table (at most 31 stops, first free place first).
  static constexpr int MaxTabStops = 31;
  std::vector<TTabStop> TabTable() const;
  // Tab stops (twips from the left margin) of the paragraph holding the caret.
  std::vector<int> CurrentParagraphTabs() const;

  // ---- inspection
  std::vector<ParagraphInfo> Paragraphs() const;
  std::string PlainText() const;  // paragraphs joined with '\n'
  int CaretPosition() const;
  void SetCaretPosition(int pos);

  // ---- pages and printing
  int PageCount() const;
  int PageOfCaret() const;  // 1-based
  TPrintingInfo& PrintingInfo() { return printingInfo_; }
  const TPrintingInfo& PrintingInfo() const { return printingInfo_; }
  // The pages (1-based, ascending, each once) that PrintingInfo selects.
  std::vector<int> PagesToPrint() const;
  void PrintDocument();
  // The printer PrintDocument uses ("" for the system's default).
  const std::string& PrinterName() const { return printerName_; }
  void SetPrinterName(std::string n) { printerName_ = std::move(n); }
  void PrintToPdf(const std::string& path);

  // The preview bound to the document installs its command entry here.
  const TPreviewCommand& PreviewCommand() const { return previewCommand_; }
  void SetPreviewCommand(TPreviewCommand c) { previewCommand_ = std::move(c); }

  // ---- saving
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string f) { filter_ = std::move(f); }
  int LastExtension() const { return lastExtension_; }
  void SetLastExtension(int i) { lastExtension_ = i; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string f) { fileName_ = std::move(f); }
  TSaveFormat SaveFormat() const { return saveFormat_; }
  void SetSaveFormat(TSaveFormat f) { saveFormat_ = f; }
  bool CreateBackup() const { return createBackup_; }
  void SetCreateBackup(bool v) { createBackup_ = v; }
  bool UseCompression() const { return useCompression_; }
  void SetUseCompression(bool v) { useCompression_ = v; }
  bool UseEncryption() const { return useEncryption_; }
  void SetUseEncryption(bool v) { useEncryption_ = v; }
  // The Save command: asks for a name and format the first time, confirms
  // overwriting an existing file, then writes. False when the user cancels.
  bool Save();
  // Writes the document in a format, replacing the file only when complete.
  void SaveToFile(const std::string& path, TSaveFormat format) const;

  // Platform layers only.
  DocumentView* View() const { return view_; }
  QTextDocument* TextDocument() const;
  const Pagination& Pages() const;

 private:
  friend class Pagination;
  void Changed();
  void SettingsChanged();
  void ApplyViewSettings();

  DocumentView* view_;
  mutable std::unique_ptr<Pagination> pages_;
  struct Impl;
  std::unique_ptr<Impl> d_;

  TPaperOrientation orientation_ = poLandscape;
  TPaperType paperType_ = ptLetter;
  float topMargin_ = 0.5f, bottomMargin_ = 1.0f, leftMargin_ = 0.5f, rightMargin_ = 0.5f;
  bool autoPageBreaks_ = true, pageLayoutMode_ = false;
  std::string header_;
  float headerMargin_ = 0.5f;
  bool headerOnFirst_ = false;
  vcl::TFont headerFont_;
  std::string footer_;
  float footerMargin_ = 0.5f;
  bool footerOnFirst_ = false;
  vcl::TFont footerFont_;
  bool pageNumbering_ = false;
  TPageNumberAlignment pageNumberAlignment_ = taRightJustify;
  vcl::TFont pageNumberFont_;
  TParagraphAlignment alignment_ = ualLeftJustify;
  TLineSpacing lineSpacing_ = lsSingle;
  float defaultTabStop_ = 0.5f;
  std::string decimalChar_ = ".";
  bool wordWrap_ = true, wrapToWindow_ = false, useStyles_ = true, gridlines_ = true;
  TDocBorderStyle borderStyle_ = bsNone;
  TScrollStyle scrollBars_ = ssBoth;
  int caretWidth_ = 2;
  bool showCaret_ = true;
  int magnification_ = 100;
  bool updateDisplay_ = true;
  std::string statusMessage_ = "Ready.";
  bool readOnly_ = false, insertMode_ = true, wantTabs_ = true, wantUndo_ = true, wantRedo_ = true;
  bool wantDragDrop_ = true, wantAutoCorrect_ = true, autoSpellCheck_ = false;
  bool wantHyperlinks_ = false, wantKeywords_ = false, htmlMode_ = false, autoHtml_ = false;
  TPrintingInfo printingInfo_;
  std::string printerName_;
  int tabGridTwips_ = 144;
  TPreviewCommand previewCommand_;
  std::string filter_ =
      "Rich Text Format (*.rtf)|*.rtf|HyperText Markup Language (*.htm)|*.htm|"
      "Plain text (*.txt)|*.txt|All files (*.*)|*.*";
  int lastExtension_ = 0;
  std::string fileName_;
  TSaveFormat saveFormat_ = sfRichText;
  bool createBackup_ = false, useCompression_ = false, useEncryption_ = false;
};

}  // namespace mwp
