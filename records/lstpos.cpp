#include "records/lstpos.hpp"

namespace vk {

Lstpos lstpos;

}  // namespace vk
