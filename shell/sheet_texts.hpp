// The texts of the sheets: a text on the sheet's line grid or at a page
// point, a label joined with its value, a label followed by a number.
//
// Sheet line L lies at y = 8.5 - 0.3 L of the drawing page (line 0 the top
// edge, line 28 at y = 0.1).  Every text is horizontal, 10 points, and
// drawn by plottext, so one call gives the same text on the screen and on
// paper.  A text argument is the text as drawn: its first n characters.
// Pens are the drawing items' (lstpos): text, highlight, test loads.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The size of every sheet text, in points, and the drawing page's width.
inline constexpr int sheet_text_points = 10;
inline constexpr float kDrawingPageWidth = 10.5f;

// The y of sheet line L.
float text_line_y(int line);

// text on line L at x, in the text pen; placetext10 in the test-load pen.
void placetext(std::string_view text, float x, int line);
void placetext10(std::string_view text, float x, int line);
// text at (x, y) in the text pen; placetextyh in the highlight pen.
void placetexty(std::string_view text, float x, float y);
void placetextyh(std::string_view text, float x, float y);

// label immediately followed by value in one 120-character text (what
// would lie beyond 120 characters is lost), all 120 drawn: on line L in
// the text pen, at (x, y) in the text pen, on line L in a line style.
std::string joined_text(std::string_view label, std::string_view value);
void twotext(std::string_view label, std::string_view value, float x, int line);
void twotexty(std::string_view label, std::string_view value, float x, float y);
void twotexth(std::string_view label, std::string_view value, float x, int line, int pen);
// A sheet text's advance in page units, as the smallest screen measures
// it (its drawing area 1000 pixels across for the page's 10.5).
float sheet_text_width(std::string_view text);

// A page head's texts stand side by side on a line: a text drawn at x
// that would run on to `until` (the next text's x) is drawn as much of it
// as ends a blank short of there with "..." after it (a path keeping its
// label and its end, "..." between them), as the smallest screen measures
// it; a text that fits is drawn as it stands.  Trailing blanks never
// count.
std::string fitted_text(std::string_view text, float x, float until, bool keep_end = false);
void placetext_before(std::string_view text, float x, int line, float until, bool keep_end = false);
void twotext_before(std::string_view label, std::string_view value, float x, int line, float until,
                    bool keep_end = false);

// label at x1 and the integer, left-justified in 8 characters, at x2.
void twoint(std::string_view label, int ivalue, float x1, float x2, int line);

// label (at most 72 characters) and the number in the form F8.0, F8.2,
// F8.1, F8.3 or I8, squeezed (leading blanks dropped, blank runs reduced
// to one), on line L in the text pen.
std::string label_and_number(std::string_view label, std::string_view number);
void placrea0(std::string_view label, float value, float x, int line);
void placrea(std::string_view label, float value, float x, int line);
void placrea1(std::string_view label, float value, float x, int line);
void placrea3(std::string_view label, float value, float x, int line);
void placint(std::string_view label, int ivalue, float x, int line);
// "label first => last / step", each F8.3 without its leading blanks.
std::string three_values(std::string_view label, float first, float last, float step);
void placrea33(std::string_view label, float first, float last, float step, float x, int line);

}  // namespace vk
