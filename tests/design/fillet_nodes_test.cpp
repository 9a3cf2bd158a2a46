// The nodes within a fillet or haunch stand on more depth than the
// member's own, but no section need stand there: their moments are set
// against the bars that may lie there on their own depth, and a face whose
// neutral axis lies too deep at a node no section's row shows is named.
// Worked from the default highway crown (2.4 x 1.5 m, 175 mm legs, 200 mm
// slab, 150 x 150 mm fillets, 30 mm cover, N40 concrete, 500 MPa bars,
// 1.2 m long) and the box made from it, with the envelope's moments set by
// hand: b = 1200 mm, phi = 0.8, N12 bars of 110 mm2, and
// phi Mu = 0.8 As fsy d (1 - 0.6 As fsy / (b d f'c)).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "tests/design/default_job.hpp"

namespace vk {
namespace {

class FilletNodes : public test::DefaultJob {};

constexpr int kase = 15;

struct Bars {
  int outside_count;
  float outside_diameter;
  int inside_count;
  float inside_diameter;
};

// The model of unit type `type` built afresh, the job's design sections
// replaced by `sections` and every moment of case 15 cleared.
void lay_out(int type, const std::map<int, Bars>& sections) {
  vesint.unit_type = type;
  int ut = vesint.unit_type;
  ASSERT_TRUE(setnum(ut));
  ASSERT_TRUE(setcam(ut));
  ASSERT_TRUE(setpro(ut));
  for (int node = 1; node <= 200; ++node) {
    vesint.design_section(node) = 0;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = 0;
      vesint.bar_diameter(face, node) = 0.0f;
    }
    qvdatas.case_moment()(1, node, kase) = 0.0f;
    qvdatas.case_moment()(2, node, kase) = 0.0f;
  }
  for (const auto& [node, b] : sections) {
    vesint.design_section(node) = 1;
    vesint.bar_count(outside_face, node) = b.outside_count;
    vesint.bar_diameter(outside_face, node) = b.outside_diameter;
    vesint.bar_count(inside_face, node) = b.inside_count;
    vesint.bar_diameter(inside_face, node) = b.inside_diameter;
  }
}

// A hogging (negative) or sagging moment at a node of case 15.
void moment_at(int node, float m) {
  qvdatas.case_moment()((m < 0.0f ? 1 : 2), node, kase) = m;
}

const UncoveredMoment* found(const std::vector<UncoveredMoment>& all, const std::string& group, bool sagging) {
  for (const UncoveredMoment& u : all)
    if (u.group == group && u.sagging == sagging) return &u;
  return nullptr;
}

// The top slab's hogging finding of a too-deep neutral axis with `bars` at
// the slab's sections 10, 12 and 14 under `moments` (node, kNm) of case 15.
std::optional<UncoveredMoment> slab_hogging_neutral_axis(const Bars& bars, const std::map<int, float>& moments) {
  lay_out(1, {{10, bars}, {12, bars}, {14, bars}});
  for (const auto& [node, m] : moments) moment_at(node, m);
  const std::vector<UncoveredMoment> all = uncovered_neutral_axes(kase);
  const UncoveredMoment* u = found(all, "the top slab", false);
  return u ? std::optional<UncoveredMoment>(*u) : std::nullopt;
}

// Within a fillet the node stands on the member's thickness there: the
// crown's slab at the leg's face on 200 + 150 = 350 mm, its leg at the
// slab's soffit on 175 + 150 = 325 mm, the box's base at the leg's face
// on 350 mm and its leg at the base's top face on 325 mm.  Its moment is
// set against the bars that may lie there on that depth: those of the
// section at or beyond the fillet's end, and of a section at the corner,
// the weaker.
TEST_F(FilletNodes, ANodeWithinAFilletIsSetAgainstTheBarsThereOnItsOwnDepth) {
  const Bars six{6, 12.0f, 6, 12.0f}, four{4, 12.0f, 4, 12.0f}, ten{10, 12.0f, 10, 12.0f};
  struct Case {
    const char* what;
    int type;
    std::map<int, Bars> sections;
    std::map<int, float> moments;  // kNm by node
    const char* group;
    int node;          // the node named, 0 when none is
    float capacity;    // kNm, by hand
    bool exceeds;
  };
  const Case cases[] = {
      // d = 350 - 30 - 6 = 314, As = 660: phi Mu = 0.8 x 660 x 500 x 314
      // (1 - 0.6 x 330000 / (1200 x 314 x 40)) = 81.81 kNm, under the
      // 90 kNm there; section 10 (200 mm: 42.21 kNm) uses 20 of it.
      {"crown slab at the leg's face", 1, {{10, six}, {12, six}, {14, six}}, {{8, -90.0f}, {10, -20.0f}},
       "the top slab", 8, 81.81f, true},
      // The same node under 40 kNm is checked by section 10 under 40 kNm
      // with the same bars on less depth (0.95 of its 42.21 kNm against
      // 0.49 at the node): the section passing, so does the node.
      {"crown slab at the leg's face, checked by its section", 1, {{10, six}, {12, six}, {14, six}},
       {{8, -40.0f}, {10, -40.0f}}, "the top slab", 0, 0.0f, false},
      // d = 325 - 30 - 6 = 289, As = 440: 0.8 x 440 x 500 x 289 (1 - 0.6 x
      // 220000 / (1200 x 289 x 40)) = 50.38 kNm, with section 5's bars.
      {"crown leg at the slab's soffit", 1, {{2, four}, {5, four}, {10, six}}, {{6, -55.0f}, {5, -10.0f}},
       "the left leg", 6, 50.38f, true},
      // The box's base at the leg's face lies between the corner's section
      // (4 N12) and section 44 beyond the haunch (10 N12): the weaker, 4
      // N12 on d = 314, give 0.8 x 440 x 500 x 314 (1 - 0.6 x 220000 /
      // (1200 x 314 x 40)) = 54.78 kNm (10 N12 would give 135.14).
      {"box base at the leg's face, the corner's bars weaker", 3, {{1, four}, {44, ten}, {37, ten}, {13, six}},
       {{46, -60.0f}, {44, -10.0f}}, "the base slab", 46, 54.78f, true},
      // Without the corner's section the node holds section 44's bars.
      {"box base at the leg's face, the fillet end's bars", 3, {{44, ten}, {37, ten}, {13, six}},
       {{46, -60.0f}, {44, -10.0f}}, "the base slab", 46, 135.14f, false},
      // The box's leg at the base's top face: 325 mm, 4 N12 of section 4.
      {"box leg at the base's top face", 3, {{4, four}, {6, four}, {13, six}, {37, ten}},
       {{2, -55.0f}, {4, -10.0f}}, "the left leg", 2, 50.38f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out(c.type, c.sections);
    for (const auto& [node, m] : c.moments) moment_at(node, m);
    const std::vector<UncoveredMoment> all = uncovered_moments(kase);
    const UncoveredMoment* u = found(all, c.group, false);
    if (c.node == 0) {
      EXPECT_TRUE(u == nullptr) << uncovered_moment_line(*u);
      continue;
    }
    ASSERT_TRUE(u != nullptr);
    EXPECT_EQ(u->node, c.node);
    EXPECT_NEAR(u->capacity, c.capacity, 0.01f);
    EXPECT_EQ(u->exceeds(), c.exceeds);
    const std::string line = uncovered_moment_line(*u);
    EXPECT_NE(line.find(" kNm at node " + std::to_string(c.node) + ", lies at no design section"), std::string::npos)
        << line;
  }
}

// ku = As fsy / (0.85 f'c gamma b d), gamma = 0.85 - 0.007 (40 - 28) =
// 0.766: 14 N20 (310 mm2 each, 4340 mm2) on the slab's own d = 200 - 30 -
// 10 = 160 mm give 2170000 / 5000448 = 0.434, over the 0.4 limit; on the
// 350 mm at the leg's face (d = 310) 0.224.  Where section 10 hogs, its
// row shows its own 0.434; where it only sags, node 9's hogging at the
// fillet's end, on those bars, is named.
TEST_F(FilletNodes, ANeutralAxisTooDeepAtANodeNoRowShowsIsNamed) {
  const Bars heavy{14, 20.0f, 6, 12.0f};
  struct Case {
    const char* what;
    std::map<int, float> moments;
    int node;  // 0 when none is named
  };
  const Case cases[] = {
      {"the section only sags", {{9, -20.0f}, {10, 10.0f}, {12, 30.0f}}, 9},
      {"the section hogs too", {{9, -20.0f}, {10, -5.0f}, {12, 30.0f}}, 0},
      {"only the deeper node within the fillet hogs", {{8, -20.0f}, {10, 10.0f}, {12, 30.0f}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<UncoveredMoment> u = slab_hogging_neutral_axis(heavy, c.moments);
    if (c.node == 0) {
      EXPECT_FALSE(u.has_value());
      continue;
    }
    ASSERT_TRUE(u.has_value());
    EXPECT_TRUE(u->neutral_axis);
    EXPECT_EQ(u->node, c.node);
    EXPECT_EQ(u->section, 10);
    EXPECT_NEAR(u->ku, 0.434f, 0.0005f);
    EXPECT_TRUE(u->exceeds());
    EXPECT_EQ(uncovered_moment_line(*u),
              "the top slab's neutral axis on the outside face at node 9, ku 0.434 under -20.0 kNm with the bars of "
              "section 10, lies at no design section and exceeds the limit 0.40 of a section without compression "
              "steel: the design is not shown to pass; add a design section at node 9 (Section > Select sections "
              "for design)");
  }
}

// Where several nodes show the same too-deep neutral axis (the same bars
// on the same depth), the one under the largest moment of that sign is
// named: a finding under a token moment reads as nothing to act on, and
// on a unit's two legs, whose nodes run the other way, the first met
// would name places that are not each other's image.  ku 0.434 as above
// at nodes 9, 11 and 13, none of them a section.
TEST_F(FilletNodes, ANeutralAxisTooDeepAtSeveralNodesNamesTheLargestMoment) {
  const Bars heavy{14, 20.0f, 6, 12.0f};
  struct Case {
    const char* what;
    std::map<int, float> moments;
    int node;
    const char* under;
  };
  const Case cases[] = {
      {"the larger hogging further along", {{9, -0.1f}, {11, -20.0f}, {10, 10.0f}, {12, 30.0f}}, 11, "-20.0"},
      {"the larger hogging first", {{9, -20.0f}, {11, -0.1f}, {10, 10.0f}, {12, 30.0f}}, 9, "-20.0"},
      {"three, the largest last", {{9, -1.0f}, {11, -2.0f}, {13, -3.0f}, {10, 10.0f}, {12, 30.0f}, {14, 10.0f}}, 13,
       "-3.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<UncoveredMoment> u = slab_hogging_neutral_axis(heavy, c.moments);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->node, c.node);
    EXPECT_NEAR(u->ku, 0.434f, 0.0005f);
    const std::string line = uncovered_moment_line(*u);
    EXPECT_NE(line.find("at node " + std::to_string(c.node) + ", ku 0.434 under " + c.under + " kNm"),
              std::string::npos)
        << line;
  }
}

// A section's bars reach the nodes within the fillet beside it, so that
// an automatic design gives them bars that pass there too; a section at
// the corner reaches them as well.
TEST_F(FilletNodes, ASectionsBarsReachTheNodesWithinTheFilletBesideIt) {
  const Bars six{6, 12.0f, 6, 12.0f};
  lay_out(1, {{10, six}, {12, six}, {14, six}});
  std::vector<int> reach = nodes_bars_reach(10, outside_face);
  EXPECT_NE(std::find(reach.begin(), reach.end(), 8), reach.end());
  EXPECT_NE(std::find(reach.begin(), reach.end(), 9), reach.end());
  EXPECT_EQ(std::find(reach.begin(), reach.end(), 7), reach.end());  // the corner is no group's
  lay_out(1, {{2, six}, {7, six}, {10, six}, {12, six}, {14, six}});
  reach = nodes_bars_reach(7, outside_face);
  EXPECT_NE(std::find(reach.begin(), reach.end(), 8), reach.end());
  EXPECT_NE(std::find(reach.begin(), reach.end(), 6), reach.end());
  EXPECT_EQ(bars_at_node(8, member_groups()[1], outside_face), (std::vector<int>{7, 10}));
  EXPECT_EQ(bars_at_node(6, member_groups()[0], outside_face), (std::vector<int>{2, 7}));
}

// No bar runs across a pinned joint: a crown standing on a base slab (its
// legs pinned to the base at their feet) has at its right foot, node 23, a
// section on the leg with the leg's 4 N12, which the leg's nodes beside it
// hold, but not the base's.  Base node 25, between the foot and the base's
// section 27 (10 N12), sags 30 kNm on the base's own 150 mm: d = 150 - 30
// - 6 = 114, phi Mu = 0.8 x 1100 x 500 x 114 (1 - 0.6 x 550000 / (1200 x
// 114 x 40)) = 47.14 kNm, which carries it (the leg's 4 N12 would give
// 19.58 kNm, and the node would be named over them).  Likewise the U's
// drop-on slab, resting on the legs' free ends, takes no bars of a section
// at a leg's top.
TEST_F(FilletNodes, NoBarRunsAcrossAPinnedJoint) {
  const Bars four{4, 12.0f, 4, 12.0f}, ten{10, 12.0f, 10, 12.0f};
  vesint.alternate_unit = 1;
  lay_out(2, {{12, ten}, {20, ten}, {23, four}, {27, ten}, {31, ten}});
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_EQ(groups.size(), 4u);
  ASSERT_EQ(groups[3].name, "the base slab");
  EXPECT_TRUE(pinned_joint(23));
  EXPECT_TRUE(pinned_joint(1));
  EXPECT_EQ(bars_at_node(25, groups[3], inside_face), (std::vector<int>{27}));
  EXPECT_EQ(bars_at_node(22, groups[2], inside_face), (std::vector<int>{20, 23}));
  moment_at(25, 30.0f);
  moment_at(27, 5.0f);
  const std::vector<UncoveredMoment> all = uncovered_moments(kase);
  const UncoveredMoment* u = found(all, "the base slab", true);
  ASSERT_TRUE(u != nullptr);
  EXPECT_EQ(u->node, 25);
  EXPECT_NEAR(u->capacity, 47.14f, 0.01f);
  EXPECT_FALSE(u->exceeds()) << uncovered_moment_line(*u);
  const std::vector<int> reach = nodes_bars_reach(23, inside_face);
  EXPECT_EQ(std::find(reach.begin(), reach.end(), 25), reach.end());
  EXPECT_NE(std::find(reach.begin(), reach.end(), 22), reach.end());

  // The U with a drop-on slab: its slab runs from the left leg's top,
  // node 7, to the right leg's, node 13, resting on both.
  vesint.alternate_unit = 0;
  lay_out(2, {{4, ten}, {7, four}, {10, ten}, {20, ten}, {28, ten}});
  EXPECT_TRUE(pinned_joint(7));
  EXPECT_TRUE(pinned_joint(13));
  EXPECT_FALSE(pinned_joint(1));
  EXPECT_EQ(bars_at_node(8, member_groups()[1], inside_face), (std::vector<int>{10}));
  EXPECT_EQ(bars_at_node(6, member_groups()[0], inside_face), (std::vector<int>{4, 7}));
}

// The service checks take the same nodes and bars: the crown's slab at the
// leg's face (350 mm) between the corner's section with 4 N12 outside and
// section 10 with 10 N12 holds the corner's, the weaker.  Under -30 kNm, by
// hand: As = 4 x 110 / 1.2 = 366.67 mm2/m, d = 314, n = 6.2548, p =
// 0.00116773, k = sqrt(2np + (np)^2) - np = 0.113780, (1 - k/3) d =
// 0.302091 m, fs = 25 / (366.67e-6 x 0.302091) = 225.7 MPa, over 140;
// section 10's 10 N12 would give 92.2 MPa, within it.
TEST_F(FilletNodes, TheServiceChecksTakeTheNodeWithinTheFilletOnTheCornersWeakerBars) {
  const Bars four{4, 12.0f, 4, 12.0f}, ten{10, 12.0f, 10, 12.0f};
  for (bool corner : {true, false}) {
    SCOPED_TRACE(corner ? "a section at the corner" : "none at the corner");
    std::map<int, Bars> sections{{10, ten}, {12, ten}, {14, ten}};
    if (corner) sections[7] = four;
    lay_out(1, sections);
    moment_at(8, -30.0f);
    moment_at(10, -5.0f);
    const std::vector<UncoveredService> found = uncovered_service(kase, steel_stress_value, 140.0f);
    if (!corner) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].group, "the top slab");
    EXPECT_EQ(found[0].node, 8);
    EXPECT_EQ(found[0].section, 7);
    EXPECT_NEAR(found[0].value, 225.7f, 0.05f);
  }
}

}  // namespace
}  // namespace vk
