// The small choosers of the run commands and the design checks: which
// diagrams a graph shows, which construction stage or AS1597 pressure
// profile is shown, the follow-up menus under a graph, a report page and a
// design sheet, and the shear-check options of the job.  Each fills the row
// table, shows its row panel through the port and turns the row pressed
// (and the ticks and radio states read back) into its results; none keeps
// state of its own between calls.
#pragma once

#include "base/ftext.hpp"

namespace vk {

// Which diagrams a result graph shows: flags in and out (1 shown).
// critical (mark the critical envelope) is offered and read back only when
// the envelope choice is 3.  ok := the number of diagrams ticked after OK,
// 0 after Cancel or closing (the flags then keep their values).
void selectdisplay(int& moment, int& shear, int& ratio, int& axial, int& ok, int choice, int& critical);

// The construction stage to show: stage 1-6 (0 when cancelled) and the
// text naming it.  A chosen stage's five sub-cases become local cases 2-6.
void selectconstr(int& stage, Ftext<40>& extra);
// The rows of the stage chooser as it shows them: row u (1-6) names stage
// u; empty for a stage the job does not have.
Ftext<45> construction_stage_row(int u);
// Stage u as if chosen in the chooser: false (nothing changed) when the
// chooser does not offer it.
bool selectconstr_row(int u, Ftext<40>& extra);

// The AS1597 horizontal pressure profile: ok 1 with local case 14 the
// chosen earth or traffic profile and extra naming it, 0 when cancelled
// (both untouched).  selecthori shows the chooser of a multiple-fill job
// (selecthorim, results/multifill_pressure.hpp) when the job has several
// fill depths, else that of a single depth, selecthoris.
void selecthori(int& ok, Ftext<40>& extra);
void selecthoris(int& ok, Ftext<40>& extra);
// Row r of the job's chooser as if pressed: false (nothing changed) when
// r is not a row it offers (a heading, a row not shown, Cancel).
bool selecthori_row(int r, Ftext<40>& extra);
// The job's chooser's row texts as it shows them (rows 1-23; blank when
// not shown).
Ftext<45> pressure_chooser_row(int r);

// The follow-up menu under a graph (mode 1) or a report page (any other
// mode) of case k: the row pressed, 7 when closed.  Rows: 1 print, 2 new
// set of results (graphs), 3 select new envelope (k 8, 15, 16), 4 and 5
// save at section nodes and at all nodes, 6 exit.  A report page whose
// sections take more than one sheet (`sheets`) offers row 2, "Next sheet".
// mode 1 the graphs' panel; 0 the report's, put where `right` and `top`
// say.
void resrepoption(int k, int& option, int mode, int sheets = 1, bool right = true, float top = 0.0f);

// The follow-up menu under a design sheet of check 1 bending, 2 shear,
// 3 crack width, 4 reinforcement stress, 5 service fatigue, 6 crack
// control, 7 ultimate fatigue of concrete shear: the row pressed, 8 when
// closed.  A sheet whose sections take more than one sheet (`sheets`)
// offers row 7, "Next sheet".
void designoption(int check, int& option, int sheets = 1);

// The shear-check options of the job: the shear code, the AS3600 factor
// option and the AS1597 depth option.  OK stores the set radio rows and
// switches the 0.17 sqrt(f'c) floor off (ok 1); Cancel or closing leaves
// the job as it was (ok 0).
void selectshearcode(int& ok);

}  // namespace vk
