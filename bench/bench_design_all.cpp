// Design-all on the default highway job against one analysis road of the
// same job: design-all runs the road once per check (seven), so it should
// cost about seven roads and at most eight.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "design/design_all.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "results/program_hooks.hpp"
#include "results/road.hpp"
#include "shell/services.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Job {
  vk::test::TempDir dir;
  Job() {
    vk::install_program_hooks();
    vk::headless_ui().echo = false;
    dir.install_data();
    vk::file_kinds().reset();
    vk::copyfile(vk::kind_path("Default_Design_Data_Highway.def", vk::kind_work),
                 vk::kind_path("veskaro.dat", vk::kind_work));
  }
};

void BM_Road(benchmark::State& state) {
  Job job;
  for (auto _ : state) {
    vk::baslod(0, 0);
    benchmark::DoNotOptimize(vk::analysis_road(vk::program_road_steps()));
  }
}
BENCHMARK(BM_Road)->Unit(benchmark::kMillisecond);

void BM_DesignAll(benchmark::State& state) {
  Job job;
  for (auto _ : state) {
    vk::baslod(0, 0);
    benchmark::DoNotOptimize(vk::designall(1).all_reported());
  }
}
BENCHMARK(BM_DesignAll)->Unit(benchmark::kMillisecond);

}  // namespace
