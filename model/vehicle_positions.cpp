#include "model/vehicle_positions.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "records/getpre.hpp"

namespace vk {

namespace {

// The 49 span moments as one run: the inner loops below add to every
// station of every load, so the bounds are checked once here, not per add.
float* span_moments() {
  static_assert(decltype(getpre.span_moment)::lower == 1 && decltype(getpre.span_moment)::count >= 49);
  return getpre.span_moment.data();
}

}  // namespace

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
  result = getpre.span_moment(1);
  for (int k = 2; k <= 49; ++k) result = std::max(result, getpre.span_moment(k));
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

// The 49 stations 0.02 k L at which the span moments are taken, computed
// as every moment loop computes them.
std::array<float, 49> span_stations(float L) {
  std::array<float, 49> x{};
  for (int k = 1; k <= 49; ++k) x[k - 1] = 0.02f * static_cast<float>(k) * L;
  return x;
}

// sinmov over given stations.  The stations run left to right, so they fall
// into three runs: left of the cell (the reaction's moment only), inside it
// and right of it.  Each station is classified by the same comparisons and
// computed by the same operations as station-by-station, so every bit of
// the moments is the same; the runs only spare the tests a station cannot
// need.
void add_cell_moments(float w, float c, float s, float L, const std::array<float, 49>& x) {
  const float e = s + c, m = L - (s + e) / 2.0f;
  const float r = m * c * w / L;
  float* const moment = span_moments();
  const auto inside = [&](float xk) { return s < xk && xk < e; };
  const auto right = [&](float xk) { return xk >= e; };
  const auto at = [&](int k) {
    const float xk = x[k];
    float v = r * xk;
    if (inside(xk)) v -= w * (xk - s) * (xk - s) / 2.0f;
    if (right(xk)) v -= c * w * (xk - (s + e) / 2.0f);
    moment[k] += v;
  };
  int k = 0;
  for (; k < 49 && !inside(x[k]) && !right(x[k]); ++k) moment[k] += r * x[k];
  for (; k < 49 && inside(x[k]); ++k) at(k);
  for (; k < 49 && right(x[k]); ++k) moment[k] += r * x[k] - c * w * (x[k] - (s + e) / 2.0f);
  for (; k < 49; ++k) at(k);  // stations out of order (a span that is not a positive number)
}

}  // namespace

void sinmov(float w, float c, float s, float L) { add_cell_moments(w, c, s, L, span_stations(L)); }

void lodpoi(float start) {
  auto& g = getpre;
  const float L = g.slab_span;
  const float length = cumulate_axle_offsets();
  const int count = start == 0.0f ? static_cast<int>((length + L) / g.increment) + 1 : 1;
  CriterionBests best;
  for (int i = 1; i <= count; ++i) {
    const float x = start == 0.0f ? static_cast<float>(i) * g.increment : start;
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
  float fl = 0, fr = 0, vl = 0, vr = 0;
  zertmp();
  const std::array<float, 49> x = span_stations(L);
  for (int i = 1; i <= 50; ++i) {
    const float s = static_cast<float>(i - 1) * c, w = g.cell_load(i);
    // An empty cell adds a signed zero to every sum, and the sums start at
    // +0 and so are never -0: skipping it changes no bit of the results.
    if (w == 0.0f) continue;
    float largest = 0, m1 = 0, m2 = 0, q1 = 0, q2 = 0;
    getfmom(w, c, s, L, largest, m2, m1);
    fl += m1;
    fr += m2;
    add_cell_moments(w, c, s, L, x);
    getshea(w, c, s, L, largest, q1, q2);
    vl += q1;
    vr += q2;
  }
  fem = std::max(std::fabs(fl), std::fabs(fr));
  shear = std::max(std::fabs(vl), std::fabs(vr));
  singet(ssm);
}

void lodcon(float start) {
  auto& g = getpre;
  const float L = g.slab_span, c = 0.02f * L;
  g.vehicle_length = cumulate_axle_offsets();
  const int count = start == 0.0f ? static_cast<int>((L + g.vehicle_length) / g.increment + 1.0f) : 1;
  CriterionBests best;
  for (int i = 1; i <= count; ++i) {
    const float x = start == 0.0f ? static_cast<float>(i - 1) * g.increment : start;
    getcel(x, c);
    float fem = 0, ssm = 0, shear = 0;
    cheres(fem, ssm, shear);
    best.offer(fem, ssm, shear, x);
  }
  for (int p = 1; p <= 3; ++p) bscput(p, best.lead[p - 1]);
}

}  // namespace vk
