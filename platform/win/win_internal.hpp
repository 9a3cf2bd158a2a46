// The platform's own records, shared by its source files only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win::detail {

// Objects in slots; an id is (generation << 16) | (slot + 1).  A removed
// object's slot gets a new generation, so its old id is refused.
struct ScrollBars;  // a window's scroll-bar state (win_scroll.cpp)

template <class T>
class HandleTable {
 public:
  std::uint32_t add(T value) {
    std::size_t i = 0;
    while (i < slots_.size() && slots_[i].value) ++i;
    if (i == slots_.size()) slots_.push_back(Slot{});
    if (i >= 0xFFFF) return 0;
    slots_[i].value = std::make_unique<T>(std::move(value));
    return (static_cast<std::uint32_t>(slots_[i].generation) << 16) | static_cast<std::uint32_t>(i + 1);
  }
  T* get(std::uint32_t id) {
    const std::size_t i = (id & 0xFFFF);
    if (i == 0 || i > slots_.size()) return nullptr;
    Slot& s = slots_[i - 1];
    if (!s.value || s.generation != (id >> 16)) return nullptr;
    return s.value.get();
  }
  bool remove(std::uint32_t id) {
    if (get(id) == nullptr) return false;
    Slot& s = slots_[(id & 0xFFFF) - 1];
    s.value.reset();
    s.generation = static_cast<std::uint16_t>(s.generation == 0xFFFF ? 1 : s.generation + 1);
    return true;
  }
  std::vector<std::uint32_t> ids() const {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value)
        out.push_back((static_cast<std::uint32_t>(slots_[i].generation) << 16) | static_cast<std::uint32_t>(i + 1));
    return out;
  }
  void clear() { slots_.clear(); }

 private:
  struct Slot {
    std::uint16_t generation = 1;
    std::unique_ptr<T> value;
  };
  std::vector<Slot> slots_;
};

struct Class {
  WNDCLASS cls;
};

struct Window {
  std::string class_name;
  std::string title;
  DWORD style = 0, ex_style = 0;
  RECT rect;          // top-level: screen; child: the parent's client coordinates
  HWND parent;        // child: its parent
  HWND owner;         // top-level: its owner
  HMENU menu;
  int id = 0;
  bool visible = false, enabled = true, destroying = false;
  bool has_invalid = false, erase = false;
  bool flashed = false;  // the caption's highlight inverted by FlashWindow
  RECT invalid;       // client coordinates
  cairo_surface_t* surface = nullptr;  // top-level: the client area's store
  std::vector<HWND> children;
  std::shared_ptr<ScrollBars> scroll_bars;
};

struct MenuItem {
  UINT flags = 0;          // MF_ bits: greyed, disabled, checked, pop-up, separator
  std::uintptr_t id = 0;   // a command id, or a pop-up item's submenu id
  std::string text;
};
struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

struct Timer {
  HWND window;
  std::uintptr_t id = 0;
  UINT period = 0;
  std::int64_t due = 0;
  std::uint64_t order = 0;
};

// The virtual clock's end (some 146 million years): a wait reaching past
// it is refused, so the count and the timers' due times never overflow.
constexpr std::int64_t kClockEnd = INT64_MAX / 2;

struct Platform {
  bool ready = false;
  std::string backend = "headless";
  SIZE screen{1280, 1024};
  std::int64_t now = 0;           // virtual milliseconds since the start
  std::int64_t wait_target = -1;  // a script wait in progress
  std::int64_t start_seconds = 0; // the virtual clock's start, seconds since 1970 (UTC fields)
  HandleTable<Class> classes;
  std::map<std::string, ATOM> class_atoms;  // by lower-case name
  HandleTable<Window> windows;
  std::vector<HWND> z_order;  // top-level windows, front first
  std::deque<MSG> queue;
  bool quit_pending = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  std::uint64_t timer_order = 0;
  HWND focus, capture, active;
  std::uint8_t keys[256] = {};
  std::deque<std::string> script;
  bool script_given = false;  // TESSEL_SCRIPT named one, or a step was queued
  std::deque<std::string> queued;  // steps queued at once, taken first, in order
  std::function<void(HWND)> idle_hook;
  std::function<void(std::string_view)> exhausted_hook;
  std::uint64_t activity = 0;  // grows with every post and invalidation
  HandleTable<Menu> menus;
  std::FILE* call_log = nullptr;
  std::function<void(const std::string&)> call_sink;
  int quiet_calls = 0;  // drawing of the non-client area is not logged
};

Platform& P();
void ensure_ready();
Window* window(HWND h);
// The client rectangle's origin in the top-level window's client area, and
// that top-level window.
HWND top_level(HWND h, int* ox = nullptr, int* oy = nullptr);
RECT client_rect(const Window& w);
void resize_surface(HWND h);
// The drawing side's reset and the box's window class.
void reset_gdi();
void reset_dialogs();
void log_call(const std::string& line);
// A drawing call's log line, kept too when the context records a metafile.
void log_draw(HDC dc, const std::string& line);
void reset_metafiles();
std::string quoted(std::string_view text);
cairo_surface_t* screen_surface();
// Scroll bars (win_scroll.cpp): mouse input on a window's own bars, taken
// before the window's procedure sees it; the bars of a child window drawn
// again when it paints.
bool scroll_bar_input(const MSG& msg);
bool scroll_bar_timer(const MSG& msg);  // the repeat of a held arrow or trough
void paint_nonclient(HWND window);

// What the bitmap code needs of the drawing side (win_gdi.cpp): where a
// context draws (its origin and clip in the surface), a bitmap's surface,
// a new bitmap over a surface (taken over), the colour of a context's brush.
struct SurfaceView {
  cairo_surface_t* surface = nullptr;
  int ox = 0, oy = 0;
  RECT clip;
  bool screen = false;
};
bool dc_view(HDC dc, SurfaceView& out);
cairo_surface_t* bitmap_surface(HGDIOBJ bitmap);
HBITMAP add_bitmap(cairo_surface_t* surface);
COLORREF dc_brush_colour(HDC dc);
// Blits under any raster operation, and from the screen, composed of the
// top-level windows (win_bitmap.cpp).
bool own_blt(HDC dest, DWORD rop, HDC src);
bool raster_blt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
void reset_bitmaps();

// The input script's `controls` step: the lines of a dialog's controls in
// template order (win_dialog.cpp), of a message box's text and buttons
// (win_msgbox.cpp); false when the window is neither.
bool dialog_controls(HWND dialog, std::string& out);
bool message_box_controls(HWND box, std::string& out);

}  // namespace vk::win::detail
