// The range items of dialogs, run by input scripts: the up-down control on
// its own (vertical and horizontal), the trackbar and the scroll bar keep
// their item's state current and hand every request code to the item's
// procedure; keys and clicks step them and the ends of the range hold
// them; the scroll bar pages by `int_increment`; the progress bar shows the
// item's range, position and step.
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/dialogs.hpp"

namespace vk::tessel {
namespace {

using namespace vk::win;

constexpr int kMax = 2147483647;

class RangeItems : public test::ToolkitTest {
 protected:
  // What the item's procedure saw: the event and the state, call by call.
  struct Call {
    int event, state;
    bool operator==(const Call&) const = default;
  };
  ts::DialogProcedure recorder() {
    return [this](HWND, std::span<dialog_t> items, int index) {
      const dialog_t& it = items[static_cast<std::size_t>(index - 1)];
      calls.push_back({it.event_code, it.state});
      return 1;
    };
  }
  // The item and an OK button; the item takes the focus as the first tab
  // stop.  `place` queues steps once the dialog is up, from the item's
  // control rectangle in the dialog's client pixels.
  std::intptr_t run(DialogItemArgs item, std::vector<std::string> script,
                    std::function<std::vector<std::string>(RECT)> place = {}) {
    calls.clear();
    items.assign(2, dialog_t{});
    item.callback = recorder();
    set_dialog_item(items[0], item);
    set_dialog_item(items[1], {.kind = DLG_OK, .flags = 0x400000});
    bool placed = false;
    set_idle_hook([&](HWND) {
      const HWND d = GetActiveWindow();
      const HWND c = GetDlgItem(d, 1025);
      if (placed || !c || !place) return;
      placed = true;
      RECT r;
      GetWindowRect(c, r);
      POINT o{0, 0};
      ClientToScreen(d, o);
      for (const std::string& s : place(RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y}))
        queue_input_step(s);
    });
    script.push_back("key Return");
    answer(script);
    return dialog_box(items, {.title = "Range"});
  }
  std::vector<dialog_t> items;
  std::vector<Call> calls;
};

constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
              kTop = 6, kBottom = 7, kEnd = 8;

TEST_F(RangeItems, KeysStepAndTheRangeHolds) {
  const struct Case {
    const char* what;
    int kind;
    std::uint32_t flags;
    int min, max, increment, state;
    std::vector<std::string> script;
    int end;
    std::vector<Call> calls;
  } cases[] = {
      // The up-down tells its position, then the end of the step.
      {"up-down up", DLG_UPDOWN, 0, 0, 10, 1, 5, {"key Up"}, 6, {{kThumbPosition, 6}, {kEnd, 6}}},
      {"up-down down twice", DLG_UPDOWN, 0, 0, 10, 1, 5, {"key Down Down"}, 3,
       {{kThumbPosition, 4}, {kEnd, 4}, {kThumbPosition, 3}, {kEnd, 3}}},
      {"up-down at its top stays", DLG_UPDOWN, 0, 0, 10, 1, 10, {"key Up"}, 10, {{kThumbPosition, 10}, {kEnd, 10}}},
      // A 16-bit range would make the whole-integer default -1 .. 1, and
      // 100000 is beyond 16 bits.
      {"up-down in the default range", DLG_UPDOWN, 0, -kMax, kMax, 1, 5, {"key Up"}, 6,
       {{kThumbPosition, 6}, {kEnd, 6}}},
      {"up-down past 16 bits", DLG_UPDOWN, 0, 0, 100000, 1, 99999, {"key Up Up"}, 100000,
       {{kThumbPosition, 100000}, {kEnd, 100000}, {kThumbPosition, 100000}, {kEnd, 100000}}},
      {"horizontal up-down, keys as vertical", DLG_UPDOWN, 0x800000, 0, 10, 1, 5, {"key Down"}, 4,
       {{kThumbPosition, 4}, {kEnd, 4}}},
      {"trackbar right a line", DLG_TRACKBAR, 0, 0, 10, 3, 5, {"key Right"}, 6, {{kLineDown, 6}, {kEnd, 6}}},
      {"trackbar left a line", DLG_TRACKBAR, 0, 0, 10, 3, 5, {"key Left"}, 4, {{kLineUp, 4}, {kEnd, 4}}},
      {"trackbar pages by int_increment", DLG_TRACKBAR, 0, 0, 10, 3, 5, {"key Next"}, 8, {{kPageDown, 8}, {kEnd, 8}}},
      {"trackbar page held at the end", DLG_TRACKBAR, 0, 0, 10, 3, 9, {"key Next"}, 10, {{kPageDown, 10}, {kEnd, 10}}},
      {"trackbar at the end only ends", DLG_TRACKBAR, 0, 0, 10, 3, 10, {"key End"}, 10, {{kEnd, 10}}},
      {"trackbar home", DLG_TRACKBAR, 0, -4, 10, 3, 5, {"key Home"}, -4, {{kTop, -4}, {kEnd, -4}}},
      {"trackbar page near the largest integer", DLG_TRACKBAR, 0, -kMax, kMax, 1000, kMax - 600, {"key Next"}, kMax,
       {{kPageDown, kMax}, {kEnd, kMax}}},
      {"scroll bar right a line", DLG_SCROLLBAR, 0, 0, 100, 10, 50, {"key Right"}, 51, {{kLineDown, 51}, {kEnd, 51}}},
      {"scroll bar left a line", DLG_SCROLLBAR, 0, 0, 100, 10, 50, {"key Left"}, 49, {{kLineUp, 49}, {kEnd, 49}}},
      {"scroll bar pages by int_increment", DLG_SCROLLBAR, 0, 0, 100, 10, 50, {"key Next Prior Prior"}, 40,
       {{kPageDown, 60}, {kEnd, 60}, {kPageUp, 50}, {kEnd, 50}, {kPageUp, 40}, {kEnd, 40}}},
      {"scroll bar page held at the end", DLG_SCROLLBAR, 0, 0, 100, 10, 95, {"key Next"}, 100,
       {{kPageDown, 100}, {kEnd, 100}}},
      {"scroll bar page held at the start", DLG_SCROLLBAR, 0, 0, 100, 10, 5, {"key Prior"}, 0,
       {{kPageUp, 0}, {kEnd, 0}}},
      {"scroll bar line at the start", DLG_SCROLLBAR, 0, 20, 100, 10, 20, {"key Left"}, 20, {{kLineUp, 20}, {kEnd, 20}}},
      // The top is the start of the range, not 0.
      {"scroll bar home", DLG_SCROLLBAR, 0, 20, 100, 10, 50, {"key Home"}, 20, {{kTop, 20}, {kEnd, 20}}},
      {"scroll bar home below 0", DLG_SCROLLBAR, 0, -50, 100, 10, 50, {"key Home"}, -50, {{kTop, -50}, {kEnd, -50}}},
      {"scroll bar end", DLG_SCROLLBAR, 0, 20, 100, 10, 50, {"key End"}, 100, {{kBottom, 100}, {kEnd, 100}}},
      {"scroll bar page near the largest integer", DLG_SCROLLBAR, 0, -kMax, kMax, 1000, kMax - 600, {"key Next"}, kMax,
       {{kPageDown, kMax}, {kEnd, kMax}}},
      {"scroll bar page near the smallest", DLG_SCROLLBAR, 0, -kMax, kMax, 1000, -kMax + 600, {"key Prior"}, -kMax,
       {{kPageUp, -kMax}, {kEnd, -kMax}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogItemArgs item{.kind = c.kind, .flags = c.flags, .state = c.state, .int_max = c.max, .int_min = c.min,
                              .int_increment = c.increment};
    EXPECT_EQ(run(item, c.script), 1);
    EXPECT_EQ(items[0].state, c.end);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(RangeItems, Clicks) {
  auto centre = [](RECT r) { return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2); };
  // A horizontal up-down's right half steps up (its centre is in it).
  EXPECT_EQ(run({.kind = DLG_UPDOWN, .flags = 0x800000, .state = 5, .int_max = 10, .int_min = 0}, {},
                [&](RECT r) { return std::vector<std::string>{"click " + centre(r)}; }),
            1);
  EXPECT_EQ(items[0].state, 6);
  EXPECT_EQ(calls, (std::vector<Call>{{kThumbPosition, 6}, {kEnd, 6}}));
  EXPECT_NE(items[0].style & UDS_HORZ, 0u);

  // The trackbar's middle, beside a thumb at the start: a page on.
  EXPECT_EQ(run({.kind = DLG_TRACKBAR, .state = 0, .int_max = 100, .int_min = 0, .int_increment = 25}, {},
                [&](RECT r) { return std::vector<std::string>{"click " + centre(r)}; }),
            1);
  EXPECT_EQ(items[0].state, 25);
  EXPECT_EQ(calls, (std::vector<Call>{{kPageDown, 25}, {kEnd, 25}}));

  // The scroll bar's trough beside a thumb at the start: int_increment on;
  // its right arrow: one on.
  EXPECT_EQ(run({.kind = DLG_SCROLLBAR, .state = 0, .int_max = 100, .int_min = 0, .int_increment = 10}, {},
                [&](RECT r) {
                  const int y = (r.top + r.bottom) / 2;
                  return std::vector<std::string>{"click " + centre(r),
                                                  "click " + std::to_string(r.right - 2) + " " + std::to_string(y)};
                }),
            1);
  EXPECT_EQ(items[0].state, 11);
  EXPECT_EQ(calls, (std::vector<Call>{{kPageDown, 10}, {kEnd, 10}, {kLineDown, 11}, {kEnd, 11}}));

  // The scroll bar's thumb dragged to the end of a range wider than 16
  // bits: tracking leaves the state, the release gives the whole place.
  EXPECT_EQ(run({.kind = DLG_SCROLLBAR, .state = 0, .int_max = 1000000, .int_min = 0, .int_increment = 10}, {},
                [&](RECT r) {
                  const int thick = r.bottom - r.top, y = (r.top + r.bottom) / 2;
                  return std::vector<std::string>{"drag " + std::to_string(r.left + thick + thick / 2) + " " +
                                                  std::to_string(y) + " " + std::to_string(r.right + 40) + " " +
                                                  std::to_string(y)};
                }),
            1);
  EXPECT_EQ(items[0].state, 1000000);
  EXPECT_EQ(calls, (std::vector<Call>{{kThumbTrack, 0}, {kThumbPosition, 1000000}, {kEnd, 1000000}}));
}

TEST_F(RangeItems, ProgressBarShowsTheItem) {
  items.assign(1, dialog_t{});
  set_dialog_item(items[0], {.kind = DLG_PROGRESS, .state = 150, .int_max = 100, .int_min = 20, .int_increment = 7});
  const HWND d{static_cast<std::uint32_t>(dialog_box(items, {.title = "Progress", .modeless = 1}))};
  ASSERT_TRUE(IsWindow(d));
  const HWND bar = GetDlgItem(d, 1025);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, 1, 0), 20);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, 0, 0), 100);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);  // shown within its range
  EXPECT_EQ(items[0].state, 150);                        // the item keeps what it was given
  update_dialog_item_s(items[0], {.dialog = d, .state = 30});
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 30);
  EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), 30);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 37);
  EXPECT_EQ(items[0].style & WS_BORDER, static_cast<std::uint32_t>(WS_BORDER));
  DestroyWindow(d);
}

TEST_F(RangeItems, UpdatesReachTheOpenControls) {
  items.assign(3, dialog_t{});
  set_dialog_item(items[0], {.kind = DLG_TRACKBAR, .state = 2, .int_max = 10, .int_min = 0, .int_increment = 5});
  set_dialog_item(items[1], {.kind = DLG_SCROLLBAR, .state = 3, .int_max = 50, .int_min = 0});
  set_dialog_item(items[2], {.kind = DLG_UPDOWN, .state = 4, .int_max = 9, .int_min = 1});
  const HWND d{static_cast<std::uint32_t>(dialog_box(items, {.title = "Ranges", .modeless = 1}))};
  ASSERT_TRUE(IsWindow(d));
  EXPECT_EQ(SendDlgItemMessageA(d, 1025, TBM_GETPOS, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageA(d, 1025, TBM_GETPAGESIZE, 0, 0), 5);
  EXPECT_EQ(SendDlgItemMessageA(d, 1025, TBM_GETNUMTICS, 0, 0), 3);  // 0, 5 and 10
  EXPECT_EQ(SendDlgItemMessageA(d, 1026, SBM_GETPOS, 0, 0), 3);
  EXPECT_EQ(SendDlgItemMessageA(d, 1027, UDM_GETPOS32, 0, 0), 4);
  update_dialog_item_s(items[0], {.dialog = d, .state = 7, .int_max = 20});
  update_dialog_item_s(items[1], {.dialog = d, .state = 60});
  update_dialog_item_s(items[2], {.dialog = d, .state = 0});
  EXPECT_EQ(SendDlgItemMessageA(d, 1025, TBM_GETPOS, 0, 0), 7);
  EXPECT_EQ(SendDlgItemMessageA(d, 1025, TBM_GETRANGEMAX, 0, 0), 20);
  EXPECT_EQ(SendDlgItemMessageA(d, 1026, SBM_GETPOS, 0, 0), 50);  // held to the range
  EXPECT_EQ(SendDlgItemMessageA(d, 1027, UDM_GETPOS32, 0, 0), 1);
  DestroyWindow(d);
}

}  // namespace
}  // namespace vk::tessel
