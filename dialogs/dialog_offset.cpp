#include "dialogs/dialog_offset.hpp"

#include "shell/template_module.hpp"

namespace vk {

float dialogoffset(int width) { return 0.5f - static_cast<float>(width) * template_module.dialog_scale; }

}  // namespace vk
