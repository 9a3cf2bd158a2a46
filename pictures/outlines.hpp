// The unit outlines: the concrete section of the unit drawn to scale on
// the drawing page, the frame model's node chain laid over it, the crown's
// two dimension lines and the test loads; each also computes the unit
// weight (lstpos.unit_weight) the input data sheet shows.
//
// size is the page length the larger of the unit's overall width W and
// height H gets; a point (X, Y) of the unit (mm, origin at its bottom-left
// outer corner) lies at (0.1 + s X, 0.1 + s Y) with s = size / max(W, H).
// A unit of no extent is not drawn.  Each outline rebuilds the frame model
// (setnum, setcam) before it draws the node chain, which so always stands
// in model coordinates.
//
// The floors below reach these routines under the same names through the
// picture hooks (shell/services.hpp).
#pragma once

#include <array>
#include <vector>

#include "records/job.hpp"

namespace vk::pictures {

// A point of the unit in mm.
struct Point {
  float x = 0, y = 0;
};

// The crown profile P0-P12 (mm) in drawing order: the outer faces of the
// legs vertical, the overall width w + 2 tt, each inner face from its foot
// (tb) through the haunch to tt and the fillet into the slab soffit.
std::array<Point, 13> crown_profile();

void drawcrown(float size);
// The U unit: a crown on a base slab (vesint.alternate_unit not 0) or a
// U with a drop-on top slab.
void drawushape(float size);
void drawushapeinor(float size);
void drawushapeialt(float size);
void drawbox(float size);
void drawlincr(float size);
// The outline of a unit of the type: drawcrown, drawushape, drawbox or
// drawlincr; nothing for a number that names no type.
void draw_outline(UnitType type, float size);

// The node chain: node i at (0.1 + s (x_offset + 1000 x_i), 0.1 + s
// (y_offset + 1000 y_i)), a small circle at each, numbers at design and
// critical sections (at every node when size > 6), closed 1 joins the last
// node to the first.
void drawnodes(float s, float x_offset, float y_offset, float size, int closed);

}  // namespace vk::pictures
