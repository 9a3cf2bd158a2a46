// A window's toolbar: the toolbar control (platform/win_toolbar.hpp) across
// the top of its client area, built from the application's button records
// (`ToolbarItem`) and picture strips (`ToolBitmap`).  The drawing area of
// the window starts below it; its buttons' clicks reach the window as
// WM_COMMAND, and the window procedure answers the control's tooltip
// requests from the records, which must therefore stay in place while the
// toolbar exists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/ftext.hpp"
#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

// A strip's bitmap field when it has none.
constexpr std::uint32_t kNoToolBitmap = 0xFFFFFFFF;

// One strip of button pictures (tool_bitmap_t).
struct ToolBitmap {
  // 0 standard pictures small, 1 large (15 each); 4 view pictures small,
  // 5 large (12 each); another number a bitmap resource of the program;
  // -1 the strip is `bitmap`.
  std::int32_t id = -1;
  std::uint32_t bitmap = kNoToolBitmap;
  std::int32_t image_count = 1;
  std::int32_t first_index = -1;  // its first picture on the toolbar once added
  std::int32_t type_tag = 0;
};

// One button (toolbar_t).
struct ToolbarItem {
  Ftext<256> text;
  Ftext<128> tooltip;        // shown when the pointer rests on the button
  std::int32_t image = 0;    // the picture within its strip, from 0
  std::int32_t command = 0;  // sent to the window as WM_COMMAND on a click
  std::int32_t style = 0;    // TBSTYLE_ bits
  std::int32_t state = 0;    // TBSTATE_ bits
  std::int32_t position = 0;  // from 1, written when the toolbar is built
  std::int32_t type_tag = 0;
  ToolBitmap* tool_bitmap = nullptr;
};

// The toolkit's record of one toolbar.
struct ToolbarData {
  HWND owner;
  HWND control;                         // the toolbar control
  std::vector<vk::win::TBBUTTON> buttons;  // one per item, filled before they are added
  int height = 0;                       // pixels, measured after sizing
  std::span<ToolbarItem> items;         // the caller's records, read for tooltips
};

// Pictures each of the standard strips holds (0 for another id).
int standard_strip_size(int id);

// Makes the toolbar of `window` (absent: the main window) for the items:
// a secondary toolkit window that shows a text file or a bitmap at natural
// size (paint code 0x800 or 0x1000) refuses one; a toolbar the window has
// is destroyed first.  Sizes are width and height, of which the low 16
// bits count; with a picture size and no button size the buttons are 8
// wider and 7 higher than the pictures.  Null after a report.
ToolbarData* c_start_toolbar(HWND window, std::span<ToolbarItem> items,
                             std::optional<std::array<int, 2>> bitmap_size = {},
                             std::optional<std::array<int, 2>> button_size = {}, int* stat = nullptr);
// Adds the strip's pictures to the toolbar and stores where its first one
// landed; false after a report (first_index stays -1).
bool c_set_tool_bitmap(ToolBitmap& strip, ToolbarData& bar, int* stat = nullptr);
// Fills button index (from 1): picture first_index + the item's image,
// its command, style and state.  False for an index outside the buttons.
bool c_set_toolbar_item(ToolbarData& bar, int index, const ToolbarItem& item, int first_index);
// Adds the first count buttons, sizes the toolbar, keeps its height and
// lays the window's drawing area out below it.
bool c_finish_toolbar(ToolbarData& bar, int count, int* stat = nullptr);
// On the toolbar of window (absent: the main window), the button with the
// item's command: enabled, hidden and checked as the state's TBSTATE_
// bits say.  False when the window has no toolbar or no such button.
bool c_update_toolbar_item(const ToolbarItem& item, HWND window, int state);
// Destroys the window's toolbar, if it has one, and lays its drawing area
// out again.
void c_remove_toolbar(HWND window);

// The window's toolbar, null when it has none.
ToolbarData* find_toolbar(HWND window);
// The height the window's toolbar takes from the top of its client area.
int toolbar_height(HWND window);
// How many toolbar records exist (tests).
int toolbar_count();

// The window procedure's part: WM_NOTIFY answers TTN_NEEDTEXT with the
// tooltip of the button whose command is the notification's id; WM_SIZE
// sizes the toolbar again; a system colour change is passed on to it.
std::intptr_t toolbar_notify(HWND window, std::intptr_t l);
void size_toolbar(HWND window);
void forward_to_toolbar(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l);
// A window record going away: its toolbar record goes with it.
void forget_toolbar(HWND window);

void reset_toolbars();  // tests

}  // namespace vk::ts
