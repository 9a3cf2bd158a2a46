// A small vehicle of our own as the HLP/user vehicle through the whole deck,
// in the three ways its wheels reach the top slab: axle point loads, pyramid
// patches and Boussinesq cells.  The expected cards come from calculations
// by hand and from vehicle_deck_hand.py beside this file, which repeats the
// searches of the critical positions in double precision from the formulas
// alone; none of the numbers is read back from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobs.hpp"
#include "model/critilocset.hpp"
#include "model/deck.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "records/vesnum.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// One vehicle of two axles, 80 and 40 kN, 1.2 m apart, each of two wheels
// 1.8 m apart on pads 0.5 m wide and 0.2 m long, moved in steps of 0.15 m;
// the file ends after its wheel loads.
constexpr const char* kTestVehicle =
    " Test vehicle: two axles of two wheels\n"
    " Number of vehicles in this group\n"
    " 1\n"
    " Accompanying lane factors\n"
    " 1.0\n"
    " Vehicle Movement Increment; Lane Reduction Factor\n"
    " 0.15 1.0\n"
    " Number of axles; total number of wheels (sum of all vehicles)\n"
    " 2 2\n"
    " Axle load (kN) for total vehicles; axles spacing (m)\n"
    " 80.0 0.0\n"
    " 40.0 1.2\n"
    " Wheel Footprint Width & Length (m) on axle 1\n"
    " 0.5 0.2\n"
    " Wheel Spacing (m) on axle 1\n"
    " 0.0\n"
    " 1.8\n"
    " Vehicle separations (m)\n"
    " 0.0\n"
    " Individual wheel loads (for bousinesq only)\n"
    "   40.000   40.000\n"
    "   20.000   20.000\n";

const char* const kPositions[] = {"Positioned for Max F.E.M", "Positioned for Max S.S.M", "Positioned for Max SHEAR"};

// The crown of the worked examples (span 1.8 + 0.2 = 2.0 m between the leg
// centres, unit length 1.2 m) with the test vehicle as its HLP/user vehicle
// at a fixed impact factor of 1.25.
class TestVehicleDeck : public testing::Test {
 protected:
  TestVehicleDeck() {
    dir.install_data();
    dir.write("vehicles/TEST2AX.LOD", kTestVehicle);
    test::crown_job();
    test::library_vehicles();
    vesstr.user_vehicle_file = "TEST2AX.LOD";
    vesrel.user_impact_indicator = 1;
    vesrel.user_impact_fixed = 1.25f;
  }

  // The lines of the HLP loading at criterion p (1 to 3) after its title.
  std::vector<std::string> hlp(int p) {
    if (deck_.empty()) {
      EXPECT_TRUE(setnum(vesint.unit_type));
      critilocset();
      EXPECT_TRUE(setcam(vesint.unit_type));
      EXPECT_TRUE(setpro(vesint.unit_type));
      deck_ = write_deck(vesint.unit_type, vesrel.fill_depth).lines();
    }
    std::string title = " LOADING HLP Load";
    title.resize(29, ' ');
    title += kPositions[p - 1];
    auto it = std::find_if(deck_.begin(), deck_.end(),
                           [&](const std::string& l) { return l.substr(0, l.find_last_not_of(' ') + 1) == title; });
    std::vector<std::string> out;
    EXPECT_NE(it, deck_.end()) << title;
    if (it == deck_.end()) return out;
    for (++it; it != deck_.end() && it->rfind(" LOADING", 0) != 0; ++it) out.push_back(*it);
    return out;
  }

  static std::vector<std::string> cards(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find("FORCE Y") != std::string::npos) out.push_back(l);
    return out;
  }

  test::TempDir dir;
  test::ScriptedUi ui;
  std::vector<std::string> deck_;
};

std::string conce(int member, float load, float at) {
  return " " + Deck::i(member, 4, "") + " FORCE Y CONCE " + Deck::f(-load, 10, 4, "") + " " + Deck::f(at, 10, 4, "") +
         " ";
}

std::string trape(int member, float w, float s, float e) {
  return " " + Deck::i(member, 4, "") + " FORCE Y TRAPE " + Deck::f(-w, 10, 4, "") + " " + Deck::f(-w, 10, 4, "") +
         " " + Deck::f(s, 10, 4, "") + " " + Deck::f(e, 10, 4, "") + " ";
}

// A vehicle file whose loads the reader takes but no card field can hold
// (900000 kN on an axle: 1.25 x 900000 / 2 = 562500 kN a point load, past
// F10.4) is refused by the deck, naming the vehicle and its file.
TEST_F(TestVehicleDeck, LoadsNoCardCanHoldNameTheVehicleFile) {
  std::string text = kTestVehicle;
  auto replace = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
  replace(" 80.0 0.0\n", " 900000.0 0.0\n");
  replace("   40.000   40.000\n", "   450000.000   450000.000\n");
  dir.write("vehicles/TEST2AX.LOD", text);
  vesint.design_standard = 1;
  vesrel.fill_depth = 0.3f;
  vesrel.fill_cutoff_depth = 0.6f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  critilocset();
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setpro(vesint.unit_type));
  try {
    write_deck(vesint.unit_type, vesrel.fill_depth);
    ADD_FAILURE() << "the deck was written";
  } catch (const DeckValueError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("does not fit"), std::string::npos) << what;
    EXPECT_NE(what.find("The value comes from the HLP/user vehicle of the file TEST2AX.LOD."), std::string::npos) << what;
  }
}

// The slab runs over members 7 to 16 with nodes at 0, 0.1, 0.2, 0.354,
// 0.7333, 1.0, 1.2667, 1.646, 1.8, 1.9 and 2.0 m along the span (the leg
// centres at 0 and 2.0; nodes 10 and 14 on the critical sections).

// AUSTROADS under the fill cutoff (0.3 m of fill, cutoff 0.6 m): axle point
// loads.  Of the two wheels 1.8 m apart one fits on the 1.2 m unit, so each
// axle load is halved: 1.25 x 80 / 2 = 50 kN and 1.25 x 40 / 2 = 25 kN.
// The lead axle steps by 0.15 m; the largest fixed-end moment 15.068 kNm
// comes with the lead axle at 1.35 m (the second at 0.15 m); the simple-
// span moment peaks with the lead axle alone at midspan (1.0 m: 25 kNm,
// between the steps), the end shear with the lead axle 1 cm inside the
// far support (1.99 m, the second at 0.79 m: 49.997 + 8.620 = 58.62 kN
// against 57.818 at the step 1.95 m); both are searched as extra positions.
TEST_F(TestVehicleDeck, AustroadsPointLoadsAtTheCriticalPositions) {
  vesint.design_standard = 1;
  vesrel.fill_depth = 0.3f;
  vesrel.fill_cutoff_depth = 0.6f;
  const std::vector<std::string> expected[3] = {
      {conce(13, 50.0f, 1.35f - 1.266667f), conce(8, 25.0f, 0.05f)},
      {conce(12, 50.0f, 0.0f)},  // the second axle is off the span
      {conce(16, 50.0f, 0.09f), conce(11, 25.0f, 0.79f - 0.733333f)},
  };
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const auto lines = hlp(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Impact Factor 1.250"), lines.end());
    EXPECT_EQ(cards(lines), expected[p - 1]);
  }
}

// AS1597.2 ultimate, pyramid spread with k = 1.2 under 0.3 m of fill: d =
// 0.36 m.  Across the unit each wheel spreads to 0.36 + 0.5 = 0.86 m, less
// than the 1.8 m between the wheels: one wheel per group, of which the
// unit takes 0.86 m (less than 1.2 m), so an axle keeps 1 x A x 0.86 /
// (2 x 0.86) = A / 2.  Along the span each pad spreads to 0.2 + 0.36 =
// 0.56 m: [-0.28, 0.28] and [0.92, 1.48] stay apart, two groups 1.2 m
// apart.  Intensities 1.25 x 40 / 0.56 = 89.2857 and 1.25 x 20 / 0.56 =
// 44.6429 kN/m.  Lead positions 1.35, 1.05 and, for the end shear, 1.72 m
// (the lead patch's edge at the far support, an extra position between
// the steps); every piece is loaded to where it ends, a member's end
// included.
TEST_F(TestVehicleDeck, As1597PyramidPatchesAtTheCriticalPositions) {
  vesrel.fill_depth = 0.3f;
  const float w1 = 1.25f * 40.0f / 0.56f, w2 = 1.25f * 20.0f / 0.56f;
  struct Criterion {
    const char* lead;
    std::vector<std::string> cards;
  };
  const Criterion expected[3] = {
      // Patches [1.07, 1.63] and [-0.13, 0.43].
      {"* Lead Wheel at   1.35",
       {trape(12, w1, 0.07f, 0.266667f), trape(13, w1, 0.0f, 0.363333f), trape(7, w2, 0.0f, 0.1f),
        trape(8, w2, 0.0f, 0.1f), trape(9, w2, 0.0f, 0.154f), trape(10, w2, 0.0f, 0.076f)}},
      // [0.77, 1.33] and [-0.43, 0.13].
      {"* Lead Wheel at   1.05",
       {trape(11, w1, 0.036667f, 0.266667f), trape(12, w1, 0.0f, 0.266667f), trape(13, w1, 0.0f, 0.063333f),
        trape(7, w2, 0.0f, 0.1f), trape(8, w2, 0.0f, 0.03f)}},
      // [1.44, 2.0] and [0.24, 0.80].
      {"* Lead Wheel at   1.72",
       {trape(13, w1, 0.173333f, 0.379333f), trape(14, w1, 0.0f, 0.154f), trape(15, w1, 0.0f, 0.1f),
        trape(16, w1, 0.0f, 0.1f), trape(9, w2, 0.04f, 0.154f), trape(10, w2, 0.0f, 0.379333f),
        trape(11, w2, 0.0f, 0.066667f)}},
  };
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const auto lines = hlp(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Impact Factor 1.250"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected[p - 1].lead), lines.end());
    EXPECT_EQ(cards(lines), expected[p - 1].cards);
  }
}

// A user vehicle whose impact is not set (fixed factor 0) is not loaded
// with nothing: it takes the standard vehicles' factor at its depth, 1 +
// 0.4 - 0.15 x 0.3 = 1.355 under AS1597.2, and the deck says so.
TEST_F(TestVehicleDeck, WithoutAnImpactOfItsOwnTheStandardFactorAndTheDeckSaysSo) {
  vesrel.fill_depth = 0.3f;
  vesrel.user_impact_fixed = 0.0f;
  const auto lines = hlp(1);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " * No impact factor set for this vehicle: the standard vehicles' factor is used"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "* Impact Factor 1.355"), lines.end());
  const auto c = cards(lines);
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0], trape(12, 1.355f * 40.0f / 0.56f, 0.07f, 0.266667f));
}

// AS1597.2 serviceability, Boussinesq cells under the job's 1.0 m of fill:
// each cell carries L x 0.2 x the sum over the five lateral points (0.1 to
// 0.9 m) and the four wheels of 3 P H^3 / (2 pi R^5), P the wheel load
// times the impact 1.25.  The steps' best positions are refined between
// the steps (a peak falls off within a step under shallow fill); for the
// simple-span moment the lead axle ends at x = 1.18125 with its first
// wheel across the unit at y = 0.45 m (the grid's best was (1.2, -1.2)).
// By hand, cell 30 (centre 1.18 m): the lead axle's 50 kN wheel at y =
// 0.45 gives 17.883, 22.581, 23.725, 20.516 and 15.056 kPa under the
// points 0.1 to 0.9 m (R = 1.05948 to 1.00125 m); with the far wheel
// (y = 2.25) and the second axle's (x = -0.01875) the sum is 111.047 kPa,
// and 1.2 x 0.2 x 111.047 = 26.651 kN/m, against 26.589 at the grid's
// best.
// An ultimate analysis spreads the same wheels by the power law 4.671 P
// H^4.671 / (2 pi R^6.671) instead.
struct Cell {
  int member;
  float start, end, w;
};

class TestVehicleCells : public TestVehicleDeck, public testing::WithParamInterface<int> {};

TEST_P(TestVehicleCells, As1597BoussinesqCellsAtTheCriticalPositions) {
  vesint.ll_distribution = 2;
  vesint.serviceability = GetParam();
  // Cells 1, 10, 30 and 50 ([0, 0.04], [0.36, 0.40], [1.16, 1.20] and
  // [1.96, 2.0] m) of each criterion.
  const std::vector<Cell> boussinesq[3] = {
      {{7, 0.0f, 0.04f, 13.8901f}, {10, 0.006f, 0.046f, 16.5662f}, {12, 0.16f, 0.2f, 25.2006f},
       {16, 0.06f, 0.1f, 13.3260f}},
      {{7, 0.0f, 0.04f, 16.0464f}, {10, 0.006f, 0.046f, 17.0156f}, {12, 0.16f, 0.2f, 26.6512f},
       {16, 0.06f, 0.1f, 8.4547f}},
      {{7, 0.0f, 0.04f, 9.9717f}, {10, 0.006f, 0.046f, 15.2743f}, {12, 0.16f, 0.2f, 20.7591f},
       {16, 0.06f, 0.1f, 20.3013f}},
  };
  const std::vector<Cell> power_law[3] = {
      {{7, 0.0f, 0.04f, 18.0330f}, {10, 0.006f, 0.046f, 20.0423f}, {12, 0.16f, 0.2f, 33.9630f},
       {16, 0.06f, 0.1f, 13.9285f}},
      {{7, 0.0f, 0.04f, 20.4659f}, {10, 0.006f, 0.046f, 19.0245f}, {12, 0.16f, 0.2f, 36.9047f},
       {16, 0.06f, 0.1f, 7.1947f}},
      {{7, 0.0f, 0.04f, 11.7241f}, {10, 0.006f, 0.046f, 19.7369f}, {12, 0.16f, 0.2f, 24.6865f},
       {16, 0.06f, 0.1f, 25.5649f}},
  };
  const auto& expected = GetParam() == 1 ? boussinesq : power_law;
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const auto lines = hlp(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Impact Factor 1.250"), lines.end());
    const auto c = cards(lines);
    // One card per cell piece: 50 cells, six of them cut by a slab node
    // (0.1, 0.354, 0.7333, 1.2667, 1.646 and 1.9 m).
    EXPECT_EQ(c.size(), 56u);
    for (const Cell& e : expected[p - 1]) {
      SCOPED_TRACE(testing::Message() << "member " << e.member << " from " << e.start);
      const std::string head = " " + Deck::i(e.member, 4, "") + " FORCE Y TRAPE ";
      const std::string tail = " " + Deck::f(e.start, 10, 4, "") + " " + Deck::f(e.end, 10, 4, "") + " ";
      auto it = std::find_if(c.begin(), c.end(), [&](const std::string& l) {
        return l.rfind(head, 0) == 0 && l.size() == head.size() + 44 && l.substr(head.size() + 21) == tail;
      });
      ASSERT_NE(it, c.end());
      const double w1 = std::stod(it->substr(head.size(), 10)), w2 = std::stod(it->substr(head.size() + 11, 10));
      EXPECT_EQ(w1, w2);
      EXPECT_NEAR(-w1, e.w, 2e-4);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ServiceAndUltimate, TestVehicleCells, testing::Values(1, 0));

}  // namespace
}  // namespace vk
