// The pressure profile pictures: the path of one diagram, the scale that
// centres a picture on the page, the spacing and height of profiles side
// by side, the labels of profile.txt, and the value panels beside a
// single profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input_dialogs/profile_display.hpp"
#include "dialogs/tables.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "tests/input_dialogs/dialog_job.hpp"
#include "tests/support/page_calls.hpp"

namespace vk {
namespace {

using test::DialogJob;

struct Point {
  float x, y;
  int pen;  // 3 a move, 2 a line
};

// The pen plotter's points, in order.
std::vector<Point> plotted(const std::vector<DrawRecord>& calls) {
  std::vector<Point> out;
  for (const DrawRecord& c : calls)
    if (c.op == "draw_plot")
      out.push_back({static_cast<float>(c.args[0]), static_cast<float>(c.args[1]), static_cast<int>(c.args[2])});
  return out;
}

Profile11 uniform(float p) {
  Profile11 out;
  out.fill(p);
  return out;
}

// One diagram of pressures 1 to 11 kPa (level 1 to 11), h = 11: the axis
// from the foot up, three points a level, the origin closing the path.
TEST(ProfilePath, OneDiagram) {
  Profile11 p;
  for (int i = 1; i <= 11; ++i) p(i) = static_cast<float>(i);
  ProfilePath path;
  std::vector<float> values(60, -1.0f);
  int position = 1;
  float xmax = 0;
  storeprofile(11.0f, p, path, 0.0f, position, xmax, values);
  EXPECT_EQ(position, 36);
  EXPECT_EQ(xmax, 11.0f);
  EXPECT_EQ(path.x[0], 0.0f);
  EXPECT_EQ(path.y[0], 0.0f);
  EXPECT_EQ(path.y[1], 11.0f);
  for (int t = 0; t <= 10; ++t) {
    const std::size_t at = static_cast<std::size_t>(2 + 3 * t);
    const float y = 11.0f - static_cast<float>(t) * 1.1f;
    EXPECT_FLOAT_EQ(path.x[at], static_cast<float>(t + 1));
    EXPECT_FLOAT_EQ(path.y[at], y);
    EXPECT_EQ(path.x[at + 1], 0.0f);
    EXPECT_FLOAT_EQ(path.x[at + 2], static_cast<float>(t + 1));
    EXPECT_EQ(values[at], static_cast<float>(t + 1));
    EXPECT_EQ(values[at + 1], 0.0f);
  }
  EXPECT_EQ(path.x[35], 0.0f);  // never written
  EXPECT_EQ(path.y[35], 0.0f);

  // Drawn alone: 36 points (the origin last), the larger extent 11
  // scaled to 8.3 / 1.1 and centred on 4.25.
  test::ScriptedUi ui;
  lstpos.profile_pen() = 13;
  std::uint32_t window = 0;
  displayprofiles(p, window);
  ASSERT_FALSE(ui.drawing.empty());
  EXPECT_EQ(ui.drawing[0].op, "disp_curstart");
  EXPECT_EQ(ui.drawing[0].args.at(0), 1.0);
  EXPECT_EQ(ui.drawing.back().op, "enddrawing");
  const std::vector<Point> pts = plotted(ui.drawing);
  ASSERT_EQ(pts.size(), 36u);
  const float scale = 1.0f / (1.1f * 11.0f * 0.120482f);  // page units per kPa
  const float left = 4.25f - 5.5f * scale;
  EXPECT_EQ(pts[0].pen, 3);
  EXPECT_NEAR(pts[0].x, left, 1e-5f);
  EXPECT_NEAR(pts[0].y, left, 1e-5f);
  EXPECT_NEAR(pts[1].y, 4.25f + 5.5f * scale, 1e-5f);
  EXPECT_NEAR(pts[2].x, left + 1.0f * scale, 1e-5f);  // level 1: 1 kPa at the top
  EXPECT_NEAR(pts[32].x, left + 11.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[35].x, left, 1e-5f);
  EXPECT_NEAR(pts[35].y, left, 1e-5f);
  for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_EQ(pts[i].pen, 2);
  const test::PagePicture pic = test::page_picture(ui.drawing);
  for (const test::PageLine& l : pic.lines) EXPECT_EQ(l.pen, 13);
  EXPECT_TRUE(pic.texts.empty());
}

// All zeros: every point at the origin, the scale 1 / 1.1: a dot at the
// centre of the picture.
TEST(ProfilePath, AllZerosIsADot) {
  test::ScriptedUi ui;
  std::uint32_t window = 0;
  displayprofiles(uniform(0.0f), window);
  const std::vector<Point> pts = plotted(ui.drawing);
  ASSERT_EQ(pts.size(), 36u);
  for (const Point& p : pts) {
    EXPECT_FLOAT_EQ(p.x, 4.25f);
    EXPECT_FLOAT_EQ(p.y, 4.25f);
  }
}

// Two profiles of 10 kPa: the sums are 10 + 10 + 10 = 30, h = 30, the
// spacing 1.2 x 30 = 36, so the second axis stands at 10 + 36 = 46; the
// captions upright along each axis from 0.1 h up.
TEST_F(DialogJob, TwoProfilesSideBySide) {
  cadprs.prompt(1) = "First profile";
  cadprs.prompt(2) = "Second profile";
  const std::vector<Profile11> profiles{uniform(10.0f), uniform(10.0f)};
  std::uint32_t window = 0;
  multiprofile(profiles, 2, window);
  EXPECT_EQ(ui.drawing.at(0).op, "disp_curstart");
  EXPECT_EQ(ui.drawing.at(0).args.at(0), 0.0);
  const std::vector<Point> pts = plotted(ui.drawing);
  ASSERT_EQ(pts.size(), 72u);  // 35 a diagram, the origin after each
  // x runs 0 to 56, y 0 to 30: 56 sets the scale.
  const float scale = 1.0f / (1.1f * 56.0f * 0.120482f);
  const float x0 = 4.25f - 28.0f * scale, y0 = 4.25f - 15.0f * scale;
  EXPECT_NEAR(pts[0].x, x0, 1e-5f);
  EXPECT_NEAR(pts[1].y, y0 + 30.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[2].x, x0 + 10.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[35].x, x0, 1e-5f);  // the origin between the diagrams
  EXPECT_NEAR(pts[35].y, y0, 1e-5f);
  EXPECT_NEAR(pts[36].x, x0 + 46.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[37].y, y0 + 30.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[38].x, x0 + 56.0f * scale, 1e-5f);
  EXPECT_NEAR(pts[71].x, x0, 1e-5f);

  const test::PagePicture pic = test::page_picture(ui.drawing);
  const test::PageText* first = pic.text("First profile");
  const test::PageText* second = pic.text("Second profile");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(first->x, x0 - 0.25f, 1e-5f);
  EXPECT_NEAR(first->y, y0 + 3.0f * scale, 1e-5f);
  EXPECT_EQ(first->angle, 90.0f);
  EXPECT_EQ(first->points, 8);
  EXPECT_NEAR(second->x, x0 + 46.0f * scale - 0.25f, 1e-5f);
  EXPECT_EQ(pic.text("PRESSURE PROFILES DOWN VESKARO LEG")->points, 14);
  EXPECT_EQ(ui.drawing.back().op, "enddrawing");
  // No label file was there, and none is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "profile.txt"));
}

// A label file in the settings directory: "1 1 12.6" draws "13" at
// (1, 1.1); the file is gone after the picture.  A record that cannot be
// read ends the labels.
TEST_F(DialogJob, ProfileLabels) {
  dir.write("profile.txt", "1 1 12.6\n2.5, 3, -0.5\nnot a number\n4 4 4\n");
  std::uint32_t window = 0;
  multiprofile(std::vector<Profile11>{uniform(5.0f)}, 1, window);
  const test::PagePicture pic = test::page_picture(ui.drawing);
  const test::PageText* label = pic.text("13");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 1.0f);
  EXPECT_FLOAT_EQ(label->y, 1.1f);
  EXPECT_EQ(label->points, 10);
  EXPECT_EQ(label->pen, lstpos.moment_pen());
  ASSERT_NE(pic.text("-1"), nullptr);  // -0.5 rounds away from zero
  EXPECT_EQ(pic.text("4"), nullptr);
  const test::PageText* heading = pic.text("PRESSURE PROFILES DOWN VESKARO LEG");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->x, 0.0f);
  EXPECT_EQ(heading->y, 8.5f);
  EXPECT_EQ(heading->pen, lstpos.text_pen());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "profile.txt"));
}

// The value panels: the fill depth of the profile's entry, the leg height
// of the crown (1.5 m + 200 mm), a level row per level 0.17 m apart; the
// window closed when the panel returns.
TEST_F(DialogJob, ValuePanels) {
  Profile11 p;
  for (int i = 1; i <= 11; ++i) p(i) = 2.5f * static_cast<float>(i);
  const std::vector<float> depths{1.0f, 1.5f};
  vesint.ll_distribution = 2;
  ui.panel(17);
  inputtrafficprofiles(2, depths, Ftext<30>("T44 (fill=  1.5m) and a long caption"), p);
  const PanelCall& t = ui.panels.at(0);
  EXPECT_EQ(t.title, "Leg pressures -T44 (fill=  1.5m) and a long c");  // 30 characters
  EXPECT_EQ(t.n, 18);
  EXPECT_EQ(t.width, 150);
  EXPECT_EQ(t.prompts.at(0), "Depth of fill =   1.50 m");
  EXPECT_EQ(t.prompts.at(1), "Using Bousinessque distribution");
  EXPECT_EQ(t.prompts.at(2), "  1.50 m from surface - 2.5         (kPa)");
  EXPECT_EQ(t.prompts.at(12), "  3.20 m from surface - 27.5        (kPa)");
  EXPECT_EQ(t.prompts.at(13), "");
  EXPECT_EQ(t.prompts.at(16), "OK");
  EXPECT_EQ(t.types.at(16), "12");
  EXPECT_EQ(t.types.at(2), "7");
  ASSERT_EQ(ui.closed_windows.size(), 1u);

  vesint.ll_distribution = 1;
  ui.panel(18);
  inputtrafficprofiles(1, depths, Ftext<30>("x"), p);
  EXPECT_EQ(ui.panels.at(1).prompts.at(1), "Using pyramid distribution");

  ui.panel(17);
  inputearthprofiles(1, depths, Ftext<30>("In service table (fill =   1.0m)"), p);
  const PanelCall& e = ui.panels.at(2);
  EXPECT_EQ(e.prompts.at(0), "Depth of fill =   1.00 m  Leg =   1.70 m");
  EXPECT_EQ(e.prompts.at(1), "  1.00 m from surface - 2.5         (kPa)");
  EXPECT_EQ(e.prompts.at(11), "  2.70 m from surface - 27.5        (kPa)");
  EXPECT_EQ(e.prompts.at(12), "");
  EXPECT_EQ(ui.closed_windows.size(), 3u);
}

}  // namespace
}  // namespace vk
