// The proof test loads: ten groups of nine point loads (three on each leg
// and three on the top slab), each with a description and a tick that
// includes it in the analysis.  A list of the groups, then a position
// panel for the group chosen, then the list again.
#pragma once

namespace vk {

// "Select test load group to edit": group := 1 to 10 for the group chosen,
// 0 when the list is left with OK or closed.  "Clear" asks first (No by
// default) and on Yes clears every group, saves and shows the list again.
void selecttest(int& group);
// The Test Loads command: the list, the group's panel ("Accept" stores
// and saves, "Cancel" reads the work file back), the list again, until
// the list is left.
void getmisctld();

}  // namespace vk
