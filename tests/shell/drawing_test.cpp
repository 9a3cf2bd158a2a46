// The drawing layer's calls as the headless port and the test double keep
// them: names and page units, so pictures are checked without a window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/drawing.hpp"
#include "shell/hooks.hpp"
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

// A stored drawing is read into its own pop-up window (the stored
// drawings' reader behind the shell's hook) and its recording ended.
TEST(DrawingCalls, StoredDrawingInItsWindow) {
  test::ScriptedUi ui;
  const ShellHooks saved = shell_hooks();
  ShellHooks h = saved;
  h.readbmt = nullptr;
  set_shell_hooks(h);
  int count = 0;
  std::vector<std::array<float, 8>> headers;
  std::uint32_t window = 0;
  EXPECT_THROW(read_bmt("PLAN", count, headers, window, 0.5f), std::logic_error);
  ui.drawing.clear();
  h.readbmt = [](std::string_view name, int& n, std::vector<std::array<float, 8>>& head) {
    n = static_cast<int>(name.size());
    head.assign(1, std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8});
    draw_plot(1.0f, 1.0f, 3);
    draw_plot(2.0f, 2.0f, 2);
  };
  set_shell_hooks(h);
  read_bmt("PLAN", count, headers, window, 0.5f);
  set_shell_hooks(saved);
  EXPECT_NE(window, 0u);
  EXPECT_EQ(count, 4);
  ASSERT_EQ(headers.size(), 1u);
  std::vector<std::string> ops;
  for (const DrawRecord& c : ui.drawing) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"read_bmt", "draw_plot", "draw_plot", "enddrawing"}));
  EXPECT_EQ(ui.drawing[0].args, std::vector<double>{0.5});
}

// The brackets of no picture of their own.
TEST(DrawingCalls, SnapshotAndRedrawBrackets) {
  test::ScriptedUi ui;
  start_snap();
  end_snap();
  redraw_all();
  startdirectdraw();
  enddirectdraw();
  std::vector<std::string> ops;
  for (const DrawRecord& c : ui.drawing) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"startdrawing", "enddrawing", "startdrawing", "enddrawing",
                                           "startdirectdraw", "enddirectdraw"}));
}

// Points, lines and polygons as they are recorded; a text's first n
// characters (none for n below 1).
TEST(DrawingCalls, ShapesAndTexts) {
  test::ScriptedUi ui;
  const float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  filltri(x, y);
  cad_fill(2, x, y);
  cad_fill(-1, x, y);
  plottext("ABCDEF", 3, 1.0f, 2.0f, 90.0f, 9, 4);
  plottext("ABCDEF", 0, 1.0f, 2.0f, 0.0f, 9, 4);
  plottext("AB", 9, 1.0f, 2.0f, 0.0f, 9, 4);
  float width = -1.0f;
  plottexte("AB", 2, 1.0f, 2.0f, 0.0f, 9, 4, width);  // recorded: nothing measured
  ASSERT_EQ(ui.drawing.size(), 7u);
  EXPECT_EQ(ui.drawing[0].args, (std::vector<double>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(ui.drawing[1].args, (std::vector<double>{1, 4, 2, 5}));
  EXPECT_TRUE(ui.drawing[2].args.empty());
  EXPECT_EQ(ui.drawing[3].text, "ABC");
  EXPECT_EQ(ui.drawing[3].args, (std::vector<double>{1, 2, 90, 9, 4}));
  EXPECT_EQ(ui.drawing[4].text, "");
  EXPECT_EQ(ui.drawing[5].text, "AB");
  EXPECT_EQ(ui.drawing[6].op, "plottexte");
  EXPECT_EQ(width, 0.0f);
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
