// Wheel loads on the top slab: the card writers of pyramid patches and
// Boussinesq cells, and the cell pressures against the formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/deck.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_positions.hpp"
#include "model/vehicle_reader.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// A slab of three members on a 2 m span: nodes 5..8 at 0, 0.5, 1.5, 2.0,
// member m from node m to m + 1.
void slab() {
  test::crown_job();
  vesnum.side_end(2) = 5;
  vesnum.side_end(3) = 8;
  const float x[] = {0.0f, 0.5f, 1.5f, 2.0f};
  for (int i = 5; i <= 8; ++i) {
    vesnum.side_dist(i) = x[i - 5];
    qvdatas.node_xy(1, i) = x[i - 5];
    qvdatas.node_xy(2, i) = 1.3f;
    if (i < 8) {
      qvdatas.member_nodes(1, i) = i;
      qvdatas.member_nodes(2, i) = i + 1;
    }
  }
  getpre = Getpre{};
  getpre.slab_span = 2.0f;
}

std::vector<std::string> cards(const Deck& d) {
  std::vector<std::string> out;
  for (const auto& l : d.lines())
    if (l.find("TRAPE") != std::string::npos) out.push_back(l);
  return out;
}

std::string card(int m, float w, float s, float e) {
  return " " + Deck::i(m, 4, "") + " FORCE Y TRAPE " + Deck::f(w, 10, 4, "") + " " + Deck::f(w, 10, 4, "") + " " +
         Deck::f(s, 10, 4, "") + " " + Deck::f(e, 10, 4, "") + " ";
}

// The cards lodqve writes for axles (load, offset, spread length) with the
// lead axle at X on the slab of slab().
Deck patch_cards(float X, const std::vector<std::tuple<float, float, float>>& axles) {
  slab();
  int j = 0;
  for (const auto& [load, offset, length] : axles) {
    ++j;
    getpre.axle_load(j) = load;
    getpre.axle_spacing(j) = offset;
    getpre.spread_length(j) = length;
  }
  getpre.axle_count = j;
  getpre.critical_position(1)(1) = X;
  Deck d;
  lodqve(d, 1, 1.0f, 1, 1, 1.25f);
  return d;
}

// Every piece is loaded to where it ends, a member's end included.
TEST(PatchCards, PiecesPerMemberAndTouchingJoins) {
  struct Case {
    const char* what;
    float X;
    std::vector<std::tuple<float, float, float>> axles;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"one patch over three members, a card each", 1.0f, {{10.0f, 0.0f, 2.0f}},
       {card(5, -10.0f, 0.0f, 0.5f), card(6, -10.0f, 0.0f, 1.0f), card(7, -10.0f, 0.0f, 0.5f)}},
      {"a sliver of 5 mm on member 6 keeps its own card", 0.305f, {{10.0f, 0.0f, 0.4f}},
       {card(5, -10.0f, 0.105f, 0.5f), card(6, -10.0f, 0.0f, 0.005f)}},
      {"touching patches of equal intensity share a card", 1.2f, {{10.0f, 0.0f, 0.4f}, {10.0f, 0.4f, 0.4f}},
       {card(6, -10.0f, 0.1f, 0.9f)}},
      {"separate patches keep their cards", 1.2f, {{10.0f, 0.0f, 0.2f}, {10.0f, 0.5f, 0.2f}},
       {card(6, -10.0f, 0.6f, 0.8f), card(6, -10.0f, 0.1f, 0.3f)}},
      {"a far-off vehicle writes nothing", 9.0f, {{10.0f, 0.0f, 1.0f}}, {}},
  };
  for (const Case& c : cases) {
    const Deck d = patch_cards(c.X, c.axles);
    EXPECT_EQ(cards(d), c.expected) << c.what;
    EXPECT_EQ(d.lines()[0], "* Impact Factor 1.250");
  }
}

// The load the cards put on the slab: each card's intensity over its
// length.
double carried(const Deck& d) {
  double sum = 0.0;
  for (const std::string& c : cards(d)) {
    int member = 0;
    double wa = 0.0, wb = 0.0, s = 0.0, e = 0.0;
    char f[8], y[8], t[8];
    if (std::sscanf(c.c_str(), "%d %7s %7s %7s %lf %lf %lf %lf", &member, f, y, t, &wa, &wb, &s, &e) == 8)
      sum += -0.5 * (wa + wb) * (e - s);
  }
  return sum;
}

// A patch carries its whole load onto the slab wherever the model's nodes
// fall under it: the piece of it past a node, however short, is a card of
// its own.  Pieces a few millimetres long were left out (under 1 % of
// their member, or 6 mm), so that the load a vehicle put on the slab, and
// the moments under it, hung on the node count: a crown 2.1 m wide under
// 0.3 m of fill lost 5 mm of each end of the A160 axle's 0.61 m patch
// centred at midspan with 100 nodes along its slab, 1.6 % of its load, and
// its midspan moment read 1.25 % low (29.12 kNm where 29.49).  On the
// slab of three members (0.5, 1.0 and 0.5 m), 10 kN/m patches 0.4 m long
// carry 4 kN each, by hand.
TEST(PatchCards, EveryPieceOfAPatchIsLoadedWhereverTheNodesFall) {
  struct Case {
    const char* what;
    float X;
    std::vector<std::tuple<float, float, float>> axles;  // load, offset, spread length
    double load;                                          // kN
  };
  const Case cases[] = {
      {"5 mm past node 6, over 1 % of member 6 but under 6 mm", 0.305f, {{10.0f, 0.0f, 0.4f}}, 4.0},
      {"3 mm on member 6 before node 7, under 1 % of it", 1.697f, {{10.0f, 0.0f, 0.4f}}, 4.0},
      {"2 mm at the end of member 5", 0.698f, {{10.0f, 0.0f, 0.4f}}, 4.0},
      {"two axles, each 4 mm past a node", 0.304f, {{10.0f, 0.0f, 0.4f}, {10.0f, -1.2f, 0.4f}}, 8.0},
      {"one patch over three members", 1.0f, {{10.0f, 0.0f, 2.0f}}, 20.0},
  };
  for (const Case& c : cases) {
    const Deck d = patch_cards(c.X, c.axles);
    EXPECT_NEAR(carried(d), c.load, 1e-3) << c.what;
  }
}

// Boussinesq cells alike: a cell across a node keeps the piece of it on
// the member beyond, however short.  Node 6 moved to 0.517 m: cell 13
// (0.48 to 0.52 m) lies 37 mm on member 5 and 3 mm on member 6 (0.3 % of
// its 0.983 m); 10 kN/m over the cell's 0.04 m is 0.4 kN.
TEST(CellCards, ACellAcrossANodeCarriesItsWholeLoad) {
  slab();
  vesnum.side_dist(6) = 0.517f;
  qvdatas.node_xy(1, 6) = 0.517f;
  getpre.critical_position(2)(13) = 10.0f;
  getpre.spread_mode = 3;
  Deck d;
  lodqvb(d, 2, 1.0f, 1, 1.3f);
  EXPECT_NEAR(carried(d), 0.4, 1e-4);
  EXPECT_EQ(cards(d).size(), 2u);
}

TEST(CellCards, OneCardPerCellPieceAndEqualNeighboursShare) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> cells;  // cell, kN/m
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Cells 0.04 m long: cells 14-16 lie on member 6 (0.5..1.5).
      {"a peak between keeps its own card", {{14, 10.0f}, {15, 30.0f}, {16, 10.0f}},
       {card(6, -10.0f, 0.02f, 0.06f), card(6, -30.0f, 0.06f, 0.1f), card(6, -10.0f, 0.1f, 0.14f)}},
      {"equal neighbours share", {{14, 10.0f}, {15, 10.0f}}, {card(6, -10.0f, 0.02f, 0.1f)}},
      {"a cell across a node splits, the piece before it loaded to the member's end", {{13, 10.0f}},
       {card(5, -10.0f, 0.48f, 0.5f), card(6, -10.0f, 0.0f, 0.02f)}},
      {"a far-off vehicle: no pressure, no card", {}, {}},
  };
  for (const Case& c : cases) {
    slab();
    for (const auto& [cell, q] : c.cells) getpre.critical_position(2)(cell) = q;
    getpre.spread_mode = 3;
    Deck d;
    lodqvb(d, 2, 1.0f, 1, 1.3f);
    EXPECT_EQ(cards(d), c.expected) << c.what;
    EXPECT_EQ(d.lines()[0], "* Impact Factor 1.300") << c.what;
  }
}

TEST(CellPressures, OneWheelByTheFormulas) {
  // One 100 kN wheel at lateral 0.5 m on a 1.2 m unit (points at 0.1 ...
  // 0.9 m), over cell 1 (centre 0.02 m) of a 2 m span, H = 1 m; the wheel
  // factor 1.3 carries the impact.
  struct Case {
    int serviceability;
    double exponent_n;  // q = n P H^n / (2 pi R^(n+2))
  };
  for (const Case& c : {Case{1, 3.0}, Case{0, 4.671}}) {
    slab();
    vesint.serviceability = c.serviceability;
    getpre.fill_depth = 1.0f;
    getpre.fill_square = 1.0f;
    getpre.axle_count = 1;
    getpre.wheel_count = 1;
    getpre.wheel_load(1, 1) = 100.0f;
    getpre.wheel_factor = 1.3f;
    getceb(0.5f, 0.02f, 0.04f, 0.02f, 0.2f, 0.1f);
    double sum = 0;
    for (double dy : {-0.4, -0.2, 0.0, 0.2, 0.4}) {
      const double r2 = dy * dy + 1.0;
      sum += c.exponent_n * 130.0 / (6.28318 * std::pow(r2, (c.exponent_n + 2.0) / 2.0));
    }
    EXPECT_NEAR(getpre.cell_load(1), 0.2 * sum, 1e-5 * sum) << "serviceability " << c.serviceability;
    // Cell 50 lies 1.96 m away.
    EXPECT_LT(getpre.cell_load(50), getpre.cell_load(1) / 10.0f);
  }
}

// Cell i's pressure summed plainly, term by term, as getceb's sums are
// meant to be.
float plain_cell(float Y, float X, float c, float x0, float dy, float y0, int i) {
  const auto& g = getpre;
  const bool boussinesq = vesint.serviceability == 1 || vesint.design_standard == 1;
  const float H = g.fill_depth, h3 = H * H * H, h4671 = std::pow(H, 4.671f);
  const float xi = x0 + static_cast<float>(i - 1) * c;
  float sum = 0.0f;
  for (int k = 0; k < 5; ++k)
    for (int j = 1; j <= g.axle_count; ++j) {
      const float dx = xi - X + g.axle_spacing(j);
      const float along = dx * dx + g.fill_square;
      for (int w = 1; w <= g.wheel_count; ++w) {
        const float P = g.wheel_load(w, j) * g.wheel_factor;
        if (P == 0.0f) continue;
        const float d = y0 + static_cast<float>(k) * dy - Y - g.wheel_offset(w, j);
        const float r2 = along + d * d;
        sum += boussinesq ? 3.0f * P * h3 / (6.28318f * (r2 * r2 * std::sqrt(r2)))
                          : 4.671f * P * h4671 / (6.28318f * std::pow(r2, 3.3355f));
      }
    }
  return 0.2f * sum;
}

// getceb against the plain sum, cell by cell, bit for bit: every cell's
// terms over the lateral points, axles and wheels in that order, in
// float.  A run of positions as the searches make them: the vehicle
// stepping across at one lead and back, the lead moving, an axle offset,
// the fill and the kernel changed in between (what getceb may keep from
// one call to the next must follow each of them: each change is made at
// a position worked just before).
TEST(CellPressures, EveryCellIsThePlainSumBitForBit) {
  slab();
  // Three axles of four wheels (two lanes, one wheel carrying nothing),
  // offsets cumulative as the searches make them.
  auto& g = getpre;
  g.axle_count = 3;
  g.wheel_count = 4;
  g.wheel_factor = 1.3f;
  const float spacing[] = {0.0f, 1.2f, 2.5f}, offset[] = {0.0f, 1.8f, 3.0f, 4.8f};
  for (int j = 1; j <= 3; ++j)
    for (int w = 1; w <= 4; ++w) {
      g.axle_spacing(j) = spacing[j - 1];
      g.wheel_offset(w, j) = offset[w - 1];
      g.wheel_load(w, j) = (j == 2 && w == 3) ? 0.0f : 60.0f + 7.0f * static_cast<float>(j + w);
    }
  const float c = 0.06f, x0 = 0.03f, dy = 0.4f, y0 = 0.2f;
  struct Step {
    const char* change;
    float Y, X;
  };
  // Each change at a position worked just before it.
  const Step steps[] = {{"", -4.8f, 1.2f},        {"", -4.4f, 1.2f},       {"", -4.0f, 1.2f},
                        {"", -4.4f, 1.2f},        {"", -4.0f, 1.4f},       {"spacing", -4.0f, 1.4f},
                        {"", -3.6f, 1.4f},        {"fill", -3.6f, 1.4f},   {"load", -3.6f, 1.4f},
                        {"factor", -3.6f, 1.4f},  {"offset", -3.6f, 1.4f}, {"", -3.2f, 1.45f},
                        {"kernel", -3.2f, 1.45f}, {"", -2.8f, 1.45f}};
  for (int service : {0, 1}) {
    vesint.serviceability = service;
    vesint.design_standard = 2;
    g.fill_depth = 1.6f;
    g.fill_square = g.fill_depth * g.fill_depth;
    g.axle_spacing(3) = 2.5f;
    g.wheel_factor = 1.3f;
    g.wheel_load(2, 3) = 60.0f + 7.0f * 5.0f;
    g.wheel_offset(4, 2) = offset[3];
    for (const Step& s : steps) {
      const std::string change = s.change;
      if (change == "spacing") g.axle_spacing(3) = 2.6f;
      if (change == "fill") {
        g.fill_depth = 0.9f;
        g.fill_square = g.fill_depth * g.fill_depth;
      }
      if (change == "load") g.wheel_load(2, 3) += 10.0f;
      if (change == "factor") g.wheel_factor = 1.25f;
      if (change == "offset") g.wheel_offset(4, 2) += 0.1f;
      if (change == "kernel") vesint.serviceability = 1 - vesint.serviceability;
      getceb(s.Y, s.X, c, x0, dy, y0);
      for (int i = 1; i <= 50; ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(getpre.cell_load(i)),
                  std::bit_cast<std::uint32_t>(plain_cell(s.Y, s.X, c, x0, dy, y0, i)))
            << "serviceability " << service << ", Y " << s.Y << ", X " << s.X << ", after " << change << ", cell " << i;
    }
  }
}

// The power law's rows of powers past those a lead position keeps (a
// position asking more new rows than are left) are worked for the
// position alone: the cells stay the plain sums bit for bit.  Rows depend
// on the geometry alone, so a first position with part of the wheels
// loaded leaves rows kept at the lead, and a second one at the same lead
// with every wheel loaded asks more new ones than are left.
TEST(CellPressures, RowsPastThoseKeptAreThePlainSums) {
  slab();
  auto& g = getpre;
  vesint.serviceability = 0;
  vesint.design_standard = 2;
  g.axle_count = 50;
  g.wheel_count = 20;
  g.wheel_factor = 1.1f;
  g.fill_depth = 1.3f;
  g.fill_square = g.fill_depth * g.fill_depth;
  for (int j = 1; j <= 50; ++j)
    for (int w = 1; w <= 20; ++w) {
      g.axle_spacing(j) = 0.37f * static_cast<float>(j - 1);
      g.wheel_offset(w, j) = 0.29f * static_cast<float>(w - 1) + 0.013f * static_cast<float>(j);
    }
  const float c = 0.04f, x0 = 0.02f, dy = 0.3f, y0 = 0.15f, X = 6.1f;
  const auto plain = [&](float Y, int i) { return plain_cell(Y, X, c, x0, dy, y0, i); };
  forget_profile_searches();
  for (const int loaded_axles : {40, 50}) {
    for (int j = 1; j <= 50; ++j)
      for (int w = 1; w <= 20; ++w) g.wheel_load(w, j) = j <= loaded_axles ? 40.0f + static_cast<float>(w) : 0.0f;
    const float Y = loaded_axles == 50 ? -2.05f : -2.6f;
    getceb(Y, X, c, x0, dy, y0);
    for (int i = 1; i <= 50; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(getpre.cell_load(i)), std::bit_cast<std::uint32_t>(plain(Y, i)))
          << loaded_axles << " axles loaded, cell " << i;
  }
}

class NullVehicle : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(NullVehicle, GivesNoCardAndZeroPressuresNeverNaN) {
  dir.write_system_file();
  auto v = std::make_unique<VehicleRecord>();
  v->description = "Null vehicle";
  v->vehicles = 1;
  v->axles = 1;
  v->wheels = 1;
  v->increment = 0.5f;
  v->pad_width = v->pad_widths(1) = v->ult_pad_widths(1) = 0.5f;
  v->pad_length = v->pad_lengths(1) = v->ult_pad_lengths(1) = 0.2f;
  v->lane_factors(1) = 1.0f;
  dir.write("null.lod", vehicle_file_text(*v));
  const Ftext<255> f((dir.path() / "null.lod").string());
  for (int distribution : {1, 2}) {
    for (float H : {0.0f, 1.0f}) {
      slab();
      vesint.ll_distribution = distribution;
      vesrel.fill_depth = H;
      vesrel.spread_factor_ultimate = 1.2f;
      int status = -1, point = 0;
      float impact = 0;
      readlo(f, status, 1.0f, 0.0f, 0.0f, point, 1, vesrel.fill_depth, impact);
      ASSERT_EQ(status, 0) << last_vehicle_error();
      for (int p = 1; p <= 3; ++p) {
        Deck d;
        if (distribution == 1)
          lodqve(d, p, 1.0f, 1, 1, impact);
        else
          lodqvb(d, p, 1.0f, 1, impact);
        EXPECT_TRUE(cards(d).empty());
        // A Boussinesq job without fill says how its wheels were spread.
        const bool pyramid_note = d.joined().find("wheels spread by the pyramid rule") != std::string::npos;
        EXPECT_EQ(pyramid_note, distribution == 2 && H == 0.0f);
      }
      Array1<float, 11> depths, q;
      for (int i = 1; i <= 11; ++i) depths(i) = 0.1f * static_cast<float>(i - 1);
      q.fill(-1.0f);
      profilereadlo(f, status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, distribution == 1 ? 2 : 3);
      ASSERT_EQ(status, 0);
      for (int i = 1; i <= 11; ++i) EXPECT_EQ(q(i), 0.0f) << "level " << i;
      EXPECT_FLOAT_EQ(vesrel.fill_depth, H);
    }
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// A profile search made again with the same inputs, remembered or made
// afresh, gives the same largest pressure and leaves the vehicle record as
// the search leaves it, bit for bit: M1600 in two lanes under 1.0 to 2.0 m
// of fill, Boussinesq and power law.
TEST(ProfileSearches, ARepeatedSearchGivesTheSameBitForBit) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  for (int service : {1, 0}) {
    test::crown_job();
    getpre = Getpre{};
    getpre.slab_span = 2.4f;
    vesint.ll_distribution = 2;
    vesint.serviceability = service;
    Array1<float, 11> depths, first, again, afresh;
    for (int i = 1; i <= 11; ++i) depths(i) = 1.0f + 0.1f * static_cast<float>(i - 1);
    const auto run = [&](Array1<float, 11>& q) {
      int status = -1, point = 0;
      profilereadlo(Ftext<255>("M16N2.LOD"), status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 0);
      EXPECT_EQ(status, 0) << last_vehicle_error();
      return getpre;
    };
    forget_profile_searches();
    const Getpre made = run(first);
    const Getpre remembered = run(again);
    forget_profile_searches();
    const Getpre fresh = run(afresh);
    for (int i = 1; i <= 11; ++i) {
      EXPECT_GT(first(i), 0.0f);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(again(i)), std::bit_cast<std::uint32_t>(first(i))) << i;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(afresh(i)), std::bit_cast<std::uint32_t>(first(i))) << i;
    }
    for (const Getpre* g : {&remembered, &fresh}) {
      EXPECT_EQ(std::memcmp(g->cell_load.data(), made.cell_load.data(), sizeof made.cell_load), 0);
      for (int j = 1; j <= made.axle_count; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(g->axle_spacing(j)), std::bit_cast<std::uint32_t>(made.axle_spacing(j)));
        for (int w = 1; w <= made.wheel_count; ++w)
          EXPECT_EQ(std::bit_cast<std::uint32_t>(g->wheel_offset(w, j)),
                    std::bit_cast<std::uint32_t>(made.wheel_offset(w, j)));
      }
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g->vehicle_length), std::bit_cast<std::uint32_t>(made.vehicle_length));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g->fill_square), std::bit_cast<std::uint32_t>(made.fill_square));
    }
  }
}

// The profile search evaluates a step's cells only where bounds of them
// reach the largest found: it must give the plain sweep's largest
// pressure (every step, every cell, then refined) bit for bit, at levels
// where the pressure is flat across many steps and where it peaks under a
// wheel, for vehicles of one and several lanes, Boussinesq and power law.
TEST(ProfileSearches, TheBoundedSearchIsThePlainSweepBitForBit) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  struct Case {
    const char* file;
    float top, step;
  };
  const Case cases[] = {{"T44N3.LOD", 0.4f, 0.3f}, {"A16N2.LOD", 0.3f, 0.35f}, {"M16N2.LOD", 1.2f, 0.6f}};
  for (int service : {1, 0}) {
    for (const Case& c : cases) {
      test::crown_job();
      getpre = Getpre{};
      getpre.slab_span = 2.4f;
      vesint.ll_distribution = 2;
      vesint.serviceability = service;
      Array1<float, 11> depths, bounded, plain;
      for (int i = 1; i <= 11; ++i) depths(i) = c.top + c.step * static_cast<float>(i - 1);
      const auto run = [&](Array1<float, 11>& q, bool full) {
        set_full_position_sweep(full);
        forget_profile_searches();
        int status = -1, point = 0;
        profilereadlo(Ftext<255>(c.file), status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 0);
        set_full_position_sweep(false);
        EXPECT_EQ(status, 0) << last_vehicle_error();
      };
      run(plain, true);
      run(bounded, false);
      for (int i = 1; i <= 11; ++i) {
        EXPECT_GT(plain(i), 0.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(bounded(i)), std::bit_cast<std::uint32_t>(plain(i)))
            << c.file << ", serviceability " << service << ", level " << i << ": " << bounded(i) << " against "
            << plain(i);
      }
    }
  }
}


// The profile search's lateral table makes one row for the axles that
// stand alike across and carry the same wheel loads, keeps the rows and
// leads the refinement asks for again, and takes a step's own row where
// the refinement stands at a step's lateral position: the bounds hold for
// every lane count of a vehicle whose axles all carry the same wheel loads
// (M1600) and of one whose front axle carries less (T44), on narrow and
// long units, under shallow and deep fill, Boussinesq and power law, so
// that the bounded search is the plain sweep (every step, every cell, then
// refined) bit for bit.
TEST(ProfileSearches, TheSharedAndKeptRowsGiveThePlainSweepBitForBit) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  struct Case {
    const char* file;
    float length, fill;
  };
  const Case cases[] = {
      {"M16N4.LOD", 1.2f, 0.6f}, {"M16N4.LOD", 2.5f, 1.6f}, {"M16N4.LOD", 2.5f, 3.3f},
      {"T44N4.LOD", 1.2f, 1.6f}, {"T44N4.LOD", 2.5f, 0.5f}, {"T44N4.LOD", 2.5f, 2.8f},
  };
  for (int service : {1, 0})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + ", serviceability " + std::to_string(service) + ", length " +
                   std::to_string(c.length) + ", fill " + std::to_string(c.fill));
      test::crown_job();
      vesrel.unit_length = c.length;
      vesint.ll_distribution = 2;
      vesint.serviceability = service;
      Array1<float, 11> depths, bounded, plain;
      // The fill at the first level and a step below it at the others (the
      // others remembered).
      for (int i = 1; i <= 11; ++i) depths(i) = i == 1 ? c.fill : c.fill + 0.35f;
      const auto run = [&](Array1<float, 11>& q, bool full) {
        getpre = Getpre{};
        getpre.slab_span = 2.4f;
        set_full_position_sweep(full);
        forget_profile_searches();
        int status = -1, point = 0;
        profilereadlo(Ftext<255>(c.file), status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 0);
        set_full_position_sweep(false);
        EXPECT_EQ(status, 0) << last_vehicle_error();
        return getpre;
      };
      const Getpre swept = run(plain, true);
      const Getpre searched = run(bounded, false);
      for (int i = 1; i <= 2; ++i) {
        EXPECT_GT(plain(i), 0.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(bounded(i)), std::bit_cast<std::uint32_t>(plain(i)))
            << "level " << i << ": " << bounded(i) << " against " << plain(i);
      }
      EXPECT_EQ(std::memcmp(searched.cell_load.data(), swept.cell_load.data(), sizeof swept.cell_load), 0);
    }
}

// A vehicle file searched on cells_crown: in service or not, the unit's
// length and the fill (0: the least the cells take).
struct CellsCase {
  const char* file;
  int service;
  float length, fill;
  std::string trace(bool full) const {
    return std::string(file) + ", serviceability " + std::to_string(service) + ", length " + std::to_string(length) +
           ", fill " + std::to_string(fill) + (full ? ", plain" : ", bounded");
  }
};

// The tests' crown, its slab 2.4 m wide and the unit `length` long, its
// vehicles spread by cells (the Boussinesq kernel in service, else the
// power law), nothing searched yet.
void cells_crown(int service, float length) {
  test::crown_job();
  vesint.ll_distribution = 2;
  vesint.serviceability = service;
  getpre = Getpre{};
  getpre.slab_span = 2.4f;
  vesrel.unit_length = length;
}

// Reads vehicle `file` for the deck at `fill` and searches it, plainly
// (every position worked) when `full`; the reader's status.
int search_vehicle(const char* file, float fill, bool full) {
  set_full_position_sweep(full);
  forget_profile_searches();
  int status = -1, point = 0;
  float impact = 1.0f;
  readlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, fill, impact);
  set_full_position_sweep(false);
  return status;
}

// The positions a search wrote against the plain sweep's, bit for bit,
// with the criterion and section of each written for the sections.
void expect_same_positions(const Getpre& found, const Getpre& plain) {
  ASSERT_EQ(found.position_count, plain.position_count);
  for (int p = 1; p <= plain.position_count; ++p) {
    EXPECT_EQ(std::memcmp(found.critical_position(p).data(), plain.critical_position(p).data(),
                          sizeof plain.critical_position(p)),
              0)
        << "position " << p;
    if (p > 3) {
      EXPECT_EQ(found.position_criterion(p), plain.position_criterion(p)) << p;
      EXPECT_EQ(found.position_section(p), plain.position_section(p)) << p;
    }
  }
}

// The deck's search passes over the steps whose bounds show that neither
// the span's criteria nor any section's can change: it must give the plain
// sweep's positions (every step, then refined) bit for bit, the sections'
// further positions with them, for vehicles of one and several lanes under
// shallow and deep fill, Boussinesq and power law, on a slab whose ends are
// held in part (so that a section's actions change sign along the span).
TEST(DeckSearches, TheBoundedSearchIsThePlainSweepBitForBit) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  for (int service : {1, 0})
    for (const char* file : {"W80N1.LOD", "T44N3.LOD", "A16N2.LOD", "M16N2.LOD"})
      for (const float fill : {0.4f, 1.0f, 1.6f}) {
        SCOPED_TRACE(std::string(file) + ", serviceability " + std::to_string(service) + ", fill " + std::to_string(fill));
        test::crown_job();
        vesint.ll_distribution = 2;
        vesint.serviceability = service;
        const auto run = [&](bool full) {
          getpre = Getpre{};
          getpre.slab_span = 2.4f;
          const float at[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.45f, 0.55f, 0.8f, 1.2f};
          getpre.section_count = 8;
          for (int k = 1; k <= 8; ++k) getpre.section_at(k) = at[k - 1];
          getpre.end_restraint(2) = 0.6f;
          getpre.end_restraint(8) = 0.6f;
          const int status = search_vehicle(file, fill, full);
          EXPECT_EQ(status, 0) << last_vehicle_error();
          return getpre;
        };
        const Getpre plain = run(true);
        const Getpre bounded = run(false);
        EXPECT_GT(plain.position_count, 3);
        expect_same_positions(bounded, plain);
      }
}

// The criteria's refinements pass over the positions they have worked
// already and the lateral positions at which the bounds show that no
// criterion, of the span or a section, can exceed its best (nor the
// refined one the value its search stands at): the positions found, the
// sections' further ones with them, must be the plain search's (every
// step, every refinement position worked) bit for bit, for vehicles of one
// to four lanes, shallow and deep fill, a narrow and a long unit, both
// kernels, the span's ends held in part.
TEST(DeckSearches, TheRefinementsPassOverOnlyWhatChangesNothing) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  struct Case {
    const char* file;
    float fill, length, span;  // fill 0: the least the cells take
  };
  // One lane under the least fill: the peaks beside the best step that the
  // lateral positions' searches climb.
  const Case cases[] = {{"W80N1.LOD", 0.0f, 1.2f, 2.4f},   {"A16N1.LOD", 0.0f, 1.2f, 2.4f},
                        {"T44N1.LOD", 0.0f, 1.2f, 2.4f},   {"W80N1.LOD", 0.5f, 2.5f, 2.4f},
                        {"W80N1.LOD", 0.417f, 2.5f, 3.175f}, {"W80N4.LOD", 0.5f, 1.2f, 3.175f},
                        {"M16N4.LOD", 1.6f, 1.2f, 3.175f},  {"A16N3.LOD", 0.8f, 2.5f, 3.175f},
                        {"T44N4.LOD", 1.6f, 2.5f, 3.175f},  {"S16N2.LOD", 0.45f, 1.2f, 3.175f},
                        {"M16N1.LOD", 1.0f, 2.5f, 2.4f}};
  // Both kernels, with no section and with five.
  for (const auto& [service, sections] : {std::pair{0, 0}, {1, 0}, {0, 5}, {1, 5}})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + ", serviceability " + std::to_string(service) + ", fill " +
                   std::to_string(c.fill) + ", unit length " + std::to_string(c.length) + ", span " +
                   std::to_string(c.span) + ", sections " + std::to_string(sections));
      test::crown_job();
      vesint.ll_distribution = 2;
      vesint.serviceability = service;
      vesrel.unit_length = c.length;
      const auto run = [&](bool full) {
        getpre = Getpre{};
        getpre.slab_span = c.span;
        const float fill = c.fill > 0.0f ? c.fill : cells_least_fill();
        const float at[] = {0.1f, 0.3f, 0.6f, 1.0f, c.span / 2.0f};
        getpre.section_count = sections;
        for (int k = 1; k <= sections; ++k) getpre.section_at(k) = at[k - 1];
        getpre.end_restraint(2) = 0.5f;
        getpre.end_restraint(8) = 0.5f;
        const int status = search_vehicle(c.file, fill, full);
        EXPECT_EQ(status, 0) << last_vehicle_error();
        return getpre;
      };
      const Getpre plain = run(true);
      const Getpre passed = run(false);
      EXPECT_GE(plain.position_count, sections > 0 ? 4 : 3);
      expect_same_positions(passed, plain);
    }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The largest cell pressure over every position 5 mm apart along the span
// and across the unit (getceb's own cells), for the vehicle as the profile
// search leaves it.
float swept_largest(float step) {
  auto& g = getpre;
  const float c = 0.02f * g.slab_span, dy = vesrel.unit_length * 0.16666667f;
  const float inc = g.increment;
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f);
  const double x_last = static_cast<double>(nx - 1) * inc;
  float most = 0.0f;
  for (int i = 0; i * static_cast<double>(step) <= x_last + 1e-9; ++i)
    for (int k = 0; -g.wheel_set_width + k * static_cast<double>(step) <= vesrel.unit_length + 1e-9; ++k) {
      getceb(static_cast<float>(-g.wheel_set_width + k * static_cast<double>(step)),
             static_cast<float>(i * static_cast<double>(step)), c, c / 2.0f, dy, dy / 2.0f);
      for (int n = 1; n <= 50; ++n) most = std::max(most, g.cell_load(n));
    }
  return most;
}

// Under shallow fill the largest cell pressure peaks under a wheel over
// each lateral point, the peaks a fifth of a metre apart across a narrow
// unit where the steps are twice that: the profile reaches the highest
// peak, not the one nearest the best step (W80 on a unit 1.2 m long under
// 0.3 m of fill took 1.5 % under it), within 0.1 % of a sweep 5 mm apart
// both ways, searched plainly or within the bounds alike.
TEST(ProfileSearches, TheLargestPressureIsTheHighestPeakBetweenTheSteps) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  struct Case {
    const char* file;
    int service;
    float length, fill;
  };
  const Case cases[] = {
      {"W80N1.LOD", 0, 1.2f, 0.3f},   {"W80N1.LOD", 1, 1.2f, 0.3f},  {"W80N1.LOD", 0, 1.2f, 0.2f},
      {"W80N1.LOD", 0, 2.5f, 0.417f}, {"W80N1.LOD", 0, 2.5f, 0.5f},  {"A16N1.LOD", 0, 3.0f, 0.5f},
  };
  for (const Case& c : cases) {
    float swept = 0.0f;
    for (const bool full : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + ", serviceability " + std::to_string(c.service) + ", length " +
                   std::to_string(c.length) + ", fill " + std::to_string(c.fill) + (full ? ", plain" : ", bounded"));
      test::crown_job();
      getpre = Getpre{};
      getpre.slab_span = 2.4f;
      vesrel.unit_length = c.length;
      vesint.ll_distribution = 2;
      vesint.serviceability = c.service;
      Array1<float, 11> depths, q;
      for (int i = 1; i <= 11; ++i) depths(i) = c.fill;
      set_full_position_sweep(full);
      forget_profile_searches();
      int status = -1, point = 0;
      profilereadlo(Ftext<255>(c.file), status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 0);
      set_full_position_sweep(false);
      ASSERT_EQ(status, 0) << last_vehicle_error();
      if (!full) swept = swept_largest(0.005f);
      EXPECT_GE(q(1), 0.999f * swept) << q(1) << " against " << swept;
      EXPECT_LE(q(1), 1.001f * swept) << q(1) << " against " << swept;
    }
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The largest of each of the three criteria (cheres) over every position
// 5 mm apart along the span and across the unit, from getceb's own cells,
// for the vehicle as the deck's search leaves it.
std::array<float, 3> swept_criteria(float step) {
  auto& g = getpre;
  const float c = 0.02f * g.slab_span, dy = vesrel.unit_length * 0.16666667f;
  const float inc = g.increment;
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f);
  const double x_last = static_cast<double>(nx - 1) * inc;
  std::array<float, 3> most{};
  for (int i = 0; i * static_cast<double>(step) <= x_last + 1e-9; ++i)
    for (int k = 0; -g.wheel_set_width + k * static_cast<double>(step) <= vesrel.unit_length + 1e-9; ++k) {
      getceb(static_cast<float>(-g.wheel_set_width + k * static_cast<double>(step)),
             static_cast<float>(i * static_cast<double>(step)), c, c / 2.0f, dy, dy / 2.0f);
      float v[3];
      cheres(v[0], v[1], v[2]);
      for (std::size_t p = 0; p < 3; ++p) most[p] = std::max(most[p], v[p]);
    }
  return most;
}

// Under shallow fill each criterion peaks with a wheel over one of the
// cells' lateral points, the peaks closer across a narrow unit than the
// search's steps: the deck's three positions reach the highest peak, not
// the one nearest the best step (W80 on a unit 2.5 m long under 0.5 m took
// the fixed-end moment 2.1 % under it, T44 on a unit 1.2 m long under its
// least fill the end shear 1.7 %), within 0.1 % of a sweep 5 mm apart both
// ways, searched plainly or within the bounds alike.
TEST(DeckSearches, EachCriterionIsTheHighestPeakBetweenTheSteps) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  using Case = CellsCase;
  const Case cases[] = {
      {"W80N1.LOD", 1, 1.2f, 0.0f},
      {"W80N1.LOD", 0, 1.2f, 0.0f},
      {"W80N1.LOD", 1, 2.5f, 0.5f},
      {"A16N1.LOD", 0, 1.2f, 0.0f},
      {"T44N1.LOD", 1, 1.2f, 0.0f},
  };
  for (const Case& c : cases) {
    std::array<float, 3> swept{};
    for (const bool full : {false, true}) {
      SCOPED_TRACE(c.trace(full));
      cells_crown(c.service, c.length);
      const float fill = c.fill > 0.0f ? c.fill : cells_least_fill();
      const int status = search_vehicle(c.file, fill, full);
      ASSERT_EQ(status, 0) << last_vehicle_error();
      // Each criterion of the cells its position holds.
      std::array<float, 3> found{};
      for (int p = 1; p <= 3; ++p) {
        for (int i = 1; i <= 50; ++i) getpre.cell_load(i) = getpre.critical_position(p)(i) / c.length;
        float v[3];
        cheres(v[0], v[1], v[2]);
        found[static_cast<std::size_t>(p - 1)] = v[p - 1];
      }
      if (!full) swept = swept_criteria(0.005f);
      for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_GE(found[p], 0.999f * swept[p]) << "criterion " << p + 1 << ": " << found[p] << " against " << swept[p];
        EXPECT_LE(found[p], 1.001f * swept[p]) << "criterion " << p + 1 << ": " << found[p] << " against " << swept[p];
      }
    }
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Each section criterion's largest (section_actions_cells) over every
// position 5 mm apart along the span and across the unit, from getceb's
// own cells, for the vehicle as the deck's search leaves it.
std::vector<float> swept_sections(float step) {
  auto& g = getpre;
  const float L = vesrel.unit_length, c = 0.02f * g.slab_span, dy = L * 0.16666667f;
  const int n = search_criteria_count();
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / g.increment + 1.0f);
  const double x_last = static_cast<double>(nx - 1) * g.increment;
  std::vector<float> most(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i * static_cast<double>(step) <= x_last + 1e-9; ++i)
    for (int k = 0; -g.wheel_set_width + k * static_cast<double>(step) <= L + 1e-9; ++k) {
      getceb(static_cast<float>(-g.wheel_set_width + k * static_cast<double>(step)),
             static_cast<float>(i * static_cast<double>(step)), c, c / 2.0f, dy, dy / 2.0f);
      std::array<float, 50> w{};
      for (int q = 1; q <= 50; ++q) w[static_cast<std::size_t>(q - 1)] = g.cell_load(q) * L;
      std::array<float, SectionCells::kMost> v{};
      section_actions_cells(w.data(), c, v.data());
      for (std::size_t q = 0; q < most.size(); ++q)
        if (std::isfinite(v[q])) most[q] = std::max(most[q], v[q]);
    }
  return most;
}

// Under shallow fill a section's actions peak with a wheel over one of the
// cells' lateral points, as the span's criteria do: the positions the deck
// writes give each section's criterion at its highest peak, not the one
// nearest its best step (W80 on a unit 2.5 m long under 0.5 m of fill took
// a shear at 0.8 m 1.5 % under it, on a unit 1.8 m long under the least
// fill a shear at 0.55 m 1.3 %), within the sections' coverage and 0.1 %
// of a sweep 5 mm apart both ways, searched plainly or within the bounds
// alike.  A criterion under the floor (a hundredth of the largest of its
// kind) is of no weight and not asked, nor one within 5 % over it: its
// steps may all fall under the floor, and the search never takes it (W80
// under the least fill on a unit 1.8 m long, the sagging moment at 0.1 m,
// 0.503, 1.2 % over a hundredth of the largest moment, 49.7).
TEST(DeckSearches, EachSectionIsTheHighestPeakBetweenTheSteps) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  using Case = CellsCase;
  const Case cases[] = {
      {"W80N1.LOD", 1, 2.5f, 0.5f},
      {"W80N1.LOD", 0, 1.8f, 0.0f},
      {"A16N1.LOD", 0, 1.8f, 0.0f},
      {"W80N1.LOD", 1, 2.5f, 0.0f},
      // Two peaks of a criterion a couple of steps apart, the lower under
      // the better step: climbed from that step alone, T44 on a unit 1.0 m
      // long under the least fill took the sagging moment at 0.1 m 18 %
      // under the sweep (0.5375 against 0.6564), for ultimate loads 4.9 %,
      // under 0.75 m of fill on a unit 2.0 m long the sagging moment at 0.2 m
      // 2.3 %.
      {"T44N1.LOD", 1, 1.0f, 0.0f},
      {"T44N1.LOD", 0, 2.0f, 0.75f},
  };
  for (const Case& c : cases) {
    std::vector<float> swept;
    for (const bool full : {false, true}) {
      SCOPED_TRACE(c.trace(full));
      cells_crown(c.service, c.length);
      const float at[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.45f, 0.55f, 0.8f, 1.2f};
      getpre.section_count = 8;
      for (int k = 1; k <= 8; ++k) getpre.section_at(k) = at[k - 1];
      getpre.end_restraint(2) = 0.6f;
      getpre.end_restraint(8) = 0.6f;
      const float fill = c.fill > 0.0f ? c.fill : cells_least_fill();
      const int status = search_vehicle(c.file, fill, full);
      ASSERT_EQ(status, 0) << last_vehicle_error();
      // Each criterion at the best of the positions written.
      const int n = search_criteria_count();
      ASSERT_EQ(n, 8 * section_criteria);
      std::vector<float> found(static_cast<std::size_t>(n), 0.0f);
      for (int p = 1; p <= getpre.position_count; ++p) {
        std::array<float, SectionCells::kMost> v{};
        section_actions_cells(getpre.critical_position(p).data(), 0.02f * getpre.slab_span, v.data());
        for (std::size_t k = 0; k < found.size(); ++k) found[k] = std::max(found[k], v[k]);
      }
      if (!full) swept = swept_sections(0.005f);
      float largest[2] = {0.0f, 0.0f};
      for (int k = 0; k < n; ++k) {
        float& l = largest[shear_criterion(k % section_criteria) ? 0 : 1];
        l = std::max(l, swept[static_cast<std::size_t>(k)]);
      }
      for (int k = 0; k < n; ++k) {
        const std::size_t u = static_cast<std::size_t>(k);
        if (swept[u] < 1.05f * SectionCells::kFloor * largest[shear_criterion(k % section_criteria) ? 0 : 1]) continue;
        EXPECT_GE(found[u], 0.999f * section_covered * swept[u]) << "criterion " << k << ": " << found[u]
                                                                 << " against " << swept[u];
        EXPECT_LE(found[u], 1.001f * swept[u]) << "criterion " << k << ": " << found[u] << " against " << swept[u];
      }
    }
  }
}

}  // namespace
}  // namespace vk
