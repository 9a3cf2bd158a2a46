// Moment capacity of the faces of a design section (rectangular stress
// block), and the automatic choice of bar counts.
#pragma once

#include <span>

#include "design/bar_choice.hpp"
#include "design/moduli.hpp"
#include "design/report_file.hpp"

namespace vk {

// Area of one bar (mm^2): the table of nominal diameters (12 .. 36 mm, a
// diameter within 0.1 mm of an entry), else 3.14159 db^2 / 4.
float bar_area(float db);

// Factored capacities of both faces of design section `node` (kNm) and
// their effective depths (mm).  Mode 0 checks the bars the job holds; any
// other mode chooses each failing face's bars by the rule of
// bar_choice.hpp (more bars, then larger diameters of the bar table, only
// sets that can be built) until As > A_min and phi Mu > |M| with ku within
// ku_limit, storing them in the job; a face no set reaches is left as it
// was and named (bar_shortfalls).  The bars chosen carry too each node in
// `reached` on its face (phi Mu over its |M| on its own depth, ku within
// the limit, under the node's own tension).  The faces' ku into ku_outside
// and ku_inside when asked.  `tension` (kN over the unit length, 0 for
// none) is the axial tension the actions hold at the section: each face
// with a moment has its capacity worked with it acting at mid-depth
// (calcmomentcapac); a compression is never credited.
void momentcapacity(int node, float& phiMu_outside, float& phiMu_inside, float& d_outside, float& d_inside, int mode,
                    float M_outside, float M_inside, float A_min, ReportFile& out, float* ku_outside = nullptr,
                    float* ku_inside = nullptr, std::span<const ReachedNode> reached = {}, float tension = 0.0f);
// Steel area (mm^2) and unfactored capacity (kNm) of one face; its
// neutral-axis ratio ku into *ku when asked.  With an axial tension (kN
// over the unit length) at mid-depth of the thickness D (mm), the capacity
// under it.
void getcapacity(float d, int n, float db, float& Mu, float& As, ReportFile& out, float* ku = nullptr, float D = 0.0f,
                 float tension = 0.0f);
// The stress block: ku and Mu (kNm) for As (mm^2), f'c, fsy (MPa), d and b
// (mm), ku = As fsy / (0.85 f'c gamma b d) with gamma stress_block_gamma(f'c).
// A depth that is not positive gives Mu = 0 and ku = 0.  Where the
// steel yields (ku of the yielding steel at most balanced_ku(fsy)) Mu is
// As fsy d (1 - 0.6 As fsy / (b d f'c)); otherwise the steel does not
// reach yield before the concrete's limit strain and the section is worked
// by strain compatibility: ku from the equilibrium of the stress block with
// the steel at fs = Es ecu (1 - ku) / ku, Mu the couple C (d - gamma ku d / 2);
// the workings then show the steel stress.
// With an axial tension (kN per metre, N/mm, positive) acting at mid-depth
// of the thickness D (mm), the concrete's compression is the steel's force
// less the tension, N = tension b: C = As fs - N, and the capacity about
// mid-depth is C (d - a/2) + N (d - D/2), a/2 = 0.6 C / (b f'c) with the
// steel yielding (bending alone's lever), gamma ku' d / 2 by strain
// compatibility (ku' = C / (0.85 f'c gamma b d)); none is left where the
// tension takes the steel's whole force.  The capacity taken is the lesser
// of that and bending alone's (a tension that would raise it, as where the
// steel does not yield, is not credited).  The workings name the tension
// ("Axial tension per unit width = "), the axis it leaves ("k with
// tension"), the steel's stress and both capacities.  ku stays bending
// alone's: the ku limit is not relaxed by a tension that may be smaller.
// A compression (tension <= 0), like a face without bars, is worked in
// bending alone.
void calcmomentcapac(float As, float fc, float fsy, float d, float& Mu, float& ku, float b, ReportFile& out,
                     float D = 0.0f, float tension = 0.0f);

// The rectangular stress block's depth ratio gamma of concrete of grade f'c
// (MPa): 0.85 - 0.007 (f'c - 28), at most 0.85.  Weaker concrete gains no
// deeper block: above 0.85 (f'c under 28 MPa) the block's force per unit
// depth of the neutral axis was overstated, so the neutral-axis ratio ku
// read low against its limit (f'c 25: 26 N12 over 1.2 m at d 164 mm gave
// ku 0.393 where it is 0.402, passing the limit 0.4).  Stronger concrete
// keeps the formula's smaller value, without a lower bound (a smaller
// gamma gives a deeper axis).
float stress_block_gamma(float fc);

// Strain compatibility: the concrete's limit strain (the steel's modulus
// is moduli.hpp's).
inline constexpr float concrete_limit_strain = 0.003f;
// The neutral-axis ratio at which the steel just yields as the concrete
// reaches its limit strain: ecu Es / (ecu Es + fsy).
float balanced_ku(float fsy);
// The largest neutral-axis ratio a section in bending may have without
// compression steel (a ductile section), under every design standard the
// program offers.
inline constexpr float ku_limit = 0.4f;

}  // namespace vk
