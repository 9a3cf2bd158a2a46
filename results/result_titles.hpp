// The graph titles of the local load cases and the checks that refuse a
// case the job was not analysed for, as the Results and Reports commands
// use them.
#pragma once

#include "base/ftext.hpp"

namespace vk {

// The 30-character title of local case k (1 to 30); 15 and 16 keep the
// text the last envelope choice gave them.
Ftext<30>& result_title(int k);

// Title 15 "Ultimate envelope [xx]" or 16 "Service  envelope [xx]" with the
// chosen number within its list in a two-character field.
void set_envelope_title(int k, int number);

// False, after an "Invalid selection" box, when case k cannot be shown for
// this job: cases 3 and 6 need the Australian code, case 14 AS1597, case 8
// construction loading.
bool results_selection_ok(int k);

}  // namespace vk
