// Mouse events of a toolkit window: simple events, a press that never
// became a drag reported as a click, a rubber-band drag drawn in XOR and
// reported with its normalised rectangle, a key change cancelling it.
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/mouse.hpp"

namespace vk::ts {
namespace {

using namespace vk::win;

class Mouse : public test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    WNDCLASS c;
    c.lpszClassName = "MouseTarget";
    c.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      return mouse_message(h, m, w, l) ? 0 : DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(c);
    window = CreateWindowExA(0, "MouseTarget", "Mouse", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, {}, {});
    set_call_log_sink([this](const std::string& line) {
      if (line.rfind("Rectangle", 0) == 0 || line.rfind("LineTo", 0) == 0) drawn.push_back(line);
    });
  }
  void send(UINT m, int x, int y, WPARAM keys) { SendMessageA(window, m, keys, MAKELPARAM(x, y)); }
  void watch(std::uint32_t mask) {
    capture_mouse_events(window, [this](MouseEvent& e) { events.push_back(e); }, mask);
  }
  HWND window;
  std::vector<MouseEvent> events;
  std::vector<std::string> drawn;
};

TEST_F(Mouse, ATwoPixelMoveIsNoDragAndReleasingIsAClick) {
  watch(kMouseLeftClick | kMouseLeftRectangle);
  send(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), window);
  send(WM_MOUSEMOVE, 12, 11, MK_LBUTTON);  // within the drag distance of 4
  send(WM_LBUTTONUP, 12, 11, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, static_cast<int>(kMouseLeftClick));
  EXPECT_EQ(events[0].point, (std::array<int, 2>{12, 11}));
  EXPECT_EQ(events[0].rectangle, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(events[0].entity, window);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(Mouse, ARubberBandDragReportsItsNormalisedRectangle) {
  watch(kMouseLeftClick | kMouseLeftRectangle | kMouseLeftDown);
  send(WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
  send(WM_MOUSEMOVE, 30, 45, MK_LBUTTON);
  send(WM_MOUSEMOVE, 20, 60, MK_LBUTTON);
  send(WM_LBUTTONUP, 20, 60, 0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, static_cast<int>(kMouseLeftDown));  // the simple event first
  EXPECT_EQ(events[0].end, (std::array<int, 2>{0, 0}));
  const MouseEvent& d = events[1];
  EXPECT_EQ(d.event, static_cast<int>(kMouseLeftRectangle));
  EXPECT_EQ(d.point, (std::array<int, 2>{50, 40}));
  EXPECT_EQ(d.end, (std::array<int, 2>{20, 60}));
  EXPECT_EQ(d.rectangle, (std::array<int, 4>{20, 40, 50, 60}));
  EXPECT_EQ(d.keys, static_cast<int>(MK_LBUTTON));
  // Drawn at each move, the old figure removed, the last removed at the end.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], drawn[1]);
  EXPECT_EQ(drawn[2], drawn[3]);
  EXPECT_NE(drawn[0], drawn[2]);
}

TEST_F(Mouse, AKeyChangeCancelsTheDragAndTheMaskIsChecked) {
  watch(kMouseLeftClick | kMouseLeftLine | kMouseMove);
  EXPECT_EQ(mouse_watch_count(), 1);
  send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  send(WM_MOUSEMOVE, 40, 5, MK_LBUTTON | MK_SHIFT);
  send(WM_LBUTTONUP, 40, 5, MK_SHIFT);
  ASSERT_EQ(events.size(), 1u);  // the move only
  EXPECT_EQ(events[0].event, static_cast<int>(kMouseMove));
  int stat = 0;
  capture_mouse_events(HWND{12345}, nullptr, 1, 0, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  release_mouse_events(HWND{12345}, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
  release_mouse_events(window);
  EXPECT_EQ(mouse_watch_count(), 0);
  send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace vk::ts

#include "toolkit/tessel.hpp"

namespace vk::ts {
namespace {

// A toolkit window's own procedure hands its mouse messages on: a window
// that asked for clicks gets one, a window that did not gets nothing.
TEST_F(Mouse, AToolkitWindowReportsTheClicksItAskedFor) {
  tessel::WindowArgs a;
  a.title = "Clicks";
  a.pixel_width = 200;
  a.pixel_height = 100;
  a.x = 0;
  a.y = 0;
  const HWND toolkit_window = tessel::create_window(a);
  ASSERT_TRUE(IsWindow(toolkit_window));
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    events.clear();
    if (asked) capture_mouse_events(toolkit_window, [this](MouseEvent& e) { events.push_back(e); }, kMouseLeftClick);
    SendMessageA(toolkit_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
    SendMessageA(toolkit_window, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
    ASSERT_EQ(events.size(), asked ? 1u : 0u);
    if (asked) {
      EXPECT_EQ(events[0].event, static_cast<int>(kMouseLeftClick));
      EXPECT_EQ(events[0].point, (std::array<int, 2>{30, 20}));
      EXPECT_EQ(events[0].entity, toolkit_window);
    }
  }
}

}  // namespace
}  // namespace vk::ts
