#include "model/vehicle_positions.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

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
  getpre.position_count = 3;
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

namespace {

// The points of the slab sections: the sections, then their mirrors.
struct SectionPoints {
  int sections = 0;
  double L = 0.0;
  std::array<double, 2 * max_slab_sections> x{};
  // The sections whose mirror image is no node: the symmetric case reads
  // them at the section alone (the mirror slot holds the section again).
  std::array<bool, max_slab_sections> alone{};
  // The points of the legs and the base after the sections.
  int frames = 0;
  // Sections and points.
  int items() const { return sections + frames; }
};

SectionPoints section_points() {
  const auto& g = getpre;
  SectionPoints p;
  p.sections = std::clamp(g.section_count, 0, max_slab_sections);
  p.L = g.slab_span;
  for (int k = 0; k < p.sections; ++k) {
    p.x[static_cast<std::size_t>(k)] = g.section_at(k + 1);
    // A section whose mirror image is no node (either side of the midspan)
    // stands alone, as does one beyond the midspan: the searches look at
    // the section itself.  A point L - x where the frame has no node would
    // let a position that peaks there stand for the section, which the
    // case never reads at it.
    const double x = g.section_at(k + 1);
    const bool alone = g.section_alone(k + 1) != 0 || x > 0.5 * p.L + 0.0005;
    p.alone[static_cast<std::size_t>(k)] = alone;
    p.x[static_cast<std::size_t>(p.sections + k)] = alone ? x : p.L - x;
  }
  p.frames = std::clamp(g.frame_point_count, 0, max_frame_points);
  return p;
}

// The simple-span moment and shear at each point, and the fixed-end
// moments of the span, as hogging magnitudes, over the loads added.  A
// point load at a section (within half a millimetre) lies at the end of one
// member and the start of the next, and which of them the section's shear
// is read from depends on the unit: the shear is kept both ways (`shear`
// with the load left of the section, `shear_right` with it right) and the
// smaller taken, so that the searches prefer a position whose shear does
// not depend on that.
struct SpanActions {
  std::array<double, 2 * max_slab_sections> moment{}, shear{}, shear_right{};
  // The span held fixed: its end moments as hogging magnitudes, its end
  // reactions upward.
  double end_a = 0.0, end_b = 0.0, reaction_a = 0.0, reaction_b = 0.0;

  // Where the slab's section varies along it: the fixed span's hogging end
  // moments under a unit load at a (ma, mb) and their integrals from the
  // left end (ia, ib), off the slab's table, linear between its points.
  static bool varies() { return getpre.slab_fem_steps > 0; }
  static void fixed_table(double L, double a, double& ma, double& mb, double& ia, double& ib) {
    const auto& g = getpre;
    const int n = g.slab_fem_steps;
    const double h = L / n, u = std::clamp(a / h, 0.0, static_cast<double>(n));
    const int j = std::min(static_cast<int>(u), n - 1);
    const double t = u - j;
    const auto& T = g.slab_fem;
    const double a0 = T(1, j + 1), a1 = T(1, j + 2), b0 = T(2, j + 1), b1 = T(2, j + 2);
    ma = a0 + t * (a1 - a0);
    mb = b0 + t * (b1 - b0);
    ia = T(3, j + 1) + 0.5 * h * t * (2.0 * a0 + t * (a1 - a0));
    ib = T(4, j + 1) + 0.5 * h * t * (2.0 * b0 + t * (b1 - b0));
  }

  void point(const SectionPoints& p, double P, double a) {
    const double L = p.L, b = L - a, ra = P * b / L;
    for (int i = 0; i < 2 * p.sections; ++i) {
      const double x = p.x[static_cast<std::size_t>(i)];
      const bool left = a < x - 0.0005, at = !left && a <= x + 0.0005;
      moment[static_cast<std::size_t>(i)] += ra * x - (left || at ? P * (x - a) : 0.0);
      shear[static_cast<std::size_t>(i)] += ra - (left || at ? P : 0.0);
      shear_right[static_cast<std::size_t>(i)] += ra - (left ? P : 0.0);
    }
    if (varies()) {
      double ma = 0.0, mb = 0.0, ia = 0.0, ib = 0.0;
      fixed_table(L, a, ma, mb, ia, ib);
      end_a += P * ma;
      end_b += P * mb;
      reaction_a += ra + P * (ma - mb) / L;
      reaction_b += P - ra - P * (ma - mb) / L;
      return;
    }
    end_a += P * a * b * b / (L * L);
    end_b += P * a * a * b / (L * L);
    reaction_a += P * b * b * (L + 2.0 * a) / (L * L * L);
    reaction_b += P * a * a * (L + 2.0 * b) / (L * L * L);
  }

  // Intensity w from s to e (0 <= s < e <= L).
  void patch(const SectionPoints& p, double w, double s, double e) {
    const double L = p.L, ra = w * (e - s) * (L - 0.5 * (s + e)) / L;
    for (int i = 0; i < 2 * p.sections; ++i) {
      const double x = p.x[static_cast<std::size_t>(i)];
      double carried = 0.0, turning = 0.0;
      if (x > s) {
        const double t = std::min(e, x);
        carried = w * (t - s);
        turning = carried * (x - 0.5 * (s + t));
      }
      moment[static_cast<std::size_t>(i)] += ra * x - turning;
      shear[static_cast<std::size_t>(i)] += ra - carried;
      shear_right[static_cast<std::size_t>(i)] += ra - carried;
    }
    if (varies()) {
      double ma = 0.0, mb = 0.0, ia_s = 0.0, ib_s = 0.0, ia_e = 0.0, ib_e = 0.0;
      fixed_table(L, s, ma, mb, ia_s, ib_s);
      fixed_table(L, e, ma, mb, ia_e, ib_e);
      const double da = w * (ia_e - ia_s), db = w * (ib_e - ib_s);
      end_a += da;
      end_b += db;
      const double held_a = w * ((e - s) - (e * e - s * s) / (2.0 * L)) + (da - db) / L;
      reaction_a += held_a;
      reaction_b += w * (e - s) - held_a;
      return;
    }
    // The point-load formulas integrated over the patch.
    const auto fa = [L](double a) { return L * L * a * a / 2.0 - 2.0 * L * a * a * a / 3.0 + a * a * a * a / 4.0; };
    const auto fb = [L](double a) { return L * a * a * a / 3.0 - a * a * a * a / 4.0; };
    end_a += w * (fa(e) - fa(s)) / (L * L);
    end_b += w * (fb(e) - fb(s)) / (L * L);
    const auto ra_of = [L](double a) { return L * L * L * a - L * a * a * a + a * a * a * a / 2.0; };
    const double held_a = w * (ra_of(e) - ra_of(s)) / (L * L * L);
    reaction_a += held_a;
    reaction_b += w * (e - s) - held_a;
  }

  // The fixed span's end actions: the upward force and the
  // counterclockwise moment at A, the same at B.
  std::array<double, 4> fixed_actions() const { return {reaction_a, end_a, reaction_b, -end_b}; }

  // At point k of the legs and base (from 1): the moment and shear under
  // the load (`mirror` false) or its mirror image.
  static void frame_actions(const std::array<double, 4>& f, int k, bool mirror, double& m, double& q) {
    const auto& rows = getpre.frame_point_rows;
    const int o = mirror ? 8 : 0;
    m = 0.0;
    q = 0.0;
    for (int j = 0; j < 4; ++j) {
      m += static_cast<double>(rows(o + j + 1, k)) * f[static_cast<std::size_t>(j)];
      q += static_cast<double>(rows(o + j + 5, k)) * f[static_cast<std::size_t>(j)];
    }
  }

  // The frame's end moments from the fixed span's end actions (moments
  // counterclockwise), as hogging moments.
  void end_moments(double& ma, double& mb) const {
    const auto& G = getpre.end_restraint;
    const std::array<double, 4> f = fixed_actions();
    ma = 0.0;
    mb = 0.0;
    for (int j = 0; j < 4; ++j) {
      ma += G(j + 1) * f[static_cast<std::size_t>(j)];
      mb -= G(j + 5) * f[static_cast<std::size_t>(j)];
    }
  }

  // The moment and the shear at each point, as the criteria take them
  // before their larger and magnitudes (a patch's shear is the same either
  // side of a point): the sections, then the points of the legs and base,
  // then the mirrors of each in the same order, a point's mirror slot
  // holding its actions under the mirror image with the shear turned, as a
  // section's mirror's is.
  void linear(const SectionPoints& p, double* m, double* q) const {
    const double L = p.L;
    double ma = 0.0, mb = 0.0;
    end_moments(ma, mb);
    const int items = p.items();
    for (int i = 0; i < 2 * p.sections; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      const int at = i < p.sections ? i : items + i - p.sections;
      m[at] = moment[u] - ma * (1.0 - p.x[u] / L) - mb * p.x[u] / L;
      q[at] = shear[u] + (ma - mb) / L;
    }
    const std::array<double, 4> f = fixed_actions();
    for (int k = 0; k < p.frames; ++k) {
      const int at = p.sections + k;
      frame_actions(f, k + 1, false, m[at], q[at]);
      frame_actions(f, k + 1, true, m[items + at], q[items + at]);
      q[items + at] = -q[items + at];
    }
  }

  void criteria(const SectionPoints& p, float* values) const {
    const double L = p.L;
    double ma = 0.0, mb = 0.0;
    end_moments(ma, mb);
    for (int k = 0; k < p.sections; ++k) {
      double v[section_criteria] = {0, 0, 0, 0};
      for (const int i : {k, p.sections + k}) {
        // A section standing alone has no mirror: its own shear, of its own
        // sign (turned, the mirror slot would make both criteria its
        // magnitude and leave the smaller sign unsought).
        if (i != k && p.alone[static_cast<std::size_t>(k)]) continue;
        const std::size_t u = static_cast<std::size_t>(i);
        const double x = p.x[u];
        const double m = moment[u] - ma * (1.0 - x / L) - mb * x / L;
        // The shear at the mirror counts with its sign turned; of the shear
        // either side of an axle on the point, the smaller.
        const double turn = i == k ? 1.0 : -1.0;
        const double left = turn * (shear[u] + (ma - mb) / L), right = turn * (shear_right[u] + (ma - mb) / L);
        v[0] = std::max(v[0], std::min(left, right));
        v[1] = std::max(v[1], m);
        v[2] = std::max(v[2], -m);
        v[3] = std::max(v[3], std::min(-left, -right));
      }
      for (int c = 0; c < section_criteria; ++c) values[section_criteria * k + c] = static_cast<float>(v[c]);
    }
    // Each point of the legs and base under the load and its mirror image:
    // each sign of its shear and moment.
    const std::array<double, 4> f = fixed_actions();
    for (int k = 0; k < p.frames; ++k) {
      double v[section_criteria] = {0, 0, 0, 0};
      for (const bool mirror : {false, true}) {
        double m = 0.0, q = 0.0;
        frame_actions(f, k + 1, mirror, m, q);
        v[0] = std::max(v[0], q);
        v[1] = std::max(v[1], m);
        v[2] = std::max(v[2], -m);
        v[3] = std::max(v[3], -q);
      }
      for (int c = 0; c < section_criteria; ++c)
        values[section_criteria * (p.sections + k) + c] = static_cast<float>(v[c]);
    }
  }
};

}  // namespace

int search_criteria_count() {
  if (!(getpre.slab_span > 0.0f && std::isfinite(getpre.slab_span))) return 0;
  const int sections = std::clamp(getpre.section_count, 0, max_slab_sections);
  return (sections + std::clamp(getpre.frame_point_count, 0, max_frame_points)) * section_criteria;
}

namespace {

// Each section criterion's best value and the lead position that gave it:
// only a value above 0 counts, and a later position only when strictly
// larger (ties keep the earlier).
class SectionBests {
 public:
  explicit SectionBests(bool patches)
      : patches_(patches), count_(search_criteria_count()) {}

  void offer(float x) {
    if (count_ == 0) return;
    SectionValues v{};
    if (patches_)
      section_actions_patches(x, v.data());
    else
      section_actions_point(x, v.data());
    for (int k = 0; k < count_; ++k) {
      const std::size_t u = static_cast<std::size_t>(k);
      if (v[u] > 0.0f && std::isfinite(v[u]) && (!found_[u] || v[u] > value_[u])) {
        value_[u] = v[u];
        lead_[u] = x;
        found_[u] = true;
      }
    }
  }

  // The steps miss the positions at which a section's action peaks between
  // two of them (an axle or a patch's edge at the section): each
  // criterion's best step is refined on a 1 cm grid within a step either
  // side, from `first` to `last`.
  void refine(float first, float last, float inc) {
    if (count_ == 0 || !(inc > 0.0f && std::isfinite(inc))) return;
    constexpr float grid = 0.01f;
    const long long reach = static_cast<long long>(std::ceil(inc / grid - 1.0e-3f));
    // The grid points within reach of any criterion's best, each once, in
    // order.
    std::vector<long long> points;
    for (int k = 0; k < count_; ++k) {
      if (!found_[static_cast<std::size_t>(k)]) continue;
      const long long centre = std::llround(static_cast<double>(lead_[static_cast<std::size_t>(k)]) / grid);
      for (long long d = -reach; d <= reach; ++d) points.push_back(centre + d);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (const long long i : points) {
      const float x = static_cast<float>(i) * grid;
      if (x >= first && x <= last) offer(x);
    }
  }

  // The positions at which a section's shear peaks between the steps and
  // between the grid's points too: an axle, or a patch's either edge, at a
  // section or its mirror (and an axle a millimetre either side).
  void edges(float first, float last) {
    if (count_ == 0) return;
    const auto& g = getpre;
    const SectionPoints pts = section_points();
    for (int i = 0; i < 2 * pts.sections; ++i) {
      const float x = static_cast<float>(pts.x[static_cast<std::size_t>(i)]);
      for (int j = 1; j <= g.axle_count; ++j) {
        const float at = x + g.axle_spacing(j);
        if (patches_) {
          const float h = g.spread_length(j) / 2.0f;
          for (const float lead : {at - h, at + h})
            if (lead >= first && lead <= last) offer(lead);
        } else {
          for (const float lead : {at - 0.001f, at, at + 0.001f})
            if (lead >= first && lead <= last) offer(lead);
        }
      }
    }
  }

  // Positions 4 on: for each criterion in turn (sections in order, then
  // shear, sagging, hogging, other shear), its best lead, unless a position
  // already written (the three of the span, or an earlier one here) gives the
  // section within section_covered of that best: a position is written only where
  // it governs.
  void store(const float (&span_leads)[3], bool point_loads) const {
    const auto values_at = [&](float x) {
      SectionValues v{};
      if (patches_)
        section_actions_patches(x, v.data());
      else
        section_actions_point(x, v.data());
      return v;
    };
    std::vector<SectionValues> written;
    if (count_ > 0)
      for (const float x : span_leads) written.push_back(values_at(x));
    store_section_positions(
        count_, std::move(written),
        [&](int k) { return found_[static_cast<std::size_t>(k)] ? value_[static_cast<std::size_t>(k)] : 0.0f; },
        [&](int p, int k) {
          if (point_loads)
            poiput(p, lead_[static_cast<std::size_t>(k)]);
          else
            bscput(p, lead_[static_cast<std::size_t>(k)]);
        },
        [&](int, int k) { return values_at(lead_[static_cast<std::size_t>(k)]); });
  }

 private:
  bool patches_;
  int count_;
  SectionValues value_{}, lead_{};
  std::array<bool, std::tuple_size_v<SectionValues>> found_{};
};

}  // namespace

void section_actions_point(float lead, float* values) {
  const auto& g = getpre;
  const SectionPoints p = section_points();
  SpanActions acts;
  for (int j = 1; j <= g.axle_count; ++j) {
    const float a = lead - g.axle_spacing(j);
    if (a > 0.0f && a < g.slab_span) acts.point(p, g.axle_load(j), a);
  }
  acts.criteria(p, values);
}

void section_actions_patches(float lead, float* values) {
  const auto& g = getpre;
  const SectionPoints p = section_points();
  SpanActions acts;
  for (int j = 1; j <= g.axle_count; ++j) {
    const float h = g.spread_length(j) / 2.0f;
    const double s = std::max(0.0, static_cast<double>(lead - g.axle_spacing(j) - h));
    const double e = std::min(p.L, static_cast<double>(lead - g.axle_spacing(j) + h));
    if (e > s) acts.patch(p, g.axle_load(j), s, e);
  }
  acts.criteria(p, values);
}

void store_section_positions(int count, std::vector<SectionValues> written, const std::function<float(int)>& best,
                             const std::function<void(int, int)>& put,
                             const std::function<SectionValues(int, int)>& values_of) {
  auto& g = getpre;
  g.position_count = 3;
  for (int k = 0; k < count && g.position_count < max_vehicle_positions; ++k) {
    const float v = best(k);
    if (!(v > 0.0f)) continue;
    float covered = 0.0f;
    for (const SectionValues& w : written) covered = std::max(covered, w[static_cast<std::size_t>(k)]);
    if (covered >= section_covered * v) continue;
    const int p = ++g.position_count;
    put(p, k);
    written.push_back(values_of(p, k));
    g.position_criterion(p) = section_criterion_number(k % section_criteria);
    const int item = k / section_criteria + 1, sections = std::clamp(g.section_count, 0, max_slab_sections);
    if (item <= sections) {
      g.position_section(p) = g.section_at(item);
      g.position_node(p) = 0;
    } else {
      g.position_section(p) = 0.0f;
      g.position_node(p) = g.frame_point_node(item - sections);
    }
  }
}

void section_actions_cells(const float* w, float c, float* values) {
  const SectionPoints p = section_points();
  SpanActions acts;
  for (int i = 0; i < 50; ++i) {
    if (w[i] == 0.0f) continue;
    const double s = static_cast<double>(i) * c, e = std::min(p.L, static_cast<double>(i + 1) * c);
    if (e > s) acts.patch(p, w[i], s, e);
  }
  acts.criteria(p, values);
}

std::array<double, 4> cell_fixed_actions(int i, float c) {
  const SectionPoints p = section_points();
  SpanActions acts;
  const double s = static_cast<double>(i - 1) * c, e = std::min(p.L, static_cast<double>(i) * c);
  if (e > s) acts.patch(p, 1.0, s, e);
  return acts.fixed_actions();
}

int section_cell_unit_actions(int i, float c, double* moment, double* shear) {
  const SectionPoints p = section_points();
  SpanActions acts;
  const double s = static_cast<double>(i - 1) * c, e = std::min(p.L, static_cast<double>(i) * c);
  if (e > s) acts.patch(p, 1.0, s, e);
  acts.linear(p, moment, shear);
  return 2 * p.items();
}

void lodpoi(float start) {
  auto& g = getpre;
  const float L = g.slab_span;
  const float length = cumulate_axle_offsets();
  const int count = start == 0.0f ? static_cast<int>((length + L) / g.increment) + 1 : 1;
  const bool skip = start == 0.0f && !g_full_sweep && g.increment > 0.0f && std::isfinite(g.increment);
  bool in_empty_run = false;
  CriterionBests best;
  SectionBests sections(false);
  const bool searching = start == 0.0f;
  const auto evaluate = [&](float x) {
    if (searching) sections.offer(x);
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
  g.position_count = 3;
  if (searching && count >= 1) {
    sections.refine(0.0f, static_cast<float>(count) * g.increment, g.increment);
    sections.edges(0.0f, static_cast<float>(count) * g.increment);
    sections.store(best.lead, true);
  }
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
  SectionBests sections(true);
  const bool searching = start == 0.0f;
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
    if (searching) sections.offer(x);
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
  g.position_count = 3;
  if (searching && count >= 1) {
    // A patch loads the span from the lead position at which its front
    // edge enters to that at which its back edge leaves: the steps stop
    // with the lead axle at the far support, the sections' positions run
    // on by half the longest patch at either end.
    float reach = 0.0f;
    for (int j = 1; j <= g.axle_count; ++j)
      if (std::isfinite(g.spread_length(j))) reach = std::max(reach, g.spread_length(j) / 2.0f);
    const float first = -reach, last = static_cast<float>(count - 1) * g.increment + reach;
    // The sections' steps go on over that reach at either end: a section
    // by a support sags most with a long patch standing partly past that
    // support, beyond the lead-axle steps and more than a step from their
    // best (a crown 4.45 m wide under 3 m of fill: 1.09 of the 1.40 kNm).
    for (int i = 1; static_cast<float>(-i) * g.increment >= first; ++i) sections.offer(static_cast<float>(-i) * g.increment);
    for (int i = count; static_cast<float>(i) * g.increment <= last; ++i) sections.offer(static_cast<float>(i) * g.increment);
    sections.refine(first, last, g.increment);
    sections.edges(first, last);
    sections.store(best.lead, false);
  }
}

}  // namespace vk
