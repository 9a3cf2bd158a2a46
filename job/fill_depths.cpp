#include "job/fill_depths.hpp"

#include <cmath>

#include "records/job.hpp"

namespace vk {

void fillowset(std::span<float> depths, int& count) {
  count = 0;
  const float step = veslop.fill_increment;
  if (veslop.multifill_flag == 0 || !(step > 0.0f) || depths.empty()) return;
  const float highest = veslop.fill_highest;
  const auto append = [&](float d) {
    depths[static_cast<std::size_t>(count)] = d;
    ++count;
    return static_cast<std::size_t>(count) < depths.size();
  };
  float d = veslop.fill_lowest;
  if (!append(d)) return;
  for (;;) {
    d += step;
    if (std::fabs(d - highest) < 0.01f || !(d < highest)) {
      append(highest);
      return;
    }
    if (!append(d)) return;
  }
}

}  // namespace vk
