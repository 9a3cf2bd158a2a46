/*
 * Prints single result tables from hand-made results and checks them line by line and column by
 * column, since the application reads the listing by position. A Listing sets up the page and the
 * formats, a test calls r1disp, r1memf or r1reac with a loading number, and the page's callback
 * appends the lines to a vector. Two things are shared beyond the fixture: the formats set by
 * r0sfmt, which each Listing sets afresh, and comb, which a test using combinations must set and
 * reset itself. The last tests read the printed text back into numbers.
 */
#include "engine/solver/result_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/solver/result_formats.hpp"
#include "tests/engine/hand_results.hpp"
#include "tests/engine/listing_reader.hpp"

namespace vk::engine {
namespace {

// page works on the setup and counters of this object, so a test can change units, page length or
// second-order fields after construction and the next table follows them. The members it is built
// from must stay declared before it.
struct Listing {
  PageSetup setup;
  int line_count = 999;
  int page_number = 0;
  std::vector<std::string> lines;
  ResultPage page{setup, line_count, page_number, [this](std::string_view l) { lines.emplace_back(l); }};

  explicit Listing(const char* length = "M    ", const char* force = "KN   ") {
    setup.heading = padded("PORTAL FRAME TEST", 80);
    setup.job = padded("JOB     PORTAL-1", 80);
    setup.program_line = padded("ZELK 1.0        - Veskaro", 72);
    setup.date = "14 DEC 26 ";
    setup.time_text = [] { return std::string("10.15.00  "); };
    setup.load_title = padded("LOADING 1 DEAD LOAD", 80);
    setup.length_word = length;
    setup.force_word = force;
    setup.eject_off = true;
    std::array<int, 6> dec{-1, -1, -1, -1, -1, -1};
    // The formats live outside the page, so this call is needed in each Listing; otherwise the
    // units of the test before would show in the captions. With all six entries of dec at -1,
    // displacements print with six decimals and forces with four.
    r0sfmt(FormatSettings{length, force, std::span<int, 6>(dec), 2, 0, 2, false});
  }
};

// Two blanks and the title at its full 80 characters: the trailing blanks are part of the line
// that is compared.
const std::string kTitle = "  " + padded("LOADING 1 DEAD LOAD", 80);

TEST(ResultTables, DisplacementTableAsTheApplicationReadsIt) {
  HandResults r;
  Listing l;
  // comb outlives a test, so it is cleared before a plain loading is printed.
  comb = Comb{};
  r1disp(1, r, TableShape{}, l.page);
  const std::vector<std::string> want = {
      "",
      "",
      kTitle,
      "",
      "  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )",
      "",
      "  NODE        DISPT. X        DISPT. Y        ROTATION",
      "                  (M)             (M) ",
      "     1        0.001000       -0.000100        0.000100",
      "     2        0.002000       -0.000200        0.000200",
      "     3        0.003000       -0.000300        0.000300",
      "     4        0.004000       -0.000400        0.000400",
  };
  EXPECT_EQ(l.lines, want);
}

// The page makes a heading once and repeats it; new units on the same page
// (captions and unit words) make it afresh.
TEST(ResultTables, HeadingsFollowTheUnitsInForce) {
  HandResults r;
  Listing l;
  comb = Comb{};
  r1disp(1, r, TableShape{}, l.page);
  r1disp(1, r, TableShape{}, l.page);
  // Each table is 8 lines and 4 nodes, 12 in all, so the caption line at 7 comes again at 19 and
  // 31.
  ASSERT_EQ(l.lines.size(), 24u);
  EXPECT_EQ(l.lines[7], "                  (M)             (M) ");
  EXPECT_EQ(l.lines[19], l.lines[7]);
  std::array<int, 6> dec{-1, -1, -1, -1, -1, -1};
  r0sfmt(FormatSettings{"MM   ", "N    ", std::span<int, 6>(dec), 2, 0, 2, false});
  // The captions come from r0sfmt but the unit words from setup, so a change of units has to be
  // made in both places.
  l.setup.length_word = "MM   ";
  l.setup.force_word = "N    ";
  r1disp(1, r, TableShape{}, l.page);
  ASSERT_EQ(l.lines.size(), 36u);
  EXPECT_EQ(l.lines[31], "                 (MM)            (MM) ");
}

TEST(ResultTables, MemberTableColumns) {
  HandResults r;
  Listing l;
  comb = Comb{};
  r1memf(2, r, TableShape{}, l.page);
  ASSERT_EQ(l.lines.size(), 11u);
  EXPECT_EQ(l.lines[4], "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )");
  EXPECT_EQ(l.lines[6],
            "  MEMB  NODE     AXIAL FORCE     SHEAR FORCE     BENDING MT.  NODE     AXIAL FORCE     SHEAR FORCE     "
            "BENDING MT.");
  // Force captions at columns 19-28 and 35-44, the moment caption at 51-60,
  // and again at 73-82, 89-98 and 105-114.
  const std::string& caps = l.lines[7];
  // substr counts from 0, so position 18 is column 19. The moment caption joins both unit words
  // and still fills ten columns.
  EXPECT_EQ(caps.substr(18, 10), "     (KN) ");
  EXPECT_EQ(caps.substr(34, 10), "     (KN) ");
  EXPECT_EQ(caps.substr(50, 10), "   (KN-M) ");
  EXPECT_EQ(caps.substr(72, 10), "     (KN) ");
  EXPECT_EQ(caps.substr(88, 10), "     (KN) ");
  EXPECT_EQ(caps.substr(104, 10), "   (KN-M) ");
  EXPECT_EQ(caps.size(), 114u);
  EXPECT_EQ(l.lines[9],
            "     2     2         40.0000          3.0000         -9.0000     3        -40.0000         -3.0000"
            "         18.0000");
}

TEST(ResultTables, CombinationsSortAndPrintLists) {
  HandResults r;
  r.node_ext = {1, 2, 5, 7};  // 3, 4 and 6 not in use
  Listing l;
  // Loading 3 is not stored: it is formed as 1.5 x loading 1 + 0 x loading 2. Node 1 gives 1.5 x
  // 0.001 = 0.0015 in x.
  comb = Comb{3, {1.5, 0.0}, {0, 0}};  // combination printed as loading 3
  r1disp(3, r, TableShape{2, 2, true}, l.page);
  ASSERT_EQ(l.lines.size(), 12u);
  EXPECT_EQ(l.lines[8], "     1        0.001500       -0.000150        0.000150");
  // Rows follow the stored nodes and not their printed numbers, so node 5 is the third row, with
  // 1.5 x 0.003 = 0.0045.
  EXPECT_EQ(l.lines[10], "     5        0.004500       -0.000450        0.000450");
  EXPECT_EQ(l.lines[11], "     7        0.006000       -0.000600        0.000600");

  // A print list of two nodes: two rows only, in the list's order.
  l.lines.clear();
  r.with_node_list = true;
  // The list holds positions counted from 1, not printed numbers: positions 4 and 2 of node_ext
  // are nodes 7 and 2.
  r.node_list = {4, 2};
  r1disp(1, r, TableShape{2, 2, true}, l.page);
  ASSERT_EQ(l.lines.size(), 10u);
  EXPECT_EQ(l.lines[8].substr(0, 6), "     7");
  EXPECT_EQ(l.lines[9].substr(0, 6), "     2");

  // A combination of member forces: 1.0 x loading 1 + 0.5 x loading 2 = 2 x loading 1.
  l.lines.clear();
  comb = Comb{3, {1.0, 0.5}, {0, 0}};
  r1memf(3, r, TableShape{}, l.page);
  EXPECT_EQ(l.lines[8],
            "     1     1         20.0000          3.0000         -4.5000     2        -20.0000         -3.0000"
            "          9.0000");
  // Later tests print without setting comb, so the combination must not be left in force.
  comb = Comb{};
}

// A node is left out of the rows when all its values are within the threshold, and a value equal
// to it, like 0.5 here, counts as within. The sum still takes such a node in: -5 + 0.5 - 20 =
// -24.5 in X and 10 - 0.25 + 40 = 49.75 in Y. Node 3 has no support and enters neither.
TEST(ResultTables, ReactionsThresholdAndSum) {
  HandResults r;
  r.supported = {true, true, false, true};
  r.react[1] = {0.5, -0.25, 0.0, 0.0, 0.0, 0.0};  // node 2: all within the threshold
  Listing l;
  TableShape t;
  t.reaction_threshold = 0.5;
  r1reac(1, r, t, l.page);
  const std::vector<std::string> want = {
      "",
      "",
      kTitle,
      "",
      "  REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )",
      "",
      "  NODE         FORCE X         FORCE Y        MOMENT Z",
      "                 (KN)            (KN)          (KN-M) ",
      "     1         -5.0000         10.0000          0.0000",
      "     4        -20.0000         40.0000          0.0000",
      "",
      "   SUM        -24.5000         49.7500          0.0000",
      "",
      "  PRINTING OF NODES WITH ALL VALUES < 0.5000E+00 SUPPRESSED.",
  };
  EXPECT_EQ(l.lines, want);
}

TEST(ResultTables, UnitsInWordsWhenNoCaption) {
  HandResults r;
  Listing l("FT   ", "KIPS ");
  r1disp(1, r, TableShape{}, l.page);
  EXPECT_EQ(l.lines[2], kTitle + std::string(10, ' ') + "( UNITS = FT  , KIPS )");
  // The caption line is still printed, as blanks, so the rows below keep their place.
  EXPECT_EQ(l.lines[7], std::string(38, ' '));  // no captions
}

TEST(ResultTables, PagesWithEjects) {
  HandResults r;
  Listing l;
  l.setup.eject_off = false;
  // The page length is read when the table is printed, so setting it after construction is enough.
  l.setup.page_length = 20;  // 10 lines of table per page
  r.node_ext.clear();
  r.disp.clear();
  for (int i = 1; i <= 12; ++i) {
    r.node_ext.push_back(i);
    r.disp.push_back({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  }
  r1disp(1, r, TableShape{}, l.page);
  // A new table that does not fit starts a page: form feed and page line.
  ASSERT_GE(l.lines.size(), 10u);
  // The form feed stands in front of the padded text: the date starts at column 106 of that text,
  // which is filled to 126.
  EXPECT_EQ(l.lines[2], "\f" + padded(padded("  ZELK 1.0        - Veskaro", 105) + "14 DEC 26", 126));
  EXPECT_EQ(l.lines[4], "  " + padded("PORTAL FRAME TEST", 80) + "    10.15.00     RESULT PAGE   1");
  // The first eight characters of the job line, JOB and its blanks, are not printed; the fixed
  // words Job Name stand in their place.
  EXPECT_EQ(l.lines[5], "  Job Name" + padded("PORTAL-1", 71));
  EXPECT_EQ(l.lines[7], kTitle);
  EXPECT_EQ(l.lines[9], "  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )");
  // Rows go on until the page is full, then the header, the title and the
  // table heading repeat before the remaining rows.
  int pages = 0;
  int headings = 0;
  for (const auto& s : l.lines) {
    if (!s.empty() && s[0] == '\f') ++pages;
    if (s.rfind("  NODAL", 0) == 0) ++headings;
  }
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(headings, 2);
  EXPECT_EQ(l.page_number, 2);
  // The last line is the row of node 12, so the table runs through the page break to its end.
  EXPECT_EQ(l.lines.back().substr(0, 6), "    12");
}

TEST(ResultTables, NineThousandNineHundredNinetyNineMembersKeepTheTitle) {
  HandResults r;
  r.member_ext.clear();
  r.ends.clear();
  r.force.clear();
  for (int m = 1; m <= 9999; ++m) {
    r.member_ext.push_back(m);
    r.ends.push_back({1, 2});
    // Twelve values a member: the first six are loading 1, three at each end, and the other six
    // belong to loading 2.
    r.force.push_back(std::vector<double>(12, 0.0));
  }
  Listing l;
  r1memf(1, r, TableShape{}, l.page);
  // With ejects off the heading comes once, however long the table: 8 lines and then one row per
  // member.
  ASSERT_EQ(l.lines.size(), 8u + 9999u);
  EXPECT_EQ(l.lines[2], kTitle);
  EXPECT_EQ(l.lines[4], "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )");
}

// The kind number selects both the table and its set of columns, and with them whether a blank
// line closes the heading. The captions expected here are the metre and kN ones that the Listing
// constructor has set.
TEST(ResultTables, HeadingKinds) {
  Listing l;
  struct Case {
    int kind;
    std::vector<std::string> lines;
  } cases[] = {
      {999, {"  COMBINATION IS -    LOADING      FACTOR", ""}},
      {2,
       {"  NODAL LOADS ( GLOBAL REF. SYSTEM )", "", "  NODE         FORCE X         FORCE Y        MOMENT Z",
        "                 (KN)            (KN)          (KN-M) ", ""}},
      {14,
       {"  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )", "",
        "  NODE        DISPT. X        DISPT. Y        DISPT. Z        ROTATN X        ROTATN Y        ROTATN Z",
        "                  (M)             (M)             (M) "}},
      {31,
       {"  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )", "",
        "  MEMB  NODE     AXIAL FORCE  NODE     AXIAL FORCE",
        std::string(18, ' ') + "     (KN) " + std::string(12, ' ') + "     (KN) "}},  // columns 19-28, 41-50
      {43,
       {"  REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )", "", "  NODE         FORCE Z        MOMENT X        MOMENT Y",
        "                 (KN)          (KN-M)          (KN-M) "}},
      {25,
       {"  IN-PLANE STRAINS AT CENTROID", "",
        "  ELMT        STRAIN X        STRAIN Y    SHEAR STRAIN        STRAIN-1        STRAIN-2     PRIN. ANGLE",
        "            (1.E-6/M)       (1.E-6/M)       (1.E-6/M)       (1.E-6/M)       (1.E-6/M) "}},
  };
  for (const auto& c : cases) EXPECT_EQ(l.page.heading_lines(c.kind), c.lines) << c.kind;
}

TEST(ResultTables, SecondOrderLine) {
  Listing l;
  l.setup.second_order = true;
  l.setup.target_name = "LOAD 1";
  l.setup.cycle = 3;
  // One blank, then the text filled to 66 characters. Target and cycle come from setup at the time
  // of the call.
  EXPECT_EQ(l.page.second_order_line(), " " + padded("SECOND ORDER ANALYSIS OF LOAD 1 - RESULTS AFTER 3 CYCLES", 66));
}

// Prints values that lose digits and checks that reading back costs no more than rounding: half a
// unit in the last printed place, 0.5e-6 for displacements and 0.5e-4 for forces. So 1.5e-7 may
// come back as zero, and 1234.56789 as 1234.5679.
TEST(ResultTables, ApplicationReaderRecoversTheNumbers) {
  HandResults r;
  // Values of every size a unit can produce, signs mixed.
  r.disp[2] = {-0.0123456, 1.5e-7, -3.2e-5, 0, 0, 0};
  r.force[1] = {1234.56789, -0.00004, 98765.4321, -1234.56789, 0.00004, -98765.4321, 0, 0, 0, 0, 0, 0};
  Listing l;
  comb = Comb{};
  r1disp(1, r, TableShape{}, l.page);
  r1memf(1, r, TableShape{}, l.page);
  const auto tables = read_back(l.lines, 4, 3);
  // The displacement and member tables of one loading come back as one entry, though no reactions
  // were printed.
  ASSERT_EQ(tables.size(), 1u);
  const Tables& back = tables[0];
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.nodes[static_cast<std::size_t>(i)][0], i + 1);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(back.nodes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k + 1)],
                  r.disp[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], 0.5e-6);
  }
  for (int m = 0; m < 3; ++m) {
    const auto& v = back.members[static_cast<std::size_t>(m)];
    const auto& f = r.force[static_cast<std::size_t>(m)];
    EXPECT_EQ(v[0], m + 1);
    EXPECT_EQ(v[1], r.ends[static_cast<std::size_t>(m)][0]);
    // A member row reads as member, node, three forces, node, three forces, so the second node is
    // at 5 and its forces start at 6.
    EXPECT_EQ(v[5], r.ends[static_cast<std::size_t>(m)][1]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(v[static_cast<std::size_t>(2 + k)], f[static_cast<std::size_t>(k)], 0.5e-4);
      EXPECT_NEAR(v[static_cast<std::size_t>(6 + k)], f[static_cast<std::size_t>(3 + k)], 0.5e-4);
    }
  }
}

TEST(ResultTables, OverflowNeverMergesColumns) {
  HandResults r;
  r.force[0][1] = 3.0e10;  // too wide for F16.4: the row must not read as other numbers
  Listing l;
  r1memf(1, r, TableShape{}, l.page);
  EXPECT_NE(l.lines[8].find("****************"), std::string::npos);
  // The reader looks for a displacement table first. These four lines stand in for its heading,
  // and the 0 passed below asks for no node rows, so the reader goes on to the member table.
  l.lines.insert(l.lines.begin(), {"  NODAL", "", "", ""});
  EXPECT_TRUE(read_back(l.lines, 0, 3).empty());  // a read failure, not wrong numbers
}

}  // namespace
}  // namespace vk::engine
