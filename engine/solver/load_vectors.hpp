#pragma once
// Load vectors: the loadings of a problem turned into right-hand sides in
// the solver's node order, with the fixed-end part of every member's end
// forces and the loads that go straight into the supports.

#include "engine/solver/fixed_end.hpp"
#include "engine/solver/frame_model.hpp"

namespace vk::engine {

// The view of member m (1-based) over the model and the stiffness phase.
// Member m's matrices brought out of the pool into `hand`, which the view
// points into.
MemberView member_view(const FrameModel& model, const FrameSolution& sol, int m, MemberInHand& hand);

// The whole phase.  Loading records are read in order; a header opens the
// next basic loading (its two title records are passed over).
void frmrhs(const FrameModel& model, FrameSolution& sol);

}  // namespace vk::engine
