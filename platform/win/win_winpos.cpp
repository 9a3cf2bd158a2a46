// SetWindowPos and GetWindow: the stacking order of top-level windows and
// of a parent's children.
#include <algorithm>
#include <iterator>

#include "platform/win/win_internal.hpp"

namespace vk::win {

using namespace detail;

namespace {

bool topmost(HWND h) {
  const Window* w = window(h);
  return w != nullptr && (w->ex_style & WS_EX_TOPMOST) != 0;
}
bool special(HWND h) { return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST; }

// The first place among the top-level windows behind every topmost one.
std::vector<HWND>::iterator first_plain(std::vector<HWND>& z) {
  return std::find_if(z.begin(), z.end(), [](HWND h) { return !topmost(h); });
}

void restack_top_level(HWND h, HWND after) {
  std::vector<HWND>& z = P().z_order;
  Window* w = window(h);
  const bool was_topmost = (w->ex_style & WS_EX_TOPMOST) != 0;
  if (after == h || (after == HWND_NOTOPMOST && !was_topmost)) return;
  z.erase(std::remove(z.begin(), z.end(), h), z.end());
  bool now_topmost = was_topmost;
  std::vector<HWND>::iterator at;
  if (after == HWND_TOPMOST) {
    now_topmost = true;
    at = z.begin();
  } else if (after == HWND_NOTOPMOST) {
    now_topmost = false;
    at = first_plain(z);
  } else if (after == HWND_TOP) {
    at = was_topmost ? z.begin() : first_plain(z);
  } else if (after == HWND_BOTTOM) {
    now_topmost = false;
    at = z.end();
  } else if (topmost(after)) {
    // Behind a topmost window: a topmost one stays among them, another
    // stands at the front of its own kind.
    at = was_topmost ? std::next(std::find(z.begin(), z.end(), after)) : first_plain(z);
  } else {
    now_topmost = false;
    at = std::next(std::find(z.begin(), z.end(), after));
  }
  z.insert(at, h);
  w->ex_style = now_topmost ? (w->ex_style | WS_EX_TOPMOST) : (w->ex_style & ~WS_EX_TOPMOST);
  keep_topmost_in_front();
}

// Children: the last in the parent's list stands in front.
void restack_child(HWND h, HWND after, bool redraw) {
  Window* w = window(h);
  Window* parent = window(w->parent);
  if (parent == nullptr || after == h) return;
  std::vector<HWND>& kids = parent->children;
  kids.erase(std::remove(kids.begin(), kids.end(), h), kids.end());
  if (after == HWND_BOTTOM) kids.insert(kids.begin(), h);
  else if (special(after)) kids.push_back(h);
  else kids.insert(std::find(kids.begin(), kids.end(), after), h);
  if (!redraw) return;
  // What overlaps the child is painted again, in the new order.
  const RECT r = w->rect;
  for (HWND k : std::vector<HWND>(kids)) {
    const Window* kw = window(k);
    if (kw == nullptr || !kw->visible) continue;
    const RECT o = kw->rect;
    if (k == h || (o.left < r.right && r.left < o.right && o.top < r.bottom && r.top < o.bottom))
      InvalidateRect(k, nullptr, true);
  }
}

// Shown without taking the activation.
void show_quietly(HWND h) {
  Window* w = window(h);
  if (w->visible) return;
  w->visible = true;
  SendMessageA(h, WM_SHOWWINDOW, 1, 0);
  InvalidateRect(h, nullptr, true);
}

}  // namespace

namespace detail {
void keep_topmost_in_front() {
  std::vector<HWND>& z = P().z_order;
  std::stable_partition(z.begin(), z.end(), [](HWND h) { return topmost(h); });
}
}  // namespace detail

bool SetWindowPos(HWND h, HWND after, int x, int y, int width, int height, UINT flags) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  const bool child = (w->style & WS_CHILD) != 0;
  const bool restack = !(flags & SWP_NOZORDER);
  if (restack && !special(after)) {
    const Window* a = window(after);
    if (a == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
    const bool sibling = child ? ((a->style & WS_CHILD) && a->parent == w->parent) : !(a->style & WS_CHILD);
    if (!sibling) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  }
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    const RECT r = w->rect;
    const int nx = (flags & SWP_NOMOVE) ? r.left : x, ny = (flags & SWP_NOMOVE) ? r.top : y;
    const int nw = (flags & SWP_NOSIZE) ? r.right - r.left : width;
    const int nh = (flags & SWP_NOSIZE) ? r.bottom - r.top : height;
    MoveWindow(h, nx, ny, nw, nh, !(flags & SWP_NOREDRAW));
    if ((w = window(h)) == nullptr) { SetLastError(0); return true; }  // it went in its own WM_SIZE
  }
  if (flags & SWP_HIDEWINDOW) {
    ShowWindow(h, SW_HIDE);
  } else if (flags & SWP_SHOWWINDOW) {
    if (child || (flags & SWP_NOACTIVATE)) show_quietly(h);
    else ShowWindow(h, SW_SHOW);
  }
  if ((w = window(h)) == nullptr) { SetLastError(0); return true; }
  // Activation first: it brings the window to the front, which the asked
  // place then overrides.
  if (!child && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && w->visible && w->enabled) SetActiveWindow(h);
  if (restack && window(h) != nullptr) {
    if (child) restack_child(h, after, !(flags & SWP_NOREDRAW));
    else restack_top_level(h, after);
  }
  SetLastError(0);
  return true;
}

HWND GetWindow(HWND h, UINT command) {
  const Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  if (command == GW_OWNER) return (w->style & WS_CHILD) ? HWND{} : w->owner;
  if (command == GW_CHILD) return w->children.empty() ? HWND{} : w->children.back();
  // The siblings front first.
  std::vector<HWND> order;
  if (w->style & WS_CHILD) {
    const Window* parent = window(w->parent);
    if (parent == nullptr) return {};
    order.assign(parent->children.rbegin(), parent->children.rend());
  } else {
    order = P().z_order;
  }
  const auto it = std::find(order.begin(), order.end(), h);
  switch (command) {
    case GW_HWNDFIRST: return order.empty() ? HWND{} : order.front();
    case GW_HWNDLAST: return order.empty() ? HWND{} : order.back();
    case GW_HWNDNEXT: return it == order.end() || std::next(it) == order.end() ? HWND{} : *std::next(it);
    case GW_HWNDPREV: return it == order.begin() || it == order.end() ? HWND{} : *std::prev(it);
    default: SetLastError(ERROR_INVALID_PARAMETER); return {};
  }
}

DWORD GetWindowExStyle(HWND h) {
  const Window* w = window(h);
  return w ? w->ex_style : 0;
}

}  // namespace vk::win
