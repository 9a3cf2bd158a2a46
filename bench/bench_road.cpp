// The Results road of the default highway job in-process: the work file
// read, the model and the deck, the engine run, the listing read back and
// report.csv composed; the same over ten fill depths (ten engine runs); and
// the engine run alone on the deck the road left, for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/zelk.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "results/program_hooks.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "shell/services.hpp"

namespace fs = std::filesystem;

namespace {

// A scratch installation with the default highway job as its work file,
// made once per benchmark; the work file is written afresh for each.
class Installation {
 public:
  Installation() {
    char templ[] = "/tmp/vk_bench_road_XXXXXX";
    const char* made = mkdtemp(templ);
    if (made == nullptr) std::abort();
    dir_ = made;
    std::error_code ec;
    fs::copy(VK_DATA_DIR, dir_, fs::copy_options::recursive, ec);
    if (ec) std::abort();
    fs::current_path(dir_, ec);
    vk::headless_ui().echo = false;
    vk::install_program_hooks();
    vk::file_kinds().reset();
    vk::file_kinds().load();
    for (int kind = 1; kind <= 5; ++kind) fs::create_directories(fs::path(vk::kind_path(".", kind)), ec);
  }
  ~Installation() {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(dir_, ec);
  }
  // The default job, with `fills` fill depths from its own depth up in
  // steps of 0.5 m when fills > 1.
  bool job(int fills) {
    const std::string from = vk::kind_path("Default_Design_Data_Highway.def", vk::kind_work);
    if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work)) || !vk::baslod(0, 0)) return false;
    if (fills > 1) {
      vk::veslop.multifill_flag = 1;
      vk::veslop.fill_lowest = vk::vesrel.fill_depth;
      vk::veslop.fill_increment = 0.5f;
      vk::veslop.fill_highest = vk::vesrel.fill_depth + 0.5f * static_cast<float>(fills - 1);
      if (!vk::baslodsave()) return false;
    }
    return true;
  }

 private:
  fs::path dir_;
};

// One Results command: the road and report.csv of case 1.
bool road() {
  if (!vk::baslod(0, 0) || !vk::analysis_road(vk::program_road_steps())) return false;
  std::ostringstream csv;
  return vk::savereportdata(csv, 1, vk::result_title(1), vk::Ftext<40>(), "report.csv", 1);
}

void road_benchmark(benchmark::State& state, int fills) {
  Installation inst;
  if (!inst.job(fills)) {
    state.SkipWithError("the default job could not be set up");
    return;
  }
  for (auto _ : state) {
    if (!road()) {
      state.SkipWithError("the road failed");
      return;
    }
  }
}

void BM_RoadDefaultHighway(benchmark::State& state) { road_benchmark(state, 1); }
BENCHMARK(BM_RoadDefaultHighway)->Unit(benchmark::kMillisecond);

void BM_RoadTenFillDepths(benchmark::State& state) { road_benchmark(state, 10); }
BENCHMARK(BM_RoadTenFillDepths)->Unit(benchmark::kMillisecond);

// The engine alone on the deck of the default job's road.
void BM_EngineRunAlone(benchmark::State& state) {
  Installation inst;
  if (!inst.job(1) || !road()) {
    state.SkipWithError("the default job could not be set up");
    return;
  }
  for (auto _ : state) {
    const vk::ZelkOutcome out = vk::zelk();
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EngineRunAlone)->Unit(benchmark::kMillisecond);

}  // namespace
