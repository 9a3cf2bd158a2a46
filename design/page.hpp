// The page elements every design sheet shares: the date and time text, the
// summary lines under the page head, the analysis-type caption and the
// load-combination line.
#pragma once

#include <string>

#include "base/ftext.hpp"

namespace vk {

// "dd-MON-yy" and a blank, four blanks, "hh:mm:ss" and two blanks, eight
// blanks (32 characters) from the one clock; length is 22.
void currenttime(Ftext<32>& text, int& length);

// The date and time at the right of a diagram's or summary's head (x 9.2 of
// the 10.5-wide page): currenttime's text with one blank between date and
// time, which a 10-point text there needs to end inside the page's frame.
std::string head_time();

// Largest shear magnitudes of the legs and of the slabs (kN) of result
// case k; a leg or slab with design sections counts only those.
void getshearvals(int k, float& leg, float& slab);

// The summary lines at level y: the shears (shear_flag 1), the title with
// the deflections and axial force, the caption.
void placesummary(const Ftext<30>& title, int k, float y, const Ftext<40>& caption, int shear_flag);

// "Analysis type :" and "Ultimate" or "Serviceability" on text line 2, in
// the highlight pen.
void putultser();

// The 7-character names of the basic load cases in the combination line.
std::string combination_case_name(int i, int vehicle_flag);
// The load combination as one line at (0.1, 7.6) (none when no case is
// included or mode is 3) and the caption at (0.1, 7.3) (none when blank),
// both `drop` lower (the report page's, whose head is a line deeper).
void placecombinrep(const int* flags, const float* factors, int vehicle_flag, int n, const Ftext<180>& caption,
                    int mode, float drop = 0.0f);
// The combination line itself (at most 144 characters, trimmed).
std::string combination_line(const int* flags, const float* factors, int vehicle_flag, int n);
// A load factor with the decimals it has, one at least and three at most:
// "1.25", "1.5", "2.0", "10.0" (a rounded factor would misstate the
// combination the results were formed with).
std::string factor_text(float factor);

// The section cell of a table row: the node number I4 in columns 3-6 of 7.
std::string section_cell(int node);
// Leading blanks dropped and blank runs reduced to one, trailing trimmed.
std::string squeezed(std::string_view s);

}  // namespace vk
