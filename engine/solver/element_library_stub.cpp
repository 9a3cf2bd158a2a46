// Stand-ins for the element libraries until they are built (delete this
// file then).  The element readers refuse every element card today, so no
// deck reaches these; should one, the problem stops with a listing line
// instead of being solved without its elements.
#include <string>

#include "base/fortran.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/frame_model.hpp"

namespace vk::engine {

namespace {

void no_element_library(int element_type, FrameSolution& sol) {
  sol.listing.insert(sol.listing.end(), {"", "", "  ELEMENT STRUCTURE TYPE" + fio::i(element_type, 2) +
                                                    " CANNOT BE ANALYSED: NO ELEMENT LIBRARY IN THIS VERSION"});
  sol.status.push_back(" ** ERROR ** NO ELEMENT LIBRARY");
  sol.job_status = 8;
}

}  // namespace

void k2stif(const FrameModel& model, FrameSolution& sol) { no_element_library(model.element_type, sol); }
void k3stif(const FrameModel& model, FrameSolution& sol) { no_element_library(model.element_type, sol); }

}  // namespace vk::engine
