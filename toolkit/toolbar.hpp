// Toolbars as the application describes them: an array of button records
// (`ToolbarItem`, toolbar_t) whose pictures come from strips
// (`ToolBitmap`, tool_bitmap_t), built into a window's toolbar whose
// clicks reach ts_control as commands, like menu items.  The records must
// stay in place while the toolbar exists: tooltips are read from them
// when the toolbar asks.  Included by tessel.hpp.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "platform/win/win.hpp"
#include "toolkit/windows/toolbar.hpp"

namespace vk::tessel {

using ts::ToolBitmap;
using ts::ToolbarItem;

// Exactly one of resource (a bitmap resource's name), id and bitmap.
struct ToolBitmapArgs {
  std::optional<std::string> resource;
  std::optional<int> id;
  std::optional<std::uint32_t> bitmap;
  std::optional<int> image_count;
};
void set_tool_bitmap_item(ToolBitmap& item, const ToolBitmapArgs& a, int* stat = nullptr);

// image counts from 1 within the strip (default 1); state defaults to
// TBSTATE_ENABLED.
struct ToolbarItemArgs {
  ToolBitmap* tool_bitmap = nullptr;
  std::optional<int> image, command, style, state;
  std::optional<std::string> tooltip;
};
void set_toolbar_item(ToolbarItem& item, const ToolbarItemArgs& a = {}, int* stat = nullptr);

struct ToolbarArgs {
  vk::win::HWND window;          // absent: the main window
  std::optional<int> reserved;   // accepted and not used
  std::optional<bool> update;    // false: no repaint at the end
  std::optional<std::array<int, 2>> bitmap_size, button_size;  // width, height; the low 16 bits count
};
// Builds the window's toolbar, replacing one it has.  A strip that cannot
// be added is reported once and leaves its buttons without pictures; so
// does a picture number beyond its strip.  A record never set up is
// reported and its button hidden; the other buttons are built.
void set_toolbar(std::span<ToolbarItem> items, const ToolbarArgs& a = {}, int* stat = nullptr);

// Changes a built button: with a state, its enabled, hidden and checked
// bits on the toolbar of window (absent: the main window) and in the
// record; with a tooltip, the record's text, shown at the next request.
void update_toolbar_item(ToolbarItem& item, vk::win::HWND window = {}, std::optional<int> state = {},
                         std::optional<std::string> tooltip = {}, int* stat = nullptr);

// The module's standard strips, made on the first call: standard pictures
// large (id 1), view large (5), standard small (0), view small (4).
void ensure_windows_bitmaps();
std::array<ToolBitmap, 4>& standard_tool_bitmaps();

// The window operations' toolbar step: a toolbar for a non-empty list.
void window_toolbar_step(vk::win::HWND window, const std::optional<std::span<ToolbarItem>>& items, int* stat);

// The standard strips and the module's toolbar state dropped (tests).
void reset_toolbar_module();

}  // namespace vk::tessel
