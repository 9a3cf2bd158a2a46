// What every subsystem asks of the application shell, in one include:
// messages and status texts (messages.hpp), the please-wait dialogs and the
// keyboard (wait.hpp), the drawing layer (drawing.hpp), the texts of the
// sheets (sheet_texts.hpp), dimension lines and number labels
// (dimensions.hpp), printing (printing.hpp) and the colour settings
// (colours.hpp); and here the unit outlines and the input data sheet,
// which stand on the pictures' floor above the design checks and are
// reached through its hooks (hooks.hpp).  Each routine forwards to the UI
// port in force (platform/ui_port.hpp), so the same code runs headless,
// under a test script or in a window.
#pragma once

#include "shell/colours.hpp"      // IWYU pragma: export
#include "shell/dimensions.hpp"   // IWYU pragma: export
#include "shell/drawing.hpp"      // IWYU pragma: export
#include "shell/messages.hpp"     // IWYU pragma: export
#include "shell/printing.hpp"     // IWYU pragma: export
#include "shell/sheet_texts.hpp"  // IWYU pragma: export
#include "shell/wait.hpp"         // IWYU pragma: export

namespace vk {

// The outline of the job's unit by its type (vesint.unit(): crown, U,
// box, pin-jointed box; nothing for any other type), size the page length
// of the unit's larger overall dimension, and the input data sheet
// (listing 1 the full sheet, else the dimensions alone).
void draw_unit_outline(float size);
void drawdata(int listing);

}  // namespace vk
