// The dialog manager: a dialog built from an in-memory template (the
// extended layout: 16-bit wide strings, entries on 4-byte boundaries),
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

#include "platform/win.hpp"

namespace vk::win {

constexpr DWORD WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_DLGFRAME = 0x00400000,
                WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_3DLOOK = 0x4, DS_CENTER = 0x800;
constexpr UINT WM_NEXTDLGCTL = 0x0028, DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
// The high word of a DM_GETDEFID answer that holds a default id.
constexpr int DC_HASDEFID = 0x534B;

// The values of the control classes that the dialog manager and its users
// speak (the control classes answer them); kept apart so that the control
// classes' own declarations never collide with them.
namespace dlgv {
constexpr UINT WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_GETDLGCODE = 0x0087;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORLISTBOX = 0x0134,
               WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137,
               WM_CTLCOLORSTATIC = 0x0138;
constexpr LRESULT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4,
                  DLGC_WANTMESSAGE = 0x4, DLGC_HASSETSEL = 0x8, DLGC_DEFPUSHBUTTON = 0x10,
                  DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80,
                  DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000;
// Buttons.
constexpr DWORD BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3,
                BS_RADIOBUTTON = 4, BS_3STATE = 5, BS_AUTO3STATE = 6, BS_GROUPBOX = 7,
                BS_AUTORADIOBUTTON = 9, BS_LEFTTEXT = 0x20, BS_ICON = 0x40, BS_BITMAP = 0x80,
                BS_LEFT = 0x100, BS_RIGHT = 0x200, BS_CENTER = 0x300, BS_MULTILINE = 0x2000;
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5,
               BM_SETIMAGE = 0x00F7;
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1;
constexpr int BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
// Edits.
constexpr DWORD ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_AUTOHSCROLL = 0x80,
                ES_WANTRETURN = 0x1000;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr int EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300;
// Statics.
constexpr DWORD SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2, SS_BLACKRECT = 4, SS_GRAYRECT = 5,
                SS_WHITERECT = 6, SS_BLACKFRAME = 7, SS_GRAYFRAME = 8, SS_WHITEFRAME = 9;
// List boxes: LB_GETTEXT writes into the char buffer of lParam and answers
// the length, as the message always has.
constexpr DWORD LBS_NOTIFY = 1, LBS_MULTIPLESEL = 8, LBS_NOINTEGRALHEIGHT = 0x100,
                LBS_MULTICOLUMN = 0x200, LBS_EXTENDEDSEL = 0x800;
constexpr UINT LB_ADDSTRING = 0x0180, LB_RESETCONTENT = 0x0184, LB_SETSEL = 0x0185,
               LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187, LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189,
               LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B, LB_SETCOLUMNWIDTH = 0x0195,
               LB_SETITEMDATA = 0x019A;
constexpr int LB_ERR = -1;
constexpr int LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
// Combo boxes.
constexpr DWORD CBS_DROPDOWN = 2, CBS_NOINTEGRALHEIGHT = 0x400;
constexpr UINT CB_ADDSTRING = 0x0143, CB_GETCURSEL = 0x0147, CB_RESETCONTENT = 0x014B,
               CB_SELECTSTRING = 0x014D, CB_SETCURSEL = 0x014E;
constexpr int CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5;
// Up-down controls.
constexpr DWORD UDS_ALIGNRIGHT = 0x4, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40;
constexpr UINT UDM_SETRANGE = WM_USER + 101, UDM_SETPOS = WM_USER + 103, UDM_SETBUDDY = WM_USER + 105;
constexpr int UDN_DELTAPOS = -722;
struct NMHDR {
  HWND hwndFrom;
  std::uintptr_t idFrom = 0;
  int code = 0;
};
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0, iDelta = 0;
};
}  // namespace dlgv

// A dialog procedure: nonzero when it handled the message; for the colour
// messages its answer is the brush.
using DLGPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The parts of a template, as the dialog manager reads them.
struct DialogItemTemplate {
  DWORD style = 0, ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  ATOM class_atom = 0;   // 0x80 button ... 0x85 combo box; 0: by name
  std::string class_name;
  std::string title;
};
struct DialogTemplate {
  DWORD style = 0, ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string title;
  bool has_font = false;
  int point_size = 0, weight = 0;
  bool italic = false;
  std::string face;
  std::vector<DialogItemTemplate> items;
};
// Reads an extended template of `size` bytes; false for one that is cut
// short or malformed (nothing past the end is ever read).
bool read_dialog_template(const std::uint8_t* bytes, std::size_t size, DialogTemplate& out);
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
