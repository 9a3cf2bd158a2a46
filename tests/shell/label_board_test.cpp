// Number labels measured and kept apart.  At 9 points a screen font has
// an em of 12 pixels: a digit's advance 1139/2048 em (6.67, 7 whole
// pixels), "-" and "(" 682/2048 (4), "." 569/2048 (3.33, 4), a cell
// 1854/2048 + 434/2048 em high (10.86 + 2.54: 11 + 3 pixels).  A pixel is
// 10.5 / 1000 page units across and 8.5 / 600 up.
#include <gtest/gtest.h>

#include "shell/label_board.hpp"

namespace vk {
namespace {

constexpr float kAcross = 10.5f / 1000.0f, kUp = 8.5f / 600.0f;

TEST(LabelBoard, BoxesMeasuredWithTheFontsAdvances) {
  EXPECT_EQ(label_text_pixels("-17.3", 9), 4 + 7 + 7 + 4 + 7);
  EXPECT_EQ(label_text_pixels("8.0( 7)", 9), 7 + 4 + 7 + 4 + 4 + 7 + 4);  // a blank as "."
  EXPECT_EQ(label_cell_pixels(9), 14);
  // Flat: the point is the top-left corner; turned: the lower left, the
  // text running upward.
  const PageBox flat = label_box("-17.3", 9, 0.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(flat.x0, 2.0f);
  EXPECT_FLOAT_EQ(flat.x1, 2.0f + 29 * kAcross);
  EXPECT_FLOAT_EQ(flat.y0, 3.0f - 14 * kUp);
  EXPECT_FLOAT_EQ(flat.y1, 3.0f);
  const PageBox up = label_box("-17.3", 9, 90.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(up.x1, 2.0f + 14 * kAcross);
  EXPECT_FLOAT_EQ(up.y1, 3.0f + 29 * kUp);
}

// Any text measured with each character's own advance: at 10 points an
// em of 13.33 pixels, "F" 1251/2048 em (8.15, 9 pixels), "i" and "l"
// 455/2048 (2.96, 3), a digit 7.41 (8), "." 3.70 (4), "/" as "." and "="
// 1196/2048 (7.79, 8); a character outside printable ASCII as the widest
// (2079/2048: 13.53, 14), as a label measures every letter.
TEST(LabelBoard, TextsMeasuredWithEachCharactersAdvance) {
  EXPECT_EQ(text_pixels("Fill", 10), 9 + 3 + 3 + 3);
  EXPECT_EQ(text_pixels("0.400", 10), 8 + 4 + 8 + 8 + 8);
  EXPECT_EQ(text_pixels("/ =", 10), 4 + 4 + 8);
  EXPECT_EQ(text_pixels("(m)", 10), 5 + 12 + 5);  // "(" 682: 4.44; "m" 1706: 11.11
  EXPECT_EQ(text_pixels("\x01", 10), 14);
  EXPECT_EQ(text_pixels("", 10), 0);
  // The digits and points measure as a label's do.
  EXPECT_EQ(text_pixels("-17.3", 9), label_text_pixels("-17.3", 9));
  EXPECT_LT(text_pixels("Fill", 10), label_text_pixels("Fill", 10));
}

// A leg along x = 3: a label to its left starts 0.06 clear of its point
// (right edge at 2.94), centred on it; a line across that place moves it
// outward until clear, a line along the whole reach moves it along the
// member, and a page too small for it leaves it out.
TEST(LabelBoard, OutwardThenAlongThenLeftOut) {
  const PageBox page{0.0f, 0.0f, 10.5f, 8.5f};
  const float w = 29 * kAcross, h = 14 * kUp;
  {
    LabelBoard b(page);
    b.add_line(3.0f, 0.0f, 3.0f, 8.0f);
    const auto at = b.place("-17.3", 9, 0.0f, 3.0f, 4.0f, -1.0f, 0.0f);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 2.94f - w, 1e-5);
    EXPECT_NEAR(at->y, 4.0f + h / 2, 1e-5);
    // The same place is taken now: the next label goes one step out, 0.04.
    const auto next = b.place("-17.3", 9, 0.0f, 3.0f, 4.0f, -1.0f, 0.0f);
    ASSERT_TRUE(next);
    EXPECT_LT(next->x + w, at->x);
  }
  {
    // A vertical line at 2.8 blocks every place up to 2.8 - 0.03 and w
    // beyond: the first clear one starts left of it.
    LabelBoard b(page);
    b.add_line(2.8f, 3.0f, 2.8f, 5.0f);
    const auto at = b.place("-17.3", 9, 0.0f, 3.0f, 4.0f, -1.0f, 0.0f);
    ASSERT_TRUE(at);
    EXPECT_LE(at->x + w, 2.8f - LabelBoard::kGap);
    EXPECT_GT(at->x + w, 2.8f - LabelBoard::kGap - LabelBoard::kStep);
  }
  {
    // A horizontal line through the point across the whole reach: the
    // label steps along the member, above or below it.
    LabelBoard b(page);
    b.add_line(0.0f, 4.0f, 3.0f, 4.0f);
    const auto at = b.place("-17.3", 9, 0.0f, 3.0f, 4.0f, -1.0f, 0.0f);
    ASSERT_TRUE(at);
    EXPECT_TRUE(at->y - h >= 4.0f + LabelBoard::kGap || at->y <= 4.0f - LabelBoard::kGap);
  }
  {
    LabelBoard b({2.0f, 3.95f, 3.0f, 4.05f});  // lower than a cell
    EXPECT_FALSE(b.place("-17.3", 9, 0.0f, 3.0f, 4.0f, -1.0f, 0.0f));
  }
}

}  // namespace
}  // namespace vk
