// The line styles, background colours and dialog text colour: the
// settings file read and written, what a short or missing file gives, the
// background choosers, and the sample as the drawing layer's calls.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/replace_file.hpp"
#include "shell/colours.hpp"
#include "shell/hooks.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

int redraws = 0;

class Colours : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = shell_hooks();
    ShellHooks h = saved_;
    h.kind_path = [](std::string_view name, int kind) { return "kind" + std::to_string(kind) + "/" + std::string(name); };
    h.redraw_main_screen = [] { ++redraws; };
    set_shell_hooks(h);
    redraws = 0;
    template_module = TemplateModule{};
  }
  void TearDown() override { set_shell_hooks(saved_); }

  // 34 style lines, then the optional colour lines.
  static std::string styles(int n, const std::string& tail = "") {
    std::ostringstream s;
    for (int i = 0; i < n; ++i) s << 1000 + i << ", " << i % 5 << " " << 1 + i % 4 << "\n";
    return s.str() + tail;
  }

  test::TempDir dir;
  ShellHooks saved_;
};

TEST_F(Colours, TheFileGivesStylesBackgroundsAndTextColour) {
  dir.write("kind3/vesprint.def", styles(34, "1 2 3 4 5\n-6\n"));
  test::ScriptedUi ui;
  getcolors(0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(template_module.pen_colour[33], 1033u);
  EXPECT_EQ(template_module.pen_type[33], 3);
  EXPECT_EQ(template_module.pen_thickness[33], 2);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(template_module.background_colour(k), static_cast<std::uint32_t>(k));
  EXPECT_EQ(static_cast<std::int32_t>(template_module.dialog_text_colour), -6);

  // Writing and reading back gives the same values, through the normal
  // or the alternate file by the set.
  template_module.pen_type[7] = 7;       // no type the chooser offers: kept
  template_module.pen_thickness[8] = 4;  // nor this width
  storecolors(2);
  const TemplateModule written = template_module;
  template_module = TemplateModule{};
  getcolors(5);
  EXPECT_EQ(template_module.pen_colour, written.pen_colour);
  EXPECT_EQ(template_module.pen_type, written.pen_type);
  EXPECT_EQ(template_module.pen_thickness, written.pen_thickness);
  EXPECT_EQ(template_module.background_colour.data()[4], written.background_colour.data()[4]);
  EXPECT_EQ(template_module.dialog_text_colour, written.dialog_text_colour);
  EXPECT_EQ(template_module.pen_type[7], 7);
  EXPECT_EQ(template_module.pen_thickness[8], 4);
  EXPECT_EQ(dir.read("kind3/vesprint.def"), styles(34, "1 2 3 4 5\n-6\n"));  // set 2 wrote qveprina.def
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Colours, MissingColourLinesGiveTheSixDefaults) {
  // rgb(100,100,100), rgb(200,200,200), rgb(0,0,50) as red + 256 green + 65536 blue.
  const std::uint32_t grey100 = 100 + 256 * 100 + 65536 * 100, grey200 = 200 + 256 * 200 + 65536 * 200;
  for (const std::string& tail : {std::string(), std::string("1 2 3 4 5\n"), std::string("1 2 x 4 5\n9\n")}) {
    SCOPED_TRACE(tail);
    dir.write("kind3/vesprint.def", styles(34, tail));
    test::ScriptedUi ui;
    getcolors(1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(template_module.pen_colour[0], 1000u);
    EXPECT_EQ(template_module.background_colour(1), grey100);
    EXPECT_EQ(template_module.background_colour(2), grey200);
    EXPECT_EQ(template_module.background_colour(3), 50u * 65536u);
    EXPECT_EQ(template_module.background_colour(5), grey200);
    EXPECT_EQ(template_module.dialog_text_colour, 0u);
  }
}

TEST_F(Colours, StylesAFileLacksAreTheShippedOnesAndSaidOnce) {
  dir.write("kind3/vesprint.def", styles(20));
  test::ScriptedUi ui;
  getcolors(0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("kind3/vesprint.def"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("20 of the 34"), std::string::npos);
  EXPECT_EQ(template_module.pen_colour[19], 1019u);
  EXPECT_EQ(static_cast<std::int32_t>(template_module.pen_colour[20]), shipped_line_styles()[20].colour);
  EXPECT_EQ(template_module.pen_type[33], shipped_line_styles()[33].type);

  std::filesystem::remove(dir.path() / "kind3/vesprint.def");
  test::ScriptedUi missing;
  getcolors(0);
  ASSERT_EQ(missing.messages.size(), 1u);
  EXPECT_EQ(template_module.pen_thickness[1], shipped_line_styles()[1].thickness);
}

// The built-in styles are exactly the shipped file's, and its colours are
// a light main background and dark dialog text.
TEST_F(Colours, TheShippedFileIsTheBuiltInStyles) {
  std::string text;
  ASSERT_TRUE(read_whole_file(std::string(VK_SOURCE_DIR) + "/data/vesprint.def", text));
  dir.write("kind3/vesprint.def", text);
  test::ScriptedUi ui;
  getcolors(0);
  EXPECT_TRUE(ui.messages.empty());
  for (std::size_t i = 0; i < 34; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<std::int32_t>(template_module.pen_colour[i]), shipped_line_styles()[i].colour);
    EXPECT_EQ(template_module.pen_type[i], shipped_line_styles()[i].type);
    EXPECT_EQ(template_module.pen_thickness[i], shipped_line_styles()[i].thickness);
  }
  // Every style differs from every other in colour, type or width.
  for (std::size_t i = 0; i < 34; ++i)
    for (std::size_t j = i + 1; j < 34; ++j) {
      const LineStyle &a = shipped_line_styles()[i], &b = shipped_line_styles()[j];
      EXPECT_FALSE(a.colour == b.colour && a.type == b.type && a.thickness == b.thickness) << i << " " << j;
    }
  auto brightness = [](std::uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
  EXPECT_GT(brightness(template_module.background_colour(1)), 600u);
  EXPECT_LT(brightness(template_module.dialog_text_colour), 150u);
}

TEST_F(Colours, ChoosersKeepTheColourWhenCancelled) {
  test::ScriptedUi ui;
  template_module.background_colour(1) = 11;
  template_module.background_colour(4) = 44;
  template_module.dialog_text_colour = 66;
  ui.colour(-1);
  newback1();
  EXPECT_EQ(template_module.background_colour(1), 11u);
  EXPECT_EQ(redraws, 0);
  ui.colour(0x123456);
  newback1();
  EXPECT_EQ(template_module.background_colour(1), 0x123456u);
  EXPECT_EQ(redraws, 1);  // the main screen drawn again
  ui.colour(-1);
  newback4();
  EXPECT_EQ(template_module.background_colour(4), 44u);
  ui.colour(0xABCDEF);
  newback6();
  EXPECT_EQ(template_module.dialog_text_colour, 0xABCDEFu);
  ui.colour(5);
  newback3();
  EXPECT_EQ(template_module.background_colour(3), 5u);
  EXPECT_EQ(ui.colour_titles, (std::vector<std::string>{"Main background colour", "Main background colour",
                                                          "Pallette box background", "Dialog box text colour",
                                                          "Lower message box colour"}));
  // The sample boxes are gone again.
  EXPECT_EQ(template_module.sample_box, 0u);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_FLOAT_EQ(ui.boxes[0].x, 0.75f);
  EXPECT_FLOAT_EQ(ui.boxes[1].x, 0.6f);
}

TEST_F(Colours, TheSampleShowsEveryStyleInTwoColumns) {
  test::ScriptedUi ui;
  template_module.sample_scale = 0.8f;
  display_pen_options();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_FLOAT_EQ(ui.boxes[0].x, 0.75f);
  EXPECT_FLOAT_EQ(ui.boxes[0].right, 1.0f);
  EXPECT_FLOAT_EQ(ui.boxes[0].bottom, 0.8f);
  EXPECT_NE(template_module.sample_box, 0u);
  int pens = 0, fills = 0, lines = 0;
  std::vector<std::string> numbers;
  for (const DrawRecord& c : ui.drawing) {
    pens += c.op == "set_newpen";
    fills += c.op == "cfillrect";
    lines += c.op == "draw_plot" && c.args[2] == 2;
    if (c.op == "writetext") numbers.push_back(c.text);
  }
  EXPECT_EQ(pens, 34);
  EXPECT_EQ(fills, 34);
  EXPECT_EQ(lines, 34);
  ASSERT_EQ(numbers.size(), 35u);
  EXPECT_EQ(numbers[0], "Current line styles");
  EXPECT_EQ(numbers[1], " 0");
  EXPECT_EQ(numbers[2], "17");
  EXPECT_EQ(numbers[34], "33");
  // The last row of the left column: style 16 from (1.8, 0.3 + 0.1) to (4.0, 0.4).
  const DrawRecord* last_move = nullptr;
  for (const DrawRecord& c : ui.drawing)
    if (c.op == "draw_plot" && c.args[2] == 3 && c.args[0] == 1.8f) last_move = &c;
  ASSERT_NE(last_move, nullptr);
  EXPECT_NEAR(last_move->args[1], 7.5 - 0.45 * 16 + 0.1, 1e-5);
  ASSERT_GE(ui.drawing.size(), 2u);
  EXPECT_EQ(ui.drawing[0].op, "define_box");
  EXPECT_EQ(ui.drawing[1].op, "start_box_drawing");
  EXPECT_EQ(ui.drawing[1].args.at(0), template_module.sample_box);
  EXPECT_EQ(ui.drawing.back().op, "enddrawing");
  destroy_pen_options();
  EXPECT_EQ(template_module.sample_box, 0u);
}

}  // namespace
}  // namespace vk
