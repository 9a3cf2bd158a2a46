// Second-order cycles: the iterate records of ITERATES.SCR and the cycle
// step that decides whether another cycle runs.
//
// ITERATES.SCR holds one direct-access record of 48 bytes per internal node:
// the node's coordinates (one value per dimension) followed by the three
// translations X, Y, Z of the second-order target.  The node readers write
// the coordinates in the first cycle and read coordinates plus translations
// in the later ones; r1subs writes the translations after each cycle.  Both
// sides go through IterateRecord so that every value is read back at the
// position it was written at.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/iterates.hpp"
#include "engine/solver/result_tables.hpp"

namespace vk::engine {

// Writes the target's translations of every node into its iterate record
// and returns the largest translation.  target > 0: basic loading; < 0:
// combination -target with `factor` per basic loading.  A node's
// displacements are its row of load_vectors at the node's position.
double r1subs(int target, const std::vector<double>& factor, ResultArrays& a, int dimension, bool space,
              IterateFile& file);

// The decision of one cycle step after the target has been resubstituted:
// cycles requested (negative: a tolerance in percent), the cycle just
// counted, the maximum cycles under a tolerance, the largest translation of
// this cycle and the previous cycle's (in/out).  Stops the cycles by setting
// cycles to cycle; returns the status texts to show, in order.
std::vector<std::string> cycle_decision(int& cycles, int cycle, int max_cycles, double largest, double& measure);

}  // namespace vk::engine
