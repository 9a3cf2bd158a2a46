// The top slab's end restraint against the slope-deflection closed forms,
// and the section search on a simple span against hand calculations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "jobs.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/slab_restraint.hpp"
#include "model/vehicle_positions.hpp"
#include "records/getpre.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

std::array<double, 8> restraint_of_built_job() {
  EXPECT_TRUE(setnum(vesint.unit_type));
  EXPECT_TRUE(setcam(vesint.unit_type));
  EXPECT_TRUE(setpro(vesint.unit_type));
  return slab_end_restraint(vesint.unit_type);
}

// A crown on pins with 200 mm legs and slab and fillets as good as none:
// swayed, the legs turn about their feet and hold nothing, so a load's
// fixed-end moments (F_A, F_B) leave the ends r (F_A + F_B) / 2 each, r the
// share of the symmetric mode the legs keep: 3 EI / h of each leg against
// the slab's 2 EI / L, h = 1.2 + 0.1 m to the slab's centre line, L = 1.8 +
// 0.2 m between the legs' centre lines: r = 2.3077 / 3.3077 = 0.6977.  The
// legs hold the ends up: the fixed span's end forces move no moment.
TEST(SlabRestraint, ACrownOnPinsKeepsTheSymmetricModeAlone) {
  test::ScriptedUi ui;
  test::crown_job();
  vesrel.fillet_height = 10.0f;
  vesrel.fillet_width = 10.0f;
  const auto g = restraint_of_built_job();
  const double r = (3.0 / 1.3) / (2.0 / 2.0 + 3.0 / 1.3);
  // Moments counterclockwise: F_A at A, -F_B at B.
  EXPECT_NEAR(g[1], r / 2.0, 0.01 * r);
  EXPECT_NEAR(g[3], -r / 2.0, 0.01 * r);
  EXPECT_NEAR(g[5], -r / 2.0, 0.01 * r);
  EXPECT_NEAR(g[7], r / 2.0, 0.01 * r);
  for (const int force : {0, 2, 4, 6}) EXPECT_NEAR(g[static_cast<std::size_t>(force)], 0.0, 0.001) << force;
}

// The same crown's legs under the slab's symmetric end moments (F at A,
// -F at B, counterclockwise): each leg turns about its pinned foot with the
// moment r F at its top (r as above), falling straight to nothing at the
// foot, and the shear r F / h all along it.  Every point of the legs is
// on the left leg (the vehicle cases are made symmetric) and each reads
// the same under the load's mirror image, which a symmetric load is.
TEST(SlabRestraint, ACrownsLegsTakeTheSlabsEndMomentByHand) {
  test::ScriptedUi ui;
  test::crown_job();
  vesrel.fillet_height = 10.0f;
  vesrel.fillet_width = 10.0f;
  restraint_of_built_job();
  const double r = (3.0 / 1.3) / (2.0 / 2.0 + 3.0 / 1.3), F = 10.0, h = 1.3;
  const std::array<double, 4> f = {0.0, F, 0.0, -F}, mirror = {f[2], -f[3], f[0], -f[1]};
  const auto points = frame_point_rows(vesint.unit_type, nullptr);
  ASSERT_FALSE(points.empty());
  const int A = vesnum.side_end(2);
  const double foot = qvdatas.node_xy(2, 1);
  bool top = false;
  for (const FramePoint& p : points) {
    SCOPED_TRACE(p.node);
    EXPECT_LE(qvdatas.node_xy(1, p.node), 0.5 * (qvdatas.node_xy(1, A) + qvdatas.node_xy(1, vesnum.side_end(3))));
    double m = 0.0, q = 0.0, m_mirror = 0.0;
    for (std::size_t j = 0; j < 4; ++j) {
      m += p.moment[j] * f[j];
      q += p.shear[j] * f[j];
      m_mirror += p.moment[j] * mirror[j];
    }
    const double height = qvdatas.node_xy(2, p.node) - foot;
    EXPECT_NEAR(std::fabs(m), r * F * height / h, 0.01 * r * F);
    EXPECT_NEAR(std::fabs(q), r * F / h, 0.01 * r * F / h);
    EXPECT_NEAR(m_mirror, m, 1e-9 * F);
    top = top || p.node == A;
  }
  EXPECT_TRUE(top);
}

// A drop-on slab and a pin-jointed box's slab rest on pins; a box's slab is
// held in both modes, less than fully, and as it sits on springs its ends
// settle under the end forces too.
TEST(SlabRestraint, PinnedSlabsAreFreeAndABoxHoldsBothModes) {
  test::ScriptedUi ui;
  test::u_job(0);
  EXPECT_EQ(restraint_of_built_job(), (std::array<double, 8>{}));
  test::pin_job();
  EXPECT_EQ(restraint_of_built_job(), (std::array<double, 8>{}));
  test::box_job();
  const auto g = restraint_of_built_job();
  // Symmetric moments (F, -F) and antisymmetric ones (F, F) at the ends.
  const double symmetric = g[1] - g[3], antisymmetric = g[1] + g[3];
  EXPECT_GT(symmetric, 0.05);
  EXPECT_LT(symmetric, 1.0);
  EXPECT_GT(antisymmetric, 0.05);
  EXPECT_LT(antisymmetric, symmetric);
  // The mirror: the moment at B is the one at A with the ends swapped and
  // the signs of the moments turned.
  EXPECT_NEAR(g[4], -g[2], 1e-6);
  EXPECT_NEAR(g[5], g[3], 1e-6);
  EXPECT_NEAR(g[6], -g[0], 1e-6);
  EXPECT_NEAR(g[7], g[1], 1e-6);
  EXPECT_GT(std::fabs(g[0]), 0.001);
}

// One axle of 100 kN on a simply supported span of 2 m, sections at 0.5 m
// (and its mirror 1.5 m), steps of 0.2 m: the shear peaks with the axle
// just past the section, 100 x 1.499 / 2 = 74.95 kN at 0.501 m; the
// sagging moment with the axle on it, 100 x 0.5 x 1.5 / 2 = 37.5 kNm.  The
// span's three positions (the axle at the first step 0.2 m, at midspan, at
// the third point) give 66.7 kN there at most, so the shear's position is
// written; it gives the section 37.475 kNm, within 0.1 % of the largest
// sagging moment, so no position is written for that.  The shear of the
// other sign peaks with the axle just before the section, 100 x 0.499 / 2
// = 24.95 kN at 0.499 m (the reaction at the far end), where the span's
// positions give 10 kN at most (the axle at 0.2 m) and the shear's
// position none: its position is written too.
TEST(SectionSearch, OneAxleOnASimpleSpanByHand) {
  getpre = Getpre{};
  getpre.slab_span = 2.0f;
  getpre.increment = 0.2f;
  getpre.axle_count = 1;
  getpre.axle_load(1) = 100.0f;
  getpre.section_count = 1;
  getpre.section_at(1) = 0.5f;
  lodpoi(0.0f);
  ASSERT_EQ(getpre.position_count, 5);
  EXPECT_EQ(getpre.position_criterion(4), 1);
  EXPECT_FLOAT_EQ(getpre.position_section(4), 0.5f);
  EXPECT_NEAR(getpre.critical_position(4)(1), 0.501f, 1e-5f);
  EXPECT_EQ(getpre.position_criterion(5), 4);
  EXPECT_FLOAT_EQ(getpre.position_section(5), 0.5f);
  EXPECT_NEAR(getpre.critical_position(5)(1), 0.499f, 1e-5f);
  float v[section_criteria];
  section_actions_point(0.501f, v);
  EXPECT_NEAR(v[0], 74.95f, 1e-3f);
  EXPECT_NEAR(v[1], 37.475f, 1e-3f);
  EXPECT_EQ(v[3], 0.0f);  // the axle past the section: no shear of the other sign
  section_actions_point(0.499f, v);
  EXPECT_NEAR(v[3], 24.95f, 1e-3f);
  // The shear at the mirror, 1.5 m, turned: -24.95 kN there is the
  // section's 24.95 kN with the vehicle the other way round.
  EXPECT_NEAR(v[0], 24.95f, 1e-3f);
  section_actions_point(0.2f, v);
  EXPECT_NEAR(v[3], 10.0f, 1e-3f);
  section_actions_point(0.5f, v);
  EXPECT_NEAR(v[1], 37.5f, 1e-3f);
  EXPECT_EQ(v[2], 0.0f);  // no hogging on a simple span
  // Held at both ends, the axle at 0.5 m: end moments P a b^2 / L^2 =
  // 28.125 and P a^2 b / L^2 = 9.375 kNm, so 37.5 - 28.125 x 0.75 - 9.375 x
  // 0.25 = 14.0625 kNm sagging; at the mirror 1.5 m, 12.5 - 28.125 x 0.25
  // - 9.375 x 0.75 = -1.5625 kNm, hogging.
  getpre.end_restraint(2) = 1.0f;
  getpre.end_restraint(8) = 1.0f;
  section_actions_point(0.5f, v);
  EXPECT_NEAR(v[1], 14.0625f, 1e-3f);
  EXPECT_NEAR(v[2], 1.5625f, 1e-3f);
}

// A section whose mirror image is no node (beside the midspan on an even
// node count) stands for itself alone, on either side of the midspan: the
// symmetric case reads nothing at L - x.  A simply supported span of 4 m,
// one axle of 100 kN.  At 1.7 m, the axle at 1.0 m: R_A = 75 kN, shear 75 -
// 100 = -25 kN (the other sign), moment 75 x 1.7 - 100 x 0.7 = 57.5 kNm;
// the axle at 3.0 m: R_A = 25 kN, shear 25 kN, moment 25 x 1.7 = 42.5 kNm.
// Read at the point 2.3 m as a mirror, the axle at 3.0 m would give 25 x 2.3
// = 57.5 kNm and the axle at 1.0 m a shear of -25 kN turned to 25 kN: each
// criterion would take the larger of the two, and a position found for the
// mirror would stand for a section where the frame reads nothing of it.
// At 2.3 m, beyond the midspan, the same: the axle at 3.0 m gives 25 kN
// (+), the axle at 1.0 m -25 kN, each of its own sign only.
TEST(SectionSearch, ASectionWhoseMirrorIsNoNodeStandsAloneByHand) {
  struct Case {
    float section;
    int alone;
    float axle;
    float shear, sagging, reverse;
  };
  const Case cases[] = {
      {1.7f, 1, 1.0f, 0.0f, 57.5f, 25.0f},
      {1.7f, 1, 3.0f, 25.0f, 42.5f, 0.0f},
      {2.3f, 0, 3.0f, 25.0f, 57.5f, 0.0f},
      {2.3f, 1, 1.0f, 0.0f, 42.5f, 25.0f},
      // Its mirror a node: the mirror counts, its shear turned.
      {1.7f, 0, 3.0f, 25.0f, 57.5f, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "section " << c.section << " alone " << c.alone << " axle " << c.axle);
    getpre = Getpre{};
    getpre.slab_span = 4.0f;
    getpre.axle_count = 1;
    getpre.axle_load(1) = 100.0f;
    getpre.section_count = 1;
    getpre.section_at(1) = c.section;
    getpre.section_alone(1) = c.alone;
    float v[section_criteria];
    section_actions_point(c.axle, v);
    EXPECT_NEAR(v[0], c.shear, 1e-3f);
    EXPECT_NEAR(v[1], c.sagging, 1e-3f);
    EXPECT_NEAR(v[3], c.reverse, 1e-3f);
  }
}

// A Boussinesq (or power-law) loading takes both signs of the shear the
// same way: 100 kN/m over the cell from 0.40 to 0.44 m of a simply
// supported span of 2 m (50 cells of 0.04 m), 4 kN at 0.42 m, gives the
// section at 0.5 m the shear of the other sign R_B = 4 x 0.42 / 2 = 0.84 kN,
// and the mirror 1.5 m the same with its sign turned; the cell from 0.96
// to 1.00 m gives the section R_A = 4 x 1.02 / 2 = 2.04 kN of the
// support's sign and the mirror R_A - 4 = -1.96 kN, of that sign too once
// turned: no shear of the other sign at either.
TEST(SectionSearch, BothSignsOfTheShearOfACellLoadByHand) {
  getpre = Getpre{};
  getpre.slab_span = 2.0f;
  getpre.section_count = 1;
  getpre.section_at(1) = 0.5f;
  float w[50] = {};
  w[10] = 100.0f;
  float v[section_criteria];
  section_actions_cells(w, 0.04f, v);
  EXPECT_NEAR(v[3], 0.84f, 1e-4f);
  EXPECT_NEAR(v[0], 0.84f, 1e-4f);  // at the mirror, turned
  w[10] = 0.0f;
  w[24] = 100.0f;
  section_actions_cells(w, 0.04f, v);
  EXPECT_NEAR(v[0], 2.04f, 1e-4f);
  EXPECT_EQ(v[3], 0.0f);
}

}  // namespace
}  // namespace vk
