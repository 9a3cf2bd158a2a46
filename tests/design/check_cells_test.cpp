// The value cells of the fatigue and crack-control sheets: texts and pens.
#include <gtest/gtest.h>

#include <limits>

#include "design/check_cells.hpp"

namespace {

using vk::Cell;
using vk::PairKind;
// Pins the display cells and captions of the design sheets as exact strings, so a change of width,
// rounding or padding fails here. Each cell pairs its text with a highlight flag, and the cases
// show the flag following the unrounded value, not the printed one.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CheckCells, FatigueValues) {
  struct Case {
    float value, limit;
    Cell want;
  };
  // A magnitude at or above its limit is highlighted. Thus 17.99 against 18.0 prints as 18.0 yet
  // stays plain. The text is six wide with one decimal, and 123456.0 needs eight characters, so
  // asterisks fill the field.
  const Case cases[] = {
      {17.99f, 18.0f, {"  18.0", false}},   // below the limit
      {18.0f, 18.0f, {"  18.0", true}},     // at the limit: highlighted
      {-120.0f, 111.0f, {"-120.0", true}},  // magnitudes compared
      {999.0f, 111.0f, {" 999.0", true}},   // a face without bars
      {250.0f, kInf, {" 250.0", false}},    // no limit (no cycles)
      {0.0f, 0.0f, {"   0.0", true}},       // a permitted shear of 0 against ten times itself
      {35.2f, 352.0f, {"  35.2", false}},
      {123456.0f, 1.0f, {"******", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(vk::fatigon_cell(c.value, c.limit), c.want);
  }
}

TEST(CheckCells, CrackControlPairs) {
  EXPECT_EQ(vk::crkigoni_cell(1206.37f, 346.34f, PairKind::area), (Cell{"  1206 / 346   ", false}));
  EXPECT_EQ(vk::crkigoni_cell(300, 300, PairKind::area), (Cell{"   300 / 300   ", false}));
  // An area fails below its minimum: 299.6 is flagged although both halves print 300.
  EXPECT_EQ(vk::crkigoni_cell(299.6f, 300, PairKind::area), (Cell{"   300 / 300   ", true}));
  EXPECT_EQ(vk::crkigoni_cell(0, 341.5f, PairKind::area), (Cell{"     0 / 342   ", true}));
  // Here the comparison turns round: only a magnitude above the limit is flagged, so equality
  // passes.
  EXPECT_EQ(vk::crkigoni_cell(240, 240, PairKind::spacing_or_stress), (Cell{"   240 / 240   ", false}));
  EXPECT_EQ(vk::crkigoni_cell(309.3f, 300, PairKind::spacing_or_stress), (Cell{"   309 / 300   ", true}));
  // No area reaches an infinite minimum, so the cell is flagged, whereas an infinite fatigue limit
  // leaves its cell plain.
  EXPECT_EQ(vk::crkigoni_cell(1206.37f, kInf, PairKind::area), (Cell{"  1206 / ******", true}));
  EXPECT_EQ(vk::crkigon_cell(128.6f, 263.9f, PairKind::spacing_or_stress), (Cell{" 128.6 / 263.9 ", false}));
  EXPECT_EQ(vk::crkigon_cell(-263.9f, 263.9f, PairKind::spacing_or_stress), (Cell{"-263.9 / 263.9 ", false}));
  EXPECT_EQ(vk::crkigon_cell(999, 400, PairKind::spacing_or_stress), (Cell{" 999.0 / 400.0 ", true}));
  EXPECT_EQ(vk::crkigon_cell(5, 400, PairKind::spacing_or_stress).text.size(), 15u);
}

TEST(CheckCells, RowAndLimitTexts) {
  EXPECT_EQ(vk::row_node_text(7), "     7 ");
  EXPECT_EQ(vk::row_node_text(123), "   123 ");
  EXPECT_EQ(vk::concrete_limit_text(18.0f), "Max. Perm Conc. = 18.00 Mpa");
  // The number starts at offset 18, straight after the caption.
  EXPECT_EQ(vk::concrete_limit_text(18.0f).substr(18, 5), "18.00");
  EXPECT_EQ(vk::steel_limit_text("A160", 111.0f), "A160 Max. Perm Steel = 111.0 MPa");
  EXPECT_EQ(vk::steel_limit_text(" M16", 212.77304f), " M16 Max. Perm Steel = 212.8 MPa");
  EXPECT_EQ(vk::steel_limit_text("Rail", kInf), "Rail Max. Perm Steel = ***** MPa");
}

}  // namespace
