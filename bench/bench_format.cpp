// Number formatting sits under every listing line and report cell.
#include <benchmark/benchmark.h>

#include "base/fortran.hpp"

static void BM_FormatF16_6(benchmark::State& state) {
  double v = -0.000123456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::fio::f(v, 16, 6));
    v *= 1.0001;
  }
}
BENCHMARK(BM_FormatF16_6);

static void BM_FormatE10_3(benchmark::State& state) {
  double v = 1.5e7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::fio::e(v, 10, 3));
    v *= 1.0001;
  }
}
BENCHMARK(BM_FormatE10_3);
