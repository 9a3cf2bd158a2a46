// The input data sheet beside the unit on the main screen and on the
// printed input page: identification, design basis, loading options, soil
// and material values, the unit's dimensions and the fill depth, with the
// unit weight and the mass of reinforcement.  It reads the job and the
// frame model and changes nothing in them.
#pragma once

#include "base/ftext.hpp"

namespace vk::pictures {

// listing 1: the full sheet (its soil, material and dimension block at x
// 6.0); any other value: the dimension block alone at x 8.3.
void drawdata(int listing);

// The reinforcement of the unit (kg): the main bars of both faces along
// the frame model's members (a node without bars takes the bars of the
// node before it; the nodes before the first with bars take those) and the
// distribution bars at their spacing over the developed length (none when
// the spacing is not above 0), steel at 77 kN/m3.
void weightcalc(float& mass);

// The description of a vehicle file (a name without a directory is one of
// the vehicle library's); blank, after the reader's message, when it
// cannot be read, and blank for a blank name.
void getvehicledesc(const Ftext<255>& file, Ftext<80>& description);

}  // namespace vk::pictures
