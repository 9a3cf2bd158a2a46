// How much of the job the main screen's data sheet shows.
#pragma once

namespace vk {

// "Session options": the full or the short input list (vesint.long_listing
// 1 or 0; any other value shows neither on and is kept unless one is
// chosen).  No Cancel: however it ends, the choice shown is stored and the
// job saved; the analysis is not marked.
void sessionoptions();

}  // namespace vk
