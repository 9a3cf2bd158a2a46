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

struct Accel {
  int flags = 0, key = 0, command = 0;
  friend bool operator==(const Accel&, const Accel&) = default;
};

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
Module& module();
void reset_module();  // tests

void initialize_tessel();
void init_stat(int* stat);
void tessel_error(int* stat, std::string_view message);
void tessel_error1(int* stat, std::string_view message, int code);
void tessel_error2(int* stat, std::string_view message);
bool bit_is_set(int word, int mask);
bool present_and_true(const bool* value);
bool present_and_false(const bool* value);
bool present_and_nonzero(const int* value);
bool present_and_zero(const int* value);
bool tessel_knows_command(int command);
std::intptr_t send_command(int command, HWND window = {});
bool post_command(int command, HWND window = {});
void first_window();
// As many used entries of the object table as the array holds.
int get_object_data(std::vector<std::array<std::uint32_t, 4>>& objects);
[[noreturn]] void exit();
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
std::uint32_t select_font(const SelectFontArgs& a = {}, int* stat = nullptr);

struct PolygonArgs {
  Opt<std::vector<float>> points;
  Opt<float> x_low, y_low, x_high, y_high;
  Opt<std::vector<int>> pixel_points;
};
void draw_polygon(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);
void draw_polyline(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);
void draw_poly_bezier(ts::Ups& ups, const PolygonArgs& a, int* stat = nullptr);

struct MessageBoxArgs {
  Opt<std::string> title;
  Opt<int> style;
  HWND window;
};
// The button pressed: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int message_box(std::string_view text, const MessageBoxArgs& a = {}, int* stat = nullptr);

void lower_case(char* text, std::size_t length);
void upper_case(char* text, std::size_t length);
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
std::uint32_t rgb(int red, int green, int blue, const RgbArgs& a = {});
std::uint32_t darken(std::uint32_t colour, int percent);
std::uint32_t get_default_back_brush();
std::uint32_t load_cursor(Opt<std::string> resource, Opt<int> id, int* stat = nullptr);
std::uint32_t load_icon(Opt<std::string> resource, Opt<int> id, int* stat = nullptr);
struct PaletteRecord {
  std::uint32_t palette = 0;
  std::uint32_t flags = 0;
  int version = 0x300;
  std::vector<std::uint32_t> entries;
};
void set_palette_item(PaletteRecord& palette, std::uint32_t colour, Opt<int> index = {});
void get_device_capabilities(const ts::Ups* ups, int* c1, int* c2 = nullptr, int* c3 = nullptr, int* c4 = nullptr);

// ---- dates, rectangles, bits, hooks --------------------------------------------------------

struct Date {
  int year = 0, month = 0, day = 0;
};
int julian_day(const Date& date);
int day_difference(const Date& from, const Date& to);
bool point_in_rect(const std::array<int, 4>& rect, const std::array<int, 2>& point);
bool rect_eq(const std::array<int, 4>& a, const std::array<int, 4>& b);
bool rect_ne(const std::array<int, 4>& a, const std::array<int, 4>& b);
bool accel_eq(const Accel& a, const Accel& b);
bool accel_ne(const Accel& a, const Accel& b);
int add_bits(std::initializer_list<int> words);
inline int add_bit_2(int a, int b) { return add_bits({a, b}); }
inline int add_bit_3(int a, int b, int c) { return add_bits({a, b, c}); }
inline int add_bit_4(int a, int b, int c, int d) { return add_bits({a, b, c, d}); }
inline int add_bit_5(int a, int b, int c, int d, int e) { return add_bits({a, b, c, d, e}); }
void clear_bit(int& word, int mask);
int auto_inc(int& counter);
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
HWND create_main_window(const WindowArgs& a, int* stat = nullptr);
HWND create_window(const WindowArgs& a, int* stat = nullptr);
void redefine_window(HWND window, const ts::RedefineArgs& a, int* stat = nullptr);

}  // namespace vk::tessel
