#include "engine/solver/result_formats.hpp"

#include <gtest/gtest.h>

#include "base/fortran.hpp"

#include <array>
#include <string>
#include <vector>

namespace vk::engine {
namespace {

struct Problem {
  const char* length;
  const char* force;
  std::array<int, 6> decimals{-1, -1, -1, -1, -1, -1};
  int member_type = 2;  // plane frame
  int element_type = 0;
  int structure_code = 2;
};

void prepare(Problem& p) {
  r0sfmt(FormatSettings{p.length, p.force, std::span<int, 6>(p.decimals), p.member_type, p.element_type,
                        p.structure_code, false});
}

std::string row(int first, std::vector<RowItem> items) { return format_line(formt.at(first), items); }

TEST(ResultFormats, KilonewtonMetrePlaneFrame) {
  Problem p{"M    ", "KN   "};
  prepare(p);
  EXPECT_EQ(row(lay::displacements, {1, 0.001234, -0.5, 0.0001}),
            "     1        0.001234       -0.500000        0.000100");
  EXPECT_EQ(row(lay::frame_forces, {12, 3, 10.0, -2.5, 1.23456, 4, -10.0, 2.5, -0.00004}),
            "    12     3         10.0000         -2.5000          1.2346     4        -10.0000          2.5000"
            "          0.0000");
  EXPECT_EQ(row(lay::reactions, {7, 1.5, -2.0, 3.25}), "     7          1.5000         -2.0000          3.2500");
  EXPECT_EQ(facmt.length_class, 1);
  EXPECT_EQ(facmt.moment_factor, 1.0);
  EXPECT_EQ(facmt.stress_factor, 0.001);
  EXPECT_EQ(litmt.length_caption.view(), "      (M) ");
  EXPECT_EQ(litmt.force_caption.view(), "     (KN) ");
  EXPECT_EQ(litmt.moment_caption.view(), "   (KN-M) ");
  EXPECT_EQ(litmt.stress_caption.view(), "    (MPA) ");
  EXPECT_EQ(litmt.strain_caption.view(), "(1.E-6/M) ");
  EXPECT_EQ(litmt.moment_scale_a.view(), "   ");
  EXPECT_EQ(litmt.stress_scale_b.view(), "-3P");
  EXPECT_EQ(p.decimals[dec_length], 6);
}

TEST(ResultFormats, NewtonMillimetreScalesMoments) {
  Problem p{"MM   ", "N    "};
  prepare(p);
  EXPECT_EQ(p.decimals[dec_length], 4);
  EXPECT_EQ(p.decimals[dec_force], 1);
  EXPECT_EQ(facmt.moment_factor, 1.0e-6);
  EXPECT_EQ(facmt.stress_factor, 1.0);
  EXPECT_EQ(litmt.moment_caption.view(), "   (KN-M) ");
  EXPECT_EQ(litmt.stress_caption.view(), "    (MPA) ");
  EXPECT_EQ(litmt.length_caption.view(), "     (MM) ");
  EXPECT_EQ(litmt.moment_scale_b.view(), "-6P");
  // 1,234,567 N-mm is 1.2346 kN-m; forces keep newtons with one decimal.
  EXPECT_EQ(row(lay::reactions, {3, 1500.04, -20.06, 1234567.0}),
            "     3          1500.0           -20.1          1.2346");
  EXPECT_EQ(row(lay::frame_forces, {1, 1, 5.0, 6.0, 2.5e6, 2, -5.0, -6.0, -2.5e6}),
            "     1     1             5.0             6.0          2.5000     2            -5.0            -6.0"
            "         -2.5000");
  EXPECT_EQ(row(lay::displacements, {2, 1.23456, 0.5, 0.001}), "     2          1.2346          0.5000        0.001000");
  // Member-load distances in millimetres get one decimal, magnitudes one.
  // Texts are the engine's fixed-width words (Aw right-justifies a shorter one).
  EXPECT_EQ(row(lay::member_loads, {4, "FORCE ", "Y", "UNIFORM   ", -2.0, -2.0, 0.0, 3000.0, "GLOBAL"}),
            "     4   FORCE      Y    UNIFORM               -2.0           -2.0             0.0         3000.0  ** GLOBAL **");
}

TEST(ResultFormats, UnitsWithoutCaptionsAndNoUnits) {
  Problem kips{"FT   ", "KIPS "};
  prepare(kips);
  EXPECT_EQ(facmt.length_class, 0);
  EXPECT_EQ(litmt.force_caption.view(), litmt.blank_caption.view());
  EXPECT_EQ(litmt.length_caption.view(), litmt.blank_caption.view());
  EXPECT_EQ(litmt.strain_caption.view(), "  (*1.E-6)");
  EXPECT_EQ(kips.decimals[dec_force], -1);  // kilo: forces keep 4 decimals
  EXPECT_EQ(kips.decimals[dec_length], 6);
  EXPECT_EQ(row(lay::reactions, {1, 2.0, 3.0, 4.0}), "     1          2.0000          3.0000          4.0000");

  // No UNITS card: the templates stand, three translation columns, so a plane
  // frame row still prints X, Y and the rotation in order.
  Problem none{"     ", "     ", {3, 1, -1, -1, 9, 9}};
  prepare(none);
  EXPECT_EQ(row(lay::displacements, {5, 0.1, 0.2, 0.3}), "     5        0.100000        0.200000        0.300000");
  EXPECT_EQ(litmt.strain_caption.view(), "  (*1.E-6)");
  EXPECT_EQ(litmt.moment_caption.view(), litmt.blank_caption.view());
  EXPECT_EQ(none.decimals[dec_stress], 7);  // limited even without units
  EXPECT_EQ(none.decimals[dec_strain], 4);
  EXPECT_EQ(none.decimals[dec_length], 3);  // given, but the layouts are not edited
}

TEST(ResultFormats, PrintDecimalsAndStructureTypes) {
  Problem p{"M", "KN", {3, 2, 1, 5, -1, -1}};
  prepare(p);
  EXPECT_EQ(row(lay::displacements, {1, 0.0012, -0.0016, 0.000123}),
            "     1           0.001          -0.002         0.00012");
  EXPECT_EQ(row(lay::frame_forces, {1, 1, 1.234, 5.678, 9.87, 2, 0.0, 0.0, 0.0}),
            "     1     1            1.23            5.68             9.9     2            0.00            0.00"
            "             0.0");
  // Space frame: three translations; grid: one.
  Problem space{"M", "KN"};
  space.member_type = 4;
  space.structure_code = 4;
  prepare(space);
  EXPECT_EQ(row(lay::reactions, {1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}),
            "     1          1.0000          2.0000          3.0000          4.0000          5.0000          6.0000");
  Problem grid{"M", "KN"};
  grid.member_type = 3;
  grid.structure_code = 3;
  prepare(grid);
  EXPECT_EQ(formt.at(lay::displacements)[1].repeat, 1);
  EXPECT_EQ(row(lay::displacements, {1, 0.5, 0.25, 0.125}), "     1        0.500000        0.250000        0.125000");
}

TEST(ResultFormats, NumbersNeverMerge) {
  Problem p{"M", "KN"};
  prepare(p);
  // 11 digits, the point and 4 decimals fill F16.4 to its first column.
  EXPECT_EQ(row(lay::reactions, {1, 12345678901.5, 1.0, 2.0}),
            "     1****************          1.0000          2.0000");
  EXPECT_EQ(row(lay::reactions, {1, -1234567890.5, 1.0, 2.0}),  // the sign fills it
            "     1****************          1.0000          2.0000");
  EXPECT_EQ(row(lay::reactions, {1, -123456789.5, 1.0, 2.0}),
            "     1 -123456789.5000          1.0000          2.0000");
  EXPECT_EQ(row(lay::reactions, {1, -12345678901.5, 1.0, 2.0}),
            "     1****************          1.0000          2.0000");
  // A six-digit number after another number would merge too.
  EXPECT_EQ(row(lay::frame_forces, {123456, 123456, 0.0}), "123456******          0.0000");
}

TEST(ResultFormats, MemberEnvelopeLayout) {
  Problem p{"M", "KN", {-1, 2, 5, -1, -1, -1}};
  prepare(p);
  const Layout l = formchng(3, 2, 3, p.decimals[dec_force], p.decimals[dec_moment]);
  std::vector<int> decimals;
  for (const Field& f : l)
    if (f.kind == Field::Kind::fixed) decimals.push_back(f.decimals);
  // Before the swap: force, force, moment in each group (2, 2, 5); column 3
  // moves to the front of every group.
  EXPECT_EQ(decimals, (std::vector<int>{5, 2, 2, 5, 2, 2, 5, 2, 2, 5, 2, 2}));
  const auto lines = format_row(l, std::vector<RowItem>{1, 2, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 3, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 12), "           3");
  EXPECT_TRUE(formchng(1, 1, 2, -1, -1).empty());  // trusses have no such layout
}

// The envelope line's text form: each column's decimals digit where
// iformpos puts it (the positions counted by hand from the descriptors:
// "(2I6," then six F12.d and "/,6X,I6,", six characters a column), the
// digits of the enveloped column traded with the first of each group, and
// the field list printing the decimals its text holds.
TEST(ResultFormats, EnvelopeLineTextForm) {
  struct Pos {
    int column, member_type, position;
  };
  for (const Pos& p : {Pos{1, 2, 10}, Pos{6, 2, 40}, Pos{7, 2, 54}, Pos{12, 2, 84}, Pos{1, 3, 10}, Pos{7, 3, 54},
                       Pos{1, 4, 12}, Pos{7, 4, 48}, Pos{12, 4, 78}})
    EXPECT_EQ(iformpos(p.column, p.member_type), p.position) << p.column << " " << p.member_type;

  // Plane frame, FORCE 2, MOMENT 5, column 3 enveloped: columns 1 and 3,
  // 4 and 6, 7 and 9, 10 and 12 trade their digits.
  const std::string plane = formchng_text(3, 2, 3, 2, 5);
  EXPECT_EQ(plane, "(2I6,F12.5,F12.2,F12.2,F12.5,F12.2,F12.2,/,6X,I6,F12.5,F12.2,F12.2,F12.5,F12.2,F12.2)");
  EXPECT_EQ(plane.size(), 85u);
  // Space frame, decimals not given (3): force groups 1 and 3, moment 2
  // and 4; column 2 enveloped trades 1 with 2 and 7 with 8 (dof 6).
  const std::string space = formchng_text(2, 4, 6, 1, 4);
  EXPECT_EQ(space, "(I6,I6,F10.1,F10.1,F10.1,F10.4,F10.4,F10.4,F10.1,F10.1,F10.1,F10.4,F10.4,F10.4)" +
                       std::string(6, ' '));
  const std::string grid = formchng_text(1, 3, 3, -1, 6);
  for (int c = 1; c <= 12; ++c)
    EXPECT_EQ(grid[static_cast<std::size_t>(iformpos(c, 3) - 1)], (c - 1) % 3 == 0 ? '3' : '6') << c;
  std::string swapped = grid;
  swapcha(swapped, 1, 2, 3);
  EXPECT_EQ(swapped[9], '6');
  EXPECT_EQ(swapped[15], '3');
  EXPECT_TRUE(formchng_text(1, 1, 2, -1, -1).empty());

  for (int type : {2, 3, 4})
    for (int column = 1; column <= 3; ++column) {
      const std::string text = formchng_text(column, type, type == 4 ? 6 : 3, 1, 5);
      std::vector<int> decimals;
      for (const Field& f : formchng(column, type, type == 4 ? 6 : 3, 1, 5))
        if (f.kind == Field::Kind::fixed) decimals.push_back(f.decimals);
      ASSERT_EQ(decimals.size(), 12u);
      for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(decimals[static_cast<std::size_t>(c - 1)], text[static_cast<std::size_t>(iformpos(c, type) - 1)] - '0')
            << type << " " << column << " " << c;
    }
}

// Condensing a layout text: blanks out, the list ended after its first
// closing parenthesis and filled with closing parentheses to its length;
// a literal keeps its blanks and parentheses.
TEST(ResultFormats, CondensedLayoutText) {
  struct Case {
    std::string text;
    std::string kept;  // then closing parentheses to the text's length
  };
  const Case cases[] = {
      {"(  I6,     2F16.6,     3F16.6)      ", "(I6,2F16.6,3F16.6)"},
      {"( I6, 2(I6, F16.4), I6)", "(I6,2(I6,F16.4)"},
      {"(I6, ' (A) ', 2X)", "(I6,' (A) ',2X)"},
      {"(I6, 'IT''S ', A)   ", "(I6,'IT''S ',A)"},
  };
  for (const Case& c : cases) {
    const std::string condensed = c.kept + std::string(c.text.size() - c.kept.size(), ')');
    std::string t = c.text;
    std::vector<std::string> traced;
    r0cndn(t, static_cast<int>(t.size()), [&](std::string_view l) { traced.emplace_back(l); });
    EXPECT_EQ(t, condensed) << c.text;
    EXPECT_EQ(traced, (std::vector<std::string>{"  IN R0CNDN " + c.text, "  IN R0CNDN " + condensed}));
  }
  // Only the first `length` characters are the layout's.
  std::string part = "( I6 )ABC";
  r0cndn(part, 6);
  EXPECT_EQ(part, "(I6)))ABC");
}

// With DEBUG the layout set-up traces its steps into the listing: the
// length class, kilo and the class, then every layout edited for the
// problem before and after condensing; without DEBUG nothing.
TEST(ResultFormats, DebugTraceOfTheLayouts) {
  std::vector<std::string> traced;
  const auto trace = [&](std::string_view l) { traced.emplace_back(l); };
  std::array<int, 6> decimals{-1, -1, -1, -1, -1, -1};
  r0sfmt(FormatSettings{"M    ", "KN   ", std::span<int, 6>(decimals), 2, 0, 2, false}, trace);
  EXPECT_TRUE(traced.empty());
  decimals.fill(-1);
  r0sfmt(FormatSettings{"M    ", "KN   ", std::span<int, 6>(decimals), 2, 0, 2, true}, trace);
  ASSERT_GE(traced.size(), 4u);
  EXPECT_EQ(traced[0], "  IN R0METR, LGTH = M    ; MET =    1");
  EXPECT_EQ(traced[1], "  IN R0SFMT,KILO,MET  T    1");
  // The plane frame's displacement row: two translation columns.
  const std::string before = "  IN R0CNDN (  I6,     2F16.6,     3F16.6)";
  const std::string after = "  IN R0CNDN (I6,2F16.6,3F16.6)" + std::string(before.size() - 30, ')');
  bool found = false;
  for (std::size_t k = 2; k + 1 < traced.size(); k += 2) {
    EXPECT_EQ(traced[k].substr(0, 12), "  IN R0CNDN ");
    EXPECT_EQ(traced[k + 1].size(), traced[k].size());
    if (traced[k] == before) {
      EXPECT_EQ(traced[k + 1], after);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // The layouts left as their templates are not traced: the truss rows.
  const std::string truss = "  IN R0CNDN " + layout_text(formt.at(lay::truss_forces));
  for (const std::string& l : traced) EXPECT_NE(l, truss);
}

// The buffer form the tables write through: each row appended after what
// the buffer holds (a full first field after earlier text is no merge: only
// numbers of the same row are), line breaks recorded where the next line
// starts, without them the row ends at its first break; the text is that of
// the string forms.
TEST(ResultFormats, RowsAppendIntoOneBuffer) {
  Problem p{"M", "KN"};
  prepare(p);
  const Layout env = formchng(1, 2, 3, -1, -1);
  const std::vector<RowItem> e{1, 2, 1.0, -2.5, 3.0, 4.0, 5.0, 6.0, 3, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
  const std::vector<RowItem> r{123456, -1.25, 12345678901.5, 2.0};
  std::string buf = "12";
  format_into(buf, formt.at(lay::reactions), r);
  EXPECT_EQ(buf, "12123456         -1.2500****************          2.0000");
  EXPECT_EQ(buf.substr(2), row(lay::reactions, r));
  std::vector<std::size_t> breaks;
  const std::size_t start = buf.size();
  format_into(buf, env, e, &breaks);
  const auto lines = format_row(env, e);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(buf.substr(start, breaks[0] - start), lines[0]);
  EXPECT_EQ(buf.substr(breaks[0]), lines[1]);
  std::string first;
  format_into(first, env, e);
  EXPECT_EQ(first, lines[0]);
  EXPECT_EQ(format_line(env, e), lines[0]);
  // Items that run out end the row at the next data field.
  std::string part;
  format_into(part, formt.at(lay::reactions), std::vector<RowItem>{4, 0.5});
  EXPECT_EQ(part, "     4          0.5000");
}

// The element layouts: stresses scaled to MPa for the element's own family
// only, the angle never; strains times 10^6; a plate's moments per unit
// length take the FORCE decimals and no stress scale; PRINT DECIMALS STRESS
// and STRAIN reach their columns.
TEST(ResultFormats, ElementLayouts) {
  auto f16 = [](double v, int d = 4) { return fio::f(v, 16, d); };
  Problem plane{"M    ", "KN   "};
  plane.member_type = 0, plane.element_type = 1, plane.structure_code = 1;
  prepare(plane);
  EXPECT_EQ(row(lay::element_centroid, {7, 12500.0, 0.0, 0.0, 12500.0, 0.0, 90.0}),
            "     7" + f16(12.5) + f16(0) + f16(0) + f16(12.5) + f16(0) + f16(90.0, 1));
  EXPECT_EQ(row(lay::element_centroid + lay::strain_offset, {7, 2.5e-4}), "     7" + f16(250));
  EXPECT_EQ(row(lay::shell_centroid, {7, 12500.0}), "     7" + fio::f(12500.0, 11, 4));  // not this family
  EXPECT_EQ(std::string(litmt.stress_caption.view()), "    (MPA) ");

  Problem plate{"M    ", "KN   "};
  plate.member_type = 0, plate.element_type = 3, plate.structure_code = 3;
  plate.decimals = {-1, 2, -1, -1, 6, -1};
  prepare(plate);
  EXPECT_EQ(row(lay::element_centroid, {7, 12.125}), "     7" + f16(12.125, 2));

  Problem mm{"MM   ", "N    "};
  mm.member_type = 0, mm.element_type = 2, mm.structure_code = 1;
  mm.decimals = {-1, -1, -1, -1, 2, 3};
  prepare(mm);
  EXPECT_EQ(row(lay::element_nodes, {3, 1.5}), std::string(5, ' ') + "      3" + f16(1.5, 2));
  EXPECT_EQ(row(lay::element_envelope + lay::strain_offset, {3, 1.0e-6}), "     3" + f16(1, 3));
}

}  // namespace
}  // namespace vk::engine
