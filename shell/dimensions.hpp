// Dimension lines with their arrow heads and values, and numbers written
// at a page point.
//
// A dimension line's end points are millimetres of the unit drawn at the
// outline's scale s: (X, Y) lies at (0.1 + x_offset + s X, 0.1 + y_offset
// + s Y), the offsets in page units.  Arrow heads are 0.2 long and 0.1
// wide; the tick across a tip reaches 0.1 to one side and 0.05 to the
// other.  Numbers are written F10.d (d 0-9; others are taken as the
// nearest of 0 and 9) or I5 and cut to their non-blank characters; a
// value too wide for its field is asterisks.
#pragma once

#include <string>

namespace vk {

// The value F10.d cut to its non-blank characters.
std::string number_text(float value, int decimals);
// The same with "(" I2 ")" after it when tag is not 0: "12.50( 7)".
std::string tagged_number_text(float value, int tag, int decimals);

// The line P1-P2 in the pen selected before (nothing at all when value is
// exactly 0), an arrow head with its tick at each end pointing outwards,
// and the value at its middle in 9 points in line style pen: horizontal
// text (horizdimen) or turned by 90 degrees (vertidimen).
void horizdimen(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float value,
                int decimals, int pen);
void vertidimen(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float value,
                int decimals, int pen);
// Arrow heads with their tip at (x, y) and their base on the side of
// direction (+1 or -1): of a horizontal line (direction +1 points left)
// and of a vertical one (+1 points down); tick 1 draws the tick.
void horizarrow(float x, float y, float direction, int tick);
// Any arrow head: its tip at (x, y), length along the line towards the
// side of direction, half_width across it; the tick reaches twice the half
// width to one side and the half width to the other.
void arrow_head(float x, float y, float direction, int tick, float length, float half_width, bool vertical);
void vertiarrow(float x, float y, float direction, int tick);

// A real number (nothing for exactly 0), tagged when tag is not 0, at a
// page point in a line style, size and angle.
void placenumber(float value, float x, float y, int tag, int decimals, int pen, int points, float angle);
// An integer, horizontal.
void placeinteger(int n, float x, float y, int pen, int points);

}  // namespace vk
