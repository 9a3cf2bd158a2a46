#include "shell/analysis_type.hpp"

#include <stdexcept>

#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

bool (*g_save)() = nullptr;

}  // namespace

std::string getanflag() { return vesint.serviceability == 0 ? "Ultimate" : "Service "; }

bool setanalysisflag(int flag) {
  if (g_save == nullptr) throw std::logic_error("setanalysisflag: the work-file writer hook is not installed");
  vesint.serviceability = flag;
  const std::string text = getanflag();
  set_analysis_type_text(text);
  ui().status(5, text);
  return g_save();
}

void set_job_save_hook(bool (*save)()) { g_save = save; }

}  // namespace vk
