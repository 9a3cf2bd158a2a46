#include "shell/services.hpp"

#include <string>
#include <vector>

#include "platform/ui_port.hpp"

namespace vk {
namespace {
void draw0(const char* op, std::vector<double> args = {}) { ui().draw(DrawCall{op, std::move(args), {}}); }

void text_at(std::string_view text, float x, float y, int pen) {
  ui().draw(DrawCall{"text", {x, y, static_cast<double>(pen)}, std::string(text)});
}
}  // namespace

float text_line_y(int line) { return 8.5f - 0.3f * static_cast<float>(line); }

void placetext(std::string_view text, float x, int line) { text_at(text, x, text_line_y(line), text_pen); }

void placetexty(std::string_view text, float x, float y) { text_at(text, x, y, text_pen); }

void placetextyh(std::string_view text, float x, float y) { text_at(text, x, y, highlight_pen); }

void twotext(std::string_view label, std::string_view value, float x, int line) {
  twotexth(label, value, x, line, text_pen);
}

void twotexth(std::string_view label, std::string_view value, float x, int line, int pen) {
  text_at(std::string(label) + std::string(value), x, text_line_y(line), pen);
}

void drawcrown(float size) { draw0("drawcrown", {size}); }
void drawushape(float size) { draw0("drawushape", {size}); }
void drawbox(float size) { draw0("drawbox", {size}); }
void drawlincr(float size) { draw0("drawlincr", {size}); }
void drawdata(int listing) { draw0("drawdata", {static_cast<double>(listing)}); }

}  // namespace vk
