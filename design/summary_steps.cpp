#include "design/summary_steps.hpp"

#include "design/design_all.hpp"
#include "design/report/posting.hpp"
#include "design/report/summary_report.hpp"

namespace vk {

void install_summary_report_steps() {
  SummaryReportSteps steps;
  steps.run_checks = [] { designall(0); };
  steps.post_job_summary = set_string_parameters;
  set_summary_report_steps(std::move(steps));
}

std::string designall_with_report(const std::function<void(const DesignAllResult&)>& checked,
                                  bool show_in_browser) {
  SummaryReportRun run;
  checked(designall(run.ready() ? 0 : 1));
  return run.finish(show_in_browser);
}

}  // namespace vk
