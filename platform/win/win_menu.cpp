// Menus in use: the menu bar in a top-level window's non-client strip,
// pop-up menus as windows of their own, the modal loop that tracks them,
// and accelerator tables.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/win/win_menu_internal.hpp"

namespace vk::win {

namespace detail {

namespace {

constexpr const char* kPopupClass = "TesselMenuPopup";
constexpr int kBarHeight = 20;   // the strip win_core reserves (SM_CYMENU)
constexpr int kBarPad = 7;       // blank on each side of a bar item's text
constexpr int kBorder = 3;       // a pop-up's frame
constexpr int kItemExtra = 6;    // a pop-up item is the line height and this
constexpr int kSeparator = 9;
constexpr int kCheckColumn = 18, kArrowColumn = 18, kAccelGap = 20;

struct AccelTable {
  std::vector<ACCEL> entries;
};

// One open pop-up menu.
struct Level {
  HMENU menu;
  HWND window;
  int selected = -1;
  std::vector<RECT> items;  // the pop-up window's client coordinates
  int accel_x = 0;
};

struct Track {
  HWND owner;              // told of highlights, gets the command
  HMENU bar;               // tracking a window's bar; null for a pop-up menu
  int bar_selected = -1;
  std::vector<Level> levels;
  UINT flags = 0;          // TPM_ flags of a pop-up menu
  bool notify = true;
  bool done = false, picked = false;
  UINT command = 0;
  HWND old_capture;
};

struct BarStore {
  HBITMAP bitmap;
  int width = 0;
};

struct MenuState {
  HandleTable<AccelTable> accels;
  Track* track = nullptr;
  HWND alt_window;  // Alt went down here and no other key since
  std::map<std::uint32_t, BarStore> bars;
};
MenuState* g_menus = nullptr;
MenuState& S() {
  if (g_menus == nullptr) g_menus = new MenuState;
  return *g_menus;
}

Menu* record(HMENU m) { return P().menus.get(m.id); }

// An item's text as shown: `&x` marks the mnemonic x, `&&` is one `&`, and
// a tab starts the accelerator column.
struct Label {
  std::string text;
  int mnemonic = -1;  // index into text
  std::string accel;
};
Label label_of(std::string_view raw) {
  Label l;
  std::string_view caption = raw;
  const std::size_t tab = raw.find('\t');
  if (tab != std::string_view::npos) {
    caption = raw.substr(0, tab);
    l.accel = std::string(raw.substr(tab + 1));
  }
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      l.text += caption[i];
    } else if (i + 1 < caption.size()) {
      if (caption[i + 1] == '&') {
        l.text += '&';
      } else if (l.mnemonic < 0) {
        l.mnemonic = static_cast<int>(l.text.size());
        l.text += caption[i + 1];
      } else {
        l.text += caption[i + 1];
      }
      ++i;
    }
  }
  return l;
}
int mnemonic_of(const MenuItem& item) {
  if (item.flags & MF_SEPARATOR) return 0;
  const Label l = label_of(item.text);
  return l.mnemonic < 0 ? 0 : std::toupper(static_cast<unsigned char>(l.text[static_cast<std::size_t>(l.mnemonic)]));
}
bool enabled(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0; }

HFONT menu_font() { return GetStockObject(DEFAULT_GUI_FONT); }

// The screen's context with the menu font, for measuring.
struct Measure {
  HDC dc;
  TEXTMETRIC tm;
  Measure() : dc(GetDC({})) {
    SelectObject(dc, menu_font());
    GetTextMetricsA(dc, tm);
  }
  ~Measure() { ReleaseDC({}, dc); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int width(std::string_view s) const {
    SIZE size;
    GetTextExtentPoint32A(dc, s, size);
    return size.cx;
  }
};

void fill(HDC dc, const RECT& r, COLORREF colour) {
  const HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, r, b);
  DeleteObject(b);
}

void draw_label(HDC dc, int x, int y, std::string_view text, int mnemonic, COLORREF colour) {
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  ExtTextOutA(dc, x, y, 0, nullptr, text);
  if (mnemonic < 0) return;
  SIZE before, through;
  GetTextExtentPoint32A(dc, text.substr(0, static_cast<std::size_t>(mnemonic)), before);
  GetTextExtentPoint32A(dc, text.substr(0, static_cast<std::size_t>(mnemonic) + 1), through);
  TEXTMETRIC tm;
  GetTextMetricsA(dc, tm);
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x + before.cx, y + tm.tmAscent + 1, nullptr);
  LineTo(dc, x + through.cx, y + tm.tmAscent + 1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// ---- the bar ------------------------------------------------------------------------

// Bar items from the window's top-left corner (the bar spans y 0..20).
std::vector<RECT> bar_items(HMENU bar) {
  std::vector<RECT> out;
  const Menu* m = record(bar);
  if (m == nullptr) return out;
  Measure s;
  int x = 0;
  for (const MenuItem& item : m->items) {
    const int w = (item.flags & MF_SEPARATOR) ? 2 * kBarPad : s.width(label_of(item.text).text) + 2 * kBarPad;
    out.push_back(RECT{x, 0, x + w, kBarHeight});
    x += w;
  }
  return out;
}

// The bar item under a screen point of the window, -1 for none.
int bar_item_at(HWND top, HMENU bar, POINT screen) {
  const Window* w = window(top);
  if (w == nullptr || screen.y < w->rect.top || screen.y >= w->rect.top + kBarHeight || screen.x < w->rect.left ||
      screen.x >= w->rect.right)
    return -1;
  const std::vector<RECT> items = bar_items(bar);
  const Menu* m = record(bar);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (screen.x - w->rect.left >= items[i].left && screen.x - w->rect.left < items[i].right &&
        !(m->items[i].flags & MF_SEPARATOR))
      return static_cast<int>(i);
  return -1;
}

// ---- pop-up windows ---------------------------------------------------------------------

Level layout(HMENU menu, int& width, int& height) {
  Level lv;
  lv.menu = menu;
  const Menu* m = record(menu);
  Measure s;
  int text_w = 0, accel_w = 0;
  if (m != nullptr)
    for (const MenuItem& item : m->items) {
      if (item.flags & MF_SEPARATOR) continue;
      const Label l = label_of(item.text);
      text_w = std::max(text_w, s.width(l.text));
      accel_w = std::max(accel_w, s.width(l.accel));
    }
  lv.accel_x = kBorder + kCheckColumn + text_w + kAccelGap;
  width = kBorder + kCheckColumn + text_w + (accel_w > 0 ? kAccelGap + accel_w : 0) + kArrowColumn + kBorder;
  int y = kBorder;
  if (m != nullptr)
    for (const MenuItem& item : m->items) {
      const int h = (item.flags & MF_SEPARATOR) ? kSeparator : s.tm.tmHeight + kItemExtra;
      lv.items.push_back(RECT{kBorder, y, width - kBorder, y + h});
      y += h;
    }
  height = y + kBorder;
  return lv;
}

const Level* level_of_window(HWND h) {
  if (S().track == nullptr) return nullptr;
  for (const Level& lv : S().track->levels)
    if (lv.window == h) return &lv;
  return nullptr;
}

void paint_popup(HWND h, HDC dc) {
  const Level* lv = level_of_window(h);
  RECT c;
  GetClientRect(h, c);
  fill(dc, c, GetSysColor(COLOR_BTNFACE));
  // A raised frame: light top and left, dark bottom and right.
  fill(dc, RECT{0, 0, c.right, 1}, GetSysColor(COLOR_3DHILIGHT));
  fill(dc, RECT{0, 0, 1, c.bottom}, GetSysColor(COLOR_3DHILIGHT));
  fill(dc, RECT{1, c.bottom - 2, c.right, c.bottom - 1}, GetSysColor(COLOR_3DSHADOW));
  fill(dc, RECT{c.right - 2, 1, c.right - 1, c.bottom}, GetSysColor(COLOR_3DSHADOW));
  fill(dc, RECT{0, c.bottom - 1, c.right, c.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  fill(dc, RECT{c.right - 1, 0, c.right, c.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  const Menu* m = lv ? record(lv->menu) : nullptr;
  if (m == nullptr) return;
  SelectObject(dc, menu_font());
  for (std::size_t i = 0; i < lv->items.size() && i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    const RECT r = lv->items[i];
    if (item.flags & MF_SEPARATOR) {
      const int mid = (r.top + r.bottom) / 2 - 1;
      fill(dc, RECT{r.left + 1, mid, r.right - 1, mid + 1}, GetSysColor(COLOR_3DSHADOW));
      fill(dc, RECT{r.left + 1, mid + 1, r.right - 1, mid + 2}, GetSysColor(COLOR_3DHILIGHT));
      continue;
    }
    const bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    COLORREF colour = grey ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
    if (static_cast<int>(i) == lv->selected) {
      fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      if (!grey) colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const Label l = label_of(item.text);
    const int y = r.top + kItemExtra / 2;
    draw_label(dc, r.left + kCheckColumn, y, l.text, l.mnemonic, colour);
    if (!l.accel.empty()) draw_label(dc, lv->accel_x, y, l.accel, -1, colour);
    const int cy = (r.top + r.bottom) / 2;
    if (item.flags & MF_CHECKED) {
      const HPEN pen = CreatePen(PS_SOLID, 1, colour);
      const HGDIOBJ old = SelectObject(dc, pen);
      for (int d = 0; d < 2; ++d) {
        const POINT tick[3] = {{r.left + 5, cy - 1 + d}, {r.left + 8, cy + 2 + d}, {r.left + 13, cy - 3 + d}};
        Polyline(dc, tick, 3);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    if (item.flags & MF_POPUP) {
      const HBRUSH b = CreateSolidBrush(colour);
      const HPEN pen = CreatePen(PS_SOLID, 1, colour);
      const HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
      const POINT arrow[3] = {{r.right - 11, cy - 4}, {r.right - 7, cy}, {r.right - 11, cy + 4}};
      Polygon(dc, arrow, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
      DeleteObject(pen);
    }
  }
}

LRESULT popup_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(h, ps);
      paint_popup(h, dc);
      EndPaint(h, ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

void ensure_popup_class() {
  if (GetClassInfoA(kPopupClass, nullptr)) return;
  WNDCLASS c;
  c.lpszClassName = kPopupClass;
  c.lpfnWndProc = popup_proc;
  RegisterClassA(c);
}

// Keeps a w x h rectangle at (x, y) on the screen.
POINT on_screen(int x, int y, int w, int h) {
  const SIZE s = P().screen;
  x = std::max(0, std::min(x, s.cx - w));
  y = std::max(0, std::min(y, s.cy - h));
  return POINT{x, y};
}

// ---- tracking ------------------------------------------------------------------------------

void notify_item(Track& t, HMENU menu, int pos, bool mouse) {
  const Menu* m = record(menu);
  if (!t.notify || m == nullptr || pos < 0 || pos >= static_cast<int>(m->items.size())) return;
  const MenuItem& item = m->items[static_cast<std::size_t>(pos)];
  const UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP)) | MF_HILITE |
                     (mouse ? MF_MOUSESELECT : 0);
  const UINT low = (item.flags & MF_POPUP) ? static_cast<UINT>(pos) : static_cast<UINT>(item.id);
  SendMessageA(t.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<int>(low), static_cast<int>(flags)), menu.id);
}

void close_levels(Track& t, std::size_t from) {
  while (t.levels.size() > from) {
    const HWND w = t.levels.back().window;
    t.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

const MenuItem* item_at(HMENU menu, int pos) {
  const Menu* m = record(menu);
  if (m == nullptr || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
  return &m->items[static_cast<std::size_t>(pos)];
}

void select_in_level(Track& t, std::size_t level, int pos, bool mouse) {
  Level& lv = t.levels[level];
  if (lv.selected == pos) return;
  close_levels(t, level + 1);
  Level& same = t.levels[level];
  same.selected = pos;
  InvalidateRect(same.window, nullptr, false);
  notify_item(t, same.menu, pos, mouse);
}

void select_bar(Track& t, int pos, bool mouse) {
  close_levels(t, 0);
  t.bar_selected = pos;
  draw_menu_bar(t.owner);
  notify_item(t, t.bar, pos, mouse);
}

// Opens a submenu at (x, y); the place is kept on the screen by the caller.
bool open_level(Track& t, HMENU sub, int parent_position, POINT at, bool select_first) {
  if (t.notify) SendMessageA(t.owner, WM_INITMENUPOPUP, sub.id, MAKELPARAM(parent_position, 0));
  if (t.done || !IsMenu(sub) || GetMenuItemCount(sub) <= 0 || !IsWindow(t.owner)) return false;
  int w = 0, h = 0;
  Level lv = layout(sub, w, h);
  ensure_popup_class();
  lv.window = CreateWindowExA(0, kPopupClass, "", WS_POPUP | WS_DISABLED, at.x, at.y, w, h, top_level(t.owner), {});
  if (!lv.window) return false;
  t.levels.push_back(std::move(lv));
  ShowWindow(t.levels.back().window, SW_SHOW);  // disabled: it never takes the activation
  if (select_first) {
    const Menu* m = record(sub);
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (!(m->items[i].flags & MF_SEPARATOR)) {
        select_in_level(t, t.levels.size() - 1, static_cast<int>(i), false);
        break;
      }
  }
  return true;
}

// Size of a menu's pop-up before it opens.
SIZE popup_size(HMENU menu) {
  int w = 0, h = 0;
  layout(menu, w, h);
  return SIZE{w, h};
}

bool open_bar_popup(Track& t, bool select_first) {
  const MenuItem* item = item_at(t.bar, t.bar_selected);
  if (item == nullptr || !(item->flags & MF_POPUP) || !enabled(*item)) return false;
  const HMENU sub{static_cast<std::uint32_t>(item->id)};
  const Window* w = window(top_level(t.owner));
  const std::vector<RECT> items = bar_items(t.bar);
  if (w == nullptr || t.bar_selected >= static_cast<int>(items.size())) return false;
  const SIZE s = popup_size(sub);
  int x = w->rect.left + items[static_cast<std::size_t>(t.bar_selected)].left;
  int y = w->rect.top + kBarHeight;
  if (y + s.cy > P().screen.cy) y = w->rect.top - s.cy;  // no room below: above the bar
  const POINT at = on_screen(x, y, s.cx, s.cy);
  return open_level(t, sub, t.bar_selected, at, select_first);
}

bool open_sub_popup(Track& t, std::size_t level, bool select_first) {
  const Level& lv = t.levels[level];
  const MenuItem* item = item_at(lv.menu, lv.selected);
  if (item == nullptr || !(item->flags & MF_POPUP) || !enabled(*item) || t.levels.size() > level + 1) return false;
  const HMENU sub{static_cast<std::uint32_t>(item->id)};
  RECT pr;
  GetWindowRect(lv.window, pr);
  const RECT r = lv.items[static_cast<std::size_t>(lv.selected)];
  const SIZE s = popup_size(sub);
  int x = pr.right - kBorder;
  if (x + s.cx > P().screen.cx) x = pr.left - s.cx + kBorder;  // no room on the right: the left
  const POINT at = on_screen(x, pr.top + r.top - kBorder, s.cx, s.cy);
  return open_level(t, sub, lv.selected, at, select_first);
}

void pick(Track& t, const MenuItem& item) {
  t.picked = true;
  t.command = static_cast<UINT>(item.id);
  t.done = true;
}

// Return, a mnemonic or a click on the selected item of a level.
void activate_level(Track& t, std::size_t level, bool mouse) {
  const Level& lv = t.levels[level];
  const MenuItem* item = item_at(lv.menu, lv.selected);
  if (item == nullptr || !enabled(*item)) return;
  if (item->flags & MF_POPUP) {
    if (t.levels.size() > level + 1) {
      if (!mouse && t.levels[level + 1].selected < 0) {
        const Menu* m = record(t.levels[level + 1].menu);
        for (std::size_t i = 0; m && i < m->items.size(); ++i)
          if (!(m->items[i].flags & MF_SEPARATOR)) {
            select_in_level(t, level + 1, static_cast<int>(i), false);
            break;
          }
      }
      return;
    }
    open_sub_popup(t, level, !mouse);
    return;
  }
  pick(t, *item);
}

void activate_bar(Track& t, bool mouse) {
  const MenuItem* item = item_at(t.bar, t.bar_selected);
  if (item == nullptr || !enabled(*item)) return;
  if (item->flags & MF_POPUP) {
    if (t.levels.empty()) open_bar_popup(t, !mouse);
    return;
  }
  pick(t, *item);
}

int step(const Menu& m, int from, int direction) {
  const int n = static_cast<int>(m.items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : ((i + direction) % n + n) % n;
    if (!(m.items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR)) return i;
  }
  return -1;
}

void move_bar(Track& t, int direction) {
  const Menu* m = record(t.bar);
  if (m == nullptr) return;
  const bool was_open = !t.levels.empty();
  const int to = step(*m, t.bar_selected, direction);
  if (to < 0) return;
  select_bar(t, to, false);
  if (was_open) open_bar_popup(t, true);
}

void mnemonic(Track& t, int c) {
  c = std::toupper(c & 0xFF);
  const bool in_bar = t.levels.empty();
  if (in_bar && !t.bar) return;
  const HMENU menu = in_bar ? t.bar : t.levels.back().menu;
  const Menu* m = record(menu);
  if (m == nullptr) return;
  std::vector<int> hits;
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (mnemonic_of(m->items[i]) == c && c != 0) hits.push_back(static_cast<int>(i));
  if (hits.empty()) {
    MessageBeep(0);
    return;
  }
  const int current = in_bar ? t.bar_selected : t.levels.back().selected;
  int to = hits.front();
  for (int h : hits)
    if (h > current) { to = h; break; }
  if (in_bar) select_bar(t, to, false);
  else select_in_level(t, t.levels.size() - 1, to, false);
  if (hits.size() == 1) {
    if (in_bar) activate_bar(t, false);
    else activate_level(t, t.levels.size() - 1, false);
  }
}

void escape(Track& t) {
  if (t.levels.size() > 1) {
    close_levels(t, t.levels.size() - 1);
    notify_item(t, t.levels.back().menu, t.levels.back().selected, false);
  } else if (t.levels.size() == 1 && t.bar) {
    close_levels(t, 0);
    notify_item(t, t.bar, t.bar_selected, false);
  } else {
    t.done = true;
  }
}

// The message a key-down was translated into (the script posts it right
// after the key), so that it does not reach the window after the menu.
void drop_translated_char(const MSG& key) {
  std::deque<MSG>& q = P().queue;
  if (!q.empty() && (q.front().message == WM_CHAR || q.front().message == WM_SYSCHAR) && q.front().hwnd == key.hwnd)
    q.pop_front();
}

void key(Track& t, const MSG& m) {
  const int vk = static_cast<int>(m.wParam & 0xFF);
  if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
    P().keys[vk] = 0;
    return;
  }
  if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
    if (vk >= ' ') mnemonic(t, vk);
    return;
  }
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return;
  const std::size_t top = t.levels.size();
  switch (vk) {
    case VK_ESCAPE: escape(t); break;
    case VK_RETURN:
      if (top > 0) activate_level(t, top - 1, false);
      else if (t.bar) activate_bar(t, false);
      break;
    case VK_UP: case VK_DOWN: {
      const int direction = vk == VK_DOWN ? 1 : -1;
      if (top == 0) {
        if (t.bar && t.bar_selected >= 0) open_bar_popup(t, true);
        break;
      }
      const Level& lv = t.levels.back();
      if (const Menu* mm = record(lv.menu)) {
        const int to = step(*mm, lv.selected, direction);
        if (to >= 0) select_in_level(t, top - 1, to, false);
      }
      break;
    }
    case VK_LEFT:
      if (top > 1) escape(t);
      else if (t.bar) move_bar(t, -1);
      break;
    case VK_RIGHT:
      if (top > 0 && open_sub_popup(t, top - 1, true)) break;
      if (t.bar) move_bar(t, 1);
      break;
    case VK_MENU: case VK_F10:
      t.done = true;  // the menu key again leaves the menu
      break;
    default:
      return;  // a letter: its character message picks the mnemonic
  }
  drop_translated_char(m);
}

struct Hit {
  int level = -1, item = -1, bar = -1;
};
Hit hit_test(const Track& t, POINT pt) {
  Hit h;
  for (int k = static_cast<int>(t.levels.size()) - 1; k >= 0; --k) {
    const Level& lv = t.levels[static_cast<std::size_t>(k)];
    RECT wr;
    if (!GetWindowRect(lv.window, wr)) continue;
    if (pt.x < wr.left || pt.x >= wr.right || pt.y < wr.top || pt.y >= wr.bottom) continue;
    h.level = k;
    const Menu* m = record(lv.menu);
    for (std::size_t i = 0; i < lv.items.size(); ++i) {
      const RECT& r = lv.items[i];
      if (pt.x - wr.left >= r.left && pt.x - wr.left < r.right && pt.y - wr.top >= r.top && pt.y - wr.top < r.bottom &&
          m != nullptr && i < m->items.size() && !(m->items[i].flags & MF_SEPARATOR))
        h.item = static_cast<int>(i);
    }
    return h;
  }
  if (t.bar) h.bar = bar_item_at(top_level(t.owner), t.bar, pt);
  return h;
}

void mouse(Track& t, const MSG& m) {
  POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  if (m.message != WM_NCLBUTTONDOWN && m.message != WM_NCLBUTTONUP) ClientToScreen(m.hwnd, pt);
  const Hit h = hit_test(t, pt);
  const bool right = m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONUP || m.message == WM_RBUTTONDBLCLK;
  const bool down = m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDOWN ||
                    m.message == WM_RBUTTONDBLCLK || m.message == WM_NCLBUTTONDOWN;
  const bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_NCLBUTTONUP;
  const bool outside = h.level < 0 && h.bar < 0;
  if (m.message == WM_MOUSEMOVE) {
    if (h.level >= 0 && h.item >= 0) select_in_level(t, static_cast<std::size_t>(h.level), h.item, true);
    else if (h.bar >= 0 && h.bar != t.bar_selected && !t.levels.empty()) {
      select_bar(t, h.bar, true);
      open_bar_popup(t, false);
    }
    return;
  }
  // The right button tracks only a pop-up menu asked to follow it.
  if (right && (t.bar || !(t.flags & TPM_RIGHTBUTTON))) {
    if (down && outside) t.done = true;
    return;
  }
  if (down) {
    if (outside) {
      t.done = true;
    } else if (h.level >= 0) {
      if (h.item < 0) return;
      select_in_level(t, static_cast<std::size_t>(h.level), h.item, true);
      const MenuItem* item = item_at(t.levels[static_cast<std::size_t>(h.level)].menu, h.item);
      if (item && (item->flags & MF_POPUP)) open_sub_popup(t, static_cast<std::size_t>(h.level), false);
    } else if (h.bar == t.bar_selected && !t.levels.empty()) {
      t.done = true;  // a click on the open item closes the menu
    } else {
      select_bar(t, h.bar, true);
      open_bar_popup(t, false);
    }
  } else if (up) {
    if (h.level >= 0 && h.item >= 0) {
      select_in_level(t, static_cast<std::size_t>(h.level), h.item, true);
      const MenuItem* item = item_at(t.levels[static_cast<std::size_t>(h.level)].menu, h.item);
      if (item && !(item->flags & MF_POPUP)) activate_level(t, static_cast<std::size_t>(h.level), true);
    } else if (h.bar >= 0 && h.bar == t.bar_selected && t.levels.empty()) {
      activate_bar(t, true);
    }
  }
}

// The state of one tracking: set up on entry, taken down on every way out.
class Session {
 public:
  explicit Session(Track& t) : t_(t) {
    S().track = &t_;
    t_.old_capture = SetCapture(top_level(t_.owner));
  }
  ~Session() {
    if (!ended_) teardown();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The modal loop: input is the menu's, the rest is dispatched.
  void run() {
    MSG m;
    while (!t_.done && IsWindow(t_.owner)) {
      if (!GetMessageA(m)) {
        PostQuitMessage(static_cast<int>(m.wParam));  // left for the outer loop
        break;
      }
      if (m.message >= WM_KEYDOWN && m.message <= 0x0108) key(t_, m);
      else if ((m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) || m.message == WM_NCLBUTTONDOWN ||
               m.message == WM_NCLBUTTONUP)
        mouse(t_, m);
      else DispatchMessageA(m);
    }
  }

  // Closes what is open and tells the owner the menu has closed.
  void end() {
    teardown();
    if (IsWindow(t_.owner) && t_.notify) {
      SendMessageA(t_.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
      SendMessageA(t_.owner, WM_EXITMENULOOP, t_.bar ? 0 : 1, 0);
    }
  }

 private:
  void teardown() {
    ended_ = true;
    close_levels(t_, 0);
    t_.bar_selected = -1;
    if (S().track == &t_) S().track = nullptr;
    if (t_.bar && IsWindow(t_.owner)) draw_menu_bar(t_.owner);
    if (GetCapture() == top_level(t_.owner)) {
      ReleaseCapture();
      if (IsWindow(t_.old_capture)) SetCapture(t_.old_capture);
    }
  }
  Track& t_;
  bool ended_ = false;
};

// The bar of a top-level window, entered by a key (ch: a mnemonic, 0 for
// Alt or F10 alone) or by a click at a screen point.
void track_bar(HWND h, int ch, const POINT* click) {
  const HWND top = top_level(h);
  const Window* w = window(top);
  if (w == nullptr || !w->menu || !IsMenu(w->menu) || GetMenuItemCount(w->menu) <= 0) return;
  if (!IsWindowEnabled(top) || !IsWindowVisible(top) || S().track != nullptr) return;
  const HMENU bar = w->menu;
  int first = -1;
  if (click != nullptr) {
    first = bar_item_at(top, bar, *click);
    if (first < 0) return;
  } else if (ch != 0) {
    const Menu* m = record(bar);
    for (std::size_t i = 0; i < m->items.size() && first < 0; ++i)
      if (mnemonic_of(m->items[i]) == std::toupper(ch & 0xFF)) first = static_cast<int>(i);
    if (first < 0) {
      MessageBeep(0);
      return;
    }
  } else {
    first = step(*record(bar), -1, 1);
    if (first < 0) return;
  }
  Track t;
  t.owner = top;
  t.bar = bar;
  Session session(t);
  SendMessageA(top, WM_ENTERMENULOOP, 0, 0);
  SendMessageA(top, WM_INITMENU, bar.id, 0);
  if (click != nullptr) {
    select_bar(t, first, true);
    open_bar_popup(t, false);
  } else if (ch != 0) {
    // Alt+letter opens the first bar item of that mnemonic even when
    // another shares it (&File and &Fill); in the open menu the letter
    // then moves among its own items.
    select_bar(t, first, false);
    activate_bar(t, false);
  } else {
    select_bar(t, first, false);
  }
  session.run();
  session.end();
  if (t.picked && IsWindow(top)) PostMessageA(top, WM_COMMAND, t.command, 0);
}

// The positions from the bar down to the item with that command, through
// its submenus; false when the menu has no such item.
bool path_to(HMENU m, UINT id, std::vector<int>& path, int depth = 0) {
  const Menu* menu = record(m);
  if (menu == nullptr || depth > 32) return false;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    path.push_back(static_cast<int>(i));
    if (item.flags & MF_POPUP) {
      if (path_to(HMENU{static_cast<std::uint32_t>(item.id)}, id, path, depth + 1)) return true;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return true;
    }
    path.pop_back();
  }
  return false;
}

// The item with that command picked as the mouse picks it: the bar item
// highlighted, each submenu opened and its item highlighted in turn (the
// owner told of each), the item chosen; the command is posted after the
// menu has closed.  A disabled item or window picks nothing.
void pick_command(HWND h, UINT id) {
  const HWND top = top_level(h);
  const Window* w = window(top);
  std::vector<int> path;
  if (w == nullptr || !w->menu || !path_to(w->menu, id, path)) return;
  if (!IsWindowEnabled(top) || !IsWindowVisible(top) || S().track != nullptr) return;
  Track t;
  t.owner = top;
  t.bar = w->menu;
  Session session(t);
  SendMessageA(top, WM_ENTERMENULOOP, 0, 0);
  SendMessageA(top, WM_INITMENU, t.bar.id, 0);
  select_bar(t, path[0], true);
  if (path.size() == 1) {
    activate_bar(t, true);
  } else if (open_bar_popup(t, false)) {
    for (std::size_t k = 1; k < path.size() && !t.done; ++k) {
      const std::size_t level = k - 1;
      if (level >= t.levels.size()) break;
      select_in_level(t, level, path[k], true);
      if (k + 1 < path.size()) {
        if (!open_sub_popup(t, level, false)) break;
      } else {
        activate_level(t, level, true);
      }
    }
  }
  session.end();
  if (t.picked && IsWindow(top)) PostMessageA(top, WM_COMMAND, t.command, 0);
}

}  // namespace

bool menu_default_proc(HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
  MenuState& s = S();
  result = 0;
  switch (msg) {
    case WM_SYSKEYDOWN:
      if (w == static_cast<WPARAM>(VK_MENU)) {
        s.alt_window = h;
      } else {
        s.alt_window = {};
        if (w == static_cast<WPARAM>(VK_F1 + 3) && (GetKeyState(VK_MENU) & 0x8000)) SendMessageA(top_level(h), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return true;
    case WM_SYSKEYUP: {
      const bool enter = (w == static_cast<WPARAM>(VK_MENU) && s.alt_window == h) || w == static_cast<WPARAM>(VK_F10);
      s.alt_window = {};
      if (enter) SendMessageA(top_level(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    }
    case WM_SYSCHAR:
      s.alt_window = {};
      if ((w & 0xFF) > ' ') SendMessageA(top_level(h), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(w & 0xFF));
      return true;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) != SC_KEYMENU) return false;
      track_bar(h, static_cast<int>(l & 0xFF), nullptr);
      return true;
    case kMenuPickMessage:
      pick_command(h, static_cast<UINT>(w));
      return true;
    case WM_NCLBUTTONDOWN: {
      if (w != static_cast<WPARAM>(HTMENU)) return false;
      const POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      track_bar(h, 0, &pt);
      return true;
    }
    default:
      return false;
  }
}

bool has_menu_command(HWND h, UINT id) {
  const Window* w = window(top_level(h));
  std::vector<int> path;
  return w != nullptr && w->menu && path_to(w->menu, id, path);
}

bool menu_bar_click(HWND h, POINT pt) {
  const Window* w = window(h);
  if (P().capture || w == nullptr || (w->style & WS_CHILD) || !w->menu) return false;
  if (pt.y >= 0 || pt.y < -kBarHeight || pt.x < 0 || pt.x >= w->rect.right - w->rect.left) return false;
  POINT s = pt;
  ClientToScreen(h, s);
  PostMessageA(h, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(s.x, s.y));
  PostMessageA(h, WM_NCLBUTTONUP, HTMENU, MAKELPARAM(s.x, s.y));
  return true;
}

bool draw_menu_bar(HWND h) {
  Window* w = window(h);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  MenuState& s = S();
  for (auto it = s.bars.begin(); it != s.bars.end();) {  // the stores of windows gone
    if (window(HWND{it->first}) == nullptr) {
      DeleteObject(it->second.bitmap);
      it = s.bars.erase(it);
    } else {
      ++it;
    }
  }
  if (!w->menu || (w->style & WS_CHILD) || !IsMenu(w->menu)) return true;
  const int width = std::max(1, w->rect.right - w->rect.left);
  BarStore& b = s.bars[h.id];
  if (!b.bitmap || b.width != width) {
    if (b.bitmap) DeleteObject(b.bitmap);
    const HDC screen = GetDC({});
    b.bitmap = CreateCompatibleBitmap(screen, width, kBarHeight);
    ReleaseDC({}, screen);
    b.width = width;
  }
  const int selected = (s.track && s.track->bar == w->menu && top_level(s.track->owner) == h) ? s.track->bar_selected : -1;
  const std::vector<RECT> items = bar_items(w->menu);
  const Menu* m = record(w->menu);
  const HDC dc = CreateCompatibleDC({});
  const HGDIOBJ old_bitmap = SelectObject(dc, b.bitmap);
  const HGDIOBJ old_font = SelectObject(dc, menu_font());
  TEXTMETRIC tm;
  GetTextMetricsA(dc, tm);
  fill(dc, RECT{0, 0, width, kBarHeight}, GetSysColor(COLOR_BTNFACE));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = m->items[i];
    if (item.flags & MF_SEPARATOR) continue;
    COLORREF colour = (item.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
    if (static_cast<int>(i) == selected) {
      fill(dc, items[i], GetSysColor(COLOR_HIGHLIGHT));
      if (enabled(item)) colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const Label l = label_of(item.text);
    draw_label(dc, items[i].left + kBarPad, (kBarHeight - tm.tmHeight) / 2, l.text, l.mnemonic, colour);
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  return true;
}

bool command_held_back(const MSG& m) {
  if (m.message != WM_COMMAND || m.lParam != 0 || !m.hwnd) return false;
  if (S().track != nullptr) return true;
  const HWND top = top_level(m.hwnd);
  return top && !IsWindowEnabled(top);
}

void reset_menus() {
  delete g_menus;
  g_menus = nullptr;
}

}  // namespace detail

using namespace detail;

// ---- pop-up menus ------------------------------------------------------------------

int TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (S().track != nullptr) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return 0;
  }
  SetLastError(0);
  Track t;
  t.owner = owner;
  t.flags = flags;
  t.notify = (flags & TPM_NONOTIFY) == 0;
  Session session(t);
  if (t.notify) SendMessageA(owner, WM_ENTERMENULOOP, 1, 0);
  const SIZE s = popup_size(menu);
  if (flags & TPM_CENTERALIGN) x -= s.cx / 2;
  else if (flags & TPM_RIGHTALIGN) x -= s.cx;
  if (flags & TPM_VCENTERALIGN) y -= s.cy / 2;
  else if (flags & TPM_BOTTOMALIGN) y -= s.cy;
  POINT at = on_screen(x, y, s.cx, s.cy);
  if (params != nullptr) {
    // Off the excluded rectangle: beside it when there is room, else
    // below or above it.
    const RECT& e = params->rcExclude;
    const bool overlaps = at.x < e.right && at.x + s.cx > e.left && at.y < e.bottom && at.y + s.cy > e.top;
    if (overlaps) {
      const SIZE screen = P().screen;
      if (e.right + s.cx <= screen.cx) at.x = e.right;
      else if (e.left - s.cx >= 0) at.x = e.left - s.cx;
      else if (e.bottom + s.cy <= screen.cy) at.y = e.bottom;
      else if (e.top - s.cy >= 0) at.y = e.top - s.cy;
    }
  }
  const bool shown = open_level(t, menu, 0, at, false);
  if (shown) session.run();
  session.end();
  if (!shown) return 0;
  if (flags & TPM_RETURNCMD) return t.picked ? static_cast<int>(t.command) : 0;
  if (t.picked && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, t.command, 0);
  return 1;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

namespace {
const MenuItem* find_by_command(HMENU m, UINT id, int depth = 0) {
  const Menu* menu = record(m);
  if (menu == nullptr || depth > 32) return nullptr;
  for (const MenuItem& item : menu->items) {
    if (item.flags & MF_POPUP) {
      if (const MenuItem* found = find_by_command(HMENU{static_cast<std::uint32_t>(item.id)}, id, depth + 1))
        return found;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}
}  // namespace

std::string GetMenuStringA(HMENU menu, UINT item, UINT by) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return {};
  }
  const MenuItem* it = (by & MF_BYPOSITION) ? item_at(menu, static_cast<int>(item)) : find_by_command(menu, item);
  return it ? it->text : std::string();
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuItem* it = item_at(menu, position);
  return it && (it->flags & MF_POPUP) ? HMENU{static_cast<std::uint32_t>(it->id)} : HMENU{};
}

bool menu_loop_active() { return S().track != nullptr; }

HWND menu_popup_window(int level) {
  const Track* t = S().track;
  if (t == nullptr || level < 0 || level >= static_cast<int>(t->levels.size())) return {};
  return t->levels[static_cast<std::size_t>(level)].window;
}

bool GetMenuItemRect(HWND h, HMENU menu, UINT position, RECT& rect) {
  const Window* w = window(top_level(h));
  if (w == nullptr) return false;
  if (w->menu == menu) {
    const std::vector<RECT> items = bar_items(menu);
    if (position >= items.size()) return false;
    const RECT r = items[position];
    rect = RECT{w->rect.left + r.left, w->rect.top + r.top, w->rect.left + r.right, w->rect.top + r.bottom};
    return true;
  }
  if (const Track* t = S().track)
    for (const Level& lv : t->levels)
      if (lv.menu == menu && position < lv.items.size()) {
        RECT wr;
        GetWindowRect(lv.window, wr);
        const RECT r = lv.items[position];
        rect = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
        return true;
      }
  return false;
}

namespace detail {
HBITMAP menu_bar_bitmap(HWND h) {
  if (!draw_menu_bar(h)) return {};
  auto it = S().bars.find(h.id);
  return it == S().bars.end() ? HBITMAP{} : it->second.bitmap;
}
}  // namespace detail

bool menu_bar_screenshot(const std::string& file, HWND h) {
  const HBITMAP bitmap = menu_bar_bitmap(h);
  SIZE size;
  if (!bitmap || !GetBitmapSize(bitmap, size)) return false;
  const int width = size.cx;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kBarHeight);
  const HDC dc = CreateCompatibleDC({});
  const HGDIOBJ old = SelectObject(dc, bitmap);
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < kBarHeight; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      const std::uint32_t px = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
      *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = px;
    }
  cairo_surface_mark_dirty(out);
  SelectObject(dc, old);
  DeleteDC(dc);
  const bool ok = cairo_surface_write_to_png(out, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

// ---- accelerator tables --------------------------------------------------------------

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (entries == nullptr || count < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  const std::uint32_t id = S().accels.add(AccelTable{std::vector<ACCEL>(entries, entries + count)});
  if (id == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return HACCEL{id};
}

bool DestroyAcceleratorTable(HACCEL table) {
  if (!S().accels.remove(table.id)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
  const AccelTable* t = S().accels.get(table.id);
  if (t == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const int n = static_cast<int>(t->entries.size());
  if (entries == nullptr || count <= 0) return n;
  const int copied = std::min(n, count);
  std::copy_n(t->entries.begin(), copied, entries);
  return copied;
}

int TranslateAcceleratorA(HWND h, HACCEL table, const MSG& m) {
  const AccelTable* t = S().accels.get(table.id);
  if (t == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const bool key_down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  const bool character = m.message == WM_CHAR || m.message == WM_SYSCHAR;
  if (!(key_down || character) || !IsWindow(h) || S().track != nullptr) return 0;
  const HWND top = top_level(h);
  if (!IsWindowEnabled(h) || !IsWindowEnabled(top)) return 0;
  auto held = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  const bool shift = held(VK_SHIFT), control = held(VK_CONTROL), alt = held(VK_MENU);
  for (const ACCEL& e : t->entries) {
    bool match;
    if (e.fVirt & FVIRTKEY) {
      match = key_down && e.key == (m.wParam & 0xFFFF) && shift == ((e.fVirt & FSHIFT) != 0) &&
              control == ((e.fVirt & FCONTROL) != 0) && alt == ((e.fVirt & FALT) != 0);
    } else {
      match = character && e.key == (m.wParam & 0xFFFF) && alt == ((e.fVirt & FALT) != 0);
    }
    if (!match) continue;
    if (key_down) drop_translated_char(m);
    S().alt_window = {};  // the Alt of Alt+key does not enter the bar when it goes up
    // A greyed or disabled item of the window's menu takes the key and
    // gives no command.
    if (const HMENU menu = GetMenu(top); menu && IsMenu(menu)) {
      const DWORD state = GetMenuState(menu, e.cmd, MF_BYCOMMAND);
      if (state != MENU_NO_ITEM && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
    return 1;
  }
  return 0;
}

}  // namespace vk::win
