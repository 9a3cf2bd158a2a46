// The program's compiled-in pictures: the start dialog's bitmaps
// "veslogo", "newjoblge", "exitlge", "openfolder", "button3" and "onhelp",
// drawn here in code and registered as bitmap resources by name.
#pragma once

namespace vk {

// Registers the bitmaps (once; later calls do nothing).
void add_program_resources();

}  // namespace vk
