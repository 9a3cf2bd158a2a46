#include "records/job.hpp"

#include <stdexcept>
#include <string>

namespace vk {

Vesint vesint;
Vesrel vesrel;
Vesstr vesstr;
Veslop veslop;

int& EnvelopeSets::flag(int k, int m) {
  switch (k) {
    case 1: return bending_shear(m);
    case 2: return crack_width(m);
    case 3: return reinforcement_stress(m);
    case 4: return fatigue(m);
    case 5: return crack_control(m);
    case 6: return recent_ultimate(m);
    case 7: return recent_service(m);
    default: throw std::out_of_range("envelope set " + std::to_string(k) + " outside 1..7");
  }
}

void EnvelopeSets::clear() {
  for (int k = 1; k <= set_count; ++k)
    for (int m = 1; m <= size(k); ++m) flag(k, m) = 0;
}

}  // namespace vk
