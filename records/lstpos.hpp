// The drawing items' line styles and the unit weight the outlines compute.
//
// Every kind of drawn item (the outline, texts, nodes, each result
// diagram, highlights, test loads, pressure profiles) is drawn in the line
// style (0-33, template_module's pens) its item pen names.  The twelve
// pens are one array, item_pen(1..12); the accessors name its elements.
// The pens start as the built-in set (the one the shipped defaults file
// holds) until a defaults file is read.
#pragma once

#include <type_traits>

#include "base/array1.hpp"

namespace vk {

struct Lstpos {
  Array1<int, 12> item_pen = built_in_pens();
  // Mass of one unit (tonnes), as the last outline drawn computed it; the
  // input data sheet shows it.
  float unit_weight = 0.0f;

  int& outline_pen() { return item_pen(1); }
  int& text_pen() { return item_pen(2); }
  int& text_off_pen() { return item_pen(3); }
  int& node_pen() { return item_pen(4); }
  int& moment_pen() { return item_pen(5); }
  int& shear_pen() { return item_pen(6); }
  int& ratio_pen() { return item_pen(7); }
  int& axial_pen() { return item_pen(8); }
  int& highlight_pen() { return item_pen(9); }
  int& test_load_pen() { return item_pen(10); }
  int& profile_pen() { return item_pen(11); }
  int& spare_pen() { return item_pen(12); }
  int outline_pen() const { return item_pen(1); }
  int text_pen() const { return item_pen(2); }
  int text_off_pen() const { return item_pen(3); }
  int node_pen() const { return item_pen(4); }
  int moment_pen() const { return item_pen(5); }
  int shear_pen() const { return item_pen(6); }
  int ratio_pen() const { return item_pen(7); }
  int axial_pen() const { return item_pen(8); }
  int highlight_pen() const { return item_pen(9); }
  int test_load_pen() const { return item_pen(10); }
  int profile_pen() const { return item_pen(11); }
  int spare_pen() const { return item_pen(12); }

  // Outline black 2 px, texts black, switched-off texts grey, nodes navy,
  // moment red, shear green, ratio magenta, axial blue, highlight orange,
  // test loads teal, profiles red dashed (styles of the shipped
  // vesprint.def).
  static Array1<int, 12> built_in_pens() {
    Array1<int, 12> p;
    const int pens[12] = {1, 0, 9, 2, 3, 4, 6, 5, 7, 8, 10, 0};
    for (int k = 1; k <= 12; ++k) p(k) = pens[k - 1];
    return p;
  }
};
static_assert(std::is_trivially_copyable_v<Lstpos>);

extern Lstpos lstpos;

}  // namespace vk
