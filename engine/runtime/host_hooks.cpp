/*
 * Passes the engine's calls on to functions in one process-wide table, looked up anew on each
 * call, so the table must be set before the first.
 */
#include "engine/runtime/host_hooks.hpp"

#include <stdexcept>

namespace vk::engine {
namespace {

HostHooks g_hooks;

template <class F>
F hook(F f, const char* name) {
  if (f == nullptr)
    throw std::logic_error(std::string("the engine's hook ") + name + " was not installed (install_engine_hooks)");
  return f;
}

}  // namespace

// Replaces the whole table: a hook left null here is lost even if it was installed before.
void set_host_hooks(const HostHooks& hooks) { g_hooks = hooks; }
const HostHooks& host_hooks() { return g_hooks; }

std::string file_path(std::string_view bare_name, int kind) {
  return hook(g_hooks.file_path, "file_path")(bare_name, kind);
}
void solution_status(const char* text, int n) { hook(g_hooks.solution_status, "solution_status")(text, n); }
void trace_line(std::string_view line) { hook(g_hooks.trace_line, "trace_line")(line); }
void draw_plot(float x, float y, int pen) { hook(g_hooks.draw_plot, "draw_plot")(x, y, pen); }

}  // namespace vk::engine
