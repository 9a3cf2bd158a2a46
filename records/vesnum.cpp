#include "records/getpre.hpp"
#include "records/vesnum.hpp"

namespace vk {

Vesnum vesnum;
Getpre getpre;

}  // namespace vk
