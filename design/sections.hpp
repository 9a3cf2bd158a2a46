// The geometry of a design section: thickness, effective depths and the
// distance to the nearer support face, recomputed on every call from the
// frame model (qvdatas) and the job (vesint, vesrel).
//
// A design section is a model node flagged in vesint.design_section; its
// reinforcement is held per face, 1 the outside face and 2 the inside face.
// Units differ by routine and callers rely on them:
//   getdepth          D and d in m
//   getsidedepth      d_outside, d_inside in mm
//   getalldepth       d_outside, d_inside in mm; D in mm at a design
//                     section, in m elsewhere
//   gettosupportface  distance in m
#pragma once

#include <array>
#include <vector>

#include "design/section_faces.hpp"

namespace vk {

inline constexpr int outside_face = 1;
inline constexpr int inside_face = 2;

// Whether node i (1-based) is a design section.  The repeat node that
// closes a ring, and any node past the job's 200, never is.
bool is_design_section(int node);

// The nodes the job flags as design sections that its frame model does not
// have (past the model's node count, the repeat node of a ring included),
// in order.  The dialogs place the sections afresh when the unit type or
// the numbering changes; a work file edited by hand may still hold them.
std::vector<int> design_sections_outside_model();
// False, after saying which (once per command), when there are any: a
// check then ends early rather than leave those sections out unsaid.
bool design_sections_fit_model();

struct InteriorPoint;

// The area (m2, over the unit's length) of a leg's interior point: linear
// between its member's end areas, as the frame takes the member, so exact
// on a tapered leg, a fillet and a haunch.
float interior_area(const InteriorPoint& p);

// The cover (mm) of a node's faces: the leg cover where the node takes its
// section from a leg member (the member whose thickness it takes: the first
// that has the node, the leg's at a corner), the cover elsewhere (top and
// base slabs).  Every effective depth and every check of a section takes
// its cover from here.  A leg's interior point (records/qvdatas.hpp) takes
// the leg cover, and its thickness (getdepth) its interior_area.
float cover_at(int node);

// The bars on `face` at a point as a section's check reads them: the
// job's at a node, none at any other point; while a PointBarsAt lives,
// those it put at its point.  Every read of a section's bars that a check
// makes at the point it works goes through here.
FaceBars point_bars(int face, int point);
// Whether a point is worked as a section holding bars: a design section,
// or the point a PointBarsAt puts bars at while it lives.
bool worked_as_section(int point);

// A design section's bars put at a point (a node that is no section, or a
// leg's interior point) for as long as this lives: the point is worked as
// a section holding section s's bars on both faces, so that a section's
// check works it as it works that section (its depths, steel ratio and
// actions).  Nothing of the job is written: the bars and the mark are seen
// through point_bars and worked_as_section alone, and the one they replace
// is put back after.
class PointBarsAt {
 public:
  PointBarsAt(int point, int section);
  ~PointBarsAt();
  PointBarsAt(const PointBarsAt&) = delete;
  PointBarsAt& operator=(const PointBarsAt&) = delete;

 private:
  int was_point_;
  std::array<FaceBars, 2> was_bars_;
};

// Thickness D (m) and one effective depth d (m): at a point worked as a
// section (worked_as_section) the cover and half the larger bar come off,
// elsewhere the cover only.  A node no member uses leaves D = d = 1.
void getdepth(int node, float& D, float& d);
// Effective depths of the two faces of a point worked as a section (mm);
// 1 and 1 elsewhere.
void getsidedepth(int node, float& d_outside, float& d_inside);
// As getsidedepth, and the thickness: mm at a point worked as a section,
// m elsewhere.
void getalldepth(int node, float& d_outside, float& d_inside, float& D);

// Distance (m) from the node to the nearer support face of its side; 0 on
// or beyond a face.  Dispatches on vesint.unit_type; any other type leaves
// distance as the caller set it.
void gettosupportface(int node, float& distance);
void support1(int node, float& distance);  // crown
void support2(int node, float& distance);  // U
void support3(int node, float& distance);  // box
void support4(int node, float& distance);  // pin-jointed box

}  // namespace vk
