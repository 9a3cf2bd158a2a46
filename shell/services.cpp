#include "shell/services.hpp"

#include "shell/hooks.hpp"

namespace vk {

void drawcrown(float size) { shell_hook(picture_hooks().drawcrown, "drawcrown")(size); }
void drawushape(float size) { shell_hook(picture_hooks().drawushape, "drawushape")(size); }
void drawbox(float size) { shell_hook(picture_hooks().drawbox, "drawbox")(size); }
void drawlincr(float size) { shell_hook(picture_hooks().drawlincr, "drawlincr")(size); }
void drawdata(int listing) { shell_hook(picture_hooks().drawdata, "drawdata")(listing); }

}  // namespace vk
