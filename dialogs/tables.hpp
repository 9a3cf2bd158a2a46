// The panel tables every subsystem fills before it shows a panel: the row
// table of the row panels and the item tables of the position panels, and
// the routines that blank or preset them.
//
// A row is a prompt (or label), an answer (or value) and a type code, each
// a blank-padded text; a position-panel item also has a left edge, a top
// and a width in dialog units.  Every panel refills the tables from
// scratch before it runs.
#pragma once

#include <string_view>

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

// The row panels' table.  old_answer keeps the answers as they were before
// a dialog, so that the dialog can tell whether any changed.
struct Cadprs {
  Array1<Ftext<45>, 23> prompt, answer, type, old_answer;
};
extern Cadprs cadprs;

// The position panels' texts: label ("~" = none), value ("1" = ticked) and
// type code of each item; old_value keeps the values before a dialog that
// holds its rows here, as cadprs.old_answer does.
struct Panels {
  Array1<Ftext<45>, 300> label, value, type, old_value;
};
extern Panels panels;
struct PanelsWide {
  Array1<Ftext<85>, 300> label, value, type;
};
extern PanelsWide panelsw;

// The position panels' geometry: left edge, top and width of each item.
struct PanelGeometry {
  Array1<int, 300> x, y, width;
};
extern PanelGeometry panel;
extern PanelGeometry panelw;

// Rows 1..n of a table blanked.
void cadgetst3(Ftext<45>* rows, int n);
void cadgetst3w(Ftext<85>* rows, int n);
// Rows 1..n set to the first character of code followed by blanks.
void cadgetst4(Ftext<45>* rows, int n, std::string_view code);

}  // namespace vk
