// The member groups of each unit type on its numbering, against the
// worked numberings: which nodes each group holds (a corner node in
// none), what the verdict says of groups without a design section, and
// design sections placed afresh for a new shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "jobs.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

using test::node_x;
using test::node_y;

std::vector<int> range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

void build() {
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
}

// The crown of the worked example (side ends 1, 7, 17, 23) and the
// pin-jointed box on its grid (legs to node 4, slab to node 9, 12 nodes):
// the legs keep their feet, the slab's ends are corners; no base slab.
TEST(DesignGroups, CrownAndPinJointedBox) {
  struct Case {
    void (*job)();
    std::vector<int> left, top, right;
  };
  const Case cases[] = {
      {test::crown_job, range(1, 6), range(8, 16), range(18, 23)},
      {test::pin_job, range(1, 3), range(5, 8), range(10, 12)},
  };
  for (const Case& c : cases) {
    c.job();
    build();
    const std::vector<MemberGroup> g = member_groups();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].name, "the left leg");
    EXPECT_EQ(g[1].name, "the top slab");
    EXPECT_EQ(g[2].name, "the right leg");
    EXPECT_EQ(g[0].nodes, c.left);
    EXPECT_EQ(g[1].nodes, c.top);
    EXPECT_EQ(g[2].nodes, c.right);
    EXPECT_TRUE(g[1].slab);
    EXPECT_FALSE(g[0].slab);
  }
}

// Units on a base: four groups, every node but the four corners in
// exactly one; the slabs' nodes on their levels (the box's top at its
// highest node, every base at y = 0), the legs' nodes between them.
TEST(DesignGroups, UnitsOnABase) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    if (kind == 2)
      test::box_job();
    else
      test::u_job(kind);
    build();
    const int n = vesint.total_nodes;
    const std::vector<MemberGroup> g = member_groups();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[3].name, "the base slab");
    const std::set<int> corners = {1, vesnum.side_end(2), vesnum.side_end(3), vesnum.side_end(4)};
    std::multiset<int> seen;
    for (const MemberGroup& m : g)
      for (int node : m.nodes) seen.insert(node);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(seen.count(i), corners.count(i) ? 0u : 1u) << i;
    float high = -1e9f;
    for (int i = 1; i <= n; ++i) high = std::fmax(high, node_y(i));
    for (int node : g[3].nodes) EXPECT_NEAR(node_y(node), 0.0f, 1e-5) << node;
    if (kind == 2) {
      for (int node : g[1].nodes) EXPECT_NEAR(node_y(node), high, 1e-5) << node;
    }
    for (int leg : {0, 2})
      for (int node : g[static_cast<std::size_t>(leg)].nodes) EXPECT_GT(node_y(node), 0.0f) << node;
  }
}

// The verdict's words: the groups without a design section, in order.
TEST(DesignGroups, GroupsWithoutADesignSectionNamed) {
  test::box_job();
  build();
  const std::vector<MemberGroup> g = member_groups();
  struct Case {
    std::vector<std::size_t> held;  // groups given a section
    std::string said;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, ""},
      {{0, 1, 2}, "the base slab has no design section"},
      {{1, 2}, "the left leg and the base slab have no design section"},
      {{2}, "the left leg, the top slab and the base slab have no design section"},
  };
  for (const Case& c : cases) {
    vesint.design_section.fill(0);
    // The corners count for no group.
    for (int k = 1; k <= 4; ++k) vesint.design_section(vesnum.side_end(k)) = 1;
    for (std::size_t k : c.held) vesint.design_section(g[k].nodes.back()) = 1;
    EXPECT_EQ(groups_without_design_section_text(), c.said);
  }
}

// A base slab on fewer nodes than a fine base needs is named with its count,
// the count needed and where it is set, alone or after the groups without
// a design section; a unit without a base slab says nothing of its count.
TEST(DesignGroups, ABaseTooCoarseNamed) {
  const std::string coarse5 =
      "the base slab is modelled too coarsely (5 nodes along the base, 17 needed; set them in the Section dialog, "
      "\"Number of nodes along base\")";
  struct Case {
    void (*job)();
    int nodes_base;
    std::string said;
  };
  const Case cases[] = {
      {test::box_job, 5, coarse5},
      {[] { test::u_job(0); }, 5, coarse5},
      {[] { test::u_job(1); }, 5, coarse5},
      {test::box_job, fine_base_nodes - 1,
       "the base slab is modelled too coarsely (16 nodes along the base, 17 needed; set them in the Section dialog, "
       "\"Number of nodes along base\")"},
      {test::box_job, fine_base_nodes, ""},
      {test::box_job, 33, ""},
      {test::crown_job, 5, ""},
      {test::pin_job, 5, ""},
  };
  for (const Case& c : cases) {
    c.job();
    vesint.nodes_base = c.nodes_base;
    build();
    SCOPED_TRACE(std::to_string(vesint.unit_type) + " " + std::to_string(c.nodes_base));
    EXPECT_EQ(coarse_base_text(), c.said);
    // Every group holds a section: the base alone is said.
    for (const MemberGroup& g : member_groups()) vesint.design_section(g.nodes.back()) = 1;
    EXPECT_EQ(design_not_shown_text(), c.said);
  }
  test::box_job();
  vesint.nodes_base = 5;
  build();
  vesint.design_section.fill(0);
  EXPECT_EQ(design_not_shown_text(),
            "the left leg, the top slab, the right leg and the base slab have no design section; " + coarse5);
}

// Placed afresh: the box's critical locations and both midspans, the
// starting bars on each and on no other node; the model built again finds
// no other node to mark.
TEST(DesignGroups, SectionsPlacedAfreshForTheBox) {
  test::box_job();
  vesrel.unit_length = 1.0f;
  build();
  vesint.design_section.fill(0);
  vesint.design_section(2) = 1;
  const std::vector<int> placed = place_design_sections_afresh();
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(groups_without_design_section_text(), "");
  for (int node = 1; node <= 200; ++node) {
    const bool on = vesint.design_section(node) == 1;
    EXPECT_EQ(vesint.bar_diameter(1, node), on ? 9.0f : 0.0f) << node;
    EXPECT_EQ(vesint.bar_count(2, node), on ? 7 : 0) << node;  // int(6.67 x 1.0) + 1
  }
  const std::vector<MemberGroup> g = member_groups();
  for (std::size_t k : {std::size_t{1}, std::size_t{3}}) {
    // The midspan: the slab's middle node (the box is symmetric).
    const std::vector<int>& s = g[k].nodes;
    const int mid = s[s.size() / 2];
    EXPECT_NEAR(node_x(mid), 0.5f * (node_x(vesnum.side_end(2)) + node_x(vesnum.side_end(3))), 0.06f);
    EXPECT_EQ(vesint.design_section(mid), 1) << mid;
  }
  // Every node the model moved onto a critical location is among them.
  for (int i = 1; i <= vesint.total_nodes; ++i)
    if (vesint.critical_section(i) == 1 && vesint.design_section(i) == 0)
      ADD_FAILURE() << "critical node " << i << " is no design section";
  const Array1<int, 200> flags = vesint.design_section;
  build();
  for (int node = 1; node <= 200; ++node) EXPECT_EQ(vesint.design_section(node), flags(node)) << node;
}


// An even count of nodes between a slab's fillets (or walls) puts none at
// its midspan on the even numbering: of the two half a spacing either side
// the nearer moves onto it (the one a design section placed for the
// midspan before stood on, by the same comparison, so a job saved then
// keeps its midspan section there), the other stays, and the sections
// placed afresh take it.
// The slab runs from key node `from` (its first free stretch's start) over
// count - 1 even spacings; the base of a box is numbered right to left.
TEST(DesignGroups, AnEvenCountPutsTheFirstOfTheTwoMiddleNodesAtTheMidspan) {
  struct Case {
    const char* unit;
    void (*job)();
    bool base;
    int from_key;  // the key node the evenly spaced stretch starts at
    int to_key;    // and ends at
  };
  const Case cases[] = {
      {"crown", test::crown_job, false, 5, 6},
      {"box", test::box_job, false, 7, 8},
      {"box's base", test::box_job, true, 17, 18},
      {"U with a drop-on slab", [] { test::u_job(0); }, false, 3, 4},
      // Legs of 5 nodes, one at their mid-height (4 leave none there, which
      // is said).
      {"pin-jointed box",
       [] {
         test::pin_job();
         vesint.nodes_legs = 5;
       },
       false, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    test::ScriptedUi ui;
    c.job();
    vesint.nodes_slab = 6;
    vesint.nodes_base = 6;
    vesrel.unit_length = 1.0f;
    build();
    const std::vector<int> placed = place_design_sections_afresh();
    ASSERT_FALSE(placed.empty());
    const auto& se = vesnum.side_end;
    const int a = vesnum.key_node(c.from_key), b = vesnum.key_node(c.to_key);
    const int count = b - a + 1;
    ASSERT_EQ(count, 6);
    const int first = a + count / 2 - 1;
    const float left = node_x(c.base ? 1 : se(2)), right = node_x(c.base ? se(4) : se(3));
    const float middle = 0.5f * (left + right);
    const float spacing = std::fabs(node_x(b) - node_x(a)) / static_cast<float>(count - 1);
    const int moved = std::fabs(node_x(first) - middle) < std::fabs(node_x(first + 1) - middle) ? first : first + 1;
    const int stayed = moved == first ? first + 1 : first;
    EXPECT_NEAR(node_x(moved), middle, 1e-4f);
    EXPECT_NEAR(std::fabs(node_x(stayed) - middle), 0.5f * spacing, 1e-4f);
    EXPECT_EQ(vesint.design_section(moved), 1);
    EXPECT_EQ(vesint.design_section(stayed), 0);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    // Built again, it stays.
    build();
    EXPECT_NEAR(node_x(moved), middle, 1e-4f);
  }
}
// The design sections placed afresh stand where the rules put them, by
// hand from the geometry, whatever the node counts: from the defaults to
// the largest totals the model takes, odd and even.  A unit 2.1 m wide
// and 1.2 m high, 175 mm legs, a 200 mm slab, a 175 mm base (the U's
// drop-on slab), 150 mm fillets, 30 mm cover and the starting 9 mm bars:
// d = 175 - 30 - 4.5 = 140.5 mm on the legs and the base, 165.5 mm on the
// slab.  x is measured from the left leg's centre line, the legs' centre
// lines 2.275 m apart; y from the legs' feet.
//   crown: the slab's sections d beyond the fillets' ends, 0.0875 + 0.150
//     + 0.1655 = 0.403 m, and its midspan 1.1375 m, at y = H + t/2 = 1.3;
//     the legs' d above the foot, 0.1405 m, and d below the fillet's end,
//     1.050 - 0.1405 = 0.9095 m;
//   crown on a base slab: those, and the base's d beyond the legs' inner
//     faces, 0.0875 + 0.1405 = 0.228 m, and its midspan;
//   U with a drop-on slab: the slab's d beyond the legs' inner faces,
//     0.228 m; the legs' d above the base's fillet, 0.100 + 0.150 + 0.1405
//     = 0.3905 m, and d below their tops, 1.300 - 0.1405 = 1.1595 m; the
//     base's as the crown's slab (0.403 m); both midspans;
//   box: both slabs' as the crown's slab (y 1.4 and 0); the legs' d beyond
//     the fillets' ends, 0.3905 m and 1.400 - 0.100 - 0.150 - 0.1405 =
//     1.0095 m;
//   pin-jointed box: the slab's d (165.5 mm) beyond the legs' inner faces,
//     0.0875 + 0.1655 = 0.253 m, and its midspan, at y = H; the legs' d
//     from their feet and their tops, 0.1405 and 1.0595 m.
// Each mirrored about x = 1.1375.
TEST(DesignGroups, SectionsStandWhereTheRulesPutThemAtEveryNodeCount) {
  struct Counts {
    int base, legs, slab;
  };
  struct Case {
    const char* unit;
    void (*job)();
    std::vector<std::pair<float, float>> left;  // (x, y) on the left half and the midspans
    std::vector<Counts> counts;
  };
  const std::vector<Counts> closed = {{17, 5, 7}, {21, 8, 12}, {33, 11, 21}, {75, 30, 59}, {76, 30, 58}};
  const Case cases[] = {
      {"crown", test::crown_job, {{0.0f, 0.1405f}, {0.0f, 0.9095f}, {0.403f, 1.3f}, {1.1375f, 1.3f}},
       {{17, 5, 7}, {21, 8, 12}, {33, 11, 21}, {17, 47, 99}, {17, 46, 100}, {17, 90, 13}}},
      {"crown on a base slab", [] { test::u_job(1); },
       {{0.0f, 0.1405f}, {0.0f, 0.9095f}, {0.403f, 1.3f}, {1.1375f, 1.3f}, {0.228f, 0.0f}, {1.1375f, 0.0f}},
       closed},
      {"U with a drop-on slab", [] { test::u_job(0); },
       {{0.0f, 0.3905f}, {0.0f, 1.1595f}, {0.228f, 1.3f}, {1.1375f, 1.3f}, {0.403f, 0.0f}, {1.1375f, 0.0f}},
       closed},
      {"box", test::box_job,
       {{0.0f, 0.3905f}, {0.0f, 1.0095f}, {0.403f, 1.4f}, {1.1375f, 1.4f}, {0.403f, 0.0f}, {1.1375f, 0.0f}},
       {{17, 5, 7}, {21, 8, 12}, {33, 11, 21}, {67, 30, 59}, {68, 30, 58}, {100, 20, 47}}},
      {"pin-jointed box", test::pin_job, {{0.0f, 0.1405f}, {0.0f, 1.0595f}, {0.253f, 1.2f}, {1.1375f, 1.2f}},
       {{17, 5, 7}, {21, 8, 12}, {33, 11, 21}, {17, 50, 99}, {17, 50, 100}, {17, 95, 11}}},
  };
  for (const Case& c : cases) {
    std::set<std::pair<long, long>> expected;  // in tenths of a millimetre
    const auto key = [](float x, float y) {
      return std::pair<long, long>{std::lround(x * 10000.0f), std::lround(y * 10000.0f)};
    };
    for (const auto& [x, y] : c.left) {
      expected.insert(key(x, y));
      expected.insert(key(2.275f - x, y));
    }
    for (const Counts& n : c.counts) {
      SCOPED_TRACE(std::string(c.unit) + ", nodes along base, legs, slab " + std::to_string(n.base) + " " +
                   std::to_string(n.legs) + " " + std::to_string(n.slab));
      test::ScriptedUi ui;
      c.job();
      vesrel.width = 2.1f;
      vesrel.height = 1.2f;
      vesrel.unit_length = 1.2f;
      vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = 175.0f;
      vesrel.top_slab_thickness = 200.0f;
      vesrel.base_slab_thickness = 175.0f;
      vesrel.fillet_height = vesrel.fillet_width = 150.0f;
      vesint.cover = 30.0f;
      vesrel.leg_cover = 30.0f;
      vesint.nodes_base = n.base;
      vesint.nodes_legs = n.legs;
      vesint.nodes_slab = n.slab;
      const std::vector<int> placed = place_design_sections_afresh();
      ASSERT_FALSE(placed.empty());
      EXPECT_LE(vesint.total_nodes, 199);
      EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
      std::set<std::pair<long, long>> found;
      for (const int node : placed) {
        const auto k = key(node_x(node), node_y(node));
        // Within a millimetre of a rule's place.
        const auto near = std::find_if(expected.begin(), expected.end(), [&](const std::pair<long, long>& e) {
          return std::labs(e.first - k.first) <= 10 && std::labs(e.second - k.second) <= 10;
        });
        if (near == expected.end())
          ADD_FAILURE() << "node " << node << " at (" << node_x(node) << ", " << node_y(node)
                        << ") stands at no rule's place";
        else
          found.insert(*near);
      }
      EXPECT_EQ(found.size(), expected.size());
      EXPECT_EQ(placed.size(), expected.size());
      // Built again, as the next read builds it, each stays where it stands.
      build();
      for (const int node : placed) {
        EXPECT_EQ(vesint.design_section(node), 1) << node;
        const auto k = key(node_x(node), node_y(node));
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const std::pair<long, long>& e) {
          return std::labs(e.first - k.first) <= 10 && std::labs(e.second - k.second) <= 10;
        })) << node;
      }
    }
  }
}
}  // namespace
}  // namespace vk
