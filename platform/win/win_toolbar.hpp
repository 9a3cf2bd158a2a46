// Our toolbar control, class "ToolbarWindow32": a row of picture buttons
// across the top of its parent.  Pictures come from strips added with
// TB_ADDBITMAP: a bitmap of the caller's, or one of the standard strips
// drawn for this project (standard 0 small / 1 large, 15 pictures: cut,
// copy, paste, undo, redo, delete, new, open, save, print preview,
// properties, help, find, replace, print; view 4 small / 5 large, 12:
// large icons, small icons, list, details, sort by name, size, date, type,
// parent folder, connect, disconnect, new folder).  Small pictures are
// 16 x 15, large ones 24 x 24.
//
// A click on an enabled button sends WM_COMMAND (the button's command in
// the low word, the toolbar as lParam) to the parent.  With
// TBSTYLE_TOOLTIPS, when the pointer rests 500 ms on a button the parent
// is asked by WM_NOTIFY TTN_NEEDTEXT (lParam: an NMTTDISPINFO, idFrom the
// command) and a text it gives shows in a pop-up below the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "platform/win/win_controls.hpp"

namespace vk::win {

inline constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr UINT TB_ENABLEBUTTON = WM_USER + 1, TB_CHECKBUTTON = WM_USER + 2, TB_PRESSBUTTON = WM_USER + 3,
               TB_HIDEBUTTON = WM_USER + 4, TB_GETSTATE = WM_USER + 18, TB_ADDBITMAP = WM_USER + 19,
               TB_ADDBUTTONS = WM_USER + 20, TB_BUTTONCOUNT = WM_USER + 24, TB_GETITEMRECT = WM_USER + 29,
               TB_BUTTONSTRUCTSIZE = WM_USER + 30, TB_SETBUTTONSIZE = WM_USER + 31,
               TB_SETBITMAPSIZE = WM_USER + 32, TB_AUTOSIZE = WM_USER + 33, TB_GETBUTTONSIZE = WM_USER + 58;
constexpr std::uint8_t TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4,
                       TBSTATE_HIDDEN = 0x8;
constexpr std::uint8_t TBSTYLE_BUTTON = 0, TBSTYLE_SEP = 1, TBSTYLE_CHECK = 2;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x100, CCS_TOP = 0x1;
constexpr int TTN_NEEDTEXT = -520;
constexpr UINT IDB_STD_SMALL_COLOR = 0, IDB_STD_LARGE_COLOR = 1, IDB_VIEW_SMALL_COLOR = 4,
               IDB_VIEW_LARGE_COLOR = 5;
// Milliseconds the pointer rests on a button before its tooltip is asked for.
constexpr UINT kToolTipDelay = 500;

struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  std::uint8_t fsState = 0;
  std::uint8_t fsStyle = 0;
  std::uintptr_t dwData = 0;
  std::intptr_t iString = 0;
};
// standard: one of the IDB_ strips (the count is the strip's own);
// otherwise bitmap holds wParam pictures side by side.
struct TBADDBITMAP {
  bool standard = false;
  UINT id = 0;
  HBITMAP bitmap;
};
// NMHDR is the controls' (win_controls.hpp).
struct NMTTDISPINFO {
  NMHDR hdr;
  std::string text;  // filled by the parent
};

// Registers the toolbar class (again after a platform reset).
void InitCommonControls();
// The tooltip pop-up's text while one shows (none: empty).
std::string toolbar_tooltip_text(HWND toolbar);
// The pointer rests on the centre of the control with that id or of the
// toolbar button with that command, in the window or its descendants
// (the input script's `hover ID`); false when there is none.
bool hover_point(HWND window, int id);

}  // namespace vk::win
