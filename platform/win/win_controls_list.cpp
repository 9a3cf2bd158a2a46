// The "ListBox" class (single, multiple and extended selection, one or
// many columns, keys, clicks and double-clicks, LBN_ notifications), the
// "ComboLBox" class of a combo box's drop list (a list box in a pop-up
// window), and the "ComboBox" class: a drop-down list or a drop-down edit
// field beside its button, whose list drops as a pop-up window under it.
// While the list is down the combo box holds the mouse capture, so every
// click comes to it; the focus stays with it (or with its edit field).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"

namespace vk::win::detail {

namespace {

// ---- the list ----------------------------------------------------------------

struct Item {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};

struct List {
  HFONT font;
  std::vector<Item> items;
  int cur = -1;     // single selection: the selected item
  int caret = 0;    // the item with the focus rectangle
  int anchor = 0;   // where an extended selection starts
  int top = 0;      // the first visible item
  int item_height = 0;   // 0: the font's height
  int column_width = 0;  // 0: fifteen average characters
  bool mouse_down = false;
  HWND combo;       // a drop list: the combo box it serves
};
ControlRecords<List>& lists() {
  static ControlRecords<List> r;
  return r;
}

DWORD list_style(HWND h) { return GetWindowStyle(h); }
bool multiple(HWND h) { return (list_style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool extended(HWND h) { return (list_style(h) & LBS_EXTENDEDSEL) != 0; }
bool columns(HWND h) { return (list_style(h) & LBS_MULTICOLUMN) != 0; }
int count(const List& l) { return static_cast<int>(l.items.size()); }

int item_height(HWND h, const List& l) {
  if (l.item_height > 0) return l.item_height;
  return std::max(1, Measure(h, l.font).height());
}
int column_width(HWND h, const List& l) {
  if (l.column_width > 0) return l.column_width;
  return std::max(1, 15 * Measure(h, l.font).metrics().tmAveCharWidth);
}
// Where the items stand: the client area, inside a drop list's frame.
RECT area(HWND h, const List& l) {
  RECT c;
  GetClientRect(h, c);
  if (l.combo) c = RECT{c.left + 1, c.top + 1, std::max(c.left + 1, c.right - 1), std::max(c.top + 1, c.bottom - 1)};
  return c;
}

// Items in a column (or on the page of a one-column list).
int rows(HWND h, const List& l) {
  const RECT c = area(h, l);
  return std::max(1, (c.bottom - c.top) / item_height(h, l));
}
int visible_columns(HWND h, const List& l) {
  const RECT c = area(h, l);
  return std::max(1, (c.right - c.left) / column_width(h, l));
}

RECT item_rect(HWND h, const List& l, int i) {
  const RECT c = area(h, l);
  const int ih = item_height(h, l);
  if (!columns(h)) return RECT{c.left, c.top + (i - l.top) * ih, c.right, c.top + (i - l.top + 1) * ih};
  const int r = rows(h, l), cw = column_width(h, l);
  const int col = i / r - l.top / r;
  return RECT{c.left + col * cw, c.top + (i % r) * ih, c.left + (col + 1) * cw, c.top + (i % r + 1) * ih};
}

// The item under a client point, clamped to the items; outside tells
// whether the point lies beyond them.
int item_at(HWND h, const List& l, int x, int y, bool* outside = nullptr) {
  const int n = count(l);
  const RECT a = area(h, l);
  x -= a.left;
  y -= a.top;
  if (n == 0) { if (outside) *outside = true; return -1; }
  const int ih = item_height(h, l);
  int i;
  if (!columns(h)) {
    i = l.top + (y < 0 ? -1 : y / ih);
  } else {
    const int r = rows(h, l);
    const int col = (x < 0 ? -1 : x / column_width(h, l)) + l.top / r;
    i = col * r + std::clamp(y < 0 ? 0 : y / ih, 0, r - 1);
  }
  if (outside) *outside = i < 0 || i >= n || x < 0 || x >= a.right - a.left || y < 0 || y >= a.bottom - a.top;
  return std::clamp(i, 0, n - 1);
}

void clamp_top(HWND h, List& l) {
  const int n = count(l);
  if (!columns(h)) {
    l.top = std::clamp(l.top, 0, std::max(0, n - rows(h, l)));
  } else {
    const int r = rows(h, l);
    const int cols = (n + r - 1) / r;
    const int first = std::clamp(l.top / r, 0, std::max(0, cols - visible_columns(h, l)));
    l.top = first * r;
  }
}

void show_item(HWND h, List& l, int i) {
  if (i < 0 || i >= count(l)) return;
  if (!columns(h)) {
    const int r = rows(h, l);
    if (i < l.top) l.top = i;
    if (i >= l.top + r) l.top = i - r + 1;
  } else {
    const int r = rows(h, l), vc = visible_columns(h, l);
    int first = l.top / r;
    const int col = i / r;
    if (col < first) first = col;
    if (col >= first + vc) first = col - vc + 1;
    l.top = first * r;
  }
  clamp_top(h, l);
}

void redraw(HWND h) { InvalidateRect(h, nullptr, true); }

void list_notify(HWND h, int code) {
  if (lists().get(h) && lists().get(h)->combo) {
    notify_command(h, code);  // to the combo box (the owner), which decides
    return;
  }
  if (list_style(h) & LBS_NOTIFY) notify_command(h, code);
}

// Selects exactly the items from a to b (either order), for an extended list.
void select_range_only(List& l, int a, int b) {
  if (a > b) std::swap(a, b);
  for (int i = 0; i < count(l); ++i) l.items[static_cast<std::size_t>(i)].selected = i >= a && i <= b;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The first item after start (wrapping round) whose text begins with, or
// equals, the given text, ignoring case; -1 for none.
int find(const List& l, int start, std::string_view text, bool exact) {
  const int n = count(l);
  if (n == 0) return -1;
  const std::string want = lowered(text);
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    const std::string have = lowered(l.items[static_cast<std::size_t>(i)].text);
    if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
  }
  return -1;
}

// Moves the caret to an item as the keys or the mouse do: a single list
// selects it; an extended one selects it alone, or the range from the
// anchor with Shift, or nothing more with Ctrl; a multiple one leaves the
// selection.  True when the selection changed.
bool move_to(HWND h, List& l, int i, bool shift, bool ctrl) {
  const int n = count(l);
  if (n == 0) return false;
  i = std::clamp(i, 0, n - 1);
  l.caret = i;
  show_item(h, l, i);
  bool changed = false;
  if (!multiple(h)) {
    changed = l.cur != i;
    l.cur = i;
  } else if (extended(h) && !ctrl) {
    std::vector<bool> before;
    for (const Item& it : l.items) before.push_back(it.selected);
    if (!shift) l.anchor = i;
    select_range_only(l, l.anchor, i);
    for (int k = 0; k < n; ++k) changed = changed || before[static_cast<std::size_t>(k)] != l.items[static_cast<std::size_t>(k)].selected;
  }
  redraw(h);
  return changed;
}

LRESULT list_key(HWND h, List& l, int vk) {
  const int n = count(l);
  if (n == 0) return 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const int r = rows(h, l);
  const int at = multiple(h) ? l.caret : (l.cur < 0 ? -1 : l.cur);
  int to;
  switch (vk) {
    case VK_UP: to = at - 1; break;
    case VK_DOWN: to = at + 1; break;
    case VK_LEFT: to = columns(h) ? at - r : at - 1; break;
    case VK_RIGHT: to = columns(h) ? at + r : at + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_PRIOR: to = columns(h) ? at - r * visible_columns(h, l) : at - std::max(1, r - 1); break;
    case VK_NEXT: to = columns(h) ? at + r * visible_columns(h, l) : at + std::max(1, r - 1); break;
    case VK_SPACE:
      if (!multiple(h)) return 0;
      if (extended(h) && !ctrl) {
        l.anchor = l.caret;
        select_range_only(l, l.caret, l.caret);
      } else {
        Item& it = l.items[static_cast<std::size_t>(l.caret)];
        it.selected = !it.selected;
        l.anchor = l.caret;
      }
      redraw(h);
      list_notify(h, LBN_SELCHANGE);
      return 0;
    default:
      return 0;
  }
  if (at < 0 && !multiple(h)) to = std::max(to, 0);
  const bool changed = move_to(h, l, to, shift, ctrl);
  // A list with several selections tells of every move of the caret.
  if (changed || multiple(h)) list_notify(h, LBN_SELCHANGE);
  return 0;
}

void paint_list(HWND h, List& l) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, ps);
  RECT c;
  GetClientRect(h, c);
  SelectObject(dc, font_or_default(l.font));
  HBRUSH back;
  if (l.combo) {
    // A drop list asks the combo box's parent, naming itself.
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, text);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    const HWND parent = GetParent(l.combo);
    const LRESULT answer = parent ? SendMessageA(parent, WM_CTLCOLORLISTBOX, dc.id, static_cast<LPARAM>(h.id)) : 0;
    back = HBRUSH{static_cast<std::uint32_t>(answer)};
    if (!back || GetObjectType(back) != OBJ_BRUSH) {
      back = GetStockObject(WHITE_BRUSH);
      SetTextColor(dc, text);
    }
  } else {
    back = control_colours(h, dc, WM_CTLCOLORLISTBOX);
  }
  FillRect(dc, c, back);
  if (l.combo) {
    const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, c, frame);
    DeleteObject(frame);
  }
  const bool enabled = IsWindowEnabled(l.combo ? l.combo : h);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const COLORREF text_colour = SetTextColor(dc, 0);
  SetTextColor(dc, text_colour);
  SetBkMode(dc, TRANSPARENT);
  const bool nosel = (list_style(h) & LBS_NOSEL) != 0;
  for (int i = l.top; i < count(l); ++i) {
    const RECT r = item_rect(h, l, i);
    if (r.top >= c.bottom || r.left >= c.right) break;
    const RECT inner = area(h, l);
    const Item& it = l.items[static_cast<std::size_t>(i)];
    const bool selected = !nosel && (multiple(h) ? it.selected : i == l.cur);
    if (selected) {
      fill_solid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    const RECT clip = RECT{r.left, r.top, std::min(r.right, inner.right), std::min(r.bottom, inner.bottom)};
    ExtTextOutA(dc, r.left + 2, r.top, ETO_CLIPPED, &clip, it.text);
    SetTextColor(dc, text_colour);
  }
  if (!l.combo && GetFocus() == h && count(l) > 0) {
    const int f = multiple(h) ? l.caret : std::max(l.cur, 0);
    draw_focus_rect(dc, item_rect(h, l, f));
  }
  EndPaint(h, ps);
  draw_child_border(h);
}

// Inserts an item where asked (-1 or the count: at the end; a sorted list
// chooses its place); the index, or LB_ERR.
LRESULT insert(HWND h, List& l, int at, const char* text, bool sorted) {
  const std::string s = text ? text : "";
  const int n = count(l);
  if (sorted) {
    at = 0;
    const std::string key = lowered(s);
    while (at < n && lowered(l.items[static_cast<std::size_t>(at)].text) <= key) ++at;
  } else if (at < 0 || at == n) {
    at = n;
  } else if (at > n) {
    return LB_ERR;
  }
  l.items.insert(l.items.begin() + at, Item{s, 0, false});
  if (l.cur >= at) ++l.cur;
  if (l.caret >= at && n > 0) ++l.caret;
  if (l.anchor >= at && n > 0) ++l.anchor;
  redraw(h);
  return at;
}

LRESULT copy_text(const std::string& s, LPARAM out) {
  if (out != 0) std::memcpy(reinterpret_cast<char*>(out), s.c_str(), s.size() + 1);
  return static_cast<LRESULT>(s.size());
}

LRESULT list_proc(HWND h, UINT msg, WPARAM w, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    lists().erase(h);
    return 0;
  }
  auto lr = lists().get(h);
  if (!lr) lr = lists().make(h);
  List& l = *lr;
  const int n = count(l);
  const int index = wparam_int(w);
  const bool in_range = index >= 0 && index < n;
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      l.font = HFONT{static_cast<std::uint32_t>(w)};
      clamp_top(h, l);
      if (LOWORD(static_cast<std::uintptr_t>(lp))) redraw(h);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(l.font.id);
    case WM_SIZE:
      clamp_top(h, l);
      return 0;
    case WM_ENABLE:
      redraw(h);
      return 0;
    case WM_SETFOCUS:
      redraw(h);
      list_notify(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (l.mouse_down && GetCapture() == h) ReleaseCapture();
      l.mouse_down = false;
      redraw(h);
      list_notify(h, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      return list_key(h, l, static_cast<int>(w));
    case WM_CHAR: {
      const char ch = static_cast<char>(w & 0xFF);
      if (static_cast<unsigned char>(ch) <= ' ') return 0;
      const int start = multiple(h) ? l.caret : l.cur;
      const int found = find(l, start, std::string(1, ch), false);
      if (found >= 0 && (move_to(h, l, found, false, false) || multiple(h))) list_notify(h, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
      bool outside = false;
      const int i = item_at(h, l, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &outside);
      if (msg == WM_LBUTTONDBLCLK && !l.combo) {
        if (i >= 0 && !outside) list_notify(h, LBN_DBLCLK);
        return 0;
      }
      if (!l.combo) {
        if (GetFocus() != h) SetFocus(h);
        if (!IsWindow(h)) return 0;
      }
      if (i < 0) return 0;
      const bool shift = (w & MK_SHIFT) != 0, ctrl = (w & MK_CONTROL) != 0;
      if (list_style(h) & LBS_MULTIPLESEL) {
        l.caret = i;
        l.items[static_cast<std::size_t>(i)].selected = !l.items[static_cast<std::size_t>(i)].selected;
        redraw(h);
      } else if (extended(h) && ctrl) {
        l.caret = l.anchor = i;
        l.items[static_cast<std::size_t>(i)].selected = !l.items[static_cast<std::size_t>(i)].selected;
        redraw(h);
      } else {
        const bool changed = move_to(h, l, i, shift, false);
        if (l.combo && changed) list_notify(h, LBN_SELCHANGE);
      }
      if (!l.combo) {
        SetCapture(h);
        l.mouse_down = true;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (l.mouse_down && GetCapture() == h && !(list_style(h) & LBS_MULTIPLESEL)) {
        const int i = item_at(h, l, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (i >= 0 && i != (multiple(h) ? l.caret : l.cur)) move_to(h, l, i, extended(h), false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (l.mouse_down) {
        l.mouse_down = false;
        if (GetCapture() == h) ReleaseCapture();
        list_notify(h, LBN_SELCHANGE);
      }
      return 0;
    case WM_VSCROLL: case WM_HSCROLL: {
      const int step = columns(h) ? rows(h, l) : 1;
      const int page = columns(h) ? step * visible_columns(h, l) : std::max(1, rows(h, l) - 1);
      switch (LOWORD(w)) {
        case SB_LINEUP: l.top -= step; break;
        case SB_LINEDOWN: l.top += step; break;
        case SB_PAGEUP: l.top -= page; break;
        case SB_PAGEDOWN: l.top += page; break;
        case SB_TOP: l.top = 0; break;
        case SB_BOTTOM: l.top = n; break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: l.top = HIWORD(w) * step; break;
        default: return 0;
      }
      clamp_top(h, l);
      redraw(h);
      return 0;
    }
    case LB_ADDSTRING:
      return insert(h, l, -1, reinterpret_cast<const char*>(lp), (list_style(h) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return insert(h, l, index, reinterpret_cast<const char*>(lp), false);
    case LB_DELETESTRING:
      if (!in_range) return LB_ERR;
      l.items.erase(l.items.begin() + index);
      if (l.cur == index) l.cur = -1;
      else if (l.cur > index) --l.cur;
      if (l.caret > index || l.caret >= count(l)) l.caret = std::max(0, l.caret - 1);
      if (l.anchor > index || l.anchor >= count(l)) l.anchor = std::max(0, l.anchor - 1);
      clamp_top(h, l);
      redraw(h);
      return count(l);
    case LB_RESETCONTENT:
      l.items.clear();
      l.cur = -1;
      l.caret = l.anchor = l.top = 0;
      redraw(h);
      return 0;
    case LB_GETCOUNT:
      return n;
    case LB_GETCURSEL:
      if (!multiple(h)) return l.cur;
      return n == 0 ? LB_ERR : l.caret;
    case LB_SETCURSEL:
      if (multiple(h)) return LB_ERR;
      l.cur = in_range ? index : -1;
      if (in_range) {
        l.caret = index;
        show_item(h, l, index);
      }
      redraw(h);
      return in_range ? index : LB_ERR;
    case LB_GETSEL:
      if (!in_range) return LB_ERR;
      return multiple(h) ? (l.items[static_cast<std::size_t>(index)].selected ? 1 : 0) : (index == l.cur ? 1 : 0);
    case LB_SETSEL: {
      if (!multiple(h)) return LB_ERR;
      const int i = lparam_int(lp);
      if (i == -1) {
        for (Item& it : l.items) it.selected = w != 0;
      } else if (i >= 0 && i < n) {
        l.items[static_cast<std::size_t>(i)].selected = w != 0;
        l.caret = i;
        if (w != 0) l.anchor = i;
      } else {
        return LB_ERR;
      }
      redraw(h);
      return 0;
    }
    case LB_SELITEMRANGE: case LB_SELITEMRANGEEX: {
      if (!multiple(h)) return LB_ERR;
      int a, b;
      bool select = true;
      if (msg == LB_SELITEMRANGE) {
        select = w != 0;
        a = LOWORD(static_cast<std::uintptr_t>(lp));
        b = HIWORD(static_cast<std::uintptr_t>(lp));
      } else {
        a = wparam_int(w);
        b = lparam_int(lp);
        if (a > b) { std::swap(a, b); select = false; }
      }
      for (int i = std::max(a, 0); i <= std::min(b, n - 1); ++i) l.items[static_cast<std::size_t>(i)].selected = select;
      redraw(h);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!multiple(h)) return LB_ERR;
      int k = 0;
      for (const Item& it : l.items) k += it.selected;
      return k;
    }
    case LB_GETSELITEMS: {
      if (!multiple(h)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lp);
      int k = 0;
      for (int i = 0; i < n && k < index; ++i)
        if (l.items[static_cast<std::size_t>(i)].selected) {
          if (out) out[k] = i;
          ++k;
        }
      return k;
    }
    case LB_GETTEXT:
      if (!in_range) return LB_ERR;
      return copy_text(l.items[static_cast<std::size_t>(index)].text, lp);
    case LB_GETTEXTLEN:
      if (!in_range) return LB_ERR;
      return static_cast<LRESULT>(l.items[static_cast<std::size_t>(index)].text.size());
    case LB_GETITEMDATA:
      if (!in_range) return LB_ERR;
      return l.items[static_cast<std::size_t>(index)].data;
    case LB_SETITEMDATA:
      if (!in_range) return LB_ERR;
      l.items[static_cast<std::size_t>(index)].data = lp;
      return 0;
    case LB_FINDSTRING: case LB_FINDSTRINGEXACT: {
      const char* s = reinterpret_cast<const char*>(lp);
      const int found = find(l, index, s ? s : "", msg == LB_FINDSTRINGEXACT);
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
      const char* s = reinterpret_cast<const char*>(lp);
      const int found = find(l, index, s ? s : "", false);
      if (found < 0) return LB_ERR;
      if (multiple(h)) l.items[static_cast<std::size_t>(found)].selected = true;
      else l.cur = found;
      l.caret = found;
      show_item(h, l, found);
      redraw(h);
      return found;
    }
    case LB_SETCOLUMNWIDTH:
      l.column_width = std::max(1, index);
      clamp_top(h, l);
      redraw(h);
      return 0;
    case LB_GETTOPINDEX:
      return l.top;
    case LB_SETTOPINDEX:
      if (index < 0 || (index >= n && n > 0)) return LB_ERR;
      l.top = columns(h) ? index - index % rows(h, l) : index;
      clamp_top(h, l);
      redraw(h);
      return 0;
    case LB_GETITEMRECT:
      if (!in_range) return LB_ERR;
      if (lp != 0) *reinterpret_cast<RECT*>(lp) = item_rect(h, l, index);
      return 1;
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      const int i = item_at(h, l, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &outside);
      return MAKELRESULT(std::max(i, 0), outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT:
      if (lparam_int(lp) <= 0 || lparam_int(lp) > 255) return LB_ERR;
      l.item_height = lparam_int(lp);
      clamp_top(h, l);
      redraw(h);
      return 0;
    case LB_GETITEMHEIGHT:
      return item_height(h, l);
    case LB_SETCARETINDEX:
      if (!in_range) return LB_ERR;
      l.caret = index;
      show_item(h, l, index);
      redraw(h);
      return 0;
    case LB_GETCARETINDEX:
      return multiple(h) ? l.caret : std::max(l.cur, 0);
    case LB_SETANCHORINDEX:
      if (!in_range) return LB_ERR;
      l.anchor = index;
      return 0;
    case LB_GETANCHORINDEX:
      return l.anchor;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint_list(h, l);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, lp);
  }
}

// ---- the combo box -------------------------------------------------------------

struct Combo {
  HFONT font;
  HWND list, edit;
  int drop_height = 0;   // the list's height when down
  bool dropped = false;
  bool dropping_click = false;  // the press that dropped the list is still down
  int sel_at_drop = -1;
  bool quiet = false;    // the combo box itself is setting its edit field's text
};
ControlRecords<Combo>& combos() {
  static ControlRecords<Combo> r;
  return r;
}

DWORD combo_kind(HWND h) { return GetWindowStyle(h) & 0x3; }
bool has_edit(HWND h) { return combo_kind(h) != CBS_DROPDOWNLIST; }
constexpr int kEdge = 2;  // the sunken edge round the field

int field_height(HWND h, const Combo& c) { return Measure(h, c.font).height() + 6; }
int button_width() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT button_rect(HWND h) {
  RECT r;
  GetClientRect(h, r);
  return RECT{r.right - kEdge - button_width(), r.top + kEdge, r.right - kEdge, r.bottom - kEdge};
}

void place_parts(HWND h, Combo& c) {
  Window* w = window(h);
  if (w == nullptr) return;
  const int height = field_height(h, c);
  if (w->rect.bottom - w->rect.top != height)
    MoveWindow(h, w->rect.left, w->rect.top, w->rect.right - w->rect.left, height, true);
  if (c.edit) {
    RECT r;
    GetClientRect(h, r);
    const RECT b = button_rect(h);
    MoveWindow(c.edit, kEdge + 1, kEdge, std::max(0, b.left - kEdge - 2), std::max(0, r.bottom - 2 * kEdge), true);
  }
}

int combo_sel(const Combo& c) { return static_cast<int>(SendMessageA(c.list, LB_GETCURSEL, 0, 0)); }
std::string item_text(const Combo& c, int i) {
  const LRESULT n = SendMessageA(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  SendMessageA(c.list, LB_GETTEXT, static_cast<WPARAM>(i), ptr_param(s.data()));
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// The combo box's text follows its selection: the edit field's text, or
// (for a drop-down list) the selected item's.
void show_selection(HWND h, Combo& c) {
  const int sel = combo_sel(c);
  const std::string text = sel >= 0 ? item_text(c, sel) : std::string();
  window(h)->title = text;
  if (c.edit) {
    c.quiet = true;
    SetWindowTextA(c.edit, text);
    SendMessageA(c.edit, EM_SETSEL, 0, -1);
    c.quiet = false;
  }
  InvalidateRect(h, nullptr, true);
}

void drop(HWND h, Combo& c, bool down, bool ok) {
  if (down == c.dropped) return;
  if (down) {
    notify_command(h, CBN_DROPDOWN);
    if (!IsWindow(h)) return;
    c.sel_at_drop = combo_sel(c);
    RECT wr;
    GetWindowRect(h, wr);
    const int items = static_cast<int>(SendMessageA(c.list, LB_GETCOUNT, 0, 0));
    const int ih = static_cast<int>(SendMessageA(c.list, LB_GETITEMHEIGHT, 0, 0));
    const int height = std::max(ih, std::min(c.drop_height, std::max(1, items) * ih)) + 2;
    MoveWindow(c.list, wr.left, wr.bottom, wr.right - wr.left, height, false);
    if (c.sel_at_drop >= 0) SendMessageA(c.list, LB_SETTOPINDEX, static_cast<WPARAM>(c.sel_at_drop), 0);
    ShowWindow(c.list, SW_SHOW);  // disabled, so it never becomes the active window
    SetCapture(h);
    c.dropped = true;
    InvalidateRect(h, nullptr, true);
    return;
  }
  c.dropped = false;
  c.dropping_click = false;
  notify_command(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(h)) return;
  ShowWindow(c.list, SW_HIDE);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, true);
  notify_command(h, CBN_CLOSEUP);
}

// Escape takes the list up and the selection back to where it was.
void cancel_drop(HWND h, Combo& c) {
  const int before = c.sel_at_drop;
  drop(h, c, false, false);
  if (!IsWindow(h)) return;
  if (combo_sel(c) != before) {
    SendMessageA(c.list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    show_selection(h, c);
    notify_command(h, CBN_SELCHANGE);
  }
}

bool combo_key(HWND h, Combo& c, int vk) {
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    drop(h, c, !c.dropped, true);
    return true;
  }
  switch (vk) {
    case VK_RETURN:
      if (!c.dropped) return false;
      drop(h, c, false, true);
      return true;
    case VK_ESCAPE:
      if (!c.dropped) return false;
      cancel_drop(h, c);
      return true;
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
      SendMessageA(c.list, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
      return true;
    case VK_HOME: case VK_END:
      if (c.edit && !c.dropped) return false;  // they move in the edit field
      SendMessageA(c.list, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
      return true;
    default:
      return false;
  }
}

void paint_combo(HWND h, Combo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, ps);
  RECT r;
  GetClientRect(h, r);
  SelectObject(dc, font_or_default(c.font));
  const bool enabled = IsWindowEnabled(h);
  const HBRUSH back = control_colours(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  FillRect(dc, r, back);
  draw_sunken_edge(dc, r);
  const RECT b = button_rect(h);
  if (c.dropped) draw_pushed_edge(dc, b);
  else draw_raised_edge(dc, b);
  fill_solid(dc, RECT{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, GetSysColor(COLOR_BTNFACE));
  // The arrow: a triangle of 7, 5, 3 and 1 pixels.
  const int ax = (b.left + b.right) / 2 + (c.dropped ? 1 : 0), ay = (b.top + b.bottom) / 2 - 1 + (c.dropped ? 1 : 0);
  const COLORREF arrow = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
  for (int k = 0; k < 4; ++k) fill_solid(dc, RECT{ax - 3 + k, ay - 1 + k, ax + 4 - k, ay + k}, arrow);
  if (!c.edit) {
    const RECT field{kEdge + 1, kEdge + 1, b.left - 1, r.bottom - kEdge - 1};
    const bool focused = GetFocus() == h && !c.dropped;
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (focused) {
      fill_solid(dc, field, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    RECT tr{field.left + 2, field.top, field.right, field.bottom};
    DrawTextA(dc, GetWindowTextA(h), tr, DT_SINGLELINE | DT_VCENTER);
    if (focused) draw_focus_rect(dc, field);
  }
  EndPaint(h, ps);
  draw_child_border(h);
}

// A click while the list is down: on the list it chooses (at the release),
// elsewhere it takes the list up.  Points are the combo box's.
void dropped_mouse(HWND h, Combo& c, UINT msg, LPARAM lp) {
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ClientToScreen(h, pt);
  RECT lr;
  GetWindowRect(c.list, lr);
  const bool on_list = pt.x >= lr.left && pt.x < lr.right && pt.y >= lr.top && pt.y < lr.bottom;
  POINT in = pt;
  ScreenToClient(c.list, in);
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    if (on_list) {
      SendMessageA(c.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
      return;
    }
    RECT cr;
    GetClientRect(h, cr);
    const bool on_combo = GET_X_LPARAM(lp) >= 0 && GET_X_LPARAM(lp) < cr.right && GET_Y_LPARAM(lp) >= 0 &&
                          GET_Y_LPARAM(lp) < cr.bottom;
    drop(h, c, false, on_combo);
    return;
  }
  if (msg == WM_LBUTTONUP) {
    if (on_list) {
      SendMessageA(c.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
      if (IsWindow(h)) drop(h, c, false, true);
    }
    c.dropping_click = false;
  }
}

LRESULT combo_proc(HWND h, UINT msg, WPARAM w, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    combos().erase(h);
    return 0;
  }
  auto cr = combos().get(h);
  if (!cr) cr = combos().make(h);
  Combo& c = *cr;
  switch (msg) {
    case WM_CREATE: {
      Window* win = window(h);
      // Scroll-bar styles belong to the drop list, which scrolls itself; the
      // field and its button never have bars of their own.
      win->style &= ~(WS_VSCROLL | WS_HSCROLL);
      const int created = win->rect.bottom - win->rect.top;
      c.list = CreateWindowExA(0, "ComboLBox", "", WS_POPUP | WS_BORDER | WS_DISABLED, 0, 0, 10, 10, h, {});
      if (!c.list) return -1;
      lists().get(c.list)->combo = h;
      if (has_edit(h)) {
        c.edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, h, {}, kComboEditId);
        if (!c.edit) return -1;
      }
      c.drop_height = std::max(0, created - field_height(h, c));
      place_parts(h, c);
      return 0;
    }
    case WM_DESTROY:
      if (c.dropped && GetCapture() == h) ReleaseCapture();
      if (IsWindow(c.list)) DestroyWindow(c.list);
      return 0;
    case WM_SETFONT:
      c.font = HFONT{static_cast<std::uint32_t>(w)};
      SendMessageA(c.list, WM_SETFONT, w, 0);
      if (c.edit) SendMessageA(c.edit, WM_SETFONT, w, lp);
      place_parts(h, c);
      if (LOWORD(static_cast<std::uintptr_t>(lp))) InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(c.font.id);
    case WM_SIZE:
      if (c.edit) place_parts(h, c);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const MSG* m = reinterpret_cast<const MSG*>(lp);
      if (m && m->message == WM_KEYDOWN && c.dropped && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_ENABLE:
      if (c.edit) EnableWindow(c.edit, w != 0);
      if (!w && c.dropped) drop(h, c, false, false);
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_SETFOCUS:
      if (c.edit) {
        SetFocus(c.edit);  // the field tells of the focus through its EN_SETFOCUS
        SendMessageA(c.edit, EM_SETSEL, 0, -1);
        return 0;
      }
      InvalidateRect(h, nullptr, true);
      notify_command(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      const HWND to{static_cast<std::uint32_t>(w)};
      if (c.edit && to == c.edit) return 0;
      if (c.dropped) drop(h, c, false, false);
      if (!IsWindow(h)) return 0;
      InvalidateRect(h, nullptr, true);
      if (!c.edit) notify_command(h, CBN_KILLFOCUS);
      return 0;
    }
    case WM_COMMAND: {
      const HWND from{static_cast<std::uint32_t>(lp)};
      const int code = static_cast<std::int16_t>(HIWORD(w));
      if (from == c.list) {
        if (code == LBN_SELCHANGE) {
          show_selection(h, c);
          notify_command(h, CBN_SELCHANGE);
        }
        return 0;
      }
      if (c.edit && from == c.edit) {
        switch (code) {
          case EN_SETFOCUS: notify_command(h, CBN_SETFOCUS); break;
          case EN_KILLFOCUS: {
            const HWND now = GetFocus();
            if (c.dropped) drop(h, c, false, false);
            if (IsWindow(h) && now != h) notify_command(h, CBN_KILLFOCUS);
            break;
          }
          case EN_UPDATE:
            if (!c.quiet) notify_command(h, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            window(h)->title = GetWindowTextA(c.edit);
            if (c.quiet) break;
            // Typing leaves no item selected; with the list down, the first
            // item the text begins is highlighted.
            {
              const std::string t = GetWindowTextA(c.edit);
              const LRESULT found = t.empty() ? LB_ERR : SendMessageA(c.list, LB_FINDSTRING, static_cast<WPARAM>(-1), text_param(t.c_str()));
              SendMessageA(c.list, LB_SETCURSEL, static_cast<WPARAM>(c.dropped ? found : -1), 0);
            }
            notify_command(h, CBN_EDITCHANGE);
            break;
          default: break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      combo_key(h, c, static_cast<int>(w));
      return 0;
    case WM_SYSKEYDOWN:  // Alt+Down and Alt+Up arrive as system keys
      if (w == VK_DOWN || w == VK_UP) {
        combo_key(h, c, static_cast<int>(w));
        return 0;
      }
      return DefWindowProcA(h, msg, w, lp);
    case WM_CHAR: {
      const char ch = static_cast<char>(w & 0xFF);
      if (ch == '\r' || ch == 27) {
        if (c.dropped) combo_key(h, c, ch == '\r' ? VK_RETURN : VK_ESCAPE);
        return 0;
      }
      if (c.edit) return SendMessageA(c.edit, WM_CHAR, w, lp);
      SendMessageA(c.list, WM_CHAR, w, lp);
      return 0;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP: {
      if (c.dropped) {
        // The release of the press that dropped the list leaves it down,
        // unless it is on an item.
        if (msg == WM_LBUTTONUP && c.dropping_click) {
          POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
          ClientToScreen(h, pt);
          RECT lr;
          GetWindowRect(c.list, lr);
          const bool on_list = pt.x >= lr.left && pt.x < lr.right && pt.y >= lr.top && pt.y < lr.bottom;
          c.dropping_click = false;
          if (!on_list) return 0;
        }
        dropped_mouse(h, c, msg, lp);
        return 0;
      }
      if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return 0;
      const int x = GET_X_LPARAM(lp);
      if (c.edit && x < button_rect(h).left) return 0;  // the field's own
      if (GetFocus() != h && GetFocus() != c.edit) SetFocus(h);
      if (!IsWindow(h)) return 0;
      drop(h, c, true, true);
      c.dropping_click = c.dropped;
      return 0;
    }
    case WM_SETTEXT: {
      const char* s = reinterpret_cast<const char*>(lp);
      const std::string text = s ? std::string(s) : window(h)->title;
      if (c.edit) {
        c.quiet = true;
        SetWindowTextA(c.edit, text);
        c.quiet = false;
        window(h)->title = text;
        return 1;
      }
      const LRESULT found = SendMessageA(c.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_param(text.c_str()));
      SendMessageA(c.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      show_selection(h, c);
      return found < 0 ? CB_ERR : 1;
    }
    case WM_GETTEXT: case WM_GETTEXTLENGTH: {
      LRESULT r = 0;
      title_message(h, msg, w, lp, r);
      return r;
    }
    case CB_ADDSTRING: return SendMessageA(c.list, LB_ADDSTRING, 0, lp);
    case CB_INSERTSTRING: return SendMessageA(c.list, LB_INSERTSTRING, w, lp);
    case CB_DELETESTRING: return SendMessageA(c.list, LB_DELETESTRING, w, lp);
    case CB_GETCOUNT: return SendMessageA(c.list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return combo_sel(c);
    case CB_GETLBTEXT: return SendMessageA(c.list, LB_GETTEXT, w, lp);
    case CB_GETLBTEXTLEN: return SendMessageA(c.list, LB_GETTEXTLEN, w, 0);
    case CB_FINDSTRING: return SendMessageA(c.list, LB_FINDSTRING, w, lp);
    case CB_FINDSTRINGEXACT: return SendMessageA(c.list, LB_FINDSTRINGEXACT, w, lp);
    case CB_GETITEMDATA: return SendMessageA(c.list, LB_GETITEMDATA, w, 0);
    case CB_SETITEMDATA: return SendMessageA(c.list, LB_SETITEMDATA, w, lp);
    case CB_GETITEMHEIGHT: return SendMessageA(c.list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT: return SendMessageA(c.list, LB_SETITEMHEIGHT, 0, lp);
    case CB_RESETCONTENT:
      SendMessageA(c.list, LB_RESETCONTENT, 0, 0);
      show_selection(h, c);
      return CB_OKAY;
    case CB_SETCURSEL: {
      const LRESULT r = SendMessageA(c.list, LB_SETCURSEL, w, 0);
      show_selection(h, c);
      return r;
    }
    case CB_SELECTSTRING: {
      const LRESULT found = SendMessageA(c.list, LB_FINDSTRING, w, lp);
      if (found < 0) return CB_ERR;
      SendMessageA(c.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      show_selection(h, c);
      return found;
    }
    case CB_SHOWDROPDOWN:
      drop(h, c, w != 0, true);
      return 1;
    case CB_GETDROPPEDSTATE:
      return c.dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
      if (lp == 0) return 0;
      RECT wr;
      GetWindowRect(h, wr);
      const int ih = static_cast<int>(SendMessageA(c.list, LB_GETITEMHEIGHT, 0, 0));
      *reinterpret_cast<RECT*>(lp) = RECT{wr.left, wr.top, wr.right, wr.bottom + std::max(ih, c.drop_height) + 2};
      return 1;
    }
    case CB_GETCOMBOBOXINFO: {
      if (lp == 0) return 0;
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lp);
      RECT r;
      GetClientRect(h, r);
      const RECT b = button_rect(h);
      info->rcItem = RECT{kEdge + 1, kEdge + 1, b.left - 1, r.bottom - kEdge - 1};
      info->rcButton = b;
      info->stateButton = c.dropped ? 0x8 : 0;
      info->hwndCombo = h;
      info->hwndItem = c.edit ? c.edit : h;
      info->hwndList = c.list;
      return 1;
    }
    case CB_LIMITTEXT:
      return c.edit ? SendMessageA(c.edit, EM_LIMITTEXT, w, 0) : CB_ERR;
    case CB_GETEDITSEL:
      return c.edit ? SendMessageA(c.edit, EM_GETSEL, w, lp) : CB_ERR;
    case CB_SETEDITSEL:
      return c.edit ? (SendMessageA(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lp)))),
                                    static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lp)))), 1)
                    : CB_ERR;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint_combo(h, c);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, lp);
  }
}

}  // namespace

bool is_combo_box(HWND h) { return combos().get(h) != nullptr; }

bool combo_edit_key(HWND edit, UINT msg, WPARAM w, LPARAM) {
  const HWND combo = GetParent(edit);
  auto c = combos().get(combo);
  if (!c || c->edit != edit) return false;
  if (msg == WM_KEYDOWN) return combo_key(combo, *c, static_cast<int>(w));
  if (msg == WM_SYSKEYDOWN && (w == VK_DOWN || w == VK_UP)) return combo_key(combo, *c, static_cast<int>(w));
  if (msg == WM_CHAR && c->dropped && (w == '\r' || w == 27)) return true;  // taken with the key-down
  return false;
}

void register_list_classes() {
  lists().clear();
  combos().clear();
  WNDCLASS c;
  c.style = CS_DBLCLKS;
  c.lpszClassName = "ListBox";
  c.lpfnWndProc = list_proc;
  RegisterClassA(c);
  c.lpszClassName = "ComboLBox";
  RegisterClassA(c);
  c.lpszClassName = "ComboBox";
  c.lpfnWndProc = combo_proc;
  RegisterClassA(c);
}

}  // namespace vk::win::detail
