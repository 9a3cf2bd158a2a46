#include <gtest/gtest.h>

#include "engine/control/freedoms.hpp"
#include "engine/control/page_lines.hpp"

namespace vk::engine {
namespace {

TEST(Freedoms, PositionsAndCodes) {
  // Plane frame: X Y RZ; grid: Z RX RY; RX of a plane frame does not exist.
  EXPECT_EQ(freedom_position(2, 6), 3);
  EXPECT_EQ(freedom_position(2, 4), 0);
  EXPECT_EQ(freedom_position(3, 3), 1);
  EXPECT_EQ(member_direction_position(2, 2, 3), 3);  // MOMENT Z
  EXPECT_EQ(member_direction_position(2, 2, 2), 0);  // MOMENT Y
  EXPECT_EQ(member_direction_position(1, 1, 2), 0);  // FORCE Y on a truss
  // 1 XS YS in a plane frame is 32 + 16 + 7; XS with a KY spring 39.
  EXPECT_EQ(complete_support_code(support_bit(1) | support_bit(2), 3), 55);
  EXPECT_EQ(complete_support_code(support_bit(1), 3), 39);
  EXPECT_EQ(complete_support_code(0, 3), 0);
  EXPECT_EQ(complete_support_code(support_bit(1) | support_bit(2) | support_bit(3), 3), 63);
  // START MOMENT Z is bit 3, END MOMENT Z bit 6 (three freedoms a node).
  EXPECT_EQ(release_mask(3), 1u << 29);
  EXPECT_EQ(release_mask(3 + 3), 1u << 26);
  EXPECT_EQ(release_bits(kMemberLoadsFlag), 0u);
  EXPECT_EQ(release_bits(release_mask(3) | kMemberLoadsFlag), release_mask(3));
}

TEST(FinishLines, TotalsAndEssentialProperties) {
  EXPECT_EQ(totals_text(3, 1), "    3 ERROR(S)/    1 WARNING(S)");
  EXPECT_EQ(total_line("  TOTAL LENGTH FOR MEMBERS  = ", 12.5),
            "  TOTAL LENGTH FOR MEMBERS  = 0.125000E+02");
  EXPECT_EQ(essential_property_line(7),
            "          ESSENTIAL PROPERTY NOT SPECIFIED FOR MEMBER      7");
  EXPECT_EQ(missing_property_line(0, 6), "          IZ IS MISSING");
  EXPECT_EQ(missing_property_line(2, 6), "          END   IZ IS MISSING");
  EXPECT_EQ(missing_property_line(1, 1), "          START AX IS MISSING");
}

TEST(DataPageLines, ScalesAndCaptions) {
  struct Case {
    double m, scale;
    const char* caption;
  } cases[] = {
      {0, 1, "       "},
      {500, 1, "       "},
      {0.45, 1e3, " (*E-3)"},  // values times 1000
      {4.5e-4, 1e6, " (*E-6)"},
      {2.0e-9, 1e9, " (*E-9)"},
      {2.0e-10, 1e12, "(*E-12)"},
      {30e6, 1e-6, " (*E06)"},
      {1500, 1e-3, " (*E03)"},
      {5e12, 1e-9, " (*E09)"},     // beyond the list: its last exponent
  };
  for (const auto& c : cases) {
    const ColumnScale s = member_column_scale(c.m);
    EXPECT_EQ(s.scale, c.scale) << c.m;
    EXPECT_EQ(s.caption, c.caption) << c.m;
  }
}

TEST(DataPageLines, NodesSpringsAndMembers) {
  const bool none[6] = {};
  const double xy[2] = {1.5, -2.0};
  EXPECT_EQ(node_line(12, xy, 2, false, none), "      12           1.5000        -2.0000");
  const bool y_only[6] = {false, true, false, false, false, false};
  EXPECT_EQ(node_line(3, xy, 2, false, y_only),
            "       3           1.5000        -2.0000" + std::string(21, ' ') + "    YS          "
            "        ");
  EXPECT_EQ(node_line(3, xy, 2, true, none),
            "       3           1.5000        -2.0000" + std::string(21, ' ') + "S   ");
  const double k[6] = {0, 1.0e4, 0, 0, 0, 0};
  EXPECT_EQ(spring_line(5, k), "       5    0.0000E+00  0.1000E+05  0.0000E+00  0.0000E+00  "
                               "0.0000E+00  0.0000E+00");

  MemberPageRow m{};
  m.member = 1;
  m.start = 1;
  m.end = 2;
  m.form = 2;
  m.start_set[0] = 0.15;
  m.start_set[5] = 2.81e-4;
  m.end_set[0] = 0.2;
  m.end_set[5] = 6.67e-4;
  m.e = 30e6;
  m.g = 30e6 / 2.5;  // U = 0.25
  m.length = 0.5;
  ColumnScale sc[7];
  sc[5] = member_column_scale(6.67e-4);
  const auto lines = member_lines(m, sc);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "     1     1    2 TAPER   0.150   0.000   0.000   0.000   0.000 281.000 0.300E+08 "
            "0.250 0.000E+00    0   0.500");
  EXPECT_EQ(lines[1].substr(0, 35), std::string(25, ' ') + " 0.200E+00");
  m.form = 1;
  EXPECT_EQ(member_lines(m, sc).size(), 1u);
}

TEST(DataPageLines, HeadingsOfTheFourTables) {
  const auto nodes = table_heading(1);
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[1], "  NODE CO-ORDINATES AND SUPPORTS ");
  ColumnScale sc[7];
  sc[0] = member_column_scale(0.45e3);
  const auto members = table_heading(3, sc);
  EXPECT_EQ(members[4].substr(0, 24), "        NODE NODE       ");
  EXPECT_EQ(members[4].substr(24, 8), "        ");  // AX below 1000: no caption
}

}  // namespace
}  // namespace vk::engine
