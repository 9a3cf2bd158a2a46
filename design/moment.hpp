// Moment capacity of the faces of a design section (rectangular stress
// block), and the automatic choice of bar counts.
#pragma once

#include "design/report_file.hpp"

namespace vk {

// Area of one bar (mm^2): the table of nominal diameters (12 .. 36 mm, a
// diameter within 0.1 mm of an entry), else 3.14159 db^2 / 4.
float bar_area(float db);

// Factored capacities of both faces of design section `node` (kNm) and
// their effective depths (mm).  Mode 0 checks the bars the job holds; any
// other mode chooses each failing face's bars by the rule of
// bar_choice.hpp (more bars, then larger diameters of the bar table, only
// sets that can be built) until As > A_min and phi Mu > |M|, storing them
// in the job; a face no set reaches is left as it was and named
// (bar_shortfalls).
void momentcapacity(int node, float& phiMu_outside, float& phiMu_inside, float& d_outside, float& d_inside, int mode,
                    float M_outside, float M_inside, float A_min, ReportFile& out);
// Steel area (mm^2) and unfactored capacity (kNm) of one face.
void getcapacity(float d, int n, float db, float& Mu, float& As, ReportFile& out);
// The stress block: ku and Mu (kNm) for As (mm^2), f'c, fsy (MPa), d and b
// (mm).  A depth that is not positive gives Mu = 0 and ku = 0.
void calcmomentcapac(float As, float fc, float fsy, float d, float& Mu, float& ku, float b, ReportFile& out);

}  // namespace vk
