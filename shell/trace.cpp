#include "shell/trace.hpp"

#include <cstdio>

namespace vk {
namespace {
// Opened close-on-exec: no program the run starts inherits it.
std::FILE* g_trace = nullptr;
std::vector<std::string> g_lines;
}  // namespace

bool open_trace(const std::string& path) {
  close_trace();
  g_trace = std::fopen(path.c_str(), "we");
  return g_trace != nullptr;
}

void close_trace() {
  if (g_trace != nullptr) std::fclose(g_trace);
  g_trace = nullptr;
}

void trace_line(std::string_view line) {
  g_lines.emplace_back(line);
  if (g_lines.size() > 10000) g_lines.erase(g_lines.begin(), g_lines.begin() + 5000);
  if (g_trace != nullptr) {
    std::fwrite(line.data(), 1, line.size(), g_trace);
    std::fputc('\n', g_trace);
    std::fflush(g_trace);
  }
}

const std::vector<std::string>& trace_lines() { return g_lines; }
void clear_trace_lines() { g_lines.clear(); }

}  // namespace vk
