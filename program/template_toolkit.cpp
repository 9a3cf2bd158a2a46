#include "program/template_toolkit.hpp"

namespace vk {

TemplateToolkit template_toolkit{};

}  // namespace vk
