// The legs' interior points through the whole road: a leg's sagging moment
// peaks between its nodes under the earth's pressure, and the interior
// points of a coarse model must read the peak a model of 33 leg nodes
// reads at its nodes.  The finer model is the independent
// figure: its own engine run, its own nodes, no interpolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "job/workfile.hpp"
#include "model/design_groups.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

auto& q = vk::qvdatas;

// The largest moment (sagging positive) of the ultimate envelope of
// envelopes (the job's ultimate selection) on the left leg: over its
// nodes, and over its interior points.
struct LeftLeg {
  float nodes = 0.0f, interior = 0.0f;
  int interior_points = 0;
  // Every point of the leg: height above the frame's foot, both moments;
  // whether it is an interior point.
  struct At {
    float height, least, most;
    bool interior;
  };
  std::vector<At> profile;
  float largest = 0.0f;  // the largest magnitude over the leg
};

struct Variant {
  const char* name;
  int unit_type, pin_jointed, design_type;
  bool multifill;
};

void set_up(const Variant& v, int leg_nodes) {
  ASSERT_TRUE(vk::baslod(0, 0));
  vk::vesint.unit_type = v.unit_type;
  vk::vesint.pin_jointed = v.pin_jointed;
  vk::vesint.design_type = v.design_type;
  vk::vesint.nodes_legs = leg_nodes;
  if (v.multifill) vk::veslop = {1, 0.6f, 2.0f, 0.7f};
  ASSERT_TRUE(vk::baslodsave());
  ASSERT_TRUE(vk::baslod(0, 0));
}

// The job's recent ultimate selection formed into case 15, as the design
// forms it; 1 when formed.
int form_ultimate_selection() {
  int n = 0;
  vk::Array1<int, 70> chosen;
  vk::recent_selection(n, chosen, 0);
  int formed = 0, vehicle = 0;
  vk::CaseFlags flags;
  vk::CaseFactors factors;
  vk::Ftext<180> title;
  vk::ultimates(formed, flags, factors, vk::in_service_layer, vehicle, vk::title_design, title, 1, vk::choice_all,
                vk::envelope_case, vk::selection_of(chosen, n));
  return formed;
}

LeftLeg run(const Variant& v, int leg_nodes) {
  vk::test::TempDir dir;
  dir.install_data();
  vk::test::ScriptedUi ui;
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  set_up(v, leg_nodes);
  const bool ok = vk::analysis_road(vk::program_road_steps());
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  EXPECT_TRUE(ok);
  EXPECT_EQ(form_ultimate_selection(), 1);
  LeftLeg out;
  out.nodes = out.interior = -1e30f;
  const std::vector<vk::MemberGroup> g = vk::member_groups();
  if (g.empty()) return out;
  const auto at = [&](int i, bool interior) {
    const float least = q.case_moment()(1, i, vk::envelope_case), most = q.case_moment()(2, i, vk::envelope_case);
    out.profile.push_back({q.node_xy(2, i) - q.node_xy(2, 1), least, most, interior});
    out.largest = std::max({out.largest, std::fabs(least), std::fabs(most)});
    return most;
  };
  for (int i : g[0].nodes) out.nodes = std::max(out.nodes, at(i, false));
  for (const vk::InteriorPoint& p : q.interior) {
    if (p.side != 1) continue;
    ++out.interior_points;
    out.interior = std::max(out.interior, at(p.point, true));
  }
  return out;
}

// 5 leg nodes against 33: the interior points of the coarse model read
// the fine model's peak within 0.5 %, where the coarse model's nodes may
// read it low (the default highway crown: 6.60 at its nodes, 7.40 peak).
// The envelope is widened from zero, so a box's legs, which hog all along,
// read no sagging at all: their profile below is the check.
TEST(LegInteriorRoad, TheCoarseModelsInteriorPointsReadTheFineModelsPeak) {
  const Variant variants[] = {
      {"highway crown", 1, 0, 1, false},
      {"box", 3, 0, 1, false},
      {"pin-jointed box", 4, 1, 1, false},
      {"combined design", 1, 0, 4, false},
      {"fill depths 0.6 to 2.0 m", 1, 0, 1, true},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const LeftLeg coarse = run(v, 5), fine = run(v, 33);
    ASSERT_GT(coarse.interior_points, 0);
    EXPECT_NEAR(coarse.interior, fine.nodes, 0.005f * std::fabs(fine.nodes))
        << "nodes " << coarse.nodes << ", interior " << coarse.interior << ", finer model " << fine.nodes;
    // At every interior point of the coarse model, the finer model's
    // values at the same height (a node, or an interior point on its short
    // members), within 0.5 % of the leg's largest moment: the box's legs,
    // which hog all along, as the crown's.
    int compared = 0;
    for (const LeftLeg::At& a : coarse.profile) {
      if (!a.interior) continue;
      for (const LeftLeg::At& b : fine.profile) {
        if (std::fabs(a.height - b.height) > 0.0005f) continue;
        ++compared;
        EXPECT_NEAR(a.least, b.least, 0.005f * fine.largest) << a.height;
        EXPECT_NEAR(a.most, b.most, 0.005f * fine.largest) << a.height;
        break;
      }
    }
    EXPECT_GE(compared, coarse.interior_points / 2);
    std::printf("%s: 5 leg nodes read %.4f at the nodes, %.4f inside; 33 leg nodes %.4f\n", v.name, coarse.nodes,
                coarse.interior, fine.nodes);
  }
}

// On the default crown at 5 leg nodes: a point's image carries its values
// (the earth pressure on the left leg, case 17, is case 18 on the right
// leg at the image; every symmetrised case and the envelope alike, shears
// reversed); a vehicle lends no compression at an interior point, as at a
// node; each envelope's own actions (the concurrent parts) reach the
// interior points, and case 15 is their extreme there.
TEST(LegInteriorRoad, ImagesVehiclesAndTheEnvelopesParts) {
  const Variant crown{"highway crown", 1, 0, 1, false};
  vk::test::TempDir dir;
  dir.install_data();
  vk::test::ScriptedUi ui;
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  set_up(crown, 5);
  ASSERT_TRUE(vk::analysis_road(vk::program_road_steps()));
  ASSERT_FALSE(q.interior.empty());
  const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a)); };
  const auto& c = q.cases;
  for (const vk::InteriorPoint& p : q.interior) {
    if (p.side != 1) continue;
    ASSERT_NE(p.image, 0);
    const int i = p.point, j = p.image;
    SCOPED_TRACE(std::to_string(i) + " and " + std::to_string(j));
    for (int e = 1; e <= 2; ++e) EXPECT_PRED2(near, c.moment(e, i, 17), c.moment(e, j, 18));
    EXPECT_PRED2(near, c.shear(1, i, 17), -c.shear(2, j, 18));
    EXPECT_PRED2(near, c.axial(i, 17), c.axial(j, 18));
    for (int k : {1, 2, 3, 4, 5, 9}) {
      EXPECT_PRED2(near, c.moment(1, i, k), c.moment(1, j, k)) << k;
      EXPECT_PRED2(near, c.moment(2, i, k), c.moment(2, j, k)) << k;
      EXPECT_PRED2(near, c.shear(1, i, k), -c.shear(2, j, k)) << k;
    }
    // The leg's moment under the fill is no zero: the points were read.
    EXPECT_NE(c.moment(2, i, 2), 0.0f);
    for (int k : {4, 5, 7, 12, 13}) EXPECT_LE(c.axial_least(i, k), 0.0f) << k;
  }
  ASSERT_EQ(form_ultimate_selection(), 1);
  ASSERT_TRUE(q.concurrent.formed);
  ASSERT_FALSE(q.concurrent.parts.empty());
  // Case 15 holds the parts' extremes, each widened from zero, at the
  // nodes and at the interior points alike.
  vk::for_each_carried(q, [&](int i) {
    float top = 0.0f, bottom = 0.0f;
    for (const vk::ConcurrentPart& part : q.concurrent.parts) {
      ASSERT_GE(part.at.size(), static_cast<std::size_t>(i));
      top = std::max(top, part.at[static_cast<std::size_t>(i - 1)].moment_max);
      bottom = std::min(bottom, part.at[static_cast<std::size_t>(i - 1)].moment_min);
    }
    EXPECT_EQ(top, c.moment(2, i, vk::envelope_case)) << i;
    EXPECT_EQ(bottom, c.moment(1, i, vk::envelope_case)) << i;
  });
}

// A construction stage's sub-cases carry the interior points as they carry
// the nodes: the highway crown filled in two layers of 1.0 m, the second
// stage's fill half the finished fill at every point, the third the whole.
TEST(LegInteriorRoad, ConstructionStagesCarryThem) {
  vk::test::TempDir dir;
  dir.install_data();
  vk::test::ScriptedUi ui;
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_TRUE(vk::baslod(0, 0));
  vk::vesint.construction_layers = 2;
  vk::vesrel.construction_layer_thickness() = 1.0f;
  ASSERT_TRUE(vk::baslodsave());
  ASSERT_TRUE(vk::baslod(0, 0));
  ASSERT_TRUE(vk::analysis_road(vk::program_road_steps()));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  ASSERT_FALSE(q.interior.empty());
  const auto stage_fill = [](int stage) { return 5 * (stage - 1) + 1; };  // sub-case of local case 2
  for (const vk::InteriorPoint& p : q.interior) {
    const int i = p.point;
    SCOPED_TRACE(i);
    EXPECT_NE(q.case_moment()(2, i, 2), 0.0f);
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(q.cons_cases.moment(j, i, stage_fill(1)), 0.0f);
      EXPECT_NEAR(q.cons_cases.moment(j, i, stage_fill(2)), 0.5f * q.case_moment()(j, i, 2), 1e-4);
      EXPECT_EQ(q.cons_cases.moment(j, i, stage_fill(3)), q.case_moment()(j, i, 2));
      EXPECT_NEAR(q.cons_cases.shear(j, i, stage_fill(2)), 0.5f * q.case_shear()(j, i, 2), 1e-4);
    }
    EXPECT_NEAR(q.cons_cases.axial(i, stage_fill(2)), 0.5f * q.case_axial()(i, 2), 1e-4);
  }
}

}  // namespace
