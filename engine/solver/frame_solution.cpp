#include "engine/solver/frame_solution.hpp"

#include <algorithm>
#include <cstring>

#include "engine/solver/dense.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/load_vectors.hpp"
#include "engine/solver/pool.hpp"
#include "job/fortran.hpp"

namespace vk::engine {

namespace {

int packed_member_length(int d) { return 2 * d * (2 * d + 1) / 2; }

}  // namespace

void MemberStore::reset(int members, int d) {
  members_ = members;
  d_ = d;
  o_at_.clear();
  o_.clear();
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
}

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

void MemberStore::set_offsets(int m, const double* ta, const double* tb) {
  if (o_at_.empty()) o_at_.assign(static_cast<std::size_t>(members_), -1);
  int& i = o_at_[static_cast<std::size_t>(m - 1)];
  if (i < 0) {
    i = static_cast<int>(o_.size() / static_cast<std::size_t>(2 * d_ * d_));
    o_.resize(o_.size() + static_cast<std::size_t>(2 * d_ * d_));
  }
  std::copy(ta, ta + d_ * d_, o_.begin() + static_cast<std::ptrdiff_t>(i) * 2 * d_ * d_);
  std::copy(tb, tb + d_ * d_, o_.begin() + static_cast<std::ptrdiff_t>(i) * 2 * d_ * d_ + d_ * d_);
}

void FrameSolution::read_load_row(int position, double* row) const {
  mvbkio(load_vectors_codename, -position, row, load_row_length, store.positions(), 1);
}

void FrameSolution::write_load_row(int position, const double* row) const {
  mvbkio(load_vectors_codename, -position, const_cast<double*>(row), load_row_length, store.positions(), 2);
}

double FrameSolution::displacement(int node, int l, int j) const {
  const int p = ordering.node_position[static_cast<std::size_t>(node - 1)];
  const int d = store.dof();
  std::vector<double> row(static_cast<std::size_t>(load_row_length));
  read_load_row(p, row.data());
  return row[static_cast<std::size_t>((l - 1) * d + j - 1)];
}

double FrameSolution::end_force(int member, int l, int c) const {
  const int d = store.dof();
  const int nl = load_row_length / d;
  std::vector<double> row(static_cast<std::size_t>(2 * d * nl + 2));
  read_end_force_row(member, row.data());
  return row[static_cast<std::size_t>(2 + (l - 1) * 2 * d + c - 1)];
}

double FrameSolution::reaction(int node, int l, int j) const {
  const int d = store.dof();
  std::vector<double> row(static_cast<std::size_t>(load_row_length));
  read_support_row(node, row.data());
  return row[static_cast<std::size_t>((l - 1) * d + j - 1)];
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
  NodeGraph graph(n, model.fixed_node_flags);
  for (const MemberRow& m : model.members) {
    const int ends[2] = {m.node_a, m.node_b};
    graph.o1smap(ends, 2);
  }
  for (int i = 1; i <= static_cast<int>(model.node_couplings.size()); ++i) {
    for (std::uint32_t w : model.node_couplings[static_cast<std::size_t>(i - 1)]) {
      if (w == 0) break;
      const int pair[2] = {i, static_cast<int>(w & 0x3FFFFFFu)};
      graph.o1smap(pair, 2);
    }
  }
  sol.ordering = order_graph(graph, model.dof(), model.dump_ordering);
  if (!sol.ordering.ok) {
    sol.listing.insert(sol.listing.end(), sol.ordering.listing.begin(), sol.ordering.listing.end());
    sol.stop_code = stop_job_too_big;
    return false;
  }
  sol.store = BlockStore(n, model.dof());
  return true;
}

namespace {

// The rigid-offset trace (option PRTMOD): a label line, then the matrix
// row by row.
void trace_matrix(std::vector<std::string>& out, const std::string& label, const double* a, int rows, int cols) {
  if (!label.empty()) out.push_back(label);
  for (int r = 0; r < rows; ++r) {
    std::string line = "  ";
    for (int c = 0; c < cols; ++c) line += fio::e(a[r + rows * c], 13, 5);
    out.push_back(line);
  }
}

}  // namespace

void k1stif(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int n2 = 2 * d;
  const std::size_t count = static_cast<std::size_t>(model.member_count());
  MemberStore& ms = sol.members;
  ms.reset(static_cast<int>(count), d);
  for (int m = 1; m <= model.member_count(); ++m) {
    const std::size_t i = static_cast<std::size_t>(m - 1);
    const MemberRow& row = model.members[i];
    const std::uint32_t rel = model.member_releases.empty() ? 0u : model.member_releases[i];
    MemberMatrices mm = k1stek(row, rel, model.member_type, model.dimension);
    if (mm.unstable) {
      const int ext = model.external_member.empty() ? m : model.external_member[i];
      sol.listing.insert(sol.listing.end(),
                         {"", "", "  MEMBER NUMBER" + fio::i(ext, 5) + " UNSTABLE", "", "  TOO MANY RELEASES"});
      sol.job_status = 8;
      return;
    }
    if (mm.rotated) ms.set_transform(m, mm.td.data());
    if (mm.has_unreleased) ms.set_unreleased(m, mm.k_unreleased.data());
    if (!model.member_offsets.empty() && model.member_offsets[i]) {
      MemberOffsets off = *model.member_offsets[i];
      std::array<MatD, 2> t{};
      const int ext = model.external_member.empty() ? m : model.external_member[i];
      if (model.print_offsets) {
        sol.listing.push_back("  IEC,EC " + fio::i(ext, 6) + fio::i(off.global_axes ? -1 : 1, 4));
        trace_matrix(sol.listing, "  EK", mm.k.data(), n2, n2);
      }
      k1mecc(mm.k.data(), model.member_type, off.global_axes, off.a_a, off.a_b,
             k1tran(row, model.member_type, model.dimension), t[0], t[1]);
      ms.set_offsets(m, t[0].data(), t[1].data());
      if (model.print_offsets) {
        if (!off.global_axes) {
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
    ms.write_stiffness(m, packed.data());
    if (model.node_axes.empty()) {
      k0put(sol.store, mm.k.data(), nodes, 2, sol.ordering.node_position, model.fixed_node_flags);
    } else {
      k0supe(model.node_axes, nodes, 2, d, packed.data());
      k0put(sol.store, packed.data(), nodes, 2, sol.ordering.node_position, model.fixed_node_flags);
    }
  }
}

void k0stif(const FrameModel& model, FrameSolution& sol) {
  sol.store.define_diagonal();
  if (model.member_type != 0) k1stif(model, sol);
  if (model.element_type != 0 && sol.job_status != 8) {
    if (model.element_type == 5) k3stif(model, sol);
    else k2stif(model, sol);
  }
  sol.store.release();
  sol.members.release();
}

void springset(const FrameModel& model, std::vector<bool>& springs) {
  springs.assign(static_cast<std::size_t>(model.node_count), false);
  for (const SpringRecord& s : model.springs) springs[static_cast<std::size_t>(s.node - 1)] = true;
}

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
  for (int i = 1; i <= model.node_count; ++i) {
    if (!sol.springs[static_cast<std::size_t>(i - 1)] || mvpoin(h_applied) == 0 || mvscdf(h_applied, i) == 0) continue;
    mvbrin(h_applied, i, reinterpret_cast<i32*>(applied.data()));
    mvrele(h_applied, i);
    // The load on a restrained freedom already went to the supports.
    const int code = model.support_codes[static_cast<std::size_t>(i - 1)];
    sol.read_support_row(i, sr.data());
    for (int l = 0; l < nl; ++l)
      for (int j = 1; j <= d; ++j) {
        if (code_restrains(code, j)) continue;
        sr[static_cast<std::size_t>(l * d + j - 1)] -= applied[static_cast<std::size_t>(l * d + j - 1)];
      }
    sol.write_support_row(i, sr.data());
  }
  std::vector<double> u(static_cast<std::size_t>(n2) * nl);
  std::vector<double> p(static_cast<std::size_t>(n2) * nl);
  Mat2D k{};
  MatD td{};
  std::vector<double> x(static_cast<std::size_t>(ldl));
  for (int m = 1; m <= model.member_count(); ++m) {
    const std::size_t mi = static_cast<std::size_t>(m - 1);
    const MemberRow& row = model.members[mi];
    const int ends[2] = {row.node_a, row.node_b};
    for (int e = 0; e < 2; ++e) {
      const int pos = sol.ordering.node_position[static_cast<std::size_t>(ends[e] - 1)];
      sol.read_load_row(pos, x.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) u[static_cast<std::size_t>(l * n2 + e * d + j)] = x[static_cast<std::size_t>(l * d + j)];
    }
    sol.members.read_stiffness(m, k.data());
    matmul(n2, n2, nl, k.data(), n2, u.data(), n2, p.data(), n2, 2);
    for (int e = 0; e < 2; ++e) {
      sol.read_support_row(ends[e], sr.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) sr[static_cast<std::size_t>(l * d + j)] += p[static_cast<std::size_t>(l * n2 + e * d + j)];
      sol.write_support_row(ends[e], sr.data());
    }
    double tmp[6];
    if (sol.members.offset_transfer(m, 0) != nullptr) {
      // Node actions back to the member ends: the transfer of the opposite
      // offset, T(-a) = T(a)^-1.
      for (int e = 0; e < 2; ++e) {
        const double* t = sol.members.offset_transfer(m, e);
        for (int l = 0; l < nl; ++l) {
          double* col = p.data() + static_cast<std::size_t>(l * n2 + e * d);
          for (int i = 0; i < d; ++i) {
            double s = 0.0;
            for (int k = 0; k < d; ++k) s += (i == k ? t[i + d * k] : -t[i + d * k]) * col[k];
            tmp[i] = s;
          }
          for (int i = 0; i < d; ++i) col[i] = tmp[i];
        }
      }
    }
    if (sol.members.transform(m, td.data())) {
      const double* t = td.data();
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
  mvrele(FrameSolution::load_vectors_codename, 0);
  mvrele(FrameSolution::support_loads_codename, 0);
  mvrele(FrameSolution::member_end_forces_codename, 0);
  mvrele(h_applied, 0);
}

FrameSolution solve_frame(const FrameModel& model) {
  FrameSolution sol;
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
