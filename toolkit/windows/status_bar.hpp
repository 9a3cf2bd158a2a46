// The main window's status bar: up to ten sunken fields along the bottom
// of its client area showing texts, the lock keys, clocks and dates kept
// current by timers on the platform's clock, the menu help text and the
// line and column of a text window.  While a menu item's help text is on
// show (menus.hpp) it covers a bar without a menu-help field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"

namespace vk::ts {

using vk::win::HWND;

struct StatusField {
  float width = 0;  // portion of the space the fields share; 0: the kind's default
  int left = 0, pixel_width = 0;
  int kind = 0;
  std::uint32_t window = 0;  // kind 20
  std::string text;          // at most 255 characters
};

struct StatusBarPntData {
  std::uint32_t window = 0;
  int border = 1, height = 0, char_width = 0, bar_width = 0, gap = 10;
  int menu_help_field = 0, seconds_field = 0, num_field = 0, caps_field = 0, scrl_field = 0, line_field = 0,
      column_field = 0;
  int field_count = 0;
  std::array<StatusField, 10> fields;
  std::uint32_t font = 0;
  vk::win::RECT seconds_rect;
  bool second_timer = false, minute_timer = false;
};
StatusBarPntData& status_bar_data();

void c_set_status_bar(float width, int kind, std::string_view text, int index, std::uint32_t font, int* stat = nullptr);
void InitStatusBar(HWND window);
void c_set_status_font(std::uint32_t font, HWND window = {});
void SetStatusBarHeight(HWND window);
void SetStatusBarSize(HWND window);
void StartMinuteTimer(HWND window);
void KillMinuteTimer(HWND window);
void StartSecondTimer(HWND window);
void KillSecondTimer(HWND window);
void PaintStatusBar(HWND window, vk::win::HDC dc);
void PaintStatusBarOnly(HWND window);
// The clock timers 1 to 4 of the window procedure.
void status_bar_timer(HWND window, unsigned id);
// Restarts the clocks and repaints the bar (the main window when absent).
void update_status_bar(HWND window = {}, int* stat = nullptr);
// The text of a time or date kind by the program's one clock
// (base/clock.hpp); other kinds keep their text.
void SetDateTime(StatusField& field);
// The bar's height in a window that shows it, else 0.
int status_bar_height(HWND window);
// The line and column fields of a text window ("ln %-6d", "col %-4d").
void set_status_position(int line, int column);
void reset_status_bar();

}  // namespace vk::ts
