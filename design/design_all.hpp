// Design-all: every design check in turn without interaction, each from
// its stored envelope set (and the stored fatigue parameters), so that all
// seven report files are written from one run.  A check that ends early
// does not stop the run.
#pragma once

#include <array>
#include <string>

#include "design/service_checks.hpp"

namespace vk {

inline constexpr int design_all_steps = 7;

// What each step did, in the order of the steps.
struct DesignAllResult {
  std::array<CheckEnd, design_all_steps> ends{};
  bool all_reported() const;
};

// The name of step k (1-7) and the report file it writes.
std::string design_all_step_name(int k);
std::string design_all_report_file(int k);

// designall(mode): mode 1 from the menu, 0 while the HTML report is built
// (the HTML mode set again before each of steps 2-7).  In both modes the
// caption of the envelope formed last is posted after the bending, crack
// width, reinforcement stress, fatigue and crack-control steps ("MVenv$",
// "Cwenv$", "Reoenv$", "Ftgenv$", "Cconenv$").  The reports panel that
// follows in mode 1 comes with the dialogs.
DesignAllResult designall(int mode);

}  // namespace vk
