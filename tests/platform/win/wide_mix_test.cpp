// A wide pen under the NOT mix inverts the stroke's pixels once each, on
// white and on black alike, so that the same figure drawn again leaves
// the picture as it was (an XOR figure of a drag taken away without a
// trace).
#include <gtest/gtest.h>

#include <string>

#include "platform/win/win.hpp"

namespace vk::win {
namespace {

class WideMix : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_platform();
    dc = CreateCompatibleDC({});
    bitmap = CreateCompatibleBitmap(dc, 12, 12);
    SelectObject(dc, bitmap);
    FillRect(dc, RECT{0, 0, 12, 12}, GetStockObject(WHITE_BRUSH));
    FillRect(dc, RECT{0, 6, 12, 12}, GetStockObject(BLACK_BRUSH));  // the lower half black
  }
  void TearDown() override { reset_platform(); }
  std::string picture() {
    std::string out;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        out += c == 0xFFFFFF ? '.' : c == 0 ? '#' : 'o';
      }
    return out;
  }
  HDC dc;
  HBITMAP bitmap;
};

TEST_F(WideMix, ARectangleDrawnTwiceLeavesNoTrace) {
  const std::string plain = picture();
  SetROP2(dc, R2_NOT);
  const HPEN pen = CreatePen(PS_SOLID, 3, 0);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 2, 2, 10, 10);
  const std::string drawn = picture();
  EXPECT_NE(drawn, plain);
  // Only inverted pixels, never the pen's colour mixed in: black or white.
  EXPECT_EQ(drawn.find('o'), std::string::npos);
  // The top edge (y 3, drawn on white) is black; the bottom edge (y 9, on black) white.
  EXPECT_EQ(drawn[3 * 12 + 5], '#');
  EXPECT_EQ(drawn[9 * 12 + 5], '.');
  Rectangle(dc, 2, 2, 10, 10);
  EXPECT_EQ(picture(), plain);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace
}  // namespace vk::win
