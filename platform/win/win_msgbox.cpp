// The message box, drawn by the platform: an icon, the text wrapped to a
// readable width, a row of buttons with one default, keys to press them,
// and its own modal loop that disables the owner.
#include <algorithm>
#include <map>

#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace {

constexpr const char* kBoxClass = "TesselMessageBox";
constexpr const char* kButtonClass = "TesselMessageButton";
constexpr const char* kTextClass = "TesselMessageText";
constexpr int kMargin = 12, kIcon = 32, kButtonW = 75, kButtonH = 23, kGap = 6;
// A title bar's furniture and margins beside its caption: twm's two
// buttons, or openbox's icon and three buttons (109 pixels of a box, its
// caption cut short with 96).
constexpr int kCaptionRoom = 128;
// The screen's height a box leaves to a window manager's frame and title
// bar above and below it: a manager that moves the box down by its title
// bar (twm's 27 px) and borders still leaves its bottom edge on the screen.
constexpr int kFrameRoom = 96;
// The gap between a scrolling text and its scroll bar.
constexpr int kPaneGap = 4;

struct Box {
  std::string text;
  UINT style = 0;
  std::vector<int> buttons;  // ids in order
  int result = 0;
  bool cancel_allowed = false;
  RECT text_rect;
  HFONT font;
  // A text taller than the screen leaves room for is shown in a pane of
  // its own with a vertical scroll bar: the pane, the text's height and
  // how far it is scrolled, in pixels, and a line's height.
  HWND pane{};
  int text_height = 0;
  int scrolled = 0;
  int line = 14;
};
std::map<std::uint32_t, Box>& boxes() {
  static std::map<std::uint32_t, Box> b;
  return b;
}

const char* label(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

std::vector<int> buttons_of(UINT style) {
  switch (style & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

void draw_icon(HDC dc, UINT style, int x, int y) {
  const UINT icon = style & 0xF0;
  if (icon == 0) return;
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  COLORREF fill = RGB(255, 0, 0);
  const char* mark = "X";
  if (icon == MB_ICONQUESTION) { fill = RGB(0, 0, 255); mark = "?"; }
  if (icon == MB_ICONEXCLAMATION) { fill = RGB(255, 255, 0); mark = "!"; }
  if (icon == MB_ICONASTERISK) { fill = RGB(0, 0, 255); mark = "i"; }
  HBRUSH b = CreateSolidBrush(fill);
  HGDIOBJ old_brush = SelectObject(dc, b);
  if (icon == MB_ICONEXCLAMATION) {
    const POINT tri[3] = {{x + kIcon / 2, y + 1}, {x + kIcon - 1, y + kIcon - 2}, {x, y + kIcon - 2}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, x, y, x + kIcon, y + kIcon);
  }
  SelectObject(dc, old_brush);
  DeleteObject(b);
  SelectObject(dc, old_pen);
  LOGFONT lf;
  lf.lfHeight = -20;
  lf.lfWeight = 700;
  lf.lfFaceName = "Arial";
  HFONT f = CreateFontIndirectA(lf);
  HGDIOBJ old_font = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  RECT r{x, y, x + kIcon, y + kIcon};
  DrawTextA(dc, mark, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old_font);
  DeleteObject(f);
}

// The pane's text scrolled to `to` pixels (kept within the text), its bar
// set to match.
void scroll_to(Box& b, int to) {
  RECT view;
  GetClientRect(b.pane, view);
  const int page = std::max(1, static_cast<int>(view.bottom - view.top));
  b.scrolled = std::clamp(to, 0, std::max(0, b.text_height - page));
  SCROLLINFO si;
  si.nMin = 0;
  si.nMax = b.text_height - 1;
  si.nPage = static_cast<UINT>(page);
  si.nPos = b.scrolled;
  SetScrollInfo(b.pane, SB_VERT, si, true);
  InvalidateRect(b.pane, nullptr, true);
}

// A scroll code of the pane's bar (or of a key that stands for one).
void scroll_by(Box& b, int code, int thumb) {
  RECT view;
  GetClientRect(b.pane, view);
  const int page = std::max(b.line, static_cast<int>(view.bottom - view.top) - b.line);
  switch (code) {
    case SB_LINEUP: scroll_to(b, b.scrolled - b.line); break;
    case SB_LINEDOWN: scroll_to(b, b.scrolled + b.line); break;
    case SB_PAGEUP: scroll_to(b, b.scrolled - page); break;
    case SB_PAGEDOWN: scroll_to(b, b.scrolled + page); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: scroll_to(b, thumb); break;
    case SB_TOP: scroll_to(b, 0); break;
    case SB_BOTTOM: scroll_to(b, b.text_height); break;
    default: break;
  }
}

void press(HWND box, int id) {
  auto it = boxes().find(box.id);
  if (it == boxes().end() || it->second.result != 0) return;
  it->second.result = id;
}

void move_focus(HWND box, int step) {
  // The buttons only: a scrolling text's pane takes no focus.
  std::vector<HWND> kids = child_windows(box);
  std::erase_if(kids, [](HWND k) { return GetDlgCtrlID(k) == 0; });
  if (kids.empty()) return;
  auto it = std::find(kids.begin(), kids.end(), GetFocus());
  int i = it == kids.end() ? 0 : static_cast<int>(it - kids.begin());
  const int n = static_cast<int>(kids.size());
  i = ((i + step) % n + n) % n;
  SetFocus(kids[static_cast<std::size_t>(i)]);
  for (HWND k : kids) InvalidateRect(k, nullptr, true);
}

LRESULT key(HWND box, UINT msg, WPARAM w) {
  auto it = boxes().find(box.id);
  if (it == boxes().end()) return 0;
  Box& b = it->second;
  if (msg == WM_KEYDOWN && b.pane) {
    // A scrolling text: the keys that move through a text move through it.
    switch (static_cast<int>(w)) {
      case VK_UP: scroll_by(b, SB_LINEUP, 0); return 0;
      case VK_DOWN: scroll_by(b, SB_LINEDOWN, 0); return 0;
      case VK_PRIOR: scroll_by(b, SB_PAGEUP, 0); return 0;
      case VK_NEXT: scroll_by(b, SB_PAGEDOWN, 0); return 0;
      case VK_HOME: scroll_by(b, SB_TOP, 0); return 0;
      case VK_END: scroll_by(b, SB_BOTTOM, 0); return 0;
      default: break;
    }
  }
  if (msg == WM_KEYDOWN) {
    switch (static_cast<int>(w)) {
      case VK_RETURN: case VK_SPACE: {
        const int id = GetDlgCtrlID(GetFocus());
        press(box, id != 0 ? id : b.buttons.front());
        return 0;
      }
      case VK_ESCAPE:
        if (b.cancel_allowed) press(box, b.buttons.size() == 1 ? b.buttons.front() : IDCANCEL);
        return 0;
      case VK_TAB: move_focus(box, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1); return 0;
      case VK_LEFT: case VK_UP: move_focus(box, -1); return 0;
      case VK_RIGHT: case VK_DOWN: move_focus(box, 1); return 0;
      default: return 0;
    }
  }
  if (msg == WM_CHAR) {
    const char c = static_cast<char>(std::toupper(static_cast<int>(w & 0xFF)));
    for (int id : b.buttons)
      if (id != IDOK && id != IDCANCEL && label(id)[0] == c) press(box, id);
  }
  return 0;
}

LRESULT button_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  const HWND box = GetParent(h);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, ps);
      RECT r;
      GetClientRect(h, r);
      HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
      FillRect(dc, r, face);
      DeleteObject(face);
      HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
      FrameRect(dc, r, frame);
      const bool focused = GetFocus() == h;
      if (focused) {
        RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRect(dc, in, frame);
      }
      DeleteObject(frame);
      auto it = boxes().find(box.id);
      if (it != boxes().end()) SelectObject(dc, it->second.font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextA(dc, label(GetDlgCtrlID(h)), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(h, ps);
      return 0;
    }
    case WM_LBUTTONUP:
      press(box, GetDlgCtrlID(h));
      return 0;
    case WM_KEYDOWN: case WM_CHAR:
      return key(box, msg, w);
    case WM_SETFOCUS: case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, true);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

LRESULT box_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, ps);
      auto it = boxes().find(h.id);
      if (it != boxes().end()) {
        Box& b = it->second;
        draw_icon(dc, b.style, kMargin, kMargin);
        if (b.pane) {
          EndPaint(h, ps);
          return 0;
        }
        SelectObject(dc, b.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT r = b.text_rect;
        DrawTextA(dc, b.text, r, DT_WORDBREAK | DT_EXPANDTABS);
      }
      EndPaint(h, ps);
      return 0;
    }
    case WM_KEYDOWN: case WM_CHAR:
      return key(h, msg, w);
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) {
        auto it = boxes().find(h.id);
        if (it != boxes().end() && it->second.cancel_allowed)
          press(h, it->second.buttons.size() == 1 ? it->second.buttons.front() : IDCANCEL);
      }
      return 0;
    case WM_CLOSE:
      return 0;  // the box ends through its buttons only
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

LRESULT pane_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto it = boxes().find(GetParent(h).id);
  if (it == boxes().end()) return DefWindowProcA(h, msg, w, l);
  Box& b = it->second;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, ps);
      RECT view;
      GetClientRect(h, view);
      SelectObject(dc, b.font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT r{0, -b.scrolled, view.right - kPaneGap, b.text_height - b.scrolled};
      DrawTextA(dc, b.text, r, DT_WORDBREAK | DT_EXPANDTABS);
      EndPaint(h, ps);
      return 0;
    }
    case WM_VSCROLL:
      scroll_by(b, LOWORD(w), HIWORD(w));
      return 0;
    case WM_KEYDOWN: case WM_CHAR:
      return key(GetParent(h), msg, w);
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

void ensure_classes() {
  if (!GetClassInfoA(kBoxClass, nullptr)) {
    WNDCLASS c;
    c.lpszClassName = kBoxClass;
    c.lpfnWndProc = box_proc;
    c.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    RegisterClassA(c);
  }
  if (!GetClassInfoA(kTextClass, nullptr)) {
    WNDCLASS c;
    c.lpszClassName = kTextClass;
    c.lpfnWndProc = pane_proc;
    c.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    RegisterClassA(c);
  }
  if (!GetClassInfoA(kButtonClass, nullptr)) {
    WNDCLASS c;
    c.lpszClassName = kButtonClass;
    c.lpfnWndProc = button_proc;
    RegisterClassA(c);
  }
}

}  // namespace

int MessageBoxA(HWND owner, std::string_view text, std::string_view caption, UINT style) {
  if (owner && !IsWindow(owner)) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
  ensure_classes();
  Box b;
  b.text = std::string(text);
  b.style = style;
  b.buttons = buttons_of(style);
  b.cancel_allowed = b.buttons.size() == 1 ||
                     std::find(b.buttons.begin(), b.buttons.end(), IDCANCEL) != b.buttons.end();
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfFaceName = "Arial";
  b.font = CreateFontIndirectA(lf);

  // Measure: the text wrapped at five eighths of the screen.
  const SIZE screen = screen_size();
  HDC mdc = GetDC({});
  SelectObject(mdc, b.font);
  const int left = kMargin + ((style & 0xF0) ? kIcon + kMargin : 0);
  RECT tr{left, kMargin, left + std::max(100, screen.cx * 5 / 8 - left - kMargin), kMargin};
  DrawTextA(mdc, b.text, tr, DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
  // A text too tall for the screen at that width is wrapped across the
  // screen, less a scroll bar; still too tall, it scrolls in a pane as
  // high as the screen leaves room for, so that the caption, the whole
  // text (scrolled) and the buttons are on the screen.
  const int most_text = screen.cy - kFrameRoom - 3 * kMargin - kButtonH;
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  if (tr.bottom - tr.top > most_text) {
    tr = RECT{left, kMargin, left + std::max(100, screen.cx - kFrameRoom - left - kMargin - bar - kPaneGap), kMargin};
    DrawTextA(mdc, b.text, tr, DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
  }
  const bool scrolls = tr.bottom - tr.top > most_text;
  if (scrolls) {
    RECT one{0, 0, 100, 0};
    DrawTextA(mdc, "Xg", one, DT_SINGLELINE | DT_CALCRECT);
    b.line = std::max(1, static_cast<int>(one.bottom - one.top));
    b.text_height = tr.bottom - tr.top;
    // Whole lines in the pane.
    tr.bottom = tr.top + std::max(b.line, most_text / b.line * b.line);
    tr.right += kPaneGap + bar;
  }
  ReleaseDC({}, mdc);
  if ((style & 0xF0) && tr.bottom - tr.top < kIcon) {
    const int shift = (kIcon - (tr.bottom - tr.top)) / 2;
    tr.top += shift;
    tr.bottom += shift;
  }
  b.text_rect = tr;
  const int n = static_cast<int>(b.buttons.size());
  const int row = n * kButtonW + (n - 1) * kGap;
  const std::string title = caption.empty() ? std::string("Error") : std::string(caption);
  // As wide as its caption too, which the window manager draws in its
  // title bar between its buttons (twm cuts a caption wider than the box):
  // measured in a bold face a little larger than a title bar's, with room
  // for the buttons either side.
  int caption_width = 0;
  {
    LOGFONT tf;
    tf.lfHeight = -14;
    tf.lfWeight = 700;
    tf.lfFaceName = "Arial";
    HFONT f = CreateFontIndirectA(tf);
    HDC cdc = GetDC({});
    SelectObject(cdc, f);
    RECT cr{0, 0, 0, 0};
    DrawTextA(cdc, title, cr, DT_SINGLELINE | DT_CALCRECT);
    ReleaseDC({}, cdc);
    DeleteObject(f);
    caption_width = std::min<int>(cr.right - cr.left + kCaptionRoom, screen.cx);
  }
  const int width = std::max({tr.right + kMargin, row + 2 * kMargin, caption_width});
  const int body = std::max(tr.bottom, (style & 0xF0) ? kMargin + kIcon : 0);
  const int height = body + kMargin + kButtonH + kMargin;

  const HWND was_active = GetActiveWindow();
  const bool owner_enabled = owner && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, false);
  const HWND box = CreateWindowExA(0, kBoxClass, title, WS_POPUP | WS_CAPTION, (screen.cx - width) / 2,
                                   (screen.cy - height) / 2, width, height, owner, {});
  if (!box) {
    if (owner_enabled) EnableWindow(owner, true);
    DeleteObject(b.font);
    return 0;
  }
  boxes()[box.id] = b;
  if (scrolls) {
    const HWND pane = CreateWindowExA(0, kTextClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, tr.left, tr.top,
                                      tr.right - tr.left, tr.bottom - tr.top, box, {});
    Box& kept = boxes()[box.id];
    kept.pane = pane;
    scroll_to(kept, 0);
  }
  int x = (width - row) / 2;
  std::vector<HWND> kids;
  for (int id : b.buttons) {
    kids.push_back(CreateWindowExA(0, kButtonClass, label(id), WS_CHILD | WS_VISIBLE, x, body + kMargin, kButtonW,
                                   kButtonH, box, {}, id));
    x += kButtonW + kGap;
  }
  int def = 0;
  if (style & MB_DEFBUTTON2) def = 1;
  if (style & MB_DEFBUTTON3) def = 2;
  def = std::min(def, n - 1);
  ShowWindow(box, SW_SHOW);
  SetFocus(kids[static_cast<std::size_t>(def)]);

  int result = 0;
  MSG m;
  for (;;) {
    auto it = boxes().find(box.id);
    if (it == boxes().end() || !IsWindow(box)) break;
    if (it->second.result != 0) { result = it->second.result; break; }
    if (!GetMessageA(m)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // left for the outer loop
      break;
    }
    DispatchMessageA(m);
  }
  if (owner_enabled) EnableWindow(owner, true);
  if (IsWindow(box)) DestroyWindow(box);
  boxes().erase(box.id);
  DeleteObject(b.font);
  if (was_active && IsWindow(was_active)) SetActiveWindow(was_active);
  return result;
}

bool detail::message_box_controls(HWND box, std::string& out) {
  auto it = boxes().find(box.id);
  if (it == boxes().end()) return false;
  out += "text " + quoted(it->second.text) + "\n";
  for (int id : it->second.buttons) out += "button id=" + std::to_string(id) + " text=" + quoted(label(id)) + "\n";
  return true;
}

std::string message_box_text(HWND box) {
  auto it = boxes().find(box.id);
  return it == boxes().end() ? std::string() : it->second.text;
}

UINT message_box_style(HWND box) {
  auto it = boxes().find(box.id);
  return it == boxes().end() ? 0 : it->second.style;
}

}  // namespace vk::win
