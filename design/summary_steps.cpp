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

}  // namespace vk
