// The drawing items' pens: the line style (0-33 of the shell's line-style
// table) in which each kind of drawn item is drawn.  Set at start-up from
// the normal defaults file, changed by the drawing-style panel and the
// settings commands, read by every drawing.  And the unit weight the
// outlines compute for the input data sheet.
#pragma once

#include "base/array1.hpp"

namespace vk {

struct Lstpos {
  static constexpr int item_count = 12;
  // The pens the program holds built in (those of the shipped defaults
  // file): each item told apart from the others by colour, type or width
  // in the shipped line-style table.
  static constexpr int builtin_pen[item_count] = {1, 0, 9, 2, 3, 5, 6, 4, 7, 8, 16, 0};
  static constexpr int builtin_long_listing = 1;

  Lstpos() {
    for (int k = 1; k <= item_count; ++k) item_pen(k) = builtin_pen[k - 1];
  }

  // Item 12 is stored and read, never offered.
  Array1<int, item_count> item_pen{};

  // The items by name: the same storage.
  int& outline_pen() { return item_pen(1); }     // "Veskaro outline"
  int& text_pen() { return item_pen(2); }        // "Drawing text"
  int& text_off_pen() { return item_pen(3); }    // "Drawing text (if toggled off)"
  int& node_pen() { return item_pen(4); }        // "Node positions"
  int& moment_pen() { return item_pen(5); }      // "Moment profile"
  int& shear_pen() { return item_pen(6); }       // "Shear profile"
  int& ratio_pen() { return item_pen(7); }       // "Moment/Shear ratios"
  int& axial_pen() { return item_pen(8); }       // "Axial force profile"
  int& highlight_pen() { return item_pen(9); }   // "Highlight"
  int& test_load_pen() { return item_pen(10); }  // "Test loads"
  int& profile_pen() { return item_pen(11); }    // "Horizontal pressure profiles"
  int& spare_pen() { return item_pen(12); }

  // Mass of one unit (tonnes), as the last outline drawn computed it; the
  // input data sheet shows it.
  float unit_weight = 0.0f;
};

extern Lstpos lstpos;

}  // namespace vk
