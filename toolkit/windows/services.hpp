// Text conversion at the platform boundary, and the lower layer's small
// services over the platform: memory, time values, files, the message box,
// brushes, metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

// ---- blank-padded and terminated texts ----------------------------------------

// The length without trailing blanks (0 for an all-blank field).
int trimmed_length(const char* text, int length);
// Terminates the field in place after its last non-blank character and
// returns that length.  A full field is left whole (no zero byte): the
// platform calls take texts with their lengths, so no character is lost.
int terminate_text(char* text, int length);
void pad_text(char* text, int length);
void copy_to_padded(const char* source, char* field, int length);
struct TextCopy {
  std::string text;  // the terminated copy (its length without the zero)
  int length = 0;
  int marker = -1;   // -1: a copy; else the field length of an in-place text
};
TextCopy make_terminated_copy(const char* text, int length);
void release_terminated_copy(TextCopy& copy);
void return_terminated_copy(TextCopy& copy, char* field, int width);

// ---- memory, bytes, time ------------------------------------------------------------

void* heap_allocate(std::size_t size);
void* heap_reallocate(void* address, std::size_t size);
void* heap_allocate_zeroed(std::size_t size);
bool heap_free(void* address);
char* copy_terminated(char* target, const char* source, int limit);
int compare_bytes(const void* a, const void* b, std::size_t n);
// year, month, day, UTC difference (minutes), hour, minute, second, ms.
struct TimeValues {
  int values[8] = {};
};
void time_values_to_system_time(const TimeValues& v, vk::win::SYSTEMTIME& out);
// Seconds since 1970 (UTC) to local values; false when it cannot convert.
bool file_time_to_time_values(std::int64_t seconds, TimeValues& out);
void io_status_message(int status, char* text, int length);
void DisplayRC(std::string_view caption, const vk::win::RECT& rect);
// A palette's version and entries (each 0xFFBBGGRR as the platform keeps
// them: red, green, blue and flags bytes).
struct PaletteDump {
  unsigned version = 0x300;
  std::vector<std::uint32_t> entries;
};
void DisplayPalette(std::string_view caption, const PaletteDump& palette);
// Writes an extended in-memory dialog template in readable form to the
// self-diagnose file; nothing past the template's bytes is read.
void DisplayDialog(std::span<const std::uint8_t> dialog_template, int expected_count);
void tessel();

// ---- wrappers ---------------------------------------------------------------------------

int low_message_box(vk::win::HWND owner, std::string_view text, std::string_view title, unsigned style);
std::uint32_t create_brush(std::optional<std::uint32_t> colour = {}, std::optional<int> style = {},
                           std::optional<int> hatch = {}, int* stat = nullptr);
std::uint32_t low_create_solid_brush(std::uint32_t colour);
std::uint32_t low_get_sys_color(int index);
int get_device_caps(int index, const Ups* ups = nullptr, int* stat = nullptr);
int get_system_metrics(int index, int* stat = nullptr);
bool get_text_metrics(vk::win::TEXTMETRIC& metrics, const Ups* ups = nullptr, std::optional<std::uint32_t> font = {},
                      int* stat = nullptr);
bool copy_file(std::string_view from, std::string_view to, std::optional<bool> overwrite = {}, int* stat = nullptr);
bool rename_file(std::string_view from, std::string_view to, std::optional<int> replace = {}, int* stat = nullptr);
bool delete_file(std::string_view name, int* stat = nullptr);
bool beep(std::optional<unsigned> type = {}, int* stat = nullptr);
// Menus: results as the system gives them (null handle, false).
vk::win::HMENU low_create_menu();
vk::win::HMENU low_create_popup_menu();
// With MF_POPUP in flags, id_or_submenu is the submenu's handle id.
bool low_append_menu(vk::win::HMENU menu, unsigned flags, std::uintptr_t id_or_submenu, std::string_view text);
bool low_destroy_menu(vk::win::HMENU menu);  // its submenus go with it
bool low_draw_menu_bar(vk::win::HWND window);
// Check mark from flags & 8, then greyed and disabled from flags & 3; the
// result is the enable call's (the previous bits, or MENU_NO_ITEM).
vk::win::DWORD low_enable_menu_item(vk::win::HMENU menu, unsigned id, unsigned flags);
// Windows and devices.  The platform's windows take no instance and no
// creation parameter; a child's id travels in control_id.
vk::win::HWND low_create_window_ex(vk::win::DWORD ex_style, std::string_view class_name, std::string_view title,
                                   vk::win::DWORD style, int x, int y, int width, int height, vk::win::HWND parent,
                                   vk::win::HMENU menu, int control_id = 0);
vk::win::HWND low_get_desktop_window();
bool low_get_client_rect(vk::win::HWND window, vk::win::RECT& rect);
bool low_show_window(vk::win::HWND window, int command);  // result: it was visible before
vk::win::HDC low_get_dc(vk::win::HWND window);             // a null window: the screen
int low_get_device_caps(vk::win::HDC dc, int index);
// program_instance false: the system's icons.  By name, else by id, else
// no name at all; a failure puts the system's error code in stat.
vk::win::HICON low_load_icon(bool program_instance, std::optional<std::string> name, std::optional<int> id,
                             int* stat = nullptr);
// Default: the main window, invert 0.  With only_if_inactive non-zero and
// the window holding the keyboard focus nothing happens and the result is
// true.  Else the result is whether the caption was highlighted before;
// stat receives an error only when the window is not a window.
bool flash_window(std::optional<vk::win::HWND> window = {}, std::optional<int> invert = {},
                  std::optional<int> only_if_inactive = {}, int* stat = nullptr);
// program_instance false: the system's cursors (the arrow ...), else the
// program's (none are compiled in).  By trimmed name, else by id; neither:
// stat 0x10000 and a null cursor.  A failed load puts the system's error
// code in stat.
std::uint32_t low_load_cursor(std::optional<std::string> name, std::optional<int> id, int* stat = nullptr,
                              bool program_instance = false);
bool load_string(int id, char* text, int length, int* stat = nullptr);

}  // namespace vk::ts
