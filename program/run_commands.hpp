// The Analysis menu's run commands: a result graph or a report page of a
// local load case, of an AS1597 pressure profile, of an envelope or of a
// construction stage, each after the whole analysis road, with its
// follow-up menu until the user leaves; and the engine's listing shown as
// text.
#pragma once

namespace vk {

// Graphs > case k (1-25): the road, the envelope or profile chosen (15,
// 16, 14, 8), the diagrams chosen, the graph on the main window, and its
// menu: print, new diagrams, new envelope, save report.csv at the design
// sections or at every point, Exit.
void results(int k);
// Reports > case k: the same with the report page in place of the graph.
void reports(int k);
// Display detailed results: the model and the engine run once, the
// listing in the window "Veskaro analysis results" until the panel's OK.
void displayoutput();

// What the graphs show, kept from one Results command to the next: the
// moments, the shears, the moment/(shear d) ratios, the axial forces and,
// for an envelope of envelopes, the critical envelope (1 shown).
struct DisplaySelections {
  int moment = 1, shear = 1, ratio = 0, axial = 0, critical = 0;
};
DisplaySelections& display_selections();

}  // namespace vk
