// The solution phases as the run sequence calls them: order, k0stif,
// frmrhs, solve and bcksub over the pool arrays and record streams that
// the readers fill, and the result arrays the result tables read.
//
// The solution's working arrays live in the pool: the ordering graph and
// degrees, the stiffness store, the member matrices and the load, support
// and end-force rows (load_vectors, support_loads, member_end_forces).  The
// problem's description is taken out of the pool at the ordering (the
// FrameModel).
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/channels.hpp"
#include "engine/control/phases.hpp"
#include "engine/control/services.hpp"
#include "engine/control/zelk.hpp"
#include "engine/records.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/frame_results.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/load_vectors.hpp"
#include "engine/solver/pool_results.hpp"
#include "engine/solver/pool.hpp"
#include "engine/solver/result_run.hpp"
#include "engine/solver/saved_state.hpp"
#include "engine/solver/streams.hpp"
#include "engine/solver/timing.hpp"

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

FrameModel gather_frame_model() {
  FrameModel m;
  m.member_type = one.member_type;
  m.element_type = one.element_type;
  m.dimension = one.dimension;
  m.node_count = one.node_count;
  m.loading_count = one.loading_count;
  m.messages_on = one.messages_on != 0;
  m.debug = intcom.debug() != 0;
  m.coupling_factor = coupling_factor();
  m.print_couplings = iparam("ICOUP", 5) != 0;
  m.dump_store = iparam("S2DUMP", 6) != 0;
  m.dump_ordering = iparam("AMAP", 4) != 0;
  m.print_offsets = iparam("PRTMOD", 6) != 0;
  m.cpu_seconds = [] { return ixscnd(time.at(10)); };
  const int n = one.node_count;
  const int d = one.dof_per_node;
  const int mc = one.member_count;
  for (int i = 1; i <= n; ++i) m.external_node.push_back(mvpoin(cn::node_numbers) ? mvget(cn::node_numbers, 0, i) : i);
  std::vector<i32> words(68);
  for (int k = 1; k <= mc; ++k) {
    mvbkio(cn::member_rows, k, words.data(), 34, mc, 1);
    m.members.push_back(MemberRow::from_words(words.data()));
    m.external_member.push_back(mvpoin(cn::member_external_numbers) ? mvget(cn::member_external_numbers, 0, k) : k);
    m.member_releases.push_back(mvpoin(cn::member_releases) ? static_cast<std::uint32_t>(mvget(cn::member_releases, 0, k)) : 0u);
  }
  if (mc > 0) mvrele(cn::member_rows, 0);
  if (mvpoin(cn::member_eccentricities) != 0) {
    m.member_offsets.assign(static_cast<std::size_t>(mc), std::nullopt);
    for (int k = 1; k <= mc; ++k) {
      if (mvscdf(cn::member_eccentricities, k) == 0) continue;
      MemberOffsets off;
      off.global_axes = mvget(cn::member_eccentricities, k, 1) < 0;
      for (int c = 0; c < 3; ++c) {
        off.a_a[c] = vmget(cn::member_eccentricities, k, 2 + c);
        off.a_b[c] = vmget(cn::member_eccentricities, k, 5 + c);
      }
      m.member_offsets[static_cast<std::size_t>(k - 1)] = off;
    }
  }
  if (mvpoin(cn::member_body_forces) != 0) {
    std::vector<double> row(static_cast<std::size_t>(d));
    for (int k = 1; k <= mc; ++k) {
      mvbkio(cn::member_body_forces, k, row.data(), d, mc, 1);
      std::array<double, 6> b{};
      for (int j = 0; j < d; ++j) b[static_cast<std::size_t>(j)] = row[static_cast<std::size_t>(j)];
      m.member_body_forces.push_back(b);
    }
  }
  if (mvpoin(cn::body_force_vector) != 0)
    for (int k = 1; k <= d * n; ++k) m.body_force_vector.push_back(vmget(cn::body_force_vector, 0, k));
  m.support_codes.assign(static_cast<std::size_t>(n), 0);
  if (mvpoin(cn::support_codes) != 0) {
    std::vector<i32> codes(static_cast<std::size_t>(mvlgt(cn::support_codes, 0)));
    mvbrin(cn::support_codes, 0, codes.data());
    for (int i = 1; i <= n; ++i) m.support_codes[static_cast<std::size_t>(i - 1)] = igtcha(codes.data(), i);
  }
  m.fixed_node_flags.assign(static_cast<std::size_t>(n), 0);
  if (mvpoin(cn::fixed_node_flags) != 0)
    for (int i = 1; i <= n; ++i) m.fixed_node_flags[static_cast<std::size_t>(i - 1)] = mvget(cn::fixed_node_flags, 0, i);
  if (mvpoin(cn::node_axes) != 0) {
    m.node_axes.assign(static_cast<std::size_t>(n), NodeAxes{});
    for (int i = 1; i <= n; ++i) {
      if (mvscdf(cn::node_axes, i) == 0) continue;
      NodeAxes& ax = m.node_axes[static_cast<std::size_t>(i - 1)];
      ax.present = true;
      ax.mask = mvget(cn::node_axes, i, 1) & 63;
      for (int t = 0; t < d * d; ++t) ax.t[static_cast<std::size_t>(t)] = vmget(cn::node_axes, i, 2 + t);
    }
  }
  trw33();
  for (;;) {
    int node = 0;
    int end = 0;
    double values[8] = {};
    tr33(node, values, end);
    if (end != 0) break;
    SpringRecord s;
    s.node = node;
    s.per_unit_area = one.per_unit_area;
    for (int j = 0; j < d; ++j) s.k[static_cast<std::size_t>(j)] = values[j];
    m.springs.push_back(s);
  }
  trw33();
  if (mvpoin(cn::node_couplings) != 0) {
    m.node_couplings.assign(static_cast<std::size_t>(n), {});
    for (int i = 1; i <= n; ++i) {
      if (mvscdf(cn::node_couplings, i) == 0) continue;
      const int len = mvlgt(cn::node_couplings, i);
      for (int k = 1; k <= len; ++k)
        m.node_couplings[static_cast<std::size_t>(i - 1)].push_back(static_cast<std::uint32_t>(mvget(cn::node_couplings, i, k)));
    }
  }
  m.loadings = loading_records45();
  return m;
}

namespace {

// PRINT NODES / PRINT MEMBERS lists of the pool (internal numbers).
std::vector<int> print_list(int h, int count) {
  std::vector<int> list;
  for (int i = 1; i <= count; ++i) list.push_back(mvget(h, 0, i));
  return list;
}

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
  } catch (const AbnormalEnd&) {
    uabnt();
  }
}

}  // namespace

void order() {
  ProblemState& st = problem();
  st = ProblemState{};
  run_kernel([&] {
    st.model = gather_frame_model();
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
  static std::optional<FrameResultArrays> arrays;
  static std::optional<PoolResultArrays> saved;
  if (irstrt.restart_code != 0) {
    // A run on a saved state recomputes nothing.  Besides NEW COMBINATION
    // and NEW ENVELOPE, this holds for a RESTART whose saved solution is
    // complete: the state is only ever saved after the back-substitution
    // (the plot step, the end of a restart run), so its member end forces
    // and reactions are final, and adding the member forces again would
    // double them.  The tables read the saved pool arrays.
    order2.cycles = order2.cycle;
    saved.emplace();
    set_result_arrays(&*saved);
  } else {
    remark("BACK-SUBSTITUTION IN PROGRESS");
    bcksub();
    ProblemState& st = problem();
    arrays.emplace(st.model, st.sol);
    if (mvpoin(cn::node_print_list) != 0)
      arrays->set_node_print_list(print_list(cn::node_print_list, countr.print_list_count[0]));
    if (mvpoin(cn::member_print_list) != 0)
      arrays->set_member_print_list(print_list(cn::member_print_list, countr.print_list_count[1]));
    set_result_arrays(&*arrays,
                      [&st](int m) { return st.model.members[static_cast<std::size_t>(m - 1)].length; });
  }
  if (order2.cycles == order2.cycle) {
    r0sfmt();
    remark("STORING RESULTS");
    result();
  }
}

const FrameSolution& current_solution() { return problem().sol; }

}  // namespace vk::engine
