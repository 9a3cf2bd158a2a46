// The saved engine state: the global areas that describe a problem, kept
// in one record of the paging file ZELK.PLT so that a later run can resume
// the solution (RESTART) or reprint results (NEW COMBINATION, NEW ENVELOPE).
#pragma once

#include <cstdint>

namespace vk::engine {

// Saves the state; the paging file stays on disk.
void usavf();
// Reloads the state saved by an earlier run.
void urload();
// Direction 1 builds the saved-state record from the areas and writes it;
// any other value reads it and copies it back into the areas.
void usavf1(int direction);
// Copies n words between an area and the record at a 1-based position.
void usavf2(int direction, std::int32_t* area, std::int32_t* record, int position, int n);

constexpr int kSavedStateWords = 380;

}  // namespace vk::engine
