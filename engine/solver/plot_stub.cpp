// Stand-in for the plot links until they exist (delete this file when they
// are built).  Without them the saved state carries no pen strokes.
#include "engine/solver/phases.hpp"

namespace vk::engine {

void plslnk() {}

}  // namespace vk::engine
