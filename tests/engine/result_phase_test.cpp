/*
 * Runs the whole result phase over a loading stream kept in memory and compares the printed lines
 * with the expected listing. portal_stream builds the records, PhaseRun passes them with hand-made
 * results to result() in its constructor, and the page's callback collects the lines in a vector.
 * The listing tests then look only at that finished vector and at the factor table. r0sfmt has to
 * come before result(), because it sets the unit captions the page prints. The last test checks
 * the bit fields of the table selection without a run.
 */
#include "engine/solver/result_phase.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "engine/solver/result_formats.hpp"
#include "tests/engine/hand_results.hpp"

namespace vk::engine {
namespace {

// next() returns false at the end and leaves the caller's record untouched. rewind() only moves
// the index back, so the same records can be read in more than one pass.
struct HandStream : LoadingStream {
  std::vector<StreamRecord> recs;
  std::size_t at = 0;
  void rewind() override { at = 0; }
  bool next(StreamRecord& r) override {
    if (at >= recs.size()) return false;
    r = recs[at++];
    return true;
  }
  // The title travels beside the header record, padded to 80 characters, so no title records
  // follow it in recs.
  void header(int code, const std::string& title) {
    StreamRecord r;
    r.record.set_word(1, code);
    r.title = padded(title, 80);
    recs.push_back(r);
  }
  void add(const LoadingRecord& rec) { recs.push_back(StreamRecord{rec, ""}); }
};

// The application's form of a problem: two loadings of member loads in
// global axes, then a combination 1.4 x 1 + 1.7 x 2.
HandStream portal_stream() {
  HandStream s;
  s.header(1, "LOADING 1 DEAD LOAD");
  MemberLoad m;
  m.member = 1;
  m.global = true;
  m.direction = 2;
  m.shape = 3;
  m.w = -10.0;
  m.wb = -5.0;
  s.add(m.record());
  s.add(end_record(0, 0, 0, 0.0));  // no TABULATE card: the selection stays -1
  s.recs.back().record.set_word(3, -1);
  s.header(1, "LOADING 2 LIVE LOAD");
  // m is reused: global, direction and wb keep the first load's values, and whatever must differ
  // has to be set again here.
  m.member = 2;
  m.shape = 1;
  m.w = 7.5;
  m.la = 1.25;
  m.lb = 0.0;
  s.add(m.record());
  s.add(end_record(0, 0, 0, 0.0));
  s.recs.back().record.set_word(3, -1);
  s.header(100, "COMBINATION 1 ULTIMATE");
  const int numbers[4] = {1, 2, 0, 0};
  const double factors[4] = {1.4, 1.7, 0, 0};
  s.add(pairs_record(99, numbers, factors));
  s.add(end_record(0, 0, 0, 0.0));
  s.recs.back().record.set_word(3, -1);
  return s;
}

// page is declared after setup and the two counters because it is built from them, and members are
// initialised in declaration order. The callbacks capture this, so the object must stay where it
// was built.
struct PhaseRun {
  HandResults arrays;
  HandStream stream = portal_stream();
  PageSetup setup;
  int line_count = 999;
  int page_number = 0;
  int tabulate = 0;
  std::vector<std::string> lines;
  ResultPage page{setup, line_count, page_number, [this](std::string_view l) { lines.emplace_back(l); }};
  std::vector<std::vector<double>> table;

  PhaseRun() {
    setup.heading = padded("PORTAL", 80);
    setup.job = padded("", 80);
    setup.length_word = "M    ";
    setup.force_word = "KN   ";
    setup.eject_off = true;
    std::array<int, 6> dec{-1, -1, -1, -1, -1, -1};
    r0sfmt(FormatSettings{"M    ", "KN   ", std::span<int, 6>(dec), 2, 0, 2, false});
    ResultRun run{arrays,
                  stream,
                  page,
                  TableShape{},
                  true,
                  tabulate,
                  0,
                  [](int) { return 3.0; },
                  {},
                  {},
                  [this](int c, const std::vector<double>& f) {
                    // Combinations count from 1 and rows from 0: combination 1 fills row 0.
                    const auto row = static_cast<std::size_t>(c);
                    if (table.size() < row) table.resize(row);
                    table[row - 1] = f;
                  }};
    result(run);
  }
  int count(std::string_view prefix) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

TEST(ResultPhase, LoadingsAndCombinationInTheirOrder) {
  PhaseRun r;
  // Two loadings and the combination give three of each table. The member-load echo comes twice,
  // as the combination holds factors and no loads.
  EXPECT_EQ(r.count("  NODAL DISTORTIONS"), 3);
  EXPECT_EQ(r.count("  INTERNAL MEMBER FORCES"), 3);
  EXPECT_EQ(r.count("  REACTIONS AT SUPPORTS"), 3);
  EXPECT_EQ(r.count("  MEMBER LOADS"), 2);
  ASSERT_EQ(r.table.size(), 1u);
  EXPECT_EQ(r.table[0], (std::vector<double>{1.4, 1.7}));
  // The first loading: separation, title, member-load echo (the load runs
  // to the member's end: LB is its length).
  const std::vector<std::string> head = {
      "",
      "",
      "  " + padded("LOADING 1 DEAD LOAD", 80),
      "",
      "  MEMBER LOADS  ( LENGTH UNIT = M   , FORCE UNIT = KN   )",
      "",
      "  MEMB  FORCE/MT  DIRTN  LOAD SHAPE       MAGNITUDE OR INTENSITY      DIST FROM STG END OF MEMBER",
      std::string(35, ' ') + "  PT OF ACTN/STG PT     ENDG PT  PT OF ACTN/STG PT     ENDG PT",
      "",
      "     1   FORCE      Y    TRAPEZOIDL        -10.0000        -5.0000          0.0000         3.0000  ** GLOBAL **",
      "",
      "",
      "",
      "",
      "  " + padded("LOADING 1 DEAD LOAD", 80),
      "",
      "  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )",
  };
  ASSERT_GE(r.lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + static_cast<long>(head.size())), head);
}

TEST(ResultPhase, CombinationEchoAndValues) {
  PhaseRun r;
  std::size_t at = 0;
  while (at < r.lines.size() && r.lines[at].rfind("  COMBINATION IS", 0) != 0) ++at;
  // If the search found nothing, at equals the line count and this stops the test before any line
  // is indexed.
  ASSERT_LT(at + 3, r.lines.size());
  EXPECT_EQ(r.lines[at - 2], "  " + padded("COMBINATION 1 ULTIMATE", 80));
  EXPECT_EQ(r.lines[at], "  COMBINATION IS -    LOADING      FACTOR");
  EXPECT_EQ(r.lines[at + 2], "                            1      1.4000");
  EXPECT_EQ(r.lines[at + 3], "                            2      1.7000");
  // Node 2 of the combination: 1.4 x 0.002 + 1.7 x 0.004 = 0.0096 in x.
  bool found = false;
  // Starting at the echo keeps the loadings' own tables out of the search. In y: 1.4 x -0.0002 +
  // 1.7 x -0.0004 = -0.00096.
  for (std::size_t k = at; k < r.lines.size(); ++k)
    if (r.lines[k] == "     2        0.009600       -0.000960        0.000960") found = true;
  EXPECT_TRUE(found);
}

TEST(ResultPhase, TabulateFields) {
  EXPECT_TRUE(tabulate_on(-1, 1));
  EXPECT_TRUE(tabulate_on(-1, 5));
  EXPECT_FALSE(tabulate_on(0, 1));
  // The masks put field n in three bits from bit 32 - 3n upwards: field 1 in bits 29 to 31, field
  // 4 in bits 20 to 22. A selection of -1 has every bit set, so every field is on.
  const int displacements_only = static_cast<int>(7u << 29);
  EXPECT_TRUE(tabulate_on(displacements_only, 1));
  EXPECT_FALSE(tabulate_on(displacements_only, 4));
  const int all_but_reactions = static_cast<int>(~(7u << 20));
  EXPECT_FALSE(tabulate_on(all_but_reactions, 4));
  EXPECT_TRUE(tabulate_on(all_but_reactions, 5));
}

}  // namespace
}  // namespace vk::engine
