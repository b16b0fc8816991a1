// Compiling the definitions report of a large database (5,000 contact
// fields, 200 users) in the report window, with its per-row repaint and
// message processing, beside the same automation reads alone and the same
// document built alone. Prints the three and their ratios.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "browser/maindd.h"
#include "platform/ole/dispatch.h"
#include "platform/vcl/sysutils.h"
#include "report/report.h"
#include "tests/support/fake_actserver.h"

namespace {

constexpr int kFields = 5000;
constexpr int kUsers = 200;

// Contact ids run from 1 to 5000 and the flags follow from divisibility: field 30 is indexed,
// sortable and has an initial value, field 7 has none of these.
void FillModel(fake::Model& m) {
  m.contact.clear();
  for (int32_t id = 1; id <= kFields; ++id) {
    fake::Field f{.id = id, .label = "Field " + std::to_string(id)};
    f.indexed = id % 3 == 0;
    f.sortable = id % 2 == 0;
    f.initial = id % 5 == 0 ? "Value" : "";
    m.contact.push_back(f);
  }
  m.group = {fake::Field{.id = 25, .label = "Group Name"}};
  m.users.clear();
  for (int i = 1; i <= kUsers; ++i)
    m.users.push_back(
        {"User " + std::to_string(i), std::to_string(1000 + i), {int32_t{3}}, {int32_t{0}}});
}

// Mean seconds of one run by benchmark name; Measure fills it and main reads it once the
// benchmarks have finished.
std::map<std::string, double> secondsPerRun;

// Times run() alone; setup() and teardown() around it are not counted.
template <class Setup, class Run, class Teardown>
void Measure(benchmark::State& state, const char* name, Setup&& setup, Run&& run,
             Teardown&& teardown) {
  double total = 0;
  for (auto _ : state) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    run();
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    teardown();
    // The time is handed over by hand, which counts only because the registrations ask for
    // UseManualTime; total keeps the same figures for the mean stored below.
    state.SetIterationTime(t);
    total += t;
  }
  secondsPerRun[name] = total / static_cast<double>(state.iterations());
}

const auto nothing = [] {};

// The whole report in a shown report window.
void BM_WholeReport(benchmark::State& state) {
  fake::Server server;
  FillModel(server.model);
  ActDatabase = ole::CreateOleObject("ACTOLE.Database");
  F_Main = new TF_Main(nullptr);
  F_Main->L_ACT->SetCaption("/data/act/large.dbf");
  Measure(
      state, "whole",
      [&] {
        server.Clear();
        // Each iteration needs a new window, because the report is built at a window's first
        // activation.
        F_Report = vcl::NewForm<TF_Report>(F_Main);
      },
      [&] {
        // Showing the window activates it, and the first activation builds.
        F_Report->Show();
        // A Tag still at 0 is taken to mean that Show brought no activation, so the handler is
        // called directly; any other value keeps the report from being built twice.
        if (F_Report->Tag() == 0) F_Report->FormActivate(F_Report);
      },
      [&] {
        // Each field and each user needs at least one paragraph, so fewer than 5000 + 200 = 5200
        // means that the build stopped early and its time tells nothing.
        if (F_Report->M_Report->Paragraphs().size() < kFields + kUsers)
          state.SkipWithError("the report is incomplete");
        delete F_Report;
        F_Report = nullptr;
      });
  delete F_Main;
  F_Main = nullptr;
  // ActDatabase is global and would outlive the local server, so it is emptied while the server
  // still exists, after the windows have gone.
  ActDatabase = ole::Variant();
}

// The same member calls, nothing written.
void BM_AutomationReadsAlone(benchmark::State& state) {
  fake::Server server;
  FillModel(server.model);
  ActDatabase = ole::CreateOleObject("ACTOLE.Database");
  Measure(
      state, "reads", [&] { server.Clear(); },
      [&] {
        for (const char* table : {"Contact", "Group"}) {
          const int32_t n = ActDatabase.Call(table).Call("Fields").Call("Count").AsInt();
          // Positions include n itself, so a Count of 5000 gives 5001 passes; a position whose
          // name does not exist is left after three reads.
          for (int32_t i = 0; i <= n; ++i) {
            int32_t id = ActDatabase.Call(table).Call("Fields").Call("FieldIDAt", i).AsInt();
            std::string name =
                ActDatabase.Call(table).Call("Fields").Call("Label", ole::ByRef(id)).AsString();
            if (!ActDatabase.Call(table).Call("Fields").Call("Exists", ole::ByRef(name)).AsBool())
              continue;
            // An existing field gets 14 reads: id, label, existence, type, four texts and six
            // flags. Each read starts from ActDatabase again and takes three invocations, so a
            // field costs 42.
            benchmark::DoNotOptimize(
                ActDatabase.Call(table).Call("Fields").Call("Type", ole::ByRef(id)).AsInt());
            for (const char* m : {"Length", "InitialValue", "EntryTrigger", "ExitTrigger"})
              benchmark::DoNotOptimize(
                  ActDatabase.Call(table).Call("Fields").Call(m, ole::ByRef(id)).AsString());
            for (const char* m : {"IsIndexed", "HasPopupList", "IsCutHistory", "IsSortable",
                                  "IsPrimary", "Modifiable"})
              benchmark::DoNotOptimize(
                  ActDatabase.Call(table).Call("Fields").Call(m, ole::ByRef(id)).AsBool());
          }
        }
        const int32_t users = ActDatabase.Call("Users").Call("Count").AsInt();
        // Users are numbered from 1, unlike the field positions above. Four members at two
        // invocations each make 1600 invocations for 200 users.
        for (int32_t u = 1; u <= users; ++u)
          for (const char* m : {"Name", "UniqueID", "Security", "Access"})
            benchmark::DoNotOptimize(ActDatabase.Call("Users").Call(m, ole::ByRef(u)).AsString());
      },
      nothing);
  ActDatabase = ole::Variant();
}

// The same document operations, no automation, no repaint.
void BM_DocumentAlone(benchmark::State& state) {
  // Held outside the callbacks because setup creates it, the run fills it and teardown destroys
  // it; construction and destruction thus stay out of the measured time.
  std::unique_ptr<mwp::TUdcMWPStandard> d;
  Measure(
      state, "document",
      [&] {
        d = std::make_unique<mwp::TUdcMWPStandard>(nullptr);
        d->SetUpdateDisplay(false);
      },
      [&] {
        mwp::TUdcMWPStandard& doc = *d;
        for (float p : {0.7f, 2.2f, 3.8f, 5.0f, 5.7f, 6.7f}) doc.AddTabStop(mwp::tabLeft, p);
        doc.SetCurrentFontStyle(0);
        doc.SetCurrentFontName("Arial");
        doc.SetCurrentFontSize(10);
        // One paragraph for each contact field plus one for the single group field, 5001 in all.
        for (int id = 1; id <= kFields + 1; ++id) {
          for (const std::string& cell :
               {vcl::IntToStr(id), std::string("Not Defined"), "Field " + std::to_string(id),
                std::string("String"), std::string("40"), std::string("SM")}) {
            doc.InsertText(cell);
            doc.InsertTab();
          }
          // The seventh column goes in as three pieces, so a row costs nine text insertions and
          // six tabs.
          doc.InsertText("None, ");
          doc.InsertText("None, ");
          doc.InsertText("None");
          doc.NewParagraph();
        }
        // The user table has four columns, so the stops of the field table give way to three of
        // its own.
        doc.ClearParagraphTabs();
        for (float p : {1.4f, 2.8f, 4.2f}) doc.AddTabStop(mwp::tabLeft, p);
        for (int u = 1; u <= kUsers; ++u) {
          doc.InsertText("User " + std::to_string(u));
          doc.InsertTab();
          doc.InsertText(std::to_string(1000 + u));
          doc.InsertTab();
          doc.InsertText("Read/Write");
          doc.InsertTab();
          doc.InsertText("Logon and Sync");
          doc.NewParagraph();
        }
        doc.SetUpdateDisplay(true);
      },
      [&] { d.reset(); });
}

BENCHMARK(BM_WholeReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_AutomationReadsAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DocumentAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vcl::Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double whole = secondsPerRun["whole"], reads = secondsPerRun["reads"],
               document = secondsPerRun["document"];
  std::printf("whole report %.1f ms, automation reads alone %.1f ms, document alone %.1f ms\n",
              whole * 1e3, reads * 1e3, document * 1e3);
  // A benchmark left out by a filter leaves its time at 0, and the ratios would divide by it.
  if (reads > 0 && document > 0)
    std::printf(
        "whole / reads = %.2f, whole / document = %.2f, whole / (reads + document) = %.2f\n",
        whole / reads, whole / document, whole / (reads + document));
  std::printf("target: whole report under 1000 ms: %s\n", whole < 1.0 ? "met" : "NOT met");
  return 0;
}
