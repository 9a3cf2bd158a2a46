// The Results road of the default highway job in-process: the work file
// read, the model and the deck, the engine run, the listing read back and
// report.csv composed; the same over ten fill depths (ten engine runs) and
// as a combined design over ten fill depths (three passes each, thirty
// engine runs); what `veskaro-road DIR --design --report --csv` does (every
// design check, the summary report, the export); and the engine run alone
// on the deck the road left, for comparison.  Each is timed in CPU time
// and reported as the median of five repetitions.  A four-lane crown's
// road with Boussinesq (power-law) cells against the same job's road with
// pyramid patches: same input, one thread, CPU time of each road, their
// ratio the counter "ratio"; the same analysed for serviceability, whose
// cells take the Boussinesq kernel proper.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "design/csv_export.hpp"
#include "design/design_all.hpp"
#include "design/report/summary_report.hpp"
#include "design/summary_steps.hpp"
#include "engine/zelk.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "model/top_slab_loads.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "records/veslop.hpp"
#include "results/program_hooks.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "pictures/hooks.hpp"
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
    vk::install_picture_hooks();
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
  // steps of 0.5 m when fills > 1, as a combined design (three passes per
  // depth) when `combined`.
  bool job(int fills, bool combined = false) {
    const std::string from = vk::kind_path("Default_Design_Data_Highway.def", vk::kind_work);
    if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work)) || !vk::baslod(0, 0)) return false;
    if (fills > 1) {
      vk::veslop.multifill_flag = 1;
      vk::veslop.fill_lowest = vk::vesrel.fill_depth;
      vk::veslop.fill_increment = 0.5f;
      vk::veslop.fill_highest = vk::vesrel.fill_depth + 0.5f * static_cast<float>(fills - 1);
    }
    if (combined) vk::vesint.design_type = 4;
    if ((fills > 1 || combined) && !vk::baslodsave()) return false;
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

void road_benchmark(benchmark::State& state, int fills, bool combined) {
  Installation inst;
  if (!inst.job(fills, combined)) {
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

void medians(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_RoadDefaultHighway(benchmark::State& state) { road_benchmark(state, 1, false); }
BENCHMARK(BM_RoadDefaultHighway)->Apply(medians);

void BM_RoadTenFillDepths(benchmark::State& state) { road_benchmark(state, 10, false); }
BENCHMARK(BM_RoadTenFillDepths)->Apply(medians);

void BM_CombinedDesignTenFillDepths(benchmark::State& state) { road_benchmark(state, 10, true); }
BENCHMARK(BM_CombinedDesignTenFillDepths)->Apply(medians);

// A crown 3.0 m wide under 1.6 m of fill with four design lanes, its road
// with the wheels spread by the pyramid rule and by Boussinesq cells: the
// same job, one thread, CPU time (std::clock) of each road, and their
// ratio as the counter "ratio" (the Boussinesq road over the pyramid
// road), from the same iteration.
bool four_lane_job(int spread, int serviceability) {
  const std::string from = vk::kind_path("Default_Design_Data_Highway.def", vk::kind_work);
  if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work)) || !vk::baslod(0, 0)) return false;
  vk::vesrel.width = 3.0f;
  vk::vesrel.fill_depth = 1.6f;
  vk::vesint.design_lanes = 4;
  vk::vesint.ll_distribution = spread;
  if (serviceability != 0) vk::vesint.serviceability = serviceability;
  return vk::baslodsave();
}

double road_cpu_seconds(int spread, bool& ok, int serviceability = 0) {
  ok = four_lane_job(spread, serviceability);
  vk::forget_profile_searches();  // each road from nothing
  const std::clock_t start = std::clock();
  ok = ok && road();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Both roads of the four-lane job per iteration, the pyramid first, and
// their CPU times and ratio as counters.
void four_lane_ratio(benchmark::State& state, int serviceability) {
  Installation inst;
  double pyramid = 0.0, boussinesq = 0.0;
  for (auto _ : state) {
    bool ok_p = false, ok_b = false;
    pyramid += road_cpu_seconds(1, ok_p, serviceability);
    boussinesq += road_cpu_seconds(2, ok_b, serviceability);
    if (!ok_p || !ok_b) {
      state.SkipWithError("the four-lane job could not be run");
      return;
    }
  }
  state.counters["pyramid_s"] = pyramid / static_cast<double>(state.iterations());
  state.counters["boussinesq_s"] = boussinesq / static_cast<double>(state.iterations());
  state.counters["ratio"] = pyramid > 0.0 ? boussinesq / pyramid : 0.0;
}

void BM_FourLaneBoussinesqOverPyramidRoad(benchmark::State& state) { four_lane_ratio(state, 0); }
BENCHMARK(BM_FourLaneBoussinesqOverPyramidRoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// The same crown analysed for serviceability, whose cells take the
// Boussinesq kernel proper (the job above takes the power law).
void BM_FourLaneBoussinesqKernelOverPyramidRoad(benchmark::State& state) { four_lane_ratio(state, 1); }
BENCHMARK(BM_FourLaneBoussinesqKernelOverPyramidRoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// Every design check, the summary report and the export, as the command
// line's --design --report --csv runs them.
void BM_DesignReportCsv(benchmark::State& state) {
  Installation inst;
  vk::install_summary_report_steps();
  if (!inst.job(1)) {
    state.SkipWithError("the default job could not be set up");
    return;
  }
  const std::string csv = vk::kind_path(std::string(vk::kCsvDefaultName), vk::kind_jobs);
  for (auto _ : state) {
    if (!vk::baslod(0, 0)) {
      state.SkipWithError("the work file could not be read");
      return;
    }
    bool reported = false;
    const std::string html = vk::designall_with_report([&](const vk::DesignAllResult& r) { reported = r.all_reported(); });
    benchmark::DoNotOptimize(reported);
    if (html.empty() || !vk::write_csv_file(csv)) {
      state.SkipWithError("the report or the export was not written");
      return;
    }
  }
}
BENCHMARK(BM_DesignReportCsv)->Apply(medians);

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
BENCHMARK(BM_EngineRunAlone)->Apply(medians);

}  // namespace
