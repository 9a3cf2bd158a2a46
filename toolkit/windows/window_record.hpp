// The toolkit's records: each window it manages, the boxes of a window,
// the table of drawing objects it made and the one-time set-up of the
// system values.  Plain records and their look-ups over the
// platform alone: every module of the toolkit may include this one, and it
// includes none of them but the leaf errors.hpp, to install its part there
// (the operations on windows are in window_operations.hpp, their end in
// window_procedure.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

using vk::win::HWND;

using PaintProcedure = std::function<void(Ups&)>;
using CloseProcedure = std::function<bool(HWND)>;
using ScrollProcedure = std::function<int(HWND, int, int, int)>;
using WindowProcedure = std::function<void(HWND, unsigned, std::uintptr_t, std::intptr_t)>;
using MouseProcedure = std::function<void(HWND, int, int, int)>;

// What a window or box scrolls over: a text file read through one buffer
// (toolkit/windows/scroll_file.hpp), or a bitmap at its natural size.
struct ScrollView {
  std::string name;
  int file = -1;  // the open file, -1 while closed
  bool writable = false;
  std::vector<unsigned char> buffer;  // made on the first open
  // 0x2 keep the file open, 0x4 written since the last paint, 0x8 bits
  // scrolled for new output, 0x10 reset at the next paint, 0x20 scratch
  // file, 0x40 proportional font, 0x80 bitmap, 0x10000 marking shown
  std::uint32_t flags = 0;
  int input_unit = 0, output_unit = 0;
  int buffer_size = 4096;
  std::int64_t buffer_offset = 0;
  int read_position = 0, buffer_length = 0;
  // The file's modification time (nanoseconds) and size when its lines
  // were last counted; -1: never.
  std::int64_t file_time = -1, file_size = -1;
  int line_count = 0, current_line = 0, longest_line = 0, visible_lines = 0, visible_columns = 0;
  int first_line = 0, first_column = 0;
  int mark_end_line = 0, mark_end_column = 0, mark_anchor_line = 0, mark_anchor_column = 0;
};

struct WindowData {
  std::uint32_t window = 0;  // 0: a free record
  std::uint32_t first_box = 0;
  std::uint32_t bitmap = 0;
  std::uint32_t palette = 0;
  std::uint32_t flags = 0;  // 0x1 help, 0x4 ignore sizes, 0x10 owns bitmap, 0x40 spreadsheet, 0x80 adopted
  std::uint32_t paint_state = 0;  // 0x1 painting, 0x2 status strip, 0x4 paint refused
  int dialog_item_count = 0;
  int paint_code = 0;
  std::uint32_t drag_cursor = 0;
  std::uint32_t mouse_mask = 0;
  std::uint32_t background_colour = 0xFFFFFF;
  std::uint32_t background_brush = 0;
  std::uint32_t text_colour = 0;
  std::uint32_t font = 0;
  int char_width = 0, line_height = 0;
  vk::win::RECT client;
  ScrollView scroll;
  AutopaintRecord autopaint;
  bool status_bar = false;
  std::uint32_t toolbar = 0;
  PaintProcedure paint_procedure;
  CloseProcedure close_procedure;
  MouseProcedure mouse_procedure;
  WindowProcedure window_procedure;
  ScrollProcedure scroll_procedure;
  vk::win::WNDPROC previous_class_procedure;
  bool dialog = false;
  WindowData* next = nullptr;
};

// A box: a child area of a window.  Its handle is an id.
struct BoxData {
  std::uint32_t next = 0;
  std::uint32_t window = 0;
  std::uint32_t bitmap = 0;
  float x = 0, y = 0, width = 0, height = 0;
  int pixel_x = -1, pixel_y = -1, pixel_width = -1, pixel_height = -1;
  int paint_code = 0;
  std::uint32_t background_brush = 0, background_colour = 0xFFFFFF, text_colour = 0, font = 0;
  std::uint32_t border_brush = 0;
  int has_border = 0;
  std::uint32_t horizontal_scrollbar = 0, vertical_scrollbar = 0;  // SCROLLBAR controls, id 10
  bool owns_brush = false, owns_border = false, owns_font = false;  // made by the box, deleted with it
  int char_width = 0, line_height = 0;
  ScrollView scroll;
  AutopaintRecord autopaint;
  vk::win::RECT outer, inner;
  PaintProcedure paint_procedure;
  ScrollProcedure scroll_procedure;
  std::int32_t type_tag = kRecordTypeTag;
};
std::uint32_t new_box(BoxData box);
BoxData* find_box(std::uint32_t id);
bool free_box(std::uint32_t id);

// ---- window records -------------------------------------------------------

// A free record taken for the window (a block of 16 made when none is
// free); the window's own record is found by FindWindowData.
WindowData* NewWindowData(HWND window, int* stat = nullptr);
WindowData* FindWindowData(HWND window);
WindowData* FirstWindowData();
WindowData* NextWindowData(WindowData* record);
// The record cleared and freed for another window, unless it is the main
// window's, which stays readable until the program ends.
void FreeWindowData(WindowData& record);
// The window shows a bitmap (0: none) at its natural size, with the
// palette the object table keeps for it.
void SetWindowBitmap(WindowData& record, std::uint32_t bitmap);
// The chain's blocks (tests): how many blocks of 16 have been made.
int window_data_blocks();

// The main window: the first window made with a title, or the one that
// shows the status bar.  An empty record while there is none.
WindowData& GetMainWindowData();
WindowData* main_window_record();
void set_main_window(WindowData& record, std::string name);
HWND get_main_hwnd();
std::string main_window_name();

// ---- what other modules keep of a window --------------------------------------------

// A window's drawing area lies between its toolbar and its status bar; a
// printing context draws on its page and stops when its job is cancelled.
// The modules that keep those (toolbar.cpp, status_bar.cpp, printing.cpp)
// install their answers from their own source files when they are linked
// in, so that the drawing layer asks the record and includes none of them.
// A part not installed takes no room, and no job is then cancelled.
struct WindowAreaHooks {
  int (*toolbar_height)(HWND window) = nullptr;
  int (*status_bar_height)(HWND window) = nullptr;
  void (*page_area)(Ups& ups, vk::win::RECT& area) = nullptr;
  void (*check_print_cancel)(int* stat, const Ups& ups) = nullptr;
};
// What is installed; each module sets its own parts.
WindowAreaHooks& window_area_hooks();
// The pixels the window's toolbar takes at the top of its client area,
// and its status bar at the bottom (0 for none).
int window_toolbar_height(HWND window);
int window_status_bar_height(HWND window);
// A printing context's page area (SetPageRect: the page inside the
// margins).
void window_page_area(Ups& ups, vk::win::RECT& area);
// A printing context whose job was cancelled: kPrintCancelled into stat
// and the job aborted.
void window_print_cancel(int* stat, const Ups& ups);

// ---- object table ---------------------------------------------------------------

struct ObjectData {
  std::uint32_t handle = 0;  // 0: a free entry
  int type = 0;
  std::uint32_t data = 0;    // a bitmap's palette record id
  std::uint32_t signature = 0;
};
ObjectData* NewObjectData(std::uint32_t handle, int type);
ObjectData* FindObjectData(std::uint32_t handle);
void FreeObjectData(ObjectData* entry);
ObjectData* DeleteObjectData(std::uint32_t handle);
void SET_OBJECT_SIGNATURE(std::uint32_t value);
int GET_OBJECT_COUNT();
int c_get_object_data(std::uint32_t* words, int max);
int object_table_entries();

// ---- the system values ---------------------------------------------------------

struct SystemValues {
  bool need_palette = false;
  int log_pixels_x = 96, log_pixels_y = 96;
  vk::win::RECT screen;
  int system_font_height = 16;
  float mm_pixels_x = 0, mm_pixels_y = 0;
  int base_unit_x = 8, base_unit_y = 16;
};
void InitTSSystem();
const SystemValues& system_values();

bool window_exists(HWND window);
bool box_exists(std::uint32_t box);
bool menu_exists(std::uint32_t menu);
int get_windows_instance();

// Every record back to the state before start-up (tests): `finish` is
// given each window's and box's scroll view first.
void reset_window_records(const std::function<void(ScrollView&)>& finish);

}  // namespace vk::ts
