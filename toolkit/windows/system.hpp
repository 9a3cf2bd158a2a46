// The lower layer's system services: starting programs, directories and
// names, file times, the environment, the (empty) registry, file listings
// by wildcard, the clipboard, and raw file handles and serial ports.
//
// Texts come in as the caller's strings (trailing blanks dropped) and go
// back blank-padded into the caller's field (text, length).  Failures
// follow the status convention (errors.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::ts {

// ---- programs, windows, directories --------------------------------------------------

// The command line is split by the Windows rules (blanks separate, double
// quotes group) and run without a shell; with wait true the call returns
// when the program has ended.  "Unable to spawn process: " and the line.
bool spawn(std::string_view command_line, std::optional<bool> wait = {}, int* stat = nullptr);
void set_foreground(vk::win::HWND window, int* stat = nullptr);
short get_key_state(int virtual_key);
bool post_message(vk::win::HWND window, unsigned message, std::uintptr_t w, std::intptr_t l);
std::intptr_t send_message(vk::win::HWND window, unsigned message, std::uintptr_t w, std::intptr_t l);
void set_current_directory(std::string_view directory, int* stat = nullptr);
// The user's home directory.
void get_windows_directory(char* directory, int length, int* stat = nullptr);
void get_exe_name(char* name, int length, int* stat = nullptr);
// A new file of the caller's own in the temporary directory, made
// exclusively (mkstemp), never a name another process could guess first.
void get_temp_file_name(char* name, int length, std::optional<std::string> prefix = {}, int* stat = nullptr);

// ---- file times ------------------------------------------------------------------------

// Local date-time arrays.  Setting: access and write to the millisecond (a
// creation time cannot be set here and is left alone); a value that is not
// a date is reported and left alone.  Reading: creation is the birth time
// where the file system keeps it, else the status change time.
void set_file_time(std::string_view file, const TimeValues* creation, const TimeValues* access,
                   const TimeValues* write, int* stat = nullptr);
void get_file_time(std::string_view file, TimeValues* creation, TimeValues* access, TimeValues* write,
                   int* stat = nullptr);

// ---- environment and registry ---------------------------------------------------------------

void get_environment_variable(std::string_view name, char* value, int length, int* stat = nullptr);
// An absent value removes the variable.
void set_environment_variable(std::string_view name, std::optional<std::string> value = {}, int* stat = nullptr);
// The registry is empty: every key and value is "not found".
bool get_registry_value(std::uint32_t key, std::string_view value_name, std::optional<std::string> subkey,
                        int* type, char* text, int text_length, int* number, int* stat = nullptr);
bool open_registry_key(std::uint32_t key, std::string_view subkey, std::uint32_t* opened, int* stat = nullptr);
bool close_registry_key(std::uint32_t key, int* stat = nullptr);

// ---- file listings --------------------------------------------------------------------------

using FindList = std::vector<vk::win::WIN32_FIND_DATA>;
// Every entry matching the pattern (Windows wildcards, any case; the
// directory part through host_path); the count.  A pattern matching
// nothing gives 0 silently; a directory that cannot be read 0 and "Error
// in getting directory listing".
int c_find_files(std::string_view pattern, FindList& list, int* stat = nullptr);
// The names, blank-padded to width.
void c_finish_filenames(const FindList& list, std::vector<std::string>& names, int width);
struct FileRecord {
  std::uint32_t attributes = 0;
  TimeValues creation, access, write;
  std::uint32_t size_high = 0, size_low = 0;
  std::string name;        // 260 characters, blank-padded
  std::string short_name;  // 14 characters, blank-padded
};
void c_finish_files(const FindList& list, std::vector<FileRecord>& files);
void c_deallocate(FindList& list);

// ---- the clipboard -------------------------------------------------------------------------

bool c_open_clipboard(bool empty, int* stat = nullptr);
// Blocks: CF_TEXT a text block (errors.hpp), any other format the
// platform's movable memory (a DIB).  The clipboard takes the block's
// data; the block is freed either way.
bool c_set_clipboard(std::uint32_t block, int format, int* stat = nullptr);
// A block the clipboard owns (valid until its data change); 0 when none.
std::uint32_t c_get_clipboard(int format, int* stat = nullptr);
void c_close_clipboard(int* stat = nullptr);
// Lines first_line..last_line of a text window's scroll file (a window
// with boxes: its first box), columns first_column up to last_column (not
// included), joined by CR LF, onto the clipboard under the format.
bool c_file_to_clipboard(vk::win::HWND window, std::uint32_t box, int format, int first_line, int first_column,
                         int last_line, int last_column, int* stat = nullptr);

// ---- file handles and serial ports --------------------------------------------------------

std::uint32_t ts_open_file(std::string_view name, std::optional<std::uint32_t> access = {},
                           std::optional<std::uint32_t> share = {}, std::optional<std::uint32_t> creation = {},
                           std::optional<std::uint32_t> attributes = {}, int* stat = nullptr);
// Up to length bytes; the rest of the buffer is filled with blanks.
void ts_read_file(std::uint32_t handle, char* buffer, int length, int* count = nullptr, int* stat = nullptr);
void ts_write_file(std::uint32_t handle, const char* buffer, int length, int* written = nullptr, int* stat = nullptr);
void ts_close_file(std::uint32_t handle, int* stat = nullptr);
// Read interval, read multiplier, read constant, write multiplier, write
// constant, in milliseconds.
void set_comm_timeout(std::uint32_t port, const std::array<std::uint32_t, 5>& timeouts, int* stat = nullptr);
void get_comm_timeout(std::uint32_t port, std::array<std::uint32_t, 5>& timeouts, int* stat = nullptr);
void set_comm_mode(std::uint32_t port, std::optional<int> baud, std::optional<int> parity = {},
                   std::optional<int> data_bits = {}, std::optional<int> stop_bits = {}, int* stat = nullptr);
void get_comm_mode(std::uint32_t port, int* baud, int* parity = nullptr, int* data_bits = nullptr,
                   int* stop_bits = nullptr, int* stat = nullptr);
void send_comm_command(std::uint32_t port, int function, int* stat = nullptr);
void get_comm_status(std::uint32_t port, int* modem_status, int* stat = nullptr);
void ts_create_directory(std::string_view path, int* stat = nullptr);
void ts_remove_directory(std::string_view path, int* stat = nullptr);

}  // namespace vk::ts
