#include "model/vehicle_positions.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "records/getpre.hpp"

namespace vk {

namespace {

// The 49 span moments as one run: the inner loops below add to every
// station of every load, so the bounds are checked once here, not per add.
float* span_moments() {
  static_assert(decltype(getpre.span_moment)::lower == 1 && decltype(getpre.span_moment)::count >= 49);
  return getpre.span_moment.data();
}

bool g_full_sweep = false;

// Stepping over positions that load nothing.  A position with no axle over
// the unit offers the criteria (0, 0, 0), and a criterion changes only on
// a value strictly larger than its best, so of a run of such positions
// only the first can change anything: it is offered, the rest are passed
// over.  The run's end is found from the axle that enters next; the index
// worked out for it is kept short of the entry by a margin far wider than
// the rounding of the position and of the axle's distance, and the
// positions from there on are tested one by one as they are stepped.
constexpr double kEntryMargin = 1.0e-4;

// The last index i (from `from`) at which x = first + i inc is sure to lie
// at or before `entry` (as computed in floats), or `from` when none is.
long long last_index_before(double entry, double scale, double first, double inc, long long from, long long last) {
  const double room = entry - kEntryMargin * scale - first;
  if (!(room > 0.0)) return from;
  const double k = std::floor(room / inc);
  if (!(k >= static_cast<double>(from))) return from;
  return k >= static_cast<double>(last) ? last : static_cast<long long>(k);
}

// Whether x lies within a step of the position a criterion was best at.
bool near_best(const CriterionBests& best, float x, float step) {
  for (float lead : best.lead)
    if (std::fabs(x - lead) < step) return true;
  return false;
}

}  // namespace

void set_full_position_sweep(bool full) { g_full_sweep = full; }
bool full_position_sweep() { return g_full_sweep; }

float cumulate_axle_offsets() {
  auto& g = getpre;
  for (int j = 2; j <= g.axle_count; ++j) g.axle_spacing(j) += g.axle_spacing(j - 1);
  return g.axle_count >= 1 ? g.axle_spacing(g.axle_count) : 0.0f;
}

void zerres() {
  for (auto& row : getpre.critical_position) row.fill(0.0f);
}

void zertmp() { getpre.span_moment.fill(0.0f); }

void singet(float& result) {
  const float* const moment = span_moments();
  result = moment[0];
  for (int k = 1; k < 49; ++k) result = std::max(result, moment[k]);
}

void poiput(int p, float lead) {
  for (int j = 1; j <= getpre.axle_count; ++j) getpre.critical_position(p)(j) = lead - getpre.axle_spacing(j);
}

void bscput(int p, float lead) { getpre.critical_position(p)(1) = lead; }

void pmomget(float P, float a, float L, float& m1, float& m2) {
  const float b = L - a;
  m1 = P * a * b * b / (L * L);
  m2 = P * a * a * b / (L * L);
}

void pshrget(float P, float a, float L, float& q1, float& q2) {
  const float b = L - a;
  q1 = P * b * b * (1.0f + 2.0f * a / L) / (L * L);
  q2 = P * a * a * (1.0f + 2.0f * b / L) / (L * L);
}

void psinmov(float P, float a, float L) {
  const float r = P * (L - a) / L;
  float* const moment = span_moments();
  for (int k = 1; k <= 49; ++k) {
    const float x = 0.02f * static_cast<float>(k) * L;
    float m = r * x;
    if (x > a) m -= P * (x - a);
    moment[k - 1] += m;
  }
}

void getfmom(float w, float c, float s, float L, float& largest, float& m2, float& m1) {
  const float e = s + c, m = L - (s + e) / 2.0f;
  const float k = c * w / (24.0f * L);
  const float a = 24.0f * m * m * m / L - 6.0f * c * c * e / L + 3.0f * c * c * c / L;
  m2 = -k * (a + 4.0f * c * c - 24.0f * m * m);
  m1 = k * (a + 2.0f * c * c - 48.0f * m * m + 24.0f * L * m);
  largest = std::max(std::fabs(m1), std::fabs(m2));
}

void getshea(float w, float c, float s, float L, float& largest, float& q1, float& q2) {
  const float e = s + c, m = L - (s + e) / 2.0f;
  q1 = c * w * (12.0f * m * m - 8.0f * m * m * m / L + 2.0f * c * c * e / L - c * c * c / L - c * c) / (4.0f * L * L);
  q2 = c * w - q1;
  largest = std::max(std::fabs(q1), std::fabs(q2));
}

namespace {

// Stations are worked four at a time, each lane its own station: every
// lane takes the same operations on the same values as the station-by-
// station form, so every bit is the same.  A choice between forms is made
// per lane after working out each (a select, never a sum), and a lane past
// the 49 stations is worked and dropped.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4, kGroups = 13, kPadded = kLanes * kGroups;
static_assert(kPadded >= 49 && sizeof(Lanes) == kLanes * sizeof(float));

Lanes splat(float v) { return Lanes{v, v, v, v}; }
Lanes lanes_at(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store_lanes(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The stations 0.02 k L at which the span moments are taken, computed as
// every moment loop computes them (k = 1..52: the last three are padding).
std::array<float, kPadded> span_stations(float L) {
  std::array<float, kPadded> x{};
  for (int k = 1; k <= kPadded; ++k) x[static_cast<std::size_t>(k - 1)] = 0.02f * static_cast<float>(k) * L;
  return x;
}

// The moment at each station of a uniform load w over the length c from s:
// what sinmov adds there.  Left of the cell the reaction's moment r x;
// inside it less w (x - s)^2 / 2; from its end on less c w (x - (s + e) / 2).
void cell_station_moments(float w, float c, float s, float L, const std::array<float, kPadded>& x, float* v) {
  const float e = s + c, m = L - (s + e) / 2.0f;
  const float r = m * c * w / L;
  const float cw = c * w, middle = (s + e) / 2.0f;
  const Lanes S = splat(s), E = splat(e), R = splat(r), W = splat(w), CW = splat(cw), M = splat(middle);
  const Lanes two = splat(2.0f);
  for (int q = 0; q < kGroups; ++q) {
    const Lanes xk = lanes_at(&x[static_cast<std::size_t>(q * kLanes)]);
    const Lanes left = R * xk;
    const Lanes inner = left - W * (xk - S) * (xk - S) / two;
    const Lanes beyond = left - CW * (xk - M);
    const LaneMask inside = (S < xk) & (xk < E), right = xk >= E;
    store_lanes(v + q * kLanes, inside ? inner : (right ? beyond : left));
  }
}

// What one loaded cell adds to the criteria: the fixed-end moments and
// shears and the moment at each station.
struct CellContribution {
  std::uint32_t load_bits = 0;
  bool known = false;
  float m1 = 0, m2 = 0, q1 = 0, q2 = 0;
  alignas(16) std::array<float, kPadded> moment{};
};

// The contributions of the fifty cells for the span they were worked out
// on, each for the load it last carried.  A search moves the vehicle in
// steps, and a cell wholly under one patch carries the same load at many
// lead positions: its contribution depends on nothing else, so it is
// worked out once and added as often as the cell carries that load.
struct CellMemo {
  std::uint32_t span_bits = 0;
  bool known = false;
  std::array<float, kPadded> stations{};
  std::array<CellContribution, 50> cells{};

  // The contribution of cell i (from 1) loaded with w on the span L.
  const CellContribution& cell(int i, float w, float c, float L) {
    CellContribution& k = cells[static_cast<std::size_t>(i - 1)];
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(w);
    if (k.known && k.load_bits == bits) return k;
    const float s = static_cast<float>(i - 1) * c;
    float largest = 0;
    getfmom(w, c, s, L, largest, k.m2, k.m1);
    getshea(w, c, s, L, largest, k.q1, k.q2);
    cell_station_moments(w, c, s, L, stations, k.moment.data());
    k.load_bits = bits;
    k.known = true;
    return k;
  }
};

// The memo of the span L: a span other than the last one's starts afresh.
CellMemo& cell_memo(float L) {
  static CellMemo memo;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(L);
  if (!memo.known || memo.span_bits != bits) {
    memo.stations = span_stations(L);
    for (auto& k : memo.cells) k.known = false;
    memo.span_bits = bits;
    memo.known = true;
  }
  return memo;
}

}  // namespace

void cell_unit_parts(int i, float L, float& m1, float& m2, float& q1, float& q2, std::array<float, 49>& moments) {
  const float c = 0.02f * L, s = static_cast<float>(i - 1) * c;
  float largest = 0;
  getfmom(1.0f, c, s, L, largest, m2, m1);
  getshea(1.0f, c, s, L, largest, q1, q2);
  std::array<float, kPadded> v;
  cell_station_moments(1.0f, c, s, L, span_stations(L), v.data());
  std::copy_n(v.begin(), 49, moments.begin());
}

namespace {

void add_cell_moments(float w, float c, float s, float L, const std::array<float, kPadded>& x) {
  std::array<float, kPadded> v;
  cell_station_moments(w, c, s, L, x, v.data());
  float* const moment = span_moments();
  for (int k = 0; k < 49; ++k) moment[k] += v[static_cast<std::size_t>(k)];
}

}  // namespace

void sinmov(float w, float c, float s, float L) { add_cell_moments(w, c, s, L, span_stations(L)); }

void lodpoi(float start) {
  auto& g = getpre;
  const float L = g.slab_span;
  const float length = cumulate_axle_offsets();
  const int count = start == 0.0f ? static_cast<int>((length + L) / g.increment) + 1 : 1;
  const bool skip = start == 0.0f && !g_full_sweep && g.increment > 0.0f && std::isfinite(g.increment);
  bool in_empty_run = false;
  CriterionBests best;
  const auto evaluate = [&](float x) {
    float fl = 0, fr = 0, vl = 0, vr = 0;
    zertmp();
    for (int j = 1; j <= g.axle_count; ++j) {
      const float a = x - g.axle_spacing(j);
      if (!(a > 0.0f && a < L)) continue;
      float m1 = 0, m2 = 0, q1 = 0, q2 = 0;
      pmomget(g.axle_load(j), a, L, m1, m2);
      fl += m1;
      fr += m2;
      psinmov(g.axle_load(j), a, L);
      pshrget(g.axle_load(j), a, L, q1, q2);
      vl += q1;
      vr += q2;
    }
    float ssm = 0;
    singet(ssm);
    best.offer(std::max(std::fabs(fl), std::fabs(fr)), ssm, std::max(std::fabs(vl), std::fabs(vr)), x);
  };
  for (int i = 1; i <= count; ++i) {
    const float x = start == 0.0f ? static_cast<float>(i) * g.increment : start;
    if (skip) {
      // An axle over the unit, or the nearest offset of an axle still to come.
      bool loaded = false;
      float next = std::numeric_limits<float>::infinity();
      for (int j = 1; j <= g.axle_count && !loaded; ++j) {
        const float a = x - g.axle_spacing(j);
        loaded = a > 0.0f && a < L;
        if (a <= 0.0f) next = std::min(next, g.axle_spacing(j));
      }
      if (!loaded) {
        if (!in_empty_run) {
          // What stepping this position leaves and offers.
          zertmp();
          best.offer(0.0f, 0.0f, 0.0f, x);
          in_empty_run = true;
        }
        // An axle past the unit stays past it; one to come enters at its offset.
        i = std::isfinite(next) ? static_cast<int>(last_index_before(next, std::fabs(next), 0.0, g.increment, i, count))
                                : count;
        continue;
      }
      in_empty_run = false;
    }
    evaluate(x);
  }
  // The steps miss the positions at which a criterion peaks between two
  // of them: the end shear with an axle just inside a support (1 cm), the
  // span moment with an axle at midspan, the fixed-end moment with an axle
  // at a third point.  Those positions within a step of a criterion's best
  // step (and within the steps' range) are offered too.
  if (start == 0.0f && count >= 1) {
    const float first = g.increment, last = static_cast<float>(count) * g.increment;
    const CriterionBests stepped = best;
    for (int j = 1; j <= g.axle_count; ++j) {
      const float a = g.axle_spacing(j);
      for (const float x : {a + 0.01f, a + L - 0.01f, a + L / 2.0f, a + L / 3.0f, a + 2.0f * L / 3.0f})
        if (x >= first && x <= last && near_best(stepped, x, g.increment)) evaluate(x);
    }
  }
  zerres();
  for (int p = 1; p <= 3; ++p) poiput(p, best.lead[p - 1]);
}

void getcel(float lead, float c) {
  auto& g = getpre;
  // Each axle's patch ends, worked out once instead of once per cell (the
  // same operations, so the same values).
  const int n = g.axle_count;
  std::array<float, 50> ps{}, pe{}, load{};
  for (int j = 1; j <= n; ++j) {
    const float h = g.spread_length(j) / 2.0f;
    ps[j - 1] = lead - g.axle_spacing(j) - h;
    pe[j - 1] = lead - g.axle_spacing(j) + h;
    load[j - 1] = g.axle_load(j);
  }
  float* const cells = g.cell_load.data();
  for (int i = 1; i <= 50; ++i) {
    const float c0 = static_cast<float>(i - 1) * c, c1 = c0 + c;
    float cell = 0.0f;
    for (int j = 0; j < n; ++j) {
      if (ps[j] <= c1 && c0 <= pe[j]) {
        cell = std::min(pe[j] - c0, std::min(c1 - ps[j], c)) * load[j] / c;
        break;
      }
    }
    cells[i - 1] = cell;
  }
}

void cheres(float& fem, float& ssm, float& shear) {
  auto& g = getpre;
  const float L = g.slab_span, c = 0.02f * L;
  CellMemo& memo = cell_memo(L);
  // The loaded cells in order, each with its contribution.  An empty cell
  // adds a signed zero to every sum, and the sums start at +0 and so are
  // never -0: skipping it changes no bit of the results.
  std::array<const CellContribution*, 50> loaded;
  int n = 0;
  for (int i = 1; i <= 50; ++i) {
    const float w = g.cell_load(i);
    if (w != 0.0f) loaded[static_cast<std::size_t>(n++)] = &memo.cell(i, w, c, L);
  }
  float fl = 0, fr = 0, vl = 0, vr = 0;
  // The moments start at +0, as span_moment does after zertmp.
  Lanes moment[kGroups] = {};
  for (int t = 0; t < n; ++t) {
    const CellContribution& k = *loaded[static_cast<std::size_t>(t)];
    fl += k.m1;
    fr += k.m2;
#pragma GCC unroll 13
    for (int j = 0; j < kGroups; ++j) {
      moment[j] += lanes_at(&k.moment[static_cast<std::size_t>(j * kLanes)]);
    }
    vl += k.q1;
    vr += k.q2;
  }
  zertmp();
  std::array<float, kPadded> stations;
  std::memcpy(stations.data(), moment, sizeof moment);
  std::copy_n(stations.begin(), 49, span_moments());
  fem = std::max(std::fabs(fl), std::fabs(fr));
  shear = std::max(std::fabs(vl), std::fabs(vr));
  singet(ssm);
}

void lodcon(float start) {
  auto& g = getpre;
  const float L = g.slab_span, c = 0.02f * L;
  g.vehicle_length = cumulate_axle_offsets();
  const int count = start == 0.0f ? static_cast<int>((L + g.vehicle_length) / g.increment + 1.0f) : 1;
  const bool skip =
      start == 0.0f && !g_full_sweep && g.increment > 0.0f && std::isfinite(g.increment) && c > 0.0f && std::isfinite(c);
  // The far end of the last cell, as getcel computes it: a patch that
  // starts beyond it or ends before 0 touches no cell.
  const float cells_end = static_cast<float>(49) * c + c;
  bool in_empty_run = false;
  CriterionBests best;
  for (int i = 1; i <= count; ++i) {
    const float x = start == 0.0f ? static_cast<float>(i - 1) * g.increment : start;
    if (skip) {
      bool loaded = false;
      double next = std::numeric_limits<double>::infinity(), scale = 0.0;
      for (int j = 1; j <= g.axle_count && !loaded; ++j) {
        const float h = g.spread_length(j) / 2.0f;
        const float ps = x - g.axle_spacing(j) - h, pe = x - g.axle_spacing(j) + h;
        loaded = ps <= cells_end && 0.0f <= pe;
        if (pe < 0.0f) {
          next = std::min(next, static_cast<double>(g.axle_spacing(j)) - static_cast<double>(h));
          scale = std::max(scale, std::fabs(static_cast<double>(g.axle_spacing(j))) + std::fabs(static_cast<double>(h)));
        }
      }
      if (!loaded) {
        if (!in_empty_run) {
          // What stepping this position leaves and offers: no cell loaded.
          for (int k = 1; k <= 50; ++k) g.cell_load(k) = 0.0f;
          zertmp();
          best.offer(0.0f, 0.0f, 0.0f, x);
          in_empty_run = true;
        }
        // A patch past the cells stays past them; one to come reaches them
        // at its offset less its half length.
        i = std::isfinite(next) ? static_cast<int>(last_index_before(next, scale, 0.0, g.increment, i - 1, count - 1) + 1)
                                : count;
        continue;
      }
      in_empty_run = false;
    }
    getcel(x, c);
    float fem = 0, ssm = 0, shear = 0;
    cheres(fem, ssm, shear);
    best.offer(fem, ssm, shear, x);
  }
  // The steps miss the positions at which a criterion peaks between two
  // of them: the end shear with a patch's edge at a support, the span
  // moment with a patch over midspan, the fixed-end moment with a patch
  // over a third point.  Those positions within a step of a criterion's
  // best step (and within the steps' range) are offered too.
  if (start == 0.0f && count >= 1) {
    const float last = static_cast<float>(count - 1) * g.increment;
    const CriterionBests stepped = best;
    for (int j = 1; j <= g.axle_count; ++j) {
      const float h = g.spread_length(j) / 2.0f, a = g.axle_spacing(j);
      for (const float x : {a + h, a - h + L, a + L / 2.0f, a + L / 3.0f, a + 2.0f * L / 3.0f}) {
        if (!(x >= 0.0f && x <= last && near_best(stepped, x, g.increment))) continue;
        getcel(x, c);
        float fem = 0, ssm = 0, shear = 0;
        cheres(fem, ssm, shear);
        best.offer(fem, ssm, shear, x);
      }
    }
  }
  for (int p = 1; p <= 3; ++p) bscput(p, best.lead[p - 1]);
}

}  // namespace vk
