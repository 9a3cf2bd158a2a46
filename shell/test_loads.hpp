// The unit's weight from its outline, the properties of a polygon, and the
// test (proof) loads drawn as labelled arrows on the outline.
#pragma once

#include <vector>

namespace vk {

// A point whose x lies at or below this separates two contours.
inline constexpr float kContourSeparator = -1.0e18f;

// Area, centroid and second moments about the centroid of the polygon
// through the points in order (the last repeating the first).  A point
// with x at or below kContourSeparator separates contours; an opening run
// the other way round from the outer contour is subtracted.  The area is positive
// whichever way the polygon runs; a polygon of no area gives area 0 and
// its centroid taken as if the area were 1.
struct ShapeProperties {
  float area = 0, ixx = 0, iyy = 0, xbar = 0, ybar = 0;
};
ShapeProperties shapeprop(const std::vector<float>& x, const std::vector<float>& y);

// lstpos.unit_weight := (a b + area of the polygon) x unit length x
// concrete density / 9.8 (tonnes); the points in mm (any number of them,
// contours apart as shapeprop takes them), a and b in m (an extra
// rectangle outside the polygon, 0 and 0 for none).
void calcvol(const std::vector<float>& x, const std::vector<float>& y, float a, float b);

// (X, Y) = (s x + 0.1, s y + 0.1): a point of the unit (mm) on the page.
void rescale(float x, float y, float& X, float& Y, float s);

// Every test load of the job (only when they are included, and only at
// size 5.6) in the test-load pen; scale s (page units per mm), the unit's
// overall width and height (mm), and where its left outer face stands
// (mm; a crown on a base slab whose legs are thicker at one end than the
// other is drawn moved along), from which the slab's distances are typed.
void displayproof(float s, float width, float height, float size, float left = 0.0f);
// One load: kind 1 the left leg, 2 the top, 3 the right leg; force (kN,
// nothing when exactly 0), its distance (m) up the leg or across the top;
// labelled "T" and the label number in I2; the unit's left outer face at
// left (mm).
void dispproof(int kind, float force, float distance, float s, float width, float height, int pen, int label,
               float left = 0.0f);

}  // namespace vk
