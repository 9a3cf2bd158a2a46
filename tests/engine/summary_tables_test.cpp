// The summary tables through whole runs of a simply supported beam: one
// group of lines per node or member, a line per basic loading and per
// stored combination, every value equal to the per-loading tables and to
// the factor sums of the combinations.
#include "engine/solver/summary_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "tests/engine/frame_decks.hpp"

namespace vk::engine {
namespace {

// A beam 1 (0,0) - 2 (2,0) - 3 (4,0), pinned at 1, on a roller at 3, with
// `loadings` loadings: 10 down at node 2, 12 along +X at node 3, 4 up at
// node 2, then (from the fourth on) k kN down at node 2.
std::string beam(const std::string& controls, int loadings, const std::string& cases) {
  std::string d = " HEADING BEAM SUMMARIES\n TYPE PLANE FRAME\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 3\n"
                  " NUMBER OF MEMBERS 2\n NUMBER OF LOADINGS " +
                  std::to_string(loadings) + "\n" + controls +
                  " NODE COORDINATES\n 1 0. 0.\n 2 2. 0.\n 3 4. 0.\n SUPPORTS\n 1 XS YS\n 3 YS\n"
                  " MEMBER INCIDENCES\n 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8\n 2 2 3\n";
  const char* const first[] = {" 2 FORCE Y -10.", " 3 FORCE X 12.", " 2 FORCE Y 4."};
  for (int k = 1; k <= loadings; ++k)
    d += " LOADING " + std::to_string(k) + " L" + std::to_string(k) + "\n NODAL LOADS\n" +
         (k <= 3 ? std::string(first[k - 1]) : " 2 FORCE Y -" + std::to_string(k) + ".") + "\n";
  return d + cases + " SOLVE\n FINISH\n";
}

const char* const kCombinations =
    " COMBINATION 4 C1\n 1 1.2 3 1.5\n"
    " COMBINATION 5 C2\n 1 1.0 2 1.0\n";

std::vector<double> numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

std::size_t find_line(const std::vector<std::string>& l, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < l.size(); ++i)
    if (l[i] == text) return i;
  return l.size();
}

// The row of node `node` in the displacement table printed for the case
// titled `title` (the table's title line, then its heading).
std::vector<double> table_row(const std::vector<std::string>& l, const std::string& title, int node) {
  for (std::size_t i = 0; i + 4 < l.size(); ++i) {
    if (l[i] != title || l[i + 2] != "  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )") continue;
    for (std::size_t j = i + 6; j < l.size() && j < i + 12; ++j) {
      const std::vector<double> v = numbers(l[j]);
      if (!v.empty() && v[0] == node) return {v.begin() + 1, v.end()};
    }
  }
  return {};
}

TEST_F(FrameDeck, SummaryLinesPerNodeEqualTheTablesAndTheFactorSums) {
  const DeckRun r = run(Deck{{{"", beam(" PRINTER PAGE EJECT SUPPRESSED\n SUMMARY ALL\n", 3, kCombinations)}}}, true);
  ASSERT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  const std::size_t at = find_line(r.listing, "  SUMMARY NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )");
  ASSERT_LT(at + 25, r.listing.size());
  EXPECT_EQ(r.listing[at + 2], "  NODE  LOAD        DISPT. X        DISPT. Y        ROTATION");
  EXPECT_EQ(r.listing[at + 3], "                        (M)             (M)");
  // Per node: a blank line, then label and 1, blank and 2, blank and 3,
  // "C" and 1, "C" and 2.
  const std::vector<std::string> titles = {"   LOADING 1 L1", "   LOADING 2 L2", "   LOADING 3 L3",
                                           "   COMBINATION 4 C1", "   COMBINATION 5 C2"};
  const std::vector<std::vector<double>> factors = {{1.2, 0, 1.5}, {1, 1, 0}};
  std::size_t line = at + 5;
  for (int node = 1; node <= 3; ++node) {
    EXPECT_EQ(r.listing[line++], "") << node;
    for (int k = 0; k < 5; ++k, ++line) {
      const std::string& s = r.listing[line];
      const std::string label = k == 0 ? " " + std::string(4, ' ') + std::to_string(node) + "    " : std::string(10, ' ');
      std::string want_label = label;
      if (k >= 3) want_label[9] = 'C';
      EXPECT_EQ(s.substr(0, 10), want_label) << s;
      const std::vector<double> got = numbers(s.substr(10));
      ASSERT_EQ(got.size(), 4u) << s;
      EXPECT_EQ(got[0], k < 3 ? k + 1 : k - 2) << s;
      const std::vector<double> table = table_row(r.listing, titles[static_cast<std::size_t>(k)], node);
      ASSERT_EQ(table.size(), 3u) << titles[static_cast<std::size_t>(k)];
      for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(got[j + 1], table[j], 1e-6) << s;
        if (k >= 3) {
          double sum = 0;
          for (std::size_t i = 0; i < 3; ++i)
            sum += factors[static_cast<std::size_t>(k - 3)][i] * table_row(r.listing, titles[i], node)[j];
          EXPECT_NEAR(got[j + 1], sum, 2e-6) << s;
        }
      }
    }
  }
  // Member forces: member 1 under loading 1 by statics (a load of 10 at
  // midspan of a beam of 4).
  const std::size_t m = find_line(r.listing, "  SUMMARY INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM)");
  ASSERT_LT(m + 6, r.listing.size());
  const std::vector<double> m1 = numbers(r.listing[m + 6]);
  const std::vector<double> want = {1, 1, 1, 0, 5, 0, 2, 0, -5, 10};
  ASSERT_EQ(m1.size(), want.size()) << r.listing[m + 6];
  for (std::size_t j = 0; j < want.size(); ++j) EXPECT_NEAR(m1[j], want[j], 1e-4) << r.listing[m + 6];
  EXPECT_EQ(r.listing[m + 7].substr(0, 12), "           2");
}

TEST_F(FrameDeck, SummarySelectorsAndTheReactionThreshold) {
  struct Case {
    const char* summary;
    std::vector<std::string> node1;  // the label and number columns of node 1's lines
  } cases[] = {
      {" SUMMARY DISPLACEMENTS LOADINGS\n", {"     1     1", "           2", "           3"}},
      {" SUMMARY DISPLACEMENTS COMBINATIONS\n", {"     1   C 1", "         C 2"}},
  };
  for (const Case& c : cases) {
    const DeckRun r = run(Deck{{{"", beam(std::string(" PRINTER PAGE EJECT SUPPRESSED\n") + c.summary, 3,
                                          kCombinations)}}},
                          true);
    ASSERT_TRUE(r.outcome.normal);
    const std::size_t at = find_line(r.listing, "  SUMMARY NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )");
    ASSERT_LT(at + 6 + c.node1.size(), r.listing.size());
    for (std::size_t k = 0; k < c.node1.size(); ++k)
      EXPECT_EQ(r.listing[at + 6 + k].substr(0, c.node1[k].size()), c.node1[k]) << c.summary;
    EXPECT_EQ(r.listing[at + 6 + c.node1.size()], "") << c.summary;
    EXPECT_FALSE(r.contains("SUMMARY REACTIONS")) << c.summary;
  }

  // Reactions above 6.0 only: node 1 prints loading 2 (-12, 0) and
  // combination 2 (-12, 5); node 3, on a roller, carries no reaction along
  // its free X (the 12 kN pull goes to node 1), and its Y values (5 at
  // most, in combination 2) are below the threshold: its lines are left
  // out, and with them loadings 1 and 3.
  const DeckRun r = run(
      Deck{{{"", beam(" PRINTER PAGE EJECT SUPPRESSED\n PRINT REACTIONS ALL 6.0\n SUMMARY REACTIONS\n", 3,
                      kCombinations)}}},
      true);
  ASSERT_TRUE(r.outcome.normal);
  const std::size_t at = find_line(r.listing, "  SUMMARY REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )");
  ASSERT_LT(at + 13, r.listing.size());
  const std::vector<std::string> want = {
      "",
      "     1     2        -12.0000          0.0000          0.0000",
      "         C 2        -12.0000          5.0000          0.0000",
      "",
      "  PRINTING OF NODES WITH ALL VALUES < 0.6000E+01 SUPPRESSED.",
  };
  EXPECT_EQ(std::vector<std::string>(r.listing.begin() + static_cast<long>(at) + 5,
                                     r.listing.begin() + static_cast<long>(at) + 10),
            want);
}

// Combinations by hand on the beam of 4 m: loading 1 (10 down at midspan)
// gives 5 up at each support and sinks node 2 by P L^3 / 48EI; loading 2
// (12 along X at the roller) gives -12 in X at the pin; loading 3 (4 up at
// midspan) gives -2 at each support.  A loading named twice adds its
// factors, a negative factor subtracts and a factor of 0 leaves the
// loading out; a combination of one loading with -1 and 1 is zero (and
// prints without minus signs).  Every case, the first and the last
// loading alike, is in the reactions table and in the summary.
TEST_F(FrameDeck, CombinationFactorsAddByLoadingAndSignByHand) {
  const char* const cases =
      " COMBINATION 4 TWICE\n 1 1.0 2 -1.0 1 0.5 3 0.0\n"
      " COMBINATION 5 ALL THREE\n 1 2.0 2 0.5 3 -1.5\n"
      " COMBINATION 6 NOTHING\n 3 1.0 3 -1.0\n";
  const DeckRun r = run(Deck{{{"", beam(" PRINTER PAGE EJECT SUPPRESSED\n SUMMARY REACTIONS\n", 3, cases)}}}, true);
  ASSERT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  // Pin (X, Y), roller (Y) and node 2's sag for factors f1, f2, f3.
  const double sag1 = -10.0 * 64.0 / (48 * 2.0e8 * 0.001);
  auto want = [&](double f1, double f2, double f3) {
    return std::vector<double>{-12 * f2, 5 * f1 - 2 * f3, 5 * f1 - 2 * f3, sag1 * (f1 - 0.4 * f3)};
  };
  struct Case {
    const char* title;
    std::vector<double> w;
    int k;  // its "C k" line in node 1's summary group
  } const combos[] = {
      {"   COMBINATION 4 TWICE", want(1.5, -1.0, 0.0), 1},
      {"   COMBINATION 5 ALL THREE", want(2.0, 0.5, -1.5), 2},
      {"   COMBINATION 6 NOTHING", want(0.0, 0.0, 0.0), 3},
  };
  const std::size_t sum = find_line(r.listing, "  SUMMARY REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )");
  ASSERT_LT(sum + 12, r.listing.size());
  for (const Case& c : combos) {
    SCOPED_TRACE(c.title);
    std::size_t at = 0;
    while (at < r.listing.size() && (r.listing[at].rfind(c.title, 0) != 0 ||
                                     r.listing[at + 2] != "  REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )"))
      ++at;
    ASSERT_LT(at + 10, r.listing.size());
    std::vector<double> pin, roller;
    for (std::size_t j = at + 6; j < at + 10; ++j) {
      const std::vector<double> v = numbers(r.listing[j]);
      if (v.size() == 4 && v[0] == 1) pin = v;
      if (v.size() == 4 && v[0] == 3) roller = v;
    }
    if (c.w[0] == 0 && c.w[1] == 0) {
      // Every reaction 0: no node is listed, and the SUM line has no minus.
      EXPECT_TRUE(pin.empty());
      EXPECT_TRUE(roller.empty());
      EXPECT_EQ(r.listing[at + 7], "   SUM          0.0000          0.0000          0.0000");
    } else {
      ASSERT_EQ(pin.size(), 4u);
      ASSERT_EQ(roller.size(), 4u);
      EXPECT_NEAR(pin[1], c.w[0], 1e-4);
      EXPECT_NEAR(pin[2], c.w[1], 1e-4);
      EXPECT_NEAR(roller[2], c.w[2], 1e-4);
    }
    const std::vector<double> node2 = table_row(r.listing, c.title, 2);
    ASSERT_EQ(node2.size(), 3u);
    EXPECT_NEAR(node2[1], c.w[3], 1.5e-6);
    if (c.w[0] != 0 || c.w[1] != 0) {
      // After the heading, a blank line and the lines of loadings 1 to 3.
      const std::string& s = r.listing[sum + 8 + static_cast<std::size_t>(c.k)];
      EXPECT_EQ(s.substr(0, 10), std::string(9, ' ') + "C");
      const std::vector<double> line = numbers(s.substr(10));
      ASSERT_EQ(line.size(), 4u);
      EXPECT_EQ(line[0], c.k);
      EXPECT_NEAR(line[1], c.w[0], 1e-4);
      EXPECT_NEAR(line[2], c.w[1], 1e-4);
    }
  }
}

TEST_F(FrameDeck, TwentyLoadingsAreAnnouncedLineByLine) {
  // With page ejects, a node's group of 21 lines may run across a page: the
  // page header comes between two of its lines.
  const DeckRun r = run(Deck{{{"", beam(" SUMMARY DISPLACEMENTS\n", 20, "")}}}, true);
  ASSERT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  const std::size_t at = find_line(r.listing, "  SUMMARY NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )");
  ASSERT_LT(at, r.listing.size());
  int lines = 0, pages = 0;
  bool inside_group = false;
  for (std::size_t i = at; i < r.listing.size() && lines < 60; ++i) {
    const std::string& s = r.listing[i];
    if (!s.empty() && s[0] == '\f') {
      ++pages;
      EXPECT_TRUE(inside_group) << "a page between two lines of a node's group";
    }
    const std::vector<double> v = s.size() > 12 ? numbers(s.substr(10)) : std::vector<double>{};
    if (v.size() == 4 && v[0] >= 1 && v[0] <= 20) {
      ++lines;
      inside_group = v[0] < 20;
    }
  }
  EXPECT_EQ(lines, 60);
  EXPECT_GE(pages, 1);
}

}  // namespace
}  // namespace vk::engine
