// What the engine needs of the program around it, reached through hooks so
// that the engine includes neither the job's files nor the shell: where a
// file of a kind lies, the status line, the trace file, and the pen of
// the hardware plot.  The program
// installs them at start-up (install_engine_hooks, job/engine_hooks.hpp,
// called by install_program_hooks); a hook left empty throws
// std::logic_error naming it rather than run the engine on files it cannot
// place.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_kind.hpp"

namespace vk::engine {

struct HostHooks {
  // A bare file name of a kind as a host path ("" when it cannot be had).
  std::string (*file_path)(std::string_view bare_name, int kind) = nullptr;
  // The solution status field: the first n characters of text.
  void (*solution_status)(const char* text, int n) = nullptr;
  // One line to the trace file.
  void (*trace_line)(std::string_view line) = nullptr;
  // The hardware plot's pen moved to (x, y): pen 3 up, 2 down.
  void (*draw_plot)(float x, float y, int pen) = nullptr;
};
void set_host_hooks(const HostHooks& hooks);
const HostHooks& host_hooks();

// The hooks called, each throwing std::logic_error when not installed.
std::string file_path(std::string_view bare_name, int kind);
void solution_status(const char* text, int n);
void trace_line(std::string_view line);
void draw_plot(float x, float y, int pen);

}  // namespace vk::engine
