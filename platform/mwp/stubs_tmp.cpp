// Placeholder implementations; replaced piece by piece.
#include <QTextEdit>
#include <QWidget>

#include "platform/mwp/hooks.h"
#include "platform/mwp/mwp.h"

namespace mwp {

// These empty bodies complete types that the headers only declare, which creating a view and
// destroying an owned Impl both require.
class DocumentView : public QTextEdit {};
class Pagination {};
class PreviewView : public QWidget {};
struct TUdcMWPStandard::Impl {};
struct TUdcToolbar::Impl {};
struct TUdcStatusPanel::Impl {};

TUdcMWPStandard::TUdcMWPStandard(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new DocumentView), view_(static_cast<DocumentView*>(Widget())) {}
TUdcMWPStandard::~TUdcMWPStandard() = default;
// This setter and the plain ones below it store the value as given: no range check, no repaint and
// no notice to listeners.
void TUdcMWPStandard::SetOrientation(TPaperOrientation o) { orientation_ = o; }
void TUdcMWPStandard::SetPaperType(TPaperType p) { paperType_ = p; }
// The page is 11 by 8.5 inches whatever orientation_ and paperType_ hold, so a change of either
// leaves the size alone.
float TUdcMWPStandard::PageWidth() const { return 11.f; }
float TUdcMWPStandard::PageHeight() const { return 8.5f; }
void TUdcMWPStandard::SetTopMargin(float v) { topMargin_ = v; }
void TUdcMWPStandard::SetBottomMargin(float v) { bottomMargin_ = v; }
void TUdcMWPStandard::SetLeftMargin(float v) { leftMargin_ = v; }
void TUdcMWPStandard::SetRightMargin(float v) { rightMargin_ = v; }
// The qualified name reaches the base class; an unqualified call would recurse without end.
void TUdcMWPStandard::SetFont(const vcl::TFont& f) { TWinControl::SetFont(f); }
void TUdcMWPStandard::SetDefaultTabStop(float v) { defaultTabStop_ = v; }
void TUdcMWPStandard::SetWordWrap(bool v) { wordWrap_ = v; }
void TUdcMWPStandard::SetWrapToWindow(bool v) { wrapToWindow_ = v; }
// Kept in the base class like the font, and qualified for the same reason.
void TUdcMWPStandard::SetColor(vcl::TColor c) { TWinControl::SetColor(c); }
void TUdcMWPStandard::SetBorderStyle(TDocBorderStyle b) { borderStyle_ = b; }
void TUdcMWPStandard::SetScrollBars(TScrollStyle s) { scrollBars_ = s; }
void TUdcMWPStandard::SetCaretWidth(int w) { caretWidth_ = w; }
void TUdcMWPStandard::SetShowCaret(bool v) { showCaret_ = v; }
// A percentage, 100 being actual size.
void TUdcMWPStandard::SetMagnification(int p) { magnification_ = p; }
void TUdcMWPStandard::SetUpdateDisplay(bool v) { updateDisplay_ = v; }
// The text is taken by value and moved, so a temporary is not copied again.
void TUdcMWPStandard::SetStatusMessage(std::string m) { statusMessage_ = std::move(m); }
void TUdcMWPStandard::SetReadOnly(bool v) { readOnly_ = v; }
void TUdcMWPStandard::SetInsertMode(bool v) { insertMode_ = v; }
void TUdcMWPStandard::SetWantTabs(bool v) { wantTabs_ = v; }
void TUdcMWPStandard::SetWantUndo(bool v) { wantUndo_ = v; }
void TUdcMWPStandard::SetWantDragDrop(bool v) { wantDragDrop_ = v; }
// The editing commands do nothing and report nothing; the clipboard and the document stay as they
// were.
void TUdcMWPStandard::CutToClipboard() {}
void TUdcMWPStandard::CopyToClipboard() {}
void TUdcMWPStandard::PasteFromClipboard() {}
void TUdcMWPStandard::Undo() {}
void TUdcMWPStandard::Redo() {}
// Matches the empty Undo and Redo: there is never a step to take back.
bool TUdcMWPStandard::CanUndo() const { return false; }
bool TUdcMWPStandard::CanRedo() const { return false; }
void TUdcMWPStandard::SelectAll() {}
bool TUdcMWPStandard::HasSelection() const { return false; }
// The callback is discarded, so it is never called, and removing it needs no work.
void TUdcMWPStandard::AddChangeListener(const void*, std::function<void()>) {}
void TUdcMWPStandard::RemoveChangeListener(const void*) {}
// The current-format setters and the insertions below ignore their arguments, in step with
// Paragraphs and PlainText, which report an empty document.
void TUdcMWPStandard::SetCurrentFontStyle(unsigned) {}
void TUdcMWPStandard::SetCurrentFontName(const std::string&) {}
void TUdcMWPStandard::SetCurrentFontSize(int) {}
void TUdcMWPStandard::SetCurrentTextColor(vcl::TColor) {}
void TUdcMWPStandard::InsertText(const std::string&) {}
void TUdcMWPStandard::InsertTab() {}
void TUdcMWPStandard::NewParagraph() {}
void TUdcMWPStandard::ClearAllTabs() {}
void TUdcMWPStandard::ClearParagraphTabs() {}
void TUdcMWPStandard::AddTabStop(TTabType, float) {}
void TUdcMWPStandard::Clear() {}
// The tab queries answer with empty lists, so a caller's loop over them simply does not run.
std::vector<TTabStop> TUdcMWPStandard::TabTable() const { return {}; }
std::vector<int> TUdcMWPStandard::CurrentParagraphTabs() const { return {}; }
std::vector<ParagraphInfo> TUdcMWPStandard::Paragraphs() const { return {}; }
std::string TUdcMWPStandard::PlainText() const { return {}; }
// The caret stays at 0 whatever SetCaretPosition is given.
int TUdcMWPStandard::CaretPosition() const { return 0; }
void TUdcMWPStandard::SetCaretPosition(int) {}
// One page with the caret on it: page numbers count from 1, so the two answers agree for an empty
// document.
int TUdcMWPStandard::PageCount() const { return 1; }
int TUdcMWPStandard::PageOfCaret() const { return 1; }
// An empty list means no page is selected for printing.
std::vector<int> TUdcMWPStandard::PagesToPrint() const { return {}; }
void TUdcMWPStandard::PrintDocument() {}
void TUdcMWPStandard::PrintToPdf(const std::string&) {}
// False is also the answer for a cancelled dialog, so callers take the document as not saved.
bool TUdcMWPStandard::Save() { return false; }
// No file is created and nothing is thrown, even for an empty path.
void TUdcMWPStandard::SaveToFile(const std::string&, TSaveFormat) const {}
const Pagination& TUdcMWPStandard::Pages() const { return *pages_; }

TUdcMWPPreview::TUdcMWPPreview(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner, new PreviewView), view_(static_cast<PreviewView*>(Widget())) {}
TUdcMWPPreview::~TUdcMWPPreview() = default;
// Only the pointer is kept: no listener is registered and no command is installed in the document.
void TUdcMWPPreview::SetMemoWriter(TUdcMWPStandard* doc) { memoWriter_ = doc; }
// The grid setters leave zoom_ alone and do not render.
void TUdcMWPPreview::SetPagesAcross(int n) { pagesAcross_ = n; }
void TUdcMWPPreview::SetPagesDown(int n) { pagesDown_ = n; }
void TUdcMWPPreview::SetZoom(int z) { zoom_ = z; }
void TUdcMWPPreview::SetShowMargins(bool v) { showMargins_ = v; }
// Held as given, without comparison with pageCount_, which stays 0.
void TUdcMWPPreview::SetCurrentPage(int p) { currentPage_ = p; }
// The preview commands fire none of the three events, and renderCount_ stays 0.
void TUdcMWPPreview::StartPreview() {}
void TUdcMWPPreview::ClosePreview() {}
void TUdcMWPPreview::NextPage() {}
void TUdcMWPPreview::PreviousPage() {}
// Children and content go straight into the control's own widget.
QWidget* TUdcMWPPreview::ClientWidget() const { return Widget(); }

TUdcToolbar::TUdcToolbar(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner, new QWidget) {}
TUdcToolbar::~TUdcToolbar() = default;
// The toolbar keeps the pointer but does not own the document, so the document must outlive its
// use here.
void TUdcToolbar::SetMemoWriter(TUdcMWPStandard* doc) { memoWriter_ = doc; }
// Takes over the caller's list by move; no button widgets are built from it.
void TUdcToolbar::SetButtons(std::vector<int> c) { buttons_ = std::move(c); }
void TUdcToolbar::SetButtonWidth(int w) { buttonWidth_ = w; }
void TUdcToolbar::SetButtonHeight(int h) { buttonHeight_ = h; }
void TUdcToolbar::SetToolbarStyle(TToolbarStyle s) { style_ = s; }
void TUdcToolbar::SetUseCaptions(bool v) { useCaptions_ = v; }
void TUdcToolbar::SetUseBackground(bool v) { useBackground_ = v; }
void TUdcToolbar::SetTitle(std::string t) { title_ = std::move(t); }
void TUdcToolbar::SetSpaceWidth(int w) { spaceWidth_ = w; }
void TUdcToolbar::SetAutoWrap(bool v) { autoWrap_ = v; }
void TUdcToolbar::Dock(TDockingSide) {}
void TUdcToolbar::Float() {}
// Each command number gets empty text, for caption and hint alike.
std::string TUdcToolbar::CommandCaption(int) { return {}; }
std::string TUdcToolbar::CommandHint(int) { return {}; }
void TUdcToolbar::ClickButton(int) {}
void TUdcToolbar::ChooseZoom(const std::string&) {}
// The list of zoom entries and the shown text are both empty, in keeping with ChooseZoom, which
// ignores its argument.
std::vector<std::string> TUdcToolbar::ZoomEntries() const { return {}; }
std::string TUdcToolbar::ZoomText() const { return {}; }
vcl::TRect TUdcToolbar::ButtonRect(int) const { return {}; }

TUdcRuler::TUdcRuler(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner, new QWidget) {}
TUdcRuler::~TUdcRuler() = default;
void TUdcRuler::SetMemoWriter(TUdcMWPStandard* doc) { memoWriter_ = doc; }
void TUdcRuler::SetUnits(TRulerUnits u) { units_ = u; }
// A tenth of an inch, 1440 / 10, in both units.
int TUdcRuler::GridTwips() const { return 144; }
void TUdcRuler::SetDivisionType(TDivisionType t) { divisionType_ = t; }
void TUdcRuler::SetShowWhichTabs(TShowWhichTabs t) { showWhichTabs_ = t; }
void TUdcRuler::SetShowAllTabPos(bool v) { showAllTabPos_ = v; }
void TUdcRuler::SetBevelInner(TRulerBevel b) { bevelInner_ = b; }
void TUdcRuler::SetBevelOuter(TRulerBevel b) { bevelOuter_ = b; }
// Leaves shownTabs_ as it is, so ShownTabs stays empty.
void TUdcRuler::UpdateFromDocument() {}

// d_ is not created and stays null, so the methods below must not reach through it.
TUdcStatusPanel::TUdcStatusPanel(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner, new QWidget) {}
TUdcStatusPanel::~TUdcStatusPanel() = default;
void TUdcStatusPanel::SetMemoWriter(TUdcMWPStandard* doc) { memoWriter_ = doc; }
void TUdcStatusPanel::SetDisplayClock(bool v) { displayClock_ = v; }
// The text methods return empty strings without looking at the document or at displayClock_.
std::string TUdcStatusPanel::MessageText() const { return {}; }
std::string TUdcStatusPanel::ModeText() const { return {}; }
std::string TUdcStatusPanel::CapsText() const { return {}; }
std::string TUdcStatusPanel::NumText() const { return {}; }
std::string TUdcStatusPanel::ClockText() const { return {}; }
void TUdcStatusPanel::UpdateFromDocument() {}

TUdcGauge::TUdcGauge(vcl::TComponent* AOwner) : vcl::TControl(AOwner, new QWidget) {}
// Progress and limits are stored independently: the order of the three calls does not matter, and
// a progress outside the limits is kept.
void TUdcGauge::SetProgress(int v) { progress_ = v; }
void TUdcGauge::SetMinValue(int v) { minValue_ = v; }
void TUdcGauge::SetMaxValue(int v) { maxValue_ = v; }

// The hook is dropped, which fits ShowPrintDialog below: it answers false without asking anyone.
void SetPrintDialogHook(PrintDialogHook) {}
TMwpDialogs::TMwpDialogs(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
bool TMwpDialogs::ShowPrintDialog() { return false; }

// The factory, observer and hook passed to these functions are destroyed on return and never
// called.
void SetPrinterFactory(PrinterFactory) {}
void SetPrintObserver(PrintObserver) {}
void SetAbortDialogAllowed(bool) {}
void SetSaveDialogHook(SaveDialogHook) {}

}  // namespace mwp
