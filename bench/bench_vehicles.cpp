// The Boussinesq search of a vehicle: M1600 in one lane on the default
// crown (2.4 m span, 1.2 m unit length under 1 m of fill), and one
// Boussinesq traffic profile column of 11 levels, against the search
// written plainly (one power per wheel, cell and lateral point), kept here
// as the reference.  Before timing, the search must find each criterion
// at least where the reference's steps find it (it refines between the
// steps; its exactness is proved in the model tests), and each iteration
// searches from nothing (no cells or searches kept from the one before).
// Also the spread-patch search of the same vehicle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/replace_file.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_positions.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"

namespace {

using vk::getpre;

vk::Getpre loaded;  // the vehicle as read, before any search

void load_vehicle(int serviceability) {
  std::string text;
  const std::string path = std::string(VK_SOURCE_DIR) + "/data/vehicles/M16N1.LOD";
  vk::VehicleFileData d;
  std::string error;
  if (!vk::read_whole_file(path, text) || !vk::parse_vehicle_file(text, d, error, vk::VehicleLimits::editor))
    throw std::runtime_error("cannot read " + path + " " + error);
  vk::vesint.design_standard = 2;
  vk::vesint.serviceability = serviceability;
  vk::vesrel.fill_depth = 1.0f;
  vk::vesrel.unit_length = 1.2f;
  auto& g = loaded;
  g = vk::Getpre{};
  g.fill_depth = 1.0f;
  g.slab_span = 2.575f;
  g.increment = d.increment;
  g.axle_count = d.axles;
  g.wheel_count = d.wheels_total;
  g.wheel_factor = 1.25f;
  for (int j = 1; j <= d.axles; ++j) {
    g.axle_spacing(j) = d.axle_spacings[static_cast<std::size_t>(j - 1)];
    for (int w = 1; w <= d.wheels_total; ++w) {
      g.wheel_offset(w, j) = d.wheel_spacings_1[static_cast<std::size_t>(w - 1)];
      g.wheel_load(w, j) = d.wheel_loads[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(w - 1)];
    }
  }
  for (int w = 1; w <= d.wheels_total; ++w) g.wheel_set_width += d.wheel_spacings_1[static_cast<std::size_t>(w - 1)];
}

// The cell pressures written plainly.
void plain_getceb(float Y, float X, float c, float x0, float dy, float y0) {
  auto& g = getpre;
  const float H = vk::getpre.fill_depth;
  const bool boussinesq = vk::vesint.serviceability == 1 || vk::vesint.design_standard == 1;
  for (int i = 1; i <= 50; ++i) {
    const float xi = x0 + static_cast<float>(i - 1) * c;
    float sum = 0.0f;
    for (int k = 1; k <= 5; ++k) {
      const float yk = y0 + static_cast<float>(k - 1) * dy;
      for (int j = 1; j <= g.axle_count; ++j)
        for (int w = 1; w <= g.wheel_count; ++w) {
          const float P = g.wheel_load(w, j) * g.wheel_factor;
          const float dx = xi - X + g.axle_spacing(j), dyw = yk - Y - g.wheel_offset(w, j);
          const float R = std::sqrt(dx * dx + dyw * dyw + g.fill_square);
          if (boussinesq)
            sum += 3.0f * P * std::pow(H / R, 3.0f) / (6.28318f * R * R);
          else
            sum += 4.671f * P * std::pow(H, 4.671f) / (6.28318f * std::pow(R, 6.671f));
        }
    }
    g.cell_load(i) = 0.2f * sum;
  }
}

void plain_lodbsq() {
  auto& g = getpre;
  g.vehicle_length = vk::cumulate_axle_offsets();
  for (int j = 1; j <= g.axle_count; ++j)
    for (int w = 2; w <= g.wheel_count; ++w) g.wheel_offset(w, j) += g.wheel_offset(w - 1, j);
  g.fill_square = g.fill_depth * g.fill_depth;
  const float c = 0.02f * g.slab_span, dy = vk::vesrel.unit_length * 0.16666667f;
  const float inc = g.increment, wset = g.wheel_set_width;
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f);
  const int ny = static_cast<int>((vk::vesrel.unit_length + wset) / (2.0f * inc) + 1.0f);
  vk::CriterionBests best;
  for (int i = 1; i <= nx; ++i)
    for (int m = 1; m <= ny; ++m) {
      const float x = static_cast<float>(i - 1) * inc;
      plain_getceb(-wset + static_cast<float>(m - 1) * 2.0f * inc, x, c, c / 2.0f, dy, dy / 2.0f);
      float fem = 0, ssm = 0, shear = 0;
      vk::cheres(fem, ssm, shear);
      const int changed = best.offer(fem, ssm, shear, x);
      for (int p = 1; p <= 3; ++p)
        if (changed & (1 << (p - 1))) vk::bsqput(p);
    }
}

// The search finds each criterion at least where stepping every position
// finds it: it refines each criterion's best step to the peak between the
// steps, so its positions are not the steps' own.
void check(int serviceability) {
  load_vehicle(serviceability);
  getpre = loaded;
  vk::forget_profile_searches();
  vk::lodbsq();
  const vk::Getpre fast = getpre;
  getpre = loaded;
  plain_lodbsq();
  const vk::Getpre plain = getpre;
  const auto criterion = [](const vk::Getpre& g, int p) {
    for (int i = 1; i <= 50; ++i) getpre.cell_load(i) = g.critical_position(p)(i) / vk::vesrel.unit_length;
    float v[3] = {0, 0, 0};
    vk::cheres(v[0], v[1], v[2]);
    return v[p - 1];
  };
  for (int p = 1; p <= 3; ++p) {
    const float found = criterion(fast, p), stepped = criterion(plain, p);
    if (!(found >= stepped * (1.0f - 1e-5f))) {
      std::fprintf(stderr, "criterion %d: %g against the steps' %g\n", p, static_cast<double>(found),
                   static_cast<double>(stepped));
      throw std::runtime_error("the Boussinesq search finds less than stepping every position");
    }
  }
  getpre = loaded;
}

void BM_Lodbsq(benchmark::State& state) {
  check(1);
  for (auto _ : state) {
    vk::forget_profile_searches();
    getpre = loaded;
    vk::lodbsq();
    benchmark::DoNotOptimize(getpre.critical_position(1)(25));
  }
}
BENCHMARK(BM_Lodbsq)->Unit(benchmark::kMillisecond);

void BM_LodbsqPlainReference(benchmark::State& state) {
  load_vehicle(1);
  for (auto _ : state) {
    getpre = loaded;
    plain_lodbsq();
    benchmark::DoNotOptimize(getpre.critical_position(1)(25));
  }
}
BENCHMARK(BM_LodbsqPlainReference)->Unit(benchmark::kMillisecond);

void BM_LodbsqPowerLaw(benchmark::State& state) {
  check(0);
  for (auto _ : state) {
    vk::forget_profile_searches();
    getpre = loaded;
    vk::lodbsq();
    benchmark::DoNotOptimize(getpre.critical_position(1)(25));
  }
}
BENCHMARK(BM_LodbsqPowerLaw)->Unit(benchmark::kMillisecond);

// The spread-patch search of the same vehicle: every axle a patch of 60
// kN/m, 1.5 m long along the span (a pad spread through about 1 m of fill).
void BM_Lodcon(benchmark::State& state) {
  load_vehicle(1);
  vk::Getpre spread = loaded;
  for (int j = 1; j <= spread.axle_count; ++j) {
    spread.axle_load(j) = 60.0f;
    spread.spread_length(j) = 1.5f;
  }
  for (auto _ : state) {
    getpre = spread;
    vk::lodcon(0.0f);
    benchmark::DoNotOptimize(getpre.critical_position(1)(1));
  }
}
BENCHMARK(BM_Lodcon)->Unit(benchmark::kMicrosecond);

// One profile column: the largest cell pressure at 11 levels down the leg.
void BM_ProfileColumn(benchmark::State& state) {
  load_vehicle(1);
  for (auto _ : state) {
    vk::forget_profile_searches();
    float top = 0.0f;
    for (int level = 0; level < 11; ++level) {
      getpre = loaded;
      getpre.fill_depth = 1.0f + 0.15f * static_cast<float>(level);
      float q = 0.0f;
      vk::profilelodbsq(q);
      top = std::max(top, q);
    }
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_ProfileColumn)->Unit(benchmark::kMillisecond);

}  // namespace
