// Menus as the application describes them: arrays of menu item records
// turned into menu bars and pop-up menus, their help texts recorded for the
// status bar, their accelerator texts parsed into the toolkit's one
// accelerator table.  Included by tessel.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/ftext.hpp"
#include "platform/win/win.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/window_record.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::tessel {

struct Accel;

// One menu entry.  A record with a submenu points to another array (in
// practice a slice of the same one); its id becomes the submenu's handle
// when the menu is built.
struct MenuItem {
  Ftext<256> text;         // `&` marks the mnemonic, `&&` shows one `&`; blank: a separator
  Ftext<128> help;         // the status-bar text while the item is highlighted
  Ftext<16> accelerator;   // CNTRL+S, ALT+F4 ...; blank: none
  std::optional<std::span<MenuItem>> submenu;
  std::int32_t id = 0;     // the command handed to ts_control
  std::int32_t flags = 0;  // 0x800 separator, 0x10 submenu, 0x1 grey, 0x2 disabled, 0x8 check mark
  std::uint32_t menu_handle = 0;  // the menu holding the item once built
  std::int32_t type_tag = 0;      // the record mark, set by set_menu_item
};

struct MenuItemArgs {
  std::optional<std::string> text, help, accelerator;
  std::optional<std::span<MenuItem>> submenu;
  std::optional<int> id, flags;
};
// The item set whole from the arguments (absent ones blank or 0); a
// submenu adds flag 0x10.  A fresh record is marked and not yet built.
void set_menu_item(MenuItem& item, const MenuItemArgs& a = {});

// The menu's handle id, 0 when none could be made.  A menu bar whose first
// record is still built is taken apart first, so building it again never
// duplicates help entries or accelerators.
std::uint32_t create_menu(std::span<MenuItem> menu, std::optional<bool> popup = {}, int* stat = nullptr);
// The built menu taken apart: its help entries and accelerators dropped,
// the table handed to the loop again.
void destroy_menu(std::span<MenuItem> menu, int* stat = nullptr);

struct PopUpMenuArgs {
  vk::win::HWND window;
  std::optional<float> x, y;
  std::optional<int> pixel_x, pixel_y, flags;
  std::optional<std::array<int, 4>> exclude;
};
// The command picked, 0 when none.  The help entries and accelerators
// recorded for it stay until destroy_menu (or until it is shown again); an
// array that is part of a built menu (a bar's submenu) is left as it was.
int pop_up_menu(std::span<MenuItem> menu, const PopUpMenuArgs& a = {}, int* stat = nullptr);
// Bits 0x1, 0x2 and 0x8 of state replace the item's grey, disabled and
// check-mark bits, in the record and in its built menu.
void update_menu_item(MenuItem& item, int state, int* stat = nullptr);
// update_menu_item without a status word.
void change_menu_item_enable(MenuItem& item, int state);

// Parses an accelerator text ("CTRL+SHIFT+F12": modifiers CNTRL or CTRL,
// ALT, SHIFT; a key 0-9, A-Z or F1-F24).  False, with the error reported
// and the item's position numbers after it, for anything else.
bool finish_accelerator(std::string_view text, Accel& entry, int id, std::string_view caption, int position_code,
                        int* stat = nullptr);
// The 1-based place of the first equal entry in the table, 0 when none.
int find_accelerator(const Accel& entry);
// The first equal entry removed from the table; nothing when none.
void delete_accelerator(const Accel& entry);
// Appends the item's positions, innermost first, to an error message:
// " (2, 3)" for item 2 of the submenu at item 3 of the bar.
void menu_msg(std::string& message, int position_code);

// The accelerator table made when there is none (room for 10, Ctrl+Shift+R
// giving 0x4003 first), then handed to the message loop.
void hand_accelerators(int* stat = nullptr);
// The window operations' menu steps: the main window's bar (remembered by
// the module) with the accelerator table, and a secondary window's own bar.
vk::win::HMENU main_menu_bar(const std::optional<std::span<MenuItem>>& menu, int* stat);
vk::win::HMENU window_menu_bar(const std::optional<std::span<MenuItem>>& menu, int* stat);
// Changes a window and gives it the menu bar built from the array.
void redefine_window(vk::win::HWND window, const ts::RedefineArgs& a, std::span<MenuItem> menu, int* stat = nullptr);

}  // namespace vk::tessel
