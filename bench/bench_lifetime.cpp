// Window lifetime: every window of the program opened and closed 1,000
// times through its real opener, over the recording fake server: the logon
// dialog (each File > Open of a multi-user database), the popup list, the
// users window, the group fields window and the report with its preview
// (start, next page, close). Peak memory is printed before and after the
// cycles. No window may outlive its close: afterwards the main window owns
// no more components and the application has no more windows than before;
// the program ends with exit code 1 when one is left (or a window did not
// open, or a message box came up).
#include <benchmark/benchmark.h>

#if __has_include("browser/Password.h") && __has_include("browser/Users.h") && __has_include("report/report.h")

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <string>

#include "browser/Password.h"
#include "browser/Popup.h"
#include "browser/Users.h"
#include "browser/groupf.h"
#include "browser/maindd.h"
#include "platform/mwp/document.h"
#include "platform/vcl/forms.h"
#include "report/report.h"
#include "tests/support/fake_actserver.h"
#include "tests/support/vcltest.h"

namespace vcltest {
void InstallHooks();
}

namespace {

// TESSIVAR_LIFETIME_CYCLES sets fewer, for a run under the leak checker.
const int kCycles = [] {
  const QByteArray n = qgetenv("TESSIVAR_LIFETIME_CYCLES");
  return n.isEmpty() ? 1000 : n.toInt();
}();

// Peak resident memory of the process so far, in KiB.
long PeakRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Heap memory in use now (allocated and not freed), in KiB.
long HeapKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// Resident memory now, in KiB.
long RssKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

fake::Field Field(int32_t id, std::string label, std::vector<fake::PopupEntry> popup = {}) {
  fake::Field f;
  f.id = id;
  f.label = std::move(label);
  f.popup = !popup.empty();
  f.flags = int32_t{popup.empty() ? 0 : 3};
  f.popupList = std::move(popup);
  return f;
}

// A multi-user database of a few dozen fields (enough for two report
// pages), popup lists with remarks, and users.
void FillModel(fake::Model& m) {
  m.multiUser = true;
  m.accept = [](const std::string& user, const std::string& password) {
    return user == "Chris Hale" && password == "DEMO";
  };
  m.contact.push_back(Field(34, "ID/Status", {{"Customer", "Buys"}, {"Prospect", ""}, {"Vendor", "Sells"}}));
  for (int32_t id = 50; id < 110; ++id) m.contact.push_back(Field(id, "Field " + std::to_string(id)));
  m.group.push_back(Field(7, "Region Code", {{"N", "North"}, {"S", "South"}}));
  for (int32_t id = 10; id < 30; ++id) m.group.push_back(Field(id, "Group " + std::to_string(id)));
  for (const char* name : {"Chris Hale", "Dana Reyes", "Sam Okafor"}) m.users.push_back({name, "U", {int32_t{5}}, {int32_t{0}}});
}

// The windows and components alive, to tell whether a cycle left one.
struct Census {
  int topLevels = 0;  // windows of the application
  int owned = 0;      // components the main window owns
  int objects = 0;    // Qt objects under the windows and the application
};
Census Count() {
  vcltest::ProcessEvents();
  Census c;
  const QWidgetList windows = QApplication::topLevelWidgets();
  c.topLevels = static_cast<int>(windows.size());
  c.owned = F_Main->ComponentCount();
  c.objects = static_cast<int>(qApp->findChildren<QObject*>().size());
  for (QWidget* w : windows) c.objects += static_cast<int>(w->findChildren<QObject*>().size());
  return c;
}

void Close(vcl::TForm& f) { f.Close(); }

// One cycle of each window, through the main window as a user opens them.
void OpenAndLogOn() {
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    vcltest::Type(f, "E_Username", "Chris Hale");
    vcltest::Type(f, "E_Password", "demo");
    vcltest::Press(f, "OKBtn");
  });
  vcltest::AnswerOpenDialog("demo.dbf");
  F_Main->m_Open->Click();
}

void PopupList() {
  vcltest::OnNextModal("TF_Popup", [](vcl::TForm& f) { vcltest::Press(f, "B_OK"); });
  vcltest::Press(*F_Main, "B_Popup");
}

void Users() {
  vcltest::OnNextModal("TF_Users", Close);
  vcltest::Press(*F_Main, "b_ShowUsers");
}

void GroupFields() {
  vcltest::OnNextModal("TF_GroupFields", [](vcl::TForm& f) {
    // Its own popup list too, opened from the group grid.
    vcltest::OnNextModal("TF_Popup", [](vcl::TForm& p) { vcltest::Press(p, "B_OK"); });
    vcltest::Press(f, "B_Popup");
    f.Close();
  });
  vcltest::Press(*F_Main, "b_GroupFields");
}

void ReportWithPreview() {
  vcltest::OnNextModal("TF_Report", [](vcl::TForm& f) {
    auto& r = static_cast<TF_Report&>(f);
    const mwp::TPreviewCommand& preview = r.M_Report->PreviewCommand();
    preview(mwp::pcStart, 0);
    preview(mwp::pcNextPage, 0);
    preview(mwp::pcClose, 0);
    f.Close();
  });
  F_Main->m_Preview->Click();
}

struct Window {
  const char* name;
  void (*cycle)();
  const char* windowClass;  // the window each cycle must have shown
};
const Window kWindows[] = {{"LogonDialog", OpenAndLogOn, "TF_Password"},
                           {"PopupList", PopupList, "TF_Popup"},
                           {"Users", Users, "TF_Users"},
                           {"GroupFields", GroupFields, "TF_GroupFields"},
                           {"ReportWithPreview", ReportWithPreview, "TF_Report"}};

Census g_before;
bool g_failed = false;
fake::Server* g_server = nullptr;

void BM_OpenClose(benchmark::State& state, const Window& w) {
  const int shownBefore = vcltest::ModalCount(w.windowClass);
  const long rssBefore = RssKiB(), heapBefore = HeapKiB();
  for (auto _ : state) {
    w.cycle();
    vcltest::ProcessEvents();  // the released windows go
    g_server->Clear();         // the record of calls is the test's, not the program's
  }
  state.counters["RSS_growth_KiB"] = static_cast<double>(RssKiB() - rssBefore);
  state.counters["heap_growth_KiB"] = static_cast<double>(HeapKiB() - heapBefore);
  const int shown = vcltest::ModalCount(w.windowClass) - shownBefore;
  if (shown < kCycles) {
    g_failed = true;
    state.SkipWithError("the window did not open at every cycle");
    std::fprintf(stderr, "%s: %s opened %d times in %d cycles\n", w.name, w.windowClass, shown, kCycles);
  }
  const Census after = Count();
  if (after.topLevels > g_before.topLevels || after.owned > g_before.owned || after.objects > g_before.objects) {
    g_failed = true;
    state.SkipWithError("a window outlived its close");
    std::fprintf(stderr,
                 "%s: before %d windows, %d components owned by the main window, %d Qt objects; after %d, %d, %d\n",
                 w.name, g_before.topLevels, g_before.owned, g_before.objects, after.topLevels, after.owned,
                 after.objects);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vcl::Application->Initialize();
  vcltest::InstallHooks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  fake::Server server;
  FillModel(server.model);
  F_Main = vcl::NewForm<TF_Main>(nullptr);
  // Message boxes would mean a failure; they are recorded, never shown.
  vcltest::MessageRecorder boxes;
  OpenAndLogOn();
  // One cycle of each first, so that what stays for the whole run (fonts,
  // caches of Qt) is in place before the measure starts.
  for (const Window& w : kWindows) w.cycle();
  g_before = Count();
  g_server = &server;

  const long peakBefore = PeakRssKiB(), rssBefore = RssKiB();
  for (const Window& w : kWindows)
    benchmark::RegisterBenchmark((std::string("BM_OpenClose/") + w.name).c_str(), BM_OpenClose, w)
        ->Iterations(kCycles)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  const long peakAfter = PeakRssKiB(), rssAfter = RssKiB();

  std::printf("peak RSS before the cycles: %ld KiB (resident %ld KiB)\n", peakBefore, rssBefore);
  std::printf("peak RSS after %d cycles of each window: %ld KiB (resident %ld KiB)\n", kCycles, peakAfter,
              rssAfter);
  if (boxes.Count() > 0) std::printf("message boxes: %d, the last: %s\n", boxes.Count(), boxes.Last().Text.c_str());

  delete F_Main;
  F_Main = nullptr;
  ActDatabase = ole::Variant();
  benchmark::Shutdown();
  return g_failed || boxes.Count() > 0 ? 1 : 0;
}

#else

#include <cstdio>

// The program's windows are not built yet: nothing to measure.
int main() {
  std::puts("bench_lifetime: the program's windows are not built yet; nothing measured");
  return 0;
}

#endif
