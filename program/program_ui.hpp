// The windowed program's port: the toolkit's port (toolkit/toolkit_ui.hpp)
// with what needs the program's drawing context and settings
// (template_module, template_toolkit): the drawing layer's calls drawn on
// the one drawing context, the please-wait dialogs as modeless dialogs,
// and print jobs on the same context.
#pragma once

#include <array>

#include "toolkit/toolkit_ui.hpp"

namespace vk {

class ProgramUi : public tessel::ToolkitUi {
 public:
  // Draws the call on template_toolkit.drawing_context (see
  // run_draw_call); nothing is kept.
  void draw(const DrawOp& call) override;
  // plottexte: drawn, and the text's width as a portion of the main
  // window's width (0 while recording).
  double draw_measured(const DrawOp& call) override;
  std::uint32_t drawing_window(int placement) override;
  std::uint32_t stored_drawing_window(float width) override;
  std::uint32_t wait_open(const WaitCall& call) override;
  void wait_text(std::uint32_t dialog, std::string_view text) override;
  void wait_close(std::uint32_t dialog) override;
  // The printer dialog (no flags) on the drawing context; a text job then
  // the font dialog on the printer's fonts, whose Cancel abandons the job
  // (no document is left).
  // A job that cannot be written (a full disk, a print folder that cannot
  // be written in) is said once, naming its file and the system's reason;
  // it leaves no document, and its later pages and end say nothing more.
  bool start_print(const PrintJob& job) override;
  void print(const PrintOp& call) override;
  int print_lines() override;
  std::array<int, 2> print_extent(std::string_view text) override;
  int print_chars_per_line() override;

 private:
  // The font chosen for a text job is the printer's current font until a
  // style of printtext's table selects another.
  bool chosen_font_current_ = false;
  // The job in hand has failed and been said (from start_print to the end
  // of printing).
  bool print_failed_ = false;
  // Says why the job in hand could not be printed, once; `stat` is the
  // toolkit's status of the step that failed.
  void print_failure(int stat);
};

// The drawing layer's call on the drawing context: the brackets
// (startdrawing, startdrawingdisp, start_box_drawing, enddrawing,
// startdirectdraw, enddirectdraw), the pens (set_newpen, newbrush, qvgpen,
// blackbrush, bluebrush, invertpen, mainbrush, blackpen, blackdashpen),
// draw_plot with its pen position (page point (x, y) at the portion
// (x / 10.5, 1 - y / 8.5)), drawcircle (radius 0.5 r of the width),
// setpix, draw_new_line and plt_xxx (portions, y upward), the polygons
// cad_fill, fillrect and filltri, the texts plottext, plottexte, plot_text
// and draw_text, drawbreak,
// drawborder, the sample's cfillrect, writetext and writetextf (sample
// units, x / 11 and 1 - y / s), write_text (portions and a colour) and
// c_print (the lower message box's text).  The windows and boxes a
// recording port notes (disp_curstart, read_bmt, define_box, destroy_box)
// are opened by their own calls, and calls whose numbers are not all
// finite draw nothing.
void run_draw_call(const DrawOp& call);

// The page point as portions of the drawing area.
std::array<float, 2> page_to_portion(float x, float y);

}  // namespace vk
