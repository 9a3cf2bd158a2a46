#include "job/engine_hooks.hpp"

#include "engine/runtime/host_hooks.hpp"
#include "job/files.hpp"
#include "shell/drawing.hpp"
#include "shell/messages.hpp"
#include "shell/trace.hpp"

namespace vk {

void install_engine_hooks() {
  engine::HostHooks h;
  h.file_path = [](std::string_view bare_name, int kind) { return kind_path(bare_name, kind); };
  h.solution_status = [](const char* text, int n) { set_solution_status(text, n); };
  h.trace_line = [](std::string_view line) { trace_line(line); };
  h.draw_plot = [](float x, float y, int pen) { draw_plot(x, y, pen); };
  engine::set_host_hooks(h);
}

}  // namespace vk
