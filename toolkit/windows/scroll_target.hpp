// What a text operation works on: a window's own scroll view, or that of
// one of its boxes, with the area it is shown in and the steps to move it.
// The main window's operations act on its first box when it has boxes.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

struct ScrollTarget {
  ScrollView* view = nullptr;
  HWND window;
  std::uint32_t box = 0;
  vk::win::RECT area;
  int char_width = 0, line_height = 0, paint_code = 0;
  ScrollProcedure procedure;
};

ScrollTarget scroll_target_of_box(std::uint32_t box);
ScrollTarget scroll_target_of_window(WindowData& record);
// The window's or box's target; false after reporting "You must supply a
// window or box to NAME" or "Invalid window parameter in NAME" (or the
// box check's own report).
bool find_scroll_target(HWND window, std::uint32_t box, ScrollTarget& target, int* stat, const std::string& name);
// A target found before, again (records may have moved since): the box's
// view, or with box 0 the window's own view.  False when it went away.
bool scroll_target_again(HWND window, std::uint32_t box, ScrollTarget& target);
// The area cut down to whole lines, for moving lines.
vk::win::RECT whole_lines(const ScrollTarget& target);
// The scroll bars' thumbs moved to the view's first line and column.
void move_scroll_bars(const ScrollTarget& target);

}  // namespace vk::ts
