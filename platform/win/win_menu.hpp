// Menus in use: the menu bar drawn in a window's non-client strip, pop-up
// menus as top-level windows of their own with the modal tracking that
// runs them, and accelerator tables.  Included by win.hpp.
//
// Tracking is modal: the loop takes every message, keeps the keyboard and
// the mouse for itself and dispatches the rest (paints, timers).  Alt or
// F10 enters the bar; Alt+letter opens the item with that mnemonic
// (`&`); arrows move, Return picks, Escape closes one level.  The owner is
// told of every highlight (WM_MENUSELECT with the item, or with flags
// 0xFFFF when the menu closes) and of every pop-up about to open
// (WM_INITMENUPOPUP).  A pick from the bar posts WM_COMMAND with the item's
// id; TrackPopupMenuEx with TPM_RETURNCMD returns it instead.
#pragma once

#include <cstdint>
#include <string>

namespace vk::win {

constexpr UINT WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106,
               WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117, WM_ENTERMENULOOP = 0x0211,
               WM_EXITMENULOOP = 0x0212;
constexpr UINT SC_KEYMENU = 0xF100;
constexpr int HTMENU = 5;
constexpr int VK_F10 = 0x79;
// WM_MENUSELECT flags (the high word of wParam).
constexpr UINT MF_HILITE = 0x80, MF_SYSMENU = 0x2000, MF_MOUSESELECT = 0x8000;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;

// ---- pop-up menus ----------------------------------------------------------------

constexpr UINT TPM_LEFTALIGN = 0, TPM_RIGHTBUTTON = 0x2, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8,
               TPM_TOPALIGN = 0, TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20, TPM_NONOTIFY = 0x80,
               TPM_RETURNCMD = 0x100;
struct TPMPARAMS {
  UINT cbSize = 20;
  RECT rcExclude;
};
// Shows the menu at (x, y) in screen pixels, kept on the screen and off
// the excluded rectangle, and tracks it.  With TPM_RETURNCMD the result is
// the id picked (0: none); without it the pick is posted to the owner as
// WM_COMMAND and the result is nonzero when the menu could be tracked.  0
// with the last error set: a stale menu or owner, or a menu already being
// tracked (ERROR_POPUP_ALREADY_ACTIVE).
int TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// The older form: no excluded rectangle.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved_rect);
// The item's text by position (MF_BYPOSITION) or by command id.
std::string GetMenuStringA(HMENU menu, UINT item, UINT by);
HMENU GetSubMenu(HMENU menu, int position);

// True while a menu (the bar or a pop-up) is being tracked.
bool menu_loop_active();
// The pop-up window of tracking level `level` (0 the outermost), null when
// that level is not open (tests take their pictures of it).
HWND menu_popup_window(int level);
// Draws the window's menu bar and writes it as PNG, the window's width by
// 20 pixels.
bool menu_bar_screenshot(const std::string& file, HWND window);
// The screen rectangle of an item of the window's bar, or of an open
// pop-up menu; false when there is no such item in sight.
bool GetMenuItemRect(HWND window, HMENU menu, UINT position, RECT& rect);

// ---- accelerator tables ---------------------------------------------------------

using HACCEL = Handle<struct AccelTag>;
constexpr std::uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
// One entry: the flag byte, the key (a virtual key with FVIRTKEY, else a
// character code) and the command id.
struct ACCEL {
  std::uint8_t fVirt = 0;
  std::uint16_t key = 0;
  std::uint16_t cmd = 0;
};
// Null (ERROR_INVALID_PARAMETER) for a count below 1.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries; with no room given, the table's length.
int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count);
// A key-down (WM_KEYDOWN, WM_SYSKEYDOWN) or character (WM_CHAR,
// WM_SYSCHAR) that matches an entry, with Shift, Ctrl and Alt exactly as
// the entry says, is sent to the window as WM_COMMAND (id, high word 1).
// Nothing is translated for a window whose top-level window is disabled
// (a modal loop runs over it) nor while a menu is tracked.  An entry whose
// command is a greyed or disabled item of the window's menu swallows the
// key without a command.  Nonzero when the message was taken.
int TranslateAcceleratorA(HWND window, HACCEL table, const MSG& msg);

}  // namespace vk::win
