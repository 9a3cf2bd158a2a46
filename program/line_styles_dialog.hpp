// The "Line style attributes" command: the 34 line styles as radio
// buttons beside the line-style sample box, and the colour, type and
// thickness choosers of the selected style.
#pragma once

namespace vk {

// Runs until the user leaves the dialog (OK, Escape or its close box).
// The radio buttons and the selected style are kept for the run (style 0
// the first time).
void setpens();
// The choosers of line style i: its colour (a chooser cancelled keeps
// it), its dash type and its thickness (Cancel keeps them).  Each redraws
// the sample box after a change.
void selectpen(int i);
void select_penstyle(int i);
void select_penthickness(int i);

}  // namespace vk
