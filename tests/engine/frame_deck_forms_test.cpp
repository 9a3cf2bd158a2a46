// The frame data card forms the application's decks do not use, run as
// whole decks through zelk: arcs and node spacing, nodal loads and
// prescribed displacements, combinations and envelopes, member
// distortions, body-force and eccentricity clauses, BETA FROM in space,
// sections from a library file.
// Expected values come from the geometry and statics by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/members.hpp"
#include "engine/control/supports.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/pool.hpp"
#include "tests/engine/frame_decks.hpp"

namespace vk::engine {
namespace {

// A plane portal 1 (0,0) - 2 (0,3) - 3 (4,3) - 4 (4,0) with fixed feet,
// its loadings given by the caller.
Deck portal(int loadings, const std::vector<std::string>& loading_cards) {
  Deck d{{
      {"", " HEADING PORTAL"},
      {"", " TYPE PLANE FRAME"},
      {"", " UNITS FORCE KN LENGTH M"},
      {"", " NUMBER OF NODES 4"},
      {"", " NUMBER OF MEMBERS 3"},
      {"", " NUMBER OF LOADINGS " + std::to_string(loadings)},
      {"", " PRINTER PAGE EJECT SUPPRESSED"},
      {"", " NODE COORDINATES"},
      {"", " 1 0. 0."},
      {"", " 2 0. 3."},
      {"", " 3 4. 3."},
      {"", " 4 4. 0."},
      {"", " SUPPORTS"},
      {"", " 1 XS YS RZS"},
      {"", " 4 XS YS RZS"},
      {"", " MEMBER INCIDENCES"},
      {"m1", " 1 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8"},
      {"m2", " 2 2 3"},
      {"m3", " 3 3 4"},
  }};
  for (const std::string& c : loading_cards) d.cards.push_back({"", c});
  d.cards.push_back({"", " SOLVE"});
  d.cards.push_back({"", " FINISH"});
  return d;
}

// The load records of a stream (titles, headers and ends left out).
std::vector<LoadingRecord> records_with(int code) {
  std::vector<LoadingRecord> out;
  for (const LoadingRecord& r : loading_stream())
    if (r.code() == code) out.push_back(r);
  return out;
}

TEST_F(FrameDeck, ArcsAndGeometricSpacing) {
  // An arc of radius 10 about the origin from 0 to 90 degrees in two
  // intervals, and a line from x = 0 to 7 in three intervals growing by a
  // ratio of 2: steps 1, 2 and 4.
  Deck d{{
      {"", " HEADING ARCS"},
      {"", " TYPE PLANE FRAME"},
      {"", " NUMBER OF NODES 7"},
      {"", " NUMBER OF MEMBERS 5"},
      {"", " NUMBER OF LOADINGS 1"},
      {"", " NODE COORDINATES"},
      {"", " 1 10.0 0.0 TO 3 ARC 0.0 10.0"},
      {"", " NODE SPACING GEOMETRIC 2.0"},
      {"", " 4 0.0 -2.0 TO 7 X 7.0 -2.0"},
      {"", " SUPPORTS"},
      {"", " 1 XS YS RZS"},
      {"", " 4 XS YS RZS"},
      {"", " MEMBER INCIDENCES"},
      {"", " 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8"},
      {"", " 2 2 3"},
      {"", " 3 4 5 TO 5"},
      {"", " LOADING 1 L"},
      {"", " NODAL LOADS"},
      {"", " 3 FORCE X 1.0"},
      {"", " FINISH"},
  }};
  const DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  const double c45 = 10 * std::cos(M_PI / 4);
  StoredMemberRow m1 = read_member_row(1), m2 = read_member_row(2);
  EXPECT_NEAR(m1.coord(1, 2), c45, 1e-6);
  EXPECT_NEAR(m1.coord(2, 2), c45, 1e-6);
  EXPECT_NEAR(m2.coord(1, 2), 0, 1e-6);
  EXPECT_NEAR(m2.coord(2, 2), 10, 1e-6);
  // The chord of 45 degrees: 2 r sin 22.5.
  const double chord = 20 * std::sin(M_PI / 8);
  EXPECT_NEAR(m1.length(), chord, 1e-6);
  const double x[4] = {0, 1, 3, 7};
  for (int m = 3; m <= 5; ++m) {
    StoredMemberRow row = read_member_row(m);
    EXPECT_NEAR(row.coord(1, 1), x[m - 3], 1e-12) << m;
    EXPECT_NEAR(row.coord(1, 2), x[m - 2], 1e-12) << m;
    EXPECT_NEAR(row.coord(2, 2), -2, 1e-12) << m;
  }
  // 2 x 7.6537 + 7 = 22.3073.
  EXPECT_TRUE(r.has("  TOTAL LENGTH FOR MEMBERS  = 0.223073E+02"));
}

// A plane frame under its own weight (BFY on the members, BODY FORCES
// INCLUDED) is solved: the reactions carry the whole weight, gamma A times
// the members' length 3 + 4 + 3, and the sideways load.
TEST_F(FrameDeck, MemberWeightsAreSolved) {
  Deck d = portal(1, {" LOADING 1 SELF", " BODY FORCES INCLUDED", " NODAL LOADS", " 2 FORCE X 1."});
  d.replace("m1", " 1 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8 BFY -24.");
  const DeckRun r = run(d, true);
  ASSERT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  EXPECT_TRUE(r.messages().empty());
  EXPECT_TRUE(r.contains("   SUM         -1.0000        108.0000")) << testing::PrintToString(r.listing);
}

TEST_F(FrameDeck, NodalLoadsAndPrescribedDisplacements) {
  const Deck d = portal(2, {
                               " LOADING 1 NODAL",
                               " NODAL LOADS",
                               " 2 10. -20. 0.",
                               " 3 FORCE Y -10 MOMENT Z 2.5",
                               " LOADING 2 SETTLEMENT",
                               " PRESCRIBED DISPLACEMENTS",
                               " 1 DISP Y -0.01",
                           });
  const DeckRun r = run(d, true);
  EXPECT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  EXPECT_TRUE(r.messages().empty());
  const std::vector<LoadingRecord> nodal = records_with(kNodalLoad);
  ASSERT_EQ(nodal.size(), 3u);
  // Positional values by freedom X, Y, RZ; named ones in their slots.
  EXPECT_EQ(nodal[0].count(), 2);
  EXPECT_EQ(nodal[0].word(3), 0);
  EXPECT_EQ(nodal[0].real(5), 10.0);
  EXPECT_EQ(nodal[0].real(7), -20.0);
  EXPECT_EQ(nodal[1].count(), 3);
  EXPECT_EQ(nodal[1].real(5), 0.0);
  EXPECT_EQ(nodal[1].real(7), -10.0);
  EXPECT_EQ(nodal[1].real(9), 2.5);
  EXPECT_EQ(nodal[2].count(), 1);
  EXPECT_EQ(nodal[2].word(3), 1);
  EXPECT_EQ(nodal[2].real(7), -0.01);
  // The supports hold the loads: reactions sum to minus the loads (10 and
  // -30), and a settlement alone gives reactions in equilibrium.
  EXPECT_TRUE(r.contains("   SUM        -10.0000         30.0000"));
  EXPECT_TRUE(r.contains("   SUM          0.0000          0.0000"));
}

TEST_F(FrameDeck, NodalLoadCardsThatAreRefused) {
  struct Case {
    const char* header;
    const char* card;
    int message;
  } cases[] = {
      {" PRESCRIBED DISPLACEMENTS", " 2 DISP Y -0.01", 65},  // node 2 is free
      {" NODAL LOADS", " 2 FORCE Z 1.0", 66},                // no Z in a plane frame
      {" NODAL LOADS", " 2 FORCE Y", 5},
  };
  for (const auto& c : cases) {
    const DeckRun r = run(portal(1, {" LOADING 1 L", c.header, c.card}));
    EXPECT_EQ(r.messages(), std::vector<int>{c.message}) << c.card;
  }
}

TEST_F(FrameDeck, CombinationsAndEnvelopesAsRecords) {
  const Deck d = portal(2, {
                               " LOADING 1 A",
                               " NODAL LOADS",
                               " 2 FORCE X 10.",
                               " LOADING 2 B",
                               " NODAL LOADS",
                               " 3 FORCE Y -10.",
                               " COMBINATION 3 A AND B",
                               " 1 1.4 2 1.5 1 1.0 2 1.0 1 0.9",
                               " ENVELOPE 4 MAX",
                               " 1 1.0 -2 1.0",
                           });
  const DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  const std::vector<LoadingRecord> stream = loading_stream();
  // Five pairs: a record of four, then one of the fifth and three empty.
  const std::vector<LoadingRecord> comb = records_with(kCombinationPairs);
  ASSERT_EQ(comb.size(), 2u);
  EXPECT_EQ(comb[0].count(), 1);
  EXPECT_EQ(comb[0].real(3), 1.4);
  EXPECT_EQ(comb[0].word(5), 2);
  EXPECT_EQ(comb[0].real(7), 1.5);
  EXPECT_EQ(comb[0].word(9), 1);
  EXPECT_EQ(comb[0].real(11), 1.0);
  EXPECT_EQ(comb[0].word(13), 2);
  EXPECT_EQ(comb[0].real(15), 1.0);
  EXPECT_EQ(comb[1].count(), 1);
  EXPECT_EQ(comb[1].real(3), 0.9);
  for (int w = 5; w <= 16; ++w) EXPECT_EQ(comb[1].word(w), 0) << w;
  // An envelope takes negative loading numbers.
  const std::vector<LoadingRecord> env = records_with(kEnvelopePairs);
  ASSERT_EQ(env.size(), 1u);
  EXPECT_EQ(env[0].count(), 1);
  EXPECT_EQ(env[0].word(5), -2);
  // Each of loading 1, loading 2, the combination and the envelope is
  // closed by its end record; the headers are three records each.
  // Each loading is closed by its end record before the combination's
  // header (titles are a coded record and two of text).
  std::vector<int> codes;
  for (const LoadingRecord& rec : stream) {
    if (rec.code() == kCombinationTitle) break;
    if (rec.code() == kLoadingTitle || rec.code() == kNodalLoad || rec.code() == kLoadingEnd)
      codes.push_back(rec.code());
  }
  const std::vector<int> order{kLoadingTitle, kNodalLoad, kLoadingEnd, kLoadingTitle, kNodalLoad, kLoadingEnd};
  EXPECT_EQ(codes, order);

  struct Case {
    const char* card;
    int message;
  } cases[] = {{" 1 1.4 3 1.0", 10}, {" 1 1.4 2", 5}};
  for (const auto& c : cases) {
    const DeckRun bad = run(portal(2, {" LOADING 1 A", " NODAL LOADS", " 2 FORCE X 10.", " LOADING 2 B",
                                       " NODAL LOADS", " 3 FORCE Y -10.", " COMBINATION 3", c.card}));
    EXPECT_EQ(bad.messages(), std::vector<int>{c.message}) << c.card;
  }
}

TEST_F(FrameDeck, MemberDistortions) {
  const DeckRun r = run(portal(1, {" LOADING 1 D", " MEMBER DISTORTIONS", " 2 DIST Y 0.01 ROTA Z 0.002"}));
  EXPECT_TRUE(r.messages().empty());
  const std::vector<LoadingRecord> local = records_with(kDistortionLocal);
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].count(), 2);
  // By freedom position: X, Y, RZ of a plane frame.
  EXPECT_EQ(local[0].real(3), 0.0);
  EXPECT_EQ(local[0].real(5), 0.01);
  EXPECT_EQ(local[0].real(7), 0.002);
}

TEST_F(FrameDeck, BodyForceAndEccentricityClauses) {
  Deck d = portal(1, {" LOADING 1 SELF", " BODY FORCES INCLUDED", " NODAL LOADS", " 2 FORCE X 1."});
  d.replace("m1", " 1 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8 BFY -24.");
  d.replace("m2", " 2 2 3 XEC1 0.2 YEC2 -0.1");
  const DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  // The body force carries to the later members, as every clause does:
  // a row of d values (BFX, BFY, BFZ) per member.
  const RowTable forces{cn::member_body_forces, 3, 3};
  for (int m = 1; m <= 3; ++m) {
    double row[3] = {9, 9, 9};
    forces.read(m, row);
    EXPECT_EQ(row[0], 0.0) << m;
    EXPECT_EQ(row[1], -24.0) << m;
    EXPECT_EQ(row[2], 0.0) << m;
  }
  EXPECT_EQ(mvlgt(cn::body_force_vector, 0), 2 * 3 * 4);
  // BODY FORCES INCLUDED: word 2 of the loading's end record.
  const std::vector<LoadingRecord> ends = records_with(kLoadingEnd);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].count(), 1);
  // Member 2 (and 3, which keeps the clause values) has its offsets.
  EXPECT_NE(mvscdf(cn::member_eccentricities, 2), 0);
  EXPECT_EQ(mvscdf(cn::member_eccentricities, 1), 0);
  // Local axes (+1), then XEC1 .. ZEC2 with their signs reversed.
  EXPECT_EQ(mvget(cn::member_eccentricities, 2, 1), 1);
  const double want[6] = {-0.2, 0, 0, 0, 0.1, 0};
  for (int k = 0; k < 6; ++k) {
    const i32 w[2] = {mvget(cn::member_eccentricities, 2, 3 + 2 * k), mvget(cn::member_eccentricities, 2, 4 + 2 * k)};
    double v = 0;
    std::memcpy(&v, w, sizeof v);
    EXPECT_EQ(v, want[k]) << k;
  }

  // A plane truss has no moments to offset, and a Z body force no freedom.
  d = portal(1, {" LOADING 1 SELF", " NODAL LOADS", " 2 FORCE X 1."});
  d.replace("m2", " 2 2 3 BFZ -24.");
  EXPECT_EQ(run(d).messages(), std::vector<int>{52});
}

TEST_F(FrameDeck, BetaFromAPointInSpace) {
  // Members along X, Y and Z; each turned towards a point.  The hand
  // values: a member along X with its default y along global Y turns by 90
  // degrees to face +Z; the same member facing +Y keeps 0.
  Deck d{{
      {"", " HEADING SPACE"},
      {"", " TYPE SPACE FRAME"},
      {"", " NUMBER OF NODES 3"},
      {"", " NUMBER OF MEMBERS 2"},
      {"", " NUMBER OF LOADINGS 1"},
      {"", " NODE COORDINATES"},
      {"", " 1 0. 0. 0. SUPPORT"},
      {"", " 2 4. 0. 0."},
      {"", " 3 8. 0. 0. SUPPORT"},
      {"", " MEMBER INCIDENCES"},
      {"", " 1 1 2 PRISMATIC AX 0.1 IX 0.001 IY 0.001 IZ 0.001 E 2.0E8 -"},
      {"", "   BETA FROM POINT 2. 0. 5."},
      {"", " 2 2 3 BETA FROM POINT 6. 5. 0."},
      {"", " LOADING 1 L"},
      {"", " NODAL LOADS"},
      {"", " 2 FORCE Y -1."},
      {"", " FINISH"},
  }};
  const DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  StoredMemberRow m1 = read_member_row(1), m2 = read_member_row(2);
  EXPECT_NEAR(std::fmod(m1.beta(), M_PI), M_PI / 2, 1e-6);
  EXPECT_NEAR(std::fmod(m2.beta(), 2 * M_PI), 0, 1e-6);
}

// A section library of one hash slot: every name starts at record 2 and
// the chain runs on to record 3.
std::string library_record(const std::string& name12, const std::vector<std::pair<int, float>>& values, int next) {
  std::int32_t w[27] = {};
  std::memcpy(w, name12.data(), 12);
  float v[23] = {};
  for (const auto& [k, x] : values) v[k - 1] = x;
  std::memcpy(&w[3], v, sizeof v);
  w[26] = next;
  return std::string(reinterpret_cast<const char*>(w), sizeof w);
}

TEST_F(FrameDeck, LibrarySectionsFollowTheirChain) {
  std::int32_t head[27] = {1};
  const std::string lib = std::string(reinterpret_cast<const char*>(head), sizeof head) +
                          // depth 203 mm, area 3200 mm2, Iz 23.5 and Iy 3.0 (10^6 mm4),
                          // J 60 (10^3 mm4)
                          library_record("UB203X133X25", {{2, 203.f}, {8, 3200.f}, {9, 23.5f}, {10, 3.0f}, {11, 60.f}}, 3) +
                          // principal axes turned: the principal values 14 and 15 are taken
                          // (the file holds 32-bit values)
                          library_record("ANGLE100X10 ", {{8, 1920.f}, {9, 1.8f}, {10, 1.8f}, {14, 0.7f}, {15, 2.9f}, {16, 45.f}}, 0);
  dir.write("kind1/LIB.DAT", lib);
  Deck d = portal(1, {" LOADING 1 L", " NODAL LOADS", " 2 FORCE X 1."});
  d.replace("m1", " SECTION STEEL FILE LIB.DAT");
  d.insert_after("m1", " 1 1 2 UB203X133X25");
  d.replace("m2", " 2 2 3 ANGLE100X10");
  d.replace("m3", " 3 3 4 UB203X133X25");
  DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  const double f = static_cast<double>(1.0e-6f);  // mm2 to m2, as the library's factor
  const StoredMemberRow ub = read_member_row(1), angle = read_member_row(2);
  EXPECT_EQ(ub.form(), 1);
  EXPECT_NEAR(ub.section(1, 1), 3200 * f, 1e-15);
  EXPECT_NEAR(ub.section(1, 4), 60 * f * f * 1000, 1e-18);
  EXPECT_NEAR(ub.section(1, 5), 3.0 * f * f * 1e6, 1e-15);
  EXPECT_NEAR(ub.section(1, 6), 23.5 * f * f * 1e6, 1e-15);
  EXPECT_NEAR(angle.section(1, 1), 1920 * f, 1e-15);
  EXPECT_NEAR(angle.section(1, 5), 0.7f * f * f * 1e6, 1e-15);
  EXPECT_NEAR(angle.section(1, 6), 2.9f * f * f * 1e6, 1e-15);

  // A name that is not on the file, and a name without a library.
  d.replace("m2", " 2 2 3 HEB200");
  EXPECT_EQ(run(d).messages(), std::vector<int>{73});
  d = portal(1, {" LOADING 1 L", " NODAL LOADS", " 2 FORCE X 1."});
  d.replace("m2", " 2 2 3 UB203X133X25");
  EXPECT_EQ(run(d).messages(), std::vector<int>{9});
}

TEST_F(FrameDeck, InclinedSupports) {
  // Node 4 rests on a plane turned by 30 degrees, held across it (YS in its
  // own axes); the feet are then enough without X held at node 4.
  Deck inclined = portal(1, {" LOADING 1 L", " NODAL LOADS", " 2 FORCE X 1."});
  for (auto& c : inclined.cards)
    if (c.second == " 4 XS YS RZS") c.second = " 4 TH1 30. YS";
  const DeckRun r = run(inclined);
  EXPECT_TRUE(r.messages().empty());
  ASSERT_NE(mvscdf(cn::node_axes, 4), 0);
  EXPECT_EQ(mvscdf(cn::node_axes, 1), 0);
  EXPECT_EQ(mvget(cn::node_axes, 4, 1), 16 + 7);  // YS
  // The 3 by 3 matrix column by column: c, -s, 0 | s, c, 0 | 0, 0, 1.
  auto entry = [](int k) {
    const i32 w[2] = {mvget(cn::node_axes, 4, 3 + 2 * k), mvget(cn::node_axes, 4, 4 + 2 * k)};
    double v = 0;
    std::memcpy(&v, w, sizeof v);
    return v;
  };
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const double want[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(entry(k), want[k], 1e-7) << k;
  EXPECT_EQ(node_support_code(4), 0);  // the code lives in the inclined record
}

}  // namespace
}  // namespace vk::engine
