// Which nodes of a leg stand at the member's own thickness, where the
// rules for moments and shears at no design section look: on a tapered leg
// every node on its straight line from foot to top, only those within the
// haunch and the fillet (which stand above that line) left out.  Worked
// from the unit's dimensions alone: a crown's left leg runs straight from
// its foot to H - fillet height - haunch height, the right leg mirrors it,
// and a U's left leg runs straight from the base fillet's end plus the
// haunch height to its top.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/moment_cover.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"
#include "tests/design/default_job.hpp"

namespace vk {
namespace {

class OwnThickness : public test::DefaultJob {};

// The model built afresh for the job records as they now stand.
void build_model() {
  int ut = vesint.unit_type;
  ASSERT_TRUE(setnum(ut));
  ASSERT_TRUE(setcam(ut));
  ASSERT_TRUE(setpro(ut));
}

// The nodes of a group whose side distance lies within [from, to] (m), to
// half a millimetre.
std::vector<int> nodes_within(const MemberGroup& g, float from, float to) {
  std::vector<int> out;
  for (int node : g.nodes) {
    const float d = vesnum.side_dist(node);
    if (d >= from - 0.0005f && d <= to + 0.0005f) out.push_back(node);
  }
  return out;
}

TEST_F(OwnThickness, ATaperedLegIsAtItsOwnThicknessAlongItsLineOutsideTheHaunchAndFillet) {
  struct Case {
    const char* unit;
    int type;      // 1 crown, 2 U, 5 a crown on a base slab
    float foot;    // mm, the width at the foot ("Thickness of leg")
    float top;     // mm, at the top, less the haunch
    float hh, hw;  // haunch, mm
    int nodes;     // along the legs
  };
  const Case cases[] = {
      {"crown widening upwards", 1, 175, 250, 0, 0, 5},
      {"crown widening upwards, 13 nodes", 1, 175, 250, 0, 0, 13},
      {"crown narrowing upwards", 1, 250, 175, 0, 0, 9},
      {"crown widening upwards with a haunch", 1, 175, 250, 300, 50, 13},
      {"crown narrowing upwards with a haunch", 1, 250, 175, 300, 50, 13},
      // A haunch more gently sloped (20 mm over 300) than the leg tapers
      // (75 mm over 1.05 m): the leg's own line is still the taper.
      {"crown narrowing upwards with a gentle haunch", 1, 250, 175, 300, 20, 13},
      {"crown widening upwards with a gentle haunch", 1, 175, 250, 300, 20, 13},
      {"U widening towards the base", 2, 175, 250, 0, 0, 9},
      {"crown on a base slab, narrowing upwards with a haunch", 5, 250, 175, 150, 40, 9},
      {"crown of one thickness with a haunch", 1, 175, 175, 300, 50, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    vesint.unit_type = c.type == 5 ? 2 : c.type;
    vesint.alternate_unit = c.type == 5 ? 1 : 0;
    vesint.nodes_legs = c.nodes;
    vesint.nodes_base = 17;
    vesrel.leg_thickness = c.foot;
    vesrel.leg_thickness_bottom = c.foot;
    vesrel.leg_thickness_top = c.top + c.hw;
    vesrel.haunch_height = c.hh;
    vesrel.haunch_width = c.hw;
    build_model();
    const std::vector<MemberGroup> groups = member_groups();
    ASSERT_GE(groups.size(), 3u);
    const MemberGroup& left = groups[0];
    const MemberGroup& right = groups[2];
    EXPECT_EQ(member_tapers(left), c.foot != c.top);
    EXPECT_FALSE(member_tapers(groups[1]));
    const float H = vesrel.height, fh = 0.001f * vesrel.fillet_height, hh = 0.001f * c.hh;
    const float ts = 0.001f * vesrel.top_slab_thickness;
    if (c.type != 2) {
      // Side distances up the left leg from its foot, down the right one
      // from the top slab's centre line.
      EXPECT_EQ(nodes_at_own_thickness(left), nodes_within(left, 0.0f, H - fh - hh));
      EXPECT_EQ(nodes_at_own_thickness(right), nodes_within(right, ts / 2 + fh + hh, H + ts / 2));
    } else {
      const int K2 = vesnum.key_node(2);
      EXPECT_EQ(nodes_at_own_thickness(left), nodes_within(left, vesnum.side_dist(K2) + hh, 100.0f));
    }
    EXPECT_GE(nodes_at_own_thickness(left).size(), 3u);
    // Without a haunch, every node of a crown's leg but the one within the
    // fillet: not the thinnest end alone.
    if (c.type == 1 && c.hh == 0) {
      EXPECT_EQ(nodes_at_own_thickness(left).size(), static_cast<std::size_t>(c.nodes));
    }
  }
}

}  // namespace
}  // namespace vk
