#include "shell/services.hpp"

#include "records/job.hpp"
#include "shell/hooks.hpp"

namespace vk {

void drawcrown(float size) { shell_hook(picture_hooks().drawcrown, "drawcrown")(size); }
void drawushape(float size) { shell_hook(picture_hooks().drawushape, "drawushape")(size); }
void drawbox(float size) { shell_hook(picture_hooks().drawbox, "drawbox")(size); }
void drawlincr(float size) { shell_hook(picture_hooks().drawlincr, "drawlincr")(size); }

void draw_unit_outline(float size) {
  switch (vesint.unit_type) {
    case 1: drawcrown(size); break;
    case 2: drawushape(size); break;
    case 3: drawbox(size); break;
    case 4: drawlincr(size); break;
    default: break;
  }
}
void drawdata(int listing) { shell_hook(picture_hooks().drawdata, "drawdata")(listing); }

}  // namespace vk
