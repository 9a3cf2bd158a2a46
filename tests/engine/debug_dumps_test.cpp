// The pool dumps of the ordering (PARAMS option AMAP) and of the
// off-diagonal store (S2DUMP), end to end on the portal deck: they print
// only when MVDUMP is given as well, and they leave the answer as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/services.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/zelk.hpp"
#include "portal_deck.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::engine {
namespace {

class DebugDumps : public vk::test::EngineDir {
 protected:
  // Runs the portal with the option words after PARAMS; the listing, and
  // every displacement, reaction and member end force of both loadings as
  // the solution left them in the pool.
  struct Run {
    std::vector<std::string> listing;
    std::vector<double> answer;
  };
  Run run(const std::string& options) {
    deck(portal_deck(" UNITS FORCE KN LENGTH M\n"));
    const ZelkOutcome out = run_with(options.empty() ? "" : "PARAMS = " + options + "\n");
    EXPECT_TRUE(out.normal) << out.stop_text;
    Run r;
    std::istringstream in(dir.read("kind4/VESKTEMP.OUT"));
    for (std::string l; std::getline(in, l);) r.listing.push_back(l);
    const FrameSolution& s = current_solution();
    for (int l = 1; l <= 2; ++l) {
      for (int node = 1; node <= 4; ++node)
        for (int j = 1; j <= 3; ++j) {
          r.answer.push_back(s.displacement(node, l, j));
          r.answer.push_back(s.reaction(node, l, j));
        }
      for (int m = 1; m <= 3; ++m)
        for (int c = 1; c <= 6; ++c) r.answer.push_back(s.end_force(m, l, c));
    }
    return r;
  }
  static long count(const Run& r, const std::string& head) {
    return std::count_if(r.listing.begin(), r.listing.end(),
                         [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  }
  // The lines after the first line that begins with `head`.
  static std::vector<std::string> after(const Run& r, const std::string& head, int lines) {
    const auto it = std::find_if(r.listing.begin(), r.listing.end(),
                                 [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    if (it == r.listing.end() || r.listing.end() - it <= lines) return {};
    return {it + 1, it + 1 + lines};
  }
};

// The header line of a pool dump: name and ordinal.
std::string header(const std::string& name, int k) {
  std::string n = name;
  n.resize(7, ' ');
  return "  " + n + "   " + fio::i(k, 5);
}

// Four 15-column integers on one dump line.
std::string words(long a, long b, long c, long d) {
  return "  " + fio::i(a, 15) + fio::i(b, 15) + fio::i(c, 15) + fio::i(d, 15);
}

TEST_F(DebugDumps, OrderingAndStoreDumpsPrintWithMvdumpAndLeaveTheAnswerAlone) {
  const Run plain = run("");
  const Run quiet = run("AMAP\nS2DUMP");  // without MVDUMP the pool dumps nothing
  const Run dumped = run("AMAP\nS2DUMP\nMVDUMP");
  for (const Run* r : {&plain, &quiet}) {
    EXPECT_EQ(count(*r, "  JRENUM"), 0);
    EXPECT_EQ(count(*r, "  LEN   "), 0);
    EXPECT_EQ(count(*r, "  AMAP  "), 0);
    EXPECT_EQ(count(*r, "  AK    "), 0);
  }
  EXPECT_EQ(quiet.listing, plain.listing);

  // The portal is the chain 1-2-3-4 (degrees 2, 3, 3, 2): eliminated from
  // its first end, each node with one neighbour left (degree 2 + 31000,
  // the last node 1 + 31000).  The bit rows as the elimination leaves
  // them: node 1 keeps bits 1 and 2; nodes 2, 3 and 4 have lost the bit of
  // the node eliminated before them (bit 1 is the word's sign bit).
  EXPECT_EQ(count(dumped, header("JRENUM", 0)), 1);
  EXPECT_EQ(after(dumped, header("JRENUM", 0), 1), std::vector<std::string>{words(1, 2, 3, 4)});
  EXPECT_EQ(count(dumped, header("LEN", 0)), 1);
  EXPECT_EQ(after(dumped, header("LEN", 0), 1), std::vector<std::string>{words(31002, 31002, 31002, 31001)});
  const long rows[4] = {-1073741824L, 0x60000000L, 0x30000000L, 0x10000000L};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(count(dumped, header("AMAP", i)), 1) << i;
    EXPECT_EQ(after(dumped, header("AMAP", i), 1), std::vector<std::string>{"  " + fio::i(rows[i - 1], 15)}) << i;
  }
  // The store: rows 1 to 3 have one off-diagonal block each; each is dumped
  // after the supports, after the last pivot and at the end.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(count(dumped, header("AK", k)), k < 4 ? 3 : 0) << k;
  // The first dump of row 1: column word -2 (node 2, the row's last slot),
  // then member 1's block K_AB in global axes.  The member runs up the Y
  // axis (local x = Y, local y = -X), L = 3, EA/L = 2E6, EI = 3E4: with
  // s = 12EI/L^3, p = 6EI/L^2 and q = 2EI/L, K_AB = [[-s, 0, -p], [0,
  // -EA/L, 0], [p, 0, q]], written column by column.
  const std::vector<std::string> ak = after(dumped, header("AK", 1), 2);
  ASSERT_EQ(ak.size(), 2u);
  ASSERT_EQ(ak[0].size(), 2u + 15 + 4 * 22);
  ASSERT_EQ(ak[1].size(), 2u + 5 * 22);
  EXPECT_EQ(ak[0].substr(0, 17), "  " + fio::i(-2, 15));
  std::vector<double> block;
  for (int f = 0; f < 4; ++f) block.push_back(std::stod(ak[0].substr(17 + 22 * f, 22)));
  for (int f = 0; f < 5; ++f) block.push_back(std::stod(ak[1].substr(2 + 22 * f, 22)));
  const double s = 12.0 * 3e4 / 27.0, p = 6.0 * 3e4 / 9.0, q = 2.0 * 3e4 / 3.0, a = 2e6;
  const double want[9] = {-s, 0.0, p, 0.0, -a, 0.0, -p, 0.0, q};
  // (The deck's section values are single-precision numbers; 1E-6 of the
  // largest term covers that.)
  for (int t = 0; t < 9; ++t) EXPECT_NEAR(block[static_cast<std::size_t>(t)], want[t], 1e-6 * a) << t;
  // The store's dumps stand among the solver's own lines: the first after
  // the supports' line.
  const auto at = [&](const std::string& head) {
    return std::find_if(dumped.listing.begin(), dumped.listing.end(),
                        [&](const std::string& l) { return l.rfind(head, 0) == 0; }) - dumped.listing.begin();
  };
  EXPECT_LT(at("  MAXIMUM MODIFIED DIAGONAL STIFFNESS"), at(header("AK", 1)));

  // The dumps are all the listing gains (a header and two lines of values
  // for each AK, a header and one line for the others), and the answer is
  // the same to the last bit.
  EXPECT_EQ(dumped.listing.size(), plain.listing.size() + 2 + 2 + 4 * 2 + 9 * 3);
  std::size_t next = 0;
  for (const std::string& l : dumped.listing)
    if (next < plain.listing.size() && l == plain.listing[next]) ++next;
  EXPECT_EQ(next, plain.listing.size()) << "plain listing line " << next << " is missing from the dumped one";
  EXPECT_EQ(plain.answer, dumped.answer);
  EXPECT_EQ(plain.answer, quiet.answer);
  ASSERT_EQ(plain.answer.size(), 2u * (4 * 3 * 2 + 3 * 6));
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The plot links' dumps (PARAMS option ICN) on the portal with its printer
// plot asked for: every node's link list as the pen path left it (each
// link visited, so negated at both ends; weight 10000 a member; 12 words
// a list), then the stroke block (1-2, 2-3, 3-4); only with MVDUMP.
TEST_F(DebugDumps, PlotLinkListsAndStrokesDumpWithIcn) {
  const auto listing_of = [&](const std::string& options) {
    std::string d = portal_deck(" UNITS FORCE KN LENGTH M\n");
    const std::string suppressed = " PRINTER PLOT SUPPRESSED\n";
    d.erase(d.find(suppressed), suppressed.size());
    deck(d);
    const ZelkOutcome out = run_with("PARAMS = " + options + "\n");
    EXPECT_TRUE(out.normal) << out.stop_text;
    Run r;
    std::istringstream in(dir.read("kind4/VESKTEMP.OUT"));
    for (std::string l; std::getline(in, l);) r.listing.push_back(l);
    return r;
  };
  const Run quiet = listing_of("ICN");
  const Run dumped = listing_of("ICN\nMVDUMP");
  EXPECT_EQ(count(quiet, "  ICN   "), 0);
  EXPECT_EQ(count(quiet, "  INDL  "), 0);
  const auto five = [](std::initializer_list<long> v) {
    std::string s = "  ";
    for (long x : v) s += fio::i(x, 15);
    return s;
  };
  const std::vector<std::vector<long>> lists = {{-2, 10000}, {-1, 10000, -3, 10000}, {-2, 10000, -4, 10000}, {-3, 10000}};
  for (int node = 1; node <= 4; ++node) {
    std::vector<long> w(12, 0);
    std::copy(lists[node - 1].begin(), lists[node - 1].end(), w.begin());
    EXPECT_EQ(count(dumped, header("ICN", node)), 1) << node;
    EXPECT_EQ(after(dumped, header("ICN", node), 3),
              (std::vector<std::string>{five({w[0], w[1], w[2], w[3], w[4]}), five({w[5], w[6], w[7], w[8], w[9]}),
                                        five({w[10], w[11]})}))
        << node;
  }
  EXPECT_EQ(count(dumped, header("ICN", 5)), 0);
  EXPECT_EQ(count(dumped, header("INDL", 1)), 1);
  EXPECT_EQ(count(dumped, header("INDL", 2)), 0);
  EXPECT_EQ(after(dumped, header("INDL", 1), 2),
            (std::vector<std::string>{five({1, 2, 10000, 2, 3}), five({10000, 3, 4, 10000, 0})}));
}

}  // namespace
}  // namespace vk::engine
