#include "toolkit/tessel.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/services.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::tessel {

using namespace vk::win;

namespace {
Module& M() {
  static Module m;
  return m;
}
}  // namespace

Module& module() { return M(); }
void reset_module() {
  M() = Module{};
  reset_toolbar_module();
}

void initialize_tessel() {
  Module& m = M();
  if (!m.initialized) {
    m.initialized = true;
    const ts::Platform p = ts::set_self_diagnose(m.self_diagnose);
    m.is_win32s = p.win32s;
    m.is_windows_95_family = p.windows95;
    m.is_windows_98_or_later = p.windows98;
    m.is_windows_nt = p.nt;
    m.is_windows_nt4_or_later = p.nt4;
    m.is_windows_nt3 = p.nt_before_4;
    m.other_instance_running = p.second_instance;
    m.saved_dialogs_room = 10;
  }
  if (m.accelerator_table.empty()) {
    m.accelerator_table.reserve(10);
    m.accelerator_table.push_back(Accel{0x0D, 'R', 0x4003});
    m.accelerator_count = 1;
  }
}

void init_stat(int* stat) { ts::InitStat(stat); }

void tessel_error(int* stat, std::string_view message) {
  if (stat) { *stat = ts::kInvalidArgument; return; }
  if (M().self_diagnose != 0) {
    const HWND w = ts::save_waiter();
    ts::c_tesselerror(message);
    ts::restore_waiter(w);
  }
}
void tessel_error1(int* stat, std::string_view message, int code) {
  if (stat) { *stat = code; return; }
  if (M().self_diagnose != 0) {
    const HWND w = ts::save_waiter();
    ts::c_tesselerror1(message, code);
    ts::restore_waiter(w);
  }
}
void tessel_error2(int* stat, std::string_view message) {
  if (stat) { *stat = ts::kInvalidArgument; return; }
  if (M().self_diagnose != 0) {
    const HWND w = ts::save_waiter();
    ts::c_tesselerror2(message);
    ts::restore_waiter(w);
  }
}

bool bit_is_set(int word, int mask) { return (word & mask) != 0; }
bool present_and_true(const bool* v) { return v && *v; }
bool present_and_false(const bool* v) { return v && !*v; }
bool present_and_nonzero(const int* v) { return v && *v != 0; }
bool present_and_zero(const int* v) { return v && *v == 0; }
bool tessel_knows_command(int command) { return (command & 0x4000) != 0; }

std::intptr_t send_command(int command, HWND window) {
  const HWND w = window ? window : ts::get_main_hwnd();
  M().last_command_answer = SendMessageA(w, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return M().last_command_answer;
}
bool post_command(int command, HWND window) {
  return PostMessageA(window ? window : ts::get_main_hwnd(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}
void first_window() {}

int get_object_data(std::vector<std::array<std::uint32_t, 4>>& objects) {
  std::vector<std::uint32_t> words(objects.size() * 4);
  const int n = ts::c_get_object_data(words.data(), static_cast<int>(objects.size()));
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) objects[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = words[static_cast<std::size_t>(4 * i + k)];
  return n;
}

void exit() { ts::end_program(0); }

// ---- fonts, polygons, message boxes, texts -------------------------------------------

std::uint32_t select_font(const SelectFontArgs& a, int* stat) {
  ts::InitStat(stat);
  std::string name = a.name.value_or("SYSTEM_FONT");
  if (name.size() > 32) name.resize(32);
  name = rtrim(name);
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int stock = 0;
  if (upper == "SYSTEM_FONT" || upper.empty()) stock = SYSTEM_FONT;
  else if (upper == "ANSI_FIXED_FONT") stock = ANSI_FIXED_FONT;
  else if (upper == "ANSI_VAR_FONT") stock = ANSI_VAR_FONT;
  const int angle = a.angle ? ts::trunc_sat(static_cast<double>(*a.angle) * 10.0) : 0;
  return ts::c_select_font(name, stock, a.points.value_or(10), a.italic.value_or(false), a.underline.value_or(false),
                           a.bold.value_or(false), a.strikeout.value_or(false), ((angle % 3600) + 3600) % 3600, a.ups,
                           a.width_divisor, stat);
}

namespace {
void polygon(ts::Ups& ups, const PolygonArgs& a, int* stat, const char* name,
             void (*draw)(ts::Ups&, const ts::PolyArgs&, int*)) {
  ts::InitStat(stat);
  ts::PolyArgs p;
  if (a.points) {
    p.points = *a.points;
    p.points_are_real = true;
  } else if (a.pixel_points) {
    p.pixel_points = *a.pixel_points;
    p.points_are_real = false;
  } else {
    tessel_error2(stat, std::string("You must supply either points or pixel_points to ") + name);
    return;
  }
  p.x_low = a.x_low;
  p.y_low = a.y_low;
  p.x_high = a.x_high;
  p.y_high = a.y_high;
  draw(ups, p, stat);
}
}  // namespace

void draw_polygon(ts::Ups& ups, const PolygonArgs& a, int* stat) { polygon(ups, a, stat, "DRAW_POLYGON", ts::c_draw_polygon); }
void draw_polyline(ts::Ups& ups, const PolygonArgs& a, int* stat) { polygon(ups, a, stat, "DRAW_POLYLINE", ts::c_draw_polyline); }
void draw_poly_bezier(ts::Ups& ups, const PolygonArgs& a, int* stat) {
  polygon(ups, a, stat, "DRAW_POLY_BEZIER", ts::c_draw_poly_bezier);
}

int message_box(std::string_view text, const MessageBoxArgs& a, int* stat) {
  ts::InitStat(stat);
  std::string title = a.title.value_or("");
  if (title.size() > 128) title.resize(128);
  const unsigned style = static_cast<unsigned>(a.style.value_or(0)) | MB_SETFOREGROUND;
  const HWND owner = a.window ? a.window : ts::get_main_hwnd();
  const HWND waiting = ts::save_waiter();
  const int result = ts::low_message_box(owner, text, title, style);
  ts::restore_waiter(waiting);
  if (result == 0 && stat) *stat = ts::kInvalidArgument;
  return result;
}

void lower_case(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}
void upper_case(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}
int hiword(int value) { return vk::win::HIWORD(static_cast<std::uint32_t>(value)); }
int loword(int value) { return vk::win::LOWORD(static_cast<std::uint32_t>(value)); }

std::string left_integer_text(int value) {
  return padded(std::to_string(value), 11);  // "-2147483648" fills the field exactly
}

// ---- colours --------------------------------------------------------------------------------

std::uint32_t rgb(int red, int green, int blue, const RgbArgs& a) {
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  const std::uint32_t value = c(red) + 256 * c(green) + 65536 * c(blue);
  if (a.high_byte) return value + (static_cast<std::uint32_t>(*a.high_byte) << 24);
  if (a.exact.value_or(false)) return value;
  return ts::c_ensure_color(value, a.ups);
}

std::uint32_t darken(std::uint32_t colour, int percent) {
  auto d = [&](int c) { return std::max(0, c - c * percent / 100); };
  return rgb(d(colour & 0xFF), d((colour >> 8) & 0xFF), d((colour >> 16) & 0xFF));
}

std::uint32_t get_default_back_brush() {
  Module& m = M();
  if (m.default_back_brush == 0) m.default_back_brush = ts::low_create_solid_brush(ts::low_get_sys_color(COLOR_WINDOW));
  return m.default_back_brush;
}

namespace {
std::uint32_t load(Opt<std::string> resource, Opt<int> id, int* stat, bool cursor) {
  ts::InitStat(stat);
  Module& m = M();
  std::uint32_t& last = cursor ? m.last_cursor : m.last_icon;
  if (!resource && !id) {
    tessel_error2(stat, cursor ? "You must pass either resource or id to load_cursor"
                               : "You must pass either resource or id to load_icon");
    return last;
  }
  if (resource || (*id & 0x7F00) != 0x7F00) {
    // From the program's own resources.
    std::string name(rtrim(resource.value_or("")));
    if (cursor) {
      int low_stat = 0;
      if (const std::uint32_t c = ts::low_load_cursor(resource, resource ? std::nullopt : id, &low_stat, true)) {
        last = c;
        return last;
      }
      tessel_error(stat, "load_cursor could not load the cursor");
      return last;
    }
    int low_stat = 0;
    if (const HICON icon = ts::low_load_icon(true, resource, resource ? std::nullopt : id, &low_stat)) {
      last = icon.id;
      return last;
    }
    if (resource) tessel_error(stat, "load_icon could not load icon: " + name);
    else tessel_error(stat, "load_icon could not load the icon");
    return last;
  }
  if (cursor) {
    int low_stat = 0;
    const std::uint32_t c = ts::low_load_cursor(std::nullopt, id, &low_stat);
    if (c == 0) {
      tessel_error(stat, "load_cursor could not load the cursor");
      return last;
    }
    last = c;  // a system cursor: the window manager draws it
    return last;
  }
  int low_stat = 0;
  const HICON icon = ts::low_load_icon(false, std::nullopt, id, &low_stat);
  if (!icon) {
    tessel_error(stat, "load_icon could not load the icon");
    return last;
  }
  last = icon.id;
  return last;
}
}  // namespace

std::uint32_t load_cursor(Opt<std::string> resource, Opt<int> id, int* stat) { return load(resource, id, stat, true); }
std::uint32_t load_icon(Opt<std::string> resource, Opt<int> id, int* stat) { return load(resource, id, stat, false); }

void set_palette_item(PaletteRecord& p, std::uint32_t colour, Opt<int> index) {
  const std::size_t i = index ? static_cast<std::size_t>(std::max(*index, 0)) : p.entries.size();
  if (i >= 256) return;
  if (p.entries.size() <= i) p.entries.resize(i + 1, 0);
  p.entries[i] = colour;
  p.flags |= 0x2;
}

void get_device_capabilities(const ts::Ups* ups, int* c1, int* c2, int* c3, int* c4) {
  if (ups) {
    for (int* c : {c1, c2, c3, c4})
      if (c) *c = ts::get_device_caps(*c, ups, nullptr);
    return;
  }
  const HDC screen = ts::low_get_dc({});
  for (int* c : {c1, c2, c3, c4})
    if (c) *c = ts::low_get_device_caps(screen, *c);
  ReleaseDC({}, screen);
}

// ---- dates, rectangles, bits -------------------------------------------------------------------

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int year_length(int y) { return leap(y) ? 366 : 365; }
}  // namespace

int julian_day(const Date& d) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int n = d.day;
  for (int m = 1; m < d.month && m <= 12; ++m) n += days[m - 1] + (m == 2 && leap(d.year) ? 1 : 0);
  return n;
}

int day_difference(const Date& from, const Date& to) {
  int n = julian_day(to) - julian_day(from);
  for (int y = from.year; y < to.year; ++y) n += year_length(y);
  for (int y = to.year; y < from.year; ++y) n -= year_length(y);
  return n;
}

bool point_in_rect(const std::array<int, 4>& r, const std::array<int, 2>& p) {
  return r[0] <= p[0] && p[0] < r[2] && r[1] <= p[1] && p[1] < r[3];
}
bool rect_eq(const std::array<int, 4>& a, const std::array<int, 4>& b) { return a == b; }
bool rect_ne(const std::array<int, 4>& a, const std::array<int, 4>& b) { return a != b; }
bool accel_eq(const Accel& a, const Accel& b) { return a == b; }
bool accel_ne(const Accel& a, const Accel& b) { return !(a == b); }
int add_bits(std::initializer_list<int> words) {
  int v = 0;
  for (int w : words) v |= w;
  return v;
}
void clear_bit(int& word, int mask) { word &= ~mask; }
int auto_inc(int& counter) { return counter++; }
int ts_tool() { return 0; }
int ts_tools_present() { return 0; }
int ts_scroll_save_as() { return 0; }
int ts_scroll_copy(HWND) { return 0; }

// ---- top-level windows ---------------------------------------------------------------------------

namespace {
int place(const Opt<float>& p, int extent) {
  return std::min(ts::trunc_sat(static_cast<double>(*p) * extent), extent);
}

struct Placement {
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
};

// Portions of the desktop's client area; absent ones take the window
// manager's default placement.
Placement placement(const WindowArgs& a, int* stat) {
  Placement p;
  if (a.x || a.y || a.width || a.height) {
    RECT d;
    if (!ts::low_get_client_rect(ts::low_get_desktop_window(), d)) tessel_error(stat, "System error getting desktop");
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    if (a.x) p.x = place(a.x, dw);
    if (a.y) p.y = place(a.y, dh);
    if (a.width) p.width = place(a.width, dw);
    if (a.height) p.height = place(a.height, dh);
  }
  if (!a.width && a.pixel_width) p.width = *a.pixel_width;
  if (!a.height && a.pixel_height) p.height = *a.pixel_height;
  if (p.x == CW_USEDEFAULT && p.y != CW_USEDEFAULT) p.x = 0;
  if (p.y == CW_USEDEFAULT && p.x != CW_USEDEFAULT) p.y = 0;
  if (p.width == CW_USEDEFAULT && p.height != CW_USEDEFAULT) p.width = screen_size().cx * 3 / 4;
  if (p.height == CW_USEDEFAULT && p.width != CW_USEDEFAULT) p.height = screen_size().cy * 3 / 4;
  return p;
}

ts::WindowDataArgs data_args(const WindowArgs& a, std::uint32_t brush, bool main) {
  ts::WindowDataArgs d;
  d.paint_procedure = a.paint_procedure;
  d.paint_code = a.paint_code;
  d.scroll_file = a.scroll_file;
  d.text_colour = a.text_colour;
  d.font = a.font.value_or(0);
  d.background_brush = brush;
  d.title = a.title.value_or("");
  d.close_procedure = a.close_procedure;
  d.scroll_procedure = a.scroll_procedure;
  d.window_procedure = a.window_procedure;
  d.bitmap = a.bitmap.value_or(0);
  d.status_bar = main;
  return d;
}

void finish(HWND w, const WindowArgs& a) {
  ts::low_show_window(w, a.show.value_or(SW_SHOWNORMAL));
  ts::update_window(w, true, nullptr, nullptr);
  first_window();
}
}  // namespace

HWND create_main_window(const WindowArgs& a, int* stat) {
  Module& m = M();
  std::string title = a.title.value_or("");
  if (title.size() > 60) title.resize(60);
  m.main_title = title;
  initialize_tessel();
  ts::InitStat(stat);
  const int style = a.style.value_or(static_cast<int>(WS_OVERLAPPEDWINDOW));
  const Placement p = placement(a, stat);
  const HMENU menu = main_menu_bar(a.menu, stat);  // with the accelerator table
  const std::uint32_t cursor = a.cursor.value_or(32512);
  const std::uint32_t brush = a.background_brush.value_or(get_default_back_brush());
  ts::register_main_class("tessel_MAIN_CLASS", a.icon.value_or(0), cursor, brush, stat);
  const HWND w = ts::low_create_window_ex(0, "tessel_MAIN_CLASS", a.title.value_or(""), static_cast<DWORD>(style), p.x, p.y,
                                 p.width, p.height, {}, menu);
  if (!w) {
    tessel_error(stat, "Unable to create main window");
    return w;
  }
  if (a.pixel_width) {
    RECT c;
    ts::low_get_client_rect(w, c);
    ts::c_fix_window_size(w, a.width ? c.right - c.left : *a.pixel_width,
                          a.height ? c.bottom - c.top : a.pixel_height.value_or(c.bottom - c.top));
  }
  main_status_step(w, a, stat);
  ts::c_set_window_data(w, data_args(main_window_content(a), brush, true), stat);
  main_box_step(w, a, stat);
  window_toolbar_step(w, a.toolbar, stat);
  finish(w, a);
  return w;
}

HWND create_window(const WindowArgs& a, int* stat) {
  initialize_tessel();
  ts::InitStat(stat);
  int style = a.style.value_or(static_cast<int>(WS_OVERLAPPEDWINDOW));
  if (a.paint_code) {
    if (*a.paint_code & 0x2000) style |= static_cast<int>(WS_HSCROLL);
    if (*a.paint_code & 0x4000) style |= static_cast<int>(WS_VSCROLL);
  } else if (a.scroll_file) {
    style |= static_cast<int>(WS_HSCROLL | WS_VSCROLL);
  }
  const Placement p = placement(a, stat);
  const HMENU menu = window_menu_bar(a.menu, stat);
  const std::uint32_t brush = a.background_brush.value_or(get_default_back_brush());
  std::string class_name = a.class_name.value_or("");
  if (class_name.size() > 128) class_name.resize(128);
  ts::register_class(class_name, a.icon.value_or(0), a.cursor.value_or(32512), brush, stat);
  const HWND w = ts::low_create_window_ex(0, class_name, a.title.value_or(""), static_cast<DWORD>(style), p.x, p.y, p.width,
                                 p.height, a.parent, menu);
  if (!w) {
    tessel_error(stat, "Unable to create secondary window");
    return w;
  }
  if (a.pixel_width) {
    RECT c;
    ts::low_get_client_rect(w, c);
    ts::c_fix_window_size(w, a.width ? c.right - c.left : *a.pixel_width,
                          a.height ? c.bottom - c.top : a.pixel_height.value_or(c.bottom - c.top));
  }
  ts::c_set_window_data(w, data_args(a, brush, false), stat);
  window_toolbar_step(w, a.toolbar, stat);
  finish(w, a);
  return w;
}

void redefine_window(HWND window, const ts::RedefineArgs& a, int* stat) {
  ts::InitStat(stat);
  ts::c_redefine_window(window, a, stat);
}

}  // namespace vk::tessel
