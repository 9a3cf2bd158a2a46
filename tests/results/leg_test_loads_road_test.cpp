// A test load on a leg stands inside a member of the coarse leg model
// (5 leg nodes: the default crown's members of 0.536 m): there the
// member's moment kinks under the load and its shear steps, which no cubic
// through the member's ends follows.  The interior points must read what
// a model whose nodes stand at their heights reads there: 28 leg nodes put
// a node every 0.05 m up the default crown's leg, at every interior
// point's height and under every load below.  That model's own engine run
// and its own nodes, no interpolation, are the independent figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "records/vesnum.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

auto& q = vk::qvdatas;
constexpr int kTestCase = 11;  // the local case of the test loads

// One point of a leg after the run: its height above the frame's foot and
// the test loads' case there (each value widened from zero).
struct At {
  float height;
  float m_least, m_most, v_least, v_most;
  bool interior;
};

struct Legs {
  std::vector<At> left, right;
  std::size_t forces = 0;  // the deck's recorded leg forces
};

struct Job {
  const char* name;
  int design_type;
  bool multifill, haunch;
};

// The default highway crown at `leg_nodes`, with test-load group 1 holding
// 50 kN loads (load number, typed height above the outer bottom).
Legs run(const Job& job, int leg_nodes, const std::vector<std::pair<int, float>>& loads) {
  vk::test::TempDir dir;
  dir.install_data();
  vk::test::ScriptedUi ui;
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  Legs out;
  EXPECT_TRUE(vk::baslod(0, 0));
  vk::vesint.nodes_legs = leg_nodes;
  vk::vesint.design_type = job.design_type;
  if (job.multifill) vk::veslop = {1, 0.6f, 2.0f, 0.7f};
  if (job.haunch) {
    vk::vesrel.haunch_width = 100.0f;
    vk::vesrel.haunch_height = 300.0f;
    vk::vesrel.leg_thickness_top += 100.0f;
  }
  vk::vesint.test_loads_included = loads.empty() ? 0 : 1;
  vk::vesint.test_group_count(1) = static_cast<int>(loads.size());
  for (const auto& [j, h] : loads) {
    vk::vesrel.test_group_force(j, 1) = 50.0f;
    vk::vesrel.test_group_distance(j, 1) = h;
  }
  EXPECT_TRUE(vk::baslodsave());
  EXPECT_TRUE(vk::baslod(0, 0));
  const bool ok = vk::analysis_road(vk::program_road_steps());
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  EXPECT_TRUE(ok);
  out.forces = q.leg_point_forces.size();
  const auto& c = q.cases;
  const auto at = [&](int i, bool interior) {
    return At{q.node_xy(2, i) - q.node_xy(2, 1), c.moment(1, i, kTestCase), c.moment(2, i, kTestCase),
              c.shear(1, i, kTestCase), c.shear(2, i, kTestCase), interior};
  };
  const auto& se = vk::vesnum.side_end;
  for (int i = se(1); i <= se(2); ++i) out.left.push_back(at(i, false));
  for (int i = se(3); i <= se(4); ++i) out.right.push_back(at(i, false));
  for (const vk::InteriorPoint& p : q.interior) (p.side == 1 ? out.left : out.right).push_back(at(p.point, true));
  return out;
}

// The point of `in` at a height within half a millimetre, or null.
const At* at_height(const std::vector<At>& in, float h) {
  for (const At& a : in)
    if (std::fabs(a.height - h) <= 0.0005f) return &a;
  return nullptr;
}

// The default crown's leg model stands on its foot at the outer bottom:
// a typed height is the height above the frame's foot.
TEST(LegTestLoadsRoad, InteriorPointsReadWhatANodeUnderTheLoadReads) {
  struct Load {
    const char* where;
    float height;
  };
  // Member 2 of the 5-node leg runs from 0.139 to 0.675 m, member 3 on to
  // 1.211 m.
  const Load loads[] = {
      {"mid-member (t = 0.49)", 0.40f},
      {"near the member's end (t = 0.95)", 0.65f},
      {"near the member's start (t = 0.02)", 0.15f},
      // On the node between members 2 and 3: the card puts it at the start
      // of member 3, whose row then carries it, and a cubic through that
      // row's ends misses it as it misses one inside.
      {"on a node (0.675 m)", 0.675f},
  };
  const Job jobs[] = {
      {"highway crown", 1, false, false},
      {"combined design", 4, false, false},
      {"fill depths 0.6 to 2.0 m", 1, true, false},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    for (const Load& l : loads) {
      SCOPED_TRACE(l.where);
      // Load 1 stands on the left leg, load 7 on the right at the same
      // height: the mirror image.
      std::vector<At> left_coarse;
      for (int j : {1, 7}) {
        SCOPED_TRACE(j == 1 ? "left leg" : "right leg");
        const Legs coarse = run(job, 5, {{j, l.height}}), fine = run(job, 28, {{j, l.height}});
        EXPECT_EQ(coarse.forces, 1u);
        const std::vector<At>& c = j == 1 ? coarse.left : coarse.right;
        const std::vector<At>& f = j == 1 ? fine.left : fine.right;
        float largest = 0.0f;
        for (const At& b : f) largest = std::max({largest, std::fabs(b.m_least), std::fabs(b.m_most)});
        EXPECT_GT(largest, 5.0f);
        int compared = 0;
        for (const At& a : c) {
          if (!a.interior) continue;
          const At* b = at_height(f, a.height);
          if (b == nullptr || b->interior) continue;
          ++compared;
          SCOPED_TRACE(a.height);
          EXPECT_NEAR(a.m_most, b->m_most, 1e-3f * largest);
          EXPECT_NEAR(a.m_least, b->m_least, 1e-3f * largest);
          if (std::fabs(a.height - l.height) > 0.0005f) {
            EXPECT_NEAR(a.v_most, b->v_most, 0.01f);
            EXPECT_NEAR(a.v_least, b->v_least, 0.01f);
            continue;
          }
          // At the load the shear is the one below it and the one above:
          // the fine model's nodes either side, 0.05 m away.
          const At* below = at_height(f, a.height - 0.05f);
          const At* above = at_height(f, a.height + 0.05f);
          ASSERT_TRUE(below && above);
          EXPECT_NEAR(a.v_least, std::min(below->v_least, above->v_least), 0.01f);
          EXPECT_NEAR(a.v_most, std::max(below->v_most, above->v_most), 0.01f);
          EXPECT_LT(a.v_least, -5.0f);
          EXPECT_GT(a.v_most, 5.0f);
        }
        EXPECT_GE(compared, 20);
        if (j == 1) {
          left_coarse = coarse.left;
          continue;
        }
        // The right leg's values are the left leg's image: the moments
        // alike, the shears reversed.
        int images = 0;
        for (const At& a : coarse.right) {
          const At* b = at_height(left_coarse, a.height);
          if (!a.interior || b == nullptr) continue;
          ++images;
          EXPECT_NEAR(a.m_most, b->m_most, 1e-3f);
          EXPECT_NEAR(a.m_least, b->m_least, 1e-3f);
          EXPECT_NEAR(a.v_most, -b->v_least, 1e-3f);
          EXPECT_NEAR(a.v_least, -b->v_most, 1e-3f);
        }
        EXPECT_GE(images, 20);
      }
    }
  }
}

// A leg haunch of 300 x 100 mm leans the member from 1.111 m (x 0.0102)
// to 1.350 m (x 0.0500), L = hypot(0.0398, 0.2390) = 0.24229 m; a test
// load there is a level card in the global axes, 50 kN, at the distance
// along the member that reaches 1.275 m: 0.164/0.239 of L = 0.16626 m.
// Across the member it is 50 x 0.2390/0.24229 = 49.32 kN, along it
// 50 x 0.0398/0.24229 = 8.21 kN.  The member carries no other load in this
// loading, so by its statics the moment runs straight from each of its
// end nodes to the load, at the slope of the shear on its side, and the
// shear steps by 49.32 kN at the load.
TEST(LegTestLoadsRoad, ALevelLoadOnALeaningHaunchMember) {
  const Job haunch{"leg haunch 300 x 100", 1, false, true};
  const Legs r = run(haunch, 5, {{1, 1.275f}});
  const At* start = at_height(r.left, 1.111f);
  const At* end = at_height(r.left, 1.350f);
  ASSERT_TRUE(start && end);
  ASSERT_FALSE(start->interior || end->interior);
  const double dx = 0.0398, dy = 0.2390, length = std::hypot(dx, dy), at = 0.164 / dy * length;
  // The crown's leg sags under an inward load: the moments are the largest
  // of each pair, the shears below the load the least, above the largest.
  double below = 0.0, above = 0.0;
  int points = 0;
  for (const At& a : r.left) {
    if (!a.interior || a.height < 1.111f || a.height > 1.350f) continue;
    ++points;
    if (a.height < 1.275f) below = a.v_least;
    if (a.height > 1.275f) above = a.v_most;
  }
  ASSERT_GE(points, 4);
  EXPECT_NEAR(above - below, 50.0 * dy / length, 0.01);
  for (const At& a : r.left) {
    if (!a.interior || a.height < 1.111f || a.height > 1.350f) continue;
    SCOPED_TRACE(a.height);
    const double s = (a.height - 1.111) / dy * length;  // along the member
    const double expected = s <= at ? start->m_most - below * s : end->m_most + above * (length - s);
    EXPECT_NEAR(a.m_most, expected, 0.005);
  }
}

// The default jobs carry no test load: the deck records no leg force, and
// the reader's path is the one it was.
TEST(LegTestLoadsRoad, NoTestLoadNoForce) {
  const Legs r = run({"highway crown", 1, false, false}, 5, {});
  EXPECT_EQ(r.forces, 0u);
}

}  // namespace
