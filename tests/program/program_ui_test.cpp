// The windowed program's port on the toolkit under the headless backend:
// the drawing layer's calls on the main window, the please-wait dialogs,
// printing, the line-style dialog and the background of the main window.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/colours.hpp"
#include "shell/drawing.hpp"
#include "shell/hooks.hpp"
#include "shell/printing.hpp"
#include "program/line_styles_dialog.hpp"
#include "program/program_ui.hpp"
#include "program/template_toolkit.hpp"
#include "shell/template_module.hpp"
#include "shell/wait.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/common_dialogs.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {
namespace {

class Program : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    win::set_call_log_sink([this](const std::string& line) { calls.push_back(line); });
    template_module = TemplateModule{};
    template_toolkit.drawing_context = ts::Ups{};
    template_toolkit.text_box_context = ts::Ups{};
    template_toolkit.wait_items.clear();
    previous_ = set_ui(&port);
    tessel::WindowArgs a;
    a.title = "VESKARO for Windows";
    a.pixel_width = 1050;
    a.pixel_height = 850;
    main = tessel::create_main_window(a);
    template_module.main_window = main.id;
    template_module.dialog_scale = 67 * 1.1792453e-05f;
    template_module.sample_scale = 0.8f;
    for (std::size_t i = 0; i < 34; ++i) template_module.pen_thickness[i] = 1;
  }
  void TearDown() override {
    set_ui(previous_);
    win::set_call_log_sink({});
    ToolkitTest::TearDown();
  }
  // The calls logged while the main window paints itself now.
  std::vector<std::string> painted() {
    calls.clear();
    win::InvalidateRect(main, nullptr, true);
    win::UpdateWindow(main);
    return calls;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  // The main window's drawing area: the client area above the status bar.
  win::RECT area() const { return ts::reference_rect(main); }

  ProgramUi port;
  UiPort* previous_ = nullptr;
  win::HWND main;
  std::vector<std::string> calls;
};

TEST_F(Program, PlotDrawsOnThePageStretchedOverTheWindow) {
  startdrawing();
  draw_plot(5.0f, 5.0f, 2);  // a first line from the old position: drawn from (0, 0) of the page
  startdrawing();            // a second start drops it
  set_newpen(3);
  draw_plot(0.0f, 0.0f, 3);
  draw_plot(10.5f, 8.5f, 2);
  draw_plot(0.0f, 8.5f, 1);  // any pen code but 3 draws
  enddrawing();
  const std::vector<std::string> p = painted();
  const win::RECT r = area();
  const int w = r.right - r.left, h = r.bottom - r.top;
  EXPECT_TRUE(has(p, "MoveToEx 0 " + std::to_string(h))) << ::testing::PrintToString(p);
  EXPECT_TRUE(has(p, "LineTo " + std::to_string(w) + " 0"));
  EXPECT_TRUE(has(p, "LineTo 0 0"));
  int lines = 0;
  for (const std::string& l : p) lines += l.rfind("LineTo", 0) == 0;
  EXPECT_EQ(lines, 2);
}

// Texts, circles and polygons of the page on the window: a circle's radius
// is 0.5 r of the drawing area's width; a text is in its line style's
// colour, or black while printing in black; n 0 draws no text.
TEST_F(Program, TextsCirclesAndPolygonsOnTheWindow) {
  template_module.pen_colour[5] = 0x0000FF;  // red
  const win::RECT r = area();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The colours under a text written at the page point (x, y).
  auto colours_of = [&](float x, float y) {
    bool red = false, dark = false;
    const win::HDC dc = win::GetDC(main);
    const int px = static_cast<int>(x * 0.0952381f * static_cast<float>(w));
    const int py = static_cast<int>((1.0f - y * 0.1176471f) * static_cast<float>(h));
    for (int yy = py; yy < py + 30; ++yy)
      for (int xx = px; xx < px + 150; ++xx) {
        const std::uint32_t c = win::GetPixel(dc, r.left + xx, r.top + yy);
        const int red_part = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
        red = red || (red_part > 150 && green < 100 && blue < 100);
        dark = dark || (red_part < 80 && green < 80 && blue < 80);
      }
    win::ReleaseDC(main, dc);
    return std::pair<bool, bool>(red, dark);
  };
  startdrawing();
  plottext("HHHHHH", 6, 1.0f, 6.0f, 0.0f, 20, 5);
  template_module.all_pens_black = 1;
  plottext("HHHHHH", 6, 1.0f, 3.0f, 0.0f, 20, 5);
  template_module.all_pens_black = 0;
  plottext("NOTHING", 0, 6.0f, 3.0f, 0.0f, 20, 5);
  plottext("NOTHING", -3, 6.0f, 6.0f, 0.0f, 20, 5);
  drawcircle(5.25f, 4.25f, 0.006f);
  const float px[4] = {1.0f, 2.0f, 2.0f, 1.0f}, py[4] = {1.0f, 1.0f, 2.0f, 2.0f};
  fillrect(px, py);
  enddrawing();
  const std::vector<std::string> p = painted();
  EXPECT_EQ(colours_of(1.0f, 6.0f), std::make_pair(true, false));
  EXPECT_EQ(colours_of(1.0f, 3.0f), std::make_pair(false, true));
  EXPECT_EQ(colours_of(6.0f, 3.0f), std::make_pair(false, false));
  EXPECT_EQ(colours_of(6.0f, 6.0f), std::make_pair(false, false));
  const int rad = static_cast<int>(static_cast<double>(w) * 0.003f);
  const std::array<float, 2> centre = page_to_portion(5.25f, 4.25f);
  const int cx = static_cast<int>(static_cast<double>(w) * centre[0]);
  const int cy = static_cast<int>(static_cast<double>(h) * centre[1]);
  EXPECT_GT(rad, 2);
  EXPECT_TRUE(has(p, "Ellipse " + std::to_string(cx - rad) + " " + std::to_string(cy - rad) + " " +
                         std::to_string(cx + rad) + " " + std::to_string(cy + rad)))
      << ::testing::PrintToString(p);
  int polygons = 0, texts = 0;
  for (const std::string& l : p) {
    polygons += l.rfind("Polygon", 0) == 0;
    texts += l.rfind("ExtTextOut", 0) == 0 && l.find("HHHHHH") != std::string::npos;
    EXPECT_EQ(l.find("NOTHING"), std::string::npos) << l;
  }
  EXPECT_EQ(polygons, 1);
  EXPECT_EQ(texts, 2);
}

// A stored drawing gets a pop-up window of its own, centred by its width.
TEST_F(Program, StoredDrawingWindow) {
  const ShellHooks saved = shell_hooks();
  ShellHooks h = saved;
  h.readbmt = [](std::string_view, int& n, std::vector<std::array<float, 8>>&) {
    n = 1;
    draw_plot(0.0f, 0.0f, 3);
    draw_plot(10.5f, 8.5f, 2);
  };
  set_shell_hooks(h);
  int count = 0;
  std::vector<std::array<float, 8>> headers;
  std::uint32_t window = 0;
  read_bmt("PLAN", count, headers, window, 0.5f);
  set_shell_hooks(saved);
  const win::HWND w{window};
  ASSERT_TRUE(ts::window_exists(w));
  EXPECT_EQ(win::GetWindowTextA(w), "Select Parametric Option");
  win::RECT r;
  win::GetWindowRect(w, r);
  const int screen = win::screen_size().cx;
  EXPECT_NEAR(r.left, 0.265 * screen, 2.0);
  EXPECT_NEAR(r.right - r.left, 0.5 * screen, 2.0);
  EXPECT_EQ(template_toolkit.drawing_context.autopaint_mode, 0);  // its recording ended
}

// A text turned by 90 degrees runs upward from its point, its letters as
// far apart as when it lies flat.
TEST_F(Program, ATurnedTextRunsUpward) {
  const win::RECT r = area();
  startdrawing();
  plottext("1.500", 5, 5.0f, 2.0f, 90.0f, 12, 0);
  enddrawing();
  painted();
  const win::HDC dc = win::GetDC(main);
  int top = r.bottom, bottom = r.top, left = r.right, right = r.left;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if ((win::GetPixel(dc, x, y) & 0xFF) < 128) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  win::ReleaseDC(main, dc);
  EXPECT_GT(bottom - top, 2 * (right - left)) << top << " " << bottom << " " << left << " " << right;
  EXPECT_GT(bottom - top, 25);
}

TEST_F(Program, PensFollowTheirLineStylesAndTheTable) {
  template_module.pen_colour[5] = 0x0000FF;
  startdrawing();
  template_module.all_pens_black = 1;
  set_newpen(5);
  EXPECT_EQ(template_module.current_pen_colour, 0u);
  newbrush(5);  // the samples keep their colour
  EXPECT_EQ(template_module.current_pen_colour, 0x0000FFu);
  template_module.all_pens_black = 0;
  set_newpen(5);
  EXPECT_EQ(template_module.current_pen_colour, 0x0000FFu);
  set_newpen(40);  // no such style: the pen stays
  EXPECT_EQ(template_module.current_pen_colour, 0x0000FFu);
  struct Case {
    int ipen;
    std::uint32_t colour;
  };
  for (const Case c : {Case{16, 0x800000}, Case{31, 0x008080}, Case{-1, 0x008080}, Case{12, 0x0000FF},
                       Case{40, 0x0000FF}, Case{0, 0}}) {
    qvgpen(c.ipen);
    EXPECT_EQ(template_module.current_pen_colour, c.colour) << c.ipen;
  }
  enddrawing();
}

TEST_F(Program, PleaseWaitDialogsStackOnTheScreen) {
  waitmessagetext("Processing design report");
  const win::HWND design{template_module.wait_dialog};
  ASSERT_TRUE(ts::window_exists(design));
  EXPECT_EQ(win::GetWindowTextA(design), "Processing design report");
  waitmessageon();
  const win::HWND profile{template_module.wait_dialog};
  ASSERT_TRUE(ts::window_exists(profile));
  // The fixed message fits its dialog, every word shown.
  const win::HWND text = win::GetDlgItem(profile, 1025);
  win::RECT item, client;
  win::GetWindowRect(text, item);
  win::GetClientRect(profile, client);
  EXPECT_LE(item.right - item.left, client.right);
  EXPECT_EQ(win::GetWindowTextA(text), "Please wait - bousinessque data is being updated");

  waitmessageoff();
  EXPECT_FALSE(ts::window_exists(profile));
  EXPECT_TRUE(ts::window_exists(design));
  EXPECT_EQ(template_module.wait_dialog, design.id);
  updatewaitmessagetext("Processing shear report");
  EXPECT_EQ(win::GetWindowTextA(win::GetDlgItem(design, 1025)), "Processing shear report");
  waitmessageoff();
  EXPECT_FALSE(ts::window_exists(design));
  EXPECT_EQ(template_module.wait_dialog, 0u);
  EXPECT_TRUE(template_toolkit.wait_items.empty());
  waitmessageoff();

  waitmessagetext("");
  const win::HWND empty{template_module.wait_dialog};
  EXPECT_EQ(win::GetWindowTextA(empty), "");
  EXPECT_EQ(win::GetWindowTextA(win::GetDlgItem(empty, 1025)), "");
  // Closed by someone else: closing it again does nothing.
  ts::destroy_window(empty);
  waitmessageoff();
  EXPECT_EQ(template_module.wait_dialog, 0u);
}

TEST_F(Program, PrintoutsLeaveTheirDocuments) {
  TempDir dir;
  // A picture: the printer dialog only (mode 0), the frame, the drawing.
  answer({"key return"});
  int ok = 0;
  print_result(0, ok);
  ASSERT_EQ(ok, 1);
  draw_plot(0.0f, 0.0f, 3);
  draw_plot(10.5f, 8.5f, 2);
  cancelallin();
  endprinting();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Printing results.pdf"));

  // A text printout whose font dialog is cancelled leaves nothing.
  answer({"key return", "key escape"});
  startprinting(ok);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Printing Veskaro help.pdf"));
  EXPECT_EQ(template_toolkit.drawing_context.flags & 0x2, 0);

  // Accepted: style 4 is 14-point bold, style 9 keeps it, style 0 is 8 points.
  answer({"key return", "key return"});
  startprinting(ok);
  ASSERT_EQ(ok, 1);
  struct Font {
    int points;
    bool bold;
  };
  auto font_now = [] {
    ts::FontData f;
    EXPECT_TRUE(ts::get_font_data(template_toolkit.drawing_context.font, &template_toolkit.drawing_context, f));
    return Font{f.points, f.bold};
  };
  printtext("BENDING REPORT", 14, 0.1f, 0.05f, 4);
  const Font four = font_now();
  printtext("Page 1", 6, 0.1f, 0.10f, 9);
  const Font nine = font_now();
  printtext("Node 12", 7, 0.1f, 0.15f, 0);
  const Font zero = font_now();
  endprinting();
  EXPECT_EQ(four.points, 14);
  EXPECT_TRUE(four.bold);
  EXPECT_EQ(nine.points, 14);
  EXPECT_TRUE(nine.bold);
  EXPECT_EQ(zero.points, 8);
  EXPECT_FALSE(zero.bold);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Printing Veskaro help.pdf"));
}

TEST_F(Program, LineStyleDialogAndItsChoosers) {
  template_module.pen_type[0] = 0;
  template_module.pen_type[3] = 2;
  template_module.pen_thickness[3] = 4;  // a width the chooser does not offer
  // Change type of style 0 (selected the first time): Cancel keeps it,
  // Dashed and OK sets it; then style 3's thickness to 5 pixels.
  answer({"click_item 1061", "key escape",                          // Cancel in the chooser
          "click_item 1061", "click_item 1026", "key return",       // Dashed, OK
          "click_item 1028", "click_item 1062", "click_item 1028", "key return",  // style 3: 5 pixels
          "key escape"});
  setpens();
  EXPECT_EQ(template_module.pen_type[0], 1);
  EXPECT_EQ(template_module.pen_thickness[3], 5);
  EXPECT_EQ(template_module.pen_type[3], 2);
  EXPECT_EQ(template_module.sample_box, 0u);

  // The next time style 3 is still the selection: its colour chooser,
  // cancelled, keeps the colour.
  template_module.pen_colour[3] = 0x123456;
  answer({"click_item 1060", "key escape", "key escape"});
  setpens();
  EXPECT_EQ(ts::CommonDialogTitle(), "Select a colour for pen  3");
  EXPECT_EQ(template_module.pen_colour[3], 0x123456u);

  // A type the chooser does not offer selects no button; OK keeps it.
  template_module.pen_type[3] = 7;
  answer({"key return"});
  select_penstyle(3);
  EXPECT_EQ(template_module.pen_type[3], 7);
}

TEST_F(Program, TheSampleBoxAndTheMainBackground) {
  TempDir dir;
  dir.install_data();
  getcolors(0);  // the main window exists: it takes brush 1 at once
  EXPECT_EQ(ts::FindWindowData(main)->background_brush, template_module.background_brush(1));
  display_pen_options();
  const std::vector<std::string> p = painted();
  int polygons = 0;
  bool heading = false;
  for (const std::string& l : p) {
    polygons += l.rfind("Polygon", 0) == 0;
    heading = heading || l.find("\"Current line styles\"") != std::string::npos;
  }
  EXPECT_EQ(polygons, 34);
  EXPECT_TRUE(heading);
  destroy_pen_options();
  EXPECT_EQ(template_module.sample_box, 0u);
}

}  // namespace
}  // namespace vk::test
