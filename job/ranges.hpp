// The ranges of the job's values, one table for every place that checks
// them: the input dialogs read each answer back against its range, and the
// analysis road refuses a job (a hand-edited or damaged work file) holding
// a value no dialog would have accepted, before any model is built.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vk {

struct FieldRange {
  const char* prompt;  // the dialog's prompt, as the user knows the field
  const char* member;  // the record member, e.g. "vesrel.height"
  double lo;           // the range, both ends allowed
  double hi;
  double (*value)();   // the member's value in the job records; nullptr for
                       // the values of many slots (bar counts) and the
                       // dialogs' own answers, which only a dialog checks
  bool (*shown)();     // whether the job's dialogs ask for it (nullptr: always)
};

// Every range-checked field, in the order of the dialogs.
std::span<const FieldRange> job_field_ranges();

// The row of a member ("vesrel.height", "vesrel.phi_shear(2)"); a member
// the table lacks is a programming error (std::logic_error).
const FieldRange& field_range(std::string_view member);

// "<prompt> is <value>; its range is <lo> to <hi> <unit>": the first
// field of the job records that its dialog would refuse (a NaN is outside
// every range), named as its dialog names it; empty when every value lies
// in its range.
std::string first_value_out_of_range();

// A range as a person reads it: "0.1 to 100 m", the ends in plain numbers
// (the shortest that read back as the single-precision bound) and the unit
// the field's prompt ends with ("Height (base to u/s) (m)"), when it names
// one.
std::string range_text(float lo, float hi, std::string_view prompt);
std::string range_text(int lo, int hi, std::string_view prompt);

}  // namespace vk
