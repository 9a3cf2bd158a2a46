#include "shell/services.hpp"

#include "records/job.hpp"
#include "shell/hooks.hpp"

namespace vk {

void draw_unit_outline(float size) {
  shell_hook(picture_hooks().draw_unit_outline, "draw_unit_outline")(vesint.unit(), size);
}
void drawdata(int listing) { shell_hook(picture_hooks().drawdata, "drawdata")(listing); }

}  // namespace vk
