// What the controls share: registration, notifications, colours and the
// drawing pieces.
#include <algorithm>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_scroll.hpp"

namespace vk::win::detail {

void register_control_classes() {
  register_button_classes();
  register_edit_class();
  register_list_classes();
  register_updown_class();
  register_range_classes();
}

void notify_command(HWND control, int code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), static_cast<LPARAM>(control.id));
}

HBRUSH control_colours(HWND control, HDC dc, UINT message) {
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const COLORREF back = GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE);
  const COLORREF text = GetSysColor(message == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  HBRUSH brush;
  const HWND parent = GetParent(control);
  if (parent) {
    const LRESULT answer = SendMessageA(parent, message, static_cast<WPARAM>(dc.id), static_cast<LPARAM>(control.id));
    brush = HBRUSH{static_cast<std::uint32_t>(answer)};
    if (brush && GetObjectType(brush) != OBJ_BRUSH) brush = {};
  }
  if (brush) return brush;
  // No answer: the defaults, whatever the parent left on the context.
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  return GetStockObject(field ? WHITE_BRUSH : LTGRAY_BRUSH);
}

bool title_message(HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
  Window* win = window(h);
  if (win == nullptr) return false;
  switch (msg) {
    case WM_SETTEXT:
      if (l != 0) win->title = reinterpret_cast<const char*>(l);
      InvalidateRect(h, nullptr, true);
      result = 1;
      return true;
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(l);
      const std::size_t room = static_cast<std::size_t>(w);
      if (out == nullptr || room == 0) { result = 0; return true; }
      const std::size_t n = std::min(room - 1, win->title.size());
      std::copy_n(win->title.data(), n, out);
      out[n] = '\0';
      result = static_cast<LRESULT>(n);
      return true;
    }
    case WM_GETTEXTLENGTH:
      result = static_cast<LRESULT>(win->title.size());
      return true;
    default:
      return false;
  }
}

HFONT font_or_default(HFONT font) {
  return font && GetObjectType(font) == OBJ_FONT ? font : GetStockObject(SYSTEM_FONT);
}

void draw_child_border(HWND control) {
  Window* w = window(control);
  if (w == nullptr || !(w->style & WS_CHILD) || !(w->style & WS_BORDER) || !w->parent) return;
  HDC dc = GetDC(w->parent);
  const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, w->rect, frame);
  DeleteObject(frame);
  ReleaseDC(w->parent, dc);
}

void fill_solid(HDC dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, r, b);
  DeleteObject(b);
}

namespace {
// Two colours on the top-left and bottom-right sides of a 1-pixel frame.
void frame2(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  fill_solid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  fill_solid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  fill_solid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  fill_solid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}
RECT inset(const RECT& r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }
constexpr COLORREF kWhite = RGB(255, 255, 255), kLight = RGB(192, 192, 192), kShadow = RGB(128, 128, 128),
                   kBlack = RGB(0, 0, 0);
}  // namespace

void draw_raised_edge(HDC dc, const RECT& r) {
  frame2(dc, r, kWhite, kBlack);
  frame2(dc, inset(r, 1), kLight, kShadow);
}

void draw_pushed_edge(HDC dc, const RECT& r) {
  frame2(dc, r, kBlack, kBlack);
  frame2(dc, inset(r, 1), kShadow, kShadow);
}

void draw_sunken_edge(HDC dc, const RECT& r) {
  frame2(dc, r, kShadow, kWhite);
  frame2(dc, inset(r, 1), kBlack, kLight);
}

void draw_focus_rect(HDC dc, const RECT& r) {
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  const HPEN pen = CreatePen(PS_DOT, 1, 0);
  const HGDIOBJ old_pen = SelectObject(dc, pen);
  const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int old_mix = SetROP2(dc, R2_NOT);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SetROP2(dc, old_mix);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

Label strip_mnemonic(std::string_view text) {
  Label out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.mnemonic < 0) out.mnemonic = static_cast<int>(out.text.size());
    }
    out.text += text[i];
  }
  return out;
}

void draw_label(HDC dc, std::string_view text, RECT rect, UINT format, bool prefix) {
  if (!prefix) {
    DrawTextA(dc, text, rect, format);
    return;
  }
  const Label l = strip_mnemonic(text);
  DrawTextA(dc, l.text, rect, format);
  if (l.mnemonic < 0) return;
  // The underline: only where the label stands on one line.
  RECT calc = rect;
  const int height = DrawTextA(dc, l.text, calc, format | DT_CALCRECT);
  TEXTMETRIC tm;
  GetTextMetricsA(dc, tm);
  if (!(format & DT_SINGLELINE) && height > tm.tmHeight) return;
  SIZE before, full, ch;
  GetTextExtentPoint32A(dc, std::string_view(l.text).substr(0, static_cast<std::size_t>(l.mnemonic)), before);
  GetTextExtentPoint32A(dc, l.text, full);
  GetTextExtentPoint32A(dc, std::string_view(l.text).substr(static_cast<std::size_t>(l.mnemonic), 1), ch);
  const int width = rect.right - rect.left;
  int x = rect.left;
  if (format & DT_CENTER) x = rect.left + (width - full.cx) / 2;
  else if (format & DT_RIGHT) x = rect.right - full.cx;
  int y = rect.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) y = rect.bottom - tm.tmHeight;
    else if (format & DT_VCENTER) y = rect.top + (rect.bottom - rect.top - tm.tmHeight) / 2;
  }
  const int base = y + tm.tmAscent + 1;
  RECT line{x + before.cx, base, x + before.cx + ch.cx, base + 1};
  if (!(format & DT_NOCLIP)) {
    line.left = std::max(line.left, rect.left);
    line.right = std::min(line.right, rect.right);
  }
  // The underline takes the text colour (as the glyphs do).
  const COLORREF colour = SetTextColor(dc, 0);
  SetTextColor(dc, colour);
  fill_solid(dc, line, colour);
}

}  // namespace vk::win::detail
