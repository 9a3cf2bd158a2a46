// The shell's shared record: window handles, colours and line styles,
// dialog scale factors and the small state every shell routine reads and
// writes directly.  It exists for the whole run and starts zeroed.
//
// Only plain fields live here, so that every floor that draws, prints or
// shows a panel can reach them.  The fields of toolkit types (the menu
// records, the drawing contexts, the status items and the please-wait
// dialog's item) belong to the windowed program and live beside it.
// Handles are the toolkit's 32-bit handle ids (0 = none).
#pragma once

#include <array>
#include <cstdint>

#include "base/array1.hpp"

namespace vk {

struct TemplateModule {
  std::uint32_t main_window = 0;
  std::uint32_t message_unit_window = 0;
  // RGB of dialog texts carrying the colour code "999".
  std::uint32_t dialog_text_colour = 0;
  // RGB of the pen selected last.
  std::uint32_t current_pen_colour = 0;
  std::uint32_t text_box = 0;
  std::uint32_t sample_box = 0;
  std::uint32_t viewer_window = 0;
  // Button pressed in the last "Command not yet implemented" box.
  int message_result = 0;
  // 1: every line style and text drawn in black (while printing).
  int all_pens_black = 0;
  std::uint32_t print_font = 0;
  // Virtual-key code of the last key-down message, 0 = none.
  int last_key = 0;
  std::uint32_t wait_dialog = 0;
  // The 34 line styles, index 0-33: RGB, dash type (0 solid, 1 dashed,
  // 2 dotted, 3 dash-dot, 4 dash-dot-dot) and width in pixels.
  std::array<std::uint32_t, 34> pen_colour{};
  std::array<int, 34> pen_type{};
  std::array<int, 34> pen_thickness{};
  // 1 main window, 2 analysis windows, 3 lower message box, 4 line-style
  // sample box, 5 dialog boxes; one brush per colour, same order.
  Array1<std::uint32_t, 5> background_colour{};
  Array1<std::uint32_t, 5> background_brush{};
  // Reserved: nothing sets or reads it.
  std::uint32_t text_font = 0;
  // dialog_factor / 84800 (centres dialogs), the screen-size factor chosen
  // at start-up, and the size factor of the line-style sample box.
  float dialog_scale = 0.0f;
  float dialog_factor = 0.0f;
  float sample_scale = 0.0f;
};

extern TemplateModule template_module;

}  // namespace vk
