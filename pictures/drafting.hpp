// The Drafting command: a reinforcement drawing of the current crown unit
// on the main window (the concrete outline to scale with its main
// dimensions, the bars with their laps, fillet bars, distribution bars and
// labels C1 to C6, and a data block), which the user may print before the
// main screen is drawn again.
//
// Lengths are built in millimetres with a 500 mm margin; a point (x, y)
// lies on the page at (s x + 0.1, s y + 0.1), s = 5.6 / the larger of the
// overall width and height.  Every line is in the outline pen.
#pragma once

#include <array>
#include <string>

namespace vk::pictures {

// The command (crown units only; others get "Drafting Error").
void draftingmodule();
// The sheet on the main window (0) or printed (1, landscape, the user
// choosing colour or black).
void displaydrafting(int print);
// Outline, dimensions and reinforcement at a size; the data block.
void draftcrown(float size);
void draftdata();

// The outline points P0-P12 (mm, the margin included): overall width
// 2 (haunch width + leg top) + width, overall height height + slab.
struct DraftOutline {
  std::array<float, 13> x{}, y{};
  float overall_width = 0, overall_height = 0;
};
DraftOutline draft_outline();

// Dimension lines between two points (mm, the margin included) at scale s
// and page offsets, showing length rounded to whole millimetres in 9-point
// text in pen (nothing when length is 0): arrows outside and
// the number at the end (horizdimene), arrows inside and the number at the
// centre (horizdimenc); vertical ones with the number above the upper end
// (vertidimene) or at the centre (vertidimenc), turned by 90 degrees.
void horizdimene(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float length,
                 int pen);
void horizdimenc(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float length,
                 int pen);
void vertidimene(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float length,
                 int pen);
void vertidimenc(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float length,
                 int pen);
// The sheet's arrow heads: 0.1 long and 0.05 wide, tip at (x, y), base on
// the side of dir; tick 1 adds the tick across the tip.
void horizarrowe(float x, float y, float dir, int tick);
void vertiarrowe(float x, float y, float dir, int tick);

// The reinforcement inside the outline points (mm), cut the bar cut-off
// length (mm), s the scale, spacing the distribution bars' (mm).
void draftreo(const std::array<float, 13>& x, const std::array<float, 13>& y, float cut, float s, float spacing);

// Distribution bars along a line (page units): a small circle at the start
// and at most `spacing` apart to the end, the count raised by each; a
// spacing not above 0 gives the two end circles.  distribbar2 also gives
// the second circle's place (the start when there is none).
void distribbar(float x1, float y1, float x2, float y2, float spacing, int& count);
void distribbar2(float x1, float y1, float x2, float y2, float spacing, int& count, float& qx, float& qy);
void distribbar1(float x, float y, float spacing, int& count);

// A label with its leader and arrow: to the right of (x, y) (marker 1 adds
// the spacing marker), or down (dir -1) or up (dir +1) and to the right.
void horizlabelright(float x, float y, const std::string& text, int n, int pen, int marker);
void vertilabelright(float x, float y, const std::string& text, int n, int pen, float dir);

// The label texts (28 characters, squeezed): "Cg - count - Ndiameter -
// S(area)" with "xxxx", "xxx" and "xxxxxx" kept where nothing was found.
std::string setdislabel(int count);
std::string setupc1();
std::string setupc3();
std::string setupc4();
std::string setupc5();
std::string setupc6();
// Over the design sections first..last: the count, diameter and area of
// the face's bars with the largest area (the first of equal ones) beyond
// the area given.
void searchbar(int first, int last, int face, int& count, float& diameter, float& area);
// The nodes bounding the middle third of the slab widened by a lap each
// side; unfound, the top of the left leg and the end of the slab.
void getmiddle(int& lo, int& hi);
// The area of count bars of a diameter, nint, into positions 22-27.
void expandsteel(std::string& text, int count, float diameter);

}  // namespace vk::pictures
