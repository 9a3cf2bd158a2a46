// Which AS1597 horizontal pressure profile goes into local case 14 when a
// multiple-fill-depth run is shown: the earth profiles (in service and
// each construction layer) and the traffic profiles of each vehicle, all
// captioned with the run's fill range.  The profiles' results were formed
// over every fill depth of the run (qvdatas.earth_cases, traffic_cases).
#pragma once

#include "base/ftext.hpp"

namespace vk {

// "Select AS1597 earth pressure option": done := 1 with local case 14 the
// chosen profile's results and caption := "Earth : " or "Traffic : " and
// the row's text; done := 0, case 14 and caption untouched, on Cancel or
// closing.
void selecthorim(int& done, Ftext<40>& caption);
// Row r as if pressed: false (nothing changed) when r is not a profile
// the chooser offers (a heading, a row not shown, Cancel).
bool selecthorim_row(int r, Ftext<40>& caption);
// The chooser's row texts as it shows them (rows 1-23; blank when not
// shown).
Ftext<45> multifill_pressure_row(int r);

// The caption of construction layer L of n: "Construction layer zero fill"
// for layer 1, else the fill over the layer at the first three and the
// last fill depth of the run, as "Const. Lay 2 ( 0.5; 1.0; 1.5; ... 2.5)".
void assemcon(Ftext<45>& caption, int L, int n);

}  // namespace vk
