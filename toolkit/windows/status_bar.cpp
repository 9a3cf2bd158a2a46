#include "toolkit/windows/status_bar.hpp"

#include <algorithm>
#include <cstdio>

#include "base/clock.hpp"
#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

StatusBarPntData g_bar;

// The default width of a kind in character widths; the minute clocks and
// the seconds clock start their timers.
int default_width(int kind, HWND window, int cw, int& timer) {
  timer = 0;
  switch (kind) {
    case 1: case 2: case 3: return 7 * cw;
    case 4: timer = 1; return 7 * cw;
    case 5: timer = 1; return 10 * cw;
    case 6: timer = 2; return 10 * cw;
    case 7: return 12 * cw;
    case 8: case 9: return 14 * cw;
    case 10: return 17 * cw;
    case 11: timer = 1; return 22 * cw;
    case 14: case 15: return 10 * cw;
    default: (void)window; return 0;
  }
}

HWND bar_window(HWND window) {
  if (window) return window;
  return get_main_hwnd();
}

bool shows_bar(HWND window) {
  const WindowData* r = FindWindowData(window);
  return r != nullptr && r->status_bar && g_bar.field_count > 0;
}

void fill(HDC dc, RECT r, HBRUSH b) {
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, r, b);
}

std::string lock_word(int kind) {
  static const struct { int vk; const char* word; } locks[] = {{VK_NUMLOCK, "NUM"}, {VK_CAPITAL, "CAPS"}, {VK_SCROLL, "SCRL"}};
  const auto& l = locks[kind - 1];
  return (GetKeyState(l.vk) & 1) ? l.word : "";
}

void draw_text(HDC dc, const RECT& r, int x, int y, const std::string& text) {
  ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, text);
}

}  // namespace

StatusBarPntData& status_bar_data() { return g_bar; }
void reset_status_bar() { g_bar = StatusBarPntData{}; }

void SetDateTime(StatusField& f) {
  SYSTEMTIME t;
  GetLocalTime(t);
  const std::string month(MonthText(t.month)), day(DayText(t.day_of_week));
  char s[64];
  switch (f.kind) {
    case 4: std::snprintf(s, sizeof s, "%2d:%2.2d", t.hour, t.minute); break;
    case 5:
      // A 12-hour clock reads 12 for the hour of midnight and of noon.
      std::snprintf(s, sizeof s, "%2d:%2.2d %2s", t.hour % 12 == 0 ? 12 : t.hour % 12, t.minute, t.hour >= 12 ? "PM" : "AM");
      break;
    case 6: std::snprintf(s, sizeof s, "%2.2d:%2.2d:%2.2d", t.hour, t.minute, t.second); break;
    case 7: std::snprintf(s, sizeof s, "%2.2d-%2.2d-%4d", t.month, t.day, t.year); break;
    case 8: std::snprintf(s, sizeof s, "%3s %2d, %4d", month.c_str(), t.day, t.year); break;
    case 9: std::snprintf(s, sizeof s, "%2d %3s %4d", t.day, month.c_str(), t.year); break;
    case 10: std::snprintf(s, sizeof s, "%3s %2d %3s %4d", day.c_str(), t.day, month.c_str(), t.year); break;
    case 11:
      std::snprintf(s, sizeof s, "%2d:%2.2d   %3s %2d, %4d", t.hour, t.minute, month.c_str(), t.day, t.year);
      break;
    default: return;
  }
  f.text = s;
}

void c_set_status_bar(float width, int kind, std::string_view text, int index, std::uint32_t font, int* stat) {
  InitStat(stat);
  if (index < 0 || index > 9) return;
  if (font != 0) c_set_status_font(font, {});
  StatusField& f = g_bar.fields[static_cast<std::size_t>(index)];
  f.width = width;
  f.kind = kind;
  std::string t(rtrim(text.substr(0, std::min<std::size_t>(text.size(), 255))));
  f.text = t;
  switch (kind) {
    case 1: g_bar.num_field = index; break;
    case 2: g_bar.caps_field = index; break;
    case 3: g_bar.scrl_field = index; break;
    case 6: g_bar.seconds_field = index; break;
    case 13: g_bar.menu_help_field = index; break;
    case 14: g_bar.line_field = index; break;
    case 15: g_bar.column_field = index; break;
    default: break;
  }
  g_bar.field_count = std::max(g_bar.field_count, index + 1);
}

void InitStatusBar(HWND window) {
  const WindowData* r = FindWindowData(window);
  if (r == nullptr || !r->status_bar) return;
  g_bar.window = window.id;
  g_bar.border = GetSystemMetrics(SM_CYBORDER);
  g_bar.gap = 10 * g_bar.border;
  if (g_bar.font == 0) g_bar.font = GetStockObject(SYSTEM_FONT).id;
  set_menu_help_listener([](HWND w) { PaintStatusBarOnly(w); });
  SetStatusBarHeight(window);
  SetStatusBarSize(window);
}

void c_set_status_font(std::uint32_t font, HWND window) {
  g_bar.font = font;
  SetStatusBarHeight(bar_window(window));
}

void SetStatusBarHeight(HWND) {
  const HDC dc = GetDC({});
  const HGDIOBJ old = SelectObject(dc, HGDIOBJ{g_bar.font ? g_bar.font : GetStockObject(SYSTEM_FONT).id});
  TEXTMETRIC tm;
  if (GetTextMetricsA(dc, tm)) {
    g_bar.height = tm.tmHeight + tm.tmExternalLeading + 6 * g_bar.border;
    g_bar.char_width = tm.tmAveCharWidth;
  }
  if (old) SelectObject(dc, old);
  ReleaseDC({}, dc);
}

void SetStatusBarSize(HWND window) {
  RECT c;
  if (!GetClientRect(window, c)) return;
  const int b = g_bar.border;
  g_bar.bar_width = c.right - c.left;
  // Each field's portion is of the whole shared space; what is left
  // shrinks as the fields take theirs.
  const float shared = static_cast<float>(g_bar.bar_width - (g_bar.gap + 2 * b) * g_bar.field_count);
  float space = shared;
  int x = c.left + g_bar.gap;
  for (int i = 0; i < g_bar.field_count; ++i) {
    StatusField& f = g_bar.fields[static_cast<std::size_t>(i)];
    // The portion is formed in single precision, as the space is held:
    // 1220 x 0.7 gives 854 there, where double precision would truncate
    // 853.99998 to 853.
    const float portion = shared * f.width;
    int w = trunc_sat(static_cast<double>(portion));
    if (f.kind == 0) continue;
    int timer = 0;
    const int def = f.kind == 20 ? [&] {
      RECT wr;
      return f.window && GetWindowRect(HWND{f.window}, wr) ? wr.right - wr.left : 0;
    }() : default_width(f.kind, window, g_bar.char_width, timer);
    if (timer == 1) StartMinuteTimer(window);
    if (timer == 2) StartSecondTimer(window);
    if (w == 0) w = def;
    // The last field, and one that would leave less than a gap, takes
    // what is left.
    if (space - static_cast<float>(w) < static_cast<float>(g_bar.gap) || (w == 0 && i == g_bar.field_count - 1))
      w = trunc_sat(static_cast<double>(space));
    f.left = x;
    f.pixel_width = w;
    space -= static_cast<float>(w);
    x += w + g_bar.gap;
  }
}

void StartMinuteTimer(HWND window) {
  if (g_bar.minute_timer) return;
  g_bar.minute_timer = true;
  SYSTEMTIME t;
  GetLocalTime(t);
  // Fires at the next full minute, to the millisecond.
  SetTimer(window, 3, static_cast<UINT>(60000 - 1000 * t.second - t.milliseconds));
}
void KillMinuteTimer(HWND window) {
  KillTimer(window, 3);
  KillTimer(window, 4);
  g_bar.minute_timer = false;
}
void StartSecondTimer(HWND window) {
  if (g_bar.second_timer) return;
  g_bar.second_timer = true;
  SYSTEMTIME t;
  GetLocalTime(t);
  SetTimer(window, 1, static_cast<UINT>(1000 - t.milliseconds));
}
void KillSecondTimer(HWND window) {
  KillTimer(window, 1);
  KillTimer(window, 2);
  g_bar.second_timer = false;
}

int status_bar_height(HWND window) { return shows_bar(window) ? g_bar.height : 0; }

void PaintStatusBar(HWND window, HDC dc) {
  if (!shows_bar(window)) return;
  RECT c;
  GetClientRect(window, c);
  const int b = g_bar.border;
  const RECT R{c.left, c.bottom - g_bar.height, c.right, c.bottom};
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  const HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_3DSHADOW));
  const HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_3DHILIGHT));
  const HBRUSH text = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
  fill(dc, RECT{R.left, R.top, R.right, R.top + b}, light);
  fill(dc, RECT{R.left, R.top + b, R.right, R.top + 3 * b}, face);
  fill(dc, RECT{R.left, R.bottom - b, R.right, R.bottom}, face);
  const HGDIOBJ old_font = SelectObject(dc, HGDIOBJ{g_bar.font ? g_bar.font : GetStockObject(SYSTEM_FONT).id});
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  const std::string* help = MenuHelpText();
  if (help != nullptr && g_bar.menu_help_field == 0) {
    draw_text(dc, RECT{R.left, R.top + 2 * b, R.right, R.bottom}, R.left + 2 * b, R.top + 3 * b, *help);
  } else if (g_bar.field_count == 0) {
    fill(dc, RECT{R.left, R.top + 2 * b, R.right, R.bottom}, face);
  } else {
    fill(dc, RECT{R.left, R.top + 2 * b, g_bar.gap, R.bottom}, face);
    int last = -1;
    for (int i = 0; i < g_bar.field_count; ++i)
      if (g_bar.fields[static_cast<std::size_t>(i)].kind != 0) last = i;
    for (int i = 0; i < g_bar.field_count; ++i) {
      StatusField& f = g_bar.fields[static_cast<std::size_t>(i)];
      if (f.kind == 0) continue;
      const int x = f.left, w = f.pixel_width;
      fill(dc, RECT{x, R.top + 3 * b, x + b, R.bottom - b}, shadow);
      fill(dc, RECT{x + b, R.top + 3 * b, x + b + w, R.top + 4 * b}, shadow);
      const RECT tr{x + b, R.top + 4 * b, x + b + w, R.bottom - 2 * b};
      if (f.kind >= 1 && f.kind <= 3) f.text = lock_word(f.kind);
      else if (f.kind == 6) { g_bar.seconds_rect = tr; SetDateTime(f); }
      else if (f.kind >= 4 && f.kind <= 11) SetDateTime(f);
      else if (f.kind == 13) f.text = help != nullptr ? help->substr(0, std::min<std::size_t>(help->size(), 256)) : "";
      else if (f.kind == 20 && f.window) {
        MoveWindow(HWND{f.window}, x + 3 * b, R.top + 4 * b, w, R.bottom - 2 * b - (R.top + 4 * b), false);
        ShowWindow(HWND{f.window}, SW_SHOW);
      }
      draw_text(dc, tr, x + 3 * b, R.top + 4 * b, f.text);
      fill(dc, RECT{x + b, R.bottom - 2 * b, x + b + w, R.bottom - b}, light);
      fill(dc, RECT{x + b + w, R.top + 3 * b, x + 2 * b + w, R.bottom - b}, light);
      fill(dc, RECT{x + 2 * b + w, R.top + 2 * b, i == last ? R.right : x + 2 * b + w + g_bar.gap, R.bottom}, face);
    }
  }
  if (old_font) SelectObject(dc, old_font);
  for (HBRUSH br : {face, shadow, light, text}) DeleteObject(br);
}

void PaintStatusBarOnly(HWND window) {
  if (!shows_bar(window)) return;
  const HDC dc = GetDC(window);
  PaintStatusBar(window, dc);
  ReleaseDC(window, dc);
}

void status_bar_timer(HWND window, unsigned id) {
  switch (id) {
    case 1:
      KillTimer(window, 1);
      SetTimer(window, 2, 1000);
      [[fallthrough]];
    case 2: {
      if (MenuHelpText() != nullptr) return;  // the help text covers the clock
      StatusField& f = g_bar.fields[static_cast<std::size_t>(g_bar.seconds_field)];
      if (f.kind != 6 || !shows_bar(window)) return;
      SetDateTime(f);
      const HDC dc = GetDC(window);
      const HGDIOBJ old = SelectObject(dc, HGDIOBJ{g_bar.font ? g_bar.font : GetStockObject(SYSTEM_FONT).id});
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      draw_text(dc, g_bar.seconds_rect, g_bar.seconds_rect.left + 2 * g_bar.border, g_bar.seconds_rect.top, f.text);
      if (old) SelectObject(dc, old);
      ReleaseDC(window, dc);
      return;
    }
    case 3:
      KillTimer(window, 3);
      SetTimer(window, 4, 60000);
      [[fallthrough]];
    case 4:
      PaintStatusBarOnly(window);
      return;
    default:
      return;
  }
}

void update_status_bar(HWND window, int* stat) {
  InitStat(stat);
  if (window && FindWindowData(window) == nullptr) {
    TesselStat2(stat, "Invalid window parameter in update_status_bar");
    return;
  }
  const HWND w = bar_window(window);
  const WindowData* r = FindWindowData(w);
  if (r == nullptr || !r->status_bar) return;
  g_bar.window = w.id;
  KillSecondTimer(w);
  KillMinuteTimer(w);
  SetStatusBarSize(w);
  if (r->paint_state & 0x1) {
    RECT c;
    GetClientRect(w, c);
    const RECT strip{c.left, c.bottom - g_bar.height, c.right, c.bottom};
    InvalidateRect(w, &strip, false);
    FindWindowData(w)->paint_state |= 0x2;
  } else {
    PaintStatusBarOnly(w);
  }
}

void set_status_position(int line, int column) {
  char s[32];
  bool changed = false;
  if (g_bar.line_field > 0 || g_bar.fields[0].kind == 14) {
    std::snprintf(s, sizeof s, "ln %-6d", line);
    g_bar.fields[static_cast<std::size_t>(g_bar.line_field)].text = s;
    changed = true;
  }
  if (g_bar.column_field > 0 || g_bar.fields[0].kind == 15) {
    std::snprintf(s, sizeof s, "col %-4d", column);
    g_bar.fields[static_cast<std::size_t>(g_bar.column_field)].text = s;
    changed = true;
  }
  if (changed) PaintStatusBarOnly(get_main_hwnd());
}


namespace {
// Its height below a window's drawing area (window_record.hpp).
[[maybe_unused]] const bool kAreaHooks = (window_area_hooks().status_bar_height = status_bar_height, true);
}  // namespace

}  // namespace vk::ts
