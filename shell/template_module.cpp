#include "shell/template_module.hpp"

namespace vk {

TemplateModule template_module{};

}  // namespace vk
