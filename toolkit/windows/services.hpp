// Text conversion at the platform boundary, and the lower layer's small
// services over the platform: memory, time values, files, the message box,
// brushes, metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win.hpp"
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
std::uint32_t low_load_cursor(std::optional<std::string> name, std::optional<int> id, int* stat = nullptr);
bool load_string(int id, char* text, int length, int* stat = nullptr);

}  // namespace vk::ts
