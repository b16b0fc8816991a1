// Building a report-like document with display updates off, then one redraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "platform/mwp/document.h"

namespace {

void BuildReport(mwp::TUdcMWPStandard& doc, int rows) {
  // Display updates stay off for the whole build and go on again only at its end, so the
  // repainting is left to the caller's processEvents.
  doc.SetUpdateDisplay(false);
  doc.ClearAllTabs();
  // Six stops serve seven columns: the first cell starts at the margin, and no tab follows the
  // last.
  for (float p : {0.7f, 2.2f, 3.8f, 5.0f, 5.7f, 6.7f}) doc.AddTabStop(mwp::tabLeft, p);
  for (int i = 0; i < rows; ++i) {
    doc.SetCurrentFontStyle(0);
    doc.SetCurrentFontName("Arial");
    doc.SetCurrentFontSize(10);
    const std::string id = std::to_string(i);
    for (int c = 0; c < 7; ++c) {
      doc.InsertText(c == 0 ? id : "Cell text " + id);
      if (c < 6) doc.InsertTab();
    }
    doc.NewParagraph();
  }
  doc.SetUpdateDisplay(true);
}

void BM_BuildReportDocument(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    mwp::TUdcMWPStandard doc(nullptr);
    doc.SetBounds(0, 0, 622, 327);
    doc.Widget()->show();
    BuildReport(doc, rows);
    QApplication::processEvents();  // the one redraw
  }
}
BENCHMARK(BM_BuildReportDocument)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform name when the QApplication is constructed, so it must be set before;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
