// Number labels kept apart from each other and from the lines of a
// picture.
//
// A label is a text drawn by plottext with its top-left corner at a page
// point, horizontal or turned by 90 degrees (running upward).  Its box is
// measured with the font the text is drawn in (Liberation Sans, which
// stands for Arial): each character's advance and the cell's height
// (ascent and descent), in whole pixels rounded up, of a text in points
// on the screen (96 pixels to the inch), on the drawing area of the
// smallest screen the program is made for.  A text takes a larger part of
// the page there than on a larger screen or on a printed page (about 27 mm
// of paper to a page unit), so that labels kept apart there are apart on
// every screen and on paper.
//
// A board holds what is taken on the page (lines, boxes) and places each
// label where its box is clear: next to its point on the side given,
// moved outward along that side's direction or along the member until it
// is clear; a label with no clear place is not placed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vk {

// The drawing area the label boxes are measured on, in pixels: the
// smallest screen's (1024 by 768) less the frame, menu bar, toolbar and
// status bar.
inline constexpr float kLabelAreaWidth = 1000.0f, kLabelAreaHeight = 600.0f;

// A box on the page (page units, y upward).
struct PageBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const PageBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A text's advance along its line and its cell's height, in pixels of a
// screen at 96 pixels to the inch, in a font of `points`.
float label_text_pixels(std::string_view text, int points);
float label_cell_pixels(int points);
// Any text's advance, measured as above with the advance of each of its
// characters (printable ASCII; the widest for any other), for a text that
// must end within the page where the widest-letter bound of a label would
// move it further than it needs.
float text_pixels(std::string_view text, int points);

// The box of a text drawn by plottext at (x, y) (its top-left corner) in
// points, horizontal (angle 0) or running upward (angle 90).
PageBox label_box(std::string_view text, int points, float angle, float x, float y);

// Where a label is drawn: plottext's point.
struct LabelPlace {
  float x = 0, y = 0;
};

class LabelBoard {
 public:
  // The part of the page labels may take; outside it nothing is placed.
  explicit LabelBoard(const PageBox& page) : page_(page) {}
  // What is taken: a line, a box.
  void add_line(float x1, float y1, float x2, float y2);
  void add_box(const PageBox& box);
  // Whether a box lies on the page, clear of every line and box taken by a
  // gap.
  bool clear(const PageBox& box) const;
  // A label at the page point (px, py) whose box starts beside it on the
  // side (nx, ny) (a unit vector across the member, away from it) and is
  // centred on the point along the member; moved further along (nx, ny)
  // and along the member until clear, and its box then taken.  Nothing
  // when no place within reach is clear.
  // `reach` bounds the move along the member (a label moved halfway to
  // the next labelled point would read as that point's).
  std::optional<LabelPlace> place(std::string_view text, int points, float angle, float px, float py, float nx,
                                  float ny, float reach = kMaxAlong);

  // The gap kept between a label and anything else, and the steps of the
  // search: across (up to max_across) and along the member (up to
  // max_along either way).
  static constexpr float kGap = 0.03f, kStep = 0.04f, kMaxAcross = 1.6f, kMaxAlong = 0.36f;

 private:
  struct Line {
    float x1, y1, x2, y2;
  };
  PageBox page_;
  std::vector<Line> lines_;
  std::vector<PageBox> boxes_;
};

}  // namespace vk
