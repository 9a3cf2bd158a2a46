// The small services of the program's dialogs: the text colour of a colour
// code, the dialog brush every dialog stands on, and the four-option
// choice.  (The left edge that centres a dialog is dialog_offset.hpp's.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui_port.hpp"

namespace vk {

// The colour of a colour code (its first three characters): "999" or
// blanks give the user's dialog text colour; three digits give red, green
// and blue at 255 x d / 2 each (0, 127, 255, higher digits 255); anything
// else gives black.  An RGB value, red in the low byte.
std::uint32_t igetstandardcolour(std::string_view code);

// An item dialog's frame: title, left edge, top (dialog units), width and
// the dialog brush behind it.
ItemDialogCall dialog_frame(std::string_view title, float x, int y, int width);

// The four options as buttons one below the other: the number (1 to 4) of
// the button pressed, 4 for Enter, 0 when the dialog is closed.
int dialog4option(std::span<const std::string> options, UiPort& port = ui());

}  // namespace vk
