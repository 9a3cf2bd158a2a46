// Drawing primitives on the call log and in pixels, the recording of
// drawing calls and its replay, fonts, and the coordinate conversions.
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::test {
namespace {

using namespace vk::ts;
using vk::win::HWND;

// Fixture that puts each logged windowing call into calls as one line of text. A test sets up its
// window and context, empties the log with take(), draws, and compares the next take() with the
// expected lines.
class Drawing : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Turned on so that a failure reported without a status word raises an error box, which the
    // autopaint tests answer and read from boxes.
    set_self_diagnose(1);
    // The sink holds a pointer to this fixture, so lines may arrive only while the fixture lives.
    win::set_call_log_sink([this](const std::string& line) { calls.push_back(line); });
  }
  // A toolkit window whose client area is width x height.
  HWND window(int width, int height) {
    tessel::WindowArgs a;
    a.title = "Picture";
    a.pixel_width = width;
    a.pixel_height = height;
    a.x = 0;
    a.y = 0;
    return tessel::create_window(a);
  }
  // Direct drawing on the window's client area.
  Ups direct(HWND w) {
    win::RECT c;
    win::GetClientRect(w, c);
    Ups u = context_on_dc(win::GetDC(w), c);
    // context_on_dc gets just a device context and a rectangle, so the window's id has to be
    // filled in here.
    u.window = w.id;
    return u;
  }
  // Calls logged from now on.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands the lines over and clears the log in one step, so two
    // takes never share a line. A bare take() drops what the setup logged.
    out.swap(calls);
    return out;
  }
  std::vector<std::string> calls;
};

// Every x here is given twice, as a portion and as pixel 3, to fix which one each primitive obeys.
// In a client area of 800 x 400 the portion 0.5 is x = 400 and 0.25 is x = 200. The results differ
// between primitives on purpose, so a shared rule for all of them would fail here.
TEST_F(Drawing, PortionOrPixelWins) {
  const HWND w = window(800, 400);
  Ups u = direct(w);
  take();
  WriteTextArgs t;
  t.x = 0.5f;
  t.pixel_x = 3;
  t.pixel_y = 10;
  write_text(u, "P", t);
  LineArgs l;
  l.x = 0.5f;
  l.pixel_x = 3;
  l.pixel_y = 7;
  draw_line(u, l);
  CircleArgs c;
  c.x = 0.5f;
  c.pixel_x = 3;
  c.y = 0.5f;
  c.pixel_radius = 10;
  draw_circle(u, c);
  RectArgs r;
  r.x1 = 0.25f;
  r.pixel_x1 = 3;
  r.pixel_y1 = 0;
  r.pixel_x2 = 300;
  r.pixel_y2 = 20;
  draw_rectangle(u, r);
  PixelArgs p;
  p.x = 0.5f;
  p.pixel_x = 3;
  p.pixel_y = 4;
  p.colour = 0;
  set_pixel(u, p);
  // The line has no start of its own, so it begins where the text left the current point: x = 0
  // and y = 26, one line of 16 pixels below the text at 10. The circle's corners are its centre
  // (400, 200) minus and plus the radius 10.
  const std::vector<std::string> expected = {
      "ExtTextOut 400 10 [400 0 410 400] \"P\"",  // write_text: the portion
      "MoveToEx 0 26",                          // from below the text
      "LineTo 3 7",                             // draw_line: the pixel
      "Ellipse 390 190 410 210",                // draw_circle: the portion
      "Rectangle 200 0 300 20",                 // draw_rectangle: the portion
      "SetPixel 3 4 0x0"};                      // set_pixel: the pixel
  EXPECT_EQ(take(), expected);
}

TEST_F(Drawing, TextPositions) {
  const HWND w = window(200, 300);
  Ups u = direct(w);
  win::TEXTMETRIC tm;
  get_text_metrics(tm, &u);
  // A line step is the character height plus the external leading. Leaving out the leading would
  // put the expected second line too high for fonts that have one.
  const int lh = tm.tmHeight + tm.tmExternalLeading;
  take();
  // Starts at -1 so that a count never written cannot pass for a result.
  int count = -1;
  WriteTextArgs counted;
  counted.count = &count;
  write_text(u, "one", counted);
  EXPECT_EQ(count, 3);
  write_text(u, "two");
  WriteTextArgs cont;
  cont.continue_line = true;
  write_text(u, "+", cont);  // after "two", on its line
  std::vector<std::string> got = take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].substr(0, 15), "ExtTextOut 0 0 ");
  // The compared prefix is the 13 characters of "ExtTextOut 0 ", the digits of lh and one blank.
  // The blank matters: without it a y of 16 would also match 160.
  EXPECT_EQ(got[1].substr(0, 14 + std::to_string(lh).size()), "ExtTextOut 0 " + std::to_string(lh) + " ");
  win::SIZE two;
  win::HDC dc = win::HDC{u.device_context};
  win::GetTextExtentPoint32A(dc, "two", two);
  // A continued text starts at the x where the last one ended, so the expected x is the measured
  // width of "two" in the context's own font.
  EXPECT_EQ(got[2].substr(0, 11 + std::to_string(two.cx).size()), "ExtTextOut " + std::to_string(two.cx));
  // A text of length 0 moves down a line and draws nothing.
  const int y = u.current_y;
  write_text(u, "");
  EXPECT_TRUE(take().empty());
  EXPECT_GT(u.current_y, y);
}

TEST_F(Drawing, ACutTextContinuesOnTheNextLine) {
  // At 60 pixels wide the window cannot hold the 18 characters of the text, so count must come
  // back above 0 and below 18.
  const HWND w = window(60, 100);
  Ups u = direct(w);
  take();
  int count = 0, lines = 0;
  WriteTextArgs a;
  a.count = &count;
  a.lines = &lines;
  write_text(u, "a rather long text", a);
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 18);
  EXPECT_EQ(lines, 1);
  std::vector<std::string> got = take();
  ASSERT_EQ(got.size(), 1u);
  // The logged string must be the first count characters, closing quote included, so the reported
  // count and the drawn text cannot drift apart.
  EXPECT_NE(got[0].find("\"" + std::string("a rather long text").substr(0, static_cast<std::size_t>(count)) + "\""), std::string::npos);
  EXPECT_EQ(u.current_x, 0);
  EXPECT_EQ(u.line_x, 0);  // the next text starts on the next line
  EXPECT_GT(u.current_y, 0);
  // Beyond the right edge nothing is drawn.
  WriteTextArgs far;
  // x = 100 lies outside the 60 pixel client area. count still holds the number from the cut text,
  // so the 0 below shows that it is written even when nothing is drawn.
  far.pixel_x = 100;
  far.count = &count;
  write_text(u, "x", far);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(take().empty());
}

TEST_F(Drawing, ShapesAndTheirReports) {
  const HWND w = window(400, 400);
  Ups u = direct(w);
  take();
  // With no second y the rectangle becomes a square: the width 50 - 10 = 40 is added to the top,
  // 20 + 40 = 60.
  RectArgs square;
  square.pixel_x1 = 10;
  square.pixel_y1 = 20;
  square.pixel_x2 = 50;
  draw_rectangle(u, square);
  int stat = 0;
  CircleArgs no_radius;
  no_radius.pixel_x = 5;
  no_radius.pixel_y = 5;
  draw_circle(u, no_radius, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  PolyArgs flat;
  flat.points = {0, 0, 1, 0, 1, 1};
  // Equal ends leave a range of width 0, on which no point can be placed, so the polygon is
  // refused through the status word.
  flat.x_low = 2;
  flat.x_high = 2;
  c_draw_polygon(u, flat, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  // Only the rectangle reaches the log: both refused shapes must stop before their first drawing
  // call.
  EXPECT_EQ(take(), std::vector<std::string>{"Rectangle 10 20 50 60"});
}

// Shapes whose sizes reach past int: their corners are held at the ends
// of int instead of wrapping round, and the line between the ends of int
// is drawn.
TEST_F(Drawing, FarOffShapesHoldTheEndsOfInt) {
  const HWND w = window(400, 200);
  Ups u = direct(w);
  take();
  std::array<int, 4> bounds{};
  CircleArgs c;
  c.bounds = &bounds;
  c.pixel_x = 100, c.pixel_y = -100, c.pixel_radius = INT_MAX;
  draw_circle(u, c);
  // The top would be -100 - INT_MAX, which is 99 below INT_MIN, and the right edge 100 above
  // INT_MAX; both are held at the ends. The left and bottom edges still fit and stay exact.
  EXPECT_EQ(bounds, (std::array<int, 4>{100 - INT_MAX, INT_MIN, INT_MAX, INT_MAX - 100}));
  RectArgs square;  // a square: the height from the width
  square.bounds = &bounds;
  // The width from INT_MIN to INT_MAX is itself too large for int, so the height taken from it
  // must be worked out in a wider type before it is added to 10 and held at INT_MAX.
  square.pixel_x1 = INT_MIN, square.pixel_y1 = 10, square.pixel_x2 = INT_MAX;
  draw_rectangle(u, square);
  EXPECT_EQ(bounds, (std::array<int, 4>{INT_MIN, 10, INT_MAX, INT_MAX}));
  PolyArgs far;  // x from 0 to 1 across 400 pixels from 10: 1e7 is 4e9 pixels
  // The offset draw_left = 10 shows the order of the steps. -1e7 gives -4e9 pixels, held at
  // INT_MIN first and then moved by 10, hence INT_MIN + 10 in the log. On the right, INT_MAX plus
  // 10 is held again at INT_MAX.
  far.points = {0, 0.5f, 1e7f, 0.5f, -1e7f, 0.25f};
  u.draw_left = 10;
  u.draw_right = 410;
  c_draw_polyline(u, far);
  // Puts the drawing area back to the whole client width before the next shape uses the context.
  u.draw_left = 0;
  u.draw_right = 400;
  int stat = 0;
  LineArgs l;
  l.pixel_from_x = INT_MIN, l.pixel_from_y = INT_MIN, l.pixel_x = INT_MAX, l.pixel_y = INT_MAX;
  draw_line(u, l, &stat);
  EXPECT_EQ(stat, 0);
  const std::vector<std::string> expected = {
      "Ellipse " + std::to_string(100 - INT_MAX) + " " + std::to_string(INT_MIN) + " " + std::to_string(INT_MAX) + " " +
          std::to_string(INT_MAX - 100),
      "Rectangle " + std::to_string(INT_MIN) + " 10 " + std::to_string(INT_MAX) + " " + std::to_string(INT_MAX),
      "Polyline 3 10 100 " + std::to_string(INT_MAX) + " 100 " + std::to_string(INT_MIN + 10) + " 50",
      "MoveToEx " + std::to_string(INT_MIN) + " " + std::to_string(INT_MIN),
      "LineTo " + std::to_string(INT_MAX) + " " + std::to_string(INT_MAX)};
  EXPECT_EQ(take(), expected);
  // The diagonal of int crosses the client area on x = y.
  const win::HDC dc = win::GetDC(w);
  // Samples six points, 0, 37, 74, 111, 148 and 185, all inside the 200 pixel height. The message
  // prints i, so a failure names the point that was missed.
  for (int i = 0; i < 200; i += 37) EXPECT_EQ(win::GetPixel(dc, i, i), 0u) << i;
  // One pixel off the diagonal must stay white, which rules out a thick line or a filled area
  // passing the loop above.
  EXPECT_EQ(win::GetPixel(dc, 5, 6), 0xFFFFFFu);
  win::ReleaseDC(w, dc);
}

TEST_F(Drawing, PolygonOverTheUpperRightHalf) {
  win::HDC dc = win::CreateCompatibleDC({});
  win::SelectObject(dc, win::CreateCompatibleBitmap(dc, 20, 20));
  // The bitmap is painted white first, so a pixel the polygon leaves alone has a known colour to
  // compare with.
  win::FillRect(dc, win::RECT{0, 0, 20, 20}, win::GetStockObject(win::WHITE_BRUSH));
  Ups u = context_on_dc(dc, win::RECT{0, 0, 20, 20});
  // The brush is chosen on the device context after the Ups was made from it, and the polygon is
  // still filled with it.
  win::SelectObject(dc, win::GetStockObject(win::BLACK_BRUSH));
  tessel::PolygonArgs a;
  // The pairs are the corners (0, 0), (1, 0) and (1, 1). y grows downwards, so the triangle covers
  // the pixels with x greater than y, such as (15, 3).
  a.points = std::vector<float>{0, 0, 1, 0, 1, 1};
  tessel::draw_polygon(u, a);
  EXPECT_EQ(win::GetPixel(dc, 15, 3), 0u);          // above the diagonal
  EXPECT_EQ(win::GetPixel(dc, 3, 15), 0xFFFFFFu);   // below it
  int stat = 0;
  // Default arguments carry no points, which is reported as an invalid argument rather than drawn
  // as nothing.
  tessel::draw_polygon(u, tessel::PolygonArgs{}, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
}

TEST_F(Drawing, FontsThroughTheContext) {
  const HWND w = window(100, 100);
  Ups u = direct(w);
  FontArgs italic;
  italic.name = "Arial";
  italic.italic = true;
  // -90 degrees is -900 tenths, and one full turn of 3600 brings it to 2700.
  italic.angle = -90.0f;  // reduced into 0..3599 tenths
  new_font(u, italic);
  win::LOGFONT lf;
  ASSERT_TRUE(win::GetLogFont(win::HGDIOBJ{u.font}, lf));
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfHeight, -13);  // 10 points at 96 dpi
  FontArgs keep;
  // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels; the negative sign marks a character height,
  // as opposed to a cell height.
  keep.points = 12;
  new_font(u, keep);  // no name: the current font's attributes stay
  win::GetLogFont(win::HGDIOBJ{u.font}, lf);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_EQ(lf.lfHeight, -16);
  FontArgs named;
  named.name = "Times New Roman";
  new_font(u, named);  // a name resets the attributes
  win::GetLogFont(win::HGDIOBJ{u.font}, lf);
  EXPECT_FALSE(lf.lfItalic);
  FontData data;
  ASSERT_TRUE(get_font_data(c_select_font("Arial", 0, 10, false, false, false, false, 0, nullptr, {}), nullptr, data));
  // 10 points became 13 pixels, and 13 * 72 / 96 is 9.75, so reading the size back must round to
  // nearest: cutting off would report 9.
  EXPECT_EQ(data.points, 10);  // rounded as it was made
  EXPECT_FALSE(data.bold);
  const std::uint32_t divided = c_select_font("Arial", 0, 10, false, false, true, false, 0, nullptr, 12);
  win::GetLogFont(win::HGDIOBJ{divided}, lf);
  EXPECT_EQ(lf.lfWidth, 8);  // 96 horizontal pixels per inch / 12
  EXPECT_EQ(lf.lfWeight, 700);
  // A stock font number yields the id of the stock object itself.
  EXPECT_EQ(c_select_font("", win::SYSTEM_FONT, {}, false, false, false, false, 0, nullptr, {}),
            win::GetStockObject(win::SYSTEM_FONT).id);
}

TEST_F(Drawing, RecordingFormat) {
  const HWND w = window(100, 100);
  Ups u;
  start_autopaint(w, 0, u);
  // The reference is used to the end of the test, also after a second window is made, so the
  // window data must stay at its address when other windows come and go.
  AutopaintRecord& r = FindWindowData(w)->autopaint;
  EXPECT_EQ(r.capacity(), 1024);
  LineArgs l;
  l.x = 0.5f;
  l.pixel_y = 7;
  draw_line(u, l);
  // A line record has a fixed size of nine words of 4 bytes, whether its arguments are present or
  // not.
  ASSERT_EQ(r.used, 36);
  std::uint32_t words[9];
  // Copied out because the buffer holds plain bytes; reading them through a pointer to another
  // type would not be valid C++.
  std::memcpy(words, r.buffer.data(), 36);
  EXPECT_EQ(words[1], std::bit_cast<std::uint32_t>(0.5f));
  EXPECT_EQ(words[2], kNoArg);  // y absent
  EXPECT_EQ(words[6], 7u);
  write_text(u, "");
  // Adds 60 bytes to the 36 of the line, so the recording now stands at 96.
  EXPECT_EQ(r.used, 36 + 4 + 4 + 13 * 4);  // an empty text is its length alone
  PolyArgs many;
  many.points.assign(500, 0.5f);  // 2000 bytes of points
  {
    Ups fresh;
    const HWND other = window(50, 50);
    start_autopaint(other, 0, fresh);
    c_draw_polygon(fresh, many);
    const AutopaintRecord& f = FindWindowData(other)->autopaint;
    // The record needs 2036 bytes, so doubling the 1024 once is enough.
    EXPECT_EQ(f.capacity(), 2048);  // one step from 1024
    EXPECT_EQ(f.used, 4 + 4 + 2000 + 4 + 16 + 4 + 4);
    end_autopaint(fresh);
  }
  // Brings the recording to 96 + 2036 = 2132 bytes, the starting point of the last size check.
  c_draw_polygon(u, many);
  // An output argument is refused, the call still recorded.
  std::array<int, 2> from{-1, -1};
  LineArgs out;
  out.from_point = &from;
  // The answer must be queued before the call that raises the box.
  answer({"key Return"});
  draw_line(u, out);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Output arguments to auto-paint draw functions are not supported#00010000 ... Continue?");
  // While recording there is no start point to report yet, so the output keeps its -1.
  EXPECT_EQ(from[0], -1);
  EXPECT_EQ(r.used, 2132 + 36);
  end_autopaint(u);
}

// A recording keeps the arguments, not the pixels worked out from them, so each replay places the
// portions anew: 0.25 and 0.75 of 800 give 200 and 600, and of 1600 give 400 and 1200. Pixel
// arguments stay where they are at either size.
TEST_F(Drawing, ReplayAtTwoSizes) {
  const HWND w = window(800, 400);
  Ups u;
  start_autopaint(w, 0, u);
  LineArgs portions;
  portions.from_x = 0.25f;
  portions.from_y = 0.5f;
  portions.x = 0.75f;
  draw_line(u, portions);
  LineArgs pixels;
  pixels.pixel_from_x = 10;
  pixels.pixel_from_y = 10;
  pixels.pixel_x = 20;
  // Since y is read back as absent, the line keeps the y of its start and ends at (20, 10).
  pixels.pixel_y = INT_MIN;  // the absent marker: replays as absent
  draw_line(u, pixels);
  // Drops everything logged so far, so the lines compared below come from the repaint alone.
  take();
  end_autopaint(u);  // repaints at once
  const std::vector<std::string> at800 = {"MoveToEx 200 200", "LineTo 600 200", "MoveToEx 10 10", "LineTo 20 10"};
  std::vector<std::string> got;
  for (const std::string& c : take())
    if (c.rfind("MoveToEx", 0) == 0 || c.rfind("LineTo", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, at800);
  win::MoveWindow(w, 0, 0, 1600, 400, true);
  // Makes the pending paint happen now, before the log is read.
  win::UpdateWindow(w);
  got.clear();
  for (const std::string& c : take())
    if (c.rfind("MoveToEx", 0) == 0 || c.rfind("LineTo", 0) == 0) got.push_back(c);
  const std::vector<std::string> at1600 = {"MoveToEx 400 200", "LineTo 1200 200", "MoveToEx 10 10", "LineTo 20 10"};
  EXPECT_EQ(got, at1600);
  // The same recording onto any device context.
  win::HDC dc = win::CreateCompatibleDC({});
  win::SelectObject(dc, win::CreateCompatibleBitmap(dc, 100, 100));
  Ups other = context_on_dc(dc, win::RECT{0, 0, 100, 100});
  // Replay needs only a context: 0.75 and 0.5 of the 100 x 100 bitmap give (75, 50).
  replay(other, FindWindowData(w)->autopaint);
  got.clear();
  for (const std::string& c : take())
    if (c.rfind("LineTo", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, (std::vector<std::string>{"LineTo 75 50", "LineTo 20 10"}));
}

TEST_F(Drawing, StartAndEndAutopaint) {
  const HWND w = window(100, 100);
  Ups u;
  start_autopaint(w, 0, u);
  // 50 records of 36 bytes make 1800, more than the first 1024, so the buffer also has to grow in
  // the middle of a run of small records.
  for (int i = 0; i < 50; ++i) draw_line(u, LineArgs{});
  end_autopaint(u);
  EXPECT_EQ(FindWindowData(w)->autopaint.used, 50 * 36);
  // Starting again on the same window throws away the earlier picture instead of adding to it.
  start_autopaint(w, 0, u);
  end_autopaint(u);
  EXPECT_EQ(FindWindowData(w)->autopaint.used, 0);  // an empty picture
  EXPECT_EQ(FindWindowData(w)->paint_code, 2);
  int stat = 0;
  // The context was already ended, so ending it twice is refused: by status word here, by an error
  // box below.
  end_autopaint(u, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  answer({"key Return"});
  end_autopaint(u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Invalid argument 'ups' passed to: END_AUTOPAINT ... Continue?");
  // Even when the start is refused the context gets its type tag and a window of 0, so it is never
  // left half filled.
  start_autopaint({}, 0, u, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  EXPECT_EQ(u.type_tag, kRecordTypeTag);
  EXPECT_EQ(u.window, 0u);
  start_autopaint(HWND{4242}, 0, u, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
}

TEST_F(Drawing, Conversions) {
  const HWND w = window(801, 300);
  Reference by_window;
  by_window.window = w;
  // Half of 801 is 400.5 and comes out as 400.
  EXPECT_EQ(x_portion_to_pixel(0.5f, by_window), 400);
  Ups area;
  area.type_tag = kRecordTypeTag;
  area.draw_left = 100;
  area.draw_right = 301;
  Reference by_ups;
  by_ups.ups = &area;
  // With the flag set the result leaves out draw_left: half of the width 201 gives 100, and 200
  // once the left edge of 100 is added.
  EXPECT_EQ(x_portion_to_pixel(0.5f, by_ups, true), 100);
  EXPECT_EQ(x_portion_to_pixel(0.5f, by_ups), 200);
  win::HDC dc = win::CreateCompatibleDC({});
  const win::HBITMAP bm = win::CreateCompatibleBitmap(dc, 40, 20);
  Reference both = by_window;
  // With both a window and a bitmap given the bitmap's 40 x 20 counts: 10 / 40 and 5 / 20 are both
  // 0.25.
  both.bitmap = bm.id;
  float x = 0, y = 0;
  point_to_portion(both, {10, 5}, x, y);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  Ups empty_area;
  empty_area.type_tag = kRecordTypeTag;
  Reference zero;
  zero.ups = &empty_area;
  EXPECT_EQ(x_pixel_to_portion(10, zero), 0.0f);  // a zero extent gives 0
  // Conversions to whole pixels saturate; NaN gives 0.
  EXPECT_EQ(x_portion_to_pixel(std::nanf(""), by_ups), 0);
  EXPECT_EQ(x_portion_to_pixel(1e30f, by_ups), INT_MAX);
  EXPECT_EQ(x_portion_to_pixel(-1e30f, by_ups), INT_MIN);
  EXPECT_EQ(x_inches_to_pixel(1.5f), 144);
  EXPECT_EQ(y_millimeters_to_pixel(25.4f), 96);
  EXPECT_FLOAT_EQ(x_pixel_to_inches(48), 0.5f);
  int px = 100, py = 100;
  // Converts in place through the pointers. A dialog unit is a quarter of the base width and an
  // eighth of the base height, hence 100 * 4 and 100 * 8.
  pixel_to_dialog_units({}, {}, &px, &py, nullptr, nullptr);
  EXPECT_EQ(px, 400 / system_values().base_unit_x);
  EXPECT_EQ(py, 800 / system_values().base_unit_y);
}

TEST_F(Drawing, OutputFit) {
  Ups printer;
  printer.type_tag = kRecordTypeTag;
  printer.pixels_per_inch_x = printer.pixels_per_inch_y = 300;
  printer.pixels_per_mm_x = printer.pixels_per_mm_y = 11.811f;
  // At 96 pixels per inch the source measures 10 x 5 inches; the three modes below differ in what
  // they do with that size. The target goes in as the space available and comes out as the space
  // used.
  const win::RECT source{0, 0, 960, 480};
  win::RECT target{0, 0, 1000, 1000};
  // Mode 1 fills the target and keeps the 2 to 1 shape: 1000 wide gives 500 high.
  SetOutputRect(source, target, printer, 1, 96, 96);
  EXPECT_EQ(target, (win::RECT{0, 0, 1000, 500}));
  target = win::RECT{10, 10, 1000, 1000};
  // Mode 3 copies pixel for pixel from the target's corner: 10 + 960 = 970 and 10 + 480 = 490.
  SetOutputRect(source, target, printer, 3, 96, 96);
  EXPECT_EQ(target, (win::RECT{10, 10, 970, 490}));
  target = win::RECT{0, 0, 1000, 1000};
  // Mode 2 keeps the real size, which at 300 pixels per inch needs 3000 x 1500. That does not fit
  // into 1000 x 1000, so the target stays unchanged; the larger one below is cut to the exact
  // size.
  SetOutputRect(source, target, printer, 2, 96, 96);
  EXPECT_EQ(target, (win::RECT{0, 0, 1000, 1000}));
  target = win::RECT{0, 0, 5000, 5000};
  SetOutputRect(source, target, printer, 2, 96, 96);
  EXPECT_EQ(target, (win::RECT{0, 0, 3000, 1500}));
}

}  // namespace
}  // namespace vk::test
