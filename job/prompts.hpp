// Reading panel answers back into numbers, with range checks and the
// messages the user sees.  Each returns with err = 1 (and the value as it
// was) after showing "Invalid typing" (with the prompt and the text typed
// on a second line) or the range message ("Range allowed is 0.1 to 100 m").
#pragma once

#include <optional>
#include <string_view>

#include "base/ftext.hpp"

namespace vk {

void gprom2(const Ftext<45>* prompts, const Ftext<45>* answers, int row, float& value, float vmin, float vmax,
            int& err);
void gprom1(const Ftext<45>* prompts, const Ftext<45>* answers, int row, int& value, int vmin, int vmax, int& err);
void gprom3(const Ftext<45>& caption, const Ftext<45>& text, int spare, float& value, float vmin, float vmax,
            int& err);
void gprom3w(const Ftext<85>& caption, const Ftext<85>& text, int spare, float& value, float vmin, float vmax,
             int& err);
void caprom1(const Ftext<85>* prompts, const Ftext<85>* answers, int row, int& value, int vmin, int vmax, int& err);
void caprom2(const Ftext<85>* prompts, const Ftext<85>* answers, int row, float& value, float vmin, float vmax,
             int& err);

// The first number of a free-format answer (values separated by blanks or
// commas).  Nothing for a blank text, letters, "nan", "inf", an overflow or a
// decimal comma such as "1,5".
std::optional<double> first_number(std::string_view text);

}  // namespace vk
