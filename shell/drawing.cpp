#include "shell/drawing.hpp"

#include <algorithm>
#include <string>

#include "platform/ui_port.hpp"
#include "shell/hooks.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {
void call(const DrawOp& op) { ui().draw(op); }

// A polygon's points.
std::vector<draw_op::Point> polygon(int n, const float* x, const float* y) {
  std::vector<draw_op::Point> p;
  for (int k = 0; k < n; ++k) p.push_back({x[k], y[k]});
  return p;
}

// text(1:n) of a blank-padded text; nothing for n below 1.
std::string first(std::string_view text, int n) {
  return std::string(text.substr(0, n < 1 ? 0 : std::min(static_cast<std::size_t>(n), text.size())));
}
}  // namespace

void startdrawing() { call(draw_op::StartDrawing{}); }
void startdrawingdisp(std::uint32_t window) { call(draw_op::StartDrawingIn{window}); }
void disp_curstart(std::uint32_t& window, int placement) { window = ui().drawing_window(placement); }
void start_box_drawing(std::uint32_t box) { call(draw_op::StartBoxDrawing{box}); }
void enddrawing() { call(draw_op::EndDrawing{}); }
void dummyproc() {}

void startdirectdraw() { call(draw_op::StartDirectDraw{}); }
void enddirectdraw() { call(draw_op::EndDirectDraw{}); }
void start_snap() { startdrawing(); }
void end_snap() { enddrawing(); }
void redraw_all() {
  startdrawing();
  enddrawing();
}

void set_newpen(int i) { call(draw_op::SetNewPen{i}); }
void newbrush(int i) { call(draw_op::NewBrush{i}); }
void qvgpen(int ipen) { call(draw_op::PlotterPen{ipen}); }

void getpixelwidth(int i, int& width) {
  width = i >= 0 && i < static_cast<int>(template_module.pen_thickness.size())
              ? template_module.pen_thickness[static_cast<std::size_t>(i)]
              : 0;
}

void blackbrush() { call(draw_op::BlackBrush{}); }
void bluebrush() { call(draw_op::BlueBrush{}); }
void invertpen(int width) { call(draw_op::InvertPen{width}); }
void mainbrush() { call(draw_op::MainBrush{}); }

void read_bmt(std::string_view name, int& count, std::vector<std::array<float, 8>>& headers, std::uint32_t& window,
              float width) {
  window = ui().stored_drawing_window(width);
  shell_hook(shell_hooks().readbmt, "readbmt")(name, count, headers);
  enddrawing();
}

void draw_plot(float x, float y, int ipen) { call(draw_op::Plot{x, y, ipen}); }

void drawcircle(float x, float y, float r) { call(draw_op::Circle{x, y, r}); }
void setpix(float x, float y, int i) { call(draw_op::Pixel{x, y, i}); }
void draw_new_line(float x1, float y1, float x2, float y2) { call(draw_op::Line{x1, y1, x2, y2}); }
void plt_xxx(float x, float y, int ipen) { call(draw_op::PlotterLine{x, y, ipen}); }
void cad_fill(int n, const float* x, const float* y) { call(draw_op::Fill{polygon(std::max(n, 0), x, y)}); }
void fillrect(const float* x, const float* y) { call(draw_op::FillRectangle{polygon(4, x, y)}); }
void filltri(const float* x, const float* y) { call(draw_op::FillTriangle{polygon(3, x, y)}); }

void plottext(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  call(draw_op::PlotText{x, y, angle, points, pen, first(text, n)});
}

void plottexte(std::string_view text, int n, float x, float y, float angle, int points, int pen, float& width) {
  width = static_cast<float>(ui().draw_measured(draw_op::PlotTextMeasured{x, y, angle, points, pen, first(text, n)}));
}

void plot_text(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  call(draw_op::PlotTextSized{x, y, angle, points, pen, first(text, n)});
}

void draw_text(std::string_view text, int n, float x, float y, float angle, int points, int pen) {
  call(draw_op::DrawText{x, y, angle, points, pen, first(text, n)});
}

}  // namespace vk
