// The engine deck: card forms checked column by column against values
// worked out by hand, the order and count of the loadings, supports of each
// unit type, and the refusal of values that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "base/fortran.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "jobs.hpp"
#include "model/critilocset.hpp"
#include "model/deck_loads.hpp"
#include "model/leg_profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "platform/host.hpp"
#include "records/getpre.hpp"
#include "shell/messages.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// Every deck is written in a start-in directory holding the vehicle
// library, as the program runs.
class DeckCards : public testing::Test {
 protected:
  DeckCards() { dir.install_data(); }
  test::TempDir dir;
};

std::vector<std::string> build_deck() {
  test::library_vehicles();
  EXPECT_TRUE(setnum(vesint.unit_type));
  critilocset();
  EXPECT_TRUE(setcam(vesint.unit_type));
  EXPECT_TRUE(setpro(vesint.unit_type));
  return write_deck(vesint.unit_type, vesrel.fill_depth).lines();
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Lines after the first title line that reads `title` (trailing blanks
// aside) up to the next LOADING line.
std::vector<std::string> loading(const std::vector<std::string>& lines, const std::string& title) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return rtrim(l) == title; });
  std::vector<std::string> out;
  if (it == lines.end()) return out;
  for (++it; it != lines.end() && it->rfind(" LOADING", 0) != 0; ++it) out.push_back(*it);
  return out;
}

// The node cards of a deck: node i's coordinates at i - 1.
std::vector<std::pair<double, double>> node_cards(const std::vector<std::string>& d) {
  std::vector<std::pair<double, double>> xy;
  auto it = std::find(d.begin(), d.end(), " NODE COORDINATES");
  if (it == d.end()) return xy;
  for (++it; it != d.end(); ++it) {
    int n = 0;
    double x = 0.0, y = 0.0;
    if (std::sscanf(it->c_str(), "%d %lf %lf", &n, &x, &y) != 3) break;
    xy.emplace_back(x, y);
  }
  return xy;
}

std::vector<std::string> titles(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(" LOADING", 0) == 0) out.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
  return out;
}

// A vehicle's further position, found for a slab section or a point of the
// legs or base.
bool further_position(const std::string& title) {
  for (const char* what : {"Max SHEAR at ", "Max SAGGING at ", "Max HOGGING at ", "Max REVERSE SHEAR at ",
                           "Max +SHEAR at node ", "Max +MOMENT at node ", "Max -MOMENT at node ", "Max -SHEAR at node "})
    if (title.find(what) != std::string::npos) return true;
  return false;
}

// A title's base (before its position text), without its running label.
std::string vehicle_base(const std::string& title, std::size_t position) {
  std::string base(rtrim(title.substr(0, position)));
  if (base.size() > 9 && std::isdigit(static_cast<unsigned char>(base[9]))) base.erase(9, base.find(' ', 9) - 9 + 1);
  return base;
}

// The titles without the vehicles' further positions; each further position
// must follow its vehicle's positions, under the vehicle's own title.
std::vector<std::string> three_positions(const std::vector<std::string>& t) {
  std::vector<std::string> out;
  std::string vehicle;
  for (const auto& title : t) {
    if (!further_position(title)) {
      out.push_back(title);
      const auto at = title.find("Positioned for Max");
      vehicle = at == std::string::npos ? "" : vehicle_base(title, at);
      continue;
    }
    EXPECT_FALSE(vehicle.empty()) << title;
    EXPECT_EQ(vehicle_base(title, title.find("Max ")), vehicle) << title;
  }
  return out;
}

int label_of(const std::string& title) { return std::atoi(title.c_str() + 9); }

TEST_F(DeckCards, CrownOfTheWorkedExample) {
  test::ScriptedUi ui;
  test::crown_job();
  const auto d = build_deck();
  EXPECT_TRUE(has(d, " NUMBER OF NODES     23"));
  EXPECT_TRUE(has(d, " NUMBER OF MEMBERS     22"));
  // 3M + 46s + 116a + 234 with M = 22, s = 10, a = 6.
  // The 59 loadings and the vehicles' further positions.
  const int loadings = static_cast<int>(deck_loading_order().size());
  EXPECT_GT(loadings, 59);
  EXPECT_EQ(static_cast<int>(titles(d).size()), loadings);
  char count[64];
  std::snprintf(count, sizeof count, " NUMBER OF LOADINGS  %5d TOTAL CASES   1456", loadings);
  EXPECT_TRUE(has(d, count));
  // Node 10, moved onto the slab critical section at 0.454 - 0.1.
  EXPECT_TRUE(has(d, "  10  0.3540  1.3000"));
  EXPECT_TRUE(has(d, "    1 XS YS"));
  EXPECT_TRUE(has(d, "   23 XS YS"));
  EXPECT_TRUE(has(d, " 1 TO   22 FORCE Y BODYFORCE -0.240E+02"));
  EXPECT_TRUE(has(d, " 1 TO   22 FORCE X BODYFORCE  0.240E+02"));

  // Loading 2: (tleg + W)/W = 2/1.8; embankment, compacted: Fe = 1 + 0.2 x
  // 1.0 / 2.2 below the cap 1.15; 1.1111 x 1.0909 = 1.2121 on every slab
  // member, each to its end.
  const auto top = loading(d, " LOADING 2 Unit Load on Top Factored by (wc+tleg)/wc");
  EXPECT_TRUE(has(top, " * Installation in an embankment"));
  EXPECT_TRUE(has(top, " * Compacted fill"));
  EXPECT_TRUE(has(top, "    7 FORCE Y TRAPE    -1.2121    -1.2121     0.0000     0.1000 "));
  EXPECT_TRUE(has(top, "    9 FORCE Y TRAPE    -1.2121    -1.2121     0.0000     0.1540 "));
  EXPECT_EQ(std::count_if(top.begin(), top.end(), [](const std::string& l) { return l.find("TRAPE") != l.npos; }),
            10);
  // Loading 3: the triangle falls from 1 at the foot to 0 at 1.3 m; node 2
  // sits at 0.154 after the move.
  const auto tri = loading(d, " LOADING 3 Unit Triangle Load on Left Side");
  EXPECT_TRUE(has(tri, "    1 FORCE Y TRAPE    -1.0000    -0.8815     0.0000     0.1540 "));
  EXPECT_TRUE(has(tri, "    2 FORCE Y TRAPE    -0.8815    -0.5962     0.0000     0.3710 "));

  // The first member carries the taper and the modulus on three lines.
  auto m1 = std::find_if(d.begin(), d.end(), [](const std::string& l) { return l.rfind("    1   1   2", 0) == 0; });
  ASSERT_NE(m1, d.end());
  EXPECT_EQ(m1->substr(13, 18), " TAPERED START AX ");
  EXPECT_EQ((m1 + 2)->substr(0, 31), std::string(24, ' ') + "E 30E6 ");

  // Every vehicle loading names its file and carries its wheel cards.
  for (const char* title : {" LOADING T44 Load            Positioned for Max F.E.M",
                            " LOADING W80 Load            Positioned for Max SHEAR"}) {
    SCOPED_TRACE(title);
    const auto v = loading(d, title);
    EXPECT_TRUE(has(v, " MEMBER LOADS GLOBAL"));
    EXPECT_TRUE(has(v, " * Optimised Position of Moving load"));
    EXPECT_GT(std::count_if(v.begin(), v.end(), [](const std::string& l) { return l.find("TRAPE") != l.npos; }),
              0);
    for (const auto& l : v) EXPECT_EQ(l.find("not applied"), std::string::npos) << l;
  }
}

// The fill over a unit weighs on its top slab over the unit's outer width
// W + 2 tt (tt the leg's thickness where the slab meets it): the slab
// spans W + t between the legs' centre lines and loading 2 puts (W + t)/W
// times the fill on it, (W + t)^2 / W in all.  A crown's slab meets its
// legs at their thickness at the fillet: with a 300 x 100 mm haunch on the
// 200 mm legs of the 1.8 m crown that is 300 mm, (1.8 + 0.3)/1.8 = 1.1667,
// 2.45 m of fill on its 2.1 m span where 2.4 m stands over it (the foot's
// 200 mm gave 1.1111, 2.333 m).  Legs thicker at the foot keep the foot's
// thickness (more than the slab needs); a U's drop-on slab rests on the
// legs' free ends, 200 mm, and spans 1.8 + 0.6 - 0.2 = 2.2 m: 1.1111,
// 2.444 m; a box's walls are 200 mm throughout.
TEST_F(DeckCards, TheFillOnTheSlabIsNeverLessThanTheSoilOverTheUnit) {
  struct C {
    const char* unit;
    void (*job)();
    float foot, at_fillet, haunch;  // leg thicknesses and haunch width, mm
    double fac, outer;             // (W + t)/W, and the unit's outer width, m
  } const cases[] = {
      {"crown with a haunch", [] { test::crown_job(); }, 200.0f, 300.0f, 100.0f, 2.1 / 1.8, 2.4},
      {"crown on a base slab with a haunch", [] { test::u_job(1); }, 200.0f, 300.0f, 100.0f, 2.1 / 1.8, 2.4},
      {"crown with legs thicker at the fillet", [] { test::crown_job(); }, 200.0f, 260.0f, 0.0f, 2.06 / 1.8, 2.32},
      {"crown with legs thicker at the foot", [] { test::crown_job(); }, 300.0f, 200.0f, 0.0f, 2.1 / 1.8, 2.2},
      {"U with a drop-on slab and a haunch", [] { test::u_job(0); }, 200.0f, 300.0f, 100.0f, 2.0 / 1.8, 2.4},
      {"crown without a haunch", [] { test::crown_job(); }, 200.0f, 200.0f, 0.0f, 2.0 / 1.8, 2.2},
      {"box", [] { test::box_job(); }, 200.0f, 200.0f, 0.0f, 2.0 / 1.8, 2.2},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    test::ScriptedUi ui;
    c.job();
    vesrel.leg_thickness = vesrel.leg_thickness_bottom = c.foot;
    vesrel.leg_thickness_top = c.at_fillet;
    vesrel.haunch_width = c.haunch;
    vesrel.haunch_height = c.haunch > 0.0f ? 300.0f : 0.0f;
    const auto top = loading(build_deck(), " LOADING 2 Unit Load on Top Factored by (wc+tleg)/wc");
    double fac = 0.0, fe = 0.0, total = 0.0;
    for (const auto& l : top) {
      if (l.rfind(" * Factor fac = ", 0) == 0) fac = std::atof(l.c_str() + 16);
      if (l.rfind(" * factor Fe = ", 0) == 0) fe = std::atof(l.c_str() + 15);
      int member = 0;
      char force[8], axis[4], kind[8];
      double w1 = 0.0, w2 = 0.0, from = 0.0, to = 0.0;
      if (std::sscanf(l.c_str(), "%d %7s %3s %7s %lf %lf %lf %lf", &member, force, axis, kind, &w1, &w2, &from, &to) ==
          8)
        total -= 0.5 * (w1 + w2) * (to - from);
    }
    EXPECT_NEAR(fac, c.fac, 1e-5);
    ASSERT_GT(fe, 0.0);
    EXPECT_GE(total / fe, c.outer - 1e-3);
  }
}

TEST_F(DeckCards, LoadingOrderWithoutConstruction) {
  test::crown_job();
  const auto all = titles(build_deck());
  EXPECT_EQ(all.size(), deck_loading_order().size());
  const auto t = three_positions(all);
  ASSERT_EQ(t.size(), 59u);
  std::vector<std::string> expected = {" LOADING 1 Dead Load", " LOADING 2 Unit Load on Top Factored by (wc+tleg)/wc",
                                       " LOADING 3 Unit Triangle Load on Left Side",
                                       " LOADING 4 Unit Rectangle Load on Left Side"};
  const char* pos[] = {"Positioned for Max F.E.M", "Positioned for Max S.S.M", "Positioned for Max SHEAR"};
  auto three = [&](std::string base) {
    base.resize(28, ' ');
    for (const char* p : pos) expected.push_back(" " + base + p);
  };
  three("LOADING T44 Load");
  three("LOADING W80 Load");
  three("LOADING HLP Load");
  expected.push_back(" LOADING 14 Transportation Load");
  for (int k = 1; k <= 10; ++k) expected.push_back(" LOADING 15 Test Loads " + std::to_string(k));
  three("LOADING M16N1.LOD");
  three("LOADING S16N1.LOD");
  expected.push_back(" LOADING 25 horizontal earth pressure in service");
  expected.push_back(" LOADING 26 horizontal T44 traffic pressure");
  expected.push_back(" LOADING 27 horizontal HLP/U traffic pressure");
  expected.push_back(" LOADING 28 horizontal M1600 traffic pressure");
  expected.push_back(" LOADING 29 horizontal S1600 traffic pressure");
  for (int k = 30; k <= 39; ++k) expected.push_back(" LOADING " + std::to_string(k) + " Unit segment pressure");
  three("LOADING - Extra vehicle #1");
  three("LOADING - Extra vehicle #2");
  three("LOADING - Table G4");
  three("LOADING - A160 axle");
  expected.push_back(" LOADING 40 horizontal W80 traffic pressure");
  expected.push_back(" LOADING 41 horizontal A160 traffic pressure");
  EXPECT_EQ(t, expected);
}

TEST_F(DeckCards, ConstructionStepsAndLabels) {
  struct C {
    float code;
    int layers;
    int loadings;
    std::string first_construction, last_label_title;
  };
  const C cases[] = {
      {1.0f, 2, 83, " LOADING 25 Construction Load Fill 0.00 ", " LOADING 65 horizontal A160 traffic pressure"},
      {1.0f, -2, 77, " LOADING 25 Construction Load Fill 0.50 ", " LOADING 59 horizontal A160 traffic pressure"},
      {2.5f, 0, 64, " LOADING 25 Construction Load Fill 0.00 ", " LOADING 46 horizontal A160 traffic pressure"},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.layers);
    test::crown_job();
    vesrel.construction_layer_thickness() = c.code;
    vesint.construction_layers = c.layers;
    const auto d = build_deck();
    const auto t = titles(d);
    // Each further construction position takes a label of its own.
    const auto further = std::count_if(t.begin(), t.end(), further_position);
    const auto further_construction = std::count_if(t.begin(), t.end(), [](const std::string& l) {
      return further_position(l) && l.find("Construction Load") != l.npos;
    });
    EXPECT_EQ(static_cast<int>(t.size()), c.loadings + further);
    EXPECT_EQ(static_cast<int>(three_positions(t).size()), c.loadings);
    auto first = std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.find("Construction") != l.npos; });
    ASSERT_NE(first, t.end());
    EXPECT_EQ(first->substr(0, 40), c.first_construction);
    EXPECT_EQ(first->substr(41), "Positioned for Max F.E.M");
    EXPECT_EQ(t.back().substr(t.back().find(' ', 9)), c.last_label_title.substr(c.last_label_title.find(' ', 9)));
    EXPECT_EQ(label_of(t.back()), label_of(c.last_label_title) + further_construction);
    // Earth and traffic pressures at every fill step, the zero fill included.
    const int steps = (c.layers < 0 ? -c.layers : c.layers) + 1;
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.find("earth load Fill") != l.npos; }),
              steps);
    EXPECT_EQ(std::count_if(t.begin(), t.end(),
                            [](const std::string& l) { return l.find("traffic load Fill  0.00") != l.npos ||
                                                              l.find("traffic load Fill 0.00") != l.npos; }),
              1);
    EXPECT_DOUBLE_EQ(vesrel.fill_depth, 1.0);
  }
}

// A stage's construction, earth and traffic loadings name one depth, the
// one its profiles were computed for: 0.105 m in three layers puts the last
// stage at 3 x (0.105 / 3), a hair above 0.105, so "0.11" in every title.
TEST_F(DeckCards, EveryTitleOfAStageNamesTheStageDepth) {
  test::crown_job();
  vesrel.fill_depth = 0.105f;
  vesrel.construction_layer_thickness() = 1.0f;
  vesint.construction_layers = 3;
  const auto t = three_positions(titles(build_deck()));
  const auto named = [&](const std::string& what, const std::string& fill) {
    return std::count_if(t.begin(), t.end(), [&](const std::string& l) {
      return l.find(what + " Fill " + fill) != l.npos;
    });
  };
  for (const char* fill : {"0.00", "0.04", "0.07", "0.11"}) {
    SCOPED_TRACE(fill);
    EXPECT_EQ(named("Construction Load", fill), 6);
    EXPECT_EQ(named("horizontal earth load", fill), 1);
    EXPECT_EQ(named("horizontal traffic load", fill), 1);
  }
}

TEST_F(DeckCards, BoxSpringsCarryTheSubgradeOverTheBase) {
  test::box_job();
  const auto d = build_deck();
  // k = 1000 L ks = 60000 kN/m per m; base W + tk = 2.0 m.
  double sum = 0;
  int springs = 0;
  for (const auto& l : d) {
    if (l.size() == 21 && (l.substr(5, 6) == " XS KY" || l.substr(5, 6) == "    KY")) {
      const auto v = fio::parse_real(l.substr(12));
      ASSERT_TRUE(v.has_value()) << l;
      sum += *v;
      ++springs;
    }
  }
  // node 1, the right corner and the base nodes from it to node n (nb + 2)
  EXPECT_EQ(springs, 2 + 9);
  EXPECT_NEAR(sum, 60000.0 * 2.0, 60000.0 * 2.0 * 0.005);
  EXPECT_TRUE(has(d, "    1 XS KY 0.300E+04"));  // 0.5 k tk/2
  EXPECT_FALSE(has(d, " MEMBER RELEASE"));
}

// Every base node of a unit on the ground carries the subgrade over its
// tributary length where it stands: half the distance to each base
// neighbour, read from the deck's own node cards; k = 1000 L ks = 60000
// kN/m per m.  The base runs from the right foot se(4) through n to node 1.
TEST_F(DeckCards, BaseSpringsOverTheNodesTributaryLengths) {
  for (int unit : {3, 2, -2}) {
    SCOPED_TRACE(unit);
    if (unit == 3) test::box_job();
    else test::u_job(unit == -2 ? 1 : 0);
    const auto d = build_deck();
    std::vector<double> x(1, 0.0);
    std::map<int, double> spring;
    bool nodes = false;
    for (const auto& l : d) {
      if (l == " NODE COORDINATES") nodes = true;
      else if (l == " SUPPORTS") nodes = false;
      else if (nodes) x.push_back(std::stod(l.substr(4, 8)));
      if (l.size() == 21 && (l.substr(5, 6) == " XS KY" || l.substr(5, 6) == "    KY"))
        spring[std::stoi(l.substr(1, 4))] = std::stod(l.substr(11));
    }
    const int n = vesint.total_nodes, se4 = vesnum.side_end(4);
    ASSERT_EQ(static_cast<int>(x.size()), n + 1);
    x.push_back(x[1]);  // node n + 1 repeats node 1
    ASSERT_EQ(static_cast<int>(spring.size()), n - se4 + 2);
    const auto tributary = [&](int i) {
      if (i == 1) return 0.5 * (x[static_cast<std::size_t>(n)] - x[1]);
      if (i == se4) return 0.5 * (x[static_cast<std::size_t>(se4)] - x[static_cast<std::size_t>(se4 + 1)]);
      return 0.5 * (x[static_cast<std::size_t>(i - 1)] - x[static_cast<std::size_t>(i + 1)]);
    };
    double total = 0;
    for (const auto& [node, k] : spring) {
      // E10.3 keeps three digits: within half of the third.
      const double want = 60000.0 * tributary(node);
      EXPECT_NEAR(k, want, 0.5001 * std::pow(10.0, std::ceil(std::log10(want)) - 3.0)) << node;
      total += k;
    }
    // The base's length from foot to foot, 2.0 m between the legs' centre lines.
    EXPECT_NEAR(total, 60000.0 * (x[static_cast<std::size_t>(se4)] - x[1]), 0.002 * 60000.0 * 2.0);
    EXPECT_NEAR(x[static_cast<std::size_t>(se4)] - x[1], 2.0, 1e-4);
  }
}

TEST_F(DeckCards, PinJointedBoxReleasesTheSlabAndRestrainsSway) {
  test::pin_job();
  const auto d = build_deck();
  EXPECT_TRUE(has(d, "    1 XS YS"));
  EXPECT_TRUE(has(d, "   12 XS YS"));
  EXPECT_TRUE(has(d, "    4 XS"));
  auto rel = std::find(d.begin(), d.end(), " MEMBER RELEASE");
  ASSERT_NE(rel, d.end());
  EXPECT_EQ(*(rel + 1), "    4 START MOMENT Z");
  EXPECT_EQ(*(rel + 2), "    9 START MOMENT Z");
}

// A pin-jointed box's slab spans between its legs' centre lines, W + tk =
// 1.8 + 0.2 = 2.0 m, where its nodes stand; the width at the top of the
// leg is none of its dimensions (its dialog hides it), and a value kept
// from another unit changes nothing: neither the span the vehicles are
// searched on nor any card of the deck.
TEST_F(DeckCards, PinJointedBoxSlabSpansBetweenTheLegsWhateverTheHiddenLegTop) {
  test::pin_job();
  const auto own = build_deck();
  EXPECT_NEAR(getpre.slab_span, 2.0f, 1e-6f);
  EXPECT_NEAR(test::node_x(vesnum.side_end(3)), 2.0f, 1e-6f);
  test::pin_job();
  vesrel.leg_thickness_top = 300.0f;  // kept from a crown with thicker leg tops
  const auto kept = build_deck();
  EXPECT_NEAR(getpre.slab_span, 2.0f, 1e-6f);
  ASSERT_EQ(kept.size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(kept[i], own[i]) << "line " << i + 1;
}

TEST_F(DeckCards, UnitsOnABaseReleaseTheirLooseSlab) {
  for (int alternate : {0, 1}) {
    test::u_job(alternate);
    const auto d = build_deck();
    auto rel = std::find(d.begin(), d.end(), " MEMBER RELEASE");
    ASSERT_NE(rel, d.end());
    const int a = alternate == 1 ? 1 : vesnum.side_end(2);
    const int b = alternate == 1 ? vesnum.side_end(4) : vesnum.side_end(3);
    EXPECT_EQ(*(rel + 1), " " + fio::i(a, 4) + " START MOMENT Z");
    EXPECT_EQ(*(rel + 2), " " + fio::i(b, 4) + " START MOMENT Z");
    EXPECT_EQ(three_positions(titles(d)).size(), 59u);
  }
}

// Test loads group 1 of the job: 10 kN on the left leg at `left` (a height
// above the base), 20 kN on the slab at `slab` from the left leg's outer
// face (none where negative), 30 kN on the right leg at `right` (a
// height); the critical locations out of the way.
void set_test_loads(float left, float slab, float right) {
  vesrel.critical_location.fill(0.0f);
  vesrel.suppress_critical = 1;
  vesint.test_group_count(1) = slab < 0.0f ? 2 : 3;
  vesrel.test_group_force(1, 1) = 10.0f;
  vesrel.test_group_distance(1, 1) = left;
  if (slab >= 0.0f) {
    vesrel.test_group_force(4, 1) = 20.0f;
    vesrel.test_group_distance(4, 1) = slab;
  }
  vesrel.test_group_force(7, 1) = 30.0f;
  vesrel.test_group_distance(7, 1) = right;
}

TEST_F(DeckCards, TestLoadsLandOnTheMemberThatHoldsThem) {
  test::crown_job();
  // Left leg 0.5 m above the base: member 2 (0.2625 to 0.525).  Slab, 0.2
  // m from the outer face of the left leg: the first interior node (0.1
  // along the slab), so member 8 from its start.  Right leg at its foot:
  // the very end of the side, on no member.
  set_test_loads(0.5f, 0.2f, 0.0f);
  const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
  const std::vector<std::string> expected = {" MEMBER LOADS GLOBAL", " MEMBER LOADS",
                                             "    2 FORCE Y CONCE   -10.0000     0.2375 ",
                                             "    8 FORCE Y CONCE   -20.0000     0.0000 "};
  EXPECT_EQ(group, expected);
}

// A pin-jointed box's test loads land where they are asked: the slab's
// distance from the left leg's outer face, tk/2 = 0.1 m outside the slab's
// first node, and the legs' heights above the outer bottom, the frame's
// legs standing on the base slab (t = 0.2 m) and the right leg's side
// running down from the slab at H = 1.2 m above them (not from H + t/2).
// Legs at 0.4 m steps but for nodes 2 and 11 on the legs' mid-height
// (0.6 m), slab nodes 0.4 m apart but node 6 on the midspan (1.0 m).  A
// width at the top of the leg kept from a crown (300 mm) moves nothing.
TEST_F(DeckCards, PinJointedBoxTestLoadsLandWhereTheyAreAsked) {
  test::pin_job();
  vesrel.leg_thickness_top = 300.0f;
  // Left leg 0.5 m above the outer bottom, 0.3 m above the leg's foot:
  // member 1 (0 to 0.6) at 0.3.  Slab 0.7 m from the left leg's outer
  // face: 0.6 m from its centre line, member 5 (0.4 to 1.0) at 0.2.  Right
  // leg 0.5 m above the outer bottom: 1.4 - 0.5 = 0.9 m down from its top,
  // member 11 (0.6 to 1.2 down the side) at 0.3.
  set_test_loads(0.5f, 0.7f, 0.5f);
  const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
  const std::vector<std::string> expected = {" MEMBER LOADS GLOBAL", " MEMBER LOADS",
                                             "    1 FORCE Y CONCE   -10.0000     0.3000 ",
                                             "    5 FORCE Y CONCE   -20.0000     0.2000 ",
                                             "   11 FORCE Y CONCE   -30.0000     0.3000 "};
  EXPECT_EQ(group, expected);
}

// A leg's test load is typed as a height above the unit's outer bottom,
// where the picture draws it, and is applied there: the frame's legs stand
// above that bottom by 0 on a crown (its feet are the bottom), t/2 = 0.1 m
// on a U with a top slab and on a box (their base's centre line, the base
// t = 0.2 m thick), 0.2 m on a crown on a base slab (its feet on the base
// slab's top face, 200 mm thick) and t = 0.2 m on a pin-jointed box (its
// legs on the base slab).  The right leg's side runs down from its corner:
// H + t/2 = 1.3 m above the feet on a crown and a U, H + t = 1.4 m on a
// box, H = 1.2 m on a pin-jointed box.  The test jobs (H = 1.2 m, 150 mm
// fillets, 5 nodes a leg, a pin-jointed box's 4) put the leg nodes at side
// distances
//   crown, crown on base: 0, 0.2625, 0.525, 0.7875, 1.05, 1.2, 1.3 up the
//     left leg (members 1-6); 0, 0.1, 0.25, 0.5125, 0.775, 1.0375, 1.3
//     down the right (members 17-22);
//   U: 0, 0.1, 0.25, 0.5125, 0.775, 1.0375, 1.3 up the left (members 1-6);
//     0, 0.2625, 0.525, 0.7875, 1.05, 1.2, 1.3 down the right (13-18);
//   box: 0, 0.1, 0.25, 0.475, 0.7, 0.925, 1.15, 1.3, 1.4 on both legs
//     (members 1-8 and 19-26);
//   pin-jointed box: 0, 0.6, 0.8, 1.2 up the left (1-3); 0, 0.4, 0.6, 1.2
//     down the right (9-11).
// 10 kN on the left leg and 30 kN on the right, both typed 0.4 m above the
// outer bottom (0.5 m on the pin-jointed box).
TEST_F(DeckCards, LegTestLoadsStandAboveTheOuterBottom) {
  struct C {
    const char* unit;
    void (*job)();
    float typed;
    const char* left;   // the left leg's card
    const char* right;  // the right leg's card
  };
  const C cases[] = {
      // 0.4 up: member 2 at 0.4 - 0.2625; 1.3 - 0.4 = 0.9 down: member 21 at 0.9 - 0.775.
      {"crown", [] { test::crown_job(); }, 0.4f, "    2 FORCE Y CONCE   -10.0000     0.1375 ",
       "   21 FORCE Y CONCE   -30.0000     0.1250 "},
      // 0.3 up: member 3 at 0.3 - 0.25; 1.4 - 0.4 = 1.0 down: member 16 at 1.0 - 0.7875.
      {"U with a top slab", [] { test::u_job(0); }, 0.4f, "    3 FORCE Y CONCE   -10.0000     0.0500 ",
       "   16 FORCE Y CONCE   -30.0000     0.2125 "},
      // 0.2 up: member 1 at 0.2; 1.5 - 0.4 = 1.1 down: member 22 at 1.1 - 1.0375.
      {"crown on a base slab", [] { test::u_job(1); }, 0.4f, "    1 FORCE Y CONCE   -10.0000     0.2000 ",
       "   22 FORCE Y CONCE   -30.0000     0.0625 "},
      // 0.3 up: member 3 at 0.3 - 0.25; 1.5 - 0.4 = 1.1 down: member 24 at 1.1 - 0.925.
      {"box", [] { test::box_job(); }, 0.4f, "    3 FORCE Y CONCE   -10.0000     0.0500 ",
       "   24 FORCE Y CONCE   -30.0000     0.1750 "},
      // 0.3 up: member 1 at 0.3; 1.4 - 0.5 = 0.9 down: member 11 at 0.9 - 0.6.
      {"pin-jointed box", [] { test::pin_job(); }, 0.5f, "    1 FORCE Y CONCE   -10.0000     0.3000 ",
       "   11 FORCE Y CONCE   -30.0000     0.3000 "},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    c.job();
    set_test_loads(c.typed, -1.0f, c.typed);
    const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
    const std::vector<std::string> expected = {" MEMBER LOADS GLOBAL", " MEMBER LOADS", c.left, c.right};
    EXPECT_EQ(group, expected);
  }
}

// A leg load typed at the height the picture draws a leg node at (the
// node's height in the frame plus the feet's height above the outer
// bottom, 0, 0.1, 0.2, 0.1 and 0.2 m as above) lands on that node: its
// height, found from the card's member and distance along it, is the
// node's, on every node of both legs but the feet and the top corners.
TEST_F(DeckCards, LegTestLoadTypedAtADrawnNodeLandsOnIt) {
  struct C {
    const char* unit;
    void (*job)();
    double foot;
  };
  const C cases[] = {{"crown", [] { test::crown_job(); }, 0.0},
                     {"U with a top slab", [] { test::u_job(0); }, 0.1},
                     {"crown on a base slab", [] { test::u_job(1); }, 0.2},
                     {"box", [] { test::box_job(); }, 0.1},
                     {"pin-jointed box", [] { test::pin_job(); }, 0.2}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    c.job();
    set_test_loads(0.0f, -1.0f, 0.0f);
    ASSERT_TRUE(setnum(vesint.unit_type));
    critilocset();
    ASSERT_TRUE(setcam(vesint.unit_type));
    const auto& se = vesnum.side_end;
    std::vector<int> nodes;
    for (int i = 2; i < se(2); ++i) nodes.push_back(i);
    for (int i = se(3) + 1; i < se(4); ++i) nodes.push_back(i);
    ASSERT_GE(nodes.size(), 4u);
    for (const int node : nodes) {
      SCOPED_TRACE(node);
      const bool left = node < se(2);
      const double drawn = c.foot + test::node_y(node);
      set_test_loads(left ? static_cast<float>(drawn) : 0.0f, -1.0f, left ? 0.0f : static_cast<float>(drawn));
      vesrel.test_group_force(left ? 7 : 1, 1) = 0.0f;
      const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
      ASSERT_EQ(group.size(), 3u);
      int member = 0;
      char force[8], axis[4], kind[8];
      double load = 0.0, at = 0.0;
      ASSERT_EQ(std::sscanf(group[2].c_str(), "%d %7s %3s %7s %lf %lf", &member, force, axis, kind, &load, &at), 6);
      const int a = qvdatas.member_nodes(1, member), b = qvdatas.member_nodes(2, member);
      EXPECT_TRUE(a == node || b == node) << group[2];
      const double ya = qvdatas.node_xy(2, a), yb = qvdatas.node_xy(2, b);
      const double xa = qvdatas.node_xy(1, a), xb = qvdatas.node_xy(1, b);
      EXPECT_NEAR(ya + at * (yb - ya) / std::hypot(xb - xa, yb - ya), test::node_y(node), 1e-4);
    }
  }
}

// A test load the cards cannot put where it was typed is named, in the
// dialog's own words, in one notice of the run: the crown job (H = 1.2 m,
// slab 0.2 m, legs 0.2 m, W = 1.8 m) takes its left leg's loads at heights
// 0 up to, not including, H + t/2 = 1.3 m, its slab's from tl/2 = 0.1 m
// up to, not including, 0.1 + 2.0 = 2.1 m from the left leg's outer face,
// its right leg's above 0 up to 1.3 m.  Loads of group 3 are numbered 19
// to 27.  A load at a side's far end or past it gets no card; one before a
// side's start takes its mirror image: a leg height of -0.3 m is 0.3 m, a
// slab distance of 0.05 m is 0.2 - 0.05 = 0.15 m, a right-leg height of
// 1.5 m is 2 x 1.3 - 1.5 = 1.1 m.  A load of 0 gets neither card nor word.
// (A load typed at a side's very end is kept or left out as the sum of
// the side's lengths rounds; the loads past the ends here are clear of it.)
TEST_F(DeckCards, TestLoadsThatCannotStandWhereTypedAreSaid) {
  test::ScriptedUi ui;
  test::crown_job();
  vesrel.critical_location.fill(0.0f);
  vesrel.suppress_critical = 1;
  struct L {
    float force, distance;
    const char* said;  // the sentence of the notice, or none
  } const loads[9] = {
      {10.0f, 0.0f, nullptr},
      {12.0f, -0.3f,
       "Left Leg  #20 of group 3 (12.000 kN at -0.3000 m) lies beyond the left leg of the frame model, which "
       "takes heights above the base from 0.0000 m up to, not including, 1.3000 m: it is applied at its mirror "
       "image, 0.3000 m."},
      {15.0f, 1.35f,
       "Left Leg  #21 of group 3 (15.000 kN at 1.3500 m) lies beyond the left leg of the frame model, which "
       "takes heights above the base from 0.0000 m up to, not including, 1.3000 m: it is left out of the "
       "analysis."},
      {20.0f, 0.05f,
       "Top Slab  #22 of group 3 (20.000 kN at 0.0500 m) lies beyond the top slab of the frame model, which "
       "takes distances from the left leg's outer face from 0.1000 m up to, not including, 2.1000 m: it is "
       "applied at its mirror image, 0.1500 m."},
      {25.0f, 2.2f,
       "Top Slab  #23 of group 3 (25.000 kN at 2.2000 m) lies beyond the top slab of the frame model, which "
       "takes distances from the left leg's outer face from 0.1000 m up to, not including, 2.1000 m: it is "
       "left out of the analysis."},
      {0.0f, 5.0f, nullptr},
      {30.0f, 1.3f, nullptr},
      {35.0f, -0.1f,
       "Right Leg #26 of group 3 (35.000 kN at -0.1000 m) lies beyond the right leg of the frame model, which "
       "takes heights above the base from, not including, 0.0000 m up to 1.3000 m: it is left out of the "
       "analysis."},
      {40.0f, 1.5f,
       "Right Leg #27 of group 3 (40.000 kN at 1.5000 m) lies beyond the right leg of the frame model, which "
       "takes heights above the base from, not including, 0.0000 m up to 1.3000 m: it is applied at its mirror "
       "image, 1.1000 m."},
  };
  vesint.test_group_count(3) = 1;
  std::string said;
  for (int j = 1; j <= 9; ++j) {
    vesrel.test_group_force(j, 3) = loads[j - 1].force;
    vesrel.test_group_distance(j, 3) = loads[j - 1].distance;
    if (loads[j - 1].said) said.append(said.empty() ? "" : "  ").append(loads[j - 1].said);
  }
  const auto deck = build_deck();
  const auto group = loading(deck, " LOADING 15 Test Loads 3");
  // Five cards: the left leg's foot, the mirrored 0.3 m (member 2, 0.2625
  // to 0.525), the mirrored slab load 0.05 m along the slab (member 7, 0 to
  // 0.1), the right leg's top (member 17 from the corner, 0 to 0.1 down
  // the side) and its mirrored 0.2 m down the side (member 18 from 0.1).
  const std::vector<std::string> cards = {" MEMBER LOADS GLOBAL",
                                          " MEMBER LOADS",
                                          "    1 FORCE Y CONCE   -10.0000     0.0000 ",
                                          "    2 FORCE Y CONCE   -12.0000     0.0375 ",
                                          "    7 FORCE Y CONCE   -20.0000     0.0500 ",
                                          "   17 FORCE Y CONCE   -30.0000     0.0000 ",
                                          "   18 FORCE Y CONCE   -40.0000     0.1000 "};
  EXPECT_EQ(group, cards);
  EXPECT_EQ(vesnum.side_end(3), 17);
  std::vector<std::string> notices;
  for (const auto& m : ui.messages)
    if (m.kind == "info" && m.caption == "Test loads") notices.push_back(m.text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], said);
  // Every load where it was typed: no word.
  for (int j = 1; j <= 9; ++j) vesrel.test_group_force(j, 3) = 0.0f;
  vesrel.test_group_force(1, 3) = 10.0f;
  Deck d;
  EXPECT_TRUE(prooflo(d, vesint.unit_type, 3).empty());
}

// Leg loads the box's frame cannot take where typed are said in the same
// measure: its legs take heights above the outer bottom from the feet on
// the base's centre line, t/2 = 0.1 m, up to the slab's centre line,
// 0.1 + H + t = 1.5 m.  0.05 m on the left leg is 0.05 m below the feet,
// taken 0.05 m up the leg (member 1, 0 to 0.1), its mirror image 0.15 m;
// 1.55 m on the right leg is 0.05 m above its corner, taken 0.05 m down
// (member 19, 0 to 0.1), its mirror image 2 x 1.5 - 1.55 = 1.45 m; 1.6 m on
// the left leg is past its top and gets no card.
TEST_F(DeckCards, BoxLegLoadsOffTheFrameAreSaidAboveTheOuterBottom) {
  test::ScriptedUi ui;
  test::box_job();
  set_test_loads(0.05f, -1.0f, 1.55f);
  vesint.test_group_count(1) = 3;
  vesrel.test_group_force(2, 1) = 15.0f;
  vesrel.test_group_distance(2, 1) = 1.6f;
  const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
  const std::vector<std::string> cards = {" MEMBER LOADS GLOBAL", " MEMBER LOADS",
                                          "    1 FORCE Y CONCE   -10.0000     0.0500 ",
                                          "   19 FORCE Y CONCE   -30.0000     0.0500 "};
  EXPECT_EQ(group, cards);
  EXPECT_EQ(vesnum.side_end(3), 19);
  const std::string said =
      "Left Leg  # 1 of group 1 (10.000 kN at 0.0500 m) lies beyond the left leg of the frame model, which takes "
      "heights above the base from 0.1000 m up to, not including, 1.5000 m: it is applied at its mirror image, "
      "0.1500 m.  "
      "Left Leg  # 2 of group 1 (15.000 kN at 1.6000 m) lies beyond the left leg of the frame model, which takes "
      "heights above the base from 0.1000 m up to, not including, 1.5000 m: it is left out of the analysis.  "
      "Right Leg # 7 of group 1 (30.000 kN at 1.5500 m) lies beyond the right leg of the frame model, which takes "
      "heights above the base from, not including, 0.1000 m up to 1.5000 m: it is applied at its mirror image, "
      "1.4500 m.";
  std::vector<std::string> notices;
  for (const auto& m : ui.messages)
    if (m.kind == "info" && m.caption == "Test loads") notices.push_back(m.text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], said);
}

// A test load far past its leg is said with its force and distance as
// typed, however large within the dialog's bounds of 1E+12: 2^37 =
// 137438953472 (exact in single precision) needs 17 characters with its
// decimals.
TEST_F(DeckCards, ATestLoadFarOffTheFrameIsSaidWithItsNumbers) {
  test::ScriptedUi ui;
  test::crown_job();
  set_test_loads(0.5f, -1.0f, 0.5f);
  vesrel.test_group_force(2, 1) = -137438953472.0f;
  vesrel.test_group_distance(2, 1) = 137438953472.0f;
  const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
  ASSERT_EQ(group.size(), 4u);
  std::vector<std::string> notices;
  for (const auto& m : ui.messages)
    if (m.kind == "info" && m.caption == "Test loads") notices.push_back(m.text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0],
            "Left Leg  # 2 of group 1 (-137438953472.000 kN at 137438953472.0000 m) lies beyond the left leg of the "
            "frame model, which takes heights above the base from 0.0000 m up to, not including, 1.3000 m: it is "
            "left out of the analysis.");
}

// A test load whose card cannot hold it is refused naming the load as the
// dialog labels it, beside the member its card would have named: F10.4
// holds down to -9999.9999, so 10000 kN (written -10000.0000) does not fit,
// while -10000 kN (written 10000.0000) does.  The crown job's left leg takes
// 0.5 m on member 2.
TEST_F(DeckCards, ATestLoadNoCardCanHoldIsRefusedNamingIt) {
  test::crown_job();
  set_test_loads(0.5f, -1.0f, 0.5f);
  vesrel.test_group_force(1, 1) = -10000.0f;
  EXPECT_EQ(loading(build_deck(), " LOADING 15 Test Loads 1")[2], "    2 FORCE Y CONCE 10000.0000     0.2375 ");
  vesint.test_group_count(4) = 1;
  vesrel.test_group_force(1, 4) = 10000.0f;
  vesrel.test_group_distance(1, 4) = 0.5f;
  try {
    build_deck();
    ADD_FAILURE() << "the deck was written";
  } catch (const DeckValueError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The engine deck cannot be written: concentrated load on member 2 =  -0.100000E+05 does not fit its "
              "card field. The value is test load Left Leg  #28 of group 4 (10000.000 kN at 0.5000 m).");
  }
}

// A value no card holds that no nearer writer names (a vehicle's file, a
// test load) is refused naming what the user can change: a node's
// coordinate with the unit's height and width, a load's intensity with its
// loading and the unit's length, which multiplies the pressure.  The crown
// job 100 m long under 1 m of fill: the Table G4 pressure there, 140 kPa,
// is written as 140 x 100 = 14000 kN/m on the slab, -14000.0000 (11
// characters), which F10.4 does not hold (the same job 1 m long writes
// -140.0000).  Raised to 100 m, the crown's slab stands at 100 + 0.1 =
// 100.1 m, past the 99.9999 an F8.4 coordinate parted from the one before
// holds.
TEST_F(DeckCards, AValueNoCardHoldsNamesTheJobValueBehindIt) {
  struct C {
    float height, length;
    const char* head;
    const char* loading;
    const char* tail;
  };
  const C cases[] = {
      {1.2f, 100.0f, "intensity at the end of member ", "The value is a load of \"LOADING - Table G4 ",
       "\" on the unit's length of 100.000 m."},
      {100.0f, 1.0f, "y of node ", "",
       " The node stands where the unit's dimensions place it (height 100.000 m, width 1.800 m): a smaller unit "
       "fits the cards."},
  };
  for (const C& c : cases) {
    test::crown_job();
    vesrel.height = c.height;
    vesrel.unit_length = c.length;
    vesrel.fill_depth = 1.0f;
    try {
      build_deck();
      ADD_FAILURE() << "the deck was written at height " << c.height << " and length " << c.length;
    } catch (const DeckValueError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(std::string("The engine deck cannot be written: ") + c.head, 0), 0u) << what;
      EXPECT_NE(what.find(c.loading), std::string::npos) << what;
      ASSERT_GE(what.size(), std::string(c.tail).size()) << what;
      EXPECT_EQ(what.substr(what.size() - std::string(c.tail).size()), c.tail) << what;
    }
  }
  // The same job 1 m long: its G4 card's intensity is the pressure itself.
  test::crown_job();
  vesrel.unit_length = 1.0f;
  vesrel.fill_depth = 1.0f;
  const std::vector<std::string> lines = build_deck();
  bool g4 = false;
  for (const std::string& l : lines) g4 = g4 || l.find("-140.0000") != std::string::npos;
  EXPECT_TRUE(g4);
}

// A leg's test load acts level, as drawn on the leg's upright outer face,
// also where the model leans the leg's centre line (the crown job with a
// haunch 300 mm high and 75 mm wide, spanning heights 1.2 - 0.15 - 0.3 =
// 0.75 m to 1.05 m, leans each leg's centre line from its foot to the
// fillet).  Its card there is a level force in the global axes (inward:
// +10 kN on the left leg, -30 kN on the right), at the distance along the
// leaning member that reaches the typed height 0.9 m; across the member's
// own axis it leaned with the member, with a share pushing along the leg.
// A load on an upright member (1.1 m up, beside the fillet) keeps its card
// in the member's axes.
TEST_F(DeckCards, LegTestLoadOnAHaunchActsLevelAtItsHeight) {
  test::crown_job();
  vesrel.haunch_height = 300.0f;
  vesrel.haunch_width = 75.0f;
  set_test_loads(0.9f, -1.0f, 0.9f);
  vesint.test_group_count(1) = 3;
  vesrel.test_group_force(2, 1) = 15.0f;
  vesrel.test_group_distance(2, 1) = 1.1f;
  const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
  ASSERT_EQ(group.size(), 6u);
  EXPECT_EQ(group[0], " MEMBER LOADS GLOBAL");
  EXPECT_EQ(group[1], " MEMBER LOADS");
  EXPECT_EQ(group[3], " MEMBER LOADS GLOBAL");
  struct Card {
    std::string line;
    const char* direction;
    double force, height;
  } const cards[] = {{group[2], "Y", -15.0, 1.1}, {group[4], "X", 10.0, 0.9}, {group[5], "X", -30.0, 0.9}};
  for (const Card& c : cards) {
    SCOPED_TRACE(c.line);
    int member = 0;
    char force[8], axis[4], kind[8];
    double load = 0.0, at = 0.0;
    ASSERT_EQ(std::sscanf(c.line.c_str(), "%d %7s %3s %7s %lf %lf", &member, force, axis, kind, &load, &at), 6);
    EXPECT_STREQ(axis, c.direction);
    EXPECT_DOUBLE_EQ(load, c.force);
    const int a = qvdatas.member_nodes(1, member), b = qvdatas.member_nodes(2, member);
    const double xa = qvdatas.node_xy(1, a), ya = qvdatas.node_xy(2, a);
    const double xb = qvdatas.node_xy(1, b), yb = qvdatas.node_xy(2, b);
    const double length = std::hypot(xb - xa, yb - ya);
    // The leaning members a degree or more off upright, the others upright.
    if (c.direction[0] == 'X') {
      EXPECT_GT(std::fabs(xb - xa), 0.015 * length);
    } else {
      EXPECT_EQ(xb, xa);
    }
    EXPECT_NEAR(ya + at * (yb - ya) / length, c.height, 1e-4);
  }
}

// A slab's test load is typed from the left leg's outer face, where the
// picture draws it, on every unit with legs that change thickness: the
// legs 260 mm at the fillet with a 250 x 60 mm haunch and 200 mm at their
// free ends, the outer faces 1.8 + 2 x 0.26 = 2.32 m apart.  The outer face
// stands half the leg's thickness outside node 1 (the picture draws node 1
// there): at the feet, 0.1 m, on a crown and a crown on a base slab; at the
// base, where the U's leg is 0.26 m thick, 0.13 m.  The slab starts on the
// leg's centre line where it meets it: on the U the drop-on slab rests on
// the legs' free ends, 0.1 m in from the outer face (not 0.13 m, which put
// every load 30 mm to the left of where it is drawn).  A load typed at the
// drawn midspan, 1.16 m, lands on the frame's midspan.
TEST_F(DeckCards, SlabTestLoadsLandWhereDrawnOnLegsThatChangeThickness) {
  struct C {
    const char* unit;
    int alternate;
    float outer_from_node_1;
  } const cases[] = {{"crown", -1, 0.1f}, {"crown on a base slab", 1, 0.1f}, {"U with a drop-on slab", 0, 0.13f}};
  for (const C& c : cases) {
    for (const float typed : {0.3f, 1.16f}) {
      SCOPED_TRACE(std::string(c.unit) + " at " + std::to_string(typed));
      if (c.alternate < 0)
        test::crown_job();
      else
        test::u_job(c.alternate);
      vesrel.leg_thickness_top = 260.0f;
      vesrel.haunch_height = 250.0f;
      vesrel.haunch_width = 60.0f;
      set_test_loads(0.5f, typed, 0.5f);
      const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
      // The slab's card: the one on a member of side 2.
      const auto& se = vesnum.side_end;
      std::vector<double> xs;
      for (const auto& card : group) {
        int member = 0;
        char force[8], axis[4], kind[8];
        double load = 0.0, at = 0.0;
        if (std::sscanf(card.c_str(), "%d %7s %3s %7s %lf %lf", &member, force, axis, kind, &load, &at) != 6) continue;
        if (member < se(2) || member >= se(3)) continue;
        EXPECT_DOUBLE_EQ(load, -20.0);
        xs.push_back(qvdatas.node_xy(1, qvdatas.member_nodes(1, member)) + at);
      }
      ASSERT_EQ(xs.size(), 1u);
      const double outer = qvdatas.node_xy(1, 1) - c.outer_from_node_1;
      EXPECT_NEAR(xs[0] - outer, typed, 1e-4);
      if (typed > 1.0f) {
        EXPECT_NEAR(xs[0], 0.5 * (qvdatas.node_xy(1, se(2)) + qvdatas.node_xy(1, se(3))), 1e-4);
      }
    }
  }
}

// Test loads at the same height on both legs land at the same height, on
// every unit: the left leg's side runs up from its foot, the right leg's
// down from its top corner (a box's at H + t = 1.4 m above its base's
// centre line, where the left leg's side starts; a crown's and a U's at the
// slab's centre line H + t/2).  Each load's global height is found from the
// card's member and distance along it.
TEST_F(DeckCards, TestLoadsAtOneHeightLandLevelOnBothLegs) {
  struct C {
    const char* unit;
    void (*job)();
  };
  const C cases[] = {{"crown", [] { test::crown_job(); }},
                     {"box", [] { test::box_job(); }},
                     {"U", [] { test::u_job(0); }},
                     {"pin-jointed box", [] { test::pin_job(); }}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    c.job();
    set_test_loads(0.5f, -1.0f, 0.5f);
    const auto group = loading(build_deck(), " LOADING 15 Test Loads 1");
    std::vector<double> heights;
    for (const auto& card : group) {
      int member = 0;
      char force[8], axis[4], kind[8];
      double load = 0.0, at = 0.0;
      if (std::sscanf(card.c_str(), "%d %7s %3s %7s %lf %lf", &member, force, axis, kind, &load, &at) != 6) continue;
      const int a = qvdatas.member_nodes(1, member), b = qvdatas.member_nodes(2, member);
      const double xa = qvdatas.node_xy(1, a), ya = qvdatas.node_xy(2, a);
      const double xb = qvdatas.node_xy(1, b), yb = qvdatas.node_xy(2, b);
      heights.push_back(ya + at * (yb - ya) / std::hypot(xb - xa, yb - ya));
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], heights[1], 1e-4);
  }
}

// The lane load of M1600 and S1600 rides with its vehicle in every loading
// that places it: w kN/m of lane spread over a 3 m lane width, times the
// unit's 1.2 m length, on every slab member to its end, times the lane's own
// dynamic factor or, at 0, the vehicle's (1 + max(0.1, 0.4 - 0.15 H) =
// 1.25 under AS1597.2 at H = 1.0 m).  The number of lanes and the spread of
// the wheels do not change it; a vehicle left out keeps its lane load.
TEST_F(DeckCards, LaneLoadRidesWithItsVehicleInEveryPosition) {
  struct C {
    float lane[2], impact[2];
    int distribution, lanes;
    float m16_factor;
    const char* m16;
    const char* s16;
  };
  const C cases[] = {
      // 6 x 1.2 / 3 = 2.4 and 24 x 1.2 / 3 = 9.6, no allowance.
      {{6.0f, 24.0f}, {1.0f, 1.0f}, 1, 1, 1.0f, "-2.4000", "-9.6000"},
      // 7.5 x 0.4 x 1.3 = 3.9; 20 x 0.4 x 1.25 = 10, Boussinesq, three lanes.
      {{7.5f, 20.0f}, {1.3f, 0.0f}, 2, 3, 1.0f, "-3.9000", "-10.0000"},
      // M1600 left out: its lane load stays, 6 x 0.4 x 1.25 = 3.
      {{6.0f, 24.0f}, {0.0f, 1.0f}, 1, 2, 0.0f, "-3.0000", "-9.6000"},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.m16);
    test::crown_job();
    for (int v = 1; v <= 2; ++v) {
      vesrel.lane_load(v) = c.lane[v - 1];
      vesrel.lane_impact(v) = c.impact[v - 1];
    }
    vesint.ll_distribution = c.distribution;
    vesint.design_lanes = c.lanes;
    vesrel.basic_case_factor(9) = c.m16_factor;
    const auto d = build_deck();
    const std::string lanes(1, static_cast<char>('0' + c.lanes));
    for (const auto& [file, intensity] : {std::pair{"M16N" + lanes, c.m16}, std::pair{"S16N" + lanes, c.s16}}) {
      int loadings = 0;
      for (auto it = d.begin(); it != d.end(); ++it) {
        if (it->rfind(" LOADING " + file + ".LOD", 0) != 0) continue;
        ++loadings;
        SCOPED_TRACE(*it);
        const auto at = std::find(it, d.end(), " * Lane load factored for veskaro length");
        const auto end = std::find(at, d.end(), " * Optimised Position of Moving load");
        ASSERT_NE(end, d.end());
        std::vector<int> members;
        for (auto l = at + 1; l != end; ++l) {
          EXPECT_EQ(l->substr(5, 15), " FORCE Y TRAPE ") << *l;
          EXPECT_EQ(trimmed(l->substr(20, 11)), intensity) << *l;
          EXPECT_EQ(trimmed(l->substr(31, 11)), intensity) << *l;
          EXPECT_EQ(trimmed(l->substr(42, 11)), "0.0000") << *l;
          members.push_back(std::atoi(l->substr(1, 4).c_str()));
        }
        // The slab's members, 7 to 16, each once.
        std::vector<int> slab(10);
        for (int j = 0; j < 10; ++j) slab[static_cast<std::size_t>(j)] = 7 + j;
        EXPECT_EQ(members, slab);
        const bool wheels = std::any_of(end, std::find_if(end + 1, d.end(), [](const std::string& l) {
          return l.rfind(" LOADING", 0) == 0;
        }), [](const std::string& l) { return l.find("FORCE Y") != std::string::npos; });
        EXPECT_EQ(wheels, file[0] == 'S' || c.m16_factor != 0.0f);
      }
      EXPECT_GE(loadings, 3) << file;
    }
  }
}

// A card names the value it cannot write, with its member and the value
// as it stands (nan, not a field of asterisks); of several such values the
// last one on the card is named.
TEST(DeckFields, ATrapezoidCardNamesTheLastValueItCannotWrite) {
  const float nan = std::nanf("");
  struct C {
    float wa, wb, start, end;
    const char* says;
  };
  const C cases[] = {
      {1.0f, 1.0f, 0.0f, 1.0f, nullptr},
      {nan, 1.0f, 0.0f, 1.0f, "intensity at the start of member 7 = nan is not a finite number."},
      {nan, nan, 0.0f, 1.0f, "intensity at the end of member 7 = "},
      {1.0f, 1.0f, 1.0e12f, 2.0f, "load start on member 7 =   0.100000E+13 does not fit its card field."},
      {1.0f, 1.0f, 0.0f, nan, "load end on member 7 = "},
      {nan, 1.0f, nan, nan, "load end on member 7 = "},
  };
  // No model: the card's end is written as given, not cut to a member 7
  // an earlier test's model left in the same process.
  qvdatas = Qvdatas{};
  for (const C& c : cases) {
    Deck deck;
    try {
      trapezoid_card(deck, 7, c.wa, c.wb, c.start, c.end);
      EXPECT_EQ(c.says, nullptr);
      ASSERT_EQ(deck.lines().size(), 1u);
      EXPECT_EQ(deck.lines()[0], "    7 FORCE Y TRAPE     1.0000     1.0000     0.0000     1.0000 ");
    } catch (const DeckValueError& e) {
      ASSERT_NE(c.says, nullptr) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("The engine deck cannot be written: " + std::string(c.says), 0), 0u)
          << e.what();
      EXPECT_TRUE(deck.lines().empty());
    }
  }
}

// The engine takes a plane frame of at most 1000 loadings and refuses a
// deck announcing more before it reads a card of it, which the run could
// only report as the listing ending early.  A railway box with the most
// slab nodes, five lanes and five construction layers writes more: the
// deck is refused naming its count and the limit, and nothing is written;
// the same job with fewer slab nodes writes its deck.
TEST_F(DeckCards, ADeckOfMoreLoadingsThanTheEngineTakesIsRefused) {
  struct C {
    int slab_nodes;
    bool refused;
  };
  const C cases[] = {{40, false}, {100, true}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.slab_nodes);
    test::ScriptedUi ui;
    test::box_job();
    vesint.rail_flag = 1;
    vesstr.user_vehicle_file = "300LA.lod";
    vesint.design_lanes = 5;
    vesint.construction_layers = 5;
    vesrel.construction_layer_thickness() = 1.0f;
    vesint.design_standard = 2;
    vesrel.width = 2.4f;
    vesrel.height = 1.5f;
    vesrel.unit_length = 1.2f;
    vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = 175.0f;
    vesrel.fillet_height = vesrel.fillet_width = 150.0f;
    vesrel.fill_depth = 1.0f;
    vesint.nodes_base = 20;
    vesint.nodes_legs = 28;
    vesint.nodes_slab = c.slab_nodes;
    test::library_vehicles();
    ASSERT_TRUE(setnum(vesint.unit_type));
    critilocset();
    ASSERT_TRUE(setcam(vesint.unit_type));
    ASSERT_TRUE(setpro(vesint.unit_type));
    EXPECT_EQ(setzelk(vesint.unit_type, vesrel.fill_depth), !c.refused);
    const std::filesystem::path deck = kind_path("VESKTEMP.ZEL", kind_work);
    EXPECT_EQ(std::filesystem::exists(deck), !c.refused);
    if (!c.refused) {
      EXPECT_LE(qvdatas.loading_count, 1000);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_TRUE(std::filesystem::remove(deck));
      continue;
    }
    EXPECT_GT(qvdatas.loading_count, 1000);
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("it would hold " + std::to_string(qvdatas.loading_count) +
                                  " loadings; the engine takes at most 1000"),
              std::string::npos)
        << ui.errors()[0];
  }
}

TEST_F(DeckCards, ValuesThatCannotBeWrittenStopTheDeck) {
  test::TempDir dir;
  dir.write_system_file();
  std::filesystem::copy(std::filesystem::path(VK_SOURCE_DIR) / "data" / "vehicles", dir.path() / "kind2");
  struct C {
    const char* name;
    void (*spoil)();
    const char* says;
  };
  const C cases[] = {
      {"density", [] { vesrel.concrete_density = std::numeric_limits<float>::quiet_NaN(); }, "body force"},
      {"modulus", [] { vesrel.subgrade_modulus = 3.0e38f; }, "spring stiffness"},
      {"height", [] { vesrel.height = 2000.0f; }, "node"},
      // 100 m fits F8.4 but fills it: the engine would read the node
      // number and the coordinate as one number.
      {"height 100", [] { vesrel.height = 100.0f; },
       "y of node 8 =   0.100100E+03 does not fit its card field: the engine reads it parted from the field "
       "before only within -9.9999 to 99.9999."},
      {"width 100", [] { vesrel.width = 100.0f; }, "x of node "},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedUi ui;
    test::box_job();
    test::library_vehicles();
    c.spoil();
    ASSERT_TRUE(setnum(vesint.unit_type));
    ASSERT_TRUE(setcam(vesint.unit_type));
    ASSERT_TRUE(setpro(vesint.unit_type));
    EXPECT_FALSE(setzelk(vesint.unit_type, vesrel.fill_depth));
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find(c.says), std::string::npos) << ui.errors()[0];
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kind4" / "VESKTEMP.ZEL"));
  }
  // A vehicle whose loadings carry wheels and whose file is missing stops
  // the deck: the "Vehicle undefined" panel, an error naming the file, no
  // deck.  An excluded vehicle stops nothing.
  {
    test::ScriptedUi ui;
    test::box_job();
    test::library_vehicles();
    vesstr.user_vehicle_file = "NoSuchTruck.lod";
    ASSERT_TRUE(setnum(vesint.unit_type));
    ASSERT_TRUE(setcam(vesint.unit_type));
    ASSERT_TRUE(setpro(vesint.unit_type));
    ui.panel(14);
    EXPECT_FALSE(setzelk(vesint.unit_type, vesrel.fill_depth));
    ASSERT_EQ(ui.panels.size(), 1u);
    EXPECT_EQ(ui.panels[0].title, "Vehicle undefined");
    EXPECT_EQ(ui.panels[0].prompts[8].substr(0, 15), "NoSuchTruck.lod");
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("HLP/user vehicle"), std::string::npos) << ui.errors()[0];
    EXPECT_NE(ui.errors()[0].find("NoSuchTruck.lod: the vehicle file does not exist"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kind4" / "VESKTEMP.ZEL"));
    vesrel.basic_case_factor(4) = 0.0f;  // HLP excluded
    EXPECT_TRUE(setzelk(vesint.unit_type, vesrel.fill_depth));
    EXPECT_TRUE(std::filesystem::remove(dir.path() / "kind4" / "VESKTEMP.ZEL"));
  }
  // A vehicle named by a directory's name is said to be no file, never a
  // file missing.
  {
    std::filesystem::create_directories(kind_path("Folder.lod", kind_vehicles));
    test::ScriptedUi ui;
    test::box_job();
    test::library_vehicles();
    vesstr.user_vehicle_file = "Folder.lod";
    ASSERT_TRUE(setnum(vesint.unit_type));
    ASSERT_TRUE(setcam(vesint.unit_type));
    ASSERT_TRUE(setpro(vesint.unit_type));
    ui.panel(14);
    EXPECT_FALSE(setzelk(vesint.unit_type, vesrel.fill_depth));
    ASSERT_EQ(ui.errors().size(), 1u);
    const std::string said = "Folder.lod: " + absolute_path(kind_path("Folder.lod", kind_vehicles)) + " is not a file";
    EXPECT_NE(ui.errors()[0].find(said), std::string::npos) << ui.errors()[0];
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kind4" / "VESKTEMP.ZEL"));
  }
  // A sound job writes its deck and says nothing.
  test::ScriptedUi ui;
  test::box_job();
  test::library_vehicles();
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setpro(vesint.unit_type));
  EXPECT_TRUE(setzelk(vesint.unit_type, vesrel.fill_depth));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kind4" / "VESKTEMP.ZEL"));
  EXPECT_TRUE(ui.messages.empty());
}


// On an even count of slab nodes the node beside the midspan has no mirror
// image among the nodes (its partner moved onto the midspan): the deck
// writer marks that section as standing alone, so that the searches seek
// both signs of its shear at the node itself; on an odd count every section
// has its mirror.  Read against the slab nodes of the deck written.
TEST_F(DeckCards, ASlabSectionWithoutAMirrorNodeStandsAlone) {
  for (const int nodes : {7, 8, 12}) {
    SCOPED_TRACE(testing::Message() << nodes << " slab nodes");
    test::ScriptedUi ui;
    test::crown_job();
    vesint.nodes_slab = nodes;
    const auto d = build_deck();
    const auto xy = node_cards(d);
    ASSERT_FALSE(xy.empty());
    double top = -1e9, left = 1e9;
    for (const auto& [x, y] : xy) top = std::max(top, y);
    std::vector<double> slab;
    for (const auto& [x, y] : xy)
      if (std::fabs(y - top) < 1e-6) slab.push_back(x);
    for (const double x : slab) left = std::min(left, x);
    const double L = getpre.slab_span;
    ASSERT_GT(getpre.section_count, 0);
    int alone = 0;
    for (int k = 1; k <= getpre.section_count; ++k) {
      const double mirror = L - getpre.section_at(k);
      const bool imaged =
          std::any_of(slab.begin(), slab.end(), [&](double x) { return std::fabs(x - left - mirror) < 0.0005; });
      EXPECT_EQ(getpre.section_alone(k), imaged ? 0 : 1) << "section at " << getpre.section_at(k);
      alone += getpre.section_alone(k);
    }
    EXPECT_EQ(alone, nodes % 2 == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vk
namespace vk {
namespace {

// The engine finds each member's length from the node cards as written
// and refuses a load ending past it by more than a thousandth of it,
// stopping the whole analysis.  A Boussinesq cell's piece that ends a hair
// short of a node on a short member (a U 1.2 m wide with 175 mm legs and
// 21 slab nodes, members of 0.06875 m) was written past that: its end
// 0.0688 against the length 0.0687 the cards give.  Every load card of these decks ends
// within its member as the engine measures it.
// How far past its member, as the engine measures it from the node cards,
// each load card of a deck reaches, over the member's length: the largest
// such excess of the trapezoids' ends and of the point loads' positions,
// and the count of cards read.
struct CardReach {
  double trapezoid = -1e9, point = -1e9;
  std::string worst;
  int trapezoids = 0, points = 0;
};

CardReach card_reach(const std::vector<std::string>& d) {
  CardReach r;
  const auto at = node_cards(d);
  std::map<int, std::pair<int, int>> ends;
  bool in_members = false;
  for (const auto& l : d) {
    if (l == " MEMBER INCIDENCE") { in_members = true; continue; }
    std::istringstream in(l);
    if (in_members) {
      // A member's line and the lines that carry its sections on.
      int m = 0, a = 0, b = 0;
      if (l.find(" START ") != std::string::npos && l.find_first_not_of(' ') < 6) {
        if (in >> m >> a >> b) ends[m] = {a, b};
        continue;
      }
      if (l.rfind("     ", 0) == 0) continue;
      in_members = false;
    }
    const bool trapezoid = l.find(" FORCE Y TRAPE ") != std::string::npos;
    const bool point = l.find(" CONCE ") != std::string::npos;
    if (!trapezoid && !point) continue;
    int m = 0;
    std::string force, direction, kind;
    double wa = 0, wb = 0, la = 0, lb = 0;
    if (trapezoid) {
      EXPECT_TRUE(in >> m >> force >> direction >> kind >> wa >> wb >> la >> lb) << l;
    } else {
      EXPECT_TRUE(in >> m >> force >> direction >> kind >> wa >> lb) << l;
    }
    EXPECT_TRUE(ends.count(m)) << l;
    if (!ends.count(m)) continue;
    const auto [a, b] = ends[m];
    EXPECT_TRUE(a >= 1 && b >= 1 && static_cast<std::size_t>(std::max(a, b)) <= at.size()) << l;
    if (!(a >= 1 && b >= 1 && static_cast<std::size_t>(std::max(a, b)) <= at.size())) continue;
    const auto& pa = at[static_cast<std::size_t>(a - 1)];
    const auto& pb = at[static_cast<std::size_t>(b - 1)];
    const double span = std::hypot(pb.first - pa.first, pb.second - pa.second);
    const double reach = (lb - span) / span;
    double& worst = trapezoid ? r.trapezoid : r.point;
    if (reach > worst) {
      worst = reach;
      if (reach > 0.001) r.worst = l + " on a member of " + std::to_string(span) + " m";
    }
    ++(trapezoid ? r.trapezoids : r.points);
  }
  return r;
}

TEST_F(DeckCards, EveryLoadEndsWithinItsMemberAsTheEngineMeasuresIt) {
  for (const int slab_nodes : {13, 17, 21, 25}) {
    SCOPED_TRACE(slab_nodes);
    test::u_job(0);
    vesrel.width = 1.2f;
    vesrel.height = 0.9f;
    vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = 175.0f;
    vesrel.fill_depth = 2.5f;
    vesrel.unit_length = 1.2f;
    vesint.nodes_slab = slab_nodes;
    vesint.design_lanes = 4;
    vesint.ll_distribution = 2;
    const CardReach r = card_reach(build_deck());
    EXPECT_LE(r.trapezoid, 0.001) << r.worst;
    EXPECT_GT(r.trapezoids, 100);
  }
}

// The same for the axle point loads of an AUSTROADS job under shallow fill.
// The search puts an axle on a design section's node; its distance along
// the member before that node, worked from the model's coordinates, was
// written 0.0409 on a member the node cards make 0.0408 long (a box 2.425 m
// wide, 53 slab nodes), and the engine stopped the whole analysis ("LOAD ON
// MEMBER OUTSIDE SPAN OF MEMBER").  Every point load stands within its
// member as the engine measures it.
TEST_F(DeckCards, EveryPointLoadStandsWithinItsMemberAsTheEngineMeasuresIt) {
  int points = 0;
  for (const float width : {2.425f, 2.1f, 1.857f})
    for (const int slab_nodes : {31, 48, 52, 53}) {
      SCOPED_TRACE(testing::Message() << width << " m wide, " << slab_nodes << " slab nodes");
      test::ScriptedUi ui;
      // The starting highway job, its vehicles and their impact, as a box
      // under AUSTROADS.
      ASSERT_TRUE(copyfile(kind_path("Default_Design_Data_Highway.def", kind_work), kind_path("veskaro.dat", kind_work)));
      ASSERT_TRUE(baslod(0, 0));
      vesint.unit_type = 3;
      vesint.design_standard = 1;
      vesrel.width = width;
      vesrel.height = 1.171f;
      vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = 150.0f;
      vesrel.top_slab_thickness = vesrel.base_slab_thickness = 200.0f;
      vesrel.fillet_height = 200.0f;
      vesrel.fillet_width = 150.0f;
      vesrel.fill_depth = 0.6f;
      vesrel.unit_length = 3.32f;
      vesint.nodes_slab = slab_nodes;
      vesint.nodes_legs = 11;
      vesint.nodes_base = 25;
      vesint.design_lanes = 4;
      vesint.ll_distribution = 1;
      const CardReach r = card_reach(build_deck());
      EXPECT_LE(r.point, 0.001) << r.worst;
      points += r.points;
    }
  EXPECT_GT(points, 100);
}

// The cards of one member-load writer: member, start, end and intensity at
// the start of each card.
struct LoadCard {
  int member;
  double w, start, end;
};
std::vector<LoadCard> load_cards(const Deck& deck) {
  std::vector<LoadCard> out;
  for (const auto& l : deck.lines()) {
    if (l.find(" TRAPE ") == std::string::npos) continue;
    std::istringstream in(l);
    LoadCard c{};
    std::string f, d, k;
    double wb = 0;
    EXPECT_TRUE(in >> c.member >> f >> d >> k >> c.w >> wb >> c.start >> c.end) << l;
    out.push_back(c);
  }
  return out;
}

// A line load over a side, and a pressure profile up a leg, load every
// member of the side from its start to its end, however short: members of
// 2 mm or less were left without a card, and their load was lost (a U with
// a crown's slab 2.943 m wide, its fillets 2 mm wide and 2 mm high: the
// 2 mm members beside the fillets took none of the unit load on top, the
// Table G4 pressure or the lane load, nor the leg's member beside its
// fillet any earth pressure).  The frame's nodes stand at least a
// millimetre apart, so every member is carded.
TEST_F(DeckCards, EveryMemberOfASideTakesItsLineLoadHoweverShort) {
  test::u_job(1);
  vesrel.width = 2.943f;
  vesrel.height = 2.01f;
  vesrel.fillet_width = 2.0f;
  vesrel.fillet_height = 2.0f;
  vesint.nodes_slab = 55;
  vesint.nodes_legs = 14;
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  Profile11 levels, profile;
  postdepths(levels);
  profile.fill(1.0f);
  vesint.design_type = 1;
  vesrel.earth_pressure_factor(1) = 1.0f;
  int shortest = 0;
  struct Case {
    const char* what;
    int side;
    bool profile;
  };
  const Case cases[] = {{"unit load on top", 2, false},
                        {"unit rectangle on the left leg", 1, false},
                        {"pressure profile on the left leg", 1, true},
                        {"pressure profile on the right leg", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deck deck;
    if (c.profile)
      lodqvh(deck, vesint.unit_type, c.side, 1.0f, profile, levels);
    else
      lodqvt(deck, vesint.unit_type, 0, c.side, 1.0f);
    std::map<int, std::vector<LoadCard>> on;
    for (const LoadCard& k : load_cards(deck)) on[k.member].push_back(k);
    for (int m = vesnum.side_end(c.side); m <= vesnum.side_end(c.side + 1) - 1; ++m) {
      SCOPED_TRACE(m);
      const int a = qvdatas.member_nodes(1, m), b = qvdatas.member_nodes(2, m);
      const double length = std::hypot(qvdatas.node_xy(1, b) - qvdatas.node_xy(1, a),
                                       qvdatas.node_xy(2, b) - qvdatas.node_xy(2, a));
      if (length <= 0.0021) ++shortest;
      // From its start to its end, at the side's intensity of 1.
      EXPECT_FALSE(on[m].empty()) << length << " m long";
      if (on[m].empty()) continue;
      EXPECT_EQ(on[m].front().start, 0.0);
      EXPECT_NEAR(on[m].back().end, length, 1.5e-4);
      for (const LoadCard& k : on[m]) EXPECT_NEAR(k.w, -1.0, 1e-4);
    }
  }
  // The slab's members beside its fillets and a leg's beside its fillet.
  EXPECT_GE(shortest, 4);
}

// The ten unit segment pressures load the left leg's tenths and together
// the whole leg: a segment's level within a member started its piece a
// millimetre above the level, so each such level left a millimetre of the
// leg out of every segment (a crown 1.2 m high with 9 leg nodes: segment 1,
// from 1.26 m up to the leg's 1.3 m, loaded 0.039 m of its 0.04 m).  Each
// segment takes its tenth of the levels as far as the leg reaches.
TEST_F(DeckCards, TheUnitSegmentsTileTheLeftLeg) {
  struct Case {
    const char* what;
    void (*job)();
    int leg_nodes;
  };
  const Case cases[] = {{"crown, 5 leg nodes", test::crown_job, 5},
                        {"crown, 9 leg nodes", test::crown_job, 9},
                        {"box, 13 leg nodes", test::box_job, 13},
                        {"pin-jointed box, 7 leg nodes", test::pin_job, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.job();
    vesint.nodes_legs = c.leg_nodes;
    vesrel.critical_location.fill(0.0f);
    ASSERT_TRUE(setnum(vesint.unit_type));
    ASSERT_TRUE(setcam(vesint.unit_type));
    Profile11 levels;
    postdepths(levels);
    const float reach = side_position(1, vesnum.side_end(2), vesint.unit_type);
    double total = 0.0;
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE(k);
      Deck deck;
      dumpunitpres(deck, vesint.unit_type, k, levels);
      double loaded = 0.0;
      for (const LoadCard& card : load_cards(deck)) {
        EXPECT_LT(card.start, card.end);
        loaded += card.end - card.start;
      }
      const double tenth = std::max(0.0f, std::min(levels(k), reach) - std::max(levels(k + 1), 0.0f));
      EXPECT_NEAR(loaded, tenth, 3e-4);
      total += loaded;
    }
    EXPECT_NEAR(total, reach, 3e-4);
  }
}

}  // namespace
}  // namespace vk
