// Critical vehicle positions and the beam formulas they rest on, against
// hand calculations on a 2 m span.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/vehicle_positions.hpp"
#include "model/wheel_spread.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"

namespace vk {
namespace {

// A float's bits, for comparisons that tell -0 from +0.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Floats in [0, 1) from a fixed-seed linear congruential generator: the
// same draws with every compiler and library.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : seed_(seed) {}
  float operator()() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t seed_;
};

void axles(std::initializer_list<std::pair<float, float>> load_spacing, float span, float increment) {
  getpre = Getpre{};
  getpre.slab_span = span;
  getpre.increment = increment;
  int j = 0;
  for (const auto& [load, spacing] : load_spacing) {
    ++j;
    getpre.axle_load(j) = load;
    getpre.axle_spacing(j) = spacing;
    getpre.vehicle_length += spacing;
  }
  getpre.axle_count = j;
}

TEST(PointLoadSearch, OneAxleGivesTheQuarterMomentAtMidSpan) {
  axles({{100.0f, 0.0f}}, 2.0f, 0.2f);
  lodpoi(0.0f);
  EXPECT_NEAR(getpre.critical_position(2)(1), 1.0f, 1e-5f);
  // P L / 4 read at x = 0.5 L.
  zertmp();
  psinmov(100.0f, 1.0f, 2.0f);
  float ssm = 0;
  singet(ssm);
  EXPECT_NEAR(ssm, 50.0f, 1e-4f);
  EXPECT_NEAR(getpre.span_moment(25), 50.0f, 1e-4f);
}

// Axles of 100 kN (lead) and 50 kN 1 m behind on a 2 m span, lead at 0.5,
// 1.0, ..., 3.5 m.  By hand: fixed-end moment 28.125 (X 0.5), 25 (1.0),
// 32.8125 (1.5), 12.5 (2.0); simple-span moment 50 at X = 1.0 (the second
// axle then stands at 0 and counts nothing); end shear 84.375 (0.5), 50
// (1.0; 100 if the axle at 0 counted), 92.1875 (1.5), 42.1875 (2.5); the
// extra position with the lead axle 1 cm inside the far support (1.99,
// the second at 0.99) gives 99.99 + 24.62 = 124.6, the largest.
TEST(PointLoadSearch, TwoUnequalAxlesByHand) {
  axles({{100.0f, 0.0f}, {50.0f, 1.0f}}, 2.0f, 0.5f);
  lodpoi(0.0f);
  struct Expect {
    int p;
    float lead, second;
  };
  for (const Expect& e : {Expect{1, 1.5f, 0.5f}, Expect{2, 1.0f, 0.0f}, Expect{3, 1.99f, 0.99f}}) {
    EXPECT_FLOAT_EQ(getpre.critical_position(e.p)(1), e.lead) << "criterion " << e.p;
    EXPECT_FLOAT_EQ(getpre.critical_position(e.p)(2), e.second) << "criterion " << e.p;
  }
}

TEST(PointLoadSearch, AGivenStartIsTheOnePositionOfEveryCriterion) {
  axles({{100.0f, 0.0f}, {50.0f, 1.0f}}, 2.0f, 0.5f);
  lodpoi(1.7f);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_FLOAT_EQ(getpre.critical_position(p)(1), 1.7f);
    EXPECT_NEAR(getpre.critical_position(p)(2), 0.7f, 1e-6f);
  }
}

TEST(PointLoads, AnAxleAtEitherEndOfTheSpanCarriesNothing) {
  for (float a : {0.0f, 2.0f}) {
    float m1 = 1, m2 = 1;
    pmomget(100.0f, a, 2.0f, m1, m2);
    EXPECT_FLOAT_EQ(m1, 0.0f);
    EXPECT_FLOAT_EQ(m2, 0.0f);
  }
  // The search: an axle exactly at an end is outside; here the lone axle
  // at 2.0 and 4.0 gives nothing, so the first position stands.
  axles({{100.0f, 0.0f}}, 2.0f, 2.0f);
  lodpoi(0.0f);
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(getpre.critical_position(p)(1), 2.0f);
}

TEST(CellCriteria, AUniformLoadGivesTheClosedForms) {
  struct Case {
    float w, L;
  };
  for (const Case& c : {Case{10.0f, 2.0f}, Case{25.0f, 3.6f}}) {
    getpre = Getpre{};
    getpre.slab_span = c.L;
    getpre.cell_load.fill(c.w);
    float fem = 0, ssm = 0, shear = 0;
    cheres(fem, ssm, shear);
    EXPECT_NEAR(fem, c.w * c.L * c.L / 12.0f, 1e-4f * c.w * c.L * c.L);
    EXPECT_NEAR(ssm, c.w * c.L * c.L / 8.0f, 1e-4f * c.w * c.L * c.L);
    EXPECT_NEAR(shear, c.w * c.L / 2.0f, 1e-4f * c.w * c.L);
  }
}

TEST(CellLoads, TheLowerNumberedAxleAloneLoadsASharedCell) {
  // Patches 0.4 m long (0.04 m cells on a 2 m span): axle 1 centred at 1.0,
  // axle 2 at 0.8 overlapping it.
  axles({{10.0f, 0.0f}, {99.0f, 0.2f}}, 2.0f, 0.5f);
  getpre.spread_length(1) = 0.4f;
  getpre.spread_length(2) = 0.4f;
  cumulate_axle_offsets();
  getcel(1.0f, 0.04f);
  EXPECT_NEAR(getpre.cell_load(21), 10.0f, 1e-4f);  // 0.80-0.84: both patches
  EXPECT_NEAR(getpre.cell_load(17), 99.0f, 1e-3f);  // 0.64-0.68: axle 2 only
  EXPECT_FLOAT_EQ(getpre.cell_load(40), 0.0f);
}

TEST(SpreadSearch, StepsUntilTheLastAxleHasLeftTheSpan) {
  // A 3 m vehicle on a 2 m span in 1 m steps: (3 + 2) / 1 + 1 = 6 lead
  // positions 0..5; a single uniform patch is worst at mid-span.
  axles({{10.0f, 0.0f}, {10.0f, 3.0f}}, 2.0f, 1.0f);
  getpre.spread_length(1) = 0.5f;
  getpre.spread_length(2) = 0.5f;
  lodcon(0.0f);
  EXPECT_FLOAT_EQ(getpre.vehicle_length, 3.0f);
  EXPECT_FLOAT_EQ(getpre.critical_position(2)(1), 1.0f);
  EXPECT_FLOAT_EQ(getpre.critical_position(2)(2), 0.0f);
}

// The cell moments are added station by station as the beam formula reads;
// the routine may skip tests a station cannot need, but not change a bit.
// Reference: the formula written out directly, on spans, cells and loads
// drawn from a fixed-seed generator (cells on, between and past stations).
TEST(CellMoments, EveryBitAsTheFormulaStationByStation) {
  Draws next(12345);
  for (int trial = 0; trial < 2000; ++trial) {
    const float L = 0.5f + 9.5f * next(), c = 0.02f * L;
    const float s = trial % 3 == 0 ? static_cast<float>(trial % 50) * c : (L + c) * next() - c;
    const float w = trial % 7 == 0 ? 0.0f : 200.0f * next() - 50.0f;
    std::array<float, 49> want{};
    for (int k = 1; k <= 49; ++k) {
      const float e = s + c, m = L - (s + e) / 2.0f, r = m * c * w / L;
      const float x = 0.02f * static_cast<float>(k) * L;
      float v = r * x;
      if (s < x && x < e) v -= w * (x - s) * (x - s) / 2.0f;
      if (x >= e) v -= c * w * (x - (s + e) / 2.0f);
      want[k - 1] = 1.25f + v;
    }
    getpre.span_moment.fill(1.25f);
    sinmov(w, c, s, L);
    for (int k = 1; k <= 49; ++k)
      ASSERT_EQ(bits(getpre.span_moment(k)), bits(want[k - 1]))
          << "trial " << trial << " station " << k;
  }
}

// Empty cells are skipped by the moment and shear sums; the results keep
// every bit of the sums over all fifty cells.
TEST(CellMoments, EmptyCellsChangeNoBitOfTheResults) {
  Draws next(4242);
  for (int trial = 0; trial < 200; ++trial) {
    getpre = Getpre{};
    getpre.slab_span = 1.0f + 5.0f * next();
    for (int i = 1; i <= 50; ++i) getpre.cell_load(i) = next() < 0.6f ? 0.0f : 80.0f * next() - 10.0f;
    const float L = getpre.slab_span, c = 0.02f * L;
    float fl = 0, fr = 0, vl = 0, vr = 0;
    zertmp();
    for (int i = 1; i <= 50; ++i) {
      const float s = static_cast<float>(i - 1) * c, w = getpre.cell_load(i);
      float largest = 0, m1 = 0, m2 = 0, q1 = 0, q2 = 0;
      getfmom(w, c, s, L, largest, m2, m1);
      fl += m1;
      fr += m2;
      sinmov(w, c, s, L);
      getshea(w, c, s, L, largest, q1, q2);
      vl += q1;
      vr += q2;
    }
    float want_ssm = 0;
    singet(want_ssm);
    const float want_fem = std::max(std::fabs(fl), std::fabs(fr)), want_shear = std::max(std::fabs(vl), std::fabs(vr));
    float fem = -1, ssm = -1, shear = -1;
    cheres(fem, ssm, shear);
    EXPECT_EQ(bits(fem), bits(want_fem)) << trial;
    EXPECT_EQ(bits(ssm), bits(want_ssm)) << trial;
    EXPECT_EQ(bits(shear), bits(want_shear)) << trial;
  }
}

// The criteria of getpre.cell_load as the beam formulas read, cell by cell
// and station by station, with nothing kept between calls.
void reference_criteria(float& fem, float& ssm, float& shear) {
  const float L = getpre.slab_span, c = 0.02f * L;
  float fl = 0, fr = 0, vl = 0, vr = 0;
  std::array<float, 49> moment{};
  for (int i = 1; i <= 50; ++i) {
    const float s = static_cast<float>(i - 1) * c, w = getpre.cell_load(i);
    float largest = 0, m1 = 0, m2 = 0, q1 = 0, q2 = 0;
    getfmom(w, c, s, L, largest, m2, m1);
    fl += m1;
    fr += m2;
    const float e = s + c, m = L - (s + e) / 2.0f, r = m * c * w / L;
    for (int k = 1; k <= 49; ++k) {
      const float x = 0.02f * static_cast<float>(k) * L;
      float v = r * x;
      if (s < x && x < e) v -= w * (x - s) * (x - s) / 2.0f;
      if (x >= e) v -= c * w * (x - (s + e) / 2.0f);
      moment[static_cast<std::size_t>(k - 1)] += v;
    }
    getshea(w, c, s, L, largest, q1, q2);
    vl += q1;
    vr += q2;
  }
  fem = std::max(std::fabs(fl), std::fabs(fr));
  shear = std::max(std::fabs(vl), std::fabs(vr));
  ssm = *std::max_element(moment.begin(), moment.end());
}


// A cell's contribution is kept for the load it carries and reused while it
// carries the same one: loads drawn from a few values recur in the same and
// in other cells, spans alternate, and every result keeps every bit of the
// formulas worked out afresh.
TEST(CellMoments, KeptCellContributionsChangeNoBit) {
  Draws next(9090);
  const float spans[] = {2.4f, 3.7f, 2.4f + 1e-6f};
  const float loads[] = {0.0f, 12.5f, -3.0f, 40.0f / 0.7f, 1e-30f, -0.0f};
  for (int trial = 0; trial < 600; ++trial) {
    getpre = Getpre{};
    getpre.slab_span = spans[(trial / 50) % 3];
    for (int i = 1; i <= 50; ++i)
      getpre.cell_load(i) = next() < 0.7f ? loads[static_cast<int>(next() * 6.0f) % 6] : 100.0f * next() - 20.0f;
    float want_fem = 0, want_ssm = 0, want_shear = 0;
    reference_criteria(want_fem, want_ssm, want_shear);
    float fem = -1, ssm = -1, shear = -1;
    cheres(fem, ssm, shear);
    ASSERT_EQ(bits(fem), bits(want_fem)) << trial;
    ASSERT_EQ(bits(ssm), bits(want_ssm)) << trial;
    ASSERT_EQ(bits(shear), bits(want_shear)) << trial;
  }
}

// The spread search keeps every bit of the search written out: each lead
// position's cells by the patch rule, its criteria by the formulas, the
// first strictly larger value taking the criterion.
TEST(SpreadSearch, EveryBitAsTheSearchWrittenOut) {
  Draws next(2468);
  for (int trial = 0; trial < 60; ++trial) {
    Getpre vehicle{};
    const int n = 1 + trial % 5;
    vehicle.axle_count = n;
    vehicle.slab_span = 1.0f + 4.0f * next();
    vehicle.increment = trial % 4 == 0 ? 0.02f * vehicle.slab_span : 0.05f + 0.3f * next();
    for (int j = 1; j <= n; ++j) {
      vehicle.axle_load(j) = trial % 3 == 0 ? 50.0f : 20.0f + 100.0f * next();
      vehicle.axle_spacing(j) = j == 1 ? 0.0f : 0.5f + 3.0f * next();
      vehicle.spread_length(j) = 0.2f + 2.5f * next();
    }
    getpre = vehicle;
    lodcon(0.0f);
    const Getpre searched = getpre;

    getpre = vehicle;
    const float L = getpre.slab_span, c = 0.02f * L;
    const float length = cumulate_axle_offsets();
    const int count = static_cast<int>((L + length) / getpre.increment + 1.0f);
    CriterionBests best;
    std::vector<float> xs;
    for (int i = 1; i <= count; ++i) xs.push_back(static_cast<float>(i - 1) * getpre.increment);
    const auto offer = [&](float x) {
      getcel(x, c);
      float fem = 0, ssm = 0, shear = 0;
      reference_criteria(fem, ssm, shear);
      best.offer(fem, ssm, shear, x);
    };
    for (const float x : xs) offer(x);
    // Then, within a step of a criterion's best step, each patch's edge at
    // each support and its centre at midspan and the third points.
    const float last = xs.back();
    const CriterionBests stepped = best;
    for (int j = 1; j <= n; ++j) {
      const float h = getpre.spread_length(j) / 2.0f, a = getpre.axle_spacing(j);
      for (const float x : {a + h, a - h + L, a + L / 2.0f, a + L / 3.0f, a + 2.0f * L / 3.0f}) {
        bool near = false;
        for (float lead : stepped.lead) near = near || std::fabs(x - lead) < getpre.increment;
        if (x >= 0.0f && x <= last && near) offer(x);
      }
    }
    for (int p = 1; p <= 3; ++p)
      ASSERT_EQ(bits(searched.critical_position(p)(1)), bits(best.lead[p - 1])) << "trial " << trial << " p " << p;
    ASSERT_EQ(bits(searched.vehicle_length), bits(length)) << trial;
  }
}

// Cell loads as the patch rule reads, cell by cell and axle by axle.
TEST(CellLoads, EveryBitAsThePatchRuleCellByCell) {
  Draws next(777);
  for (int trial = 0; trial < 300; ++trial) {
    getpre = Getpre{};
    const int n = 1 + trial % 6;
    getpre.axle_count = n;
    for (int j = 1; j <= n; ++j) {
      getpre.axle_load(j) = 100.0f * next();
      getpre.axle_spacing(j) = j == 1 ? 0.0f : getpre.axle_spacing(j - 1) + 2.0f * next();
      getpre.spread_length(j) = 0.1f + next();
    }
    const float L = 1.0f + 4.0f * next(), c = 0.02f * L, lead = (L + 6.0f) * next();
    getcel(lead, c);
    for (int i = 1; i <= 50; ++i) {
      const float c0 = static_cast<float>(i - 1) * c, c1 = c0 + c;
      float want = 0.0f;
      for (int j = 1; j <= n; ++j) {
        const float h = getpre.spread_length(j) / 2.0f;
        const float ps = lead - getpre.axle_spacing(j) - h, pe = lead - getpre.axle_spacing(j) + h;
        if (ps <= c1 && c0 <= pe) {
          want = std::min(pe - c0, std::min(c1 - ps, c)) * getpre.axle_load(j) / c;
          break;
        }
      }
      ASSERT_EQ(std::bit_cast<std::uint32_t>(getpre.cell_load(i)), std::bit_cast<std::uint32_t>(want))
          << "trial " << trial << " cell " << i;
    }
  }
}

}  // namespace
}  // namespace vk
