// The end-of-run plot step: when PARAMS asks for a plot file, the engine
// state is saved into ZELK.PLT for the separate plot program (and for a
// later RESTART or NEW run) and the program ends.
#include "base/fortran.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/solver/phases.hpp"

namespace vk::engine {
namespace {

constexpr int kPlotNodeLimit = 1500;
constexpr int stop_too_many_plot_nodes = 71;
constexpr int stop_plot_file_saved = 72;
constexpr int stop_plot_file_kept = 73;

// PARAMS switches ASPLOT, SYPLOT, XYPLOT and HPPLOT (Y = 1).
bool plot_file_asked() {
  for (int k = 2; k <= 5; ++k)
    if (ccparm.plot_switches[k] == 1) return true;
  return false;
}

}  // namespace

void ulplot() {
  const bool savplt = iparam("SAVPLT", 6) != 0;
  if (!savplt && !plot_file_asked()) return;
  if (one.node_count >= kPlotNodeLimit) {
    remark("CANNOT PLOT STRUCTURE WITH NODES >" + fio::i(kPlotNodeLimit, 5));
    qvendx();
    interact();
    engine_stop("CANNOT PLOT STRUCTURE WITH NODES >" + fio::i(kPlotNodeLimit, 5), stop_too_many_plot_nodes);
  }
  plslnk();
  usavf();
  const char* const saved = " ***** ZELK.PLT SAVED *****";
  remark(saved);
  if (!savplt) {
    qvendx();
    engine_stop(saved, stop_plot_file_saved);
  }
  if (ccparm.plot_switches[4] != 1) {
    qvendx();
    engine_stop(saved, stop_plot_file_kept);
  }
  remark(" ZELKXYPLOT NOT AVAILABLE");
}

}  // namespace vk::engine
