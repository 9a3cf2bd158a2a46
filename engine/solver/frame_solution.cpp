/*
 * Carries a frame problem from node ordering to member end forces and reactions. solve_frame runs
 * the phases in turn: order gives the nodes their positions and makes the block store, k0stif
 * fills the store and the per-member arrays, frmrhs and solve leave displacements in the load
 * rows, and bcksub turns those into forces. The phases share the FrameSolution and the pool arrays
 * behind it, so a later one relies on what earlier ones left there. Load rows are addressed by
 * elimination position, support rows by node, end-force rows by member.
 */
#include "engine/solver/frame_solution.hpp"

#include <algorithm>
#include <cstring>

#include "base/fortran.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/load_vectors.hpp"
#include "engine/solver/matrix.hpp"

namespace vk::engine {

namespace {

// Length of one triangle with its diagonal: for d = 3 the order is 6 and the length 6 * 7 / 2 =
// 21, for d = 6 it is 78. Lengths given to mvdfsd count 32-bit words, hence the doubling there.
int packed_member_length(int d) { return 2 * d * (2 * d + 1) / 2; }

}  // namespace

// Must run before matrices are read or written, since the member count and d are kept here.
// Erasing keeps an earlier problem's matrices from being taken for this one's. unreleased_matrices
// is defined only on its first use, so a reader must test for the array before asking for a
// secondary.
void MemberStore::reset(int members, int d) {
  members_ = members;
  d_ = d;
  mveras(stiffness_rows, 0);
  mveras(transforms, 0);
  mveras(unreleased_matrices, 0);
  if (members == 0) return;
  mvdfbk(stiffness_rows, packed_member_length(d), members);
  mvdef0(transforms, members, 0);
}

void MemberStore::release() const {
  mvrele(stiffness_rows, 0);
  mvrele(transforms, 0);
  mvrele(unreleased_matrices, 0);
  mvrele(cn::member_eccentricities, 0);
}

// The packed row is read into the front of k and expanded there in place, so k needs room for all
// (2d)^2 values: 36 for d = 3, though only 21 are read.
void MemberStore::read_stiffness(int m, double* k) const {
  mvbkio(stiffness_rows, -m, k, packed_member_length(d_), members_, 1);
  matupk(k, 2 * d_);
}

void MemberStore::write_stiffness(int m, const double* k) const {
  double packed[144];
  std::copy(k, k + 4 * d_ * d_, packed);
  matpk(packed, 2 * d_);
  mvbkio(stiffness_rows, -m, packed, packed_member_length(d_), members_, 2);
}

bool MemberStore::transform(int m, double* td) const {
  if (mvpoin(transforms) == 0 || mvscdf(transforms, m) == 0) return false;
  mvbrin(transforms, m, reinterpret_cast<i32*>(td));
  mvrele(transforms, m);
  return true;
}

bool MemberStore::unreleased(int m, double* k) const {
  if (mvpoin(unreleased_matrices) == 0 || mvscdf(unreleased_matrices, m) == 0) return false;
  mvbrin(unreleased_matrices, m, reinterpret_cast<i32*>(k));
  mvrele(unreleased_matrices, m);
  matupk(k, 2 * d_);
  return true;
}

void MemberStore::set_transform(int m, const double* td) const {
  mvdfsd(transforms, m, reinterpret_cast<const i32*>(td), 2 * d_ * d_);
}

void MemberStore::set_unreleased(int m, const double* k) const {
  double packed[144];
  std::copy(k, k + 4 * d_ * d_, packed);
  matpk(packed, 2 * d_);
  if (mvpoin(unreleased_matrices) == 0) mvdef0(unreleased_matrices, members_, 0);
  mvdfsd(unreleased_matrices, m, reinterpret_cast<const i32*>(packed), 2 * packed_member_length(d_));
}

// The transfers are meaningful only after set_offsets has run for member m. With d = 3, dd is 9,
// so T(a_A) starts at word 14 and T(a_B) at word 14 + 18 = 32 (0-based).
bool MemberStore::offset_transfers(int m, double* t_a, double* t_b) const {
  const int h = cn::member_eccentricities;
  if (mvpoin(h) == 0 || mvscdf(h, m) == 0) return false;
  // Words 1 and 2 the flag, then a_A, a_B (values 2 to 7), then T(a_A)
  // and T(a_B) from value 8.
  std::vector<i32> w(static_cast<std::size_t>(mvlgt(h, m)));
  mvbrin(h, m, w.data());
  const std::size_t dd = static_cast<std::size_t>(d_ * d_);
  std::memcpy(t_a, &w[14], sizeof(double) * dd);
  std::memcpy(t_b, &w[14 + 2 * dd], sizeof(double) * dd);
  return true;
}

void MemberStore::set_offsets(int m, const MemberOffsets& global, const double* t_a, const double* t_b) const {
  const int h = cn::member_eccentricities;
  std::vector<i32> w(static_cast<std::size_t>(mvlgt(h, m)));
  const std::size_t dd = static_cast<std::size_t>(d_ * d_);
  // Two d x d transfers at two words a value follow the 14 leading words: 50 words for d = 3, 158
  // for d = 6. The test comes before the copying, which would otherwise run past w.
  if (w.size() < 14 + 4 * dd) throw AbnormalEnd("member offsets without room for their transfers");
  mvbrin(h, m, w.data());
  w[0] = -1;
  std::memcpy(&w[2], global.a_a, sizeof global.a_a);
  std::memcpy(&w[8], global.a_b, sizeof global.a_b);
  std::memcpy(&w[14], t_a, sizeof(double) * dd);
  std::memcpy(&w[14 + 2 * dd], t_b, sizeof(double) * dd);
  vmsend(h, m, w.data());
}

void FrameSolution::read_load_row(int position, double* row) const {
  mvbkio(load_vectors_codename, -position, row, load_row_length, store.positions(), 1);
}

void FrameSolution::write_load_row(int position, const double* row) const {
  mvbkio(load_vectors_codename, -position, const_cast<double*>(row), load_row_length, store.positions(), 2);
}

// The load rows hold displacements only once solve has run, and they lie by elimination position,
// so the node is mapped first. Each call reads a whole row; with d = 3, loading 2 and freedom 1
// pick value 3 (0-based).
double FrameSolution::displacement(int node, int l, int j) const {
  const int p = ordering.node_position[static_cast<std::size_t>(node - 1)];
  const int d = store.dof();
  std::vector<double> row(static_cast<std::size_t>(load_row_length));
  read_load_row(p, row.data());
  return dense::ColMajor{row.data(), d}(j - 1, l - 1);
}

double FrameSolution::end_force(int member, int l, int c) const {
  const int d = store.dof();
  const int nl = load_row_length / d;
  std::vector<double> row(static_cast<std::size_t>(2 * d * nl + 2));
  read_end_force_row(member, row.data());
  // Two words of end nodes, then a column of 2d end forces per loading.
  return dense::ColMajor{row.data() + 2, 2 * d}(c - 1, l - 1);
}

double FrameSolution::reaction(int node, int l, int j) const {
  const int d = store.dof();
  std::vector<double> row(static_cast<std::size_t>(load_row_length));
  read_support_row(node, row.data());
  return dense::ColMajor{row.data(), d}(j - 1, l - 1);
}

void FrameSolution::read_support_row(int node, double* row) const {
  mvbkio(support_loads_codename, -node, row, load_row_length, store.positions(), 1);
}

void FrameSolution::write_support_row(int node, const double* row) const {
  mvbkio(support_loads_codename, -node, const_cast<double*>(row), load_row_length, store.positions(), 2);
}

void FrameSolution::read_end_force_row(int member, double* row) const {
  mvbkio(member_end_forces_codename, -member, row, 2 * load_row_length + 2, member_rows, 1);
}

void FrameSolution::write_end_force_row(int member, const double* row) const {
  mvbkio(member_end_forces_codename, -member, const_cast<double*>(row), 2 * load_row_length + 2, member_rows, 2);
}

bool order(const FrameModel& model, FrameSolution& sol) {
  const int n = model.node_count;
  if (n > max_ordering_nodes) {
    sol.listing.insert(sol.listing.end(),
                       {"", "", "  MORE THAN" + fio::i(max_ordering_nodes, 6) + " NODES FOR THE NODE ORDERING",
                        "  JOB TOO BIG, RUN ABORTED"});
    sol.stop_code = stop_job_too_big;
    return false;
  }
  // Nodes flagged fixed are left out of the graph: they are dropped from
  // each incidence here, which sets the same bits as leaving them out of
  // every row.
  NodeGraph graph(n, {});
  auto map = [&](int a, int b) {
    int ends[2];
    int count = 0;
    if (!model.fixed(a)) ends[count++] = a;
    if (!model.fixed(b)) ends[count++] = b;
    graph.o1smap(ends, count);
  };
  for (int m = 1; m <= model.member_count(); ++m) {
    const auto [a, b] = model.member_ends(m);
    map(a, b);
  }
  for (int e = 1; e <= model.element_total; ++e) {
    const ElementRow row = model.element(e);
    int nodes[20];
    int count = 0;
    for (int i = 0; i < row.nn && i < 20; ++i)
      if (row.nodes[i] >= 1 && !model.fixed(row.nodes[i])) nodes[count++] = row.nodes[i];
    graph.o1smap(nodes, count);
  }
  if (model.has_couplings())
    for (int i = 1; i <= n; ++i) {
      const int count = model.coupling_count(i);
      for (int e = 1; e <= count; ++e) {
        const std::uint32_t w = model.coupling(i, e);
        // A zero word ends the list early. Otherwise the low 26 bits are the other node's number;
        // the bits above them play no part in the ordering.
        if (w == 0) break;
        map(i, static_cast<int>(w & 0x3FFFFFFu));
      }
    }
  sol.ordering = order_graph(graph, model.dof(), model.dump_ordering);
  if (!sol.ordering.ok) {
    sol.listing.insert(sol.listing.end(), sol.ordering.listing.begin(), sol.ordering.listing.end());
    sol.stop_code = stop_job_too_big;
    return false;
  }
  model.release();
  sol.store = BlockStore(n, model.dof());
  return true;
}

namespace {

// The rigid-offset trace (option PRTMOD): a label line, then the matrix
// row by row.
void trace_matrix(std::vector<std::string>& out, const std::string& label, const double* a, int rows, int cols) {
  if (!label.empty()) out.push_back(label);
  const dense::ColMajor am{a, rows};
  for (int r = 0; r < rows; ++r) {
    std::string line = "  ";
    for (int c = 0; c < cols; ++c) line += fio::e(am(r, c), 13, 5);
    out.push_back(line);
  }
}

}  // namespace

// Each member's matrix is built, its transform and unreleased matrix are stored when present,
// offsets are worked in, and the result is stored and added to the block store. The first unstable
// member ends the loop with job status 8; later members then have no rows, so the store must not
// be solved.
void k1stif(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int n2 = 2 * d;
  const int count = model.member_count();
  MemberStore& ms = sol.members;
  ms.reset(count, d);
  const bool axes = model.has_node_axes();
  for (int m = 1; m <= count; ++m) {
    const MemberRow row = model.member(m);
    MemberMatrices mm = k1stek(row, model.release_word(m), model.member_type, model.dimension);
    if (mm.unstable) {
      sol.listing.insert(sol.listing.end(), {"", "", "  MEMBER NUMBER" + fio::i(model.external_member(m), 5) + " UNSTABLE",
                                             "", "  TOO MANY RELEASES"});
      sol.job_status = 8;
      return;
    }
    if (mm.rotated) ms.set_transform(m, mm.td.data());
    if (mm.has_unreleased) ms.set_unreleased(m, mm.k_unreleased.data());
    MemberOffsets off;
    if (model.offsets(m, off)) {
      std::array<MatD, 2> t{};
      if (model.print_offsets) {
        sol.listing.push_back("  IEC,EC " + fio::i(model.external_member(m), 6) + fio::i(off.global_axes ? -1 : 1, 4));
        trace_matrix(sol.listing, "  EK", mm.k.data(), n2, n2);
      }
      // Kept because off is in global axes once k1mecc has run; DIRTNC is printed only for offsets
      // that came in member axes.
      const bool given_global = off.global_axes;
      k1mecc(mm.k.data(), model.member_type, off.global_axes, off.a_a, off.a_b,
             k1tran(row, model.member_type, model.dimension), t[0], t[1]);
      // The offsets go back in global axes, with both transfers.
      ms.set_offsets(m, off, t[0].data(), t[1].data());
      if (model.print_offsets) {
        if (!given_global) {
          const double a[6] = {off.a_a[0], off.a_a[1], off.a_a[2], off.a_b[0], off.a_b[1], off.a_b[2]};
          trace_matrix(sol.listing, "  DIRTNC", a, 3, 2);
        }
        trace_matrix(sol.listing, "  TL", t[0].data(), d, d);
        trace_matrix(sol.listing, "", t[1].data(), d, d);
        trace_matrix(sol.listing, " MEK", mm.k.data(), n2, n2);
      }
    }
    const int nodes[2] = {row.node_a, row.node_b};
    Mat2D packed = mm.k;
    dense::mirror_lower(n2, packed.data(), n2);
    // bcksub multiplies this row by global displacements, so it must be written while the copy is
    // still in global axes. Only afterwards may k0supe change the copy for nodes with their own
    // axes.
    ms.write_stiffness(m, packed.data());
    if (!axes) {
      k0put(sol.store, mm.k.data(), nodes, 2, sol.ordering.node_position);
    } else {
      k0supe(nodes, 2, d, packed.data());
      k0put(sol.store, packed.data(), nodes, 2, sol.ordering.node_position);
    }
  }
}

// The diagonal is defined before any matrix is added. Elements are skipped after an unstable
// member, but the releases at the end run in either case, so the arrays are let go even when
// solve_frame then stops.
void k0stif(const FrameModel& model, FrameSolution& sol) {
  sol.store.define_diagonal();
  if (model.member_type != 0) k1stif(model, sol);
  if (model.element_type != 0 && sol.job_status != 8) {
    if (model.element_type == 5) k3stif(model, sol);
    else k2stif(model, sol);
  }
  sol.store.release();
  sol.members.release();
  model.release();
}

void springset(const FrameModel& model, std::vector<bool>& springs) {
  springs.assign(static_cast<std::size_t>(model.node_count), false);
  model.each_spring([&](const SpringRecord& s) { springs[static_cast<std::size_t>(s.node - 1)] = true; });
}

namespace {

// A free direction of a supported node carries no reaction: what the
// members and elements bring to it there is the load applied along it, and
// listing that as a reaction would leave the reactions' sum short of the
// loads.  A node with its own axes is freed along its free local axes; a
// spring node keeps its spring forces (its free directions had the applied
// loads taken off).
void clear_free_directions(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int nl = model.loading_count;
  std::vector<double> sr(static_cast<std::size_t>(sol.load_row_length));
  NodeAxes ax;
  double local[6];
  for (int i = 1; i <= model.node_count; ++i) {
    if (sol.springs[static_cast<std::size_t>(i - 1)]) continue;
    const int code = model.support_code(i) & 63;
    const bool axes = model.node_axes(i, ax);
    if (code == 0 && !axes) continue;  // no support
    if (code != 0 && axes) continue;   // restrained both globally and along its axes: left as it stands
    sol.read_support_row(i, sr.data());
    for (int l = 0; l < nl; ++l) {
      double* col = &sr[static_cast<std::size_t>(l * d)];
      if (!axes) {
        for (int j = 1; j <= d; ++j)
          if (!code_restrains(code, j)) col[j - 1] = 0.0;
        continue;
      }
      // T takes the reaction into the node's own axes, the free parts are cleared there, and the
      // transpose brings the rest back. A global force of 10 at 45 degrees to two local axes has
      // parts of size 7.07; with one axis free, 7.07 along the other remains.
      matmul(d, d, 1, ax.t.data(), d, col, d, local, d, 2);
      for (int j = 1; j <= d; ++j)
        if (!code_restrains(ax.mask, j)) local[j - 1] = 0.0;
      mattmu(d, d, 1, ax.t.data(), d, local, d, col, d);
    }
    sol.write_support_row(i, sr.data());
  }
}

}  // namespace

// Support and end-force rows are read, added to and written back, so a second run over the same
// rows would count everything twice. Spring nodes lose their applied loads first, members then add
// K u, elements follow, and clear_free_directions comes last, when the sums are complete.
void bcksub(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int nl = model.loading_count;
  const int n2 = 2 * d;
  const int ldl = sol.load_row_length;
  springset(model, sol.springs);
  std::vector<double> sr(static_cast<std::size_t>(ldl));
  std::vector<double> ef(static_cast<std::size_t>(2 * ldl + 2));
  const int h_applied = FrameSolution::applied_nodal_loads_codename;
  std::vector<double> applied(static_cast<std::size_t>(ldl));
  // Load, support and displacement rows hold a column of d values per loading.
  const dense::ColMajor srv{sr.data(), d}, appliedv{applied.data(), d};
  for (int i = 1; i <= model.node_count; ++i) {
    if (!sol.springs[static_cast<std::size_t>(i - 1)] || mvpoin(h_applied) == 0 || mvscdf(h_applied, i) == 0) continue;
    mvbrin(h_applied, i, reinterpret_cast<i32*>(applied.data()));
    mvrele(h_applied, i);
    // The load on a restrained freedom already went to the supports.
    const int code = model.support_code(i);
    sol.read_support_row(i, sr.data());
    for (int l = 0; l < nl; ++l)
      for (int j = 1; j <= d; ++j) {
        if (code_restrains(code, j)) continue;
        // On a free freedom the applied load is shared between members and spring, so taking it
        // off the members' sum leaves the spring's part: with 100 applied and 70 carried by the
        // members, -30 remains.
        srv(j - 1, l) -= appliedv(j - 1, l);
      }
    sol.write_support_row(i, sr.data());
  }
  std::vector<double> u(static_cast<std::size_t>(n2) * nl);
  std::vector<double> p(static_cast<std::size_t>(n2) * nl);
  Mat2D k{};
  MatD td{};
  std::array<MatD, 2> t_ends{};
  std::vector<double> x(static_cast<std::size_t>(ldl));
  // The member's end values: a column of 2d per loading.
  const dense::ColMajor uv{u.data(), n2}, pv{p.data(), n2}, xv{x.data(), d};
  for (int m = 1; m <= model.member_count(); ++m) {
    const MemberRow row = model.member(m);
    const int ends[2] = {row.node_a, row.node_b};
    for (int e = 0; e < 2; ++e) {
      const int pos = sol.ordering.node_position[static_cast<std::size_t>(ends[e] - 1)];
      sol.read_load_row(pos, x.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) uv(e * d + j, l) = xv(j, l);
    }
    sol.members.read_stiffness(m, k.data());
    matmul(n2, n2, nl, k.data(), n2, u.data(), n2, p.data(), n2, 2);
    // The support rows take p now, while it is still the action at the nodes in global axes; the
    // offset transfer and the rotation below overwrite it with member-end values.
    for (int e = 0; e < 2; ++e) {
      sol.read_support_row(ends[e], sr.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) srv(j, l) += pv(e * d + j, l);
      sol.write_support_row(ends[e], sr.data());
    }
    double tmp[6];
    if (sol.members.offset_transfers(m, t_ends[0].data(), t_ends[1].data())) {
      // Node actions back to the member ends: the transfer of the opposite
      // offset, T(-a) = T(a)^-1.
      for (int e = 0; e < 2; ++e) {
        const dense::ColMajor tm{t_ends[static_cast<std::size_t>(e)].data(), d};
        for (int l = 0; l < nl; ++l) {
          double* col = &pv(e * d, l);
          for (int i = 0; i < d; ++i) {
            double s = 0.0;
            // Negating the off-diagonal terms inverts T only because its diagonal is ones and its
            // off-diagonal part squares to zero: rows (1, 0), (2, 1) times rows (1, 0), (-2, 1)
            // give the unit matrix. tmp is needed because each sum reads all of col.
            for (int k = 0; k < d; ++k) s += (i == k ? tm(i, k) : -tm(i, k)) * col[k];
            tmp[i] = s;
          }
          for (int i = 0; i < d; ++i) col[i] = tmp[i];
        }
      }
    }
    if (sol.members.transform(m, td.data())) {
      const double* t = td.data();
      // Each column of 2d splits into its two ends, giving 2 nl blocks of d values: with d = 3,
      // block c = 3 starts at value 9 (0-based), which is end B of the second loading.
      for (int c = 0; c < 2 * nl; ++c) {
        double* col = p.data() + static_cast<std::size_t>(c * d);
        matmul(d, d, 1, t, d, col, d, tmp, d, 2);
        for (int i = 0; i < d; ++i) col[i] = tmp[i];
      }
    }
    sol.read_end_force_row(m, ef.data());
    // Values 1 and 2: the end nodes as integers in their first words.
    for (int e = 0; e < 2; ++e) {
      const i32 words[2] = {ends[e], 0};
      std::memcpy(&ef[static_cast<std::size_t>(e)], words, sizeof(double));
    }
    for (int q = 0; q < n2 * nl; ++q) ef[static_cast<std::size_t>(2 + q)] += p[static_cast<std::size_t>(q)];
    sol.write_end_force_row(m, ef.data());
  }
  if (model.element_total > 0) element_results(model, sol);
  clear_free_directions(model, sol);
  mvrele(FrameSolution::load_vectors_codename, 0);
  mvrele(FrameSolution::support_loads_codename, 0);
  mvrele(FrameSolution::member_end_forces_codename, 0);
  mvrele(h_applied, 0);
  model.release();
}

// When order returns false, sol carries a stop code and no store has been laid out; a nonzero job
// status ends the run after the stiffness or the elimination. The caller has to look at both
// before asking for displacements or forces, as the end forces and reactions are complete only
// after bcksub.
FrameSolution solve_frame(const FrameModel& model, bool grouped_elimination) {
  FrameSolution sol;
  sol.grouped_elimination = grouped_elimination;
  if (!order(model, sol)) return sol;
  k0stif(model, sol);
  if (sol.job_status != 0) return sol;
  frmrhs(model, sol);
  sol.members.release();
  solve(model, sol);
  if (sol.job_status != 0) return sol;
  bcksub(model, sol);
  sol.members.release();
  return sol;
}

}  // namespace vk::engine
