// What every subsystem asks of the application shell, in one include:
// messages and status texts (messages.hpp), the please-wait dialogs and the
// keyboard (wait.hpp), the drawing layer's brackets and pens (drawing.hpp),
// printing (printing.hpp) and the colour settings (colours.hpp); and here the
// unit outlines and the sheet texts the job and design layers draw.  Each
// routine forwards to the UI port in force (platform/ui_port.hpp), so the
// same code runs headless, under a test script or in a window.
#pragma once

#include <string_view>

#include "shell/colours.hpp"    // IWYU pragma: export
#include "shell/drawing.hpp"    // IWYU pragma: export
#include "shell/messages.hpp"   // IWYU pragma: export
#include "shell/printing.hpp"   // IWYU pragma: export
#include "shell/wait.hpp"       // IWYU pragma: export

namespace vk {

// The unit outlines and the data sheet the job layer draws on the main
// picture (recorded drawing calls).
void drawcrown(float size);
void drawushape(float size);
void drawbox(float size);
void drawlincr(float size);
void drawdata(int listing);

// Texts on the drawing page (10.5 wide, 8.5 high; text line k lies at
// y = 8.5 - 0.3 k), 10 pt, angle 0, in the text pen or the highlight pen
// (a value at or beyond its limit).  The caller passes the text as it is to
// be drawn (its first n characters).
inline constexpr int text_pen = 1;
inline constexpr int highlight_pen = 2;
// The y of text line k.
float text_line_y(int line);
void placetext(std::string_view text, float x, int line);
void placetexty(std::string_view text, float x, float y);
void placetextyh(std::string_view text, float x, float y);
// Label and value joined into one text, on text line k.
void twotext(std::string_view label, std::string_view value, float x, int line);
void twotexth(std::string_view label, std::string_view value, float x, int line, int pen);

}  // namespace vk
