// The left edge that centres a dialog in the main window.
#pragma once

namespace vk {

// 0.5 - width x template_module.dialog_scale: the left edge, as a portion
// of the main window's width, of a dialog `width` dialog units wide.
float dialogoffset(int width);

}  // namespace vk
