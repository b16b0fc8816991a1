// Loading a popup list: ordering the entries by sorting against the
// row-by-row insertion it replaces, the grid fill, and a whole load through
// the recording fake server.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>
#include <random>
#include <string>
#include <vector>

#include "browser/Popup.h"
#include "browser/maindd.h"
#include "platform/ole/dispatch.h"
#include "platform/vcl/forms.h"
#include "tests/support/fake_actserver.h"

namespace {

// n entries at indexes 0..n-1, many of them equal but for letter case,
// followed by the empty probe at index n.
std::vector<std::string> Values(size_t n) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> letter(0, 25), len(1, 12), flip(0, 1);
  std::vector<std::string> values;
  values.reserve(n + 1);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && flip(rng) && flip(rng)) {
      std::string v = values[std::uniform_int_distribution<size_t>(0, i - 1)(rng)];
      for (char& c : v)
        if (flip(rng)) c = static_cast<char>(c ^ 0x20);
      values.push_back(v);
      continue;
    }
    std::string v(static_cast<size_t>(len(rng)), 'a');
    for (char& c : v) c = static_cast<char>((flip(rng) ? 'a' : 'A') + letter(rng));
    values.push_back(v);
  }
  values.emplace_back();
  return values;
}

std::vector<PopupRow> Probes(size_t n) {
  std::vector<PopupRow> probes;
  const std::vector<std::string> values = Values(n);
  for (size_t i = 0; i < values.size(); ++i) probes.push_back({values[i], "", std::to_string(i)});
  return probes;
}

void BM_OrderBySort(benchmark::State& state) {
  const auto probes = Probes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OrderPopupRows(probes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderBySort)->RangeMultiplier(4)->Range(1000, 256000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

// The quadratic reference, on smaller lists: its fitted curve shows what
// 100,000 entries would cost.
void BM_OrderByInsertion(benchmark::State& state) {
  const auto probes = Probes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(InsertPopupRows(probes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderByInsertion)->RangeMultiplier(2)->Range(1000, 8000)
    ->Complexity(benchmark::oNSquared)->Unit(benchmark::kMillisecond);

// A whole load of the window: every probe through the automation layer and
// the fake server, ordering, and writing the grid.
void BM_LoadThroughServer(benchmark::State& state) {
  fake::Server server;
  fake::Field field;
  field.id = 50;
  for (const std::string& v : Values(static_cast<size_t>(state.range(0))))
    if (!v.empty()) field.popupList.push_back({v, ""});
  server.model.contact.push_back(field);
  ActDatabase = ole::CreateOleObject("ACTOLE.Database");
  PopupHasRemarks = false;
  F_Popup = vcl::NewForm<TF_Popup>(nullptr);
  F_Popup->SetTag(50);
  for (auto _ : state) {
    LoadContactPopupList();
    state.PauseTiming();
    server.Clear();
    state.ResumeTiming();
  }
  if (F_Popup->SG_Popup->RowCount() != state.range(0)) state.SkipWithError("wrong row count");
  delete F_Popup;
  F_Popup = nullptr;
  ActDatabase = ole::Variant();
}
BENCHMARK(BM_LoadThroughServer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vcl::Application->Initialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
