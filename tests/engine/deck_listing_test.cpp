// Whole runs of the engine on decks in the application's form: a portal
// with a spring, two loadings and a release, page ejects suppressed.  The
// listing is read back by the application's rules and checked against the
// solution of the same frame, against closed forms, against a second run,
// and line by line against golden listings (clock fields masked).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "engine/runtime/services.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/zelk.hpp"
#include "frame_support.hpp"
#include "listing_reader.hpp"
#include "portal_deck.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

// The same frame as the readers store it.
test::Solved portal_solution() {
  test::FrameBuilder b(4, 2);
  b.node(1, 0, 0), b.node(2, 0, 3), b.node(3, 4, 3), b.node(4, 4, 0);
  b.member(1, 2, 30e6, 0.2, 0.001);
  b.member(2, 3, 30e6, 0.2, 0.001, test::released(6));
  b.member(3, 4, 30e6, 0.2, 0.001);
  b.restrain(1, true, true, false);
  b.restrain(4, true, false, false);
  b.spring(4, 0.0, 5000.0, 0.0);
  b.add(1, test::member_load(2, 1, 2, 3, -10.0, -10.0, 0.0, 4.0, true));
  b.add(2, test::member_load(1, 1, 2, 3, -5.0, -5.0, 0.0, 3.0, false));
  return test::solved(b.build());
}

// The portal's numbers in closed form.  The frame is statically determinate:
// member 3 is a link (pinned at node 4, released beam end at node 3), so the
// L-shaped frame 1-2-3 rests on the pin at node 1 and on the link.  Forces
// follow from statics; displacements from the link and column shortening,
// the spring (k = 5000), and the slope-deflection end rotations of the beam
// and the left column (EA = 6e6, EI = 3e4).
struct ClosedForm {
  double node[4][3];      // X, Y, rotation of nodes 1..4
  double member[3][6];    // axial, shear, moment at end A then end B
};

ClosedForm portal_closed_form(int loading) {
  const double ea = 30e6 * 0.2, ei = 30e6 * 0.001, k = 5000.0;
  if (loading == 1) {
    // 10 kN/m down on the 4 m beam: the link carries 20 kN, no moments.
    const double v = 20.0;
    const double y4 = -v / k, y3 = y4 - v * 3.0 / ea, y2 = -v * 3.0 / ea;
    const double th = (y3 - y2) / 4.0 - 10.0 * 64.0 / (24.0 * ei);  // chord + wL^3/24EI
    const double x2 = -3.0 * th;
    return {{{0, 0, th}, {x2, y2, th}, {x2, y3, -x2 / 3.0}, {0, y4, -x2 / 3.0}},
            {{v, 0, 0, -v, 0, 0}, {0, v, 0, 0, v, 0}, {v, 0, 0, -v, 0, 0}}};
  }
  // 5 kN/m on the 3 m left column: 15 kN along +X at mid-height; the link
  // carries 15 * 1.5 / 4 = 5.625 kN and the beam's moment at node 2 is 22.5.
  const double v = 5.625, m = 22.5, q = 5.0, h = 3.0;
  const double y4 = -v / k, y3 = y4 - v * h / ea, y2 = v * h / ea;
  const double th2 = (y3 - y2) / 4.0 - m * 4.0 / (3.0 * ei);
  const double psi = th2 - (q * h * h * h / (24.0 * ei) + m * h / (3.0 * ei));  // column chord
  const double th1 = psi - q * h * h * h / (24.0 * ei) - m * h / (6.0 * ei);
  const double x2 = -3.0 * psi;
  return {{{0, 0, th1}, {x2, y2, th2}, {x2, y3, -x2 / 3.0}, {0, y4, -x2 / 3.0}},
          {{-v, 15.0, 0, v, 0, m}, {0, -v, -m, 0, v, 0}, {v, 0, 0, -v, 0, 0}}};
}

// Each run of `shape` (9: a digit, A: a capital, anything else itself)
// becomes `mask`, of the same length.
void mask_runs(std::string& l, std::string_view shape, std::string_view mask) {
  const auto fits = [&](std::size_t at) {
    for (std::size_t k = 0; k < shape.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(l[at + k]);
      if (shape[k] == '9' ? !std::isdigit(c) : shape[k] == 'A' ? !std::isupper(c) : c != shape[k]) return false;
    }
    return true;
  };
  for (std::size_t at = 0; at + shape.size() <= l.size(); ++at)
    if (fits(at)) {
      l.replace(at, mask.size(), mask);
      at += mask.size() - 1;
    }
}

// A listing with its clock fields masked: the page line's time and date, and
// everything after "=" on a phase time line (the last of which also carries
// the pool's I/O counts, which follow the pool's paging, not the problem).
std::vector<std::string> masked(std::vector<std::string> lines) {
  for (std::string& l : lines) {
    const std::size_t eq = l.find('=');
    if (l.find("TIME FOR ") != std::string::npos && eq != std::string::npos) {
      l = l.substr(0, eq + 1) + " <time>";
      continue;
    }
    mask_runs(l, "99:99:99", "hh:mm:ss");
    mask_runs(l, "99-AAA-99", "dd-mmm-yy");
  }
  return lines;
}

class DeckListing : public ::testing::Test {
 protected:
  vk::test::TempDir dir;
  void SetUp() override {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 10, 15, 0}; });
  }
  void TearDown() override { vk::set_clock({}); }

  std::string run(const std::string& deck, const std::string& more_params = "") {
    dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n" + more_params);
    dir.write("kind4/VESKTEMP.ZEL", deck);
    const ZelkOutcome out = vk::zelk();
    EXPECT_TRUE(out.normal) << out.stop_text << " / " << out.status;
    return dir.read("kind4/VESKTEMP.OUT");
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

TEST_F(DeckListing, TheApplicationReadsTheSolutionBack) {
  const auto listing = lines(run(portal_deck(" UNITS FORCE KN LENGTH M\n")));
  const auto tables = read_back(listing, 4, 3);
  ASSERT_EQ(tables.size(), 2u);
  const test::Solved s = portal_solution();
  for (int l = 1; l <= 2; ++l) {
    const Tables& t = tables[static_cast<std::size_t>(l - 1)];
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(t.nodes[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j)], s.displacement(i, l, j),
                    0.5e-6 + 1e-9)
            << "loading " << l << " node " << i;
    for (int m = 1; m <= 3; ++m)
      for (int c = 1; c <= 6; ++c)
        EXPECT_NEAR(t.members[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(c <= 3 ? 1 + c : 2 + c)],
                    s.end_force(m, l, c), 0.5e-4 + 1e-7)
            << "loading " << l << " member " << m;
  }
  // Statics: 40 kN down on the beam; 15 kN along +X on the left leg.
  std::vector<std::string> sums;
  for (const auto& l : listing)
    if (l.rfind("   SUM", 0) == 0) sums.push_back(l);
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_EQ(sums[0], "   SUM          0.0000         40.0000          0.0000");
  EXPECT_EQ(sums[1], "   SUM        -15.0000          0.0000          0.0000");
}

TEST_F(DeckListing, TheTablesHoldTheClosedForms) {
  const auto tables = read_back(lines(run(portal_deck(" UNITS FORCE KN LENGTH M\n"))), 4, 3);
  ASSERT_EQ(tables.size(), 2u);
  for (int l = 1; l <= 2; ++l) {
    const ClosedForm c = portal_closed_form(l);
    const Tables& t = tables[static_cast<std::size_t>(l - 1)];
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 3; ++j)
        EXPECT_NEAR(t.nodes[i][j + 1], c.node[i][j], 0.5e-6 + 1e-12) << "loading " << l << " node " << i + 1;
    for (std::size_t m = 0; m < 3; ++m)
      for (std::size_t c6 = 0; c6 < 6; ++c6)
        EXPECT_NEAR(t.members[m][c6 < 3 ? 2 + c6 : 3 + c6], c.member[m][c6], 0.5e-4 + 1e-9)
            << "loading " << l << " member " << m + 1;
  }
}

// Whole listings, line by line, under the engine's real clock.  Every number
// of the golden files was checked before they were frozen: the displacement,
// member-force, reaction and SUM rows against portal_closed_form formatted
// independently (F16.6 and F16.4; for N and MM, LENGTH 4 and FORCE 1
// decimals and moments times 1.E-6; in the pages deck F16.5, F16.2 and F16.3,
// the combination as 1.4 and 1.7 times the loadings, rows in external node
// order, and the reactions at or below 6.0 left out but summed), the
// member-load echo against the deck, and the columns against the table
// layouts (captions: lengths at 13-22 and 29-38, member forces at 19-28,
// 35-44, 51-60 and 73-114, reactions from 13 every 16; page lines: the date
// at 106-114 after the form feed, the time at 87 on the result page line and
// at 106 on the sub-header).  KIPS/FT and no UNITS card differ from each
// other only in the units in words on the loading-title lines.  A golden
// file is rewritten only after its changed lines were checked the same way.
TEST_F(DeckListing, GoldenListings) {
  vk::set_clock({});
  const struct {
    std::string deck;
    const char* golden;
  } cases[] = {
      {portal_deck(" UNITS FORCE KN LENGTH M\n"), "portal_kn_m.lis"},
      {portal_deck(" UNITS FORCE N LENGTH MM\n"), "portal_n_mm.lis"},
      {portal_deck(" UNITS FORCE KIPS LENGTH FT\n"), "portal_kips_ft.lis"},
      {portal_deck(""), "portal_none.lis"},
      {pages_deck(), "portal_pages.lis"},
  };
  for (const auto& c : cases) {
    const auto got = masked(lines(run(c.deck)));
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/tests/engine/golden/" + c.golden, std::ios::binary);
    ASSERT_TRUE(in) << c.golden;
    std::stringstream want_text;
    want_text << in.rdbuf();
    const auto want = lines(want_text.str());
    EXPECT_EQ(got.size(), want.size()) << c.golden;
    int shown = 0;
    for (std::size_t i = 0; i < std::min(got.size(), want.size()) && shown < 5; ++i)
      if (got[i] != want[i]) {
        ++shown;
        ADD_FAILURE() << c.golden << " line " << i + 1 << "\n got:  [" << got[i] << "]\n want: [" << want[i] << "]";
      }
  }
}

TEST_F(DeckListing, SameDeckTwiceGivesTheSameBytes) {
  const std::string deck = portal_deck(" UNITS FORCE KN LENGTH M\n");
  const std::string a = run(deck);
  const std::string b = run(deck);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(DeckListing, UnitCaptionVariants) {
  struct Case {
    const char* units;
    const char* length_caption;
    std::string title_tail;
  } cases[] = {
      {" UNITS FORCE KN LENGTH M\n", "      (M) ", ""},
      {" UNITS FORCE N LENGTH MM\n", "     (MM) ", ""},
      {" UNITS FORCE KIPS LENGTH FT\n", "          ", "          ( UNITS = FT  , KIPS )"},
      {"", "          ", "          ( UNITS =     ,      )"},
  };
  for (const auto& c : cases) {
    const auto listing = lines(run(portal_deck(c.units)));
    std::size_t at = 0;
    while (at < listing.size() && listing[at].rfind("  NODAL DISTORTIONS", 0) != 0) ++at;
    ASSERT_LT(at + 3, listing.size()) << c.units;
    EXPECT_EQ(listing[at - 2].substr(82), c.title_tail) << c.units;
    EXPECT_EQ(listing[at + 3].substr(12, 10), c.length_caption) << c.units;
    EXPECT_EQ(read_back(listing, 4, 3).size(), 2u) << c.units;
  }
}

// The control cards of a one-member deck and its base node, fixed.
std::string one_member_head(int loadings) {
  return " TYPE PLANE FRAME\n"
         " UNITS FORCE KN LENGTH M\n"
         " NUMBER OF NODES      2\n"
         " NUMBER OF MEMBERS      1\n"
         " PRINTER PAGE EJECT SUPPRESSED\n"
         " PRINTER PLOT SUPPRESSED\n"
         " NUMBER OF LOADINGS      " +
         std::to_string(loadings) +
         "\n"
         " NODE COORDINATES\n"
         "   1  0.0000  0.0000 SUPPORT\n";
}

// A 2 m cantilever (EI = 3e4) under 10 kN/m whose free end rests on a
// vertical spring of 1000 kN/m and has no support code: the spring node is
// listed among the reactions with the spring force
// R = k·δ, δ = (wL⁴/8EI) / (1 + kL³/3EI), and the base carries the rest.
TEST_F(DeckListing, ANodeOnASpringAloneIsListed) {
  const std::string deck =
      " HEADING - PROPPED CANTILEVER ON A SPRING\n" + one_member_head(1) +
      "   2  2.0000  0.0000\n"
      " SUPPORTS\n"
      "    2 KY 1000.0\n"
      " MEMBER INCIDENCE\n"
      "    1   1   2 PRISMATIC AX 0.2 IZ 0.001 E 30E6\n"
      " LOADING 1 UNIFORM LOAD\n"
      " MEMBER LOADS GLOBAL\n"
      "    1 FORCE Y UNIF -10.0\n"
      " SOLVE\n"
      " FINISH\n";
  const double w = 10.0, l = 2.0, ei = 3e4, k = 1000.0;
  const double delta = (w * l * l * l * l / (8.0 * ei)) / (1.0 + k * l * l * l / (3.0 * ei));
  const double spring = k * delta;
  const auto listing = lines(run(deck));
  std::size_t at = 0;
  while (at < listing.size() && listing[at].rfind("  REACTIONS AT SUPPORTS", 0) != 0) ++at;
  ASSERT_LT(at + 8, listing.size());
  EXPECT_EQ(listing[at + 4], fio::i(1, 6) + fio::f(0.0, 16, 4) + fio::f(w * l - spring, 16, 4) +
                                 fio::f(w * l * l / 2.0 - spring * l, 16, 4));
  EXPECT_EQ(listing[at + 5], fio::i(2, 6) + fio::f(0.0, 16, 4) + fio::f(spring, 16, 4) + fio::f(0.0, 16, 4));
  EXPECT_EQ(listing[at + 7].substr(0, 38), "   SUM" + fio::f(0.0, 16, 4) + fio::f(w * l, 16, 4));
}

// A 30 m cantilever column (EI = 3e6, EA = 3e10) with 10 kN across and
// 2000 kN down at its top, one member.  Each second-order cycle solves the
// column on the coordinates moved by the previous cycle's translations, so
// the top load leans on the member's chord: the transverse load becomes
// H + P·Δ/L and the top sway converges to Δ0 / (1 − P·L²/(3EI)), the
// amplification 1/(1 − 0.2) = 1.25 of Δ0 = H·L³/(3EI) = 0.03 m.  After n
// solutions the sway is Δ0·(1 − 0.2^n)/0.8.  The chord's tilt (Δ/L = 1/800)
// changes these by less than 2e-7 m.  The top node is given on its card,
// or made by NODE OFFSET as a copy of the base; the two loads are one
// loading, or two loadings and their combination (factors 1.0), the target.
std::string column_deck(bool offset, bool combination) {
  const std::string top = offset ? " NODE OFFSET 1 0.0 30.0\n" : "   2  0.0000 30.0000\n";
  const std::string loads = combination ? " LOADING 1 SIDE LOAD\n"
                                          " NODAL LOADS\n"
                                          "    2 FORCE X 10.0\n"
                                          " LOADING 2 AXIAL LOAD\n"
                                          " NODAL LOADS\n"
                                          "    2 FORCE Y -2000.0\n"
                                          " COMBINATION 1 SIDE AND AXIAL LOAD\n"
                                          "    1 1.0 2 1.0\n"
                                        : " LOADING 1 SIDE AND AXIAL LOAD\n"
                                          " NODAL LOADS\n"
                                          "    2 FORCE X 10.0 Y -2000.0\n";
  return " HEADING - CANTILEVER UNDER AXIAL LOAD\n" + one_member_head(combination ? 2 : 1) + top +
         " MEMBER INCIDENCE\n"
         "    1   1   2 PRISMATIC AX 1000.0 IZ 0.100 E 30E6\n" +
         loads +
         " SOLVE\n"
         " FINISH\n";
}

TEST_F(DeckListing, SecondOrderColumnAmplifiesItsSway) {
  constexpr double kH = 10.0, kP = 2000.0, kL = 30.0, kEI = 30e6 * 0.1;
  const double first = kH * kL * kL * kL / (3.0 * kEI);
  const double ratio = kP * kL * kL / (3.0 * kEI);
  struct Case {
    const char* params;
    bool offset;
    bool combination;
    int solutions;
    const char* order_line;
  } cases[] = {
      {"", false, false, 1, nullptr},
      {"2ND ORD = LOAD 1/20\n", false, false, 21, " SECOND ORDER ANALYSIS OF LOAD 1 - RESULTS AFTER 20 CYCLES"},
      {"2ND ORD = LOAD 1/20\n", true, false, 21, " SECOND ORDER ANALYSIS OF LOAD 1 - RESULTS AFTER 20 CYCLES"},
      {"2ND ORD = COMB 1/20\n", false, true, 21, " SECOND ORDER ANALYSIS OF COMB 1 - RESULTS AFTER 20 CYCLES"},
      // 1 %: the change from the third to the fourth cycle is 0.64 %; the
      // tables print from the solution on the fourth cycle's coordinates.
      {"2ND ORD = LOAD 1/-1/50\n", false, false, 5, " SECOND ORDER ANALYSIS OF LOAD 1 - RESULTS AFTER 4 CYCLES"},
  };
  for (const Case& c : cases) {
    const auto listing = lines(run(column_deck(c.offset, c.combination), c.params));
    // The deck echoes nodal loads under "  NODAL LOADS", which the
    // application's seven-character rule would take for the displacements;
    // rows are found here under their whole headings, in the last table
    // (the single loading, or the combination).
    auto row = [&](const char* heading, std::size_t skip) {
      std::vector<double> v;
      for (std::size_t i = 0; i + skip < listing.size(); ++i)
        if (listing[i].rfind(heading, 0) == 0) {
          v.clear();
          std::istringstream in(listing[i + skip]);
          for (double x; in >> x;) v.push_back(x);
        }
      return v;
    };
    const auto top = row("  NODAL DISTORTIONS", 5);  // node 2: the second row
    const auto base = row("  REACTIONS AT SUPPORTS", 4);
    ASSERT_EQ(top.size(), 4u) << c.params;
    ASSERT_EQ(base.size(), 4u) << c.params;
    auto sway = [&](int n) { return first * (1.0 - std::pow(ratio, n)) / (1.0 - ratio); };
    EXPECT_NEAR(top[1], sway(c.solutions), 0.5e-6 + 2e-7) << c.params;
    // The base moment balances the top loads where the last solution had
    // the top: moved by the sway of the solution before it (the top's drop,
    // under 5e-5 m, moves the moment by under 5e-4).
    EXPECT_NEAR(base[3], kH * kL + kP * sway(c.solutions - 1), 1e-3) << c.params;
    // One copy of the tables: the listing starts afresh for every cycle.
    std::size_t distortions = 0;
    for (const auto& l : listing) distortions += l.rfind("  NODAL DISTORTIONS", 0) == 0 ? 1 : 0;
    EXPECT_EQ(distortions, c.combination ? 3u : 1u) << c.params;
    std::size_t order_lines = 0, headings = 0;
    for (const auto& l : listing) {
      if (c.order_line != nullptr && l.rfind(c.order_line, 0) == 0) ++order_lines;
      if (l.rfind(" SECOND ORDER ANALYSIS OF", 0) == 0) ++headings;
    }
    EXPECT_EQ(headings, order_lines) << c.params;
    if (c.order_line != nullptr) {
      EXPECT_EQ(order_lines, c.combination ? 12u : 4u) << c.params;  // before each table and echo
      // The top where the last cycle put it, listed after its card.
      const std::string altered = "  \"ALTERED  \" " + fio::f(sway(c.solutions - 1), 18, 4) + fio::f(30.0, 18, 4);
      EXPECT_NE(std::find(listing.begin(), listing.end(), altered), listing.end())
          << c.params << c.offset;
    }
  }
}

}  // namespace
}  // namespace vk::engine
