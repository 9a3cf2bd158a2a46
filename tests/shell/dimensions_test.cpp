// Dimension lines, arrow heads and number labels on the drawing page:
// their texts, and their lines worked out by hand from the outline's
// mapping (0.1 + offset + s X).
#include <gtest/gtest.h>

#include <string>

#include "shell/dimensions.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

TEST(NumberTexts, AsTheyAreDrawn) {
  struct Case {
    float value;
    int tag, decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.5f, 0, 2, "12.50"},     {12.5f, 7, 2, "12.50( 7)"},   {12.5f, 12, 2, "12.50(12)"},
      {12.5f, 123, 2, "12.50(**)"}, {-3.25f, 0, 1, "-3.3"},       {2.4f, 0, 3, "2.400"},
      {12.5f, 0, -1, "13."},      {1.0e9f, 0, 2, "**********"}, {0.5f, -4, 1, "0.5(-4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::ScriptedUi ui;
    placenumber(c.value, 1.0f, 2.0f, c.tag, c.decimals, 4, 9, 90.0f);
    const test::PagePicture p = test::page_picture(ui.drawing);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].text, c.text);
    EXPECT_EQ(p.texts[0].angle, 90.0f);
    EXPECT_EQ(p.texts[0].points, 9);
    EXPECT_EQ(p.texts[0].pen, 4);
  }
  test::ScriptedUi ui;
  placenumber(0.0f, 1.0f, 2.0f, 7, 2, 4, 9, 0.0f);  // exactly 0: nothing
  EXPECT_TRUE(ui.drawing.empty());
  placeinteger(7, 1.0f, 2.0f, 3, 8);
  placeinteger(123456, 1.0f, 2.0f, 3, 8);
  placeinteger(-42, 1.0f, 2.0f, 3, 8);
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 3u);
  EXPECT_EQ(p.texts[0].text, "7");
  EXPECT_EQ(p.texts[1].text, "*****");
  EXPECT_EQ(p.texts[2].text, "-42");
  EXPECT_EQ(p.texts[0].angle, 0.0f);
  EXPECT_EQ(p.texts[0].points, 8);
}

// From (100, 200) to (1100, 200) mm at s 0.005 with a y offset of -0.3:
// P1 (0.6, 0.8), P2 (5.6, 0.8); the value at (2.95, 0.8 + 0.225).
TEST(DimensionLines, HorizontalWithItsArrowsAndValue) {
  test::ScriptedUi ui;
  horizdimen(100, 200, 1100, 200, 0.005f, 0.0f, -0.3f, 2.4f, 3, 6);
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "2.400");
  EXPECT_NEAR(p.texts[0].x, 2.95f, 1e-4);
  EXPECT_NEAR(p.texts[0].y, 1.025f, 1e-4);
  EXPECT_EQ(p.texts[0].pen, 6);
  EXPECT_EQ(p.texts[0].angle, 0.0f);
  EXPECT_EQ(p.texts[0].points, 9);
  // The line, then each head (its triangle and its tick), base inwards.
  const float want[][4] = {{0.6f, 0.8f, 5.6f, 0.8f},
                           {0.6f, 0.8f, 0.8f, 0.85f},  {0.8f, 0.85f, 0.8f, 0.75f}, {0.8f, 0.75f, 0.6f, 0.8f},
                           {0.6f, 0.8f, 0.6f, 0.9f},   {0.6f, 0.9f, 0.6f, 0.75f},
                           {5.6f, 0.8f, 5.4f, 0.85f},  {5.4f, 0.85f, 5.4f, 0.75f}, {5.4f, 0.75f, 5.6f, 0.8f},
                           {5.6f, 0.8f, 5.6f, 0.9f},   {5.6f, 0.9f, 5.6f, 0.75f}};
  ASSERT_EQ(p.lines.size(), std::size(want));
  for (std::size_t k = 0; k < std::size(want); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(p.lines[k].x1, want[k][0], 1e-4);
    EXPECT_NEAR(p.lines[k].y1, want[k][1], 1e-4);
    EXPECT_NEAR(p.lines[k].x2, want[k][2], 1e-4);
    EXPECT_NEAR(p.lines[k].y2, want[k][3], 1e-4);
  }
}

// From (0, 0) to (0, 1500) mm at s 0.004, x offset 0.2: P1 (0.3, 0.1),
// P2 (0.3, 6.1); the value turned at (0.15, 3.1).
TEST(DimensionLines, VerticalTurnsItsValue) {
  test::ScriptedUi ui;
  vertidimen(0, 0, 0, 1500, 0.004f, 0.2f, 0.0f, 1.5f, 3, 6);
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "1.500");
  EXPECT_EQ(p.texts[0].angle, 90.0f);
  EXPECT_NEAR(p.texts[0].x, 0.15f, 1e-4);
  EXPECT_NEAR(p.texts[0].y, 3.1f, 1e-4);
  EXPECT_TRUE(p.has_line(0.3f, 0.1f, 0.3f, 6.1f));
  // The lower head points down (its base above), the upper one up.
  EXPECT_TRUE(p.has_line(0.3f, 0.1f, 0.35f, 0.3f));
  EXPECT_TRUE(p.has_line(0.35f, 0.3f, 0.25f, 0.3f));
  EXPECT_TRUE(p.has_line(0.3f, 6.1f, 0.35f, 5.9f));
  EXPECT_TRUE(p.has_line(0.3f, 6.1f, 0.4f, 6.1f));  // the tick
  EXPECT_EQ(p.lines.size(), 11u);

  ui.drawing.clear();
  horizdimen(0, 0, 1000, 0, 0.004f, 0.0f, 0.0f, 0.0f, 3, 6);  // value 0: nothing at all
  vertidimen(0, 0, 0, 1000, 0.004f, 0.0f, 0.0f, 0.0f, 3, 6);
  EXPECT_TRUE(ui.drawing.empty());
}

TEST(DimensionLines, ArrowHeadsPointAwayFromTheirBase) {
  test::ScriptedUi ui;
  horizarrow(1.0f, 1.0f, 1.0f, 0);   // base to the right: points left
  horizarrow(3.0f, 1.0f, -1.0f, 0);  // base to the left: points right
  vertiarrow(5.0f, 1.0f, -1.0f, 1);  // base below: points up, with its tick
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.lines.size(), 3u + 3u + 5u);
  EXPECT_TRUE(p.has_line(1.0f, 1.0f, 1.2f, 1.05f));
  EXPECT_TRUE(p.has_line(3.0f, 1.0f, 2.8f, 1.05f));
  EXPECT_TRUE(p.has_line(5.0f, 1.0f, 5.05f, 0.8f));
  EXPECT_TRUE(p.has_line(5.0f, 1.0f, 5.1f, 1.0f));
  EXPECT_TRUE(p.has_line(5.1f, 1.0f, 4.95f, 1.0f));
}

}  // namespace
}  // namespace vk
