// The results screen of one result case: the page head and summary lines,
// and on the frame model's node chain, fitted into a 4.5-unit square about
// (5.25, 3.25), the diagrams of bending moment, shear, moment/shear ratio
// and axial force, each scaled to its largest value and drawn towards the
// inside of the unit on every side, with their values at the design
// sections.  It draws inside a bracket its caller opened (the screen's or
// a printout's) and leaves the model's coordinates in metres.
#pragma once

#include <string_view>
#include <vector>

#include "base/ftext.hpp"

namespace vk::pictures {

// k: the result case (16 shows 15, above 30 shows 30); title and
// summary_caption go to the summary lines; caption_a and caption_b are not
// used; show_*: not 0 draws that diagram; extremes 1 writes the governing
// envelope's number after each value.
void drawresultbase(int k, const Ftext<30>& title, std::string_view caption_a, std::string_view caption_b,
                    const Ftext<40>& summary_caption, int show_moment, int show_shear, int show_ratio,
                    int show_axial, int extremes);

// The part of the page the graphs' option panel covers on the screen (at
// the main window's right edge below the head, on a 1024x768 screen, the
// smallest): while held, drawresultbase places no value label there.
// Held by the screen's drawing only: a printed page has no panel.
struct GraphPanelArea {
  GraphPanelArea();
  ~GraphPanelArea();
  GraphPanelArea(const GraphPanelArea&) = delete;
  GraphPanelArea& operator=(const GraphPanelArea&) = delete;
};
// Page units: x from 7.2 to the page's right edge, y from 4.5 up.
inline constexpr float kGraphPanelLeft = 7.2f, kGraphPanelBottom = 4.5f;

// A case whose two values are one (dead load, fill, earth pressure,
// surcharge, compaction, transportation, test loads, one-sided pressures):
// a2 := 0 where the two lie within 0.1, so one curve shows the value and
// the other lies on the chain.
void settozero(float a1, float& a2, int k);

// One point of a side of a diagram: both curves' page points, values and
// envelope tags, and whether its values are written (a design section).
struct ProfilePoint {
  float x[2] = {0, 0}, y[2] = {0, 0};
  float value[2] = {0, 0};
  int tag[2] = {0, 0};
  int label = 0;
  int node = 0;  // the result point's number
};

// One side of a diagram (0 moment, 1 shear, 2 ratio, 3 axial; side 1 and 3
// the legs, 2 and 4 the slabs): both curves and the ordinates joining
// them; for all but the moment the legs leave out their corner point.
// Nothing for fewer than two points.  The values at the labelled points
// are drawn by drawresultbase, once every curve is known, each where its
// box is clear of every line and label on the page (shell/label_board.hpp):
// beside its curve point on the side its curve lies (so an envelope's
// maximum and minimum of opposite signs lie either side of the member),
// turned by 90 degrees on the slabs, moved outward or along the member
// until clear, and left out where no place is clear.
void drawprofile(const std::vector<ProfilePoint>& points, int diagram, int side, int pen);

}  // namespace vk::pictures
