#include "shell/drawing.hpp"

#include <initializer_list>
#include <string>

#include "platform/ui_port.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {
void call(const char* op, std::initializer_list<double> args = {}) { ui().draw(DrawCall{op, args, {}}); }
}  // namespace

void startdrawing() { call("startdrawing"); }
void startdrawingdisp(std::uint32_t window) { call("startdrawingdisp", {static_cast<double>(window)}); }
void disp_curstart(std::uint32_t& window, int placement) { window = ui().drawing_window(placement); }
void start_box_drawing(std::uint32_t box) { call("start_box_drawing", {static_cast<double>(box)}); }
void enddrawing() { call("enddrawing"); }
void dummyproc() {}

void set_newpen(int i) { call("set_newpen", {static_cast<double>(i)}); }
void newbrush(int i) { call("newbrush", {static_cast<double>(i)}); }
void qvgpen(int ipen) { call("qvgpen", {static_cast<double>(ipen)}); }

void getpixelwidth(int i, int& width) {
  width = i >= 0 && i < static_cast<int>(template_module.pen_thickness.size())
              ? template_module.pen_thickness[static_cast<std::size_t>(i)]
              : 0;
}

void blackbrush() { call("blackbrush"); }
void bluebrush() { call("bluebrush"); }
void invertpen(int width) { call("invertpen", {static_cast<double>(width)}); }
void mainbrush() { call("mainbrush"); }

void draw_plot(float x, float y, int ipen) { call("draw_plot", {x, y, static_cast<double>(ipen)}); }

}  // namespace vk
