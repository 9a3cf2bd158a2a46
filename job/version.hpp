// Program version and build date, and the About box.
#pragma once

#include "base/ftext.hpp"

namespace vk {

// mode 1 stores version and date; any other mode fetches them.
void putversion(Ftext<5>& version, int mode, Ftext<10>& date);
// The i-th About-box heading (1 or 2).
void gethed(int i, Ftext<21>& heading);
// The About box.
void copyright();

}  // namespace vk
