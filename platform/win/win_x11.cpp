// The X11 backend: every top-level window is an X window, drawn from the
// same image store as under the headless backend (the client area, with
// the menu bar above it and the window's own scroll bars beside it) and
// copied to the display where it changed; input from the display becomes
// the messages the input script would post; timers wait in poll() on the
// connection.  Controls stay ours, inside their top-level window.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <vector>

#include "platform/win/win_backend.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_menu_internal.hpp"
#include "platform/win/win_x11_input.hpp"

namespace vk::win::detail {

namespace {

Backend* g_backend = nullptr;

// Errors of requests on windows that have just gone (focus, properties)
// are expected in a running session and are not fatal.
int ignore_error(Display*, XErrorEvent*) { return 0; }

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask | FocusChangeMask;
constexpr std::int64_t kPumpFlushMs = 50;  // how often a busy loop's drawing is shown

class X11Backend final : public Backend {
 public:
  X11Backend(Display* d, Platform& p);
  ~X11Backend() override;
  void shown(HWND h, int command) override;
  void hidden(HWND h) override;
  void destroyed(HWND h) override;
  void moved(HWND h) override;
  void retitled(HWND h) override;
  void activated(HWND h) override;
  bool wait(HWND filter) override;
  void pump() override;
  void clipboard_set(std::string_view text) override;
  std::optional<std::string> clipboard_get() override;

 private:
  struct Top {
    ::Window xw = 0;
    bool mapped = false, override_redirect = false;
    bool viewable = false;  // the server has mapped it (a window manager maps it when it is ready)
    bool fit = false;       // maximised by the backend: fitted to the screen with the manager's frame
    cairo_surface_t* frame = nullptr;  // the whole window as shown
    std::vector<std::uint32_t> shadow;  // what the display holds
    RECT forced{};                      // exposed, to copy whatever the shadow says
  };

  Top* top(HWND h) {
    auto it = tops_.find(h.id);
    return it == tops_.end() ? nullptr : &it->second;
  }
  HWND window_of(::Window xw) const {
    auto it = by_x_.find(xw);
    return it == by_x_.end() ? HWND{} : it->second;
  }
  Top& ensure_xwindow(HWND h);
  void give_focus(HWND h);
  void sync_clock();
  void flush();
  void compose(HWND h, Top& t);
  void put(Top& t, int x, int y, int w, int h);
  void read_events();
  void handle(XEvent& ev);
  void on_key(XKeyEvent& ev);
  void let_go_modifiers(unsigned state, int vk, HWND target);
  void refresh_modifiers();
  void on_pointer(HWND h, unsigned button, bool press, bool motion, int x, int y, unsigned state, Time time);
  void on_configure(HWND h, const XConfigureEvent& ev);
  void on_focus(HWND h);
  void on_selection_request(const XSelectionRequestEvent& r);
  void read_locks(unsigned state, int pressed_vk);
  void set_maximised(HWND h, Top& t);
  void set_hints(HWND h, Top& t);
  bool frame_extents(::Window xw, int& left, int& right, int& top, int& bottom);
  void fit_to_screen(HWND h, Top& t);
  void keep_on_screen(Top& t);
  void end_lingering(::Window xw);

  Display* d_;
  int screen_;
  ::Window root_, util_;
  Visual* visual_;
  int depth_;
  GC gc_;
  bool wm_ = false, wm_maximise_ = false;
  bool from_server_ = false, in_events_ = false;
  HWND pending_focus_;
  unsigned long focus_serial_ = 0;  // the request that last asked for the focus
  std::map<std::uint32_t, Top> tops_;
  std::map<::Window, HWND> by_x_;
  // Windows the program ended before the window manager had taken them up
  // (mapped them), with when: destroyed once it has, or after a while.
  // A manager that reads a window's properties after it has gone sees a
  // window without name, owner or position (twm then asks the user to
  // place it, holding the server meanwhile).
  std::vector<std::pair<::Window, std::chrono::steady_clock::time_point>> lingering_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::int64_t last_flush_ = -kPumpFlushMs;
  x11::ClickTracker clicks_;
  Time last_time_ = CurrentTime;
  std::array<bool, 256> held_{};
  unsigned num_mask_ = 0, scroll_mask_ = 0;
  std::string clip_;
  bool own_clip_ = false;
  Atom wm_protocols_, wm_delete_, net_wm_name_, utf8_, clipboard_, targets_, text_, transfer_, net_wm_state_,
      net_max_v_, net_max_h_, net_active_, net_type_, net_type_dialog_, net_type_popup_, net_type_normal_, scroll_led_,
      motif_hints_, net_frame_extents_;
};

X11Backend::X11Backend(Display* d, Platform& p) : d_(d) {
  XSetErrorHandler(ignore_error);
  screen_ = DefaultScreen(d_);
  root_ = RootWindow(d_, screen_);
  visual_ = DefaultVisual(d_, screen_);
  depth_ = DefaultDepth(d_, screen_);
  gc_ = XCreateGC(d_, root_, 0, nullptr);
  util_ = XCreateSimpleWindow(d_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(d_, util_, PropertyChangeMask);
  auto atom = [&](const char* name) { return XInternAtom(d_, name, False); };
  wm_protocols_ = atom("WM_PROTOCOLS");
  wm_delete_ = atom("WM_DELETE_WINDOW");
  net_wm_name_ = atom("_NET_WM_NAME");
  utf8_ = atom("UTF8_STRING");
  clipboard_ = atom("CLIPBOARD");
  targets_ = atom("TARGETS");
  text_ = atom("TEXT");
  transfer_ = atom("TESSEL_SELECTION");
  net_wm_state_ = atom("_NET_WM_STATE");
  net_max_v_ = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  net_max_h_ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  net_active_ = atom("_NET_ACTIVE_WINDOW");
  net_type_ = atom("_NET_WM_WINDOW_TYPE");
  net_type_dialog_ = atom("_NET_WM_WINDOW_TYPE_DIALOG");
  net_type_popup_ = atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
  net_type_normal_ = atom("_NET_WM_WINDOW_TYPE_NORMAL");
  net_frame_extents_ = atom("_NET_FRAME_EXTENTS");
  scroll_led_ = atom("Scroll Lock");
  motif_hints_ = atom("_MOTIF_WM_HINTS");
  XkbSetDetectableAutoRepeat(d_, True, nullptr);

  // A window manager announces itself on the root window; without one the
  // backend places, maximises and focuses its windows itself.
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d_, root_, atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type, &format, &n,
                         &after, &data) == Success && data != nullptr) {
    wm_ = n == 1;
    XFree(data);
  }
  if (wm_ && XGetWindowProperty(d_, root_, atom("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type, &format, &n,
                                &after, &data) == Success && data != nullptr) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < n; ++i)
      if (atoms[i] == net_max_v_) wm_maximise_ = true;
    XFree(data);
  }

  // The modifiers Num Lock and Scroll Lock are bound to.
  if (XModifierKeymap* mm = XGetModifierMapping(d_)) {
    for (int m = 0; m < 8; ++m)
      for (int k = 0; k < mm->max_keypermod; ++k) {
        const KeyCode code = mm->modifiermap[m * mm->max_keypermod + k];
        if (code == 0) continue;
        const KeySym sym = XkbKeycodeToKeysym(d_, code, 0, 0);
        if (sym == XK_Num_Lock) num_mask_ = 1u << m;
        if (sym == XK_Scroll_Lock) scroll_mask_ = 1u << m;
      }
    XFreeModifiermap(mm);
  }
  ::Window r, c;
  int rx, ry, wx, wy;
  unsigned state = 0;
  if (XQueryPointer(d_, root_, &r, &c, &rx, &ry, &wx, &wy, &state)) read_locks(state, 0);

  // The real screen and clock: the status bar's clocks show the local time
  // unless TESSEL_CLOCK names a start.
  p.backend = "x11";
  p.screen = SIZE{DisplayWidth(d_, screen_), DisplayHeight(d_, screen_)};
  if (std::getenv("TESSEL_CLOCK") == nullptr) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    p.start_seconds = static_cast<std::int64_t>(t) + local.tm_gmtoff;
  }
}

X11Backend::~X11Backend() {
  for (auto& [id, t] : tops_)
    if (t.frame) cairo_surface_destroy(t.frame);
  XFreeGC(d_, gc_);
  XCloseDisplay(d_);
}

// ---- windows -------------------------------------------------------------------------------

X11Backend::Top& X11Backend::ensure_xwindow(HWND h) {
  Top& t = tops_[h.id];
  if (t.xw != 0) return t;
  Window* w = window(h);
  // Pop-up menus, drop lists and tooltips: no caption, no frame, placed
  // where the program puts them.  Every other window, a dialog without a
  // caption too, is the window manager's to stack and focus.
  t.override_redirect = x11::transient_popup(w->class_name);
  XSetWindowAttributes a{};
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.override_redirect = t.override_redirect ? True : False;
  a.event_mask = kEventMask;
  a.bit_gravity = NorthWestGravity;
  a.colormap = DefaultColormap(d_, screen_);
  const int width = std::max(1, static_cast<int>(w->rect.right - w->rect.left));
  const int height = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top));
  t.xw = XCreateWindow(d_, root_, w->rect.left, w->rect.top, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), 0, depth_, InputOutput, visual_,
                       CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask | CWBitGravity | CWColormap, &a);
  by_x_[t.xw] = h;
  if (t.override_redirect) {
    XChangeProperty(d_, t.xw, net_type_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&net_type_popup_), 1);
  } else {
    XSetWMProtocols(d_, t.xw, &wm_delete_, 1);
    if (XWMHints* wh = XAllocWMHints()) {
      wh->flags = InputHint | StateHint;
      wh->input = True;
      wh->initial_state = NormalState;
      XSetWMHints(d_, t.xw, wh);
      XFree(wh);
    }
    if ((w->style & WS_CAPTION) != WS_CAPTION) {
      // No caption of its own: the window manager draws no frame either
      // (the hints Motif defined, which every EWMH manager reads: the
      // decorations field, set to none).
      const long hints[5] = {2, 0, 0, 0, 0};
      XChangeProperty(d_, t.xw, motif_hints_, motif_hints_, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(hints), 5);
    }
    char name[] = "tessel", cls[] = "Tessel";
    XClassHint ch{name, cls};
    XSetClassHint(d_, t.xw, &ch);
    // An owned window (a dialog, a message box, a panel, a text window of
    // the program) is a dialog of its owner: the window manager keeps it
    // above the owner.  Any other is a normal window.
    bool owned = false;
    if (w->owner) {
      const HWND owner = top_level(w->owner);
      if (owner && window(owner)) {
        const ::Window ox = ensure_xwindow(owner).xw;  // a map's entries stay where they are
        XSetTransientForHint(d_, t.xw, ox);
        owned = true;
      }
    }
    XChangeProperty(d_, t.xw, net_type_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(owned ? &net_type_dialog_ : &net_type_normal_), 1);
  }
  retitled(h);
  set_hints(h, t);
  return t;
}

// The position and size the window has now, as the program placed it
// (USPosition, so that a window manager without a placement policy of its
// own, such as twm, places it there at once instead of asking the user).
void X11Backend::set_hints(HWND h, Top& t) {
  Window* w = window(h);
  if (w == nullptr || t.override_redirect) return;
  if (XSizeHints* sh = XAllocSizeHints()) {
    sh->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    sh->x = w->rect.left;
    sh->y = w->rect.top;
    sh->width = std::max(1, static_cast<int>(w->rect.right - w->rect.left));
    sh->height = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top));
    sh->win_gravity = NorthWestGravity;
    XSetWMNormalHints(d_, t.xw, sh);
    XFree(sh);
  }
}

void X11Backend::shown(HWND h, int command) {
  Top& t = ensure_xwindow(h);
  if (command == SW_SHOWMAXIMIZED) set_maximised(h, t);
  if (t.mapped) return;  // shown again: the stacking is the activation's business
  // Everything a window manager reads when it takes the window up is in
  // place before the map: its name, owner and type (set as the window was
  // made, the name whenever it changes) and where it stands now.
  set_hints(h, t);
  XMapRaised(d_, t.xw);
  t.shadow.clear();  // the whole window is copied once it is mapped
  t.mapped = true;
}

// With a window manager that knows the state, it maximises the window to
// its work area (the program hears the size as WM_SIZE); without one the
// window already has the screen's size.
void X11Backend::set_maximised(HWND, Top& t) {
  if (!wm_maximise_) {
    // The window has the screen's size; a manager that frames it without
    // knowing the state would put its bottom rows below the screen, so it
    // is fitted inside once the frame is known.
    t.fit = true;
    return;
  }
  if (!t.mapped) {
    const Atom states[] = {net_max_v_, net_max_h_};
    XChangeProperty(d_, t.xw, net_wm_state_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = t.xw;
  e.xclient.message_type = net_wm_state_;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(net_max_v_);
  e.xclient.data.l[2] = static_cast<long>(net_max_h_);
  e.xclient.data.l[3] = 1;
  XSendEvent(d_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11Backend::hidden(HWND h) {
  if (pending_focus_ == h) pending_focus_ = {};
  if (Top* t = top(h); t && t->xw) {
    XUnmapWindow(d_, t->xw);
    t->mapped = t->viewable = false;
  }
}

void X11Backend::destroyed(HWND h) {
  Top* t = top(h);
  if (t == nullptr) return;
  if (t->xw) {
    by_x_.erase(t->xw);
    if (t->mapped && !t->viewable && !t->override_redirect) {
      XUnmapWindow(d_, t->xw);
      lingering_.emplace_back(t->xw, std::chrono::steady_clock::now());
    } else {
      XDestroyWindow(d_, t->xw);
    }
  }
  if (t->frame) cairo_surface_destroy(t->frame);
  tops_.erase(h.id);
  if (pending_focus_ == h) pending_focus_ = {};
  XFlush(d_);
}

void X11Backend::moved(HWND h) {
  if (from_server_) return;
  Top* t = top(h);
  Window* w = window(h);
  if (t == nullptr || t->xw == 0 || w == nullptr) return;
  XMoveResizeWindow(d_, t->xw, w->rect.left, w->rect.top, static_cast<unsigned>(std::max(1, w->rect.right - w->rect.left)),
                    static_cast<unsigned>(std::max(1, w->rect.bottom - w->rect.top)));
}

void X11Backend::retitled(HWND h) {
  Top* t = top(h);
  Window* w = window(h);
  if (t == nullptr || t->xw == 0 || w == nullptr) return;
  // Our texts are Latin-1: WM_NAME carries them as they are, _NET_WM_NAME
  // in UTF-8.
  XChangeProperty(d_, t->xw, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(w->title.data()), static_cast<int>(w->title.size()));
  const std::string u = x11::utf8_from_latin1(w->title);
  XChangeProperty(d_, t->xw, net_wm_name_, utf8_, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(u.data()),
                  static_cast<int>(u.size()));
}

void X11Backend::activated(HWND h) {
  Top* t = top(h);
  // A window the server has not mapped yet cannot take the focus, and a
  // window manager does not yet know it: it is focused once it is mapped.
  if (t == nullptr || !t->viewable) {
    pending_focus_ = h;
    // Asked for now: a focus change the server makes before this request
    // (a window manager answering an earlier request for another window)
    // is history, and must not take the activation from this window.
    focus_serial_ = NextRequest(d_);
    return;
  }
  give_focus(h);
}

void X11Backend::give_focus(HWND h) {
  Top* t = top(h);
  if (t == nullptr || t->xw == 0 || t->override_redirect) return;
  pending_focus_ = {};
  focus_serial_ = NextRequest(d_);
  if (wm_) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = t->xw;
    e.xclient.message_type = net_active_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = static_cast<long>(last_time_);
    XSendEvent(d_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XRaiseWindow(d_, t->xw);
    XSetInputFocus(d_, t->xw, RevertToParent, CurrentTime);
  }
}

// ---- time, waiting and showing ---------------------------------------------------------------

void X11Backend::sync_clock() {
  Platform& p = P();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
  p.now = std::max<std::int64_t>(p.now, ms);
}

bool X11Backend::wait(HWND) {
  Platform& p = P();
  sync_clock();
  if (p.wait_target >= 0 && p.wait_target <= p.now) p.wait_target = -1;
  // A script's steps are taken as under the headless backend, its waits in
  // real time.
  if (p.wait_target < 0 && (!p.queued.empty() || !p.script.empty())) return false;
  flush();
  std::int64_t deadline = p.wait_target;
  for (const Timer& t : p.timers) deadline = deadline < 0 ? t.due : std::min(deadline, t.due);
  int timeout = -1;
  // A timer due for a window another loop serves waits for that loop; a
  // short pause keeps this one from spinning meanwhile.
  if (deadline >= 0) timeout = static_cast<int>(std::clamp<std::int64_t>(deadline - p.now, 5, 60000));
  if (XPending(d_) == 0) {
    pollfd fd{ConnectionNumber(d_), POLLIN, 0};
    ::poll(&fd, 1, timeout);
  }
  read_events();
  sync_clock();
  return true;
}

void X11Backend::pump() {
  sync_clock();
  if (P().now - last_flush_ >= kPumpFlushMs) flush();
  read_events();
}

void X11Backend::flush() {
  last_flush_ = P().now;
  ++P().quiet_calls;  // the bars drawn for the display are not the program's calls
  for (auto& [id, t] : tops_) {
    const HWND h{id};
    Window* w = window(h);
    if (w == nullptr || !w->visible || !t.mapped) continue;
    compose(h, t);
    const int width = cairo_image_surface_get_width(t.frame), height = cairo_image_surface_get_height(t.frame);
    const int stride = cairo_image_surface_get_stride(t.frame) / 4;
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(t.frame));
    if (t.shadow.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
      t.shadow.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
      t.forced = RECT{0, 0, width, height};
    }
    // The rectangle of what changed since the last copy, with what was exposed.
    RECT r = t.forced;
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* row = px + static_cast<std::ptrdiff_t>(y) * stride;
      std::uint32_t* old = t.shadow.data() + static_cast<std::ptrdiff_t>(y) * width;
      if (std::memcmp(row, old, static_cast<std::size_t>(width) * 4) == 0) continue;
      int x0 = 0, x1 = width;
      while (row[x0] == old[x0]) ++x0;
      while (row[x1 - 1] == old[x1 - 1]) --x1;
      if (r.right <= r.left || r.bottom <= r.top) r = RECT{x0, y, x1, y + 1};
      else r = RECT{std::min(r.left, x0), std::min(r.top, y), std::max(r.right, x1), std::max(r.bottom, y + 1)};
    }
    t.forced = RECT{};
    r = RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
    if (r.right <= r.left || r.bottom <= r.top) continue;
    put(t, r.left, r.top, r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(t.shadow.data() + static_cast<std::ptrdiff_t>(y) * width + r.left,
                  px + static_cast<std::ptrdiff_t>(y) * stride + r.left, static_cast<std::size_t>(r.right - r.left) * 4);
  }
  --P().quiet_calls;
  XFlush(d_);
}

// The window as the display shows it: the menu bar above the client area,
// the window's own scroll bars right of and below it.
void X11Backend::compose(HWND h, Top& t) {
  Window* w = window(h);
  const int width = std::max(1, w->rect.right - w->rect.left), height = std::max(1, w->rect.bottom - w->rect.top);
  if (t.frame == nullptr || cairo_image_surface_get_width(t.frame) != width ||
      cairo_image_surface_get_height(t.frame) != height) {
    if (t.frame) cairo_surface_destroy(t.frame);
    t.frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  cairo_t* cr = cairo_create(t.frame);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  cairo_set_source_rgb(cr, (face & 0xFF) / 255.0, ((face >> 8) & 0xFF) / 255.0, ((face >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
  auto paste = [&](cairo_surface_t* s, int x, int y) {
    if (s == nullptr) return;
    cairo_surface_flush(s);
    cairo_set_source_surface(cr, s, x, y);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_fill(cr);
  };
  int top_y = 0;
  if (w->menu) {
    paste(bitmap_surface(menu_bar_bitmap(h)), 0, 0);
    top_y = GetSystemMetrics(SM_CYMENU);
  }
  paste(w->surface, 0, top_y);
  const RECT c = client_rect(*w);
  for (int bar : {SB_VERT, SB_HORZ}) {
    const HBITMAP b = scroll_bar_picture(h, bar);
    if (!b) continue;
    paste(bitmap_surface(b), bar == SB_VERT ? c.right : 0, top_y + (bar == SB_VERT ? 0 : c.bottom));
    DeleteObject(b);
  }
  cairo_destroy(cr);
  cairo_surface_flush(t.frame);
}

void X11Backend::put(Top& t, int x, int y, int w, int h) {
  const int width = cairo_image_surface_get_width(t.frame), height = cairo_image_surface_get_height(t.frame);
  auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(t.frame));
  const int stride = cairo_image_surface_get_stride(t.frame);
  const bool direct = visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF &&
                      (depth_ == 24 || depth_ == 32);
  if (direct) {
    // The store's pixels are the display's: 32-bit xRGB in the host's order.
    XImage* img = XCreateImage(d_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
    if (img == nullptr) return;
    const std::uint16_t probe = 1;
    img->byte_order = *reinterpret_cast<const std::uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
    XPutImage(d_, t.xw, gc_, img, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    img->data = nullptr;  // the store's, not the image's
    XDestroyImage(img);
    return;
  }
  // Any other visual: each pixel through its masks.
  XImage* img = XCreateImage(d_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 32, 0);
  if (img == nullptr) return;
  img->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(img->bytes_per_line) * static_cast<std::size_t>(h)));
  auto channel = [](unsigned long mask, unsigned v) {
    if (mask == 0) return 0ul;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return ((v * max + 127) / 255) << shift;
  };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + (y + j) * stride + (x + i) * 4);
      XPutPixel(img, i, j,
                channel(visual_->red_mask, (px >> 16) & 0xFF) | channel(visual_->green_mask, (px >> 8) & 0xFF) |
                    channel(visual_->blue_mask, px & 0xFF));
    }
  XPutImage(d_, t.xw, gc_, img, 0, 0, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XDestroyImage(img);
}

// ---- input ----------------------------------------------------------------------------------

void X11Backend::read_events() {
  if (in_events_) return;  // a handler's own loop: the outer reading goes on after it
  in_events_ = true;
  // A lingering window the window manager has not mapped within seconds
  // never will be.
  const auto now = std::chrono::steady_clock::now();
  for (std::size_t k = 0; k < lingering_.size();)
    if (now - lingering_[k].second > std::chrono::seconds(3)) {
      XDestroyWindow(d_, lingering_[k].first);
      lingering_.erase(lingering_.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  while (XPending(d_) > 0) {
    XEvent ev;
    XNextEvent(d_, &ev);
    handle(ev);
  }
  in_events_ = false;
}

void X11Backend::handle(XEvent& ev) {
  const HWND h = window_of(ev.xany.window);
  switch (ev.type) {
    case Expose:
      if (Top* t = top(h)) {
        const RECT r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height};
        t->forced = (t->forced.right <= t->forced.left) ? r
                    : RECT{std::min(t->forced.left, r.left), std::min(t->forced.top, r.top),
                           std::max(t->forced.right, r.right), std::max(t->forced.bottom, r.bottom)};
      }
      break;
    case ConfigureNotify:
      if (h) on_configure(h, ev.xconfigure);
      break;
    case MapNotify:
      if (Top* t = top(h)) {
        // Hidden again before the window manager mapped it: hidden it stays.
        if (!t->mapped) {
          XUnmapWindow(d_, t->xw);
          break;
        }
        t->viewable = true;
        if (t->fit) fit_to_screen(h, *t);
        else keep_on_screen(*t);
        if (pending_focus_ == h) give_focus(h);
      } else {
        end_lingering(ev.xmap.window);
      }
      break;
    case FocusIn:
      if (h) refresh_modifiers();
      // A focus change the server made before our latest request for the
      // focus is history: answering it would ask for the focus again and
      // two windows would hand it to and fro for ever.
      if (h && ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyPointer &&
          static_cast<long>(ev.xfocus.serial - focus_serial_) >= 0)
        on_focus(h);
      break;
    case KeyPress: case KeyRelease:
      last_time_ = ev.xkey.time;
      on_key(ev.xkey);
      break;
    case ButtonPress: case ButtonRelease:
      last_time_ = ev.xbutton.time;
      if (h) on_pointer(h, ev.xbutton.button, ev.type == ButtonPress, false, ev.xbutton.x, ev.xbutton.y,
                        ev.xbutton.state, ev.xbutton.time);
      break;
    case MotionNotify: {
      // Only the latest position of a run of moves counts.
      while (XCheckTypedWindowEvent(d_, ev.xany.window, MotionNotify, &ev)) {}
      last_time_ = ev.xmotion.time;
      if (h) on_pointer(h, 0, false, true, ev.xmotion.x, ev.xmotion.y, ev.xmotion.state, ev.xmotion.time);
      break;
    }
    case ClientMessage:
      // The window manager's close button.
      if (h && ev.xclient.message_type == wm_protocols_ && static_cast<Atom>(ev.xclient.data.l[0]) == wm_delete_ &&
          IsWindowEnabled(h))
        PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SelectionRequest:
      on_selection_request(ev.xselectionrequest);
      break;
    case SelectionClear:
      if (ev.xselectionclear.selection == clipboard_) own_clip_ = false;
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&ev.xmapping);
      break;
    default:
      break;
  }
}

void X11Backend::read_locks(unsigned state, int pressed_vk) {
  Platform& p = P();
  bool scroll = (state & scroll_mask_) != 0;
  if (scroll_mask_ == 0) {
    Bool on = False;
    XkbGetNamedIndicator(d_, scroll_led_, nullptr, &on, nullptr, nullptr);
    scroll = on == True;
  }
  const std::pair<int, bool> locks[] = {
      {VK_CAPITAL, (state & LockMask) != 0}, {VK_NUMLOCK, num_mask_ != 0 && (state & num_mask_) != 0}, {VK_SCROLL, scroll}};
  for (auto [vk, on] : locks) {
    // The state word is the one before the event: a lock key pressed now
    // turns its lock over (the indicator has turned already).
    if (vk == pressed_vk && !(vk == VK_SCROLL && scroll_mask_ == 0)) on = !on;
    p.keys[vk] = static_cast<std::uint8_t>((p.keys[vk] & 0x80) | (on ? 1 : 0));
  }
}

// A modifier the program holds down that the server says is up (its
// release went to a window manager's grab, or to another window) is let go
// here, in the queue's order: a key up message to the window that takes
// the keys, or, with none, the key state cleared at once.
void X11Backend::let_go_modifiers(unsigned state, int vk, HWND target) {
  Platform& p = P();
  bool held[3];
  for (int i = 0; i < 3; ++i) {
    const int m = x11::kModifierKeys[i];
    held[i] = held_[static_cast<std::size_t>(m)] || (p.keys[m] & 0x80) != 0;
  }
  for (const int m : x11::modifiers_let_go(state, vk, held)) {
    held_[static_cast<std::size_t>(m)] = false;
    if (target) PostMessageA(target, m == VK_MENU ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(m), static_cast<LPARAM>(0xC0000001u));
    else p.keys[m] &= 1;
  }
}

// The modifiers as the keyboard holds them now, read when the focus comes
// back (a window manager's grab ended, another window had the keys).
void X11Backend::refresh_modifiers() {
  char map[32];
  XQueryKeymap(d_, map);
  auto down = [&](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d_, sym);
    return code != 0 && (map[code / 8] & (1 << (code % 8))) != 0;
  };
  unsigned state = 0;
  if (down(XK_Shift_L) || down(XK_Shift_R)) state |= ShiftMask;
  if (down(XK_Control_L) || down(XK_Control_R)) state |= ControlMask;
  if (down(XK_Alt_L) || down(XK_Alt_R) || down(XK_Meta_L) || down(XK_Meta_R)) state |= Mod1Mask;
  let_go_modifiers(state, 0, key_target());
}

void X11Backend::on_key(XKeyEvent& ev) {
  char text[32];
  KeySym looked = NoSymbol;
  const int n = XLookupString(&ev, text, sizeof text, &looked, nullptr);
  const KeySym unshifted = XLookupKeysym(&ev, 0);
  const int vk = x11::event_virtual_key(unshifted, looked);
  const bool press = ev.type == KeyPress;
  read_locks(ev.state, press ? vk : 0);
  const bool repeat = press && vk != 0 && held_[static_cast<std::size_t>(vk)];
  const HWND target = key_target();
  let_go_modifiers(ev.state, vk, target);
  if (vk != 0) held_[static_cast<std::size_t>(vk)] = press;
  if (!target) return;
  for (const x11::KeyMessage& m :
       x11::key_messages(vk, press, repeat, (ev.state & ControlMask) != 0, (ev.state & Mod1Mask) != 0,
                         std::string_view(text, static_cast<std::size_t>(std::max(n, 0)))))
    PostMessageA(target, m.message, m.w, m.l);
}

namespace {

// A notch of the wheel (X buttons 4 up and 5 down) scrolls the window under
// the pointer, or the nearest window holding it that has a vertical scroll
// bar, three lines, as three clicks on the bar's arrow would.
void wheel_scroll(HWND h, bool up) {
  for (HWND at = h; at;) {
    const DWORD style = GetWindowStyle(at);
    if (style & WS_VSCROLL) {
      for (int k = 0; k < 3; ++k) PostMessageA(at, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
      return;
    }
    if (!(style & WS_CHILD)) return;  // not past a top-level window to its owner
    at = GetParent(at);
  }
}

}  // namespace

void X11Backend::on_pointer(HWND h, unsigned button, bool press, bool motion, int x, int y, unsigned state, Time time) {
  Window* w = window(h);
  if (w == nullptr) return;
  const bool wheel = !motion && (button == 4 || button == 5);
  if (!motion && !wheel && (button < 1 || button > 3)) return;  // other buttons have no message
  read_locks(state, 0);
  POINT pt{x, y - (w->menu ? GetSystemMetrics(SM_CYMENU) : 0)};
  if (!motion && w->menu && pt.y < 0 && !P().capture) {
    if (press && button == 1) menu_bar_click(h, pt);  // the bar is tracked from the press
    return;
  }
  if (wheel) {
    if (press && !P().capture) wheel_scroll(child_at(h, pt), button == 4);
    return;
  }
  HWND target = child_at(h, pt);
  if (const HWND capture = P().capture) {
    POINT s = pt;
    ClientToScreen(target, s);
    ScreenToClient(capture, s);
    target = capture;
    pt = s;
  }
  const LPARAM l = MAKELPARAM(pt.x, pt.y);
  if (motion) {
    PostMessageA(target, WM_MOUSEMOVE, x11::mouse_flags(state, 0, false), l);
    return;
  }
  const bool dbl = press && clicks_.press(button, target.id, x, y, static_cast<unsigned long>(time));
  PostMessageA(target, x11::button_message(button, press, dbl), x11::mouse_flags(state, button, press), l);
}

void X11Backend::on_configure(HWND h, const XConfigureEvent& ev) {
  Window* w = window(h);
  Top* t = top(h);
  if (w == nullptr || t == nullptr) return;
  int x = ev.x, y = ev.y;
  ::Window child;
  if (!ev.send_event) XTranslateCoordinates(d_, t->xw, root_, 0, 0, &x, &y, &child);
  const RECT r{x, y, x + ev.width, y + ev.height};
  if (r == w->rect) return;
  const bool moved_too = r.left != w->rect.left || r.top != w->rect.top;
  from_server_ = true;
  MoveWindow(h, r.left, r.top, ev.width, ev.height, false);
  from_server_ = false;
  if (moved_too && window(h)) {
    POINT o{0, 0};
    ClientToScreen(h, o);
    SendMessageA(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  }
}

void X11Backend::end_lingering(::Window xw) {
  for (std::size_t k = 0; k < lingering_.size(); ++k)
    if (lingering_[k].first == xw) {
      XDestroyWindow(d_, xw);
      lingering_.erase(lingering_.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
}

// What the window manager's frame adds round the window on each side:
// _NET_FRAME_EXTENTS where the manager gives it, else measured from the
// frame (the root's child holding the window).  False when the window has
// no frame (no manager, or one that does not reparent).
bool X11Backend::frame_extents(::Window xw, int& left, int& right, int& top, int& bottom) {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d_, xw, net_frame_extents_, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
          Success && data != nullptr) {
    const bool four = n == 4 && format == 32;
    if (four) {
      const long* e = reinterpret_cast<const long*>(data);
      left = static_cast<int>(e[0]);
      right = static_cast<int>(e[1]);
      top = static_cast<int>(e[2]);
      bottom = static_cast<int>(e[3]);
    }
    XFree(data);
    if (four) return left > 0 || right > 0 || top > 0 || bottom > 0;
  }
  ::Window frame = xw;
  for (;;) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d_, frame, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    frame = parent;
  }
  if (frame == xw) return false;
  ::Window root, child;
  int fx, fy, cx, cy;
  unsigned fw, fh, fb, depth, cw, ch, cb;
  if (!XGetGeometry(d_, frame, &root, &fx, &fy, &fw, &fh, &fb, &depth) ||
      !XGetGeometry(d_, xw, &root, &cx, &cy, &cw, &ch, &cb, &depth) ||
      !XTranslateCoordinates(d_, xw, root_, 0, 0, &cx, &cy, &child))
    return false;
  const int outer_w = static_cast<int>(fw + 2 * fb), outer_h = static_cast<int>(fh + 2 * fb);
  left = std::max(0, cx - fx);
  top = std::max(0, cy - fy);
  right = std::max(0, fx + outer_w - cx - static_cast<int>(cw));
  bottom = std::max(0, fy + outer_h - cy - static_cast<int>(ch));
  return true;
}

// A maximised window under a manager that cannot maximise: the screen less
// the frame, the frame's corner at the screen's.
void X11Backend::fit_to_screen(HWND h, Top& t) {
  t.fit = false;
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!frame_extents(t.xw, left, right, top, bottom)) return;
  const int width = std::max(1, DisplayWidth(d_, screen_) - left - right);
  const int height = std::max(1, DisplayHeight(d_, screen_) - top - bottom);
  XMoveResizeWindow(d_, t.xw, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  from_server_ = true;
  MoveWindow(h, left, top, width, height, false);
  from_server_ = false;
}

// A window the program placed within the screen that the manager's frame
// pushed past its edge (twm's border beside a window as wide as the
// screen allows) is moved back within it, as far as it fits.
void X11Backend::keep_on_screen(Top& t) {
  int left = 0, right = 0, top = 0, bottom = 0;
  if (t.override_redirect || !frame_extents(t.xw, left, right, top, bottom)) return;
  ::Window root, child;
  int x, y;
  unsigned width, height, border, depth;
  if (!XGetGeometry(d_, t.xw, &root, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(d_, t.xw, root_, 0, 0, &x, &y, &child))
    return;
  auto shift = [](int at, int size, int screen) {
    if (at + size > screen) return std::max(screen - size, 0) - at;
    return at < 0 ? -at : 0;
  };
  const int dx = shift(x, static_cast<int>(width), DisplayWidth(d_, screen_));
  const int dy = shift(y, static_cast<int>(height), DisplayHeight(d_, screen_));
  if (dx == 0 && dy == 0) return;
  // Asked for as the frame's corner, where a manager that follows the
  // conventions puts it.
  XMoveWindow(d_, t.xw, x - left + dx, y - top + dy);
}

void X11Backend::on_focus(HWND h) {
  Platform& p = P();
  Window* w = window(h);
  Top* t = top(h);
  if (w == nullptr || t == nullptr || t->override_redirect) return;
  // A window waiting for the server to map it takes the focus once it is
  // mapped: another window's focus meanwhile (a window manager answering an
  // earlier request, as openbox did for a please-wait window while the
  // message box after it was being mapped) neither takes the activation
  // from it nor asks for the focus of a window not yet mapped, or the
  // window would never take the keys.
  if (pending_focus_ && pending_focus_ != h) return;
  // A window under a modal loop hands the focus back to the loop's window.
  if (!w->enabled) {
    if (p.active && p.active != h) give_focus(p.active);
    return;
  }
  if (p.active != h) SetActiveWindow(h);
}

// ---- the clipboard --------------------------------------------------------------------------

void X11Backend::clipboard_set(std::string_view text) {
  clip_ = std::string(text.substr(0, text.find('\0')));
  XSetSelectionOwner(d_, clipboard_, util_, last_time_);
  own_clip_ = XGetSelectionOwner(d_, clipboard_) == util_;
  XFlush(d_);
}

std::optional<std::string> X11Backend::clipboard_get() {
  const ::Window owner = XGetSelectionOwner(d_, clipboard_);
  if (owner == None || owner == util_) return {};
  for (const Atom target : {utf8_, static_cast<Atom>(XA_STRING)}) {
    XConvertSelection(d_, clipboard_, target, transfer_, util_, last_time_);
    XFlush(d_);
    XEvent ev;
    bool got = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!(got = XCheckTypedWindowEvent(d_, util_, SelectionNotify, &ev)) && std::chrono::steady_clock::now() < until) {
      pollfd fd{ConnectionNumber(d_), POLLIN, 0};
      ::poll(&fd, 1, 20);
    }
    if (!got || ev.xselection.property == None) continue;
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    if (XGetWindowProperty(d_, util_, transfer_, 0, 1 << 24, True, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success && data != nullptr) {
      if (format == 8) bytes.assign(reinterpret_cast<const char*>(data), n);
      XFree(data);
    }
    if (format != 8) continue;
    return x11::crlf_from_lf(target == utf8_ ? x11::latin1_from_utf8(bytes) : bytes);
  }
  return {};
}

void X11Backend::on_selection_request(const XSelectionRequestEvent& r) {
  XEvent reply{};
  XSelectionEvent& n = reply.xselection;
  n.type = SelectionNotify;
  n.requestor = r.requestor;
  n.selection = r.selection;
  n.target = r.target;
  n.time = r.time;
  n.property = None;
  const Atom property = r.property == None ? r.target : r.property;
  if (r.selection == clipboard_ && own_clip_) {
    if (r.target == targets_) {
      const Atom list[] = {targets_, utf8_, XA_STRING, text_};
      XChangeProperty(d_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list), 4);
      n.property = property;
    } else if (r.target == utf8_ || r.target == XA_STRING || r.target == text_) {
      const std::string lf = x11::lf_from_crlf(clip_);
      const std::string data = r.target == utf8_ ? x11::utf8_from_latin1(lf) : lf;
      XChangeProperty(d_, r.requestor, property, r.target == utf8_ ? utf8_ : XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
      n.property = property;
    }
  }
  XSendEvent(d_, r.requestor, False, 0, &reply);
  XFlush(d_);
}

}  // namespace

Backend* backend() {
  ensure_ready();  // the clipboard may be the first call the platform sees
  return g_backend;
}

void start_backend(Platform& p) {
  if (g_backend != nullptr) return;
  const char* chosen = std::getenv("TESSEL_BACKEND");
  const char* display = std::getenv("DISPLAY");
  const bool x11 = (chosen != nullptr && std::string_view(chosen) == "x11") ||
                   ((chosen == nullptr || *chosen == '\0') && display != nullptr && *display != '\0');
  if (!x11) return;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    // The display asked for, as Xlib takes it from DISPLAY.
    const std::string name = XDisplayName(nullptr);
    if (name.empty())
      std::cerr << "tessel: cannot open display: DISPLAY is not set" << std::endl;
    else
      std::cerr << "tessel: cannot open display \"" << name << "\"" << std::endl;
    std::fflush(nullptr);
    std::_Exit(2);
  }
  g_backend = new X11Backend(d, p);
}

void stop_backend() {
  delete g_backend;
  g_backend = nullptr;
}

}  // namespace vk::win::detail
