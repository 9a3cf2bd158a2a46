// design(check, 1) as a step of design-all.
#include "design/design_command.hpp"
#include "design/service_checks.hpp"

namespace vk {

CheckEnd design_check_silently(int check) {
  const DesignOutcome r = design(check, 1);
  if (!r.drawn) return CheckEnd::ended;
  return r.sections > 0 ? CheckEnd::reported : CheckEnd::no_sections;
}

}  // namespace vk
