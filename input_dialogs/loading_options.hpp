// "Loading Options": the design lanes, the lateral compaction, the spread
// of wheel loads through the fill, the AUSTROADS 1992 live-load surcharge
// and the vehicle files of the analysis; the hub from which the lane loads
// and (AS1597.2 and own code) the two pressure profile windows open.  Its
// buttons act and show the dialog again; it has no Cancel and always ends
// by saving the job.
#pragma once

namespace vk {

// getloading1 for design standard 1 (AUSTROADS 1992), else getloading2.
void getloading();
void getloading1();
void getloading2();

}  // namespace vk
