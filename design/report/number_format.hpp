// Number texts of the summary report.
//
// One small formatter turns every number that reaches the report into a
// 20-character, left-justified text, driven by a one-character code (the
// value list gives the codes):
//   ' '  whole number (halves away from zero)
//   'a' 'b' 'c' 'e' 'f'  fixed point with 1 2 3 4 5 decimals
//   'd'  scientific, one digit before the point: 1234.6 is 1.2350E+03
//   other  nothing (blank)
// Rounding is that of the Fortran kit: on the float's exact value, ties
// half away from zero.  A value that is not a finite number is "#####".
#pragma once

#include "base/ftext.hpp"

namespace vk {

// By the format code of the slot's value-list row (whole number without one).
void gformatni(int slot, float value, Ftext<20>& text);
// By the given code.
void gformatval(float value, Ftext<20>& text, char code);
// 0.dddd E+xx (sign column 18, digits 19-20) to d.ddd0E+xx-1.
void emodify20(Ftext<20>& text);
// The text of a value that is not a number or infinite becomes "#####".
void naninfit(Ftext<20>& text);

}  // namespace vk
