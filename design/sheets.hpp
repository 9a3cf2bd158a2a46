// The design sheets of the Design command: each draws one page (unit
// outline, page head, summary, table heading, one row per design section,
// 0.25 apart, 20 a sheet: those of the sheet shown, check_sheet.hpp) and
// rewrites its report file from the start with every design section.
// A value at or beyond its limit is drawn in the highlight pen.  Each
// returns the number of design sections it reported (0 when there are
// none: the message has been shown and the report holds its header only).
#pragma once

#include <string>

#include "base/ftext.hpp"

namespace vk {

// Shear: the largest design shear against phi vuc L dv; Shear-Report.txt.
int drawsheardesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int code, int beta_option);
void placeshearheading(float x, float y, int code, int beta_option);
void place3vala(int node, float V, float capacity, float x, float y, float phi, float vuc, float w, float dv,
                float dmin);
// The capacity cell "[capacity=phi*vuc*w*dv]", squeezed.
std::string shear_capacity_cell(float capacity, float phi, float vuc, float w, float dv);
// "(dmin=n)", squeezed; asterisks when dmin is not a finite number that
// fits.
std::string dmin_cell(float dmin);

// Crack width (kind 1, Crack-Width-Report.txt) or reinforcement stress
// (other kinds, Reo-Stress-Report.txt).
int drawcrackstressdesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int kind);
void placecrackstressheading(float x, float y, int kind);
void placecrack(int node, float M_inside, float value_inside, float M_outside, float value_outside, float x, float y,
                float d_inside, float d_outside, int kind);

// Bending: mode 0 checks the bars, other modes choose them;
// Bending-Report.txt.
int drawbendingdesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int mode);
void placemomentheading(float x, float y);
// A cell is highlighted when its capacity is not greater than |M|, or
// when its face's neutral axis lies deeper than the limit (`ku_over_*`),
// which fails the section whatever its capacity.
void place5vala(int node, float M_inside, float phiMu_inside, float M_outside, float phiMu_outside, float x, float y,
                float d_inside, float d_outside, bool ku_over_inside = false, bool ku_over_outside = false);

// The face cell of the crack and bending rows: "value [M, n-Ydb,d=dd]"
// from the 32-character pattern, squeezed.  value_decimals 4 gives F7.4,
// else F7.1.
std::string face_cell(float value, int value_decimals, float moment, int bars, float db, float d);

// The summary report's rows of the design sections ("Node"01 ... and
// "NumDesgn"), which the bending sheet posts with its values: posted
// without them (HTML mode only) when the bending check ended early, so
// that the other checks' rows, which the template's loops count by them,
// still show.
void post_design_section_rows();

// The note under the head of the shear sheet to AS1597.2 (2013) Appendix
// H, in the highlight pen: the actions each row takes.
inline constexpr const char* kShearSheetNote = "Note: M*,V*,N* of each envelope acting together, not maxima";

// The report file names.
inline constexpr const char* shear_report_name = "Shear-Report.txt";
inline constexpr const char* crack_width_report_name = "Crack-Width-Report.txt";
inline constexpr const char* reo_stress_report_name = "Reo-Stress-Report.txt";
inline constexpr const char* bending_report_name = "Bending-Report.txt";

}  // namespace vk
