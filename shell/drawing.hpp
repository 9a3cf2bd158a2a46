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

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Calls in between draw at once on the main window and are not kept.
void startdirectdraw();
void enddirectdraw();
// startdrawing and enddrawing around nothing of their own (the snapshot
// brackets), and the main window's picture recorded again, empty.
void start_snap();
void end_snap();
void redraw_all();
// The stored drawing `name` (readbmt) recorded into a pop-up window
// "Select Parametric Option" of the given width (a portion of the screen,
// centred at (1.03 - width) / 2, on black): count, headers and the
// window's handle out.
void read_bmt(std::string_view name, int& count, std::vector<std::array<float, 8>>& headers, std::uint32_t& window,
              float width);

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

// ---- points, circles and filled shapes (page units) ----------------------------------------

// A circle about (x, y) in the current pen and brush; its radius is
// 0.5 r of the drawing area's width (r 0.006 gives 0.3 % of it).
void drawcircle(float x, float y, float r);
// One pixel in line style i's colour.
void setpix(float x, float y, int i);
// A line between two portions of the drawing area (y upward).
void draw_new_line(float x1, float y1, float x2, float y2);
// The toolkit's own pen position, in portions (y upward): ipen 3 moves it,
// any other value draws a line to the point.
void plt_xxx(float x, float y, int ipen);
// Polygons filled with the current brush and outlined with the current
// pen: n points, four corners, three corners.
void cad_fill(int n, const float* x, const float* y);
void fillrect(const float* x, const float* y);
void filltri(const float* x, const float* y);

// ---- texts ---------------------------------------------------------------------------------------

// The text routine of every picture: text(1:n) (none for n below 1) with
// its top-left corner at the page point (x, y), turned by angle degrees
// (90 runs upward), in a new Arial font of the given points (a size on the
// device, so texts keep their size whatever the window's), in line style
// pen's colour, black while template_module.all_pens_black is 1.
void plottext(std::string_view text, int n, float x, float y, float angle, int points, int pen);
// The same; width := the text's width as a portion of the main window's
// client width (0 while recording: nothing is measured then).
void plottexte(std::string_view text, int n, float x, float y, float angle, int points, int pen, float& width);
// The pen of line style pen, then the text in the toolkit's font of that
// size, in the style's colour even while printing in black.
void plot_text(std::string_view text, int n, float x, float y, float angle, int points, int pen);
// At a portion (y upward), in the colour of the last pen, on the main
// window's background colour.
void draw_text(std::string_view text, int n, float x, float y, float angle, int points, int pen);

}  // namespace vk
