#include "shell/drawing.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/ui_port.hpp"
#include "shell/hooks.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {
void call(const char* op, std::initializer_list<double> args = {}) { ui().draw(DrawCall{op, args, {}}); }

// A polygon's points as x, y pairs.
void polygon(const char* op, int n, const float* x, const float* y) {
  DrawCall c{op, {}, {}};
  for (int k = 0; k < n; ++k) {
    c.args.push_back(x[k]);
    c.args.push_back(y[k]);
  }
  ui().draw(c);
}

// text(1:n) of a blank-padded text; nothing for n below 1.
std::string first(std::string_view text, int n) {
  return std::string(text.substr(0, n < 1 ? 0 : std::min(static_cast<std::size_t>(n), text.size())));
}

DrawCall text_call(const char* op, std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  return DrawCall{op, {x, y, angle, static_cast<double>(points), static_cast<double>(pen)}, first(text, n)};
}
}  // namespace

void startdrawing() { call("startdrawing"); }
void startdrawingdisp(std::uint32_t window) { call("startdrawingdisp", {static_cast<double>(window)}); }
void disp_curstart(std::uint32_t& window, int placement) { window = ui().drawing_window(placement); }
void start_box_drawing(std::uint32_t box) { call("start_box_drawing", {static_cast<double>(box)}); }
void enddrawing() { call("enddrawing"); }
void dummyproc() {}

void startdirectdraw() { call("startdirectdraw"); }
void enddirectdraw() { call("enddirectdraw"); }
void start_snap() { startdrawing(); }
void end_snap() { enddrawing(); }
void redraw_all() {
  startdrawing();
  enddrawing();
}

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

void read_bmt(std::string_view name, int& count, std::vector<std::array<float, 8>>& headers, std::uint32_t& window,
              float width) {
  window = ui().stored_drawing_window(width);
  shell_hook(shell_hooks().readbmt, "readbmt")(name, count, headers);
  enddrawing();
}

void draw_plot(float x, float y, int ipen) { call("draw_plot", {x, y, static_cast<double>(ipen)}); }

void drawcircle(float x, float y, float r) { call("drawcircle", {x, y, r}); }
void setpix(float x, float y, int i) { call("setpix", {x, y, static_cast<double>(i)}); }
void draw_new_line(float x1, float y1, float x2, float y2) { call("draw_new_line", {x1, y1, x2, y2}); }
void plt_xxx(float x, float y, int ipen) { call("plt_xxx", {x, y, static_cast<double>(ipen)}); }
void cad_fill(int n, const float* x, const float* y) { polygon("cad_fill", std::max(n, 0), x, y); }
void fillrect(const float* x, const float* y) { polygon("fillrect", 4, x, y); }
void filltri(const float* x, const float* y) { polygon("filltri", 3, x, y); }

void plottext(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  ui().draw(text_call("plottext", text, n, x, y, angle, points, pen));
}

void plottexte(std::string_view text, int n, float x, float y, float angle, int points, int pen, float& width) {
  width = static_cast<float>(ui().draw_measured(text_call("plottexte", text, n, x, y, angle, points, pen)));
}

void plot_text(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  ui().draw(text_call("plot_text", text, n, x, y, angle, points, pen));
}

void draw_text(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  ui().draw(text_call("draw_text", text, n, x, y, angle, points, pen));
}

}  // namespace vk
