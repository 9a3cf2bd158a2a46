// The lower half of menus: the help texts shown in the status bar while a
// menu item is highlighted, the one accelerator table of the message loop,
// and pop-up menus at a place given in portions of the screen or in pixels.
// Menu and accelerator commands never reach the application while a modal
// loop runs: the platform enters no bar of a disabled window and keeps
// posted commands queued until the loop ends, and no accelerator is
// translated then (the panel engines behind the commands are not
// re-entrant).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"

namespace vk::ts {

// ---- menu help -------------------------------------------------------------------------

constexpr int kMaxMenuHelps = 1024;

// One help entry: a command item's id with menu 0, or a submenu's position
// in its parent menu plus 1 with the parent's handle.
struct MenuDesc {
  std::int32_t id = 0;
  std::uint32_t menu = 0;
  std::optional<std::string> help;  // none: the item has no help text
};

// Adds an entry (an absent id adds nothing).  The text is kept without its
// trailing blanks; an absent text, or one starting with a zero byte, keeps
// none.  The 1025th entry is refused: "Tessel supports only 1024 menu
// items", code 0x10000.
void set_menu_desc(std::optional<std::string_view> help, std::optional<int> id, std::uint32_t menu,
                   int* stat = nullptr);
// Removes the first entry with that id and menu.
void c_delete_menu_desc(int id, std::uint32_t menu);
void C_EMPTY_MENU_DESC();
int MenuDescCount();
const MenuDesc* menu_desc(int index);  // 0-based, null past the end

// The help text on show, null when none.
const std::string* MenuHelpText();
// WM_MENUSELECT: wparam's high word the flags, low word the item; 1 when
// the help on show changed.
int OnMenuSelect(vk::win::HWND window, std::uint32_t menu, std::uintptr_t wparam);
// Told when the main window's menu help changed (the status bar repaints).
void set_menu_help_listener(std::function<void(vk::win::HWND)> listener);
// The window procedure's WM_MENUSELECT: OnMenuSelect and, for a change on
// the main window, the listener.  Returns 0.
std::intptr_t menu_select_message(vk::win::HWND window, std::uintptr_t w, std::intptr_t l);

// ---- accelerators ----------------------------------------------------------------------

// Replaces the message loop's accelerator table; a count of 0 or less
// leaves none.  "Unable to create Accelerator table" when it cannot be made.
void c_set_accelerators(std::span<const vk::win::ACCEL> table, int count, int* stat = nullptr);
vk::win::HACCEL accelerator_handle();
// Destroys the table (the main window has gone).
void destroy_accelerators();
// The message loop's step before dispatching: true when the message was
// an accelerator (its command sent).  Nothing is translated while the main
// window or the message's own top-level window is disabled (a modal
// dialog or message box runs) or a menu is tracked.
bool translate_accelerator(const vk::win::MSG& msg);

// ---- pop-up menus ----------------------------------------------------------------------

struct PopUpArgs {
  vk::win::HWND window;               // default the main window
  std::optional<float> x, y;          // portions of the desktop's client area
  std::optional<int> pixel_x, pixel_y;
  std::optional<unsigned> flags;      // default TPM_RETURNCMD | TPM_RIGHTBUTTON
  std::optional<std::array<int, 4>> exclude;
};
// Tracks the menu; the command picked, 0 when none.  Without TPM_RETURNCMD
// a menu that cannot be tracked gives "Unable to process popup menu".
int c_pop_up_menu(vk::win::HMENU menu, const PopUpArgs& a, int* stat = nullptr);

// Everything back to the state before start-up (tests).
void reset_menus();

}  // namespace vk::ts
