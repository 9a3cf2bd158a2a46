// The solver's phases that the run sequence calls, under their own names.
//
// Each is defined by the module that owns it.  Until a module exists its
// phase is a stub in a file named *_stub.cpp in engine/solver/; whoever
// builds the real routine deletes that stub file.  Reading and validating a
// problem (valid) is the input language's, in engine/control/valid.hpp.
#pragma once

namespace vk::engine {

void order();    // node ordering
void k0stif();   // element and member stiffness
void frmrhs();   // load vectors
void solve();    // equation solution (times phase 5 itself)
void bksubr();   // back-substitution and result printing
void resust();   // prepare the next second-order cycle
void plslnk();   // printer plot links
void ulplot();   // plot-file step at the end of a run

}  // namespace vk::engine
