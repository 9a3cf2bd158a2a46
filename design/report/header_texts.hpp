// The design standard, the type of design and the analysis type as the
// headers of the report files, the envelope descriptions file, the sheets
// and the export show them.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// "A.B.D.C.", "AS1597.2", or "Own Code" for any other standard (the
// user's own).
std::string design_standard_header(int standard);
// "SINGLE", "EXTERNAL", "INTERNAL", "ALL" by |type| 1-4; `other` for any
// other value.
std::string design_type_header(int type, std::string_view other);

// The job's analysis type in 14 characters: "Ultimate" (flag 0) or
// "Serviceability".
std::string analysis_type_header();

}  // namespace vk
