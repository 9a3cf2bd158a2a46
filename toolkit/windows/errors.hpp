// The toolkit's one way of reporting failures, its guarded memory, the
// program's end and the busy state around modal windows.
//
// Every operation takes an optional status word `stat` (null = absent).
// With it, a failure leaves its code there and no box is shown; without
// it, the failure is reported in the error box, whose No ends the program
// with exit code 4.  Codes: the platform's last error for a failed system
// call (0x10000 when it gave none), 0x10000 for an invalid argument,
// 0x50000 for a cancelled print job, 8 for exhausted memory (only with
// self-diagnose bit 0x8000, which this program never sets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"

namespace vk::ts {

// What the error box, the busy state and the program's end need from the
// modules above this one.  This module includes no other module of the
// toolkit: each of those installs its part from its own source file when
// it is linked in (window_record.cpp: the set-up and the main window;
// window_behaviour.cpp: the cursor; scroll_file.cpp: the scratch files).
// A part not installed does nothing: there is then no main window, no
// cursor of the toolkit and no scratch file.
struct ErrorHooks {
  void (*start_up)() = nullptr;                    // the toolkit's one-time set-up
  vk::win::HWND (*main_window)() = nullptr;        // the error boxes' owner
  void (*show_busy_cursor)(vk::win::HWND state, vk::win::HWND window) = nullptr;
  void (*remove_scratch_files)() = nullptr;        // at the program's end
};
// What is installed; each module sets its own parts.
ErrorHooks& error_hooks();

constexpr int kInvalidArgument = 0x10000;
constexpr int kPrintCancelled = 0x50000;
constexpr int kOutOfMemory = 8;

// The self-diagnose word: 0 silent, nonzero boxes; 0x4000 log lines to
// ts_self.tmp instead of boxes; 0x8000 exhausted memory to `stat`.
std::uint32_t self_diagnose();
struct Platform {
  bool win32s = false, windows95 = false, windows98 = false, nt = false, nt4 = false,
       nt_before_4 = false, second_instance = false;
};
// Stores the value; the first call also reads the platform's version and
// runs the toolkit's one-time set-up.
Platform set_self_diagnose(std::uint32_t value);
// Back to the state before start-up (tests).
void reset_error_state();

int* InitStat(int* stat);
// A failed system call: the last error (0x10000 when 0) into stat, or the
// box with the message and the code.  Returns the last error.
std::uint32_t TesselStat(int* stat, const char* message);
void TesselStat1(int* stat, const char* message, int code);
void TesselStat2(int* stat, const char* message, int code = kInvalidArgument);
void TESSELERROR(const char* message);
void TESSELERROR1(const char* message, int code);
void TESSELERROR2(const char* message);
// The error box: the text cut after 108 characters, " ... Continue?"; No
// ends the program with code 4.
void MessageBuf(const std::string& text);
bool EnsureSelfDiagnoseHandle();
// Appends the text as it is to ts_self.tmp (opened on first use).
bool append_self_diagnose(std::string_view text);
// The blank-padded entries of the module layer.
void c_tesselerror(std::string_view text);
void c_tesselerror1(std::string_view text, int code);
void c_tesselerror2(std::string_view text);

// Memory that never fails silently: exhausted memory (size > 0) ends the
// program with "Insufficient Memory; Application terminating".
void* sure_block_alloc(int* stat, std::size_t size);
void* sure_block_realloc(void* block, std::size_t size);
int MemoryStat(const void* pointer, int* stat);
[[noreturn]] void MemoryAbort();

// Movable text blocks (clipboard text), by id.
using GlobalBlock = std::uint32_t;
GlobalBlock c_alloc_global(std::size_t size, int* stat = nullptr);
GlobalBlock c_append_global(GlobalBlock block, std::string_view text, bool new_line, int* stat = nullptr);
GlobalBlock AppendGlobal(GlobalBlock block, std::string_view text, int* stat = nullptr);
void global_to_text(GlobalBlock block, char* field, std::size_t width, int* stat = nullptr);
int c_get_line_from_global(GlobalBlock block, char* line, std::size_t width, int& position, int* stat = nullptr);
void free_global(GlobalBlock block, int* stat = nullptr);
std::size_t global_size(GlobalBlock block);
// A block's bytes (empty for an unknown block), and a new block of bytes.
std::string global_bytes(GlobalBlock block);
GlobalBlock global_from_bytes(std::string_view bytes, int* stat = nullptr);

// The program's end: flushes and closes every open file, then leaves with
// the code.  Tests install a hook that throws instead.
[[noreturn]] void end_program(int code);
void set_exit_hook(std::function<void(int)> hook);

// The busy state (the window whose command runs, showing the wait
// cursor), taken off around modal windows and given back after.
vk::win::HWND save_waiter();
void restore_waiter(vk::win::HWND state, vk::win::HWND window = {});
vk::win::HWND waiting_for_paint();
void set_waiting_for_paint(vk::win::HWND window);

}  // namespace vk::ts
