// The solution phases as the run sequence calls them: order, k0stif,
// frmrhs, solve and bcksub over the pool arrays and record streams that
// the readers fill, and the result arrays the result tables read.
//
// The solution's working arrays live in the pool: the ordering graph and
// degrees, the stiffness store, the member matrices and the load, support
// and end-force rows (load_vectors, support_loads, member_end_forces).  The
// kernels read the problem where the readers left it, through the
// FrameModel face; only its settings are taken at the ordering.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/runtime/timing.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/load_vectors.hpp"
#include "engine/solver/phases.hpp"
#include "engine/solver/pool_results.hpp"
#include "engine/solver/result_run.hpp"

namespace vk::engine {

namespace {

// Pool codenames the solution phases own.

// The restart position of a finished solution.
constexpr int kSolutionComplete = 99999;

struct ProblemState {
  FrameModel model;
  FrameSolution sol;
};

ProblemState& problem() {
  static ProblemState s;
  return s;
}

// The coupling factor: 1.0E5, or that of the last COUP2 to COUP8 option.
double coupling_factor() {
  double f = 1.0e5;
  for (int k = 1; k <= 20; ++k) {
    const std::string_view s = option_slot(k);
    if (s.find_first_not_of(' ') == std::string_view::npos) break;
    if (s.size() >= 5 && s.substr(0, 4) == "COUP" && s[4] >= '2' && s[4] <= '8' &&
        (s.size() == 5 || s[5] == ' '))
      f = std::pow(10.0, s[4] - '0');
  }
  return f;
}

}  // namespace

FrameModel current_frame_model() {
  FrameModel m;
  m.member_type = one.member_type;
  m.element_type = one.element_type;
  m.dimension = one.dimension;
  m.node_count = one.node_count;
  m.member_total = one.member_count;
  m.element_total = one.element_type != 0 ? one.element_count : 0;
  m.element_row_length = two.element_row_length;
  m.loading_count = one.loading_count;
  m.messages_on = one.messages_on != 0;
  m.debug = intcom.debug() != 0;
  m.coupling_factor = coupling_factor();
  m.print_couplings = iparam("ICOUP", 5) != 0;
  m.dump_store = iparam("S2DUMP", 6) != 0;
  m.dump_ordering = iparam("AMAP", 4) != 0;
  m.print_offsets = iparam("PRTMOD", 6) != 0;
  m.element_forces = iparam("ELMTFC", 6) != 0;
  m.cpu_seconds = [] { return ixscnd(time.at(10)); };
  return m;
}

namespace {

void put_listing(FrameSolution& sol) {
  for (const std::string& line : sol.listing) listing_line(line);
  sol.listing.clear();
  for (const std::string& s : sol.status) remark(s);
  sol.status.clear();
}

template <typename F>
void run_kernel(F&& f) {
  try {
    f();
  } catch (const AbnormalEnd& e) {
    uabnt(e.what());
  }
}

}  // namespace

void order() {
  ProblemState& st = problem();
  st = ProblemState{};
  run_kernel([&] {
    st.model = current_frame_model();
    const bool ok = vk::engine::order(st.model, st.sol);
    put_listing(st.sol);
    if (!ok) {
      qvendx();
      engine_stop("JOB TOO BIG, RUN ABORTED", stop_job_too_big);
    }
    two.submatrix_words = st.sol.ordering.submatrix_words;
    max.w[0] = st.sol.ordering.max.max_row_blocks;
    max.w[1] = st.sol.ordering.max.max_active_blocks;
    max.w[2] = st.sol.ordering.max.max_active_words;
    max.w[3] = st.sol.ordering.max.max_row_words;
  });
}

void k0stif() {
  ProblemState& st = problem();
  run_kernel([&] {
    vk::engine::k0stif(st.model, st.sol);
    put_listing(st.sol);
    if (!st.sol.stop_text.empty()) {
      qvendx();
      engine_stop(st.sol.stop_text);
    }
    if (st.sol.job_status != 0) one.job_status = st.sol.job_status;
  });
}

void frmrhs() {
  ProblemState& st = problem();
  run_kernel([&] {
    vk::engine::frmrhs(st.model, st.sol);
    put_listing(st.sol);
  });
}

void solve() {
  if (irstrt.restart_code != 0) {
    // A RESTART run goes on from the state an earlier run saved.
    irstrt.restart_position = 1;
    urload();
    if (irstrt.restart_position == kSolutionComplete) return;
    // Nothing saves the state in the middle of an elimination (the sense
    // switches are off), so a saved position short of the end means the
    // problem was saved before its stiffness was formed: there is no
    // elimination to go on with.
    displa(" NODES PROCESSED IN LAST RUN =", 30, irstrt.restart_position - 1);
    const char* const why = "ZELK.PLT HOLDS NO COMPLETE SOLUTION TO RESTART FROM";
    listing_line(std::string("0 ") + why);
    remark(why);
    qvendx();
    engine_stop(why);
  }
  ProblemState& st = problem();
  run_kernel([&] {
    irstrt.restart_position = 1;
    vk::engine::solve(st.model, st.sol);
    put_listing(st.sol);
    if (st.sol.job_status != 0) {
      one.job_status = st.sol.job_status;
      return;
    }
    irstrt.restart_position = kSolutionComplete;
    uptime(5);
  });
}

void bcksub() {
  ProblemState& st = problem();
  run_kernel([&] { vk::engine::bcksub(st.model, st.sol); });
}

// Back-substitution driver: member end forces and reactions of the basic
// loadings, then, after the last cycle, the result tables.
void bksubr() {
  // The arrays stay registered after this call: between second-order cycles
  // the cycle step reads the target's displacements through them.  The next
  // problem's back-substitution registers them afresh.
  static std::optional<PoolResultArrays> arrays;
  if (irstrt.restart_code != 0) {
    // A run on a saved state recomputes nothing.  Besides NEW COMBINATION
    // and NEW ENVELOPE, this holds for a RESTART whose saved solution is
    // complete: the state is only ever saved after the back-substitution
    // (the plot step, the end of a restart run), so its member end forces
    // and reactions are final, and adding the member forces again would
    // double them.  The tables read the saved pool arrays.
    order2.cycles = order2.cycle;
    arrays.emplace();
    set_result_arrays(&*arrays);
  } else {
    remark("BACK-SUBSTITUTION IN PROGRESS");
    bcksub();
    ProblemState& st = problem();
    arrays.emplace();
    set_result_arrays(&*arrays, [&st](int m) { return st.model.member(m).length; });
  }
  if (order2.cycles == order2.cycle) {
    r0sfmt();
    remark("STORING RESULTS");
    result();
    r4summ();
  }
}

const FrameSolution& current_solution() { return problem().sol; }

}  // namespace vk::engine
