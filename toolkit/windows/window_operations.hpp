// The operations on the toolkit's windows as a whole: taking a window into
// the toolkit with its record, redefining it, fixing its client size,
// importing a window of another class, registering the toolkit's classes,
// and the reset of the whole lower layer.  Only the toolkit's upper layer,
// the programs and the tests include this module: no module it uses
// includes it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

struct WindowDataArgs {
  PaintProcedure paint_procedure;
  std::optional<int> paint_code;
  std::optional<std::string> scroll_file;
  std::optional<std::uint32_t> text_colour;
  std::uint32_t font = 0;
  std::optional<std::uint32_t> background_brush;
  std::optional<std::string> title;
  CloseProcedure close_procedure;
  ScrollProcedure scroll_procedure;
  WindowProcedure window_procedure;
  std::uint32_t bitmap = 0;
  std::optional<bool> status_bar;
};
// The window's record filled from the arguments: its paint code (1 with a
// paint procedure), scroll file, colours, font (a Courier New of the system
// font's height when none) or bitmap; the first titled window, or the one
// with the status bar, becomes the main window.  A text window's file is
// made now.  A bad brush is reported only under self-diagnosis.
WindowData* c_set_window_data(HWND window, const WindowDataArgs& args, int* stat = nullptr);

struct RedefineArgs {
  std::optional<std::string> title;
  std::optional<int> paint_code;
  std::optional<float> x, y, width, height;
  std::optional<int> pixel_x, pixel_y, pixel_width, pixel_height;
  std::optional<std::uint32_t> text_colour, font, cursor, background_brush;
  PaintProcedure paint_procedure;
  ScrollProcedure scroll_procedure;
  WindowProcedure window_procedure;
  std::optional<std::uint32_t> bitmap, menu;
  std::optional<int> show;
  std::optional<bool> repaint, drop_paint_procedure, drop_scroll_procedure, drop_window_procedure;
};
// Changes what the arguments give (portions of the screen, or pixels, for
// the place and size) and repaints unless told not to; a window the
// toolkit does not know gets a record, a handle that is no window is
// "Invalid window argument in REDEFINE_WINDOW".
void c_redefine_window(HWND window, const RedefineArgs& args, int* stat = nullptr);
// Puts the toolkit's procedure in front of a window of another class; the
// class's previous procedure, which the toolkit's hands the rest to.
vk::win::WNDPROC TS_IMPORT_WINDOW(HWND window, int* stat = nullptr);
// Sizes the window so that its client area is width x height (no move
// when it already is).
void c_fix_window_size(HWND window, int width, int height);
// How many MoveWindow calls c_fix_window_size has made (tests).
int fix_window_size_calls();

// The main window's class, registered once with the toolkit's procedure.
bool register_main_class(std::string_view class_name, std::uint32_t icon, std::uint32_t cursor,
                         std::uint32_t background_brush, int* stat = nullptr);
// A blank name becomes the first free "TESSEL_CLASS%i"; the name used is
// written back.
bool register_class(std::string& class_name, std::uint32_t icon, std::uint32_t cursor,
                    std::uint32_t background_brush, int* stat = nullptr);

// Everything back to the state before start-up (tests).
void reset_toolkit_lower();

}  // namespace vk::ts
