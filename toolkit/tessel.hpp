// The toolkit's module procedures: module state and start-up, error
// reports, colours, fonts, polygons, message boxes, small value routines
// and the top-level windows.
//
// Every argument but the first is optional: an absent one (an empty
// optional, a null pointer) takes its documented default.  Most end with
// the status word `stat` (see toolkit/windows/errors.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "toolkit/menus.hpp"  // IWYU pragma: export
#include "toolkit/tessel_windows.hpp"
#include "toolkit/dialogs.hpp"  // IWYU pragma: export
#include "toolkit/toolbar.hpp"  // IWYU pragma: export

namespace vk::tessel {

using vk::win::HWND;
template <class T>
using Opt = std::optional<T>;

// ---- module state -------------------------------------------------------------

// An accelerator entry: flags (0x04 Shift, 0x08 Ctrl, 0x10 Alt, 0x01 a
// virtual key), the key, the command it sends.
struct Accel {
  int flags = 0, key = 0, command = 0;
  friend bool operator==(const Accel&, const Accel&) = default;
};

// What the module keeps between calls: the platform's answers, the
// dialog layout defaults, the accelerator table, the main window's title
// and menu.
struct Module {
  int dialog_editor = 0, dialog_editor_active = 0;
  int accelerator_count = 0;
  std::uint32_t self_diagnose = 1;
  bool is_win32s = false, is_windows_95_family = false, is_windows_98_or_later = false, is_windows_nt = false,
       is_windows_nt4_or_later = false, is_windows_nt3 = false, other_instance_running = false;
  int default_item_height = 12, static_height = 8, dialog_margin = 7, item_gap = 4, button_width = 40,
      control_width = 80;
  std::array<int, 2> trackbar_size{18, 80}, updown_size{12, 12}, scrollbar_size{10, 80}, progress_size{10, 80},
      spreadsheet_size{120, 200};
  std::array<int, 3> spreadsheet_column_widths{42, 51, 72};
  std::array<int, 2> spreadsheet_increment{21, 8};
  int spreadsheet_heading_height = 12;
  std::uint32_t default_back_brush = 0;
  bool initialized = false;
  int saved_dialogs_room = 0;
  std::vector<Accel> accelerator_table;  // room for 10
  std::string main_title;
  std::intptr_t last_command_answer = 0;
  std::uint32_t last_cursor = 0, last_icon = 0;
  Opt<std::span<MenuItem>> main_menu;  // the main window's menu bar
};
// The module's one state, and its reset to the start (tests).
Module& module();
void reset_module();  // tests

// Once: the platform's answers and the self-diagnose level taken; every
// time: the accelerator table given its first entry (Ctrl+Shift+R, command
// 0x4003) when empty.
void initialize_tessel();
// The status word cleared when given.
void init_stat(int* stat);
// With a status word: its code set there (0x10000; tessel_error1 `code`)
// and nothing shown; without one, under self-diagnosis, the report made
// by c_tesselerror, c_tesselerror1 or c_tesselerror2 (errors.hpp).
void tessel_error(int* stat, std::string_view message);
void tessel_error1(int* stat, std::string_view message, int code);
void tessel_error2(int* stat, std::string_view message);
// Whether any bit of mask is set in word.
bool bit_is_set(int word, int mask);
// An optional argument given and true, false, nonzero or zero.
bool present_and_true(const bool* value);
bool present_and_false(const bool* value);
bool present_and_nonzero(const int* value);
bool present_and_zero(const int* value);
// Whether the command is one of the toolkit's own (bit 0x4000).
bool tessel_knows_command(int command);
// WM_COMMAND sent (its answer, kept in the module too) or posted to the
// window, the main window when none is given.
std::intptr_t send_command(int command, HWND window = {});
bool post_command(int command, HWND window = {});
// Called after each window is shown; does nothing.
void first_window();
// As many used entries of the object table as the array holds.
int get_object_data(std::vector<std::array<std::uint32_t, 4>>& objects);
// Ends the program through the toolkit's end (exit code 0).
[[noreturn]] void exit();
// Mark an argument as deliberately unused.
inline void no_integer_warning(int) {}
inline void no_logical_warning(bool) {}
inline void no_character_warning(std::string_view) {}

// ---- fonts, polygons, message boxes, texts ---------------------------------------

struct SelectFontArgs {
  const ts::Ups* ups = nullptr;
  Opt<std::string> name;
  Opt<int> points;
  Opt<bool> italic, underline, strikeout, bold;
  Opt<float> angle;
  Opt<int> width_divisor;
};
// The font of the name (32 characters at most; SYSTEM_FONT, ANSI_FIXED_FONT
// and ANSI_VAR_FONT are the stock fonts) at the points (10), selected into
// the context when one is given; the angle in degrees.
std::uint32_t select_font(const SelectFontArgs& a = {}, int* stat = nullptr);

struct PolygonArgs {
  Opt<std::vector<float>> points;
  Opt<float> x_low, y_low, x_high, y_high;
  Opt<std::vector<int>> pixel_points;
};
// The shape through the points (portions of the drawing area, or with
// pixel_points pixels); neither given: "You must supply either points or
// pixel_points to " and the routine's name.
void draw_polygon(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);
void draw_polyline(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);
void draw_poly_bezier(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);

struct MessageBoxArgs {
  Opt<std::string> title;
  Opt<int> style;
  HWND window;
};
// The message box over the window (the main window), its title cut to 128
// characters.  The button pressed: 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No; 0 when it could not be shown.
int message_box(std::string_view text, const MessageBoxArgs& a = {}, int* stat = nullptr);

// The letters A-Z (a-z) of text(1:length) turned in place; nothing else.
void lower_case(char* text, std::size_t length);
void upper_case(char* text, std::size_t length);
// The high and the low 16 bits of a 32-bit value, 0 to 65535.
int hiword(int value);
int loword(int value);
// 11 characters: the digits left-aligned, blank-padded.
std::string left_integer_text(int value);

// ---- colours --------------------------------------------------------------------------

struct RgbArgs {
  Opt<bool> exact;
  Opt<int> high_byte;
  const ts::Ups* ups = nullptr;
};
// The colour of the components (each held to 0-255): with high_byte that
// byte on top, exact as it is, else as c_ensure_color gives it for the
// context's device.
std::uint32_t rgb(int red, int green, int blue, const RgbArgs& a = {});
// Each component less `percent` of itself.
std::uint32_t darken(std::uint32_t colour, int percent);
// The window-colour brush, made once.
std::uint32_t get_default_back_brush();
// A cursor or icon from the program's resources by name or id, or a
// system one (ids 0x7Fxx); the one loaded last when it cannot be loaded.
std::uint32_t load_cursor(Opt<std::string> resource, Opt<int> id, int* stat = nullptr);
std::uint32_t load_icon(Opt<std::string> resource, Opt<int> id, int* stat = nullptr);
struct PaletteRecord {
  std::uint32_t palette = 0;
  std::uint32_t flags = 0;
  int version = 0x300;
  std::vector<std::uint32_t> entries;
};
// The colour at the index (appended when none; 256 entries at most), the
// palette marked changed.
void set_palette_item(PaletteRecord& palette, std::uint32_t colour, Opt<int> index = {});
// Each given capability index replaced by the value of the context's device
// (the screen without one).
void get_device_capabilities(const ts::Ups* ups, int* c1, int* c2 = nullptr, int* c3 = nullptr, int* c4 = nullptr);

// ---- dates, rectangles, bits, hooks --------------------------------------------------------

struct Date {
  int year = 0, month = 0, day = 0;
};
// The day of the year, 1 for 1 January.
int julian_day(const Date& date);
// Days from `from` to `to` (negative when `to` is earlier).
int day_difference(const Date& from, const Date& to);
// Whether the point lies in the rectangle (left, top, right, bottom), the
// right and bottom edges outside.
bool point_in_rect(const std::array<int, 4>& rect, const std::array<int, 2>& point);
// Equality of rectangles and of accelerator entries, field by field.
bool rect_eq(const std::array<int, 4>& a, const std::array<int, 4>& b);
bool rect_ne(const std::array<int, 4>& a, const std::array<int, 4>& b);
bool accel_eq(const Accel& a, const Accel& b);
bool accel_ne(const Accel& a, const Accel& b);
// The words or'ed together.
int add_bits(std::initializer_list<int> words);
inline int add_bit_2(int a, int b) { return add_bits({a, b}); }
inline int add_bit_3(int a, int b, int c) { return add_bits({a, b, c}); }
inline int add_bit_4(int a, int b, int c, int d) { return add_bits({a, b, c, d}); }
inline int add_bit_5(int a, int b, int c, int d, int e) { return add_bits({a, b, c, d, e}); }
// The mask's bits cleared in word.
void clear_bit(int& word, int mask);
// The counter's value, then the counter one up.
int auto_inc(int& counter);
// The optional tools are not part of this toolkit: each answers 0.
int ts_tool();
int ts_tools_present();
int ts_scroll_save_as();
int ts_scroll_copy(HWND window);

// ---- top-level windows ---------------------------------------------------------------------

struct WindowArgs {
  Opt<std::string> title;
  Opt<std::span<MenuItem>> menu;  // the menu bar
  Opt<std::span<ToolbarItem>> toolbar;  // an empty list makes no toolbar
  Opt<std::string> class_name;  // create_window only
  Opt<int> style;
  Opt<float> x, y, width, height;
  Opt<int> pixel_width, pixel_height;
  Opt<int> paint_code;
  Opt<std::string> scroll_file;
  Opt<std::uint32_t> text_colour, font, icon, cursor, background_brush;
  HWND parent;  // create_window only
  Opt<int> show;
  ts::PaintProcedure paint_procedure;
  ts::CloseProcedure close_procedure;
  ts::ScrollProcedure scroll_procedure;
  ts::WindowProcedure window_procedure;
  Opt<std::uint32_t> bitmap;
  Opt<std::vector<StatusItem>> status_items;  // create_main_window only
};
// The main window (its title cut to 60 characters): its class, menu bar
// and accelerators, status bar, contents and toolbar, shown; placement in
// portions of the desktop or pixels.  Null and "Unable to create main
// window" on failure.
HWND create_main_window(const WindowArgs& a, int* stat = nullptr);
// A secondary window of the class named (the first free "TESSEL_CLASS%i"
// when none), with the scroll bars its paint code asks for (both for a
// scroll file); null and "Unable to create secondary window" on failure.
HWND create_window(const WindowArgs& a, int* stat = nullptr);
// ts::c_redefine_window with the status word cleared first.
void redefine_window(HWND window, const ts::RedefineArgs& a, int* stat = nullptr);

}  // namespace vk::tessel
