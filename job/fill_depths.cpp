#include "job/fill_depths.hpp"

#include <algorithm>
#include <cmath>

#include "base/fortran.hpp"
#include "records/veslop.hpp"

#include "records/job.hpp"

namespace vk {

namespace {

// A step within this of the highest depth is the highest depth.
constexpr float kSameDepth = 0.01f;

bool reaches_highest(float d) {
  return std::fabs(d - veslop.fill_highest) < kSameDepth || !(d < veslop.fill_highest);
}

}  // namespace

float next_fill_depth(float depth) {
  const float d = depth + veslop.fill_increment;
  return reaches_highest(d) ? veslop.fill_highest : d;
}

void fillowset(std::span<float> depths, int& count) {
  count = 0;
  const float step = veslop.fill_increment;
  if (veslop.multifill_flag == 0 || !(step > 0.0f) || depths.empty()) return;
  const auto append = [&](float d) {
    depths[static_cast<std::size_t>(count)] = d;
    ++count;
    return static_cast<std::size_t>(count) < depths.size();
  };
  // The depths the road takes, up to and with the highest.
  float d = veslop.fill_lowest;
  if (!append(d)) return;
  do {
    d = next_fill_depth(d);
    if (!append(d)) return;
  } while (d != veslop.fill_highest);
}

int multifill_depth_count() {
  const float step = veslop.fill_increment;
  if (veslop.multifill_flag != 1 || !(step > 0.0f)) return 0;
  // The road's own steps, in single precision as it takes them; bounded
  // for a step too small to move a large depth.
  float depth = veslop.fill_lowest;
  int count = 1;
  while (!(veslop.fill_highest <= depth) && count <= 100000) {
    const float next = next_fill_depth(depth);
    if (!(next > depth)) return 100000;
    depth = next;
    ++count;
  }
  return count;
}

std::string multifill_range_fault() {
  if (veslop.multifill_flag != 1) return {};
  const float lo = veslop.fill_lowest, hi = veslop.fill_highest, step = veslop.fill_increment;
  if (hi < lo)
    return "The multiple fill range runs from " + fio::shortest(lo) + " m down to " + fio::shortest(hi) +
           " m: its highest fill depth is below its lowest, and the Fill dialog refuses such a range";
  const int n = multifill_depth_count();
  if (n > fill_slots)
    return "The multiple fill range " + fio::shortest(lo) + " to " + fio::shortest(hi) + " m in steps of " +
           fio::shortest(step) + " m makes " + (n >= 100000 ? std::string("too many") : std::to_string(n)) +
           " fill depths, more than the " + std::to_string(fill_slots) +
           " a run holds; the Fill dialog refuses it: increase the depth increment";
  return {};
}

}  // namespace vk
