// Envelopes over loadings: the arithmetic as tables of cases, and whole runs
// of a simply supported beam whose member end forces follow from statics by
// hand, with three loadings, a combination and two envelopes.
#include "engine/solver/envelope_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "tests/support/temp_dir.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/records.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_run.hpp"
#include "tests/engine/frame_decks.hpp"
#include "tests/engine/hand_results.hpp"

namespace vk::engine {
namespace {

// ---- the arithmetic ----------------------------------------------------------

struct EnvelopeCase {
  const char* what;
  std::vector<double> values;  // one value per loading
  std::vector<double> factor;
  std::vector<int> flag;
  double max, min;
};

TEST(EnvelopeArithmetic, IndependentMaximaAndMinima) {
  const EnvelopeCase cases[] = {
      {"alternatives +10, -4 with +3 always present", {10, -4, 3}, {1, 1, 1}, {0, 0, 1}, 13, -1},
      {"alternatives alone", {10, -4}, {1, 1}, {0, 0}, 10, -4},
      {"a single alternative", {10, -4}, {1, 0}, {0, 0}, 10, 10},
      {"an always-present sum of exactly 0: the alternative may be absent", {0, -12}, {1, 1}, {1, 0}, 0, -12},
      {"always present only", {5, 7}, {1, 1}, {1, 1}, 12, 12},
      {"factors scale the values", {2, -3}, {1.5, 2.0}, {0, 0}, 3, -6},
      {"all factors 0: every loading with factor 1", {2, -3, 4}, {0, 0, 0}, {0, 0, 0}, 4, -3},
      {"no alternative in the envelope", {2, -3}, {0, 1}, {0, 1}, -3, -3},
      {"alternatives all positive: the minimum is the least, not 0", {3, 5, 4}, {1, 1, 1}, {0, 0, 0}, 5, 3},
      {"the first loading governs the maximum, the last the minimum", {9, 2, 5, -1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 9, -1},
      {"the last loading governs the maximum, the first the minimum", {-7, 2, 5, 8}, {1, 1, 1, 1}, {0, 0, 0, 0}, 8, -7},
      {"a negative factor turns a loading over", {4, 6}, {-1.5, 1}, {0, 0}, 6, -6},
  };
  for (const EnvelopeCase& c : cases) {
    std::vector<double> factor = c.factor;
    double mx = 99, mn = 99;
    r3envl(c.values, 1, factor, c.flag, &mx, &mn);
    EXPECT_DOUBLE_EQ(mx, c.max) << c.what;
    EXPECT_DOUBLE_EQ(mn, c.min) << c.what;
  }
  // The all-zeros rule rewrites the factors in place.
  std::vector<double> factor{0, 0};
  double mx = 0, mn = 0;
  r3envl(std::vector<double>{1, 2}, 1, factor, {0, 0}, &mx, &mn);
  EXPECT_EQ(factor, (std::vector<double>{1, 1}));
}

TEST(EnvelopeArithmetic, ControlledRowsSwapTheControllingValueToTheFront) {
  // Two ends of three values; loading 1 always present, 2 and 3 alternatives.
  const std::vector<double> values = {
      1, 2, 3, 4, 5, 6,         // loading 1 (always present)
      10, -1, 0, -10, 1, 0,     // loading 2
      0, 7, -2, 0, -7, 9,       // loading 3
  };
  const std::vector<double> factor{1, 1, 1};
  const std::vector<int> flag{1, 0, 0};
  double mx[6], mn[6];
  // Controlled by value 2 at each end: end A max is loading 3 (7 > -1), min
  // loading 2; end B max loading 2 (1 > -7), min loading 3.
  r5envl(values, 6, factor, flag, mx, mn, 2);
  const double want_max[6] = {2 + 7, 1 + 0, 3 - 2, 5 + 1, 4 - 10, 6 + 0};
  const double want_min[6] = {2 - 1, 1 + 10, 3 + 0, 5 - 7, 4 + 0, 6 + 9};
  for (int j = 0; j < 6; ++j) {
    EXPECT_DOUBLE_EQ(mx[j], want_max[j]) << j;
    EXPECT_DOUBLE_EQ(mn[j], want_min[j]) << j;
  }
}

// ---- the beam ----------------------------------------------------------------

// A beam 1 (0,0) - 2 (2,0) - 3 (4,0), pinned at 1, on a roller at 3.
// Loading 1: 10 down at node 2; 2: 12 along +X at node 3; 3: 4 up at node 2.
std::string beam_deck(const std::string& controls, const std::string& cases) {
  return " HEADING BEAM ENVELOPES\n"
         " TYPE PLANE FRAME\n"
         " UNITS FORCE KN LENGTH M\n"
         " NUMBER OF NODES 3\n"
         " NUMBER OF MEMBERS 2\n"
         " NUMBER OF LOADINGS 3\n" +
         controls +
         " NODE COORDINATES\n"
         " 1 0. 0.\n"
         " 2 2. 0.\n"
         " 3 4. 0.\n"
         " SUPPORTS\n"
         " 1 XS YS\n"
         " 3 YS\n"
         " MEMBER INCIDENCES\n"
         " 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8\n"
         " 2 2 3\n"
         " LOADING 1 DEAD\n"
         " NODAL LOADS\n"
         " 2 FORCE Y -10.\n"
         " LOADING 2 PULL\n"
         " NODAL LOADS\n"
         " 3 FORCE X 12.\n"
         " LOADING 3 UPLIFT\n"
         " NODAL LOADS\n"
         " 2 FORCE Y 4.\n" +
         cases + " SOLVE\n FINISH\n";
}

const char* const kCases =
    " COMBINATION 4 DEAD AND UPLIFT\n"
    " 1 1.2 3 1.5\n"
    " ENVELOPE 5 ALL\n"
    " -1 1.0 2 1.0 3 1.0\n"
    " ENVELOPE 6 DEAD AND PULL\n"
    " -1 1.0 2 1.0\n";

// The end forces of the members (the forces the nodes exert on the member
// ends, member axes: axial, shear, moment at A, then at B) by statics: a
// load P down at midspan gives reactions P/2 and moments P*L/4 = P at node
// 2; the pull is carried as tension by both members.
using Row = std::vector<double>;
Row member_forces(int member, int loading) {
  const double p = loading == 1 ? 10.0 : loading == 3 ? -4.0 : 0.0;  // downward load at node 2
  if (loading == 2) return {-12, 0, 0, 12, 0, 0};
  if (member == 1) return {0, p / 2, 0, 0, -p / 2, p};
  return {0, -p / 2, -p, 0, p / 2, 0};
}

// The numbers of a listing line.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// The line of an envelope table's title: the title followed by a blank line
// and the member-force heading (the echo of the factors has the title too).
std::size_t table_title(const DeckRun& r, const std::string& title) {
  for (std::size_t i = 0; i + 2 < r.listing.size(); ++i)
    if (r.listing[i] == title && r.listing[i + 2].rfind("  INTERNAL MEMBER FORCES AT ENDS", 0) == 0) return i;
  return r.listing.size();
}

class BeamEnvelope : public FrameDeck {
 protected:
  // The member lines of the envelope table under `title` (heading lines
  // skipped).
  std::vector<std::vector<double>> table(const DeckRun& r, const std::string& title, int heading_lines) {
    std::vector<std::vector<double>> out;
    std::size_t at = table_title(r, title);
    if (at == r.listing.size()) return out;
    at += 2 + static_cast<std::size_t>(heading_lines);
    for (int k = 0; k < 4 && at < r.listing.size(); ++k, ++at) out.push_back(numbers(r.listing[at]));
    return out;
  }
};

const std::string kAll = "   ENVELOPE 5 ALL";
const std::string kDeadAndPull = "   ENVELOPE 6 DEAD AND PULL";

// The independent envelope by hand: with the always-present loading 1 the
// alternatives may also be absent.
void expect_pass1(const std::vector<std::vector<double>>& lines, const std::vector<int>& alternatives) {
  ASSERT_EQ(lines.size(), 4u);
  for (int m = 1; m <= 2; ++m) {
    const Row dead = member_forces(m, 1);
    const std::vector<double>& a = lines[static_cast<std::size_t>(2 * (m - 1))];
    const std::vector<double>& b = lines[static_cast<std::size_t>(2 * (m - 1) + 1)];
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(a[0], m);
    EXPECT_EQ(a[1], m);
    EXPECT_EQ(b[0], m + 1);
    for (int j = 0; j < 6; ++j) {
      double hi = 0, lo = 0;
      for (int l : alternatives) {
        hi = std::max(hi, member_forces(m, l)[static_cast<std::size_t>(j)]);
        lo = std::min(lo, member_forces(m, l)[static_cast<std::size_t>(j)]);
      }
      const double want_max = dead[static_cast<std::size_t>(j)] + hi;
      const double want_min = dead[static_cast<std::size_t>(j)] + lo;
      const double got_max = j < 3 ? a[static_cast<std::size_t>(2 + 2 * j)] : b[static_cast<std::size_t>(1 + 2 * (j - 3))];
      const double got_min = j < 3 ? a[static_cast<std::size_t>(3 + 2 * j)] : b[static_cast<std::size_t>(2 + 2 * (j - 3))];
      EXPECT_NEAR(got_max, want_max, 1e-3) << "member " << m << " value " << j;
      EXPECT_NEAR(got_min, want_min, 1e-3) << "member " << m << " value " << j;
    }
  }
}

TEST_F(BeamEnvelope, EveryPassEqualsHandStatics) {
  const DeckRun r = run(Deck{{{"", beam_deck(" PRINTER PAGE EJECT SUPPRESSED\n", kCases)}}}, true);
  ASSERT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  EXPECT_TRUE(r.messages().empty());

  // Pass 1 of both envelopes; the second shows the always-present sum of 0
  // in the axial force: without the pull the member carries nothing.
  expect_pass1(table(r, kAll, 5), {2, 3});
  expect_pass1(table(r, kDeadAndPull, 5), {2});
  const auto pull = table(r, kDeadAndPull, 5);
  ASSERT_EQ(pull.size(), 4u);
  EXPECT_NEAR(pull[0][2], 0.0, 1e-9);
  EXPECT_NEAR(pull[0][3], -12.0, 1e-9);

  // The controlled passes of ENVELOPE 5 (by hand from the rows of member 1,
  // dead (0, 5, 0 | 0, -5, 10), pull (-12, 0, 0 | 12, 0, 0), uplift
  // (0, -2, 0 | 0, 2, -4), and of member 2, dead (0, -5, -10 | 0, 5, 0),
  // pull as member 1, uplift (0, 2, 4 | 0, -2, 0)): max row then min row at
  // each end, the controlling value first.  An end whose controlling value
  // is 0 in every loading is left out: its choice rests on rounding noise.
  struct Line {
    std::size_t index;  // member 1 end A, end B, member 2 end A, end B
    std::vector<double> want;
  };
  struct Pass {
    const char* title;
    std::vector<Line> lines;
  } passes[] = {
      {"   ENVELOPEOF   AXIAL FORCE  AND CORRESPONDING VECTORS",
       {{0, {1, 1, 0, 3, 0, -12, 5, 0}}, {1, {2, 12, -5, 10, 0, -3, 6}}}},
      {"   ENVELOPEOF   SHEAR FORCE  AND CORRESPONDING VECTORS",
       {{0, {1, 1, 5, -12, 0, 3, 0, 0}}, {1, {2, -3, 0, 6, -5, 12, 10}}}},
      {"   ENVELOPEOF BENDING MOMENT AND CORRESPONDING VECTORS",
       {{1, {2, 10, -5, 12, 6, -3, 0}}, {2, {2, 2, -6, -3, 0, -10, -5, -12}}}},
  };
  for (const Pass& p : passes) {
    const auto lines = table(r, p.title, 4);
    ASSERT_EQ(lines.size(), 4u) << p.title;
    for (const Line& l : p.lines) {
      const std::vector<double>& got = lines[l.index];
      ASSERT_EQ(got.size(), l.want.size()) << p.title << " line " << l.index;
      for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], l.want[k], 1e-3) << p.title << " line " << l.index << " value " << k;
    }
  }
}

TEST_F(BeamEnvelope, HeadingsMarksAndNotes) {
  const DeckRun r = run(Deck{{{"", beam_deck(" PRINTER PAGE EJECT SUPPRESSED\n", kCases)}}}, true);
  ASSERT_TRUE(r.outcome.normal);
  const std::size_t at = table_title(r, kAll);
  ASSERT_LT(at + 13, r.listing.size());
  const auto pass1 = r.listing.begin() + static_cast<long>(at);
  const std::vector<std::string> heading(pass1 + 1, pass1 + 11);
  const std::vector<std::string> want = {
      "",
      "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )",
      "",
      "  MEMB  NODE           AXIAL FORCE             SHEAR FORCE          BENDING MOMENT",
      "                             (KN)                    (KN)                  (KN-M)",
      "                    MAX          MIN        MAX          MIN        MAX          MIN",
      "     1     1       0.000     -12.000       5.000       3.000       0.000       0.000",
      "           2      12.000       0.000      -3.000      -5.000      10.000       6.000",
      "     2     2       0.000     -12.000      -3.000      -5.000      -6.000     -10.000",
      "           3      12.000       0.000       5.000       3.000       0.000       0.000",
  };
  EXPECT_EQ(heading, want);
  EXPECT_EQ(*(pass1 + 11), "");
  EXPECT_EQ(*(pass1 + 12), "  *** NOTE THAT MAXIMUM VALUES NEED NOT NECESSARILY OCCUR SIMULTANEOUSLY ***");

  const std::size_t at3 = table_title(r, "   ENVELOPEOF   SHEAR FORCE  AND CORRESPONDING VECTORS");
  ASSERT_LT(at3 + 5, r.listing.size());
  const auto pass3 = r.listing.begin() + static_cast<long>(at3);
  EXPECT_EQ(*(pass3 + 2), "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )          (KN)         (KN-M)");
  EXPECT_EQ(*(pass3 + 4), "                 *MAX*       CORR.       CORR.       *MIN*       CORR.       CORR.");
  EXPECT_EQ(*(pass3 + 5), " MEMB  NODE    V           F           Mz          V           F           Mz");
}

TEST_F(BeamEnvelope, TwoRunsAreByteIdenticalAndNoEnvelopeFileIsWritten) {
  vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 11, 0, 0}; });
  const Deck d{{{"", beam_deck("", kCases)}}};
  const DeckRun first = run(d, true);
  const DeckRun second = run(d, true);
  vk::set_clock({});
  ASSERT_TRUE(first.outcome.normal);
  // Phase times aside (they carry the pool's counts), the listings agree.
  auto masked = [](std::vector<std::string> l) {
    for (std::string& s : l)
      if (s.find("TIME FOR") != std::string::npos) s = s.substr(0, s.find('='));
    return l;
  };
  EXPECT_EQ(masked(first.listing), masked(second.listing));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "kind4" / "ZELK.ENV"));
}

// A whole run with the envelope-file switch held on: validation keeps it
// set, the first envelope of the run (ENVELOPE 5, not ENVELOPE 6) fills the
// file with its first pass, and a second run in the same process writes the
// same file again (the "first envelope" switch starts afresh with each run).
TEST_F(BeamEnvelope, HeldEnvelopeFileFromWholeRunsIsTheFirstEnvelopeEachTime) {
  struct Hold {
    Hold() { hold_envelope_file(true); }
    ~Hold() { hold_envelope_file(false); }
  } hold;
  const std::filesystem::path file = dir.path() / "kind4" / "ZELK.ENV";
  auto bytes_of_run = [&] {
    std::filesystem::remove(file);
    const DeckRun r = run(Deck{{{"", beam_deck(" PRINTER PAGE EJECT SUPPRESSED\n", kCases)}}}, true);
    EXPECT_TRUE(r.outcome.normal) << r.outcome.stop_text;
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::vector<char> first = bytes_of_run();
  const std::vector<char> second = bytes_of_run();
  ASSERT_EQ(first.size(), 3u * 200u);
  EXPECT_EQ(first, second);

  std::int32_t count = 0;
  std::memcpy(&count, first.data(), 4);
  EXPECT_EQ(count, 2);
  for (int m = 1; m <= 2; ++m) {
    const char* rec = first.data() + 200 * m;
    std::int32_t na = 0, nb = 0;
    double mx[12], mn[12];
    std::memcpy(&na, rec, 4);
    std::memcpy(&nb, rec + 4, 4);
    std::memcpy(mx, rec + 8, sizeof mx);
    std::memcpy(mn, rec + 8 + sizeof mx, sizeof mn);
    EXPECT_EQ(na, m);
    EXPECT_EQ(nb, m + 1);
    // Dead load always present, pull and uplift the alternatives.
    const Row dead = member_forces(m, 1), pull = member_forces(m, 2), uplift = member_forces(m, 3);
    for (std::size_t j = 0; j < 6; ++j) {
      const double hi = std::max({0.0, pull[j], uplift[j]}), lo = std::min({0.0, pull[j], uplift[j]});
      EXPECT_NEAR(mx[j], dead[j] + hi, 1e-9) << "member " << m << " value " << j;
      EXPECT_NEAR(mn[j], dead[j] + lo, 1e-9) << "member " << m << " value " << j;
    }
    for (int j = 6; j < 12; ++j) {
      EXPECT_EQ(mx[j], 0.0);
      EXPECT_EQ(mn[j], 0.0);
    }
  }
}

TEST_F(BeamEnvelope, ADeckEndingInAnEnvelopePrintsIt) {
  struct Variant {
    const char* controls;
  } variants[] = {{" PRINTER PAGE EJECT SUPPRESSED\n"}, {""}, {" PRINTER PAGE EJECT SUPPRESSED\n ECHO LOAD OFF\n"},
                  {" ECHO LOAD OFF\n"}};
  for (const Variant& v : variants) {
    const DeckRun r = run(Deck{{{"", beam_deck(v.controls, " ENVELOPE 4 LAST\n -1 1.0 2 1.0 3 1.0\n")}}}, true);
    ASSERT_TRUE(r.outcome.normal) << v.controls;
    EXPECT_EQ(std::count(r.listing.begin(), r.listing.end(),
                         "  *** NOTE THAT MAXIMUM VALUES NEED NOT NECESSARILY OCCUR SIMULTANEOUSLY ***"),
              1)
        << v.controls;
    EXPECT_TRUE(r.contains("ENVELOPEOF BENDING MOMENT AND CORRESPONDING VECTORS")) << v.controls;
  }
}

// ---- the envelope file ----------------------------------------------------------

// With the file switch set (nothing in the system sets it), the first pass
// of the member-force envelope goes to ZELK.ENV: record 1 the member count,
// then per member in print order its end nodes, 12 maxima and 12 minima.
// A member print list makes the table partial and the file is deleted.
TEST(EnvelopeFile, RecordsReadBackWithTheFirstPassValues) {
  vk::test::TempDir dir;
  dir.write_system_file();
  reset_for_run();
  const std::filesystem::path file = dir.path() / "kind4" / "ZELK.ENV";
  PageSetup setup;
  setup.eject_off = true;
  setup.load_title = padded(" ENVELOPE 3", 80);
  int line_count = 0, page_number = 0;
  std::vector<std::string> lines;
  ResultPage page(setup, line_count, page_number, [&](std::string_view l) { lines.emplace_back(l); });
  std::array<int, 6> dec{-1, -1, -1, -1, -1, -1};
  r0sfmt(FormatSettings{"M    ", "KN   ", std::span<int, 6>(dec), 2, 0, 2, false});

  // Two alternatives: loading 2 is loading 1 doubled (HandResults).
  HandResults a;
  a.member_ext = {7, 5, 9};
  comb = Comb{0, {1.0, 1.0}, {0, 0}};
  EnvelopeFile f;
  try {
    f.open(a.member_count());
  } catch (const EngineStop& s) {
    FAIL() << s.text << " " << s.reason;
  }
  EXPECT_FALSE(r3memf(a, TableShape{}, page, &f));
  f.close(false);
  ASSERT_TRUE(f.written);

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 4u * 200u);
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  EXPECT_EQ(count, 3);
  for (int m = 1; m <= 3; ++m) {
    const char* rec = bytes.data() + 200 * m;
    std::int32_t na = 0, nb = 0;
    double mx[12], mn[12];
    std::memcpy(&na, rec, 4);
    std::memcpy(&nb, rec + 4, 4);
    std::memcpy(mx, rec + 8, sizeof mx);
    std::memcpy(mn, rec + 8 + sizeof mx, sizeof mn);
    EXPECT_EQ(na, m);
    EXPECT_EQ(nb, m + 1);
    const std::vector<double>& row = a.force[static_cast<std::size_t>(m - 1)];
    for (int j = 0; j < 6; ++j) {
      const double one = row[static_cast<std::size_t>(j)], two = row[static_cast<std::size_t>(6 + j)];
      EXPECT_EQ(mx[j], std::max(one, two)) << m << " " << j;
      EXPECT_EQ(mn[j], std::min(one, two)) << m << " " << j;
    }
    for (int j = 6; j < 12; ++j) {
      EXPECT_EQ(mx[j], 0.0);
      EXPECT_EQ(mn[j], 0.0);
    }
  }
  // The printed first pass carries the same values (member 7, end A).
  const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("     7", 0) == 0; });
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*at, "     7     1      20.000      10.000       3.000       1.500      -2.250      -4.500");

  // A print list: the table says so and the file goes.
  a.with_member_list = true;
  a.member_list = {2};
  f.open(a.member_count());
  EXPECT_TRUE(r3memf(a, TableShape{}, page, &f));
  f.close(true);
  EXPECT_FALSE(std::filesystem::exists(file));
  close_all_channels();
}

// ---- end records ---------------------------------------------------------------

TEST_F(FrameDeck, EveryCaseIsClosedByExactlyOneEndRecord) {
  const std::string cases =
      " COMBINATION 4 A\n 1 1.0 2 1.0\n COMBINATION 5 B\n 1 2.0\n ENVELOPE 6 C\n 1 1.0 2 1.0\n";
  // The cards before the loadings are those of the beam; only the stream of
  // headers and end records matters here.
  const DeckRun r = run(Deck{{{"", beam_deck("", cases)}}});
  ASSERT_TRUE(r.messages().empty());
  std::string order;
  for (const LoadingRecord& rec : loading_stream()) {
    if (rec.code() == kLoadingTitle) order += "L";
    if (rec.code() == kCombinationTitle) order += "C";
    if (rec.code() == kEnvelopeTitle) order += "V";
    if (rec.code() == kLoadingEnd) order += "e";
  }
  EXPECT_EQ(order, "LeLeLeCeCeVe");
}

}  // namespace
}  // namespace vk::engine
