// Our stand-in for the windowing platform the toolkit was designed on.
//
// The toolkit's lower layer calls the platform by the names it has always
// used (CreateWindowExA, MoveToEx, MessageBoxA ...), with this file's own
// C++ signatures and only the values the toolkit reads.  Underneath there
// is one backend: the headless one (a virtual screen and clock, an input
// script, screenshots to PNG, a log of drawing calls); drawing is done over
// cairo, text through FreeType with a private fontconfig set-up that holds
// only the Liberation fonts, so pictures match on every machine.
//
// Handles are 32-bit ids in typed tables: the low 16 bits index the table,
// the high 16 bits carry the slot's generation, so an id whose object has
// gone (or an id of another table) is refused, never dereferenced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::win {

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;

template <class Tag>
struct Handle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle, Handle) = default;
};
using HWND = Handle<struct WindowTag>;
using HDC = Handle<struct DcTag>;
using HGDIOBJ = Handle<struct GdiTag>;  // pens, brushes, fonts, bitmaps, palettes
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HMENU = Handle<struct MenuTag>;
using HCURSOR = Handle<struct CursorTag>;
using HICON = Handle<struct IconTag>;

struct POINT { int x = 0, y = 0; };
struct SIZE { int cx = 0, cy = 0; };
struct RECT {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- last error, version, clock -------------------------------------------

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

DWORD GetLastError();
void SetLastError(DWORD code);
// The platform code of a C library errno (ENOENT 2, EACCES 5 ...).
DWORD error_from_errno(int e);

struct OSVERSIONINFO {
  DWORD major = 0, minor = 0, build = 0, platform = 0;  // platform 2: NT family
};
// Always NT 5.1: the branches for older systems are never taken.
bool GetVersionEx(OSVERSIONINFO& info);

struct SYSTEMTIME {
  int year = 0, month = 0, day_of_week = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};
// Milliseconds since the start of the run.  The headless backend's count
// is virtual and moves only when the input script waits.
DWORD GetTickCount();
// The program's one clock (base/clock.hpp), which the platform sets when it
// starts to its start time (TESSEL_CLOCK, the local time under X11) plus
// the count above; the milliseconds are the count's.
void GetLocalTime(SYSTEMTIME& time);

// Opens a file with O_CLOEXEC; -1 and the last error set on failure.
int open_file(const std::string& path, int flags, int mode = 0644);

// ---- messages -------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
               WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
               WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
               WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015,
               WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020, WM_GETMINMAXINFO = 0x0024,
               WM_NOTIFY = 0x004E, WM_HELP = 0x0053, WM_NCDESTROY = 0x0082, WM_KEYDOWN = 0x0100,
               WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_INITDIALOG = 0x0110,
               WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114,
               WM_VSCROLL = 0x0115, WM_MENUSELECT = 0x011F, WM_MOUSEMOVE = 0x0200,
               WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
               WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
               WM_QUERYNEWPALETTE = 0x030F, WM_PALETTECHANGED = 0x0311, WM_USER = 0x0400;
constexpr UINT SC_CLOSE = 0xF060;
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;
constexpr WPARAM MK_LBUTTON = 1, MK_SHIFT = 4, MK_CONTROL = 8;

// Virtual keys.
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
              VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
              VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70,
              VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// The one packing of two 16-bit words into 32 bits (the low word first), as
// a message's parameters and answers carry them, and its unpacking.
constexpr std::uint32_t MAKELONG(int lo, int hi) {
  return static_cast<std::uint32_t>(lo & 0xFFFF) | (static_cast<std::uint32_t>(hi & 0xFFFF) << 16);
}
inline WPARAM MAKEWPARAM(int lo, int hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
inline LPARAM MAKELPARAM(int lo, int hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
inline LRESULT MAKELRESULT(int lo, int hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }
inline int LOWORD(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HIWORD(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
inline int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(l & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

// ---- window classes and windows ------------------------------------------

using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

constexpr UINT CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_BYTEALIGNCLIENT = 0x1000,
               CS_BYTEALIGNWINDOW = 0x2000;
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  std::string lpszMenuName;
  std::string lpszClassName;
};
ATOM RegisterClassA(const WNDCLASS& cls);
bool GetClassInfoA(std::string_view name, WNDCLASS* cls);
// Replaces a class's procedure; returns the previous one.
WNDPROC SetClassProc(HWND window, WNDPROC proc);
void SetClassCursor(HWND window, HCURSOR cursor);
void SetClassBackground(HWND window, HBRUSH brush);
HBRUSH GetClassBackground(HWND window);
HCURSOR GetClassCursor(HWND window);

constexpr DWORD WS_OVERLAPPED = 0, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CAPTION = 0x00C00000,
                WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000,
                WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

HWND CreateWindowExA(DWORD ex_style, std::string_view class_name, std::string_view title,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     int control_id = 0);
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
bool IsWindowEnabled(HWND window);
bool EnableWindow(HWND window, bool enable);  // result: it was disabled before
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5;
bool ShowWindow(HWND window, int command);  // result: it was visible before
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool GetClientRect(HWND window, RECT& rect);
bool GetWindowRect(HWND window, RECT& rect);  // screen coordinates
bool SetWindowTextA(HWND window, std::string_view text);
std::string GetWindowTextA(HWND window);
DWORD GetWindowStyle(HWND window);
void SetWindowStyle(HWND window, DWORD style);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND parent, int id);
HWND GetParent(HWND window);  // the parent of a child, else the owner
std::vector<HWND> child_windows(HWND window);
HWND GetDesktopWindow();
bool ScreenToClient(HWND window, POINT& point);
bool ClientToScreen(HWND window, POINT& point);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
bool SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every submenu of its pop-up items.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);
constexpr UINT MF_STRING = 0, MF_ENABLED = 0, MF_UNCHECKED = 0, MF_GRAYED = 1, MF_DISABLED = 2,
               MF_CHECKED = 8, MF_POPUP = 0x10, MF_SEPARATOR = 0x800, MF_BYCOMMAND = 0;
constexpr DWORD MENU_NO_ITEM = 0xFFFFFFFF;
// With MF_POPUP the id is the submenu's handle id.
bool AppendMenuA(HMENU menu, UINT flags, std::uintptr_t id, std::string_view text);
// By command id, searching submenus.  Result: the previous check (or
// enable) bits, MENU_NO_ITEM when no item has the id.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
DWORD EnableMenuItem(HMENU menu, UINT id, UINT enable);
// The item's MF_ bits, MENU_NO_ITEM when no item has the id.
DWORD GetMenuState(HMENU menu, UINT id, UINT by);
int GetMenuItemCount(HMENU menu);  // -1 for a stale menu
bool DrawMenuBar(HWND window);
// Inverts (or with false restores) the caption's highlight; the result is
// whether it was highlighted before.  False for a stale window as well.
bool FlashWindow(HWND window, bool invert);
// The system's predefined icons; the program compiles none of its own.
constexpr int IDI_APPLICATION = 32512, IDI_HAND = 32513, IDI_QUESTION = 32514,
              IDI_EXCLAMATION = 32515, IDI_ASTERISK = 32516;
// instance false: the system's icons (by id), else the program's (none).
HICON LoadIconA(bool program_instance, std::string_view name, int id);

constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3,
              SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CYMENU = 15,
              SM_CXFRAME = 32, SM_CYFRAME = 33;
int GetSystemMetrics(int index);

// ---- queue and painting -------------------------------------------------------

LRESULT SendMessageA(HWND window, UINT message, WPARAM w, LPARAM l);
bool PostMessageA(HWND window, UINT message, WPARAM w, LPARAM l);
void PostQuitMessage(int code);
// Waits for the next message (WM_PAINT made lazily from invalid regions,
// WM_TIMER from the clock).  False for WM_QUIT.  With nothing queued the
// backend takes its next input step; with none left the run stops.
bool GetMessageA(MSG& msg, HWND window = {});
constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
bool PeekMessageA(MSG& msg, HWND window, UINT remove);
LRESULT DispatchMessageA(const MSG& msg);
bool TranslateMessage(const MSG& msg);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CallWindowProcA(const WNDPROC& proc, HWND window, UINT message, WPARAM w, LPARAM l);

bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
bool GetUpdateRect(HWND window, RECT* rect);
bool UpdateWindow(HWND window);
struct PAINTSTRUCT {
  HDC hdc;
  bool fErase = false;
  RECT rcPaint;
};
HDC BeginPaint(HWND window, PAINTSTRUCT& paint);
bool EndPaint(HWND window, const PAINTSTRUCT& paint);

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT period_ms);
bool KillTimer(HWND window, std::uintptr_t id);

// ---- the backend and its harness ----------------------------------------------------

// Starts the platform unless it has started (the first platform call does
// the same): its TESSEL_* switches read, the program's clock set to its
// own.  Tests call reset_platform between cases.
void start_platform();
void reset_platform();
std::string backend_name();
// The input script's steps (one a line, see README); replaces what is left.
void set_input_script(const std::vector<std::string>& steps);
// Queues one step to be taken before the rest of the script.
void queue_input_step(std::string_view step);
// Called whenever a loop is about to wait with nothing queued; it may post
// messages (a test's input).  The argument is the window the loop serves.
void set_idle_hook(std::function<void(HWND)> hook);
// Called when a loop waits with the script run out.  The default writes
// "tessel: input script exhausted while waiting in TITLE" to standard
// error (when no script was given at all: "tessel: headless, with no input
// script (TESSEL_SCRIPT is not set), while waiting in TITLE") and ends the
// run with exit code 3; tests install one that throws.
void set_exhausted_hook(std::function<void(std::string_view title)> hook);
// Moves the virtual clock on by ms; timers fire in order as it moves.
void advance_clock(std::int64_t ms);
// Writes the client area of a window (default: the active one) to PNG.
bool screenshot(const std::string& file, HWND window = {});
// The virtual screen.
SIZE screen_size();
// Receives each line of the call log as well (tests); an empty function
// stops it.
void set_call_log_sink(std::function<void(const std::string&)> sink);
// Current key state (VK_SHIFT, VK_CONTROL ...): high bit set while down.
short GetKeyState(int vk);

// ---- drawing -------------------------------------------------------------------------------

HDC GetDC(HWND window);  // the client area; a null window: the screen
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
constexpr int LOGPIXELSX = 88, LOGPIXELSY = 90, HORZRES = 8, VERTRES = 10, HORZSIZE = 4,
              VERTSIZE = 6, BITSPIXEL = 12, PLANES = 14, RASTERCAPS = 38, SIZEPALETTE = 104,
              NUMCOLORS = 24, ASPECTX = 40, ASPECTY = 42, TECHNOLOGY = 2;
constexpr int RC_STRETCHBLT = 0x800, RC_PALETTE = 0x100;
int GetDeviceCaps(HDC dc, int index);

constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4,
              PS_NULL = 5, PS_GEOMETRIC = 0x10000;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2;
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};
struct LOGFONT {
  int lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  bool lfItalic = false, lfUnderline = false, lfStrikeOut = false;
  int lfCharSet = 1, lfPitchAndFamily = 0;
  std::string lfFaceName;
};
struct TEXTMETRIC {
  int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
      tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
  int tmPitchAndFamily = 0;  // bit 1 (TMPF_FIXED_PITCH) set for a proportional font
};
constexpr int TMPF_FIXED_PITCH = 1;

HPEN CreatePen(int style, int width, COLORREF colour);
HPEN ExtCreatePen(int style, int width, const LOGBRUSH& brush);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirectA(const LOGFONT& font);
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3,
              BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
              DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, int type);
bool DeleteObject(HGDIOBJ object);
constexpr int OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
              OBJ_MEMDC = 10, OBJ_EXTPEN = 11;
int GetObjectType(HGDIOBJ object);
bool GetLogFont(HFONT font, LOGFONT& out);
bool GetLogBrush(HBRUSH brush, LOGBRUSH& out);
bool GetBitmapSize(HBITMAP bitmap, SIZE& out);

constexpr int COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15,
              COLOR_BTNTEXT = 18, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_GRAYTEXT = 17, COLOR_3DSHADOW = 16, COLOR_3DHILIGHT = 20;
COLORREF GetSysColor(int index);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
constexpr int TRANSPARENT = 1, OPAQUE = 2;
int SetBkMode(HDC dc, int mode);
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16;
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
constexpr UINT TA_LEFT = 0, TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;
UINT SetTextAlign(HDC dc, UINT align);
bool MoveToEx(HDC dc, int x, int y, POINT* previous);
bool GetCurrentPositionEx(HDC dc, POINT& out);
bool LineTo(HDC dc, int x, int y);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int w, int h);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
bool Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
bool Polygon(HDC dc, const POINT* points, int count);
bool Polyline(HDC dc, const POINT* points, int count);
bool PolyBezier(HDC dc, const POINT* points, int count);
bool SetPixelV(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT& rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
constexpr UINT ETO_OPAQUE = 2, ETO_CLIPPED = 4;
bool ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text);
bool TextOutA(HDC dc, int x, int y, std::string_view text);
bool GetTextExtentPoint32A(HDC dc, std::string_view text, SIZE& size);
// How many characters fit in max_width, and the extent of each prefix.
bool GetTextExtentExPointA(HDC dc, std::string_view text, int max_width, int* fit,
                           std::vector<int>* extents, SIZE& size);
bool GetTextMetricsA(HDC dc, TEXTMETRIC& metrics);
constexpr UINT DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
               DT_TABSTOP = 0x80, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400;
int DrawTextA(HDC dc, std::string_view text, RECT& rect, UINT format);
constexpr DWORD SRCCOPY = 0x00CC0020;
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);
bool MessageBeep(UINT type);

// ---- message box ----------------------------------------------------------------------------

constexpr UINT MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3,
               MB_YESNO = 4, MB_RETRYCANCEL = 5, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40, MB_DEFBUTTON2 = 0x100,
               MB_DEFBUTTON3 = 0x200, MB_SETFOREGROUND = 0x10000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// Drawn by the platform; a modal loop that disables the owner.  0 when the
// box cannot be made.
int MessageBoxA(HWND owner, std::string_view text, std::string_view caption, UINT style);
// The text and style of an open message box (the harness reads them).
std::string message_box_text(HWND box);
UINT message_box_style(HWND box);

}  // namespace vk::win

#include "platform/win/win_print.hpp"  // IWYU pragma: export
#include "platform/win/win_system.hpp"  // IWYU pragma: export
#include "platform/win/win_menu.hpp"  // IWYU pragma: export
#include "platform/win/win_bitmap.hpp"  // IWYU pragma: export
#include "platform/win/win_scroll.hpp"
#include "platform/win/win_controls.hpp"
#include "platform/win/win_dialog.hpp"  // IWYU pragma: export
#include "platform/win/win_metafile.hpp"  // IWYU pragma: export
#include "platform/win/win_toolbar.hpp"  // IWYU pragma: export
#include "platform/win/win_range.hpp"  // IWYU pragma: export
#include "platform/win/win_winpos.hpp"  // IWYU pragma: export
#include "platform/win/win_display.hpp"  // IWYU pragma: export
#include "platform/win/win_commdlg.hpp"  // IWYU pragma: export
