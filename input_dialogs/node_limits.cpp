#include "input_dialogs/node_limits.hpp"

#include <algorithm>
#include <string>

#include "job/workfile.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

bool model_nodes_fit(std::string_view caption) {
  const long long n = numbered_node_total();
  if (n <= max_model_nodes) return true;
  errormessage(caption, "The frame model would have " + std::to_string(n) + " nodes; at most " +
                            std::to_string(max_model_nodes) + " are allowed");
  return false;
}

void clear_sections_beyond(long long total, long long total_before) {
  if (total >= total_before) return;
  for (long long i = std::max(total, 0LL) + 1; i <= 200; ++i) {
    const int node = static_cast<int>(i);
    vesint.design_section(node) = 0;
    for (int face = 1; face <= 2; ++face) {
      vesint.bar_diameter(face, node) = 0.0f;
      vesint.bar_count(face, node) = 0;
    }
  }
}

void renumber_model() { job_hooks().number_model(vesint.unit_type); }

}  // namespace vk
