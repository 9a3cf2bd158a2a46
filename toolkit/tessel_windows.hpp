// The module procedures of boxes, the status bar's items, the text window
// of debug messages, and the main window's box and status-bar steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::tessel {

struct WindowArgs;

struct BoxDefinition {
  std::optional<int> paint_code;
  std::optional<std::string> scroll_file;
  std::optional<int> unit;
  // Left, top, right and bottom edges as portions of the window's drawing
  // area (each clamped to 0..1), or in pixels.
  std::optional<float> x, y, width, height;
  std::optional<int> pixel_x, pixel_y, pixel_width, pixel_height;
  std::optional<std::uint32_t> background_brush, text_colour, font, border, bitmap;
  ts::PaintProcedure paint_procedure;
  ts::ScrollProcedure scroll_procedure;
  std::optional<bool> no_paint_procedure, no_scroll_procedure;  // redefine only
};
// The window absent: the main window.  0 on failure.
std::uint32_t define_box(vk::win::HWND window, const BoxDefinition& d, int* stat = nullptr);
// Changes what the definition gives (a unit is refused: "UNIT specifiers
// are not allowed in this version of Tessel").
void redefine_box(std::uint32_t box, const BoxDefinition& d, int* stat = nullptr);
// Sets the caller's handle to 0.
void destroy_box(std::uint32_t& box, int* stat = nullptr);

// One field of a status bar (status_item_t).
struct StatusItem {
  float width = 0;  // portion of the shared width; 0: the kind's default
  int kind = 0;     // 0: no field
  std::int32_t type_tag = 0;
  std::string text;  // 256 characters
};
// The fields given set (the text cut to 256 characters); a fresh record
// starts empty, of kind 0.
void set_status_item(StatusItem& item, std::optional<int> kind = {}, std::optional<float> width = {},
                     std::optional<std::string> text = {});
// Fields numbered from 0 over the items of kind other than 0 (at most ten
// count); update absent or true: the bar is laid out again and repainted.
void set_status_bar(std::span<const StatusItem> items, std::optional<bool> update = {},
                    std::optional<std::uint32_t> font = {}, vk::win::HWND window = {}, int* stat = nullptr);
// The main window's items, as the module keeps them.
std::vector<StatusItem>& main_status_items();

// Appends the text's lines to the "Tessel messages" window (made on first
// use); pause "Y" handles what is pending and ends the program normally
// when that includes the request to quit.
void ts_write_debug(std::string_view text, std::string_view pause = "N");

// The main window's steps: the box mode (a scroll-bar bit in the paint
// code, or a scroll file without a paint code), the window data without
// the content a full-size box takes, and the status items and the box.
bool main_box_mode(const WindowArgs& a);
WindowArgs main_window_content(const WindowArgs& a);
void main_status_step(vk::win::HWND window, const WindowArgs& a, int* stat);
void main_box_step(vk::win::HWND window, const WindowArgs& a, int* stat);

}  // namespace vk::tessel
