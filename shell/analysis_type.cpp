#include "shell/analysis_type.hpp"

#include "records/job.hpp"
#include "shell/hooks.hpp"
#include "shell/messages.hpp"

namespace vk {

std::string getanflag() { return vesint.serviceability == 0 ? "Ultimate" : "Service "; }

bool setanalysisflag(int flag) {
  const auto save = shell_hook(shell_hooks().save_job, "save_job");
  vesint.serviceability = flag;
  set_analysis_status();
  return save();
}

}  // namespace vk
