// The module procedures: start-up, reports, colours, fonts, message boxes,
// small value routines, top-level windows and the windowed program's port.
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/toolkit_ui.hpp"

namespace vk::test {
namespace {

using namespace vk::tessel;

// Calls the module procedures directly and checks their results, from start-up and error reports
// to colours, fonts, dates and windows. A test that expects message boxes first queues the
// keystrokes with answer(); the boxes shown are then found in boxes, in order. Windows are checked
// mostly through the win calls, which show what was really created.
class Module : public ToolkitTest {};

TEST_F(Module, StartUpOnce) {
  initialize_tessel();
  EXPECT_TRUE(module().is_windows_nt);
  EXPECT_TRUE(module().is_windows_nt4_or_later);
  EXPECT_FALSE(module().is_win32s);
  EXPECT_FALSE(module().is_windows_95_family);
  ASSERT_EQ(module().accelerator_count, 1);
  EXPECT_EQ(module().accelerator_table[0], (Accel{0x0D, 'R', 0x4003}));
  // A second start-up must change nothing: the accelerator table keeps its single entry and does
  // not gain a duplicate.
  initialize_tessel();
  EXPECT_EQ(module().accelerator_table.size(), 1u);
  EXPECT_EQ(ts::self_diagnose(), 1u);
  EXPECT_TRUE(tessel_knows_command(0x4001));
  EXPECT_TRUE(tessel_knows_command(0x4100));
  EXPECT_FALSE(tessel_knows_command(1025));
}

TEST_F(Module, ReportsWithAndWithoutStatus) {
  initialize_tessel();
  int stat = 0;
  // With a status variable the report goes there and no box appears: tessel_error stores 0x10000,
  // tessel_error1 the caller's own code.
  tessel_error(&stat, "x");
  EXPECT_EQ(stat, 0x10000);
  tessel_error1(&stat, "x", 77);
  EXPECT_EQ(stat, 77);
  EXPECT_TRUE(boxes.empty());
  // Without a status the user is asked whether to continue; answering no ends the program, which
  // the test sees as a ProgramEnd exception.
  answer({"key n"});
  EXPECT_THROW(tessel_error2(nullptr, "refused"), ProgramEnd);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "refused ... Continue?");
}

TEST_F(Module, Colours) {
  RgbArgs exact;
  exact.exact = true;
  // Components above 255 are cut to 255. Red lies in the lowest byte and blue in the third, so
  // full blue is 255 x 65536 = 16711680.
  EXPECT_EQ(rgb(300, 0, 0, exact), 255u);
  EXPECT_EQ(rgb(0, 0, 255, exact), 16711680u);
  RgbArgs high;
  high.high_byte = 2;
  EXPECT_EQ(rgb(1, 2, 3, high), 0x02030201u);
  EXPECT_EQ(rgb(1, 2, 3), 0x030201u);  // a true-colour display takes it as it is
  // Half of white's 255 is 127.5, which is expected as 128 in each component.
  EXPECT_EQ(darken(16777215, 50), rgb(128, 128, 128));
  EXPECT_EQ(get_default_back_brush(), get_default_back_brush());
  PaletteRecord p;
  set_palette_item(p, 0x123456);
  // Setting index 3 makes the list long enough to hold it, entries 0 to 3, hence the size of 4.
  set_palette_item(p, 0x654321, 3);
  EXPECT_EQ(p.entries.size(), 4u);
  EXPECT_EQ(p.entries[3], 0x654321u);
  EXPECT_EQ(p.flags & 0x2, 0x2u);
}

TEST_F(Module, FontsAndTexts) {
  SelectFontArgs only_points;
  only_points.points = 14;
  // A size without a face name selects the stock system font, whatever the points.
  EXPECT_EQ(select_font(only_points), win::GetStockObject(win::SYSTEM_FONT).id);
  SelectFontArgs arial;
  arial.name = "ARIAL";
  arial.points = 10;
  win::LOGFONT lf;
  ASSERT_TRUE(win::GetLogFont(win::HGDIOBJ{select_font(arial)}, lf));
  // 10 points give 13 pixels, as 10 x 96 / 72 = 13.3. The negative sign asks for character height
  // rather than cell height.
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfFaceName, "ARIAL");
  // Padded on the right to 11 characters, the length of the longest value, "-2147483648".
  EXPECT_EQ(left_integer_text(-305), "-305       ");
  EXPECT_EQ(left_integer_text(0), "0          ");
  // The smallest int has no positive counterpart, so a conversion that simply negates it would
  // overflow.
  EXPECT_EQ(left_integer_text(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(hiword(0x12345678), 0x1234);
  EXPECT_EQ(loword(0x12345678), 0x5678);
  char t[] = "Mixed 1a ";
  upper_case(t, 9);
  EXPECT_EQ(std::string(t), "MIXED 1A ");
  lower_case(t, 9);
  EXPECT_EQ(std::string(t), "mixed 1a ");
}

TEST_F(Module, MessageBoxAnswers) {
  // Return takes the default button. Style 36 is yes/no with a question mark, 292 adds 256 to make
  // the second button the default, so the same key gives 6 (yes) first and 7 (no) last.
  answer({"key Return", "key n", "key Return"});
  EXPECT_EQ(message_box("Go on?", MessageBoxArgs{"Q", 36, {}}), 6);
  EXPECT_EQ(message_box("Go on?", MessageBoxArgs{"Q", 36, {}}), 7);
  EXPECT_EQ(message_box("Go on?", MessageBoxArgs{"Q", 292, {}}), 7);  // second button default
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].style, 36u | win::MB_SETFOREGROUND);
  EXPECT_EQ(boxes[0].title, "Q");
}

TEST_F(Module, DatesRectanglesBits) {
  struct Case { Date d; int day; };
  // 1 March is day 31 + 29 + 1 = 61 in a leap year and 60 otherwise. 1900 is no leap year, being a
  // century not divisible by 400; 2000 is one.
  const Case days[] = {{{2004, 3, 1}, 61}, {{2003, 3, 1}, 60}, {{1900, 3, 1}, 60}, {{2000, 3, 1}, 61}, {{2001, 1, 1}, 1}};
  for (const Case& c : days) EXPECT_EQ(julian_day(c.d), c.day) << c.d.year;
  EXPECT_EQ(day_difference({2003, 12, 31}, {2004, 1, 1}), 1);
  EXPECT_EQ(day_difference({2004, 1, 1}, {2003, 12, 31}), -1);
  // 366 + 3 x 365 = 1461, as only 2000 has a leap day within the span.
  EXPECT_EQ(day_difference({2000, 1, 1}, {2004, 1, 1}), 1461);
  const std::array<int, 4> r{0, 0, 10, 5};
  EXPECT_TRUE(point_in_rect(r, {0, 0}));
  // The left and top edges belong to the rectangle, the right and bottom edges do not.
  EXPECT_FALSE(point_in_rect(r, {10, 2}));
  EXPECT_FALSE(point_in_rect(r, {2, 5}));
  EXPECT_TRUE(rect_ne(r, {0, 0, 10, 6}));
  int counter = 5;
  EXPECT_EQ(auto_inc(counter), 5);
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(add_bit_3(0x10000000, 0, 0x40000000), 0x50000000);
  int word = 0x7;
  // The second argument is a mask, not a bit number: 0x7 without 0x2 is 0x5.
  clear_bit(word, 0x2);
  EXPECT_EQ(word, 0x5);
}

TEST_F(Module, TopLevelWindows) {
  WindowArgs plain;
  plain.title = "Only a title";
  const win::HWND main = create_main_window(plain);
  ASSERT_TRUE(win::IsWindow(main));
  EXPECT_EQ(win::GetWindowStyle(main) & 0xFFFF0000u, win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE);
  EXPECT_EQ(ts::get_main_hwnd(), main);
  EXPECT_EQ(module().main_title, "Only a title");

  WindowArgs wide;
  wide.title = "Wide";
  wide.x = 0.0f;
  wide.y = 0.0f;
  wide.width = 2.0f;  // cut to the desktop
  wide.height = 0.5f;
  const win::HWND w = create_window(wide);
  win::RECT rect;
  win::GetWindowRect(w, rect);
  // The width of 2.0 is limited to the whole 1280 pixels; half of 1024 is 512.
  EXPECT_EQ(rect, (win::RECT{0, 0, 1280, 512}));

  WindowArgs text;
  text.title = "Text";
  text.paint_code = 0x6800;
  const win::HWND t = create_window(text);
  EXPECT_EQ(win::GetWindowStyle(t) & (win::WS_HSCROLL | win::WS_VSCROLL), win::WS_HSCROLL | win::WS_VSCROLL);
  WindowArgs file;
  file.title = "File";
  file.scroll_file = "report.txt";
  const win::HWND f = create_window(file);
  EXPECT_EQ(win::GetWindowStyle(f) & (win::WS_HSCROLL | win::WS_VSCROLL), win::WS_HSCROLL | win::WS_VSCROLL);

  WindowArgs sized;
  sized.title = "Sized";
  sized.width = 0.25f;
  sized.pixel_width = 100;  // the portion wins
  sized.pixel_height = 50;
  const win::HWND s = create_window(sized);
  win::GetClientRect(s, rect);
  // 0.25 x 1280 = 320 is the width of the client area, so the 100 pixels were ignored.
  EXPECT_EQ(rect.right, 320);

  ts::RedefineArgs caption;
  caption.title = "New caption";
  redefine_window(main, caption);
  EXPECT_EQ(win::GetWindowTextA(main), "New caption");
}

TEST_F(Module, ToolkitUiShowsBoxes) {
  WindowArgs a;
  a.title = "VESKARO";
  create_main_window(a);
  ToolkitUi ui;
  // One key for each box in order: two to close the error and the note, Return for yes, n for no.
  answer({"key Return", "key Return", "key Return", "key n"});
  ui.error_box("Error", "Bad value");
  ui.info_box("Note", "Saved");
  EXPECT_TRUE(ui.yes_no("Q", "Save?", true));
  EXPECT_FALSE(ui.yes_no("Q", "Save?", true));
  ASSERT_EQ(boxes.size(), 4u);
  // The mask keeps the button and icon bits and leaves out higher flags such as MB_SETFOREGROUND.
  EXPECT_EQ(boxes[0].style & 0xFF, 16u);
  EXPECT_EQ(boxes[1].style & 0xFF, 64u);
  EXPECT_EQ(boxes[2].style & 0xFF, 36u);
  ui.caption("VESKARO - job");
  EXPECT_EQ(win::GetWindowTextA(ts::get_main_hwnd()), "VESKARO - job");
  ui.status(1, "kN m");
  EXPECT_EQ(ui.status_fields[1], "kN m");
}

}  // namespace
}  // namespace vk::test
