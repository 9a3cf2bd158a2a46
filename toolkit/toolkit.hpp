// Toolkit operations the job layer uses directly.
#pragma once

#include "base/ftext.hpp"

namespace vk::tessel {

// The process's current directory as a blank-padded text; status 0 on
// success, otherwise an error code.
void get_current_directory(Ftext<255>& directory, int* status = nullptr);

}  // namespace vk::tessel
