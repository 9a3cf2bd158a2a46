// The stiffness and back-substitution of the plane stress and plane strain
// elements: each element's matrix from its row, kept for the reactions,
// with its strain and stress matrices for the stress tables; after the
// solution its nodal forces and its stresses per loading.
#include <algorithm>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/element_recovery.hpp"
#include "engine/solver/frame_model.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/plane_elements.hpp"

namespace vk::engine {

namespace {

constexpr int element_stiffness_store = 45;
constexpr int element_strain_matrices = 47;
constexpr int element_stress_matrices = 49;

void no_element_library(int element_type, FrameSolution& sol) {
  sol.listing.insert(sol.listing.end(), {"", "", "  ELEMENT STRUCTURE TYPE" + fio::i(element_type, 2) +
                                                    " CANNOT BE ANALYSED: NO ELEMENT LIBRARY IN THIS VERSION"});
  sol.status.push_back(" ** ERROR ** NO ELEMENT LIBRARY");
  sol.job_status = 8;
}

void define_per_element(int h, int count) {
  mveras(h, 0);
  mvdef0(h, count, 0);
}

void store_matrix(int h, int e, const double* a, int values) {
  mvdfsd(h, e, reinterpret_cast<const i32*>(a), 2 * values);
  mvrele(h, e);
}

void read_matrix(int h, int e, double* a) {
  mvbrin(h, e, reinterpret_cast<i32*>(a));
  mvrele(h, e);
}

}  // namespace

void k2stif(const FrameModel& model, FrameSolution& sol) {
  if (model.element_type != 1 && model.element_type != 2) {
    no_element_library(model.element_type, sol);
    return;
  }
  const int count = model.element_total;
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices})
    define_per_element(h, count);
  const bool axes = model.has_node_axes();
  const int kind = model.element_type == 2 ? 2 : 1;
  for (int e = 1; e <= count; ++e) {
    const ElementRow row = model.element(e);
    if (row.nn != 3 && row.nn != 4) {
      // The readers store no other shape of these types.
      no_element_library(model.element_type, sol);
      return;
    }
    const auto d = k2setd(kind, row.e, row.nu, row.t);
    PlaneElement el = row.nn == 3 ? k2trin(row.x, row.y, d, row.t) : k2recn(row.x, row.y, d, row.t);
    const int n = el.order();
    store_matrix(element_strain_matrices, e, el.b.data(), 3 * n);
    store_matrix(element_stress_matrices, e, el.db.data(), 3 * n);
    std::array<double, 64> packed = el.k;
    matpk(packed.data(), n);
    store_matrix(element_stiffness_store, e, packed.data(), n * (n + 1) / 2);
    if (axes) k0supe(row.nodes, row.nn, 2, el.k.data());
    k0put(sol.store, el.k.data(), row.nodes, row.nn, sol.ordering.node_position);
  }
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices}) mvrele(h, 0);
}

void k3stif(const FrameModel& model, FrameSolution& sol) { no_element_library(model.element_type, sol); }

void plane_element_results(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int nl = model.loading_count;
  const int count = model.element_total;
  const int ldl = sol.load_row_length;
  RowTable stresses{cn::element_stresses, 3 * nl, count}, strains{cn::element_strains, 3 * nl, count};
  mveras(cn::element_stresses, 0);
  mveras(cn::element_strains, 0);
  stresses.define();
  strains.define();
  begin_element_recovery(count, model.node_count, 3, nl);
  std::vector<double> x(static_cast<std::size_t>(ldl)), sr(static_cast<std::size_t>(ldl));
  std::vector<double> sig(static_cast<std::size_t>(3 * nl)), eps(static_cast<std::size_t>(3 * nl));
  std::array<double, 64> k{};
  std::array<double, 24> b{}, db{};
  for (int e = 1; e <= count; ++e) {
    const ElementRow row = model.element(e);
    const int n = 2 * row.nn;
    std::vector<double> u(static_cast<std::size_t>(n * nl)), p(static_cast<std::size_t>(n * nl));
    const dense::ColMajor uv{u.data(), n}, pv{p.data(), n}, xv{x.data(), d}, srv{sr.data(), d};
    for (int i = 0; i < row.nn; ++i) {
      const int pos = sol.ordering.node_position[static_cast<std::size_t>(row.nodes[i] - 1)];
      sol.read_load_row(pos, x.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < 2; ++j) uv(2 * i + j, l) = xv(j, l);
    }
    read_matrix(element_stiffness_store, e, k.data());
    matupk(k.data(), n);
    read_matrix(element_strain_matrices, e, b.data());
    read_matrix(element_stress_matrices, e, db.data());
    for (int l = 0; l < nl; ++l) {
      for (int r = 0; r < n; ++r) {
        double s = 0;
        for (int c = 0; c < n; ++c) s += k[static_cast<std::size_t>(r + n * c)] * uv(c, l);
        pv(r, l) = s;
      }
      for (int r = 0; r < 3; ++r) {
        double s = 0, t = 0;
        for (int c = 0; c < n; ++c) {
          s += db[static_cast<std::size_t>(r + 3 * c)] * uv(c, l);
          t += b[static_cast<std::size_t>(r + 3 * c)] * uv(c, l);
        }
        sig[static_cast<std::size_t>(3 * l + r)] = s;
        eps[static_cast<std::size_t>(3 * l + r)] = t;
      }
    }
    stresses.write(e, sig.data());
    strains.write(e, eps.data());
    keep_nodal_forces(e, p.data(), n, nl);
    bdbnsb(e, row.nodes, row.nn, u.data(), n, 3, nl);
    // The element's forces on its nodes go to the reactions, as the
    // members' end forces do.
    for (int i = 0; i < row.nn; ++i) {
      sol.read_support_row(row.nodes[i], sr.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < 2; ++j) srv(j, l) += pv(2 * i + j, l);
      sol.write_support_row(row.nodes[i], sr.data());
    }
  }
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices}) mvrele(h, 0);
  mvrele(cn::element_stresses, 0);
  mvrele(cn::element_strains, 0);
  end_element_recovery();
}

}  // namespace vk::engine
