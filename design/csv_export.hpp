// The export of the job's input data and of the design sections' results
// in result case 15, as it stands, to a comma-separated file for a
// spreadsheet ("tovra.csv" by default).  Nothing is analysed: case 15 is
// the envelope formed last (zero at start-up), which the reminder panel
// tells the user.
//
// Lines: headings; text pairs "label","text"; number pairs "label",n;
// point rows (I4, F6.3, F6.3 and the design and critical flags); node
// rows of 14 numbers.  No line starts with a blank, which would keep a
// spreadsheet from taking the quotes of its first field as delimiters.
// Labels and texts are written at their lengths, a quote inside them
// doubled so that a CSV reader takes every field whole.  The thicknesses
// are those the frame model takes for the unit type.  A number with d decimals is F10.d stripped, with 0
// decimals the rounded whole number (I10) stripped; ten asterisks when it
// does not fit.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "base/array1.hpp"

namespace vk {

inline constexpr std::string_view kCsvDefaultName = "tovra.csv";

// The menu command: refused with an error box, nothing written, unless
// the envelope in memory is of the job as it stands (results_current);
// then reminder, file dialog, the file, "Data saved to file".
void saveincsv();
// The reminder panel; ok 1 to go on.  Ticking "Do not show this message
// again" skips it for the rest of the run.
void savecsvmessage(int& ok);
// The "do not show" flag back to its start-up state (tests).
void reset_csv_message_flag();

// The seven blocks.
void saveincsvdata(std::ostream& out);
// The file at a host path, through the one file writer; false (after an
// error box naming it) when it could not be written.
bool write_csv_file(const std::string& path);

// One text pair and one number pair.
void csvtextout(std::ostream& out, std::string_view label, std::string_view text);
void cvout(std::ostream& out, std::string_view label, float value, int decimals);
// The number text of a value with d decimals.
std::string csv_number(float value, int decimals);

// The 14 values of node i's row (16 held) and their decimals; one row.
void csvassemtab(int node, Array1<float, 16>& values, Array1<int, 16>& decimals);
void csvoutputab(std::ostream& out, const Array1<float, 16>& values, const Array1<int, 16>& decimals);

}  // namespace vk
