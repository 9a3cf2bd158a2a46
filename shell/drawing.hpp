// The drawing layer's brackets and pens, and the pen plotter's step.
//
// Every picture is drawn on the drawing page (10.5 wide, 8.5 high, origin
// bottom left) in numbered line styles (0-33, template_module's pens),
// through the one drawing context of the windowed program.  What a picture
// ends up on is decided by its bracket: between startdrawing and
// enddrawing it is recorded for the main window and replayed on each
// repaint; inside a print job (shell/printing.hpp) it goes to the page.
// Each routine hands its call, by name with its arguments, to the UI port:
// the headless port and the test double record it, the windowed program
// draws it.
#pragma once

#include <cstdint>

namespace vk {

// ---- brackets ----------------------------------------------------------------------------------

// Recording on the main window: its previous picture is dropped.
void startdrawing();
// Recording on a window of the caller's (the profile windows).
void startdrawingdisp(std::uint32_t window);
// The pop-up window "Select Parametric Option" (placement 0 nearly the
// whole screen, 2 the right half, others a narrow strip at the left),
// recorded into from here on; its handle.
void disp_curstart(std::uint32_t& window, int placement);
// Recording on a box of the main window (the line-style sample).
void start_box_drawing(std::uint32_t box);
// Ends any of the starts above: the window repaints from its recording.
void enddrawing();
// The paint procedure of windows drawn by recording: nothing.
void dummyproc();

// ---- pens and brushes ------------------------------------------------------------------------------

// The pen of line style i (black while template_module.all_pens_black is
// 1).
void set_newpen(int i);
// Pen and solid brush in line style i's colour (never black-only).
void newbrush(int i);
// A pen of the 17-colour table: ipen 0-15 at 1 pixel, 16 on as ipen - 15
// at 2 pixels; an index outside the table keeps the previous colour.
void qvgpen(int ipen);
// width := the thickness of line style i (0 outside 0-33).
void getpixelwidth(int i, int& width);
// Pen and brush in black, in pure blue; a pen of the given width, and pen
// and brush, in the main window's background colour.
void blackbrush();
void bluebrush();
void invertpen(int width);
void mainbrush();

// ---- the pen plotter ---------------------------------------------------------------------------------

// ipen 3 moves the pen to (x, y); any other value draws a line from the
// pen's position to it in the current pen.  The position outlives the
// brackets.
void draw_plot(float x, float y, int ipen);

}  // namespace vk
