// The dialog manager: a dialog built from an in-memory template
// (win_dialog_template.hpp),
// sized by its font's base units, run modal (its own loop, the owner
// disabled, no application accelerators) or modeless (the program's loop
// offers each message to IsDialogMessageA), with the keyboard of a dialog:
// Tab and Shift+Tab over WS_TABSTOP controls, arrows inside a WS_GROUP
// group, Return and Escape, mnemonics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "platform/win/win_dialog_template.hpp"

namespace vk::win {

constexpr DWORD WS_DLGFRAME = 0x00400000,
                WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD DS_MODALFRAME = 0x80, DS_3DLOOK = 0x4, DS_CENTER = 0x800;
constexpr UINT WM_NEXTDLGCTL = 0x0028, DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
// The high word of a DM_GETDEFID answer that holds a default id.
constexpr int DC_HASDEFID = 0x534B;

// The control classes' values, under the name the dialog code has used for
// them; they are declared once, with the controls.
namespace dlgv {
using namespace ::vk::win;
}  // namespace dlgv

// A dialog procedure: nonzero when it handled the message; for the colour
// messages its answer is the brush.
using DLGPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The class name of a predefined class atom ("Button", "Edit", "Static",
// "ListBox", "ScrollBar", "ComboBox"); empty for another atom.
std::string dialog_class_name(ATOM atom);

// Modal: the value given to EndDialog; -1 when the dialog cannot be made.
LRESULT DialogBoxIndirectParamA(const std::uint8_t* bytes, std::size_t size, HWND owner, DLGPROC proc,
                                LPARAM init);
HWND CreateDialogIndirectParamA(const std::uint8_t* bytes, std::size_t size, HWND owner, DLGPROC proc,
                                LPARAM init);
// True when the message belonged to the dialog and has been handled.
bool IsDialogMessageA(HWND dialog, MSG& msg);
bool EndDialog(HWND dialog, LRESULT result);
// The dialog's default processing of a message its procedure left.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM w, LPARAM l);
bool is_dialog(HWND window);

bool SetDlgItemTextA(HWND dialog, int id, std::string_view text);
std::string GetDlgItemTextA(HWND dialog, int id);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM w, LPARAM l);
bool CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// The next (or previous) visible, enabled WS_TABSTOP control after
// `control`, wrapping; the first (last) with a null control.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
// The next (previous) visible, enabled control of the WS_GROUP group that
// holds `control`, wrapping inside the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);
// Dialog units to pixels with the dialog's base units.
bool MapDialogRect(HWND dialog, RECT& rect);
// The dialog's base units: the average character width and the height
// of its font (from the font's tables).
SIZE dialog_base_units(HWND dialog);

}  // namespace vk::win
