// The panel engines as the rest of the program calls them.
//
// A panel is shown from the caller's row tables (prompt, value and type
// texts, row k at index k-1).  The result is the caller's row number of the
// pressed button, or n when the panel was closed or escaped (callers put
// Cancel last).  Edited answers are copied back into value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"

namespace vk {

// Row panel of 45-character rows, centred.
int qvpgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title);
// The same placed at the left edge of the screen.
int qvpgetinpr(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title);
// The wide panel of 85-character rows.
int qvpgetinpw(Ftext<85>* prompt, Ftext<85>* value, int n, Ftext<85>* type, int width, std::string_view title);
// Option menu of 45-character rows (the paged option pickers).
int cadgetinpm(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, std::string_view title);
// Pop-up menu of n items with 70-character captions; 0 when nothing chosen.
int pop_menu(const std::vector<Ftext<70>>& captions, int side);

}  // namespace vk
