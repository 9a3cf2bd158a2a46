#pragma once
// Equation solver: couplings, supports and springs imposed on the
// assembled store by penalty terms, then block Gaussian elimination in
// position order over the upper block triangle and the backward
// substitution, leaving the displacements in place of the loads.

#include "engine/solver/frame_model.hpp"

namespace vk::engine {

// The support penalty: 1.0E16 held as a 32-bit float.
inline constexpr double support_penalty = static_cast<double>(1.0e16f);

// A reduced pivot no larger than this fraction of the freedom's assembled
// stiffness is rounding, not stiffness: the node has nothing holding it.
inline constexpr double relative_pivot_limit = 1.0e-12;

void s2coup(const FrameModel& model, FrameSolution& sol);
void supprt(const FrameModel& model, FrameSolution& sol);
// The whole phase; sets sol.job_status to 7 on an unstable node.
void solve(const FrameModel& model, FrameSolution& sol);
// Every existing row of the off-diagonal store under "AK", onto the
// solver's listing lines (so it stands in order among them), written only
// when the pool dump is switched on (MVDUMP), as the pool dump itself.
// The pool dump's header line (name and row), then per slot its column
// word (negated in the row's last slot) and the d x d block, column-major,
// in E22.13, five numbers to a line.
void s2dump(const BlockStore& store, std::vector<std::string>& listing);

}  // namespace vk::engine
