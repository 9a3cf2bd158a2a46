#include "design/report/header_texts.hpp"

#include <cstdlib>

#include "base/text.hpp"
#include "records/job.hpp"

namespace vk {

std::string design_standard_header(int standard) {
  switch (standard) {
    case 1: return "A.B.D.C.";
    case 2: return "AS1597.2";
    default: return "Own Code";
  }
}

std::string design_type_header(int type, std::string_view other) {
  switch (std::abs(type)) {
    case 1: return "SINGLE";
    case 2: return "EXTERNAL";
    case 3: return "INTERNAL";
    case 4: return "ALL";
    default: return std::string(other);
  }
}

std::string analysis_type_header() { return padded(vesint.serviceability == 0 ? "Ultimate" : "Serviceability", 14); }

}  // namespace vk
