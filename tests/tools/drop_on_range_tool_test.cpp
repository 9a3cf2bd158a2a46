// A U 2.4 x 1.8 m with a drop-on slab, 4.0 m long, under two highway lanes
// spread by Boussinesq, a user vehicle #2 heavier than the standard ones
// (three axles of 250 kN, wheels 1.8 m apart on 0.5 x 0.2 m pads) and the
// standard construction pair on two layers, through veskaro-road: each
// depth of a multiple-fill range reaches the envelope, the vehicle's wheels
// load the slab as the pyramid rule gives by hand, and a construction
// stage's envelope is its cases at the panel's factors.  The drop-on slab
// rests on pins, so its moments are those of a simple span 2.6 m long
// (leg centre to leg centre): statics, whatever the rest of the frame does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace {

namespace fs = std::filesystem;
using vk::test::LabelledJob;
using vk::test::Ran;
using vk::test::slurp;

constexpr const char* kHeavy =
    " Heavy test vehicle, 3 axles of 250 kN\n"
    " Number of vehicles in this group\n 1\n"
    " Accompanying lane factors\n 1.0\n"
    " Vehicle Movement Increment; Lane Reduction Factor\n 0.2 1.0\n"
    " Number of axles; total number of wheels (sum of all vehicles)\n 3 2\n"
    " Axle load (kN) for total vehicles; axles spacing (m)\n 250.0 0.0\n 250.0 1.2\n 250.0 1.2\n"
    " Wheel Footprint Width & Length (m) on axle 1\n 0.5 0.2\n"
    " Wheel Spacing (m) on axle 1\n 0.0\n 1.8\n"
    " Vehicle separations (m)\n 0.0\n"
    " Individual wheel loads (for bousinesq only)\n  125.000  125.000\n  125.000  125.000\n  125.000  125.000\n"
    " Extra data for variable wheel data ************\n"
    "Wheel Spacing (m) for axle  2 (first value is offset from front wheel)\n 0.0\n 1.8\n"
    "Wheel Spacing (m) for axle  3 (first value is offset from front wheel)\n 0.0\n 1.8\n"
    "Wheel footprint Width & Length (m) for axle  2\n 0.5 0.2\n"
    "Wheel footprint Width & Length (m) for axle  3\n 0.5 0.2\n"
    " Is this a locomotive - 0(No), 1(Yes)\n 0\n"
    "UltWh footprint Width & Length (m) for axle  1\n 0.5 0.2\n"
    "UltWh footprint Width & Length (m) for axle  2\n 0.5 0.2\n"
    "UltWh footprint Width & Length (m) for axle  3\n 0.5 0.2\n"
    " Special DLA\n 0.4\n";

// The unit at fill `depth`, or over the range `range` ("0.1 1.5 0.2") when
// one is given.
struct Unit : LabelledJob {
  Unit(const std::string& depth, const std::string& range = {})
      : LabelledJob("highway", {{"Type of unit (1=CROWN", "2"},
                                {"Type of Struct (1=MONOLITHIC", "2"},
                                {"Number of design lanes", "2"},
                                {"Type of LL distrn (1=CODE", "2"},
                                {"Veskaro height (base-u/s) m", "1.8"},
                                {"Length (trans to traffic) m", "4.0"},
                                {"Width  (inside of legs)   m", "2.4"},
                                {"Width at bottom of leg", "200.0"},
                                {"Thickness of leg ", "200.0"},
                                {"Width at top of leg", "200.0"},
                                {"Thickness of top slab", "200.0"},
                                {"Thickns of dropin panel", "200.0"},
                                {"Number of nodes along base", "17"},
                                {"Number of nodes along legs", "7"},
                                {"Number of nodes along slab", "9"},
                                {"No. of constrn fill layers", "2"},
                                {"Construction layer thickness (m)", "1.0"},
                                {"Depth of fill (m)", depth}}) {
    std::ofstream(dir / "vehicles" / "HV2.LOD", std::ios::binary) << kHeavy;
    std::vector<std::string> lines = vk::test::lines_of(work());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] == " User vehicle #2") lines[i + 1] = ".\\vehicles\\HV2.LOD";
      if (lines[i] == " Multiple fill flags (TOVRA only)" && !range.empty()) lines[i + 1] = " 1 " + range;
    }
    write(lines);
  }
  // report.csv after `args`: node -> {M-, M+, V-, V+}.
  std::map<int, std::vector<double>> results(const std::vector<std::string>& args, Ran* ran = nullptr) const {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    if (ran) *ran = r;
    std::map<int, std::vector<double>> rows;
    std::istringstream in(slurp(dir / "jobs" / "report.csv"));
    for (std::string line; std::getline(in, line);) {
      std::vector<double> v;
      std::istringstream f(line);
      std::string field;
      int node = 0;
      bool numeric = true;
      for (int k = 0; std::getline(f, field, ','); ++k) {
        char* end = nullptr;
        const double x = std::strtod(field.c_str(), &end);
        if (end == field.c_str()) numeric = false;
        if (k == 0) node = static_cast<int>(x);
        else v.push_back(x);
      }
      if (numeric && v.size() == 4) rows[node] = v;
    }
    return rows;
  }
};

// The envelope over depths of an entry: a minimum (hogging, or the
// shear's negative side) is the least of the depths' and never above 0, a
// maximum the largest and never below 0.
double over_depths(const std::vector<double>& v, bool minimum) {
  return minimum ? std::min(0.0, *std::min_element(v.begin(), v.end()))
                 : std::max(0.0, *std::max_element(v.begin(), v.end()));
}

// The slab's nodes 9 (left pin) to 17 (right pin) along the span, from the
// deck's coordinates, and the member loads of every loading whose title
// starts with `title` as (intensity kN/m, from, to) along the span.
struct SlabLoads {
  std::map<int, double> x;
  std::vector<std::vector<std::array<double, 3>>> loadings;
};

SlabLoads slab_loads(const std::string& deck, const std::string& title) {
  SlabLoads s;
  std::istringstream in(deck);
  std::vector<std::array<double, 3>>* current = nullptr;
  bool coordinates = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(" NODE COORDINATES", 0) == 0) { coordinates = true; continue; }
    if (line.rfind(" SUPPORTS", 0) == 0) coordinates = false;
    if (coordinates) {
      std::istringstream f(line);
      int n = 0;
      double x = 0, y = 0;
      if (f >> n >> x >> y && n >= 9 && n <= 17) s.x[n] = x;
      continue;
    }
    if (line.rfind(" LOADING", 0) == 0) {
      current = nullptr;
      if (line.find(title) == 9) current = &s.loadings.emplace_back();
      continue;
    }
    if (!current || line.find("FORCE Y TRAPE") == std::string::npos) continue;
    std::istringstream f(line);
    int member = 0;
    std::string force, y, trape;
    double w1 = 0, w2 = 0, a = 0, b = 0;
    f >> member >> force >> y >> trape >> w1 >> w2 >> a >> b;
    EXPECT_EQ(w1, w2) << line;
    // Member m runs from node m to node m + 1 along the slab.
    current->push_back({-w1, s.x.at(member) + a, s.x.at(member) + b});
  }
  return s;
}

// The simple span's sagging moment at x under the loads.
double simple_moment(const std::vector<std::array<double, 3>>& loads, double span, double x) {
  double total = 0, about_left = 0, left_of_x = 0;
  for (const auto& [w, a, b] : loads) {
    total += w * (b - a);
    about_left += w * (b - a) * (a + b) / 2;
    const double e = std::min(b, x);
    if (a < x) left_of_x += w * (e - a) * (x - (a + e) / 2);
  }
  return (total - about_left / span) * x - left_of_x;
}

// Every depth of the range 0.1 to 1.5 m by 0.2 reaches the envelope: the
// range's envelope 5 (1.2 DL + 1.25 FILL + 1.5 HEP + 1.5 the HLP and user
// vehicles, the heavy vehicle #2 governing the slab) at the slab's
// midspan, a leg and the base equals the extreme of the eight depths run
// one by one.  The depths below the Boussinesq cells' spacing (a sixth of
// the 4.0 m unit, 0.667 m: 0.1, 0.3 and 0.5 m) spread the wheels by the
// pyramid rule, the deeper by cells, and the run says so once.  (Entry by
// entry: the leg's section never sags, the slab's midspan never hogs.)
TEST(DropOnRangeTool, EachDepthOfTheRangeReachesTheEnvelope) {
  const Unit range("1.0", "0.1 1.5 0.2");
  Ran ran;
  const auto whole = range.results({"--case", "15", "--envelope", "5"}, &ran);
  EXPECT_EQ(vk::test::count(ran.out + ran.err, "Wheel distribution: Fill shallower than 0.667 m"), 1) << ran.err;
  std::map<int, std::vector<double>> by_node;  // node -> values over the depths, in the order below
  for (const char* depth : {"0.1", "0.3", "0.5", "0.7", "0.9", "1.1", "1.3", "1.5"}) {
    SCOPED_TRACE(depth);
    const Unit one(depth);
    const auto r = one.results({"--case", "15", "--envelope", "5"});
    for (int node : {3, 13, 35}) {
      by_node[node * 10 + 0].push_back(r.at(node)[0]);
      by_node[node * 10 + 1].push_back(r.at(node)[1]);
    }
    by_node[100].push_back(r.at(10)[2]);
    const std::string deck = slurp(one.dir / "VESKTEMP.ZEL");
    const std::size_t at = deck.find("LOADING - Extra vehicle #1");
    ASSERT_NE(at, std::string::npos);
    const bool thin = std::atof(depth) < 0.667;
    EXPECT_EQ(deck.substr(at, 400).find("Fill too thin for Boussinesq cells") != std::string::npos, thin);
  }
  for (int node : {3, 13, 35})
    for (int j : {0, 1}) {
      SCOPED_TRACE(node * 10 + j);
      const double e = over_depths(by_node.at(node * 10 + j), j == 0);
      EXPECT_NEAR(whole.at(node)[static_cast<std::size_t>(j)], e, 1e-4 * std::max(1.0, std::abs(e)));
    }
  const double v = over_depths(by_node.at(100), true);
  EXPECT_NEAR(whole.at(10)[2], v, 1e-4 * std::abs(v));
  // Not the deepest depth alone: the base hogs at midspan only under the
  // thinnest fill, and the slab's end shear is largest under 0.7 m, the
  // first depth on cells.
  EXPECT_LT(whole.at(35)[0], 0.0);
  EXPECT_GT(by_node.at(350).back(), 0.0);
  const std::vector<double>& shear = by_node.at(100);
  EXPECT_EQ(std::min_element(shear.begin(), shear.end()) - shear.begin(), 3);
}

// Under 0.1 m of fill the heavy vehicle's pads spread by the pyramid rule
// at the ultimate spread factor 1.15: 0.2 + 1.15 x 0.1 = 0.315 m along the
// span, both wheels of an axle on the 4.0 m unit, the fixed impact factor
// 1.1 of the user vehicles: 250 x 1.1 / 0.315 = 873.016 kN/m on every card.
// Case 22's sagging at each slab node is the largest simple-span moment of
// its loadings and their mirror images, and envelope 5 takes it at 1.5 on
// the dead load (0.2 x 4.0 x 25 = 20 kN/m, 20 x 2.6^2 / 8 = 16.9 kNm at
// midspan) and the fill at their factors: the earth pressure on the legs
// bends no pinned slab.
TEST(DropOnRangeTool, TheUserVehicleLoadsTheSlabAsTheHandGivesAndReachesTheEnvelope) {
  const Unit unit("0.1");
  const auto heavy = unit.results({"--case", "22"});
  const SlabLoads s = slab_loads(slurp(unit.dir / "VESKTEMP.ZEL"), "- Extra vehicle #1");
  ASSERT_EQ(s.x.size(), 9u);
  ASSERT_FALSE(s.loadings.empty());
  const double span = s.x.at(17) - s.x.at(9);
  EXPECT_NEAR(span, 2.6, 1e-6);
  const double intensity = 250.0 * 1.1 / (0.2 + 1.15 * 0.1);
  for (const auto& loading : s.loadings)
    for (const auto& card : loading) EXPECT_NEAR(card[0], intensity, 1e-3);
  for (int node = 10; node <= 16; ++node) {
    SCOPED_TRACE(node);
    const double x = s.x.at(node) - s.x.at(9);
    double most = 0;
    for (const auto& loading : s.loadings)
      most = std::max({most, simple_moment(loading, span, x), simple_moment(loading, span, span - x)});
    EXPECT_NEAR(heavy.at(node)[1], most, 1e-3 * most);
  }
  const auto dead = unit.results({"--case", "1"});
  EXPECT_NEAR(dead.at(13)[1], 20.0 * span * span / 8.0, 1e-3);
  const auto fill = unit.results({"--case", "2"});
  const auto hlp = unit.results({"--case", "7"});
  EXPECT_GT(heavy.at(13)[1], 2.0 * hlp.at(13)[1]);  // vehicle #2 governs the HLP envelope
  const auto env = unit.results({"--case", "15", "--envelope", "5"});
  const double hand = 1.2 * dead.at(13)[1] + 1.25 * fill.at(13)[1] + 1.5 * heavy.at(13)[1];
  EXPECT_NEAR(env.at(13)[1], hand, 1e-3 * hand);
}

// A construction stage's envelope is its five cases at the panel's factors
// (1.2 DL, 1.7 FILL, 1.7 HEP, 2.0 on the heavier of T44 and W8, 2.0 LLS):
// each case taken alone through the panel's factors, then combined by
// hand, at the slab's midspan and a leg's section, for the stage on half
// the fill and the stage on all of it.
TEST(DropOnRangeTool, AStagesEnvelopeIsItsCasesAtThePanelsFactors) {
  const Unit unit("0.5");
  const double factor[] = {1.2, 1.7, 1.7, 2.0, 2.0, 2.0};
  for (const char* stage : {"2", "3"}) {
    SCOPED_TRACE(stage);
    std::vector<std::map<int, std::vector<double>>> alone;
    for (int k = 0; k < 6; ++k) {
      std::string f;
      for (int j = 0; j < 6; ++j) f += std::string(j ? "," : "") + (j == k ? "1" : "0");
      alone.push_back(unit.results({"--case", "8", "--stage", stage, "--stage-factors", f}));
    }
    const auto env = unit.results({"--case", "8", "--stage", stage});
    for (int node : {3, 13}) {
      for (std::size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(node * 10 + static_cast<int>(j));
        const bool low = j % 2 == 0;
        double hand = 0;
        for (int k : {0, 1, 2, 5}) hand += factor[k] * alone[static_cast<std::size_t>(k)].at(node)[j];
        const double t44 = factor[3] * alone[3].at(node)[j], w8 = factor[4] * alone[4].at(node)[j];
        hand += low ? std::min(t44, w8) : std::max(t44, w8);
        EXPECT_NEAR(env.at(node)[j], hand, 1e-3 * std::max(1.0, std::abs(hand)));
      }
    }
  }
}

}  // namespace
