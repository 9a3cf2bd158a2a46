// The results file report.csv: the moments and shears of the case on
// display, at the design-section nodes or at every result point, as
// comma-separated records that a spreadsheet opens.  Every record is a
// free-format record (one leading blank; texts between double quotes).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "base/ftext.hpp"

namespace vk {

// Ask for the file (default "report.csv", in the user's job directory) and
// write it; all = 1 every result point, 0 the design-section nodes.
void savereport(int k, const Ftext<30>& title, const Ftext<40>& extra, int all);

// Write the records for case k on out (16, the serviceability envelope,
// from slot 15).  False (after its message)
// when the design sections were asked for and there are none.
bool savereportdata(std::ostream& out, int k, const Ftext<30>& title, const Ftext<40>& extra,
                    std::string_view name, int all);
// Records 5 to 10: title, the three deflection and force lines, the limit
// state of the run ("Limit state           = Ultimate" or "Serviceability"),
// extra text.
void savesummary(std::ostream& out, const Ftext<30>& title, int c, const Ftext<40>& extra);
// Record 11: the column heading.
void saveheading(std::ostream& out);

// The report's date and time text: date (DD-MON-YY) in columns 1-10,
// time (HH:MM:SS) in columns 15-24 of 32, trimmed.
std::string report_date_time();

}  // namespace vk
