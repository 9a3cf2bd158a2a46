#pragma once
// The solution phases of a frame problem in the run sequence's order:
// node ordering, member stiffness into the block store, load vectors,
// elimination and back-substitution.

#include "engine/solver/frame_model.hpp"

namespace vk::engine {

// Stop code of a problem too big for the ordering's row buffer.
inline constexpr int stop_job_too_big = 2222;

// The ordering phase over the model's members and couplings.  Returns
// false (listing lines in sol.listing, sol.stop_code set) when the problem
// is beyond the ordering's limits.
bool order(const FrameModel& model, FrameSolution& sol);
// The stiffness phase: lays out the store and adds every member; job
// status 8 on a member with too many releases.
void k0stif(const FrameModel& model, FrameSolution& sol);
void k1stif(const FrameModel& model, FrameSolution& sol);
// The nodes that carry a spring record (record stream 33), by internal
// node: the reaction table lists them and bcksub turns their rows into the
// spring forces.  (Marked by internal number, so no node number is beyond
// the map.)
void springset(const FrameModel& model, std::vector<bool>& springs);
// Member end forces and reactions from the displacements.
void bcksub(const FrameModel& model, FrameSolution& sol);

// The phases as the run sequence calls them (declared with the other
// phases) work over the pool; these two serve the back-substitution
// driver and the tests: member end forces and reactions of the current
// problem into the pool, and the current problem's solution.
void bcksub();
const FrameSolution& current_solution();

// The current problem: the face over what the readers left in the pool
// and streams 33 and 45, with the settings of the engine records and
// PARAMS.
FrameModel current_frame_model();

// Every phase in turn; stops after the phase that leaves a job status or a
// stop code.  Inconsistent data ends with AbnormalEnd.  Without grouped
// elimination every position is eliminated alone (the same numbers).
FrameSolution solve_frame(const FrameModel& model, bool grouped_elimination = true);

}  // namespace vk::engine
