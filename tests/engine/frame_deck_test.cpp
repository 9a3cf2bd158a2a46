// The frame data readers on whole decks, written in the forms the
// application's deck writer uses: a small closed box with a tapered leg,
// a pinned foot and springs under the base, a released joint and three
// loadings (body force, bare MEMBER LOADS with trapezoidal loads, a GLOBAL
// header followed by a bare one with a concentrated load).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/members.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/supports.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/streams.hpp"
#include "tests/engine/frame_decks.hpp"

namespace vk::engine {
namespace {

Deck box_deck() {
  return Deck{{
      {"head", " HEADING - VESKARO ANALYSIS"},
      {"type", " TYPE PLANE FRAME"},
      {"units", " UNITS FORCE KN LENGTH M"},
      {"nodes", " NUMBER OF NODES      6"},
      {"members", " NUMBER OF MEMBERS      6"},
      {"eject", " PRINTER PAGE EJECT SUPPRESSED"},
      {"plot", " PRINTER PLOT SUPPRESSED"},
      {"loadings", " NUMBER OF LOADINGS      3 TOTAL CASES      3"},
      {"print", "<none>"},
      {"coords", " NODE COORDINATES"},
      {"n1", "   1  0.0000  0.0000"},
      {"n2", "   2  0.0000  1.2000"},
      {"n3", "   3  1.0000  1.2000"},
      {"n4", "   4  2.0000  1.2000"},
      {"n5", "   5  2.0000  0.0000"},
      {"n6", "   6  1.0000  0.0000"},
      {"supports", " SUPPORTS"},
      {"s1", "    1 XS YS"},
      {"s5", "    5 XS KY 0.150E+05"},
      {"s6", "    6    KY 0.150E+05"},
      {"incidence", " MEMBER INCIDENCE"},
      {"m1a", "    1   1   2 TAPERED START AX  0.150E+00 IZ  0.281E-03 -"},
      {"m1b", "                        END AX  0.200E+00 IZ  0.667E-03 -"},
      {"m1c", "                        E 30E6 "},
      {"m2", "    2   2   3 START AX  0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03"},
      {"m3", "    3   3   4 START AX  0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03"},
      {"m4", "    4   4   5 START AX  0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03"},
      {"m5", "    5   5   6 START AX  0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03"},
      {"m6", "    6   6   1 START AX  0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03"},
      {"release", " MEMBER RELEASE"},
      {"r1", "    1 START MOMENT Z"},
      {"gap", ""},
      {"gap", ""},
      {"gap", ""},
      {"l1", " LOADING 1 Dead Load"},
      {"l1h", " MEMBER LOADS GLOBAL"},
      {"body", " 1 TO    6 FORCE Y BODYFORCE -0.240E+02"},
      {"gap", ""},
      {"gap", ""},
      {"l2", " LOADING 2 Unit Load on Top Factored by (wc+tleg)/wc"},
      {"l2c", " * Factor fac =    1.2500"},
      {"l2h", " MEMBER LOADS"},
      {"t2", "    2 FORCE Y TRAPE    -1.2500    -1.2500     0.0000     0.9990 "},
      {"t3", "    3 FORCE Y TRAPE    -1.2500    -1.2500     0.0000     0.9990 "},
      {"gap", ""},
      {"gap", ""},
      {"l3", " LOADING 15 Test Loads           1"},
      {"l3g", " MEMBER LOADS GLOBAL"},
      {"l3h", " MEMBER LOADS"},
      {"c3", "    3 FORCE Y CONCE   -10.0000     0.5000 "},
      {"solve", " SOLVE"},
      {"finish", " FINISH"},
      {"end", ""},
  }};
}

TEST_F(FrameDeck, ApplicationFormValidatesWithTheExactLoadingRecords) {
  const DeckRun r = run(box_deck());
  EXPECT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  EXPECT_TRUE(r.messages().empty());
  EXPECT_TRUE(r.has("  *****    0 ERROR(S)/    0 WARNING(S)*****"));
  // Lengths 1.2 + 1 + 1 + 1.2 + 1 + 1; volume 1.2 x 0.175 (mean of the
  // tapered leg) + 5.2 x 0.2.
  EXPECT_TRUE(r.has("  TOTAL LENGTH FOR MEMBERS  = 0.640000E+01"));
  EXPECT_TRUE(r.has("  TOTAL VOLUME FOR MEMBERS  = 0.125000E+01"));

  const std::vector<LoadingRecord> recs = loading_stream();
  ASSERT_EQ(recs.size(), 21u);
  // Loading 1: title, six body-force loads, end.
  EXPECT_EQ(recs[0].code(), kLoadingTitle);
  for (int m = 1; m <= 6; ++m) {
    const MemberLoad l = MemberLoad::from(recs[static_cast<std::size_t>(2 + m)]);
    EXPECT_EQ(recs[static_cast<std::size_t>(2 + m)].code(), kMemberLoadGlobal);
    EXPECT_EQ(l.member, m);
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.direction, 2);
    EXPECT_EQ(l.shape, 3);  // every member is tapered: trapezoidal
    EXPECT_NEAR(l.w, m == 1 ? -3.6 : -4.8, 1e-12);
    EXPECT_NEAR(l.wb, -4.8, 1e-12);
    EXPECT_EQ(l.la, 0);
    EXPECT_EQ(l.lb, -999.0);
  }
  EXPECT_EQ(recs[9].code(), kLoadingEnd);
  // Loading 2: a bare header is the members' local axes.
  EXPECT_EQ(recs[10].code(), kLoadingTitle);
  for (int k = 0; k < 2; ++k) {
    const LoadingRecord& rec = recs[static_cast<std::size_t>(13 + k)];
    EXPECT_EQ(rec.code(), kMemberLoadLocal);
    const MemberLoad l = MemberLoad::from(rec);
    EXPECT_EQ(l.member, 2 + k);
    EXPECT_EQ(l.shape, 3);
    EXPECT_NEAR(l.w, -1.25, 1e-12);
    EXPECT_NEAR(l.wb, -1.25, 1e-12);
    EXPECT_EQ(l.la, 0);
    EXPECT_NEAR(l.lb, 0.999, 1e-12);
  }
  EXPECT_EQ(recs[15].code(), kLoadingEnd);
  // Loading 3: GLOBAL then a bare header: local; a concentrated load.
  EXPECT_EQ(recs[16].code(), kLoadingTitle);
  const MemberLoad c = MemberLoad::from(recs[19]);
  EXPECT_EQ(recs[19].code(), kMemberLoadLocal);
  EXPECT_EQ(c.member, 3);
  EXPECT_EQ(c.shape, 1);
  EXPECT_NEAR(c.w, -10, 1e-12);
  EXPECT_NEAR(c.la, 0.5, 1e-12);
  EXPECT_EQ(c.lb, 0);
  EXPECT_EQ(recs[20].code(), kLoadingEnd);
  // The title is the whole card, upper-cased: piece 1 in the count word.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&recs[0].w[1]), 4), " LOA");

  // Supports: 1 XS YS is 32 + 16 + 7; XS with a KY spring 32 + 7; a spring
  // alone no code; the two springs in stream 33.
  EXPECT_EQ(node_support_code(1), 55);
  EXPECT_EQ(node_support_code(5), 39);
  EXPECT_EQ(node_support_code(6), 0);
  trw33();
  int springs = 0;
  for (;;) {
    int node = 0, end = 0;
    double k[6] = {};
    tr33(node, k, end);
    if (end != 0) break;
    ++springs;
    EXPECT_TRUE(node == 5 || node == 6);
    EXPECT_EQ(k[0], 0);
    EXPECT_NEAR(k[1], 15000, 1e-9);
  }
  EXPECT_EQ(springs, 2);
  // START MOMENT Z of member 1, beside the flag of its member loads.
  EXPECT_EQ(static_cast<unsigned>(mvget(cn::member_releases, 0, 1)), release_mask(3) | kMemberLoadsFlag);
  EXPECT_EQ(static_cast<unsigned>(mvget(cn::member_releases, 0, 4)), kMemberLoadsFlag);
  // The tapered leg carries E 30E6 to every later member, G = E/2.5.
  const StoredMemberRow m6 = read_member_row(6);
  EXPECT_EQ(m6.form(), 2);
  StoredMemberRow copy = m6;
  EXPECT_NEAR(copy.e(), 30e6, 1e-6);
  EXPECT_NEAR(copy.g(), 12e6, 1e-6);
  EXPECT_NEAR(m6.section(2, 6), 0.667e-3, 1e-15);
}

// One card changed: exactly one message, the one the rule gives.
TEST_F(FrameDeck, OneCardVariantsEachGiveOneMessage) {
  struct Case {
    const char* key;
    const char* card;
    int message;
  } cases[] = {
      {"t2", "    2 FORCE Y TRAPE    -1.2500    -1.2500     0.0000     1.5000 ", 64},
      {"t2", "    2 FORCE Y TRAP 1.0 1.0 0.6 0.4", 58},
      {"c3", "    3 FORCE Y CONC 10.0", 5},
      {"c3", "    3 MOMENT Y UNIF 1.0", 35},
      {"r1", "    1 START MOMENT Y", 41},
      {"s5", "    5 XS RXS", 57},
      {"s5", "    5 XS XS", 55},
      {"n6", "   6  2.0000  0.0000", 43},  // member 5 from node 5 to itself
      {"m1c", "                        E 0", 19},
      {"m1c", "                        E 30E6 U 1.0", 19},
      {"m2", "    2   2   3 START AX -0.200E+00 IZ  0.667E-03 END AX  0.200E+00 IZ  0.667E-03", 19},
      {"m2", "    2   2   3 PRISMATIC BOX T 0.2 B 0.3 D 0.5", 9},  // wall > half of B
  };
  for (const auto& c : cases) {
    Deck d = box_deck();
    d.replace(c.key, c.card);
    const DeckRun r = run(d);
    EXPECT_EQ(r.messages(), std::vector<int>{c.message}) << c.card;
    if (c.message == 64) {
      EXPECT_TRUE(r.has("          SPAN = 0.1000E+01;  LB = 0.1500E+01"));
    }
  }
}

TEST_F(FrameDeck, FinishReportsMissingSupportsAndProperties) {
  Deck d = box_deck();
  d.replace("s1", "    1 YS");
  d.replace("s5", "    5    KY 0.150E+05");
  DeckRun r = run(d);
  EXPECT_EQ(r.messages(), std::vector<int>{18});

  // Section values carry from card to card, so only the first member can
  // lack one: here its start IZ.
  d = box_deck();
  d.replace("m1a", "    1   1   2 TAPERED START AX  0.150E+00 -");
  r = run(d);
  EXPECT_TRUE(r.messages().empty());
  EXPECT_TRUE(r.has("          ESSENTIAL PROPERTY NOT SPECIFIED FOR MEMBER      1"));
  EXPECT_TRUE(r.has("          START IZ IS MISSING"));
  EXPECT_TRUE(r.has("  *****    1 ERROR(S)/    0 WARNING(S)*****"));
}

TEST_F(FrameDeck, ReleasesAfterMemberLoadsAndDefFormSupports) {
  // Releases after a loading's member loads: the loads flag is no release.
  Deck d = box_deck();
  d.replace("release", "<none>");
  d.replace("r1", "<none>");
  d.insert_after("body", " MEMBER RELEASE");
  d.insert_after("+", "    1 START MOMENT Z");
  DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  EXPECT_EQ(static_cast<unsigned>(mvget(cn::member_releases, 0, 1)), release_mask(3) | kMemberLoadsFlag);

  // A DEF-form card with a support clause supports the node it names.
  d = box_deck();
  d.replace("s1", "<none>");
  d.insert_after("n5", "   1 DEF XS YS");
  r = run(d);
  EXPECT_TRUE(r.messages().empty());
  EXPECT_EQ(node_support_code(1), 55);
  EXPECT_EQ(node_support_code(6), 0);
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

TEST_F(FrameDeck, PrintDataPagesOfASmallPortal) {
  Deck d{{
      {"", " HEADING PORTAL"},
      {"", " TYPE PLANE FRAME"},
      {"", " UNITS FORCE KN LENGTH M"},
      {"", " NUMBER OF NODES 4"},
      {"", " NUMBER OF MEMBERS 3"},
      {"", " NUMBER OF LOADINGS 1"},
      {"", " PRINTER PAGE EJECT SUPPRESSED"},
      {"", " PRINT DATA"},
      {"", " NODE COORDINATES"},
      {"", " 1 0. 0. SUPPORT"},
      {"", " 2 0. 3."},
      {"", " 3 4. 3."},
      {"", " 4 4. 0."},
      {"", " SUPPORTS"},
      {"", " 4 YS KX 2.0E3"},
      {"", " MEMBER INCIDENCES"},
      {"", " 1 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8"},
      {"", " 2 2 3 TAPERED START AX 0.3 IZ 0.01 END AX 0.4 IZ 0.02"},
      {"", " 3 3 4 PRISMATIC AX 0.45 IZ 0.02"},
      {"", " LOADING 1 ROOF"},
      {"", " MEMBER LOADS"},
      {"", " 2 FORCE Y UNIF -10."},
      {"", " FINISH"},
  }};
  const DeckRun r = run(d);
  EXPECT_TRUE(r.messages().empty());
  EXPECT_TRUE(r.has("  NODE CO-ORDINATES AND SUPPORTS"));
  EXPECT_TRUE(r.has("       1           0.0000         0.0000" + std::string(21, ' ') + "S"));
  EXPECT_TRUE(r.has("       2           0.0000         3.0000"));
  EXPECT_TRUE(r.has("       4           4.0000         0.0000" + std::string(21, ' ') + "    YS"));
  EXPECT_TRUE(r.has("  ELASTIC SUPPORTS"));
  EXPECT_TRUE(r.has("       4    0.2000E+04  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00"));
  EXPECT_TRUE(r.has("  MEMBER DATA ( FOR PIPE SECTIONS AY=-DIA, AZ=-T )"));
  // AX and IZ scaled by 1000 (largest 0.45 and 0.02), lengths as they are.
  EXPECT_TRUE(r.has("     1     1    2 PRISM 450.000   0.000   0.000   0.000   0.000  20.000 0.200E+09 "
                    "0.250 0.000E+00    0   3.000"));
  EXPECT_TRUE(r.has("     2     2    3 TAPER 300.000   0.000   0.000   0.000   0.000  10.000 0.200E+09 "
                    "0.250 0.000E+00    0   4.000"));
  EXPECT_TRUE(r.has(std::string(25, ' ') + " 0.400E+03 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.200E+02"));
  // Page ejects suppressed: no data page header.
  EXPECT_FALSE(r.contains("DATA PAGE"));
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The same deck solved: the readers' rows and records carry the problem
// through to the result tables.
TEST_F(FrameDeck, ApplicationFormDeckSolves) {
  const DeckRun r = run(box_deck(), true);
  EXPECT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  EXPECT_TRUE(r.contains("NODAL DISTORTIONS"));
  EXPECT_FALSE(r.contains("UNSTABLE"));
  // The dead load is 24 kN/m3 over the volume 1.25 m3: the supports carry
  // 30 kN, and nothing sideways.
  EXPECT_TRUE(r.has("   SUM          0.0000         30.0000          0.0000"));
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

TEST_F(FrameDeck, CouplingsNeedTheirFreedomWords) {
  Deck d = box_deck();
  d.insert_after("n6", " COUPLE");
  d.insert_after("+", "    2    3");  // pairs and no freedom word
  DeckRun r = run(d);
  EXPECT_EQ(r.messages(), std::vector<int>{5});

  // A node tied to itself is refused under its card (the solver would
  // have no block between the two and end the run).
  d = box_deck();
  d.insert_after("n6", " COUPLE");
  d.insert_after("+", "    2    2 X");
  r = run(d);
  EXPECT_EQ(r.messages(), std::vector<int>{19});

  d = box_deck();
  d.insert_after("n6", " COUPLE");
  d.insert_after("+", "    2    3 RZ");
  r = run(d);
  EXPECT_TRUE(r.messages().empty());
  // Each node holds the other with freedom 3 (bit 29) of a plane frame.
  EXPECT_EQ(static_cast<unsigned>(mvget(cn::node_couplings, 2, 1)), 3u | (1u << 29));
  EXPECT_EQ(static_cast<unsigned>(mvget(cn::node_couplings, 3, 1)), 2u | (1u << 29));
}

}  // namespace
}  // namespace vk::engine
