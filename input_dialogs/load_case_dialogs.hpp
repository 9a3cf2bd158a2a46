// Two general dialogs of the dialog library that no menu command opens:
// a load case's title, self weight and temperature change, and the choice
// of one entry of a list.
#pragma once

#include "base/ftext.hpp"

namespace vk {

// "Load case identification" of case case_number: the title (80
// characters), the self-weight tick and the temperature change (-99 to 99
// degrees, read back under the caption "Load Case xx"; a refused one shows
// the whole dialog again with the previous values).
void get_loading_flags(Ftext<80>& title, int& self_weight, int case_number, float& temperature);

// One of entries(1..n) (60 characters each) picked in a list box titled
// title, width dialog units wide, entry choice selected at the start.
// After OK: cancelled 0, picked the first 12 characters of the entry,
// choice the number of the last entry equal to it (kept when none is).
// Any other ending: cancelled 1, choice and picked as they were.
void list_box(int& choice, Ftext<12>& picked, const Ftext<60>* entries, int n, int& cancelled,
              const Ftext<45>& title, int width);

}  // namespace vk
