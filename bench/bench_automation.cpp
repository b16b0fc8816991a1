// Late-bound automation against the server's own C++ interface, and the
// contact-field fill of the program over 10,000 fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/actserver/database.h"
#include "platform/actserver/server.h"

namespace {

constexpr int kFields = 10000;

// State shared by the benchmarks: one database in a temporary directory, opened once and reached
// directly through db or late-bound through act. Both routes lead to the same Database object, so
// they read identical data.
struct Setup {
  std::filesystem::path dir;
  std::shared_ptr<actserver::Database> db = std::make_shared<actserver::Database>();
  ole::Variant act;

  Setup() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-automation-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X characters in place, hence the mutable string;
    // dir can be set only afterwards.
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    actserver::DatabaseContent c;
    c.multiUser = true;
    for (int i = 0; i < kFields; ++i) {
      actserver::FieldDef f;
      f.id = 1000 + i;
      f.label = "Field " + std::to_string(i);
      f.length = "40";
      // Every 97th field is marked removed, i = 0, 97 and so on up to 9991, which makes 104 of the
      // 10,000. The ids timed below, 6000 and 4333, are not among them.
      f.removed = i % 97 == 0;
      c.contact.push_back(std::move(f));
    }
    c.users.push_back({"Bench", "B-1", 5, 0, "BENCH"});
    std::string path = (dir / "bench.dbf").string();
    actserver::CreateDatabase(path, c);
    db->Open(path);
    // The file is multi-user, so the user added above is validated before act is created; a
    // refusal ends the program instead of timing calls without a logon.
    if (!db->ValidateUser("Bench", "BENCH")) std::abort();
    act = ole::Variant(actserver::CreateServerObject(db));
  }
  ~Setup() {
    db->Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Setup& S() {
  static Setup s;
  return s;
}

std::string LateBoundLabel(int32_t& id) {
  return S().act.Call("Contact").Call("Fields").Call("Label", ole::ByRef(id)).AsString();
}

void BM_LabelLateBound(benchmark::State& state) {
  int32_t id = 1000 + kFields / 2;
  for (auto _ : state) benchmark::DoNotOptimize(LateBoundLabel(id));
}
BENCHMARK(BM_LabelLateBound);

void BM_LabelDirect(benchmark::State& state) {
  int32_t id = 1000 + kFields / 2;
  for (auto _ : state) benchmark::DoNotOptimize(S().db->Label(actserver::Table::Contact, id));
}
BENCHMARK(BM_LabelDirect);

// Both routes in one run; the counter "late_bound_per_direct" is the ratio
// of their times per read.
void BM_LabelRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kReads = 2000;
  int32_t id = 1000 + kFields / 3;
  Clock::duration late{}, direct{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(LateBoundLabel(id));
    auto t1 = Clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(S().db->Label(actserver::Table::Contact, id));
    auto t2 = Clock::now();
    late += t1 - t0;
    direct += t2 - t1;
  }
  // Both sides make the same number of reads, so the totals divide directly; the floor of one tick
  // avoids a division by zero.
  state.counters["late_bound_per_direct"] =
      static_cast<double>(late.count()) / static_cast<double>(std::max<Clock::rep>(direct.count(), 1));
}
BENCHMARK(BM_LabelRatio)->Unit(benchmark::kMillisecond);

// The program's fill: Count once, then for each position 0..Count the
// chain to FieldIDAt, Label and Exists: 3 + 9 x (N + 1) invocations.
void BM_FillLoop(benchmark::State& state) {
  const ole::Variant& act = S().act;
  int64_t invocations = 0;
  for (auto _ : state) {
    int32_t n = act.Call("Contact").Call("Fields").Call("Count").AsInt();
    int rows = 0;
    // The upper bound is inclusive: n = 10 gives 11 passes and 3 + 9 x 11 = 102 invocations.
    for (int32_t i = 0; i <= n; ++i) {
      int32_t id = act.Call("Contact").Call("Fields").Call("FieldIDAt", i).AsInt();
      std::string name = act.Call("Contact").Call("Fields").Call("Label", ole::ByRef(id)).AsString();
      if (act.Call("Contact").Call("Fields").Call("Exists", ole::ByRef(name)).AsBool()) ++rows;
    }
    benchmark::DoNotOptimize(rows);
    invocations += 3 + 9 * (int64_t{n} + 1);
  }
  // kAvgIterations divides the sum by the number of iterations, so the counter shows the
  // invocations of one fill.
  state.counters["invocations"] = benchmark::Counter(static_cast<double>(invocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FillLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
