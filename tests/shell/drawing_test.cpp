// The drawing layer's calls as the headless port and the test double keep
// them: names and page units, so pictures are checked without a window.
#include <gtest/gtest.h>

#include "shell/drawing.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

TEST(DrawingCalls, RecordedByNameInPageUnits) {
  test::ScriptedUi ui;
  startdrawing();
  set_newpen(5);
  draw_plot(0.0f, 0.0f, 3);
  draw_plot(10.5f, 8.5f, 2);
  qvgpen(31);
  enddrawing();
  std::uint32_t window = 0;
  disp_curstart(window, 2);
  EXPECT_NE(window, 0u);
  startdrawingdisp(window);
  ASSERT_EQ(ui.drawing.size(), 8u);
  EXPECT_EQ(ui.drawing[0].op, "startdrawing");
  EXPECT_EQ(ui.drawing[1].op, "set_newpen");
  EXPECT_EQ(ui.drawing[1].args, std::vector<double>{5});
  EXPECT_EQ(ui.drawing[3].args, (std::vector<double>{10.5, 8.5, 2}));
  EXPECT_EQ(ui.drawing[4].args, std::vector<double>{31});
  EXPECT_EQ(ui.drawing[6].op, "disp_curstart");
  EXPECT_EQ(ui.drawing[6].args, std::vector<double>{2});
  EXPECT_EQ(ui.drawing[7].args, std::vector<double>{static_cast<double>(window)});
}

TEST(DrawingCalls, PixelWidthOfALineStyle) {
  template_module.pen_thickness[7] = 3;
  int width = -1;
  getpixelwidth(7, width);
  EXPECT_EQ(width, 3);
  getpixelwidth(34, width);  // no such style
  EXPECT_EQ(width, 0);
}

}  // namespace
}  // namespace vk
