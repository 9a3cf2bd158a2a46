// Handles, last error, clock, classes, windows, the queue, painting and
// timers, and the headless backend's input script.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <fstream>
#include <sstream>

#include "base/clock.hpp"
#include "platform/win/win_backend.hpp"
#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_menu_internal.hpp"

namespace vk::win {

namespace detail {

namespace {
thread_local DWORD g_last_error = 0;
Platform* g_platform = nullptr;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void read_switches(Platform& p) {
  const char* b = std::getenv("TESSEL_BACKEND");
  p.backend = "headless";
  if (b != nullptr && std::string(b) != "headless" && std::string(b) != "" && std::string(b) != "x11") {
    std::cerr << "tessel: backend \"" << b << "\" is not available; running headless\n";
  }
  p.start_seconds = seconds_since_1970(ClockTime{2000, 1, 1, 0, 0, 0});
  if (const char* c = std::getenv("TESSEL_CLOCK")) {
    ClockTime t{};
    if (std::sscanf(c, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) == 6)
      p.start_seconds = seconds_since_1970(t);
  }
  // The program has one clock: from here on it is this one, so the status
  // bar, the listing and report.csv show the same time.
  set_clock([] { return clock_time_at(P().start_seconds + P().now / 1000); });
  if (const char* s = std::getenv("TESSEL_SCREEN")) {
    int w, h;
    if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) p.screen = {w, h};
  }
  if (const char* f = std::getenv("TESSEL_SCRIPT")) {
    p.script_given = true;
    if (std::FILE* in = std::fopen(f, "re")) {
      char line[4096];
      while (std::fgets(line, sizeof line, in) != nullptr) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (!l.empty() && l[0] != '#') p.script.push_back(l);
      }
      // A folder opens, and reads as nothing.
      if (std::ferror(in)) std::cerr << "tessel: cannot read the input script " << f << ": " << std::strerror(errno) << "\n";
      std::fclose(in);
    } else {
      std::cerr << "tessel: cannot read the input script " << f << "\n";
    }
  }
  if (const char* f = std::getenv("TESSEL_CALL_LOG")) p.call_log = std::fopen(f, "we");
}
}  // namespace

Platform& P() {
  ensure_ready();
  return *g_platform;
}

void ensure_ready() {
  if (g_platform == nullptr) g_platform = new Platform;
  if (!g_platform->ready) {
    g_platform->ready = true;
    read_switches(*g_platform);
    register_control_classes();
    start_backend(*g_platform);
  }
}

Window* window(HWND h) { return P().windows.get(h.id); }

RECT client_rect(const Window& w) {
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  if (w.style & WS_CHILD) {
    if (w.style & WS_BORDER) { width -= 2; height -= 2; }
  } else if (w.menu) {
    height -= GetSystemMetrics(SM_CYMENU);
  }
  if (w.style & WS_VSCROLL) width -= GetSystemMetrics(SM_CXVSCROLL);
  if (w.style & WS_HSCROLL) height -= GetSystemMetrics(SM_CYHSCROLL);
  return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

HWND top_level(HWND h, int* ox, int* oy) {
  int x = 0, y = 0;
  Window* w = window(h);
  while (w != nullptr && (w->style & WS_CHILD) && w->parent) {
    x += w->rect.left + ((w->style & WS_BORDER) ? 1 : 0);
    y += w->rect.top + ((w->style & WS_BORDER) ? 1 : 0);
    h = w->parent;
    w = window(h);
  }
  if (ox) *ox = x;
  if (oy) *oy = y;
  return w ? h : HWND{};
}

void resize_surface(HWND h) {
  Window* w = window(h);
  if (w == nullptr || (w->style & WS_CHILD)) return;
  const RECT c = client_rect(*w);
  if (w->surface != nullptr) {
    if (cairo_image_surface_get_width(w->surface) == c.right &&
        cairo_image_surface_get_height(w->surface) == c.bottom)
      return;
    cairo_surface_destroy(w->surface);
  }
  w->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(c.right, 1), std::max(c.bottom, 1));
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void log_call(const std::string& line) {
  Platform& p = P();
  if (p.quiet_calls > 0) return;
  if (p.call_log != nullptr) {
    std::fputs(line.c_str(), p.call_log);
    std::fputc('\n', p.call_log);
    std::fflush(p.call_log);
  }
  if (p.call_sink) p.call_sink(line);
}

}  // namespace detail

using namespace detail;

// ---- last error, version, clock, files --------------------------------------

DWORD GetLastError() { return g_last_error; }
void SetLastError(DWORD code) { g_last_error = code; }

DWORD error_from_errno(int e) {
  switch (e) {
    case 0: return 0;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: case EFBIG: return ERROR_DISK_FULL;
    default: return 31;  // a device that does not work (ERROR_GEN_FAILURE)
  }
}

bool GetVersionEx(OSVERSIONINFO& info) {
  info.major = 5;
  info.minor = 1;
  info.build = 2600;
  info.platform = 2;
  return true;
}

DWORD GetTickCount() { return static_cast<DWORD>(P().now); }

void GetLocalTime(SYSTEMTIME& t) {
  const ClockTime c = now_clock();
  t.year = c.year;
  t.month = c.month;
  t.day = c.day;
  t.day_of_week = day_of_week(c);
  t.hour = c.hour;
  t.minute = c.minute;
  t.second = c.second;
  t.milliseconds = static_cast<int>(((P().now % 1000) + 1000) % 1000);
}

int open_file(const std::string& path, int flags, int mode) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  SetLastError(fd < 0 ? error_from_errno(errno) : 0);
  return fd;
}

// ---- classes ----------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASS& cls) {
  Platform& p = P();
  const std::string key = lower(cls.lpszClassName);
  if (key.empty()) { SetLastError(ERROR_INVALID_PARAMETER); return 0; }
  if (p.class_atoms.count(key) != 0) { SetLastError(ERROR_CLASS_ALREADY_EXISTS); return 0; }
  const std::uint32_t id = p.classes.add(Class{cls});
  const ATOM atom = static_cast<ATOM>(0xC000 + (id & 0xFFF));
  p.class_atoms[key] = static_cast<ATOM>(id & 0xFFFF);
  SetLastError(0);
  return atom;
}

namespace {
Class* find_class(std::string_view name) {
  Platform& p = P();
  auto it = p.class_atoms.find(lower(name));
  if (it == p.class_atoms.end()) return nullptr;
  for (std::uint32_t id : p.classes.ids())
    if ((id & 0xFFFF) == it->second) return p.classes.get(id);
  return nullptr;
}
Class* class_of(HWND h) {
  Window* w = window(h);
  return w ? find_class(w->class_name) : nullptr;
}
}  // namespace

bool GetClassInfoA(std::string_view name, WNDCLASS* cls) {
  Class* c = find_class(name);
  if (c == nullptr) { SetLastError(ERROR_CANNOT_FIND_WND_CLASS); return false; }
  if (cls) *cls = c->cls;
  return true;
}

WNDPROC SetClassProc(HWND h, WNDPROC proc) {
  Class* c = class_of(h);
  if (c == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  std::swap(c->cls.lpfnWndProc, proc);
  return proc;
}
void SetClassCursor(HWND h, HCURSOR cursor) { if (Class* c = class_of(h)) c->cls.hCursor = cursor; }
void SetClassBackground(HWND h, HBRUSH brush) { if (Class* c = class_of(h)) c->cls.hbrBackground = brush; }
HBRUSH GetClassBackground(HWND h) { Class* c = class_of(h); return c ? c->cls.hbrBackground : HBRUSH{}; }
HCURSOR GetClassCursor(HWND h) { Class* c = class_of(h); return c ? c->cls.hCursor : HCURSOR{}; }

// ---- windows ----------------------------------------------------------------------

int GetSystemMetrics(int index) {
  Platform& p = P();
  switch (index) {
    case SM_CXSCREEN: return p.screen.cx;
    case SM_CYSCREEN: return p.screen.cy;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYMENU: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    default: return 0;  // captions and frames are the window manager's
  }
}

namespace {
LRESULT call_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Class* c = class_of(h);
  if (c == nullptr) return 0;
  WNDPROC proc = c->cls.lpfnWndProc;  // a copy: the procedure may replace itself
  return proc ? proc(h, msg, w, l) : DefWindowProcA(h, msg, w, l);
}

void bring_to_front(HWND h) {
  Platform& p = P();
  p.z_order.erase(std::remove(p.z_order.begin(), p.z_order.end(), h), p.z_order.end());
  p.z_order.insert(p.z_order.begin(), h);
  keep_topmost_in_front();
}

void activate(HWND h) {
  Platform& p = P();
  if (p.active == h) return;
  const HWND old = p.active;
  p.active = h;
  if (old && window(old)) call_proc(old, WM_ACTIVATE, 0, 0);
  if (h) {
    bring_to_front(h);
    if (Backend* b = backend()) b->activated(h);
    call_proc(h, WM_ACTIVATE, 1, 0);
    HWND f = p.focus;
    if (!f || top_level(f) != h) SetFocus(h);
  }
}

// The first visible, enabled top-level window in front.
HWND next_active() {
  for (HWND h : P().z_order) {
    Window* w = window(h);
    if (w && w->visible && w->enabled && !w->destroying) return h;
  }
  return {};
}
}  // namespace

HWND CreateWindowExA(DWORD ex_style, std::string_view class_name, std::string_view title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu, int control_id) {
  Platform& p = P();
  if (find_class(class_name) == nullptr) { SetLastError(ERROR_CANNOT_FIND_WND_CLASS); return {}; }
  if (parent && window(parent) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  if ((style & WS_CHILD) && !parent) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  Window w;
  w.class_name = std::string(class_name);
  w.title = std::string(title);
  w.style = style & ~WS_VISIBLE;
  w.ex_style = ex_style;
  w.enabled = (style & WS_DISABLED) == 0;
  if (style & WS_CHILD) {
    w.parent = parent;
    w.id = control_id;
  } else {
    w.owner = parent;
    w.menu = menu;
  }
  // The window manager's default placement: cascaded, three quarters of
  // the screen.
  if (x == CW_USEDEFAULT) {
    const int n = static_cast<int>(p.z_order.size() % 8);
    x = (style & WS_CHILD) ? 0 : 26 * n;
    y = (style & WS_CHILD) ? 0 : 26 * n;
  }
  if (width == CW_USEDEFAULT) {
    width = p.screen.cx * 3 / 4;
    height = p.screen.cy * 3 / 4;
  }
  w.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  const HWND h{p.windows.add(std::move(w))};
  if (!h) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return {}; }
  if (style & WS_CHILD) {
    window(parent)->children.push_back(h);
  } else {
    p.z_order.push_back(h);
    resize_surface(h);
  }
  if (call_proc(h, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  if (Window* cw = window(h)) {
    const RECT c = client_rect(*cw);
    call_proc(h, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  }
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  SetLastError(0);
  return h;
}

bool DestroyWindow(HWND h) {
  Platform& p = P();
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (w->destroying) return true;
  w->destroying = true;
  // Owned windows go first.
  for (HWND o : std::vector<HWND>(p.z_order)) {
    Window* ow = window(o);
    if (ow && ow->owner == h) DestroyWindow(o);
  }
  w = window(h);
  if (w->visible && !(w->style & WS_CHILD)) w->visible = false;
  call_proc(h, WM_DESTROY, 0, 0);
  w = window(h);
  for (HWND c : std::vector<HWND>(w->children)) DestroyWindow(c);
  call_proc(h, WM_NCDESTROY, 0, 0);
  w = window(h);
  if (w->parent) {
    if (Window* pw = window(w->parent))
      pw->children.erase(std::remove(pw->children.begin(), pw->children.end(), h), pw->children.end());
  }
  p.timers.erase(std::remove_if(p.timers.begin(), p.timers.end(), [&](const Timer& t) { return t.window == h; }),
                 p.timers.end());
  p.queue.erase(std::remove_if(p.queue.begin(), p.queue.end(), [&](const MSG& m) { return m.hwnd == h; }),
                p.queue.end());
  p.z_order.erase(std::remove(p.z_order.begin(), p.z_order.end(), h), p.z_order.end());
  if (Backend* b = backend(); b && !(w->style & WS_CHILD)) b->destroyed(h);
  if (w->surface) cairo_surface_destroy(w->surface);
  const bool was_active = p.active == h;
  if (p.focus == h) p.focus = {};
  if (p.capture == h) p.capture = {};
  p.windows.remove(h.id);
  if (was_active) {
    p.active = {};
    activate(next_active());
  }
  SetLastError(0);
  return true;
}

bool IsWindow(HWND h) { return h && window(h) != nullptr; }
bool IsWindowVisible(HWND h) {
  for (Window* w = window(h); w; w = w->parent ? window(w->parent) : nullptr) {
    if (!w->visible) return false;
    if (!(w->style & WS_CHILD)) return true;
  }
  return false;
}
bool IsWindowEnabled(HWND h) { Window* w = window(h); return w && w->enabled; }

bool EnableWindow(HWND h, bool enable) {
  Window* w = window(h);
  if (w == nullptr) return false;
  const bool was_disabled = !w->enabled;
  if (w->enabled != enable) {
    w->enabled = enable;
    if (!enable && P().focus && (P().focus == h || top_level(P().focus) == h) && (w->style & WS_CHILD)) P().focus = {};
    call_proc(h, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return was_disabled;
}

bool ShowWindow(HWND h, int command) {
  Platform& p = P();
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  const bool was = w->visible;
  if (command == SW_HIDE) {
    w->visible = false;
    if (Backend* b = backend(); b && !(w->style & WS_CHILD)) b->hidden(h);
    if (p.active == h) { p.active = {}; activate(next_active()); }
    return was;
  }
  if (command == SW_SHOWMAXIMIZED && !(w->style & WS_CHILD))
    MoveWindow(h, 0, 0, p.screen.cx, p.screen.cy, false);
  w = window(h);
  w->visible = true;
  if (Backend* b = backend(); b && !(w->style & WS_CHILD)) b->shown(h, command);
  if ((w = window(h)) == nullptr) return was;
  if (!was) {
    call_proc(h, WM_SHOWWINDOW, 1, 0);
    InvalidateRect(h, nullptr, true);
  }
  if (!(w->style & WS_CHILD) && w->enabled) activate(h);
  return was;
}

bool MoveWindow(HWND h, int x, int y, int width, int height, bool repaint) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  const RECT before = client_rect(*w);
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  resize_surface(h);
  if (Backend* b = backend(); b && !(w->style & WS_CHILD)) b->moved(h);
  const RECT c = client_rect(*w);
  if (!(c == before)) {
    call_proc(h, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    InvalidateRect(h, nullptr, true);
  } else if (repaint) {
    InvalidateRect(h, nullptr, true);
  }
  if ((w = window(h)) && (w->style & WS_CHILD) && w->parent) InvalidateRect(w->parent, nullptr, true);
  return true;
}

bool GetClientRect(HWND h, RECT& rect) {
  if (!h) { rect = RECT{0, 0, P().screen.cx, P().screen.cy}; return true; }
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  rect = client_rect(*w);
  return true;
}

bool GetWindowRect(HWND h, RECT& rect) {
  if (!h) { rect = RECT{0, 0, P().screen.cx, P().screen.cy}; return true; }
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  rect = w->rect;
  if (w->style & WS_CHILD) {
    POINT o{0, 0};
    ClientToScreen(w->parent, o);
    rect = RECT{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
  }
  return true;
}

bool SetWindowTextA(HWND h, std::string_view text) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  w->title = std::string(text);
  if (Backend* b = backend(); b && !(w->style & WS_CHILD)) b->retitled(h);
  call_proc(h, WM_SETTEXT, 0, 0);
  return true;
}
std::string GetWindowTextA(HWND h) { Window* w = window(h); return w ? w->title : std::string(); }
DWORD GetWindowStyle(HWND h) {
  Window* w = window(h);
  return w ? (w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED)) : 0;
}
void SetWindowStyle(HWND h, DWORD style) {
  Window* w = window(h);
  if (w == nullptr) return;
  w->style = (w->style & WS_CHILD) | (style & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD));
  resize_surface(h);
  const RECT c = client_rect(*w);
  call_proc(h, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  InvalidateRect(h, nullptr, true);
}
int GetDlgCtrlID(HWND h) { Window* w = window(h); return w ? w->id : 0; }
HWND GetDlgItem(HWND parent, int id) {
  Window* w = window(parent);
  if (w == nullptr) return {};
  for (HWND c : w->children)
    if (Window* cw = window(c); cw && cw->id == id) return c;
  return {};
}
HWND GetParent(HWND h) { Window* w = window(h); return w ? ((w->style & WS_CHILD) ? w->parent : w->owner) : HWND{}; }
std::vector<HWND> child_windows(HWND h) { Window* w = window(h); return w ? w->children : std::vector<HWND>{}; }
HWND GetDesktopWindow() { return {}; }

bool ClientToScreen(HWND h, POINT& pt) {
  if (!h) return true;
  int ox = 0, oy = 0;
  const HWND top = top_level(h, &ox, &oy);
  Window* t = window(top);
  if (t == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  pt.x += t->rect.left + ox;
  pt.y += t->rect.top + oy + (t->menu ? GetSystemMetrics(SM_CYMENU) : 0);
  return true;
}
bool ScreenToClient(HWND h, POINT& pt) {
  POINT o{0, 0};
  if (!ClientToScreen(h, o)) return false;
  pt.x -= o.x;
  pt.y -= o.y;
  return true;
}

HWND SetFocus(HWND h) {
  Platform& p = P();
  const HWND old = p.focus;
  if (h && (window(h) == nullptr || !window(h)->enabled)) return old;
  if (old == h) return old;
  p.focus = h;
  if (old && window(old)) call_proc(old, WM_KILLFOCUS, h.id, 0);
  if (h) call_proc(h, WM_SETFOCUS, old.id, 0);
  return old;
}
HWND GetFocus() { return P().focus; }
HWND SetCapture(HWND h) { HWND old = P().capture; P().capture = h; return old; }
bool ReleaseCapture() { P().capture = {}; return true; }
HWND GetCapture() { return P().capture; }
HWND GetActiveWindow() { return P().active; }
HWND SetActiveWindow(HWND h) { HWND old = P().active; if (window(h)) activate(h); return old; }

namespace {
Menu* menu_of(HMENU m) {
  Menu* menu = P().menus.get(m.id);
  if (menu == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return menu;
}
// The item with a command id, in the menu or its submenus (depth first).
MenuItem* find_item(HMENU m, UINT id, int depth = 0) {
  Menu* menu = P().menus.get(m.id);
  if (menu == nullptr || depth > 32) return nullptr;
  for (MenuItem& item : menu->items) {
    if (item.flags & MF_POPUP) {
      if (MenuItem* found = find_item(HMENU{static_cast<std::uint32_t>(item.id)}, id, depth + 1)) return found;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}
DWORD set_item_bits(HMENU m, UINT id, UINT bits, UINT mask) {
  if (menu_of(m) == nullptr) return MENU_NO_ITEM;
  MenuItem* item = find_item(m, id);
  if (item == nullptr) return MENU_NO_ITEM;
  const DWORD before = item->flags & mask;
  item->flags = (item->flags & ~mask) | (bits & mask);
  return before;
}
}  // namespace

HMENU CreateMenu() { return HMENU{P().menus.add(Menu{})}; }
HMENU CreatePopupMenu() { return HMENU{P().menus.add(Menu{true, {}})}; }
bool DestroyMenu(HMENU m) {
  Menu* menu = menu_of(m);
  if (menu == nullptr) return false;
  const std::vector<MenuItem> items = std::move(menu->items);
  P().menus.remove(m.id);  // first, so a menu that holds itself ends
  for (const MenuItem& item : items)
    if (item.flags & MF_POPUP) DestroyMenu(HMENU{static_cast<std::uint32_t>(item.id)});
  return true;
}
bool IsMenu(HMENU m) { return P().menus.get(m.id) != nullptr; }
bool AppendMenuA(HMENU m, UINT flags, std::uintptr_t id, std::string_view text) {
  Menu* menu = menu_of(m);
  if (menu == nullptr) return false;
  if ((flags & MF_POPUP) && (id == m.id || !IsMenu(HMENU{static_cast<std::uint32_t>(id)}))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  menu->items.push_back(MenuItem{flags, id, std::string(text)});
  return true;
}
DWORD CheckMenuItem(HMENU m, UINT id, UINT check) { return set_item_bits(m, id, check, MF_CHECKED); }
DWORD EnableMenuItem(HMENU m, UINT id, UINT enable) {
  return set_item_bits(m, id, enable, MF_GRAYED | MF_DISABLED);
}
DWORD GetMenuState(HMENU m, UINT id, UINT) {
  if (menu_of(m) == nullptr) return MENU_NO_ITEM;
  const MenuItem* item = find_item(m, id);
  return item ? item->flags : MENU_NO_ITEM;
}
int GetMenuItemCount(HMENU m) {
  const Menu* menu = menu_of(m);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}
bool DrawMenuBar(HWND h) { return draw_menu_bar(h); }
bool FlashWindow(HWND h, bool invert) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  const bool highlighted = (P().active == h) != w->flashed;
  w->flashed = invert ? !w->flashed : false;
  return highlighted;
}
HICON LoadIconA(bool program_instance, std::string_view name, int id) {
  constexpr int kLastSystemIcon = 32517;  // the window manager's logo
  if (program_instance || !name.empty() || id < IDI_APPLICATION || id > kLastSystemIcon) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return {};
  }
  return HICON{static_cast<std::uint32_t>(id)};  // drawn by the window manager
}
bool SetMenu(HWND h, HMENU menu) {
  Window* w = window(h);
  if (w == nullptr || (w->style & WS_CHILD)) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (menu && !IsMenu(menu)) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  const bool changed = bool(w->menu) != bool(menu);
  w->menu = menu;
  if (changed) {
    resize_surface(h);
    const RECT c = client_rect(*w);
    call_proc(h, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    InvalidateRect(h, nullptr, true);
  }
  return true;
}
HMENU GetMenu(HWND h) { Window* w = window(h); return w ? w->menu : HMENU{}; }

// ---- queue --------------------------------------------------------------------------

LRESULT SendMessageA(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (window(h) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
  return call_proc(h, msg, w, l);
}

bool PostMessageA(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Platform& p = P();
  if (h && window(h) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  p.queue.push_back(MSG{h, msg, w, l, static_cast<DWORD>(p.now), {}});
  ++p.activity;
  return true;
}

void PostQuitMessage(int code) {
  Platform& p = P();
  p.quit_pending = true;
  p.quit_code = code;
  ++p.activity;
}

namespace {
bool belongs(HWND h, HWND filter) {
  if (!filter) return true;
  for (Window* w = window(h); w; w = w->parent ? window(w->parent) : nullptr) {
    if (h == filter) return true;
    h = w->parent;
  }
  return false;
}

bool take_posted(MSG& m, HWND filter, bool remove) {
  Platform& p = P();
  for (auto it = p.queue.begin(); it != p.queue.end(); ++it) {
    if (filter && !belongs(it->hwnd, filter)) continue;
    if (command_held_back(*it)) continue;  // waits for the modal loop's end
    m = *it;
    if (remove) {
      p.queue.erase(it);
      // The key state follows the key messages as they are taken, so a
      // handler reads the modifiers of its own key, whatever else is queued.
      // Bit 0 is the lock state a display backend keeps.
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) p.keys[m.wParam & 255] |= 0x80;
      if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) p.keys[m.wParam & 255] &= 1;
    }
    return true;
  }
  return false;
}

// A WM_PAINT for the first visible window (parents before their
// children) with an invalid region.
bool make_paint(MSG& m, HWND filter, HWND h) {
  Window* w = window(h);
  if (w == nullptr || !w->visible) return false;
  if (w->has_invalid && belongs(h, filter)) {
    m = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(P().now), {}};
    return true;
  }
  for (HWND c : w->children)
    if (make_paint(m, filter, c)) return true;
  return false;
}
bool make_paint(MSG& m, HWND filter) {
  for (HWND h : P().z_order)
    if (make_paint(m, filter, h)) return true;
  return false;
}

bool make_timer(MSG& m, HWND filter) {
  Platform& p = P();
  Timer* best = nullptr;
  for (Timer& t : p.timers) {
    if (t.due > p.now || (filter && !belongs(t.window, filter))) continue;
    if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (best == nullptr) return false;
  m = MSG{best->window, WM_TIMER, best->id, 0, static_cast<DWORD>(p.now), {}};
  best->due = p.now + std::max<UINT>(best->period, 1);
  return true;
}

void stop_run(const std::string& title) {
  Platform& p = P();
  if (p.exhausted_hook) {
    p.exhausted_hook(title);
    return;
  }
  if (p.script_given)
    std::cerr << "tessel: input script exhausted while waiting in " << title << std::endl;
  else
    std::cerr << "tessel: headless, with no input script (TESSEL_SCRIPT is not set), while waiting in " << title
              << std::endl;
  std::fflush(nullptr);
  std::_Exit(3);
}

int key_code(std::string_view name, char* ch) {
  static const struct { const char* name; int vk; char ch; } keys[] = {
      {"return", VK_RETURN, '\r'}, {"escape", VK_ESCAPE, 27}, {"tab", VK_TAB, '\t'},
      {"space", VK_SPACE, ' '},    {"back", VK_BACK, 8},      {"up", VK_UP, 0},
      {"down", VK_DOWN, 0},        {"left", VK_LEFT, 0},      {"right", VK_RIGHT, 0},
      {"prior", VK_PRIOR, 0},      {"next", VK_NEXT, 0},      {"home", VK_HOME, 0},
      {"end", VK_END, 0},          {"insert", VK_INSERT, 0},  {"delete", VK_DELETE, 0},
      {"alt", VK_MENU, 0}};
  *ch = 0;
  const std::string l = lower(name);
  for (const auto& k : keys)
    if (l == k.name) { *ch = k.ch; return k.vk; }
  if (l.size() >= 2 && l[0] == 'f' && std::isdigit(static_cast<unsigned char>(l[1]))) {
    const int n = std::atoi(l.c_str() + 1);
    if (n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  if (name.size() == 1) {
    *ch = name[0];
    const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    return std::isalnum(c) ? c : 0;
  }
  return -1;
}

HWND input_target();
}  // namespace
HWND detail::key_target() { return input_target(); }
namespace {
HWND input_target() {
  Platform& p = P();
  if (p.focus && window(p.focus) && top_level(p.focus) == p.active) return p.focus;
  return p.active;
}

bool post_key(std::string_view spec) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : spec) {
    if (c == '+' && !cur.empty()) { parts.push_back(cur); cur.clear(); }
    else cur += c;
  }
  parts.push_back(cur);
  bool ctrl = false, shift = false, alt = false;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string m = lower(parts[i]);
    if (m == "ctrl") ctrl = true;
    else if (m == "shift") shift = true;
    else if (m == "alt") alt = true;
    else return false;
  }
  char ch = 0;
  const int vk = key_code(parts.back(), &ch);
  if (vk < 0) return false;
  const HWND t = input_target();
  if (!t) return true;
  // Alt and F10, and keys with Alt held (without Ctrl), are system keys.
  const bool sys = (alt && !ctrl) || vk == VK_MENU || vk == VK_F1 + 9;
  auto down = [&](int k, bool system) {
    PostMessageA(t, system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(k), 1);
  };
  auto up = [&](int k, bool system) {
    PostMessageA(t, system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(k), static_cast<LPARAM>(0xC0000001u));
  };
  if (ctrl) down(VK_CONTROL, false);
  if (shift) down(VK_SHIFT, false);
  if (alt) down(VK_MENU, !ctrl);
  if (vk != 0) down(vk, sys);
  if (ch != 0 && alt && !ctrl) PostMessageA(t, WM_SYSCHAR, static_cast<unsigned char>(ch), 1);
  if (ch != 0 && !alt) {
    char c = ch;
    if (shift && std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ctrl && std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)) - '@');
    PostMessageA(t, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  // Key states change as the posted messages are taken: a handler of the
  // key-down reads the modifiers as pressed.
  if (vk != 0) up(vk, sys);
  if (alt) up(VK_MENU, !ctrl);
  if (shift) up(VK_SHIFT, false);
  if (ctrl) up(VK_CONTROL, false);
  return true;
}

// Group boxes and static controls without SS_NOTIFY answer a hit test
// as transparent: the mouse goes to what lies beneath them (the radio
// buttons inside a frame drawn after them).
bool transparent(const Window& c) {
  const std::string cls = lower(c.class_name);
  if (cls == "static") return (c.style & SS_NOTIFY) == 0;
  return cls == "button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The deepest visible child of h under the client point that takes the
// mouse; pt becomes its client coordinates.
HWND hit(HWND h, POINT& pt) {
  Window* w = window(h);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = window(*it);
    if (!c || !c->visible || transparent(*c)) continue;
    if (pt.x >= c->rect.left && pt.x < c->rect.right && pt.y >= c->rect.top && pt.y < c->rect.bottom) {
      POINT q{pt.x - c->rect.left - ((c->style & WS_BORDER) ? 1 : 0), pt.y - c->rect.top - ((c->style & WS_BORDER) ? 1 : 0)};
      pt = q;
      return hit(*it, pt);
    }
  }
  return h;
}

}  // namespace
HWND detail::child_at(HWND h, POINT& pt) { return hit(h, pt); }
namespace {

void post_click(HWND h, POINT pt, bool dbl) {
  Platform& p = P();
  if (menu_bar_click(h, pt)) return;
  HWND t = hit(h, pt);
  if (p.capture) {
    POINT s = pt;
    ClientToScreen(t, s);
    ScreenToClient(p.capture, s);
    t = p.capture;
    pt = s;
  }
  const LPARAM l = MAKELPARAM(pt.x, pt.y);
  PostMessageA(t, WM_LBUTTONDOWN, MK_LBUTTON, l);
  PostMessageA(t, WM_LBUTTONUP, 0, l);
  if (dbl) {
    PostMessageA(t, WM_LBUTTONDBLCLK, MK_LBUTTON, l);
    PostMessageA(t, WM_LBUTTONUP, 0, l);
  }
}

// Pressed at one point, moved to another and released there: all three
// go to the window pressed (the one that would take the capture).
void post_drag(HWND h, POINT from, POINT to) {
  POINT pt = from;
  const HWND t = hit(h, pt);
  POINT end = to;
  ClientToScreen(h, end);
  ScreenToClient(t, end);
  PostMessageA(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  PostMessageA(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
  PostMessageA(t, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
}

void paint_now(HWND h) {
  UpdateWindow(h);
  if (Window* w = window(h))
    for (HWND c : std::vector<HWND>(w->children)) paint_now(c);
}

// The active window as a person reads it: its title, then a dialog's
// controls in template order or a message box's text and buttons,
// appended to the file.
bool write_controls(const std::string& file, HWND a) {
  std::string out = "window " + quoted(a ? GetWindowTextA(a) : std::string()) + "\n";
  if (a && !message_box_controls(a, out)) dialog_controls(a, out);
  std::ofstream f(file, std::ios::app);
  f << out;
  f.close();
  return !f.fail();
}

// The screen's size, then every visible top-level window from the top of
// the stack down: its caption and its rectangle on the screen.
bool write_windows(const std::string& file) {
  const Platform& p = P();
  std::string out = "screen " + std::to_string(p.screen.cx) + "x" + std::to_string(p.screen.cy) + "\n";
  for (HWND h : p.z_order) {
    const Window* w = window(h);
    if (w == nullptr || !w->visible) continue;
    out += "window " + quoted(w->title) + " " + std::to_string(w->rect.left) + " " + std::to_string(w->rect.top) + " " +
           std::to_string(w->rect.right - w->rect.left) + " " + std::to_string(w->rect.bottom - w->rect.top) + "\n";
  }
  std::ofstream f(file, std::ios::app);
  f << out;
  f.close();
  return !f.fail();
}

void bad_step(const std::string& line) {
  std::cerr << "tessel: bad input script step: " << line << std::endl;
  std::fflush(nullptr);
  std::_Exit(3);
}

// A step whose file could not be written: the run stops as for a bad
// step, since what the script meant to keep is not there.
[[noreturn]] void unwritten(const std::string& file, const std::string& line) {
  std::cerr << "tessel: cannot write " << file << " for the input script step: " << line << std::endl;
  std::fflush(nullptr);
  std::_Exit(3);
}

// A step whose target the active window does not have: the run stops as
// for a bad step, naming what was asked for.
[[noreturn]] void missing_target(const std::string& what, HWND active) {
  std::cerr << "tessel: no " << what << " in the window \"" << (active ? GetWindowTextA(active) : std::string())
            << "\"" << std::endl;
  std::fflush(nullptr);
  std::_Exit(3);
}

// The visible, enabled control of the window whose caption, without its
// `&` marks, is the text.
HWND control_captioned(HWND h, const std::string& text) {
  const Window* w = window(h);
  if (w == nullptr) return {};
  for (HWND c : w->children)
    if (IsWindowVisible(c) && IsWindowEnabled(c) && detail::strip_mnemonic(GetWindowTextA(c)).text == text) return c;
  return {};
}

void take_step() {
  Platform& p = P();
  std::deque<std::string>& from = p.queued.empty() ? p.script : p.queued;
  const std::string line = from.front();
  from.pop_front();
  std::istringstream in(line);
  std::string op;
  in >> op;
  const HWND a = p.active;
  if (op == "key") {
    std::string k;
    while (in >> k)
      if (!post_key(k)) bad_step(line);
  } else if (op == "type") {
    const std::size_t at = line.find("type") + 5;
    const std::string text = at <= line.size() ? line.substr(at) : std::string();
    const HWND t = input_target();
    for (char c : text)
      if (t) PostMessageA(t, WM_CHAR, static_cast<unsigned char>(c), 1);
  } else if (op == "click" || op == "dclick") {
    POINT pt;
    if (!(in >> pt.x >> pt.y)) bad_step(line);
    if (a) post_click(a, pt, op == "dclick");
  } else if (op == "drag") {
    POINT from, to;
    if (!(in >> from.x >> from.y >> to.x >> to.y)) bad_step(line);
    if (a) post_drag(a, from, to);
  } else if (op == "click_item") {
    int id = 0;
    if (!(in >> id)) bad_step(line);
    const HWND item = a ? GetDlgItem(a, id) : HWND{};
    if (Window* w = window(item)) {
      POINT pt{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2};
      post_click(a, pt, false);
    }
  } else if (op == "scroll") {
    std::string dir, what;
    int pos = 0;
    in >> dir >> what;
    static const std::map<std::string, int> codes = {{"lineup", SB_LINEUP}, {"linedown", SB_LINEDOWN},
        {"pageup", SB_PAGEUP}, {"pagedown", SB_PAGEDOWN}, {"top", SB_TOP}, {"bottom", SB_BOTTOM},
        {"thumb", SB_THUMBPOSITION}};
    auto it = codes.find(what);
    if ((dir != "v" && dir != "h") || it == codes.end()) bad_step(line);
    if (it->second == SB_THUMBPOSITION && !(in >> pos)) bad_step(line);
    if (a) {
      const UINT m = dir == "v" ? WM_VSCROLL : WM_HSCROLL;
      PostMessageA(a, m, MAKEWPARAM(it->second, pos), 0);
      if (it->second == SB_THUMBPOSITION) PostMessageA(a, m, SB_ENDSCROLL, 0);
    }
  } else if (op == "menu") {
    int id = 0;
    if (!(in >> id)) bad_step(line);
    if (!a || !detail::has_menu_command(a, static_cast<UINT>(id))) missing_target("menu item " + std::to_string(id), a);
    PostMessageA(a, detail::kMenuPickMessage, static_cast<WPARAM>(id), 0);
  } else if (op == "button") {
    std::string text;
    std::getline(in >> std::ws, text);
    if (text.empty()) bad_step(line);
    const HWND c = a ? control_captioned(a, text) : HWND{};
    if (!c) missing_target("control \"" + text + "\"", a);
    const Window* w = window(c);
    post_click(a, POINT{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2}, false);
  } else if (op == "hover") {
    int id = 0;
    if (!(in >> id)) bad_step(line);
    if (a) hover_point(a, id);
  } else if (op == "wait") {
    long ms = 0;
    const std::int64_t from = std::max(p.wait_target, p.now);
    if (!(in >> ms) || ms < 0 || ms > kClockEnd - from) bad_step(line);
    p.wait_target = from + ms;
  } else if (op == "shot") {
    std::string file;
    std::getline(in >> std::ws, file);
    if (file.empty()) bad_step(line);
    if (a) paint_now(a);
    if (!screenshot(file, a)) unwritten(file, line);
  } else if (op == "close") {
    if (a) PostMessageA(a, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (op == "controls") {
    std::string file;
    std::getline(in >> std::ws, file);
    if (file.empty()) bad_step(line);
    if (!write_controls(file, a)) unwritten(file, line);
  } else if (op == "windows") {
    std::string file;
    std::getline(in >> std::ws, file);
    if (file.empty()) bad_step(line);
    if (!write_windows(file)) unwritten(file, line);
  } else if (!held_mouse_step(op, in)) {  // press, move, release
    bad_step(line);
  }
  ++p.activity;
}
}  // namespace

bool GetMessageA(MSG& m, HWND filter) {
  Platform& p = P();
  for (;;) {
    if (take_posted(m, filter, true)) return m.message != WM_QUIT;
    if (p.quit_pending) {
      p.quit_pending = false;
      m = MSG{{}, WM_QUIT, static_cast<WPARAM>(p.quit_code), 0, static_cast<DWORD>(p.now), {}};
      return false;
    }
    if (make_paint(m, filter)) return true;
    if (make_timer(m, filter)) return true;
    if (Backend* b = backend(); b && b->wait(filter)) continue;  // a display's input and real time
    // Nothing to take: time moves on to the end of a script wait, firing
    // the timers due on the way in order.
    if (p.wait_target > p.now) {
      std::int64_t next = p.wait_target;
      for (const Timer& t : p.timers) next = std::min(next, std::max(t.due, p.now));
      p.now = next;
      if (p.now >= p.wait_target) p.wait_target = -1;
      continue;
    }
    const std::uint64_t before = p.activity;
    if (p.idle_hook) {
      p.idle_hook(filter ? filter : p.active);
      if (p.activity != before) continue;
      if (MSG probe; take_posted(probe, filter, false) || p.quit_pending) continue;
    }
    if (!p.queued.empty() || !p.script.empty()) {
      take_step();
      continue;
    }
    const HWND w = p.active ? p.active : filter;
    stop_run(GetWindowTextA(w));
    m = MSG{{}, WM_QUIT, 3, 0, static_cast<DWORD>(p.now), {}};
    return false;
  }
}

bool PeekMessageA(MSG& m, HWND filter, UINT remove) {
  Platform& p = P();
  if (Backend* b = backend()) b->pump();
  if (take_posted(m, filter, remove == PM_REMOVE)) return true;
  if (p.quit_pending) {
    m = MSG{{}, WM_QUIT, static_cast<WPARAM>(p.quit_code), 0, static_cast<DWORD>(p.now), {}};
    if (remove == PM_REMOVE) p.quit_pending = false;
    return true;
  }
  if (make_paint(m, filter)) return true;
  if (remove == PM_REMOVE && make_timer(m, filter)) return true;
  return false;
}

LRESULT DispatchMessageA(const MSG& m) {
  if (!m.hwnd) return 0;
  Window* w = window(m.hwnd);
  if (w == nullptr) return 0;
  // Input to a disabled window (one under a modal box) is dropped.
  const bool input = (m.message >= WM_KEYDOWN && m.message <= 0x0108) ||
                     (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK);
  if (input) {
    const HWND top = top_level(m.hwnd);
    if (!IsWindowEnabled(m.hwnd) || !IsWindowEnabled(top)) return 0;
  }
  if (m.message == WM_PAINT && !w->has_invalid) return 0;
  if (input) set_cursor_before(m);
  if (input && scroll_bar_input(m)) return 0;
  if (scroll_bar_timer(m)) return 0;
  return call_proc(m.hwnd, m.message, m.wParam, m.lParam);
}

bool TranslateMessage(const MSG&) { return false; }  // the input script posts characters itself

LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (LRESULT r = 0; menu_default_proc(h, msg, w, l, r)) return r;  // the menu keys and the bar
  if (LRESULT r = 0; cursor_default_proc(h, msg, w, l, r)) return r;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) SendMessageA(h, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND: {
      const HBRUSH b = GetClassBackground(h);
      if (!b) return 0;
      RECT r;
      GetClientRect(h, r);
      FillRect(HDC{static_cast<std::uint32_t>(w)}, r, b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, ps);
      EndPaint(h, ps);
      return 0;
    }
    case WM_HELP:
      return 0;
    default:
      (void)l;
      return 0;
  }
}

LRESULT CallWindowProcA(const WNDPROC& proc, HWND h, UINT msg, WPARAM w, LPARAM l) {
  return proc ? proc(h, msg, w, l) : DefWindowProcA(h, msg, w, l);
}

// ---- painting -------------------------------------------------------------------------

namespace {
RECT intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void invalidate(HWND h, RECT r, bool erase) {
  Window* w = window(h);
  if (w == nullptr) return;
  r = intersect(r, client_rect(*w));
  if (empty(r)) return;
  if (w->has_invalid) {
    w->invalid = RECT{std::min(w->invalid.left, r.left), std::min(w->invalid.top, r.top),
                      std::max(w->invalid.right, r.right), std::max(w->invalid.bottom, r.bottom)};
  } else {
    w->invalid = r;
    w->has_invalid = true;
  }
  w->erase = w->erase || erase;
  ++P().activity;
  for (HWND c : w->children) {
    Window* cw = window(c);
    if (!cw) continue;
    const int bx = (cw->style & WS_BORDER) ? 1 : 0;
    invalidate(c, RECT{r.left - cw->rect.left - bx, r.top - cw->rect.top - bx, r.right - cw->rect.left - bx,
                       r.bottom - cw->rect.top - bx}, erase);
  }
}
}  // namespace

bool InvalidateRect(HWND h, const RECT* rect, bool erase) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  invalidate(h, rect ? *rect : client_rect(*w), erase);
  return true;
}

bool ValidateRect(HWND h, const RECT* rect) {
  Window* w = window(h);
  if (w == nullptr) return false;
  if (rect == nullptr || (rect->left <= w->invalid.left && rect->top <= w->invalid.top &&
                          rect->right >= w->invalid.right && rect->bottom >= w->invalid.bottom)) {
    w->has_invalid = false;
    w->erase = false;
  }
  return true;
}

bool GetUpdateRect(HWND h, RECT* rect) {
  Window* w = window(h);
  if (w == nullptr || !w->has_invalid) { if (rect) *rect = RECT{}; return false; }
  if (rect) *rect = w->invalid;
  return true;
}

bool UpdateWindow(HWND h) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (w->has_invalid && IsWindowVisible(h)) call_proc(h, WM_PAINT, 0, 0);
  return true;
}

std::uintptr_t SetTimer(HWND h, std::uintptr_t id, UINT period) {
  Platform& p = P();
  if (h && window(h) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
  for (Timer& t : p.timers)
    if (t.window == h && t.id == id) {
      t.period = period;
      t.due = p.now + std::max<UINT>(period, 1);
      return id;
    }
  p.timers.push_back(Timer{h, id, period, p.now + std::max<UINT>(period, 1), ++p.timer_order});
  return id == 0 ? 1 : id;
}

bool KillTimer(HWND h, std::uintptr_t id) {
  Platform& p = P();
  const auto n = p.timers.size();
  p.timers.erase(std::remove_if(p.timers.begin(), p.timers.end(),
                                [&](const Timer& t) { return t.window == h && t.id == id; }),
                 p.timers.end());
  return p.timers.size() != n;
}

// ---- the harness ---------------------------------------------------------------------

void reset_platform() {
  stop_backend();
  if (g_platform != nullptr) {
    Platform& p = *g_platform;
    for (std::uint32_t id : p.windows.ids())
      if (Window* w = p.windows.get(id); w && w->surface) cairo_surface_destroy(w->surface);
    if (p.call_log) std::fclose(p.call_log);
    delete g_platform;
    g_platform = nullptr;
  }
  reset_menus();
  reset_gdi();
  reset_dialogs();
  reset_display();
  ensure_ready();
}

void start_platform() { ensure_ready(); }
std::string backend_name() { return P().backend; }
void set_input_script(const std::vector<std::string>& steps) {
  P().script.assign(steps.begin(), steps.end());
  P().script_given = true;
}
void queue_input_step(std::string_view step) {
  P().queued.push_back(std::string(step));
  P().script_given = true;
  ++P().activity;
}
void set_idle_hook(std::function<void(HWND)> hook) { P().idle_hook = std::move(hook); }
void set_exhausted_hook(std::function<void(std::string_view)> hook) { P().exhausted_hook = std::move(hook); }
void advance_clock(std::int64_t ms) {
  Platform& p = P();
  const std::int64_t from = std::max(p.wait_target, p.now);
  const std::int64_t target = from + std::clamp<std::int64_t>(ms, 0, kClockEnd - from);
  p.wait_target = -1;
  // Fire what falls due on the way, each timer in its order.
  for (;;) {
    MSG m;
    if (make_timer(m, {})) {
      if (m.hwnd) DispatchMessageA(m);
      continue;
    }
    if (p.now >= target) break;
    std::int64_t next = target;
    for (const Timer& t : p.timers) next = std::min(next, std::max(t.due, p.now));
    p.now = next;
  }
}
SIZE screen_size() { return P().screen; }
void set_call_log_sink(std::function<void(const std::string&)> sink) { P().call_sink = std::move(sink); }
short GetKeyState(int vk) {
  const std::uint8_t k = P().keys[vk & 255];
  return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

bool screenshot(const std::string& file, HWND h) {
  Platform& p = P();
  if (!h) h = p.active;
  Window* w = window(h);
  if (w == nullptr || w->surface == nullptr) return false;
  cairo_surface_flush(w->surface);
  return cairo_surface_write_to_png(w->surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace vk::win
