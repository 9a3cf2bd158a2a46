// The small panels every subsystem may show on the row table cadprs: one
// real, integer or text entered, a short array of reals edited, and two
// paged pickers of one name from a list; and the reader of a ticked real
// of a position panel.  A numeric entry is asked again until it reads as a
// number within its bounds, with the message of the reader for each wrong
// answer.
#pragma once

#include <string_view>

#include "base/ftext.hpp"

namespace vk {

// The first prompt_len characters of prompt beside the value.
void entersingler(std::string_view prompt, int prompt_len, float& value, float vmin, float vmax);
void entersinglei(std::string_view prompt, int prompt_len, int& value, int vmin, int vmax);
void entersinglet(std::string_view prompt, int prompt_len, Ftext<45>& text);
void entersingletw(std::string_view prompt, int prompt_len, Ftext<80>& text);

// The largest value editcarray accepts (its smallest is 0).
inline constexpr float kArrayValueMax = 1000000.0f;

// values(1..n), each between 0 and kArrayValueMax, on rows labelled `label`
// with the row number right-justified in three columns from number_column.
// The row table holds 22 values and the OK button: more are refused with
// a message and nothing is shown.
void editcarray(const Ftext<85>& title, float* values, int n, const Ftext<7>& label, int number_column);

// One of names(1..n) chosen on pages of 20 (tabgetoption) or 10 numbered
// from offset + 1 (cadgetoption); current is the choice, in and out.
void tabgetoption(int& current, int n, const Ftext<45>* names, const Ftext<45>& title);
void cadgetoption(int& current, int n, const Ftext<45>* names, const Ftext<45>& title, int offset);

// Reads back the pair localdreal made for i: ticked from its check box,
// value from its field (0 to 1000; the wide panel's, a stored envelope's
// factor, 0 to 999.999, the largest the job file keeps).  A value that
// does not read sets error to 1 and keeps the old value; a good one leaves
// error as it was.
void unlocaldreal(int i, int& ticked, float& value, int& error);
void unlocaldrealw(int i, int& ticked, float& value, int& error);

}  // namespace vk
