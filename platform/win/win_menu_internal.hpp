// The menu side's hooks into the platform's core (win_core.cpp).
#pragma once

#include "platform/win/win_internal.hpp"

namespace vk::win::detail {

// Default processing of the keys and clicks that enter a menu bar (Alt,
// F10, Alt+letter, a click on the bar, WM_SYSCOMMAND SC_KEYMENU).  True
// when the message was the menu's; its result is in `result`.
bool menu_default_proc(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result);
// The input script's `menu ID`: posted to a top-level window, its default
// processing picks the item with command ID from its menu bar as the mouse
// does (through the submenus, the owner told of every highlight).
constexpr UINT kMenuPickMessage = 0x03FE;
// The window's menu bar holds an item with that command.
bool has_menu_command(HWND window, UINT id);
// A script click at a client point of a top-level window: on its menu bar
// (above the client area) it becomes WM_NCLBUTTONDOWN with HTMENU; true
// when it did.
bool menu_bar_click(HWND window, POINT client_point);
// A command posted by a menu or an accelerator (WM_COMMAND without a
// control) to a window under a modal loop (its top-level window disabled)
// or while a menu is tracked: it stays queued until that has ended, so the
// application never gets a command in the middle of a modal loop.
bool command_held_back(const MSG& msg);
// Draws the window's menu bar into its store (DrawMenuBar).
bool draw_menu_bar(HWND window);
// The store with the bar drawn afresh (the window's width by 20 pixels),
// for a backend that shows the bar above the client area; null when the
// window has no menu.
HBITMAP menu_bar_bitmap(HWND window);
// Forgets every accelerator table, tracking state and bar store (reset_platform).
void reset_menus();

}  // namespace vk::win::detail
