// Toolbars of toolkit windows: sizes from the picture and button sizes, a
// second toolbar replacing the first, the refusal on scrolling secondary
// windows, strips and pictures, records never set up, button states and
// clicks reaching ts_control, tooltips answered from the records, and the
// drawing area below the toolbar.
#include <algorithm>
#include <array>
#include <fstream>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/window_procedure.hpp"
#include "toolkit/windows/toolbar.hpp"

namespace vk::test {
namespace {

using namespace vk::tessel;
using win::HWND;
using win::RECT;

constexpr std::uint32_t kRed = 0x0000FF;  // COLORREF: red in the low byte

class Toolbars : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ts::set_ts_control([this](int code, HWND, std::uintptr_t, std::intptr_t) {
      codes.push_back(code);
      return code < 0x4000;
    });
  }
  void TearDown() override {
    ts::set_ts_control({});
    ToolkitTest::TearDown();
  }

  HWND main_window(int paint_code = 1) {
    WindowArgs a;
    a.title = "Main";
    a.pixel_width = 400;
    a.pixel_height = 300;
    a.paint_code = paint_code;
    a.paint_procedure = [this](ts::Ups& u) {
      painted_top = u.draw_top;
      const win::HBRUSH red = win::CreateSolidBrush(kRed);
      win::FillRect(win::HDC{u.device_context}, RECT{u.draw_left, u.draw_top, u.draw_right, u.draw_bottom}, red);
      win::DeleteObject(red);
    };
    return create_main_window(a);
  }
  HWND secondary(int paint_code) {
    WindowArgs a;
    a.title = "Second";
    a.pixel_width = 300;
    a.pixel_height = 200;
    a.paint_code = paint_code;
    a.parent = ts::get_main_hwnd();
    if (paint_code & 0x800) a.scroll_file = text_file();
    return create_window(a);
  }
  std::string text_file() {
    const std::string name = (dir.path() / "view.txt").string();
    std::ofstream(name) << "one\ntwo\n";
    return name;
  }
  // Cut, Copy and Save from the small standard strip, with tooltips.
  void fill_items() {
    ToolBitmap* small = &standard_tool_bitmaps()[2];
    const std::array<std::pair<int, const char*>, 3> b{{{1, "Cut the selection"}, {2, "Copy"}, {9, "Save the job"}}};
    for (std::size_t k = 0; k < b.size(); ++k) {
      ToolbarItemArgs a;
      a.tool_bitmap = small;
      a.image = b[k].first;
      a.command = 101 + static_cast<int>(k);
      a.tooltip = b[k].second;
      set_toolbar_item(items[k], a);
    }
  }
  HWND control(HWND window) {
    const ts::ToolbarData* t = ts::find_toolbar(window);
    return t ? t->control : HWND{};
  }
  int toolbars_in(HWND window) {
    const auto c = win::child_windows(window);
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](HWND h) { return win::GetDlgCtrlID(h) == 0x535; }));
  }
  void run(std::vector<std::string> script) {
    script.push_back("close");
    answer(script);
    ts::tessel_loop();
  }

  TempDir dir;
  std::array<ToolbarItem, 3> items;
  std::vector<int> codes;
  int painted_top = -1;
};

// ---- building ------------------------------------------------------------------------

TEST_F(Toolbars, ButtonSizesFromThePictureAndButtonSizes) {
  main_window();
  struct Case {
    std::optional<std::array<int, 2>> bitmap, button;
    int width, height;
  };
  const Case cases[] = {
      {std::array<int, 2>{16, 15}, {}, 24, 22},                            // pictures + 8 x 7
      {std::array<int, 2>{24, 24}, {}, 32, 31},
      {std::array<int, 2>{16, 15}, std::array<int, 2>{30, 28}, 30, 28},    // a given button size wins
      {{}, std::array<int, 2>{40, 36}, 40, 36},                            // no pictures: only the buttons
      {std::array<int, 2>{0x50010, 0x7000F}, {}, 24, 22},                  // the low 16 bits count
      {{}, {}, 23, 22},                                                    // the control's own size
  };
  for (const Case& c : cases) {
    int stat = -1;
    ts::ToolbarData* t = ts::c_start_toolbar({}, items, c.bitmap, c.button, &stat);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(stat, 0);
    ASSERT_TRUE(ts::c_finish_toolbar(*t, 3, &stat));
    EXPECT_EQ(win::SendMessageA(t->control, win::TB_GETBUTTONSIZE, 0, 0), win::MAKELPARAM(c.width, c.height))
        << c.width << " x " << c.height;
    EXPECT_EQ(win::GetDlgCtrlID(t->control), 0x535);
    EXPECT_EQ(win::GetParent(t->control), ts::get_main_hwnd());
    // Across the client area, the buttons' height and 2 + 4 pixels.
    EXPECT_EQ(t->height, c.height + 6);
    EXPECT_EQ(ts::toolbar_height(ts::get_main_hwnd()), c.height + 6);
  }
  // Each one replaced the one before.
  EXPECT_EQ(toolbars_in(ts::get_main_hwnd()), 1);
  EXPECT_EQ(ts::toolbar_count(), 1);
}

TEST_F(Toolbars, ASecondToolbarReplacesTheFirstAndFreesItsButtons) {
  const HWND w = main_window();
  fill_items();
  ToolbarArgs a;
  a.bitmap_size = std::array<int, 2>{16, 15};
  set_toolbar(items, a);
  const HWND first = control(w);
  ASSERT_TRUE(first);
  EXPECT_EQ(win::SendMessageA(first, win::TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(ts::FindWindowData(w)->toolbar, first.id);
  set_toolbar(std::span<ToolbarItem>(items).first(2), a);
  const HWND second = control(w);
  EXPECT_FALSE(win::IsWindow(first));
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(win::SendMessageA(second, win::TB_BUTTONCOUNT, 0, 0), 2);
  EXPECT_EQ(ts::find_toolbar(w)->buttons.size(), 2u);
  EXPECT_EQ(ts::FindWindowData(w)->toolbar, second.id);
  EXPECT_EQ(toolbars_in(w), 1);
  EXPECT_EQ(ts::toolbar_count(), 1);
  EXPECT_TRUE(boxes.empty());
  // Positions are written as the buttons are built.
  EXPECT_EQ(items[0].position, 1);
  EXPECT_EQ(items[1].position, 2);
}

TEST_F(Toolbars, ScrollingSecondaryWindowsRefuseAToolbar) {
  main_window();
  fill_items();
  struct Case {
    bool main;
    int paint_code;
    bool refused;
  };
  const Case cases[] = {
      {false, 0x6800, true},   // a scroll file with both scroll bars
      {false, 0x2800, true},
      {false, 0x1000, true},   // a bitmap at natural size
      {false, 0x7000, true},
      {false, 0x6001, false},  // a paint procedure scrolls itself
      {false, 2, false},
      {false, 0, false},
      {true, 0x1000, false},   // the main window takes one whatever its paint code
  };
  for (const Case& c : cases) {
    const HWND w = c.main ? ts::get_main_hwnd() : secondary(c.paint_code);
    if (c.main) {
      ts::RedefineArgs r;
      r.paint_code = c.paint_code;
      redefine_window(w, r);
    }
    ToolbarArgs a;
    a.window = w;
    int stat = -1;
    set_toolbar(items, a, &stat);
    EXPECT_EQ(stat, c.refused ? 0x10000 : 0) << c.paint_code;
    EXPECT_EQ(toolbars_in(w), c.refused ? 0 : 1) << c.paint_code;
    EXPECT_EQ(ts::toolbar_height(w), c.refused ? 0 : 28) << c.paint_code;
    if (!c.main) win::DestroyWindow(w);
  }
  // Without a status word: the message alone, in the error box.
  const HWND w = secondary(0x6800);
  answer({"key Return"});
  ToolbarArgs a;
  a.window = w;
  set_toolbar(items, a);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Toolbar not allowed on a secondary window with scrolling ... Continue?");
  // The window operation refuses it the same way and still makes the window.
  WindowArgs s;
  s.title = "Viewer";
  s.paint_code = 0x6800;
  s.scroll_file = text_file();
  s.pixel_width = 200;
  s.pixel_height = 100;
  s.toolbar = std::span<ToolbarItem>(items);
  int stat = -1;
  const HWND viewer = create_window(s, &stat);
  EXPECT_TRUE(win::IsWindow(viewer));
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(toolbars_in(viewer), 0);
}

TEST_F(Toolbars, WindowOperationsMakeTheirToolbarFromANonEmptyList) {
  fill_items();
  WindowArgs m;
  m.title = "Main";
  m.pixel_width = 400;
  m.pixel_height = 300;
  m.paint_code = 0x6800;  // box mode: the box starts below the toolbar
  m.scroll_file = text_file();
  m.toolbar = std::span<ToolbarItem>(items);
  int stat = -1;
  const HWND w = create_main_window(m, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(toolbars_in(w), 1);
  const ts::BoxData* box = ts::find_box(ts::FindWindowData(w)->first_box);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->outer.top, 28);
  WindowArgs s;
  s.title = "Second";
  s.pixel_width = 200;
  s.pixel_height = 100;
  s.toolbar = std::span<ToolbarItem>(items).first(1);
  const HWND with = create_window(s);
  EXPECT_EQ(toolbars_in(with), 1);
  s.toolbar = std::span<ToolbarItem>();
  const HWND without = create_window(s);
  EXPECT_EQ(toolbars_in(without), 0);
  EXPECT_TRUE(boxes.empty());
}

// ---- strips, pictures and records -------------------------------------------------------------

TEST_F(Toolbars, ExactlyOneSourceMakesAStrip) {
  // A strip of two 1 x 1 pictures as a resource.
  win::BITMAPINFOHEADER h;
  h.biWidth = 2;
  h.biHeight = 1;
  h.biBitCount = 32;
  std::vector<std::uint8_t> dib(40 + 8, 0x80);
  win::write_info_header(h, dib.data());
  win::add_bitmap_resource("TOOLS", 7, dib);
  struct Case {
    ToolBitmapArgs a;
    bool error;
    int id;
    bool loaded;
  };
  ToolBitmapArgs by_name, by_id, by_bitmap, id_and_bitmap, none, name_and_id;
  by_name.resource = "TOOLS";
  by_name.image_count = 2;
  by_id.id = 4;
  by_bitmap.bitmap = 77;
  id_and_bitmap.id = 0;
  id_and_bitmap.bitmap = 77;
  name_and_id.resource = "TOOLS";
  name_and_id.id = 1;
  const Case cases[] = {{by_name, false, -1, true},   {by_id, false, 4, false},        {by_bitmap, false, -1, false},
                        {id_and_bitmap, true, -1, false}, {none, true, -1, false}, {name_and_id, true, -1, false}};
  for (const Case& c : cases) {
    ToolBitmap s;
    int stat = -1;
    const int objects = ts::GET_OBJECT_COUNT();
    set_tool_bitmap_item(s, c.a, &stat);
    EXPECT_EQ(stat, c.error ? 0x10000 : 0);
    EXPECT_EQ(s.type_tag, ts::kRecordTypeTag);
    EXPECT_EQ(s.first_index, -1);
    EXPECT_EQ(s.id, c.id);
    EXPECT_EQ(s.image_count, c.a.image_count.value_or(1));
    // A refused record loads nothing.
    EXPECT_EQ(ts::GET_OBJECT_COUNT(), objects + (c.loaded ? 1 : 0));
    if (c.loaded) EXPECT_EQ(ts::FindObjectData(s.bitmap)->type, 7);
    else if (!c.error && c.a.bitmap) EXPECT_EQ(s.bitmap, 77u);
    else EXPECT_EQ(s.bitmap, ts::kNoToolBitmap);
  }
  answer({"key Return"});
  ToolBitmap s;
  set_tool_bitmap_item(s, id_and_bitmap);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "You must specify exactly one of id, bitmap, or resource to SET_TOOL_BITMAP_ITEM ... Continue?");
}

TEST_F(Toolbars, PicturesCountFromOneWithinTheirStrip) {
  main_window();
  // A strip of three 16 x 15 pictures: red, green, blue.
  std::vector<std::uint32_t> px(48 * 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 48; ++x) px[static_cast<std::size_t>(y * 48 + x)] = x < 16 ? 0x0000FF : x < 32 ? 0x00FF00 : 0xFF0000;
  ToolBitmapArgs mine;
  mine.bitmap = ts::c_array_i4_to_bitmap(px, 48, 15);
  mine.image_count = 3;
  ToolBitmap colours;
  set_tool_bitmap_item(colours, mine);
  ToolBitmap* view = &standard_tool_bitmaps()[3];
  struct Case {
    ToolBitmap* strip;
    int image;
    int picture;  // on the toolbar; -1 none
  };
  // The colours first (0-2), then the small view strip (3-14).
  const Case cases[] = {
      {&colours, 1, 0}, {&colours, 3, 2},  {view, 1, 3},     {view, 12, 14},
      {view, 13, -1},   // beyond its strip: none, not the next strip's
      {view, 0, -1},    // before it: none, not the previous strip's last
      {&colours, 4, -1},
      {nullptr, 5, 4},  // no strip: the toolbar's own numbering
  };
  std::vector<ToolbarItem> list(std::size(cases));
  for (std::size_t k = 0; k < list.size(); ++k) {
    ToolbarItemArgs a;
    a.tool_bitmap = cases[k].strip;
    a.image = cases[k].image;
    a.command = 200 + static_cast<int>(k);
    set_toolbar_item(list[k], a);
  }
  ToolbarArgs a;
  a.bitmap_size = std::array<int, 2>{16, 15};
  set_toolbar(list, a);
  EXPECT_TRUE(boxes.empty());
  const ts::ToolbarData* t = ts::find_toolbar(ts::get_main_hwnd());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(colours.first_index, 0);
  EXPECT_EQ(view->first_index, 3);
  for (std::size_t k = 0; k < list.size(); ++k) EXPECT_EQ(t->buttons[k].iBitmap, cases[k].picture) << k;
  // Image 1 shows red: the strip's first picture, centred in its 24 x 22 button.
  win::UpdateWindow(ts::get_main_hwnd());
  win::UpdateWindow(t->control);
  const win::HDC dc = win::GetDC(t->control);
  EXPECT_EQ(win::GetPixel(dc, 12, 13), win::RGB(255, 0, 0));
  EXPECT_EQ(win::GetPixel(dc, 24 + 12, 13), win::RGB(0, 0, 255));  // image 3
  win::ReleaseDC(t->control, dc);
  // The lower layer fills only the buttons it has.
  ts::ToolbarData copy = *t;
  EXPECT_FALSE(ts::c_set_toolbar_item(copy, 0, list[0], 0));
  EXPECT_FALSE(ts::c_set_toolbar_item(copy, static_cast<int>(list.size()) + 1, list[0], 0));
  EXPECT_TRUE(ts::c_set_toolbar_item(copy, 2, list[0], 7));
  EXPECT_EQ(copy.buttons[1].iBitmap, 7);
}

TEST_F(Toolbars, StripsFromTheProgramsResourcesByNumber) {
  main_window();
  // Two 16 x 15 pictures side by side, green then blue (rows bottom-up, BGRA).
  win::BITMAPINFOHEADER h;
  h.biWidth = 32;
  h.biHeight = 15;
  h.biBitCount = 32;
  std::vector<std::uint8_t> dib(40 + 32 * 15 * 4, 0);
  win::write_info_header(h, dib.data());
  for (int k = 0; k < 32 * 15; ++k) dib[static_cast<std::size_t>(40 + 4 * k + ((k % 32) < 16 ? 1 : 0))] = 0xFF;
  win::add_bitmap_resource("", 7, dib);
  ToolBitmap seven, eight;
  ToolBitmapArgs a;
  a.id = 7;
  a.image_count = 2;
  set_tool_bitmap_item(seven, a);
  a.id = 8;  // no such resource
  set_tool_bitmap_item(eight, a);
  std::array<ToolbarItem, 3> list;
  const std::array<std::pair<ToolBitmap*, int>, 3> b{{{&seven, 2}, {&eight, 1}, {&seven, 1}}};
  for (std::size_t k = 0; k < list.size(); ++k) {
    ToolbarItemArgs t;
    t.tool_bitmap = b[k].first;
    t.image = b[k].second;
    t.command = 401 + static_cast<int>(k);
    set_toolbar_item(list[k], t);
  }
  answer({"key Return"});
  ToolbarArgs t;
  t.bitmap_size = std::array<int, 2>{16, 15};
  set_toolbar(list, t);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to add bitmap to the toolbar#00000716 ... Continue?");
  EXPECT_EQ(seven.first_index, 0);
  EXPECT_EQ(eight.first_index, -1);
  const ts::ToolbarData* bar = ts::find_toolbar(ts::get_main_hwnd());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->buttons[0].iBitmap, 1);
  EXPECT_EQ(bar->buttons[1].iBitmap, -1);
  EXPECT_EQ(bar->buttons[2].iBitmap, 0);
  win::UpdateWindow(ts::get_main_hwnd());
  win::UpdateWindow(bar->control);
  const win::HDC dc = win::GetDC(bar->control);
  EXPECT_EQ(win::GetPixel(dc, 12, 13), win::RGB(0, 0, 255));       // image 2
  EXPECT_EQ(win::GetPixel(dc, 48 + 12, 13), win::RGB(0, 255, 0));  // image 1
  win::ReleaseDC(bar->control, dc);
}

TEST_F(Toolbars, RecordsNeverSetUpAreReported) {
  main_window();
  fill_items();
  // update_toolbar_item on a record never set up.
  ToolbarItem fresh;
  int stat = -1;
  update_toolbar_item(fresh, {}, 0, "text", &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(fresh.state, 0);
  EXPECT_TRUE(fresh.tooltip.is_blank());
  // A toolbar with a record never set up, two buttons on a strip never set
  // up, and one on a strip without a bitmap: each reported once; the other
  // buttons are built.
  ToolBitmap unset, empty;
  ToolBitmapArgs none;
  none.id = -1;
  set_tool_bitmap_item(empty, none);
  std::array<ToolbarItem, 6> list;
  list[0] = items[0];
  ToolbarItemArgs a;
  a.tool_bitmap = &unset;
  a.command = 301;
  set_toolbar_item(list[2], a);
  a.command = 302;
  set_toolbar_item(list[3], a);
  a.tool_bitmap = &empty;
  a.command = 303;
  set_toolbar_item(list[4], a);
  list[5] = items[2];
  answer({"key Return", "key Return", "key Return", "key Return"});
  set_toolbar(list);
  std::vector<std::string> texts;
  for (const Box& b : boxes) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Toolbar item   2 passed to SET_TOOLBAR was never initialized by SET_TOOLBAR_ITEM ... Continue?",
                       "Uninitialized tool_bitmap_t item passed to SET_TOOLBAR ... Continue?",
                       "No bitmap specified for SET_TOOL_BITMAP_ITEM ... Continue?"}));
  const ts::ToolbarData* t = ts::find_toolbar(ts::get_main_hwnd());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->buttons.size(), 6u);
  EXPECT_EQ(t->buttons[1].fsState, win::TBSTATE_HIDDEN);  // the record never set up
  EXPECT_EQ(list[1].position, 0);                        // and left as it was
  for (std::size_t k : {2u, 3u, 4u}) EXPECT_EQ(t->buttons[k].iBitmap, -1) << k;
  EXPECT_EQ(t->buttons[5].iBitmap, 8);
  EXPECT_EQ(list[5].position, 6);
  EXPECT_EQ(win::SendMessageA(t->control, win::TB_BUTTONCOUNT, 0, 0), 6);
  // With a status word the first failure is kept.
  answer({});
  stat = -1;
  set_toolbar(list, {}, &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(boxes.size(), 3u);
}

// ---- states, clicks and tooltips ------------------------------------------------------------

TEST_F(Toolbars, StatesChangeTheButtonsAndTheRecords) {
  const HWND w = main_window();
  fill_items();
  ToolbarArgs a;
  a.bitmap_size = std::array<int, 2>{16, 15};
  set_toolbar(items, a);
  const HWND bar = control(w);
  struct Case {
    int state, shown;
    int copy_left;  // where Copy lies afterwards (-1: hidden)
  };
  const Case cases[] = {
      {0, 0, 24},                                   // disabled
      {win::TBSTATE_ENABLED | win::TBSTATE_CHECKED, win::TBSTATE_ENABLED | win::TBSTATE_CHECKED, 24},
      {win::TBSTATE_ENABLED | win::TBSTATE_HIDDEN, win::TBSTATE_ENABLED | win::TBSTATE_HIDDEN, -1},
      {win::TBSTATE_ENABLED, win::TBSTATE_ENABLED, 24},
  };
  for (const Case& c : cases) {
    update_toolbar_item(items[1], {}, c.state);
    EXPECT_EQ(items[1].state, c.state);
    EXPECT_EQ(win::SendMessageA(bar, win::TB_GETSTATE, 102, 0), c.shown);
    RECT r;
    win::SendMessageA(bar, win::TB_GETITEMRECT, 1, reinterpret_cast<win::LPARAM>(&r));
    EXPECT_EQ(r.right > r.left ? r.left : -1, c.copy_left) << c.state;
  }
  // A tooltip alone leaves the state.
  update_toolbar_item(items[1], {}, {}, "Copy it");
  EXPECT_EQ(items[1].state, win::TBSTATE_ENABLED);
  EXPECT_EQ(items[1].tooltip.rtrim(), "Copy it");
  // Clicks: Cut, then Copy disabled, then Save.
  update_toolbar_item(items[1], w, 0);
  run({"click 12 13", "click 36 13", "click 60 13"});
  EXPECT_EQ(codes, (std::vector<int>{101, 103}));
}

TEST_F(Toolbars, TooltipsComeFromTheRecordsAtEachRequest) {
  const HWND w = main_window();
  fill_items();
  set_toolbar(items);
  const HWND bar = control(w);
  std::vector<std::string> shown;
  win::set_idle_hook([&](HWND) {
    const std::string t = win::toolbar_tooltip_text(bar);
    if (t.empty() || (!shown.empty() && shown.back() == t)) return;
    shown.push_back(t);
    // Changed once the first one shows: the next request sees the new text.
    if (shown.size() == 1) update_toolbar_item(items[0], {}, {}, "Cut it out   ");
  });
  run({"hover 101", "wait 600", "hover 103", "wait 600", "hover 101", "wait 600"});
  EXPECT_EQ(shown, (std::vector<std::string>{"Cut the selection", "Save the job", "Cut it out"}));
}

TEST_F(Toolbars, TheWindowProcedureAnswersTooltipRequestsByCommand) {
  const HWND w = main_window();
  fill_items();
  set_toolbar(items);
  for (const auto& [command, text] : std::vector<std::pair<int, std::string>>{{102, "Copy"}, {103, "Save the job"}, {999, ""}}) {
    win::NMTTDISPINFO info;
    info.hdr = win::NMHDR{control(w), static_cast<std::uintptr_t>(command), win::TTN_NEEDTEXT};
    EXPECT_EQ(win::SendMessageA(w, win::WM_NOTIFY, 0x535, reinterpret_cast<win::LPARAM>(&info)), 0);
    EXPECT_EQ(info.text, text) << command;
  }
}

// ---- the drawing area -------------------------------------------------------------------------

TEST_F(Toolbars, TheDrawingAreaStartsBelowTheToolbar) {
  const HWND w = main_window();
  fill_items();
  RECT before;
  ASSERT_TRUE(ts::GetWindowRectangle(w, before));
  EXPECT_EQ(before.top, 0);
  set_toolbar(items);
  RECT area;
  ASSERT_TRUE(ts::GetWindowRectangle(w, area));
  EXPECT_EQ(area.top, 28);
  EXPECT_EQ(area.bottom, before.bottom);
  EXPECT_EQ(ts::reference_rect(w).top, 28);
  EXPECT_EQ(ts::y_portion_to_pixel(0, ts::Reference{nullptr, w}), 28);
  // Painted: the paint procedure's area below it, the toolbar above.
  win::InvalidateRect(w, nullptr, true);
  win::UpdateWindow(w);
  win::UpdateWindow(control(w));
  EXPECT_EQ(painted_top, 28);
  const win::HDC dc = win::GetDC(w);
  EXPECT_EQ(win::GetPixel(dc, 300, 40), kRed);
  EXPECT_EQ(win::GetPixel(dc, 300, 14), win::RGB(192, 192, 192));
  win::ReleaseDC(w, dc);
  // A new size keeps it across the client area.
  win::MoveWindow(w, 0, 0, 500, 300, true);
  RECT c, bar;
  win::GetClientRect(w, c);
  win::GetClientRect(control(w), bar);
  EXPECT_EQ(bar.right, c.right);
  EXPECT_EQ(ts::toolbar_height(w), 28);
  // Without it the area starts at the top again.
  ts::c_remove_toolbar(w);
  EXPECT_EQ(ts::reference_rect(w).top, 0);
  EXPECT_EQ(toolbars_in(w), 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace vk::test
