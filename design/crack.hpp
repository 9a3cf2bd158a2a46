// The cracked elastic section under the service moment: steel stress and
// crack width of each face of a design section.
#pragma once

#include "design/report_file.hpp"

namespace vk {

// Crack width (kind 1, mm) or steel stress (other kinds, MPa) of both faces
// of design section `node` under M_outside and M_inside (kNm over the unit
// length), each with the axial tension (kN over the unit length, 0 for
// none) the actions hold there, with the two effective depths (mm).
// Outside face first.
void crackstress(int node, float& value_outside, float& value_inside, float& d_outside, float& d_inside, int kind,
                 float M_outside, float M_inside, ReportFile& out, float tension = 0.0f);

// One face: fc (MPa), M (kNm per metre), D (mm), db (mm), n (bars per
// metre), c (mm), s (bar spacing, mm; bar_spacing in section_faces.hpp).  width and stress are 999 for a face
// without bars, and for a face whose effective depth is not positive.  The
// moment keeps its sign.  An axial tension (kN per metre) goes with the
// moment into the cracked section (moduli.hpp).
void workingcrack(float fc, float M, float D, float db, float n, float c, float& width, float& stress, float s,
                  int kind, ReportFile& out, float tension = 0.0f);

}  // namespace vk
