// Local load cases formed from a whole listing: the corner rule, the
// superposed earth-pressure and fill cases, the enveloped vehicle and
// transportation cases, profiles, construction sub-cases, and the checks of
// the listing's tables against the deck's loadings.
#include <gtest/gtest.h>

#include <sstream>

#include "listing_fixture.hpp"
#include "results/local_cases.hpp"

namespace {

using vk::test::LoadingTables;

// Deck loadings without construction (1-based positions in the listing).
constexpr int dead_load = 1, unit_top = 2, left_triangle = 3, left_rectangle = 4, t44_first = 5, transportation = 14,
              earth_in_service = 31, t44_traffic = 32, a160_traffic = 59;

vk::AnalyseJob crown_job() {
  vk::AnalyseJob job;
  job.design_type = 1;
  job.fill_depth = 1.5f;
  job.fill_density = 20.0f;
  job.unit_length = 2.0f;
  job.height = 1.2f;
  job.top_slab_mm = 200.0f;
  job.base_slab_mm = 200.0f;
  job.ko = 0.5f;
  job.surcharge_depth = 0.6f;
  job.lateral_compaction = 10.0f;
  job.left_fraction = 0.5f;
  job.impact = [](float) { return 1.3f; };
  return job;
}

struct ListingRun {
  vk::Frame f = vk::test::crown23();
  int kind = 1;  // the unit type the listing is read for
  std::vector<LoadingTables> loadings;
  explicit ListingRun(int count = 59) : loadings(static_cast<std::size_t>(count), vk::test::zero_loading(f)) {}
  ListingRun(const vk::Frame& frame, int unit_kind)
      : f(frame), kind(unit_kind), loadings(59, vk::test::zero_loading(frame)) {}
  LoadingTables& at(int k) { return loadings[static_cast<std::size_t>(k - 1)]; }
  vk::ConstructionPlan plan;
  bool analyse(const vk::AnalyseJob& job, std::string* why = nullptr) {
    vk::qvdatas.result_node_count = f.nn;
    std::istringstream in(vk::test::write_listing(loadings));
    vk::Listing lst(in, "VESKTEMP.OUT");
    const bool ok = vk::analyse(lst, f, kind, job, vk::engine_listing_order(plan));
    if (why) *why = lst.failure();
    return ok;
  }
};

float mom(int j, int i, int k) { return vk::qvdatas.case_moment()(j, i, k); }
float she(int j, int i, int k) { return vk::qvdatas.case_shear()(j, i, k); }

TEST(Analyse, TopCornerTakesAxialFromTheLegAndMomentAndShearFromTheSlab) {
  ListingRun r;
  auto& m = r.at(dead_load).members;
  m[5].nb = 50; m[5].vb = 4; m[5].mb = 9;   // member 6 ends at node 7
  m[6].na = 3;  m[6].va = 6; m[6].ma = -12;  // member 7 starts at node 7
  std::string why;
  ASSERT_TRUE(r.analyse(crown_job(), &why)) << why;
  EXPECT_EQ(vk::qvdatas.case_axial()(7, 1), 50.0f);
  EXPECT_EQ(mom(1, 7, 1), 12.0f);
  EXPECT_EQ(mom(2, 7, 1), 12.0f);
  EXPECT_EQ(she(1, 7, 1), -6.0f);
  EXPECT_EQ(she(2, 7, 1), -6.0f);
  EXPECT_EQ(vk::qvdatas.case_axial_max(1), 50.0f);
  EXPECT_EQ(vk::qvdatas.case_moment_max(1), 12.0f);
}

TEST(Analyse, SuperposesFillAndEarthPressureFromTheUnitCases) {
  ListingRun r;
  r.at(unit_top).members[1].ma = -2;        // member 2 starts at node 2
  r.at(left_rectangle).members[1].ma = -2;  // and under the unit rectangle
  // The left triangle lifts the left foot and presses on the right one.
  r.at(left_triangle).members[0].na = -10;   // member 1 starts at node 1: tension
  r.at(left_triangle).members[21].nb = -10;  // member 22 ends at node 23: compression
  vk::AnalyseJob job = crown_job();
  ASSERT_TRUE(r.analyse(job));
  // Fill: w = gamma L H = 20 x 2 x 1.5 = 60 kN/m on the unit load.
  EXPECT_NEAR(mom(1, 2, 2), 120.0f, 1e-3);
  EXPECT_NEAR(mom(2, 2, 2), 120.0f, 1e-3);
  // p_top = Ko L gamma (H + t/2) = 0.5 x 2 x 20 x 1.6 = 32 on the
  // rectangle; a single unit takes the fraction f = 0.5 on the left leg and
  // the whole pressure on the right (the mirror image, node 22).
  EXPECT_NEAR(mom(1, 2, 3), 32.0f, 1e-3);
  EXPECT_NEAR(mom(1, 22, 3), 64.0f, 1e-3);
  EXPECT_NEAR(mom(1, 2, 17), 64.0f, 1e-3);  // ABCD earth on the left leg
  EXPECT_EQ(mom(1, 22, 17), 0.0f);
  EXPECT_NEAR(mom(1, 22, 18), 64.0f, 1e-3);
  // Live-load surcharge: p_lls = Ko L gamma S x impact = 20 x 0.6 x 1.3.
  EXPECT_NEAR(mom(1, 22, 6), 2.0f * 20.0f * 0.6f * 1.3f, 1e-3);
  // Axial forces add with their signs: p_tri = Ko L gamma (d_bot - d_top)
  // = 20 x (2.9 - 1.6) = 26; the left leg's triangle alone pulls 260 on the
  // left foot, the right leg's pushes 260 there, and with half the pressure
  // on the left leg 130 remains, at either foot.
  const auto axial = [](int i, int k) { return vk::qvdatas.case_axial()(i, k); };
  EXPECT_NEAR(axial(1, 17), 260.0f, 1e-3);
  EXPECT_NEAR(axial(23, 17), 260.0f, 1e-3);
  EXPECT_NEAR(axial(1, 18), 260.0f, 1e-3);
  EXPECT_NEAR(axial(1, 3), 130.0f, 1e-3);
  EXPECT_NEAR(axial(23, 3), 130.0f, 1e-3);
  EXPECT_NEAR(vk::qvdatas.case_axial_max(3), 130.0f, 1e-3);

  job.design_type = 3;  // an internal unit has no earth pressure at all
  ASSERT_TRUE(r.analyse(job));
  for (int k : {3, 6, 9, 17, 18, 19, 20}) {
    EXPECT_EQ(mom(1, 2, k), 0.0f) << k;
    EXPECT_EQ(mom(1, 22, k), 0.0f) << k;
    EXPECT_EQ(vk::qvdatas.case_moment_max(k), 0.0f) << k;
  }
  EXPECT_EQ(vk::qvdatas.case_moment_max(8), 0.0f);  // construction: always empty
}

TEST(Analyse, PinJointedBoxEarthPressureStartsAtTheSlabsUnderside) {
  // A pin-jointed box's slab rests on its legs' tops: the top of a leg lies
  // under the fill and the slab's whole thickness, 1.5 + 0.2 = 1.7 m, and
  // its foot 1.2 m lower, 2.9 m.  With Ko L gamma = 0.5 x 2 x 20 = 20 the
  // rectangle carries 20 x 1.7 = 34 and the triangle 20 x 1.2 = 24 (a
  // crown's legs run up to the slab's centre line: 32 and 26, above).
  ListingRun r;
  r.at(left_rectangle).members[1].ma = -2;   // member 2 starts at node 2
  r.at(left_triangle).members[0].na = -10;   // member 1 starts at node 1
  vk::AnalyseJob job = crown_job();
  job.pin_jointed = true;
  ASSERT_TRUE(r.analyse(job));
  EXPECT_NEAR(mom(1, 2, 17), 68.0f, 1e-3);
  EXPECT_NEAR(mom(1, 22, 18), 68.0f, 1e-3);
  EXPECT_NEAR(mom(1, 2, 3), 34.0f, 1e-3);  // the left leg at the fraction 0.5
  EXPECT_NEAR(mom(1, 22, 3), 68.0f, 1e-3);
  EXPECT_NEAR(vk::qvdatas.case_axial()(1, 17), 240.0f, 1e-3);
}

TEST(Analyse, VehicleCasesIncludeZeroAndTransportationIsSymmetricAboutZero) {
  ListingRun r;
  r.at(t44_first + 1).members[11].ma = 5;   // member 12 starts at node 12, mid-slab
  r.at(transportation).members[4].va = 1;   // member 5 starts at node 5
  r.at(transportation).members[4].ma = 3;
  ASSERT_TRUE(r.analyse(crown_job()));
  EXPECT_EQ(mom(1, 12, 4), -5.0f);
  EXPECT_EQ(mom(2, 12, 4), 0.0f);
  for (int i : {5, 19}) {  // node 5 and its mirror node 19
    EXPECT_EQ(mom(1, i, 10), -3.0f) << i;
    EXPECT_EQ(mom(2, i, 10), 3.0f) << i;
  }
  // Symmetry mirrors the shears too, their sign reversed in the image: the
  // shear read at node 5 alone is carried at node 19 as well.
  for (int i : {5, 19}) {
    EXPECT_EQ(she(1, i, 10), -1.0f) << i;
    EXPECT_EQ(she(2, i, 10), 1.0f) << i;
  }
}

// The engine prints the forces the nodes exert on the member ends:
// compression positive at the start, negative at the end.  Each case keeps
// beside the magnitude its least axial force with that sign: a superposed
// case its signed sum, an enveloped one the least over its loadings, a
// case taken with both signs (transportation) the force reversed too.
TEST(Analyse, TheLeastAxialForceKeepsTheTensionsSign) {
  ListingRun r;
  r.at(left_triangle).members[0].na = -10;   // member 1 starts at node 1: tension
  r.at(left_triangle).members[21].nb = -10;  // member 22 ends at node 23: compression
  r.at(t44_first).members[11].na = -7;       // member 12 starts at node 12: tension
  r.at(t44_first).members[11].nb = 6;        // and ends at node 13: tension
  r.at(t44_first + 1).members[11].na = 4;    // the next position presses
  r.at(transportation).members[4].na = 3;    // member 5 starts at node 5
  ASSERT_TRUE(r.analyse(crown_job()));
  const auto least = [](int i, int k) { return vk::qvdatas.cases.axial_least(i, k); };
  const auto magnitude = [](int i, int k) { return vk::qvdatas.case_axial()(i, k); };
  // p_tri = 26 (the test above): the left leg's triangle pulls 260 at the
  // left foot and presses 260 at the right; case 3 (the right leg's
  // pressure whole, the left's half) presses 130 at the left foot and
  // pulls 130 at the right.
  EXPECT_NEAR(least(1, 17), -260.0f, 1e-3);
  EXPECT_NEAR(least(23, 17), 260.0f, 1e-3);
  EXPECT_NEAR(least(1, 18), 260.0f, 1e-3);
  EXPECT_NEAR(least(1, 3), 130.0f, 1e-3);
  EXPECT_NEAR(least(23, 3), -130.0f, 1e-3);
  EXPECT_NEAR(magnitude(23, 3), 130.0f, 1e-3);
  // T44, made symmetric: node 12 the least of -7 and 4, node 13 and its
  // mirror node 11 the pull of 6; magnitudes 7 and 6.
  EXPECT_EQ(least(12, 4), -7.0f);
  EXPECT_EQ(magnitude(12, 4), 7.0f);
  EXPECT_EQ(least(13, 4), -6.0f);
  EXPECT_EQ(least(11, 4), -6.0f);
  EXPECT_EQ(magnitude(13, 4), 6.0f);
  // Transportation both ways: 3 either sign at node 5 and its mirror 19.
  for (int i : {5, 19}) {
    EXPECT_EQ(least(i, 10), -3.0f) << i;
    EXPECT_EQ(magnitude(i, 10), 3.0f) << i;
  }
}

// At a top corner the shear is the slab's and the axial force the
// results show is the leg's; the least axial force the shear capacity
// takes there is the slab's (a pinned slab pulled while the legs press),
// for a superposed case and an enveloped one alike.
TEST(Analyse, TheLeastAxialForceAtACornerIsTheSlabs) {
  ListingRun r;
  const auto frame_forces = [&](int k, float leg, float slab) {
    for (int j = 1; j <= 22; ++j) {
      const float n = j >= 7 && j <= 16 ? slab : leg;  // members 7-16 the slab
      r.at(k).members[static_cast<std::size_t>(j - 1)].na = n;
      r.at(k).members[static_cast<std::size_t>(j - 1)].nb = -n;
    }
  };
  frame_forces(dead_load, 20, -4);  // the legs press 20, the slab pulls 4
  frame_forces(unit_top, 2, -1);
  frame_forces(t44_first, 30, -5);
  ASSERT_TRUE(r.analyse(crown_job()));
  const auto least = [](int i, int k) { return vk::qvdatas.cases.axial_least(i, k); };
  const auto magnitude = [](int i, int k) { return vk::qvdatas.case_axial()(i, k); };
  // Fill (case 2) is the unit top load times 20 x 2.0 x 1.5 = 60; T44's
  // other positions load nothing, so the leg's least is 0.
  const struct {
    int k;
    float slab, leg, leg_least;
  } rows[] = {{1, -4.0f, 20.0f, 20.0f}, {2, -60.0f, 120.0f, 120.0f}, {4, -5.0f, 30.0f, 0.0f}};
  for (const auto& row : rows) {
    for (int corner : {7, 17}) {
      EXPECT_NEAR(least(corner, row.k), row.slab, 1e-4) << row.k << " " << corner;
      EXPECT_NEAR(magnitude(corner, row.k), row.leg, 1e-4) << row.k << " " << corner;
    }
    EXPECT_NEAR(least(12, row.k), row.slab, 1e-4) << row.k;
    EXPECT_NEAR(least(6, row.k), row.leg_least, 1e-4) << row.k;  // the leg below keeps its own
  }
}

// A vehicle may stand anywhere or nowhere: its moments and shears are
// enveloped with its absence (VehicleCasesIncludeZero...), and so is its
// least axial force.  A compression it gives at every position it was
// placed at is no compression the shear capacity may count on: it is gone
// when the vehicle is (a pin-jointed box's leg under the 300LA
// locomotive pressed 2.18 kN at its least position, 3.49 kN at the
// envelope's 1.6; a crown's leg on a base slab under M1600 5.87 kN, 10.6
// kN at 1.8, the leg's shear capacity 3 % over what its own compression
// gives).  A tension at any position stays, and the cases that always
// stand (a superposed case, a pressure profile) keep their own signed
// value.
TEST(Analyse, AVehicleThatPressesAtEveryPositionLendsNoCompression) {
  const struct {
    int first, positions, k;  // its loadings in the listing, its local case
    float press[3];           // the legs' axial force at each position
    float least;              // the least the case keeps
  } rows[] = {
      {t44_first, 3, 4, {10.0f, 11.0f, 12.0f}, 0.0f},       // T44: pressed at every position
      {11, 3, 7, {2.18f, 35.3f, 161.2f}, 0.0f},             // HLP or rail vehicle
      {25, 3, 12, {5.87f, 40.0f, 60.0f}, 0.0f},             // M1600
      {52, 3, 24, {7.0f, 7.0f, 7.0f}, 0.0f},                // Table G4
      {t44_first, 3, 4, {12.0f, -3.0f, 5.0f}, -3.0f},       // a pull at one position stays
      {transportation, 1, 10, {4.0f, 0.0f, 0.0f}, -4.0f},   // both signs, as before
      {dead_load, 1, 1, {20.0f, 0.0f, 0.0f}, 20.0f},        // a superposed case stands
  };
  for (const auto& row : rows) {
    ListingRun r;
    for (int p = 0; p < row.positions; ++p)
      for (int j : {1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 22}) {  // both legs' members
        auto& m = r.at(row.first + p).members[static_cast<std::size_t>(j - 1)];
        m.na = row.press[p];
        m.nb = -row.press[p];
      }
    ASSERT_TRUE(r.analyse(crown_job()));
    for (int i : {2, 4, 20, 22})  // points of both legs
      EXPECT_NEAR(vk::qvdatas.cases.axial_least(i, row.k), row.least, 1e-4) << "case " << row.k << " node " << i;
  }
  // A traffic pressure profile stands whenever it is taken: its compression
  // is kept.
  ListingRun r;
  for (int j : {1, 2, 3, 4, 5, 6}) {
    r.at(t44_traffic).members[static_cast<std::size_t>(j - 1)].na = 8.0f;
    r.at(t44_traffic).members[static_cast<std::size_t>(j - 1)].nb = -8.0f;
  }
  ASSERT_TRUE(r.analyse(crown_job()));
  EXPECT_NEAR(vk::qvdatas.traffic_cases.axial_least(2, 1), 8.0f, 1e-4);
}

// A closed unit is held horizontally at node 1 alone.  The unit rectangle
// on the left leg (2 kN over the leg) reaches it 1.5 kN by the leg's foot
// and 0.5 kN round the frame, pulling the base 0.5 kN.  The same load on
// the right leg reaches node 1 along the base, all 2 kN of it: the base
// then pushes 2 - 0.5 = 1.5 kN, where the mirror image of the left leg's
// case (held at the right foot) would pull it 0.5 kN.  With the box's
// p_top = Ko L gamma (H + t/2) = 20 x 1.6 = 32 on the rectangle.
TEST(Analyse, RightLegPressureOfAClosedUnitReachesNodeOneAlongTheBase) {
  ListingRun r(vk::test::box12(), 3);
  auto& m = r.at(left_rectangle).members;
  m[0].va = 1.5;  // member 1 (1 -> 2): the left leg's foot
  for (int j : {10, 11, 12}) {  // the base, 10 -> 11 -> 12 -> 1
    m[static_cast<std::size_t>(j - 1)].na = -0.5;
    m[static_cast<std::size_t>(j - 1)].nb = 0.5;
  }
  ASSERT_TRUE(r.analyse(crown_job()));
  const auto least = [](int i, int k) { return vk::qvdatas.cases.axial_least(i, k); };
  for (int i : {11, 12, 10, 1}) {  // the base's points, and its corners
    EXPECT_NEAR(least(i, 17), 32.0f * -0.5f, 1e-3) << i;
    EXPECT_NEAR(least(i, 18), 32.0f * 1.5f, 1e-3) << i;
    // A single unit: the right leg whole, the left at the fraction 0.5.
    EXPECT_NEAR(least(i, 3), 32.0f * (1.5f - 0.5f * 0.5f), 1e-3) << i;
  }
  EXPECT_NEAR(vk::qvdatas.case_axial()(11, 18), 48.0f, 1e-3);
}

// A unit held sideways at the top of its left leg as well as at node 1 (a
// sway-restrained box; a pin-jointed box, read as an open frame, held at its
// feet and there) hands the unit rectangle on its left leg, 2 kN over the
// leg, 0.8 kN to the top hold and 1.2 kN to the foot: the slab and the base
// carry none of it.  The same load on the right leg reaches the top hold
// along the slab and node 1 along the base (a closed unit's): the slab then
// presses 0.8 kN, the base 1.2 kN, where the mirror image of the left
// leg's case (held at the right leg's top and foot) has both carry nothing.
// The rectangle's p_top is 20 x 1.6 = 32 on the box, 20 x 1.7 = 34 on the
// pin-jointed box (its legs start under the whole slab).
TEST(Analyse, RightLegPressureReachesTheTopHoldAlongTheSlab) {
  const struct {
    vk::Frame frame;
    int kind;
    bool pin_jointed;
    float p_top;
    std::vector<int> slab, base;
  } rows[] = {{vk::test::box12(), 3, false, 32.0f, {5, 6}, {11, 12}},
              {vk::test::crown23(), 1, true, 34.0f, {8, 12, 16}, {}}};
  for (const auto& row : rows) {
    ListingRun r(row.frame, row.kind);
    auto& m = r.at(left_rectangle).members;
    m[0].va = 1.2;  // member 1 (1 -> 2): the left leg's foot pushed back
    const int top = row.frame.se[2];
    m[static_cast<std::size_t>(top - 2)].vb = 0.8;  // the leg's last member ends at the top hold
    vk::AnalyseJob job = crown_job();
    job.pin_jointed = row.pin_jointed;
    job.held_at_top = true;
    ASSERT_TRUE(r.analyse(job));
    const auto least = [](int i, int k) { return vk::qvdatas.cases.axial_least(i, k); };
    for (int i : row.slab) {
      EXPECT_NEAR(least(i, 17), 0.0f, 1e-3) << row.kind << " " << i;
      EXPECT_NEAR(least(i, 18), row.p_top * 0.8f, 1e-3) << row.kind << " " << i;
      EXPECT_NEAR(least(i, 3), row.p_top * 0.8f, 1e-3) << row.kind << " " << i;  // the left leg adds none
    }
    for (int i : row.base) EXPECT_NEAR(least(i, 18), row.p_top * 1.2f, 1e-3) << i;
    // A deck without the top hold: the slab of the image stays unloaded.
    job.held_at_top = false;
    ASSERT_TRUE(r.analyse(job));
    for (int i : row.slab) EXPECT_NEAR(least(i, 18), 0.0f, 1e-3) << row.kind << " " << i;
  }
}

// A box's four sides run each its own way: the left leg up (1 -> 4), the
// slab left to right (4 -> 7), the right leg down (7 -> 10) and the base
// right to left (10 -> 11 -> 12 -> 1).  Whatever the direction, the engine
// prints a compression positive at a member's start and negative at its
// end, so each side's least axial force keeps its own sign: the legs
// press, the slab and the base pull.  At the bottom corners, as at the top
// ones, the least is the base's (its next point's) while the magnitude
// shown is the leg's; point 13 repeats node 1.
TEST(Analyse, EachSideOfABoxKeepsItsOwnTensionWhicheverWayItRuns) {
  ListingRun r(vk::test::box12(), 3);
  const auto side_forces = [&](int k, float leg, float slab, float base) {
    for (int j = 1; j <= 12; ++j) {
      const float n = j <= 3 || (j >= 7 && j <= 9) ? leg : j <= 6 ? slab : base;
      r.at(k).members[static_cast<std::size_t>(j - 1)].na = n;
      r.at(k).members[static_cast<std::size_t>(j - 1)].nb = -n;
    }
  };
  side_forces(dead_load, 20, -4, -3);
  side_forces(unit_top, 2, -1, 0.5f);  // fill: 60 times these (20 x 2.0 x 1.5)
  // One T44 position pulls the base's first member only (10 -> 11).
  r.at(t44_first).members[9].na = -5;
  r.at(t44_first).members[9].nb = 5;
  ASSERT_TRUE(r.analyse(crown_job()));
  const auto least = [](int i, int k) { return vk::qvdatas.cases.axial_least(i, k); };
  const auto magnitude = [](int i, int k) { return vk::qvdatas.case_axial()(i, k); };
  const struct {
    int k;
    float leg, slab, base;
  } rows[] = {{1, 20.0f, -4.0f, -3.0f}, {2, 120.0f, -60.0f, 30.0f}, {4, 0.0f, 0.0f, -5.0f}};
  for (const auto& row : rows) {
    for (int i : {2, 3, 8, 9}) EXPECT_NEAR(least(i, row.k), row.leg, 1e-4) << row.k << " " << i;
    for (int i : {4, 5, 6, 7}) EXPECT_NEAR(least(i, row.k), row.slab, 1e-4) << row.k << " " << i;
    // Nodes 11 and 12 of the base, the bottom corners 10 and 1, point 13.
    for (int i : {10, 11, 12, 1, 13}) EXPECT_NEAR(least(i, row.k), row.base, 1e-4) << row.k << " " << i;
  }
  // T44 is made symmetric: its pull of the base's first member reaches
  // node 11 and its mirror node 12.  The corners show the legs' forces.
  EXPECT_NEAR(magnitude(10, 1), 20.0f, 1e-4);
  EXPECT_NEAR(magnitude(1, 1), 20.0f, 1e-4);
  EXPECT_NEAR(magnitude(1, 2), 120.0f, 1e-4);
  EXPECT_NEAR(magnitude(12, 4), 5.0f, 1e-4);
}

TEST(Analyse, ProfilesHoldOneLoadingInBothEntriesAndReplaceCaseSixUnderAustroads) {
  ListingRun r;
  r.at(earth_in_service).members[2].ma = 4;  // member 3 starts at node 3
  r.at(t44_traffic).members[2].ma = -7;
  r.at(t44_traffic).members[2].na = 8;
  r.at(t44_traffic).disp[2] = {0.0015, 0, 0};
  r.at(a160_traffic).members[2].ma = 1;
  vk::AnalyseJob job = crown_job();
  job.design_standard = 1;
  ASSERT_TRUE(r.analyse(job));
  const auto& e = vk::qvdatas.earth_cases;
  EXPECT_EQ(e.moment(1, 3, 1), -4.0f);
  EXPECT_EQ(e.moment(2, 3, 1), -4.0f);
  const auto& t = vk::qvdatas.traffic_cases;
  EXPECT_EQ(t.moment(1, 3, 1), 7.0f);
  EXPECT_EQ(t.moment(2, 3, 12), -1.0f);
  EXPECT_EQ(mom(1, 3, 6), 7.0f);
  EXPECT_EQ(mom(2, 3, 6), 7.0f);
  EXPECT_EQ(vk::qvdatas.case_axial()(3, 6), 8.0f);
  EXPECT_FLOAT_EQ(vk::qvdatas.case_hdefl(6), 1.5f);
  EXPECT_EQ(vk::qvdatas.case_moment_max(6), 7.0f);
}

TEST(Analyse, ConstructionStagesReadTheirVehiclesIntoTheirSubCases) {
  ListingRun r(83);
  // Stage 1 (fill 0): loadings 25-27 the first vehicle, 28-30 the W8.
  r.at(28).members[11].ma = 6;
  // Stage 3 first vehicle: loadings 37-39.
  r.at(38).members[11].ma = -2;
  r.at(unit_top).members[1].ma = -2;  // fill on the unit: 2 x gamma L x stage depth
  r.plan = {true, 2, true};
  vk::AnalyseJob job = crown_job();
  job.construction = r.plan;
  std::string why;
  ASSERT_TRUE(r.analyse(job, &why)) << why;
  const auto& c = vk::qvdatas.cons_cases;
  EXPECT_EQ(c.moment(1, 12, 4), -6.0f);   // stage 1, second vehicle
  EXPECT_EQ(c.moment(2, 12, 13), 2.0f);   // stage 3, first vehicle
  EXPECT_EQ(c.moment_max(4), 6.0f);
  // Two layers over 1.5 m: stages at 0, 0.75 and 1.5 m of fill.
  EXPECT_EQ(c.moment(1, 2, 1), 0.0f);
  EXPECT_NEAR(c.moment(1, 2, 6), 60.0f, 1e-3);
  EXPECT_NEAR(c.moment(2, 2, 11), 120.0f, 1e-3);

  ListingRun short_run(82);
  short_run.plan = r.plan;
  EXPECT_FALSE(short_run.analyse(job, &why));
  EXPECT_NE(why.find("ends before the next table"), std::string::npos);
}

TEST(Surcharge, SliceLoadFollowsTheEquivalentDepthOfItsMidDepth) {
  vk::AnalyseJob job = crown_job();  // Ko L gamma = 0.5 x 2 x 20 = 20
  job.lls_max_fill = 0.6f;
  job.lls_constant_fill = 1.0f;
  job.lls_cutoff = 2.5f;
  std::array<float, 12> levels{};
  for (int i = 1; i <= 11; ++i) levels[static_cast<std::size_t>(i)] = 2.0f - 0.2f * static_cast<float>(i - 1);
  struct Row { int slice; float dbot; float load; };
  const Row rows[] = {
      {1, 1.5f, 20.0f * 0.6f},                       // mid-depth -0.4 m: above the constant depth
      {1, 3.0f, 20.0f * (2.5f - 1.1f) * 0.6f / 1.5f},  // mid-depth 1.1 m: tapering
      {10, 3.0f, 0.0f},                              // mid-depth 2.9 m: below the cut-off
  };
  for (const Row& r : rows)
    EXPECT_NEAR(vk::getllsval(levels, r.slice, r.dbot, job), r.load, 1e-4) << r.slice << " " << r.dbot;
  // No taper at all: a mid-depth exactly at the constant depth carries none.
  const float d = 2.0f - 0.5f * (levels[1] + levels[2]);
  job.lls_constant_fill = job.lls_cutoff = d;
  EXPECT_EQ(vk::getllsval(levels, 1, 2.0f, job), 0.0f);
}

TEST(ListingTables, MustBeOnePairPerLoadingOfTheRightLength) {
  const vk::Frame f = vk::test::crown23();
  std::vector<LoadingTables> loadings(3, vk::test::zero_loading(f));
  std::string why;
  EXPECT_TRUE(vk::check_listing_tables(vk::test::write_listing(loadings), f, 3, why)) << why;
  EXPECT_FALSE(vk::check_listing_tables(vk::test::write_listing(loadings), f, 4, why));
  EXPECT_NE(why.find("3 complete loadings, 4 expected"), std::string::npos) << why;

  loadings[1].members.pop_back();
  EXPECT_FALSE(vk::check_listing_tables(vk::test::write_listing(loadings), f, 3, why));
  EXPECT_NE(why.find("member-force table of loading 2 has 21 readable rows, 22 expected"), std::string::npos)
      << why;

  loadings[1] = vk::test::zero_loading(f);
  loadings[2].disp[4][0] = 1.0e12;  // prints as asterisks
  EXPECT_FALSE(vk::check_listing_tables(vk::test::write_listing(loadings), f, 3, why));
  EXPECT_NE(why.find("displacement table of loading 3 has 4 readable rows"), std::string::npos) << why;

  std::string text = vk::test::write_listing(std::vector<LoadingTables>(2, vk::test::zero_loading(f)));
  text.insert(text.find("  INTERNAL"), "  NODAL LOADS ( GLOBAL REF. SYSTEM )\n\n  NODE\n\n     1   1.0  2.0\n\n");
  EXPECT_FALSE(vk::check_listing_tables(text, f, 2, why));
  EXPECT_NE(why.find("displacement table where the member-force table of loading 1 belongs"), std::string::npos)
      << why;
}

TEST(CarriedCases, CaseTwentyOneAndTheStageSubCasesAreCleared) {
  vk::qvdatas.case_moment()(1, 5, 21) = 3.0f;
  vk::qvdatas.case_moment_max(21) = 3.0f;
  vk::qvdatas.cons_cases.shear(2, 9, 45) = 1.0f;
  vk::qvdatas.cons_cases.hdefl(45) = 1.0f;
  vk::clear_carried_cases();
  EXPECT_EQ(vk::qvdatas.case_moment()(1, 5, 21), 0.0f);
  EXPECT_EQ(vk::qvdatas.case_moment_max(21), 0.0f);
  EXPECT_EQ(vk::qvdatas.cons_cases.shear(2, 9, 45), 0.0f);
  EXPECT_EQ(vk::qvdatas.cons_cases.hdefl(45), 0.0f);
}

}  // namespace
