// The design layer's part of the summary report command: every design
// check run silently as design-all does while the report is being built
// (each posts its rows), then the job summary.
#pragma once

namespace vk {

// Installs them as the report command's steps (set_summary_report_steps).
void install_summary_report_steps();

}  // namespace vk
