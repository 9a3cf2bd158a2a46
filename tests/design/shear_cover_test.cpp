// The rule for shears at no design section (uncovered_shears) as it works
// a point: with the bars of the sections that may lie there put at it,
// read through the sections' one accessor, and nothing of the job written.
// Worked from the default highway crown (175 mm legs, 1.5 m high, 150 mm
// fillets), its case values set by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "design/check_sheet.hpp"
#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "design/shear_cover.hpp"
#include "model/critilocset.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "tests/design/default_job.hpp"
#include "tests/design/leg_points.hpp"

namespace vk {
namespace {

class ShearCover : public test::DefaultJob {
 protected:
  void TearDown() override { check_services() = program_check_services(); }
};

using test::Bars;
using test::build_model;
using test::sections_at;

// Case k cleared at every point, its own actions (no concurrent parts).
void clear_case(int k) {
  auto& c = qvdatas.cases;
  for (int i = 1; i <= max_points; ++i) {
    for (int e = 1; e <= 2; ++e) {
      c.moment(e, i, k) = 0.0f;
      c.shear(e, i, k) = 0.0f;
    }
    c.axial(i, k) = 0.0f;
    c.axial_least(i, k) = 0.0f;
  }
  qvdatas.concurrent = {};
}

// A point's envelope: moments from 0 to M (sagging positive), shears -V to
// +V, compression N.
void set_point(int i, int k, float M, float V, float N) {
  auto& c = qvdatas.cases;
  c.moment(1, i, k) = std::min(0.0f, M);
  c.moment(2, i, k) = std::max(0.0f, M);
  c.shear(1, i, k) = -V;
  c.shear(2, i, k) = V;
  c.axial(i, k) = N;
  c.axial_least(i, k) = N;
}

struct Record {
  int section;
  int count[2];
  float diameter[2];
  bool operator==(const Record&) const = default;
};
Record record_at(int node) {
  return {vesint.design_section(node),
          {vesint.bar_count(outside_face, node), vesint.bar_count(inside_face, node)},
          {vesint.bar_diameter(outside_face, node), vesint.bar_diameter(inside_face, node)}};
}

// The rule puts each neighbouring section's bars at a node in turn and
// works it as the shear check works a section, writing nothing of the job:
// seen from inside the check (the fatigue limit's faces, read through the
// getalldepth service), node 3 of the left leg, between sections at nodes
// 2 (N12) and 4 (N16), is still no design section and holds no bars in the
// job's records, while the depths worked there are those of the bars put
// there: 175 - 30 - 12/2 = 139 mm and 175 - 30 - 16/2 = 137 mm.
TEST_F(ShearCover, TheCheckWritesNothingOfTheJob) {
  build_model();
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_FALSE(groups.empty());
  sections_at({{2, {6, 12.0f}}, {4, {6, 16.0f}}});
  ASSERT_FLOAT_EQ(cover_at(3), 30.0f);
  const int k = envelope_case;
  clear_case(k);
  for_each_carried(qvdatas, [&](int i) { set_point(i, k, 5.0f, 40.0f, 10.0f); });
  std::map<int, Record> before;
  for (int node = 1; node <= 200; ++node) before[node] = record_at(node);
  int calls = 0;
  std::set<float> depths_at_3;
  check_services().getalldepth = [&](int node, float& d_out, float& d_in, float& D) {
    ++calls;
    if (node >= 1 && node <= 200) {
      EXPECT_EQ(record_at(node), before[node]) << "node " << node;
    }
    getalldepth(node, d_out, d_in, D);
    if (node == 3) {
      EXPECT_FLOAT_EQ(d_out, d_in);
      depths_at_3.insert(std::round(d_out * 100.0f) / 100.0f);
    }
  };
  uncovered_shears(k, 4, 0, ShearLimit::fatigue);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(depths_at_3, (std::set<float>{137.0f, 139.0f}));
  for (int node = 1; node <= 200; ++node) EXPECT_EQ(record_at(node), before[node]) << "node " << node;
}

// A crown's leg tapering from 300 mm at its foot to 175 mm where the
// fillet begins, 1.35 m up; design sections at nodes 2 (0.139 m up, 6 N16
// each face) and 3 (0.675 m, 6 N12); a shear of 200 kN all along the left
// leg with 20 kN of compression, the moment sagging 10 kNm but for the
// leg's sagging peak, 80 kNm at its interior point 0.500 m up, between
// the two sections.  A code whose capacity takes the moment is least there,
// under the weaker N12 (unit length L = 1.2 m, f'c 40 MPa, cover 30 mm,
// phi 0.7 in the ratio):
//   D = 300 - 125 x 0.500 / 1.35 = 253.704 mm (between 287.130 at node 2
//   and 237.500 at node 3), d = 253.704 - 30 - 12/2 = 217.704 mm,
//   p = 6 x 110 / (1000 x 1.2 x 217.704) = 0.0025264,
//   ratio M / (phi1 V d) = 80 / (0.7 x 200 x 0.217704) = 2.62480,
//   x = N / 6V = 0.016667, Fn = sqrt(x^2 + 0.25) + 0.5 - x = 0.983611.
// Code 3: vb = (0.018334 + p) 4.98 sqrt(40) = 0.657024 (under 0.191
//   sqrt(40)), Sm = 4 / 3.62480 = 1.103509, Fd = 40 / 217.704 + 0.8 =
//   0.983736, vuc = Fd Sm vb / Fn = 0.725124 MPa, dv = max(0.8 D, d) =
//   217.704 mm, phi vuc L dv = 0.7 x 0.725124 x 1.2 x 217.704 = 132.604 kN
//   (with the N16: 143.957).
// Code 4: basic = sqrt(40) (0.0915 + 5.23 p) = 0.662263, fd = 41 / 217.704
//   + 0.8 = 0.988329, vuc = basic fd / Fn x 4 / 3.62480 = 0.734319 MPa,
//   0.9 x 0.734319 x 1.2 x 217.704 = 172.653 kN (with the N16: 188.163).
// Every other point of the leg carries the 200 kN on its 10 kNm (code 3's
// least capacity there 268.2 kN, code 4's 350.3), and the nodes read no
// peak: before the rule read the interior points it found nothing.
// The permitted fatigue shear 0.54 vuc c1 dv L rests on the same vuc and
// the N12 in tension: c1 = (100 x 660 / (217.704 x 1000 x 1.2))^(1/3) =
// 0.632168, code 3: 0.54 x 0.725124 x 0.632168 x 217.704 x 1.2 = 64.667 kN,
// code 4 (vuc 0.734319): 65.487 kN (with the N16 about 86 kN).
TEST_F(ShearCover, ALegsShearIsFoundAtItsInteriorSaggingPeak) {
  vesint.unit_type = 1;
  vesrel.leg_thickness = 300.0f;
  vesrel.leg_thickness_bottom = 300.0f;
  vesrel.leg_thickness_top = 175.0f;
  vesrel.haunch_height = 0.0f;
  vesrel.haunch_width = 0.0f;
  vesint.concrete_grade = 40.0f;
  vesrel.unit_length = 1.2f;
  vesrel.phi_shear(1) = 0.7f;
  vesrel.phi_shear(3) = 0.7f;
  vesrel.phi_shear(4) = 0.9f;
  vesrel.leg_cover = 30.0f;
  vesint.shear_depth_option = 1;
  vesint.vuc_limit_flag = 0;
  build_model();
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_FALSE(groups.empty());
  const MemberGroup& left = groups[0];
  ASSERT_EQ(left.name, "the left leg");
  sections_at({{2, {6, 16.0f}}, {3, {6, 12.0f}}});
  int peak = 0;
  for (const InteriorPoint& p : qvdatas.interior)
    if (p.side == 1 && std::fabs(p.height - 0.5f) < 0.0005f) peak = p.point;
  ASSERT_NE(peak, 0);
  const int k = envelope_case;
  clear_case(k);
  for (int i : points_to_check(left)) set_point(i, k, i == peak ? 80.0f : 10.0f, 200.0f, 20.0f);
  const std::string place = "0.500 m up the left leg (between node 2 at 0.139 m and node 3 at 0.675 m)";
  struct Case {
    int code;
    float capacity;
    const char* printed;
    float permitted;  // the permitted fatigue shear
  };
  const Case cases[] = {{3, 132.604f, "132.6", 64.667f}, {4, 172.653f, "172.7", 65.487f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<UncoveredShear> found = uncovered_shears(k, c.code, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].group, "the left leg");
    EXPECT_EQ(found[0].node, peak);
    EXPECT_FLOAT_EQ(found[0].shear, 200.0f);
    EXPECT_NEAR(found[0].capacity, c.capacity, 0.01f);
    EXPECT_EQ(uncovered_shear_line(found[0]),
              "the left leg's shear, 200.0 kN at " + place + ", lies at no design section and exceeds the " +
                  c.printed +
                  " kN its sections' bars give there: the design is not shown to pass; add a node there through "
                  "more nodes along the legs (Section, \"Number of nodes along legs\") and a design section at it "
                  "(Section > Select sections for design)");
    // The fatigue limit is least at the same point, on the same bars.
    const std::vector<UncoveredShear> fatigue = uncovered_shears(k, c.code, 0, ShearLimit::fatigue);
    ASSERT_EQ(fatigue.size(), 1u);
    EXPECT_EQ(fatigue[0].node, peak);
    EXPECT_FLOAT_EQ(fatigue[0].shear, 200.0f);
    EXPECT_NEAR(fatigue[0].capacity, c.permitted, 0.01f);
  }
}

}  // namespace
}  // namespace vk
