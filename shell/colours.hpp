// The 34 line styles, the five background colours with their brushes and
// the colour of dialog texts (template_module): read from and written to
// the settings files, shown in the line-style sample box, and changed by
// the background colour choosers.  The "Line style attributes" dialog,
// which only the menu calls, is the windowed program's (program).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vk {

// One line style: colour (red + 256 green + 65536 blue), dash type (0
// solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot) and width in
// pixels.
struct LineStyle {
  std::int32_t colour = 0;
  int type = 0;
  int thickness = 0;
};
// The styles shipped in data/vesprint.def, used for the lines a settings
// file lacks.
const std::array<LineStyle, 34>& shipped_line_styles();

// The settings file of a set: "vesprint.def" for 0 and 1, "qveprina.def"
// otherwise (file kind 3).
std::string_view settings_file_name(int set);
// Reads the settings file of the set into template_module and makes the
// five brushes; the main window, when it exists, takes brush 1.  Line
// styles the file lacks (or cannot be read) are the shipped ones, said in
// one error box naming the file; a file whose colour lines 35 and 36 are
// not both readable gives the six default colours.
void getcolors(int set);
// Writes the current values to the settings file of the set (replacing
// it only once it is written whole); a failure is said in an error box.
void storecolors(int set);

// The line-style sample "Current line styles" on the drawing context; the
// caller has started recording on the sample box.
void displaycolr();
// The sample box on the main window (right quarter, background brush 4)
// with the sample drawn into it, and its end.  One at a time.
void display_pen_options();
void destroy_pen_options();

// The background colour choosers: main window (the main screen is drawn
// again), analysis windows, lower message box, palette box, dialog boxes,
// dialog text.  A chooser cancelled keeps the colour.
void newback1();
void newback2();
void newback3();
void newback4();
void newback5();
void newback6();

// A filled polygon of n points in sample units (x 0-11 across, y 0-8.5
// upward) in the current pen and brush.
void cfillrect(int n, const float* x, const float* y);
// text(1:n) (nothing for n below 0) at the portion (x / 11, 1 - y / s) in
// the context's font and text colour; writetextf in the module's text
// font.
void writetext(std::string_view text, int n, float x, float y, float s);
void writetextf(std::string_view text, int n, float x, float y, float s);

}  // namespace vk
