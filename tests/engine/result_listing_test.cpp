// The result listing of a solved frame in the application's form (a portal
// with a spring, two loadings, a release, page ejects suppressed), read back
// by the application's rules.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/solver/frame_results.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/pool_results.hpp"
#include "engine/solver/result_formats.hpp"
#include "frame_support.hpp"
#include "listing_reader.hpp"

namespace vk::engine {
namespace {

using test::FrameBuilder;
using test::member_load;
using test::released;

// A header and its two title records as the loading file keeps them: the
// title in 4-character pieces, one piece per slot (count, data field 1, the
// first words of data field 2's slots, then the next records' code words).
std::vector<LoadingRecord> titled(int code, const std::string& text) {
  const std::string t = padded(text, 80);
  std::int32_t piece[20];
  for (int p = 0; p < 20; ++p) std::memcpy(&piece[p], t.data() + 4 * p, 4);
  LoadingRecord a, b, c;
  a.set_word(1, code);
  a.set_word(2, piece[0]);
  a.set_word(3, piece[1]);
  for (int p = 0; p < 6; ++p) a.set_word(5 + 2 * p, piece[2 + p]);
  b.set_word(1, piece[8]);
  b.set_word(2, piece[9]);
  b.set_word(3, piece[10]);
  for (int p = 0; p < 6; ++p) b.set_word(5 + 2 * p, piece[11 + p]);
  c.set_word(1, piece[17]);
  c.set_word(2, piece[18]);
  c.set_word(3, piece[19]);
  return {a, b, c};
}

LoadingRecord end_all() {
  LoadingRecord r = end_record(0, 0, 0, 0.0);
  r.set_word(3, -1);  // no TABULATE card: every table
  return r;
}

// Portal 1-2-3-4: legs 3 m, beam 4 m; node 1 pinned, node 4 held in X on a
// vertical spring; the beam released for moment at node 3.
test::Frame portal() {
  FrameBuilder b(4, 2);
  b.node(1, 0, 0), b.node(2, 0, 3), b.node(3, 4, 3), b.node(4, 4, 0);
  b.member(1, 2, 30e6, 0.2, 0.001);
  b.member(2, 3, 30e6, 0.2, 0.001, released(6));
  b.member(3, 4, 30e6, 0.2, 0.001);
  b.restrain(1, true, true, false);
  b.restrain(4, true, false, false);
  b.spring(4, 0.0, 5000.0, 0.0);
  test::Frame m = b.build();
  m.loadings.clear();
  auto add = [&](std::vector<LoadingRecord> v) { m.loadings.insert(m.loadings.end(), v.begin(), v.end()); };
  add(titled(1, "LOADING 1 BEAM UDL"));
  add({member_load(2, 1, 2, 2, -10.0, 0.0, 0.0, -999.0, true), end_all()});
  add(titled(1, "LOADING 2 SIDE LOAD"));
  add({member_load(1, 1, 1, 1, 5.0, 0.0, 1.5, 0.0, true), end_all()});
  add(titled(100, "COMBINATION 1"));
  const int numbers[4] = {1, 2, 0, 0};
  const double factors[4] = {1.4, 1.7, 0, 0};
  add({pairs_record(99, numbers, factors), end_all()});
  return m;
}

struct Listed {
  test::Frame frame = portal();
  test::SolverPool pool;  // the problem and its displacements stay in it for the tables
  FrameModel model = test::store(frame);
  FrameSolution sol = solve_frame(model);
  std::vector<std::string> lines;

  explicit Listed(const char* length = "M    ", const char* force = "KN   ") {
    std::array<int, 6> dec{-1, -1, -1, -1, -1, -1};
    r0sfmt(FormatSettings{length, force, std::span<int, 6>(dec), 2, 0, 2, false});
    PoolResultArrays arrays;
    ModelLoadingStream stream(frame.loadings);
    PageSetup setup;
    setup.heading = padded("PORTAL WITH A SPRING", 80);
    setup.job = padded("", 80);
    setup.length_word = length;
    setup.force_word = force;
    setup.eject_off = true;
    int line_count = 999, page_number = 0, tabulate = 0;
    ResultPage page(setup, line_count, page_number, [this](std::string_view l) { lines.emplace_back(l); });
    ResultRun run{arrays, stream, page, TableShape{}, true, tabulate, 0,
                  [this](int m) { return model.member(m).length; },
                  {}, {}, nullptr};
    result(run);
  }
};

TEST(ResultListing, TheApplicationReadsTheSolutionBack) {
  Listed l;
  ASSERT_EQ(l.sol.job_status, 0);
  const auto tables = read_back(l.lines, 4, 3);
  ASSERT_EQ(tables.size(), 3u);  // two loadings and the combination
  const double f[3][2] = {{1, 0}, {0, 1}, {1.4, 1.7}};
  for (int t = 0; t < 3; ++t) {
    auto value = [&](auto get) { return f[t][0] * get(1) + f[t][1] * get(2); };
    for (int i = 1; i <= 4; ++i) {
      const auto& row = tables[static_cast<std::size_t>(t)].nodes[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(row[0], i);
      for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(row[static_cast<std::size_t>(j)], value([&](int ld) { return l.sol.displacement(i, ld, j); }),
                    0.5e-6 + 1e-12)
            << "table " << t << " node " << i << " freedom " << j;
    }
    for (int m = 1; m <= 3; ++m) {
      const auto& row = tables[static_cast<std::size_t>(t)].members[static_cast<std::size_t>(m - 1)];
      EXPECT_EQ(row[0], m);
      EXPECT_EQ(row[1], m);
      EXPECT_EQ(row[5], m + 1);
      for (int c = 1; c <= 6; ++c) {
        const std::size_t at = static_cast<std::size_t>(c <= 3 ? 1 + c : 2 + c);
        EXPECT_NEAR(row[at], value([&](int ld) { return l.sol.end_force(m, ld, c); }), 0.5e-4 + 1e-9)
            << "table " << t << " member " << m << " component " << c;
      }
    }
  }
  // The beam's end moment at the release is zero in every table.
  for (const auto& t : tables) EXPECT_EQ(t.members[1][8], 0.0);
}

TEST(ResultListing, ReactionSumsBalanceTheLoads) {
  Listed l;
  std::vector<std::string> sums;
  for (const auto& s : l.lines)
    if (s.rfind("   SUM", 0) == 0) sums.push_back(s);
  ASSERT_EQ(sums.size(), 3u);
  // 10 kN/m over 4 m downwards; 5 kN along +X; then 1.4 and 1.7 of them.
  EXPECT_EQ(sums[0], "   SUM          0.0000         40.0000          0.0000");  // pinned: no moments
  EXPECT_EQ(sums[1].substr(0, 38), "   SUM         -5.0000          0.0000");
  EXPECT_EQ(sums[2].substr(0, 38), "   SUM         -8.5000         56.0000");
}

TEST(ResultListing, SameProblemTwiceGivesTheSameListing) {
  Listed a;
  Listed b;
  EXPECT_EQ(a.lines, b.lines);
}

TEST(ResultListing, UnitCaptionVariants) {
  struct Case {
    const char* length;
    const char* force;
    std::string title_tail;
    std::string displacement_captions;
    std::string force_caption;
  } cases[] = {
      {"M    ", "KN   ", "", "                  (M)             (M) ", "     (KN) "},
      {"MM   ", "N    ", "", "                 (MM)            (MM) ", "      (N) "},
      {"FT   ", "KIPS ", "          ( UNITS = FT  , KIPS )", std::string(38, ' '), std::string(10, ' ')},
      {"     ", "     ", "          ( UNITS =     ,      )", std::string(38, ' '), std::string(10, ' ')},
  };
  for (const auto& c : cases) {
    Listed l(c.length, c.force);
    std::size_t at = 0;
    while (at < l.lines.size() && l.lines[at].rfind("  NODAL", 0) != 0) ++at;
    ASSERT_LT(at + 3, l.lines.size());
    EXPECT_EQ(l.lines[at - 2], "  " + padded("LOADING 1 BEAM UDL", 80) + c.title_tail) << c.length;
    EXPECT_EQ(l.lines[at + 3], c.displacement_captions) << c.length;
    while (at < l.lines.size() && l.lines[at].rfind("  INTER", 0) != 0) ++at;
    ASSERT_LT(at + 3, l.lines.size());
    // Force captions at columns 19-28 and 35-44.
    EXPECT_EQ(l.lines[at + 3].substr(18, 10), c.force_caption) << c.length;
    EXPECT_EQ(l.lines[at + 3].substr(34, 10), c.force_caption) << c.length;
  }
  // In newton-millimetres the moments are printed in kN-m.
  Listed mm("MM   ", "N    ");
  Listed m("M    ", "KN   ");
  const auto a = read_back(mm.lines, 4, 3);
  const auto b = read_back(m.lines, 4, 3);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(a[0].members[0][4], b[0].members[0][4] * 1e-6, 0.5e-4);
}

TEST(ResultListing, TitlesRoundTrip) {
  const auto r = titled(1, "LOADING 12 EARTH PRESSURE LEFT SIDE, TRIANGULAR, FULL HEIGHT OF THE LEG AND MORE");
  EXPECT_EQ(loading_title(r[0], r[1], r[2]),
            padded("LOADING 12 EARTH PRESSURE LEFT SIDE, TRIANGULAR, FULL HEIGHT OF THE LEG AND MORE", 80));
}

}  // namespace
}  // namespace vk::engine
