// Number formatting sits under every listing line and report cell.  The C
// library's snprintf("%16.6f") runs in the same process as the yardstick:
// F16.6 and E10.3 should take at most a third of its time.  The values
// sweep the magnitudes of a listing (E: 1.5e-7 to 1e20); far beyond them
// (|exponent| past about 20) E takes a slower exact path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/fortran.hpp"

static void BM_Snprintf16_6(benchmark::State& state) {
  double v = -0.000123456;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%16.6f", v);
    benchmark::DoNotOptimize(std::string(buf));
    v *= 1.0001;
    if (v < -1e12) v = -0.000123456;
  }
}
BENCHMARK(BM_Snprintf16_6);

static void BM_FormatF16_6(benchmark::State& state) {
  double v = -0.000123456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::fio::f(v, 16, 6));
    v *= 1.0001;
    if (v < -1e12) v = -0.000123456;
  }
}
BENCHMARK(BM_FormatF16_6);

// The buffer form the listing's tables write through: F16.4 into a reused
// line, no string per number.
static void BM_PutF16_4(benchmark::State& state) {
  double v = -0.000123456;
  char line[16];
  for (auto _ : state) {
    vk::fio::put_f(line, v, 16, 4);
    benchmark::DoNotOptimize(line);
    v *= 1.0001;
    if (v < -1e12) v = -0.000123456;
  }
}
BENCHMARK(BM_PutF16_4);

static void BM_FormatE10_3(benchmark::State& state) {
  double v = 1.5e7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::fio::e(v, 10, 3));
    v *= 1.0001;
    if (v > 1e20) v = 1.5e-7;  // a listing's magnitudes
  }
}
BENCHMARK(BM_FormatE10_3);

static void BM_FormatI6(benchmark::State& state) {
  long long v = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::fio::i(v, 6));
    v = (v * 7 + 3) % 1000003;
  }
}
BENCHMARK(BM_FormatI6);
