// Boxes placed by portions and pixels, their borders, scroll files and
// destruction; the status bar's layout, its clocks on the virtual clock,
// its date and time texts; the main window's box mode and status items.
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/toolkit_ui.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {
namespace {

using namespace vk::win;

class Boxes : public ToolkitTest {
 protected:
  // A secondary window whose client area is w x h.
  HWND window(int w, int h) {
    tessel::WindowArgs a;
    a.title = "boxes";
    a.pixel_width = w;
    a.pixel_height = h;
    return tessel::create_window(a);
  }
  // Dereferences the lookup without a check, so the id must be of a box that still exists. Tests
  // that could get 0 from define_box assert on it first.
  const ts::BoxData& box(std::uint32_t id) { return *ts::find_box(id); }
};

TEST_F(Boxes, PlacedByPortionsPixelsOrTheReferenceEdges) {
  const HWND h = window(801, 400);
  // width and height give the right and bottom edges, not extents: on 801 pixels, 0.1 and 0.9 come
  // to 80.1 and 720.9, hence 80 and 721. An edge left out falls on the window's own edge, and so
  // does a height portion of 0, which gives 400 in the fourth case.
  struct Case {
    std::optional<float> x, y, width, height;
    std::optional<int> px, py, pw, ph;
    RECT outer;
  } cases[] = {
      {0.25f, {}, 0.75f, {}, {}, {}, {}, {}, RECT{200, 0, 601, 400}},       // 200.75 and 601.25 rounded half up
      {0.1f, 0.1f, 0.9f, 0.9f, {}, {}, {}, {}, RECT{80, 40, 721, 360}},     // the middle 80 %
      {1.5f, -0.2f, {}, {}, {}, {}, {}, {}, RECT{801, 0, 801, 400}},        // portions clamped to 0..1
      {{}, {}, {}, 0.0f, -50, 10, 300, {}, RECT{0, 10, 300, 400}},          // a pixel left outside: the edge
      {{}, {}, {}, {}, 20, 30, 900, 390, RECT{20, 30, 801, 390}},           // a pixel right outside: the edge
  };
  for (const Case& c : cases) {
    tessel::BoxDefinition d;
    d.x = c.x;
    d.y = c.y;
    d.width = c.width;
    d.height = c.height;
    d.pixel_x = c.px;
    d.pixel_y = c.py;
    d.pixel_width = c.pw;
    d.pixel_height = c.ph;
    const std::uint32_t id = tessel::define_box(h, d);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(box(id).outer, c.outer);
    // The default border: a frame line of width 1.
    EXPECT_EQ(box(id).inner, (RECT{c.outer.left + 1, c.outer.top + 1, c.outer.right - 1, c.outer.bottom - 1}));
  }
}

TEST_F(Boxes, DefaultsBorderlessScrollFilesAndDestruction) {
  TempDir dir;
  dir.write("t.txt", "a\r\nb\r\nc\r\n");
  const HWND h = window(400, 300);
  tessel::BoxDefinition d;
  std::uint32_t id = tessel::define_box(h, d);
  // The reference is used only for the checks just below, while the box exists; destroy_box
  // further down ends it.
  const ts::BoxData& b = box(id);
  EXPECT_EQ(b.background_colour, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(b.text_colour, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(b.has_border, 1);
  EXPECT_EQ(b.paint_code, 0);
  tessel::BoxDefinition borderless;
  borderless.border = 0;
  const std::uint32_t plain = tessel::define_box(h, borderless);
  EXPECT_EQ(box(plain).inner, box(plain).outer);
  tessel::BoxDefinition text;
  text.scroll_file = (dir.path() / "t.txt").string();
  const std::uint32_t shown = tessel::define_box(h, text);
  EXPECT_EQ(box(shown).paint_code, 0x6800);
  // Three lines, each ended by CR LF, count as 3: the last line end does not open a fourth, empty
  // line.
  EXPECT_EQ(box(shown).scroll.line_count, 3);
  int stat = 0;
  // destroy_box takes the id by reference and sets it to 0, so the caller's variable can't go on
  // naming a dead box.
  tessel::destroy_box(id, &stat);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(stat, 0);
  // Work on copies, because destroy_box clears its argument: plain keeps the old number, and the
  // second call is then made with the id of a box already gone, which must report 0x10000.
  std::uint32_t again = plain;
  tessel::destroy_box(again, &stat);
  std::uint32_t stale = plain;
  tessel::destroy_box(stale, &stat);
  EXPECT_EQ(stat, 0x10000);
  tessel::BoxDefinition unit;
  unit.unit = 5;
  // With a unit given, defining is refused outright: no box, id 0. Redefining below differs, as it
  // reports the same code yet still moves the box.
  EXPECT_EQ(tessel::define_box(h, unit, &stat), 0u);
  EXPECT_EQ(stat, 0x10000);
  // Redefining with a unit reports it and applies the rest.
  tessel::BoxDefinition moved;
  moved.unit = 5;
  moved.x = 0.5f;
  tessel::redefine_box(shown, moved, &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(box(shown).outer.left, 200);
}

TEST_F(Boxes, SizesFollowTheWindow) {
  const HWND h = window(400, 200);
  tessel::BoxDefinition d;
  d.x = 0.5f;
  d.border = 0;
  const std::uint32_t id = tessel::define_box(h, d);
  EXPECT_EQ(box(id).outer, (RECT{200, 0, 400, 200}));
  // The box keeps its portion, not its pixels: 0.5 of 600 moves the left edge from 200 to 300, and
  // the edges left out follow the new right and bottom.
  ts::c_fix_window_size(h, 600, 300);
  EXPECT_EQ(box(id).outer, (RECT{300, 0, 600, 300}));
}

class StatusBar : public ToolkitTest {
 protected:
  HWND main_window(std::vector<tessel::StatusItem> items, int width = 1000) {
    tessel::WindowArgs a;
    a.title = "main";
    a.pixel_width = width;
    a.pixel_height = 500;
    a.status_items = std::move(items);
    return tessel::create_main_window(a);
  }
  static tessel::StatusItem item(int kind, float width, std::string text = "") {
    tessel::StatusItem i;
    tessel::set_status_item(i, kind, width, text);
    return i;
  }
  std::vector<std::string> texts;
  // Records text drawing from here on, so what was painted earlier is not in the list. Each entry
  // starts at the first quote of the log line and keeps its quotes, so an exact comparison must
  // include them, as in "\"units\"". Entries pile up until a test clears them.
  void log_texts() {
    set_call_log_sink([this](const std::string& line) {
      if (line.rfind("ExtTextOut", 0) == 0) texts.push_back(line.substr(line.find('"')));
    });
  }
};

TEST_F(StatusBar, FieldsShareTheBarAndTheLastTakesTheRest) {
  // Each field starts at the previous left + width + 10: 10 + 188 + 10 = 208, then 312, 604 and
  // 802. The last has portion 0 and takes what is left before the right margin, 990 - 802 = 188.
  main_window({item(12, 0.2f), item(12, 0.1f), item(12, 0.3f), item(12, 0.2f), item(12, 0.0f)});
  const ts::StatusBarPntData& s = ts::status_bar_data();
  ASSERT_EQ(s.field_count, 5);
  EXPECT_EQ(s.bar_width, 1000);
  // Shared: 1000 - 12 x 5 = 940; fields from 10, a gap of 10 between.
  const int want[][2] = {{10, 188}, {208, 94}, {312, 282}, {604, 188}, {802, 188}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.fields[static_cast<std::size_t>(i)].left, want[i][0]) << i;
    EXPECT_EQ(s.fields[static_cast<std::size_t>(i)].pixel_width, want[i][1]) << i;
  }
  EXPECT_EQ(s.fields[4].left + s.fields[4].pixel_width, 1000 - 10);
}

TEST_F(StatusBar, KindsZeroAreSkippedDefaultsAndTheEleventhField) {
  // Six items make five fields, since the one of kind 0 is dropped and the later ones move up.
  // Kinds 9 and 5 with width 0 get a width counted in characters. Those widths are not taken off
  // the shared space, which stays 2000 - 12 x 5 = 1940 for the portions.
  main_window({item(9, 0), item(5, 0), item(0, 0.5f), item(12, 0.1f), item(12, 0.7f), item(12, 0.1f)}, 2000);
  const ts::StatusBarPntData& s = ts::status_bar_data();
  ASSERT_EQ(s.field_count, 5);
  const int cw = s.char_width;
  EXPECT_EQ(s.fields[0].pixel_width, 14 * cw);
  EXPECT_EQ(s.fields[1].pixel_width, 10 * cw);
  EXPECT_EQ(s.fields[2].kind, 12);
  // 10 % and 70 % of 2000 - 60, formed and truncated in single precision
  // (1940 x 0.7 is 1357.99998 in double precision, 1358 in single).
  EXPECT_EQ(s.fields[2].pixel_width, 194);
  EXPECT_EQ(s.fields[3].pixel_width, 1358);
  // Position 10, counted from 0, would be an eleventh field; the call must leave the count as it
  // was.
  ts::c_set_status_bar(0.1f, 12, "x", 10, 0);
  EXPECT_EQ(s.field_count, 5);
  // The reference rectangle stops above the bar.
  EXPECT_EQ(ts::reference_rect(ts::get_main_hwnd()).bottom, 500 - s.height);
}

// A field's width is trunc(S x portion) with S and the product in single
// precision; where the double product falls just short of a whole number
// the single one reaches it.  Two fields share S = bar width - 2 x 12.
TEST_F(StatusBar, PortionsAreFormedInSinglePrecision) {
  struct Case {
    int shared;
    float portion;
    int width;
  };
  const Case cases[] = {
      {1220, 0.7f, 854}, {1220, 0.35f, 427}, {1220, 0.9f, 1098}, {1220, 0.45f, 549}, {1220, 0.1f, 122},
      {940, 0.7f, 658},  {940, 0.2f, 188},   {1000, 0.29f, 290}, {1000, 0.57f, 570}, {1000, 0.3f, 300},
      {700, 0.58f, 406}, {3000, 0.7f, 2100}, {3000, 0.29f, 870}, {1940, 0.1f, 194},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once and will run TearDown once more at the end, so the
    // pair must go in this order to leave the fixture set up after the last case.
    TearDown();  // a fresh toolkit and bar for each case
    SetUp();
    // Two fields cost 2 x 12 = 24 pixels, so adding 24 makes the shared space exactly c.shared.
    // For 1220 x 0.7 the first field is 854 wide and the second starts at 10 + 854 + 10 = 874.
    main_window({item(12, c.portion), item(12, 0.0f)}, c.shared + 24);
    const ts::StatusBarPntData& s = ts::status_bar_data();
    ASSERT_EQ(s.field_count, 2);
    EXPECT_EQ(s.fields[0].pixel_width, c.width) << c.shared << " x " << c.portion;
    EXPECT_EQ(s.fields[1].left, 10 + c.width + 10) << c.shared << " x " << c.portion;
  }
}

// The program's five fields on a bar 1280 wide (S = 1220): the fourth is
// 854 wide and the fifth starts 854 + a gap after it.
TEST_F(StatusBar, TheProgramsFieldsOnABar1280Wide) {
  main_window({item(9, 0), item(5, 0), item(12, 0.1f), item(12, 0.7f), item(12, 0.1f)}, 1280);
  const ts::StatusBarPntData& s = ts::status_bar_data();
  ASSERT_EQ(s.field_count, 5);
  EXPECT_EQ(s.fields[2].pixel_width, 122);
  EXPECT_EQ(s.fields[3].pixel_width, 854);
  EXPECT_EQ(s.fields[4].left, s.fields[3].left + 854 + 10);
}

TEST_F(StatusBar, DateAndTimeTexts) {
  std::int64_t now = 0;
  const std::int64_t start = seconds_since_1970(ClockTime{2000, 1, 1, 0, 0, 0});
  // The clock reads now by reference, so each case below sets the time just by assigning it.
  // Milliseconds are cut to whole seconds: 3723000 becomes 3723 s, or 01:02:03.
  set_clock([&] { return clock_time_at(start + now / 1000); });
  struct Case {
    int kind;
    std::int64_t ms;  // from 2000-01-01 00:00:00, a Saturday
    const char* text;
  } cases[] = {
      {5, 7 * 60000, "12:07 AM"},
      {5, 12 * 3600000 + 30 * 60000, "12:30 PM"},
      {5, 13 * 3600000 + 5 * 60000, " 1:05 PM"},
      {4, 13 * 3600000 + 5 * 60000, "13:05"},
      {6, 3723000, "01:02:03"},
      {7, 0, "01-01-2000"},
      {8, 0, "Jan  1, 2000"},
      {9, 0, " 1 Jan 2000"},
      {10, 86400000, "Sun  2 Jan 2000"},
      {11, 0, " 0:00   Jan  1, 2000"},
  };
  for (const Case& c : cases) {
    now = c.ms;
    // A bare field with only its kind set is enough; no window or bar is created for these texts.
    ts::StatusField f;
    f.kind = c.kind;
    ts::SetDateTime(f);
    EXPECT_EQ(f.text, c.text) << c.kind;
  }
}

TEST_F(StatusBar, TheMinuteChangesExactlyAtTheMinute) {
  // The bar is created a quarter of a second off a whole second, so a clock counting whole
  // intervals from its creation would change late. 30250 + 29749 = 59999, one millisecond before
  // the minute.
  advance_clock(30250);  // 00:00:30.250
  main_window({item(4, 0), item(6, 0)});
  log_texts();
  advance_clock(29749);  // 00:00:59.999
  for (const std::string& t : texts) EXPECT_EQ(t.find(" 0:01"), std::string::npos) << t;
  texts.clear();
  advance_clock(1);  // 00:01:00.000
  // Both clocks must be redrawn by that single millisecond; the order and any other text drawn do
  // not matter.
  bool minute = false, second = false;
  for (const std::string& t : texts) {
    minute = minute || t == "\" 0:01\"";
    second = second || t == "\"00:01:00\"";
  }
  EXPECT_TRUE(minute);
  EXPECT_TRUE(second);
  texts.clear();
  advance_clock(60000);
  minute = false;
  for (const std::string& t : texts) minute = minute || t == "\" 0:02\"";
  EXPECT_TRUE(minute);
}

TEST_F(StatusBar, AMenuHelpTextCoversTheBarAndTheClockLeavesIt) {
  const HWND h = main_window({item(6, 0), item(12, 0.5f, "units")});
  ts::set_menu_desc("Opens a job", 101, 0);
  log_texts();
  SendMessageA(h, WM_MENUSELECT, static_cast<WPARAM>(101), 0);
  ASSERT_FALSE(texts.empty());
  // The help must be the last text drawn, or something would have been painted over it.
  EXPECT_EQ(texts.back(), "\"Opens a job\"");
  for (const std::string& t : texts) EXPECT_NE(t, "\"units\"");
  // The seconds tick while the help is on show draws nothing.
  texts.clear();
  advance_clock(3000);
  EXPECT_TRUE(texts.empty());
  // The menu closing (flags 0xFFFF) gives the fields back.
  SendMessageA(h, WM_MENUSELECT, static_cast<WPARAM>(0xFFFF0000u), 0);
  bool units = false;
  for (const std::string& t : texts) units = units || t == "\"units\"";
  EXPECT_TRUE(units);
}

TEST_F(StatusBar, TheProgramsStatusFieldsThreeToFive) {
  main_window({item(9, 0), item(5, 0), item(12, 0.1f), item(12, 0.7f), item(12, 0.1f)});
  tessel::ToolkitUi ui;
  log_texts();
  // Field numbers count from 1 here, so 4 is index 3. The text must reach both the bar's own data
  // and the list from main_status_items, and be drawn.
  ui.status(4, "Crown unit");
  EXPECT_EQ(ts::status_bar_data().fields[3].text, "Crown unit");
  EXPECT_EQ(tessel::main_status_items()[3].text, "Crown unit");
  bool drawn = false;
  for (const std::string& t : texts) drawn = drawn || t == "\"Crown unit\"";
  EXPECT_TRUE(drawn);
  // Field 1 is a date field; a text sent to it must not change its kind.
  ui.status(1, "ignored");
  EXPECT_EQ(ts::status_bar_data().fields[0].kind, 9);
}

TEST_F(StatusBar, AMainWindowWithAScrollBarCodePaintsThroughAFullSizeBox) {
  TempDir dir;
  dir.write("t.txt", "a\r\nb\r\n");
  tessel::WindowArgs a;
  a.title = "main";
  a.paint_code = 0x2800;
  a.scroll_file = (dir.path() / "t.txt").string();
  const HWND h = tessel::create_main_window(a);
  const ts::WindowData* r = ts::FindWindowData(h);
  ASSERT_NE(r, nullptr);
  // The code moves from the window to a borderless box over the whole client area, so the window
  // itself keeps 0 and the box does the scrolling.
  EXPECT_EQ(r->paint_code, 0);
  ASSERT_NE(r->first_box, 0u);
  const ts::BoxData* b = ts::find_box(r->first_box);
  EXPECT_EQ(b->paint_code, 0x2800);
  EXPECT_EQ(b->has_border, 0);
  RECT c;
  GetClientRect(h, c);
  EXPECT_EQ(b->outer, c);
  EXPECT_EQ(b->scroll.line_count, 2);
}

TEST_F(StatusBar, ExitClosesEverythingAndTheLoopReturnsZero) {
  int timers = 0;
  ts::set_ts_control([&](int code, HWND, std::uintptr_t, std::intptr_t) {
    // The control callback receives the timer's id as its code, which lets one counter serve both
    // timers.
    if (code == 0x2005 || code == 0x6005) ++timers;
    return false;
  });
  const HWND h = main_window({});
  tessel::WindowArgs second;
  second.title = "second";
  const HWND other = tessel::create_window(second);
  SetTimer(h, 0x2005, 100);
  advance_clock(350);
  EXPECT_EQ(timers, 1);  // killed when it fired
  SetTimer(h, 0x6005, 100);
  // 350 ms hold three periods of 100. The first timer fired once in that time; this one fires
  // three times, taking the count from 1 to 4.
  advance_clock(350);
  EXPECT_EQ(timers, 4);  // both bits: it repeats
  KillTimer(h, 0x6005);
  PostQuitMessage(7);
  // The quit must stay pending after process_messages has met it, so that GetMessageA below still
  // returns false.
  EXPECT_FALSE(ts::process_messages());
  EXPECT_TRUE(ts::IsQuitPending());
  MSG m;
  EXPECT_FALSE(GetMessageA(m));
  tessel::send_command(0x4001);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(other));
  // The loop returns 0 although 7 was posted: the quit code is not passed on.
  EXPECT_EQ(ts::tessel_loop(), 0);
}

}  // namespace
}  // namespace vk::test
