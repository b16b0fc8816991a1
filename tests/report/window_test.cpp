// The report window: its description, the edit and preview views, the
// page-count edits, printing and closing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/mwp/hooks.h"
#include "tests/mwp/support.h"
#include "tests/report/report_fixture.h"

namespace {

// Fixture for the report window tests. SetUp routes printing into a PDF and records the page
// numbers of print jobs, the tests drive the window through its toolbars, menu and edits, and
// TearDown puts the process-wide print hooks back. Tests read the window through the global
// F_Report, so one must have been made with NewReport or Built before Shown is called.
class WindowTest : public reporttest::ReportTest {
 protected:
  void SetUp() override {
    // The base goes first because the model of its server is filled below.
    ReportTest::SetUp();
    mwp::SetAbortDialogAllowed(false);
    mwptest::PrintIntoPdf(dir.filePath("printed.pdf").toStdString());
    // The observer captures this fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    mwp::SetPrintObserver([this](const std::vector<int>& pages) { printed.push_back(pages); });
    // Twenty contact fields with ids 25 to 44, labelled "Field 25" to "Field 44", give the report
    // something to list.
    for (int32_t id = 25; id < 45; ++id)
      server.model.contact.push_back({.id = id, .label = "Field " + std::to_string(id)});
  }
  // These settings outlive the test object. The dialog hook in particular may hold references to
  // locals of a test body that has already returned, so it is dropped here, ahead of the base
  // clean-up.
  void TearDown() override {
    mwp::SetPrinterFactory({});
    mwp::SetPrintObserver({});
    mwp::SetPrintDialogHook({});
    mwp::SetAbortDialogAllowed(true);
    ReportTest::TearDown();
  }
  // Visibility of the six parts that the two modes are judged by. The defaulted comparison lets a
  // test check a whole mode with one EXPECT_EQ.
  struct View {
    bool preview, previewToolbar, editToolbar, ruler, document, status;
    bool operator==(const View&) const = default;
  };
  // The initialiser is positional, so its order must follow the member order of View; as they are
  // all bools, a swap would compile unnoticed.
  View Shown() const {
    TF_Report& r = *F_Report;
    return {r.pp_Report->Visible(), r.tb_PPReport->Visible(), r.tb_Report->Visible(),
            r.r_Ruler->Visible(),   r.M_Report->Visible(),    r.UdcStatusPanel1->Visible()};
  }
  // The two modes differ in the first four flags. The document and the status panel stay visible
  // in both, as the preview does not hide them.
  static constexpr View kEditView{false, false, true, true, true, true};
  static constexpr View kPreviewView{true, true, false, false, true, true};

  QTemporaryDir dir;
  // One entry per print job, holding its page numbers in printing order, with repeats for copies.
  std::vector<std::vector<int>> printed;
};

TEST_F(WindowTest, IsBuiltAsDescribed) {
  TF_Report& r = *NewReport();
  EXPECT_EQ(r.Caption(), "ACT! Field Definitions Report");
  EXPECT_EQ(r.Left(), 88);
  EXPECT_EQ(r.Top(), 82);
  EXPECT_EQ(r.Width(), 630);
  EXPECT_EQ(r.Height(), 470);
  EXPECT_EQ(r.ClientWidth(), 622);
  EXPECT_EQ(r.ClientHeight(), 424);
  EXPECT_EQ(r.Menu(), r.MainMenu1);
  EXPECT_EQ(r.Tag(), 0);
  // Aligned controls: edit toolbar, ruler below it, status bar at the foot,
  // the document between them.
  EXPECT_EQ(r.tb_Report->BoundsRect(), vcl::Rect(0, 0, 622, 41));
  // The rectangles are left, top, right, bottom, and each aligned control starts where the one
  // above ends: heights 41, 22, 327 and 34 add up to the client height of 424.
  EXPECT_EQ(r.r_Ruler->BoundsRect(), vcl::Rect(0, 41, 622, 63));
  EXPECT_EQ(r.M_Report->BoundsRect(), vcl::Rect(0, 63, 622, 390));
  EXPECT_EQ(r.UdcStatusPanel1->BoundsRect(), vcl::Rect(0, 390, 622, 424));
  EXPECT_EQ(r.P_Caption->BoundsRect(), vcl::Rect(171, 171, 430, 223));
  EXPECT_EQ(r.tb_PPReport->Parent(), r.pp_Report);
  EXPECT_EQ(r.PagesAcross->Parent(), r.tb_PPReport);
  EXPECT_EQ(r.g_Report->Parent(), r.P_Caption);
  EXPECT_EQ(r.Label3->Caption(), "Compiling report...");
  EXPECT_EQ(r.tb_Report->Buttons(), (std::vector<int>{3, 0, 5, 6, 0, 8, 9, 10, 0, 11, 0, 78, 0}));
  EXPECT_EQ(r.tb_PPReport->Buttons(), (std::vector<int>{74, 73, 5, 75, 80}));
  EXPECT_EQ(r.PagesAcross->MinValue(), 1);
  EXPECT_EQ(r.PagesAcross->MaxValue(), 4);
  EXPECT_EQ(r.pp_Report->MemoWriter(), r.M_Report);
  EXPECT_EQ(r.dlg_Report->MemoWriter(), r.M_Report);
  const mwp::TUdcMWPStandard& d = *r.M_Report;
  EXPECT_EQ(d.Orientation(), mwp::poLandscape);
  EXPECT_FLOAT_EQ(d.PageWidth(), 11.0f);
  EXPECT_FLOAT_EQ(d.PageHeight(), 8.5f);
  EXPECT_FLOAT_EQ(d.BottomMargin(), 1.0f);
  EXPECT_EQ(d.Font().Name, "Times New Roman");
  EXPECT_EQ(d.Font().Size(), 10);
  EXPECT_FALSE(d.UpdateDisplay());
  EXPECT_FALSE(d.PageNumbering());
  EXPECT_TRUE(d.PrintingInfo().UseFooter);
  EXPECT_FALSE(d.PrintingInfo().UseHeader);
  // An assertion that stops the test, because the items are indexed by position below.
  ASSERT_EQ(r.File1->Count(), 3);
  EXPECT_EQ(r.File1->Caption(), "&File");
  EXPECT_EQ(r.File1->Items(0)->Caption(), "&Print");
  EXPECT_EQ(r.File1->Items(1)->Caption(), "-");
  EXPECT_EQ(r.File1->Items(2)->Caption(), "&Close");
  EXPECT_EQ(Shown(), kEditView);
}

TEST_F(WindowTest, PreviewStartAndCloseSwitchTheViews) {
  Built();
  TF_Report& r = *F_Report;
  // The handler runs before the pages are rendered, and the page-count
  // edits are written after the preview and its toolbar show.
  int renderedBeforeHandler = -1;
  // The window's own handler is copied out and called from the wrapper, so the behaviour under
  // test still happens while the wrapper looks on.
  auto start = r.pp_Report->OnPrintPreview;
  r.pp_Report->OnPrintPreview = [&](vcl::TObject* s) {
    renderedBeforeHandler = r.pp_Report->RenderCount();
    start(s);
  };
  std::vector<View> atEdit;
  auto across = r.PagesAcross->OnChange;
  r.PagesAcross->OnChange = [&](vcl::TObject* s) {
    atEdit.push_back(Shown());
    across(s);
  };
  r.pp_Report->SetPagesAcross(2);  // so that the start writes a new text
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  EXPECT_EQ(renderedBeforeHandler, 0);
  EXPECT_EQ(r.pp_Report->RenderCount(), 1);
  EXPECT_EQ(Shown(), kPreviewView);
  // Reading front() of an empty vector would be undefined, so the test stops here if the edit was
  // not written.
  ASSERT_FALSE(atEdit.empty());
  EXPECT_EQ(atEdit.front(), kPreviewView);
  EXPECT_EQ(r.PagesAcross->Text(), "2");
  EXPECT_EQ(r.PagesDown->Text(), "1");

  r.tb_PPReport->ChooseZoom("75");
  r.tb_PPReport->ClickButton(mwp::tcClosePreview);
  EXPECT_EQ(Shown(), kEditView);
  EXPECT_EQ(r.PagesAcross->Text(), "2");  // the edits are left alone

  // Again: the preview keeps its zoom and page grid.
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  EXPECT_EQ(Shown(), kPreviewView);
  EXPECT_EQ(r.pp_Report->Zoom(), 75);
  EXPECT_EQ(r.pp_Report->PagesAcross(), 2);
}

TEST_F(WindowTest, PreviewShowsThePageOfTheCaret) {
  Built();
  TF_Report& r = *F_Report;
  ASSERT_GT(r.M_Report->PageCount(), 0);
  // Position 0 is the start of the document, which must lead to page 1; page numbers in the
  // preview count from 1.
  r.M_Report->SetCaretPosition(0);
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  EXPECT_EQ(r.pp_Report->CurrentPage(), 1);
  EXPECT_EQ(r.pp_Report->PageCount(), r.M_Report->PageCount());
}

// The edits drive the preview's page grid while it shows, and always show
// what the preview took.
struct SpinCase {
  const char* name;
  bool across;
  int typed;
  int shown;  // the preview's value and the edit's text afterwards
};

class SpinTest : public WindowTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, SetsThePreviewAndMirrorsIt) {
  const SpinCase& c = GetParam();
  Built();
  TF_Report& r = *F_Report;
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  vcl::TSpinEdit* edit = c.across ? r.PagesAcross : r.PagesDown;
  // The text goes in as a user would type it, out-of-range values included. With 9 in the across
  // edit the preview settles on 4, and the edit must then read "4" too.
  edit->SetText(std::to_string(c.typed));
  const int preview = c.across ? r.pp_Report->PagesAcross() : r.pp_Report->PagesDown();
  EXPECT_EQ(preview, c.shown);
  EXPECT_EQ(edit->Text(), std::to_string(c.shown));
  // The other edit and the other count are untouched.
  vcl::TSpinEdit* other = c.across ? r.PagesDown : r.PagesAcross;
  // A fresh preview has a grid of one by one, so 1 is the untouched value on the other axis.
  EXPECT_EQ(other->Text(), "1");
  EXPECT_EQ(c.across ? r.pp_Report->PagesDown() : r.pp_Report->PagesAcross(), 1);
}

// The name of each row becomes the suffix of its test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, SpinTest,
                         ::testing::Values(SpinCase{"AcrossThree", true, 3, 3},
                                           SpinCase{"DownTwo", false, 2, 2},
                                           SpinCase{"AcrossAboveLimit", true, 9, 4},
                                           SpinCase{"DownBelowLimit", false, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WindowTest, EditsDoNothingWhileThePreviewIsHidden) {
  Built();
  TF_Report& r = *F_Report;
  // The values 3 and 2 differ from the preview's 1 and 1, so both a wrongly accepted edit and a
  // missing write-back would show.
  r.PagesAcross->SetValue(3);
  r.PagesDown->SetValue(2);
  EXPECT_EQ(r.pp_Report->PagesAcross(), 1);
  EXPECT_EQ(r.pp_Report->PagesDown(), 1);
  // The next start writes the preview's values back into the edits.
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  EXPECT_EQ(r.PagesAcross->Text(), "1");
  EXPECT_EQ(r.PagesDown->Text(), "1");
}

TEST_F(WindowTest, RestartingThePreviewKeepsItsZoomWhenTheEditsChangedMeanwhile) {
  Built();
  TF_Report& r = *F_Report;
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  r.PagesAcross->SetValue(2);
  r.tb_PPReport->ChooseZoom("75");
  r.tb_PPReport->ClickButton(mwp::tcClosePreview);
  r.PagesAcross->SetValue(3);  // hidden: nothing happens
  r.PagesDown->SetValue(4);
  // The start replaces 3 by 2 and 4 by 1 in the edits. Those changes of text happen while the
  // preview is showing, and they must not disturb the zoom of 75.
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  EXPECT_EQ(r.PagesAcross->Text(), "2");
  EXPECT_EQ(r.PagesDown->Text(), "1");
  EXPECT_EQ(r.pp_Report->PagesAcross(), 2);
  EXPECT_EQ(r.pp_Report->PagesDown(), 1);
  EXPECT_EQ(r.pp_Report->Zoom(), 75);
}

TEST_F(WindowTest, PrintDialogOpensWithTheCopiesLastConfirmedOrOneAfterAToolbarPrint) {
  Built();
  TF_Report& r = *F_Report;
  std::vector<int> shownCopies;
  // One answer per expected dialog. The toolbar print must not use one up, and at() throws if a
  // fourth dialog opens.
  std::vector<bool> answers{true, false, true};
  size_t next = 0;
  mwp::SetPrintDialogHook([&](mwp::TPrintDialogState& s) {
    shownCopies.push_back(s.Copies);
    EXPECT_EQ(s.Range, mwp::TPrintDialogState::rkAll);
    s.Copies = 3;
    return answers.at(next++);
  });
  r.Print1->Click();  // opens with 1; OK with 3 copies
  r.Print1->Click();  // opens with 3; Cancel
  r.tb_Report->ClickButton(mwp::tcPrint);
  r.Print1->Click();  // opens with 1 again
  EXPECT_EQ(shownCopies, (std::vector<int>{1, 3, 1}));
  const int pages = r.M_Report->PageCount();
  std::vector<int> all;
  for (int p = 1; p <= pages; ++p) all.push_back(p);
  std::vector<int> thrice;
  // Copies are expected collated: with two pages, three copies print as 1, 2, 1, 2, 1, 2.
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), all.begin(), all.end());
  // Three jobs from four requests, since the cancelled dialog prints nothing and the toolbar print
  // makes a single copy.
  EXPECT_EQ(printed, (std::vector<std::vector<int>>{thrice, all, thrice}));
  EXPECT_TRUE(r.M_Report->PrintingInfo().UseAbortDialog);
}

TEST_F(WindowTest, PreviewToolbarPrintPrintsEveryPage) {
  Built();
  TF_Report& r = *F_Report;
  r.tb_Report->ClickButton(mwp::tcPrintPreview);
  // Asks for another page first, so that printing from the current page onwards would give a
  // different page count in a longer report.
  r.tb_PPReport->ClickButton(mwp::tcNextPage);
  r.tb_PPReport->ClickButton(mwp::tcPrint);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(static_cast<int>(printed[0].size()), r.M_Report->PageCount());
}

TEST_F(WindowTest, ClosingWhileThePreviewShowsClosesAtOnce) {
  NewReport();
  int previewCloses = 0;
  auto close = F_Report->pp_Report->OnPreviewClose;
  F_Report->pp_Report->OnPreviewClose = [&](vcl::TObject* s) {
    ++previewCloses;
    close(s);
  };
  // Queued before ShowModal, which does not return until the window has closed.
  vcltest::OnNextModal("TF_Report", [&](vcl::TForm& f) {
    auto& r = static_cast<TF_Report&>(f);
    r.tb_Report->ClickButton(mwp::tcPrintPreview);
    r.m_Close->Click();
  });
  // Taken while the report window exists, hence the expected count of one less after it is freed.
  const int before = vcl::TForm::InstanceCount();
  F_Report->ShowModal();
  EXPECT_FALSE(F_Report->Visible());
  // Closing the window must not go through the preview's own close handler on the way.
  EXPECT_EQ(previewCloses, 0);
  // The window frees itself once its pending messages are handled.
  vcltest::ProcessEvents();
  EXPECT_EQ(vcl::TForm::InstanceCount(), before - 1);
  // The object is gone by now, so the global must not keep pointing at it.
  F_Report = nullptr;
}

}  // namespace
