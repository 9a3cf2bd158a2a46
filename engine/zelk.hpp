// The engine's entry point and its run sequence.
//
// zelk() runs the engine once in the working directory: defaults, PARAMS,
// deck and listing, then the problems of the deck through their phases.  It
// never ends the program: it catches the fatal stop (engine/runtime/stop.hpp)
// and returns the outcome to its caller.
#pragma once

#include <string>

#include "engine/runtime/stop.hpp"

namespace vk::engine {

// The solve decision of a problem that validated: PARAMS SOLVE = Y (1)
// always solves, N (-1) never, and without it (0) a SOLVE command decides.
bool solve_requested(int solve_switch, int solve_card);

// Start-up of a run: PARAMS, the deck and the listing, the banner.
void qvinit();

}  // namespace vk::engine

namespace vk {

// What a run of the engine came to.
struct ZelkOutcome {
  bool normal = true;      // the run returned normally (listing complete and closed)
  int stop_code = 0;       // the stop code of a fatal stop, 0 when it had none
  std::string stop_text;   // the stop message of a fatal stop
  std::string status;      // the last status-line text the engine showed
  std::string reason;      // a stop's one line a person can act on

  // Exit status for a command: 0 on a normal end; the stop code when it
  // fits a process status (a larger one is taken modulo 256, never 0);
  // 1 for a stop without a code.
  int exit_code() const;
};

// Run the engine once in the working directory (file kind 4).
ZelkOutcome zelk();

}  // namespace vk
