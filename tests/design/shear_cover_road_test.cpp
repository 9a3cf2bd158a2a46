// The rule for shears at no design section through the whole road: the
// default railway crown analysed by the engine, its ultimate envelope of
// envelopes formed as the design forms it, and a leg's interior point
// found where the bars that may lie there give less than its shear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "design/shear_cover.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"
#include "tests/design/leg_points.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

using test::form_ultimate_selection;

// Code 3's capacity phi vuc L dv (kN) of a 175 mm leg with n N12 bars a
// face (30 mm cover: d = 175 - 30 - 6 = 139 mm, dv = max(0.8 x 175, 139) =
// 140 mm; f'c 40 MPa, L 1.2 m, phi 0.7) under the actions of one grouping.
float code3_capacity(int n, float Mu, float Vu, float Nu) {
  const float d = 139.0f, L = 1.2f, s = std::sqrt(40.0f);
  const float p = std::min(n * 110.0f / (1000.0f * L * d), 0.02f);
  const float ratio = std::min(Mu / (0.7f * Vu * d / 1000.0f), 3.0f);
  const float vb = std::min((0.018334f + p) * 4.98f * s, 0.191f * s);
  float Smvb = 4.0f / (ratio + 1.0f) * vb;
  if (ratio < 3.0f) Smvb = std::min(Smvb, 0.374f * s);
  const float Fd = std::min(40.0f / d + 0.8f, 1.25f);
  const float x = Nu / (6.0f * Vu);
  const float Fn = std::sqrt(x * x + 0.25f) + 0.5f - x;
  return 0.7f * (Fd * Smvb / Fn) * L * 140.0f;
}

// The default railway crown (5 leg nodes, 175 mm legs, code 3) with the
// left leg's section at node 2 (0.139 m up) given 6 N12 a face where the
// job has 8; the section at node 4 (1.211 m, the critical section below
// the top's support face) keeps its 8 N12 and passes its own check
// (100.4 kN against 104.2).  The interior point 1.200 m up the left leg,
// between node 3 (no section) and node 4, may hold either section's bars:
// with node 2's 6 N12 its hogging shear, 99.4 kN, is over what they give
// (98.5 kN: ratio Mu / phi V d over 3, so Sm = 1; worked below from each
// envelope's own actions there, the one nearest its capacity kept, as the
// shear check keeps it).  Before the rule read the interior points it
// found nothing on the leg: node 3, its nearest node, uses 0.60 of its
// capacity.  The right leg keeps 8 N12 and nothing is found there.
TEST(ShearCoverRoad, ARailwayCrownsLegIsFoundBetweenItsNodes) {
  test::TempDir dir;
  dir.install_data();
  test::ScriptedUi ui;
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  ASSERT_TRUE(baslod(0, 0));
  ASSERT_EQ(vesint.unit_type, 1);
  ASSERT_EQ(vesint.shear_code, 3);
  ASSERT_EQ(vesint.nodes_legs, 5);
  ASSERT_FLOAT_EQ(vesrel.leg_thickness, 175.0f);
  ASSERT_FLOAT_EQ(vesrel.unit_length, 1.2f);
  ASSERT_FLOAT_EQ(vesint.concrete_grade, 40.0f);
  ASSERT_FLOAT_EQ(vesrel.phi_shear(1), 0.7f);
  ASSERT_FLOAT_EQ(vesrel.phi_shear(3), 0.7f);
  ASSERT_EQ(vesint.shear_depth_option, 1);
  ASSERT_EQ(vesint.vuc_limit_flag, 0);
  ASSERT_TRUE(analysis_road(program_road_steps()));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  ASSERT_EQ(form_ultimate_selection(), 1);
  ASSERT_TRUE(qvdatas.concurrent.formed);
  for (int node : {2, 4}) {
    ASSERT_TRUE(is_design_section(node)) << node;
    ASSERT_EQ(vesint.bar_count(outside_face, node), 8) << node;
    ASSERT_FLOAT_EQ(vesint.bar_diameter(outside_face, node), 12.0f) << node;
  }
  ASSERT_FALSE(is_design_section(3));
  for (int face : {outside_face, inside_face}) vesint.bar_count(face, 2) = 6;
  int point = 0;
  for (const InteriorPoint& p : qvdatas.interior)
    if (p.side == 1 && std::fabs(p.height - 1.2f) < 0.0005f) point = p.point;
  ASSERT_NE(point, 0);
  // The grouping nearest its capacity with 6 N12, by hand.
  float V = 0.0f, capacity = 0.0f, use = -1.0f;
  for (const ConcurrentPart& part : qvdatas.concurrent.parts) {
    ASSERT_GE(part.at.size(), static_cast<std::size_t>(point));
    const PointActions& a = part.at[static_cast<std::size_t>(point - 1)];
    const float Mu = std::max(std::fabs(a.moment_min), std::fabs(a.moment_max));
    const float Vu = std::max(std::fabs(a.shear_min), std::fabs(a.shear_max));
    if (Vu < 0.1f) continue;
    const float c = code3_capacity(6, Mu, Vu, a.axial);
    if (Vu / c > use) {
      use = Vu / c;
      V = Vu;
      capacity = c;
    }
  }
  EXPECT_NEAR(V, 99.4f, 0.05f);
  EXPECT_NEAR(capacity, 98.5f, 0.05f);
  const std::vector<UncoveredShear> found = uncovered_shears(envelope_case, 3, vesint.beta_option);
  std::vector<std::string> legs;
  for (const UncoveredShear& u : found)
    if (u.group.find("leg") != std::string::npos) legs.push_back(uncovered_shear_line(u));
  ASSERT_EQ(legs.size(), 1u);
  const UncoveredShear& u =
      *std::find_if(found.begin(), found.end(), [](const UncoveredShear& f) { return f.group == "the left leg"; });
  EXPECT_EQ(u.node, point);
  EXPECT_NEAR(u.shear, V, 0.01f);
  EXPECT_NEAR(u.capacity, capacity, 0.02f);
  EXPECT_EQ(legs[0],
            "the left leg's shear, 99.4 kN at 1.200 m up the left leg (between node 3 at 0.675 m and node 4 at 1.211 "
            "m), lies at no design section and exceeds the 98.5 kN its sections' bars give there: the design is not "
            "shown to pass; add a node there through more nodes along the legs (Section, \"Number of nodes along "
            "legs\") and a design section at it (Section > Select sections for design)");
}

}  // namespace
}  // namespace vk
