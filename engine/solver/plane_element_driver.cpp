// The stiffness and back-substitution of the plane stress, plane strain,
// plate-bending, shell and solid elements: each element's matrix from its row,
// kept for the reactions, with its strain and stress matrices (and a
// shell's axes) for the stress tables; after the solution its nodal
// forces and its stresses per loading.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/element_recovery.hpp"
#include "engine/solver/frame_model.hpp"
#include "engine/solver/isoparametric_elements.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/plane_elements.hpp"
#include "engine/solver/plate_elements.hpp"
#include "engine/solver/shell_elements.hpp"
#include "engine/solver/solid_elements.hpp"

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

// The nodal strain matrices of the isoparametric elements (79: secondary
// M (e - 1) + q = B at node q, M 8 for the quadrilateral and 20 for the
// solid) and their elasticity (81: secondary e = D).
constexpr int nodal_stress_matrices = 79;
constexpr int nodal_smoothing_matrices = 81;

// One element's products as the stiffness phase keeps them: K in global
// axes (order n), the strain matrix B and D B (3 rows; a shell's in-plane
// matrices followed by its plate matrices) and a shell's axes.
struct ElementProducts {
  int n = 0;
  std::vector<double> k, b, db;
  bool rotated = false;
  std::array<double, 9> axes{};
  IsoQuad iso;                 // the eight-node element's own products
  std::array<double, 9> d{};   // and its elasticity
};

ElementProducts form(int element_type, const ElementRow& row) {
  ElementProducts out;
  if (row.nn == 8) {
    const auto d = k2setd(element_type == 2 ? 2 : 1, row.e, row.nu, row.t);
    out.iso = k2isqn(row.x, row.y, d, row.t);
    out.d = d;
    out.n = 16;
    out.k.assign(out.iso.k.begin(), out.iso.k.end());
    out.b.assign(out.iso.b.begin(), out.iso.b.end());
    out.db.assign(out.iso.db.begin(), out.iso.db.end());
    return out;
  }
  auto take = [&](const auto& el, int n) {
    out.n = n;
    out.k.assign(el.k.begin(), el.k.begin() + n * n);
    out.b.assign(el.b.begin(), el.b.begin() + 3 * n);
    out.db.assign(el.db.begin(), el.db.begin() + 3 * n);
  };
  switch (element_type) {
    case 1: case 2: {
      const auto d = k2setd(element_type == 2 ? 2 : 1, row.e, row.nu, row.t);
      take(row.nn == 3 ? k2trin(row.x, row.y, d, row.t) : k2recn(row.x, row.y, d, row.t), 2 * row.nn);
      break;
    }
    case 3: {
      const auto d = k2setd(3, row.e, row.nu, row.t);
      take(row.nn == 3 ? k2trit(row.x, row.y, d) : k2rect(row.x, row.y, d), 3 * row.nn);
      break;
    }
    default: {
      const ShellElement el = row.nn == 3 ? k2tril(row.x, row.y, row.z, row.e, row.nu, row.t)
                                          : k2recl(row.x, row.y, row.z, row.e, row.nu, row.t);
      const int n = el.order();
      out.n = n;
      out.k.assign(el.k.begin(), el.k.begin() + n * n);
      out.b.assign(el.membrane_b.begin(), el.membrane_b.begin() + 6 * el.nn);
      out.b.insert(out.b.end(), el.plate_b.begin(), el.plate_b.begin() + 9 * el.nn);
      out.db.assign(el.membrane_db.begin(), el.membrane_db.begin() + 6 * el.nn);
      out.db.insert(out.db.end(), el.plate_db.begin(), el.plate_db.begin() + 9 * el.nn);
      out.rotated = el.rotated;
      out.axes = el.axes;
    }
  }
  return out;
}

}  // namespace

void k2stif(const FrameModel& model, FrameSolution& sol) {
  if (model.element_type < 1 || model.element_type > 4) {
    no_element_library(model.element_type, sol);
    return;
  }
  const int count = model.element_total;
  if (count == 0) return;
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
    define_per_element(h, count);
  const bool axes = model.has_node_axes();
  const int d = model.dof();
  double isoparametric_volume = 0;
  for (int e = 1; e <= count; ++e) {
    const ElementRow row = model.element(e);
    const bool iso = row.nn == 8 && model.element_type <= 2;
    if (row.nn != 3 && row.nn != 4 && !iso) {
      // The readers store no other shape of these types.
      no_element_library(model.element_type, sol);
      return;
    }
    ElementProducts el = form(model.element_type, row);
    if (iso && !el.iso.ok) {
      sol.listing.insert(sol.listing.end(), {"", "  ERROR IN SPECIFICATION OF ELEMENT" + fio::i(e, 5) +
                                                     " (INPUT ORDER), DETERMINANT OF JACOBIAN NEGATIVE OR 0",
                                             "", "  WRONG ORDER OF NUMBERING OR UNACCEPTABLE GEOMETRY"});
      sol.job_status = 8;
      continue;
    }
    // After a rejected element the later ones are formed (each prints its
    // own message) but neither kept nor assembled.
    if (sol.job_status == 8) continue;
    if (iso) {
      isoparametric_volume += el.iso.volume;
      model.set_element_volume(e, el.iso.volume);
      if (mvpoin(nodal_stress_matrices) == 0) {
        mvdef0(nodal_stress_matrices, 8 * count, 0);
        mvdef0(nodal_smoothing_matrices, count, 0);
      }
      for (int q = 0; q < 8; ++q)
        store_matrix(nodal_stress_matrices, 8 * (e - 1) + q + 1, el.iso.node_b[static_cast<std::size_t>(q)].data(), 48);
      store_matrix(nodal_smoothing_matrices, e, el.d.data(), 9);
      // Body forces by the shape functions: each node its weight.
      k0stbf(cn::body_force_vector, row.nodes, row.bf, el.iso.weights.data(), 1, 2, 8, d);
    }
    const int n = el.n;
    store_matrix(element_strain_matrices, e, el.b.data(), static_cast<int>(el.b.size()));
    store_matrix(element_stress_matrices, e, el.db.data(), static_cast<int>(el.db.size()));
    if (el.rotated) store_matrix(cn::element_axes, e, el.axes.data(), 9);
    std::vector<double> packed = el.k;
    matpk(packed.data(), n);
    store_matrix(element_stiffness_store, e, packed.data(), n * (n + 1) / 2);
    if (axes) k0supe(row.nodes, row.nn, model.dof(), el.k.data());
    k0put(sol.store, el.k.data(), row.nodes, row.nn, sol.ordering.node_position);
  }
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
    mvrele(h, 0);
  for (int h : {nodal_stress_matrices, nodal_smoothing_matrices})
    if (mvpoin(h) != 0) mvrele(h, 0);
  mvrele(cn::element_rows, 0);
  if (mvpoin(cn::body_force_vector) != 0) mvrele(cn::body_force_vector, 0);
  if (isoparametric_volume != 0 && model.messages_on)
    sol.listing.insert(sol.listing.end(), {"", "  TOTAL VOLUME OF ISOPARAMETRIC ELEMENTS = " + fio::e(isoparametric_volume, 12, 6)});
}

namespace {

// One solid's products: K in global axes (order n), B and D B at its
// centre (6 rows, in its own axes) and its axes when they are not the
// global ones.
struct SolidProducts {
  int n = 0;
  std::vector<double> k, b, db;
  bool rotated = false;
  std::array<double, 9> axes{};
};

template <typename El>
void take_solid(const El& el, int nn, SolidProducts& out) {
  out.n = 3 * nn;
  out.k.assign(el.k.begin(), el.k.begin() + out.n * out.n);
  out.b.assign(el.b.begin(), el.b.begin() + 6 * out.n);
  out.db.assign(el.db.begin(), el.db.begin() + 6 * out.n);
}

void element_error(FrameSolution& sol, int e) {
  sol.listing.insert(sol.listing.end(), {"", "  ERROR IN SPECIFICATION OF ELEMENT" + fio::i(e, 5) +
                                                 " (INPUT ORDER), DETERMINANT OF JACOBIAN NEGATIVE OR 0",
                                         "", "  WRONG ORDER OF NUMBERING OR UNACCEPTABLE GEOMETRY"});
  sol.job_status = 8;
}

}  // namespace

void k3stif(const FrameModel& model, FrameSolution& sol) {
  const int count = model.element_total;
  if (count == 0) return;
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
    define_per_element(h, count);
  const bool axes = model.has_node_axes();
  double isoparametric_volume = 0;
  for (int e = 1; e <= count; ++e) {
    ElementRow row = model.element(e);
    const auto dm = k3setd(row.e, row.nu);
    SolidProducts el;
    if (row.nn == 20) {
      const auto iso = std::make_unique<IsoSolid>(k4isop(row.x, row.y, row.z, dm));
      if (!iso->ok) {
        element_error(sol, e);
        continue;
      }
      if (sol.job_status == 8) continue;
      take_solid(*iso, 20, el);
      isoparametric_volume += iso->volume;
      model.set_element_volume(e, iso->volume);
      if (mvpoin(nodal_stress_matrices) == 0) {
        mvdef0(nodal_stress_matrices, 20 * count, 0);
        mvdef0(nodal_smoothing_matrices, count, 0);
      }
      for (int q = 0; q < 20; ++q)
        store_matrix(nodal_stress_matrices, 20 * (e - 1) + q + 1, iso->node_b[static_cast<std::size_t>(q)].data(), 360);
      store_matrix(nodal_smoothing_matrices, e, dm.data(), 36);
      k0stbf(cn::body_force_vector, row.nodes, row.bf, iso->weights.data(), 1, 3, 20, 3);
    } else if (row.nn / 2 - 3 < 0) {
      const Tetrahedron t = k3tetr(row.x, row.y, row.z, dm);
      if (!t.ok) {
        sol.listing.insert(sol.listing.end(),
                           {"", "  ERROR - VOLUME OF TETRAHEDRON " + fio::i(e, 5) + " (INPUT ORDER) EQUAL TO 0"});
        sol.job_status = 8;
        continue;
      }
      if (sol.job_status == 8) continue;
      take_solid(t, 4, el);
    } else {
      // A prism numbered the mirror way round is formed again with its
      // faces swapped, once for each element; a second refusal ends the
      // run.
      const bool rectangular = row.nn / 2 - 3 > 0;
      bool retried = false;
      Prism p;
      for (;;) {
        p = rectangular ? k3recp(row.x, row.y, row.z, dm) : k3trip(row.x, row.y, row.z, dm);
        if (p.numbering_ok) break;
        if (retried) {
          const std::string text = "  ERROR IN SPECIFICATION OF ELEMENT " + fio::i(model.external_element(e), 4);
          sol.listing.insert(sol.listing.end(), {"", text});
          sol.stop_text = text.substr(2);
          for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
            mvrele(h, 0);
          return;
        }
        retried = true;
        const SwapPairs swaps = prism_swaps(rectangular ? 8 : 6);
        model.swap_element_nodes(e, swaps.a, swaps.b, swaps.count);
        row = model.element(e);
      }
      if (sol.job_status == 8) continue;
      take_solid(p, p.nn, el);
      el.rotated = p.rotated;
      el.axes = p.axes;
    }
    const int n = el.n;
    store_matrix(element_strain_matrices, e, el.b.data(), static_cast<int>(el.b.size()));
    store_matrix(element_stress_matrices, e, el.db.data(), static_cast<int>(el.db.size()));
    if (el.rotated) store_matrix(cn::element_axes, e, el.axes.data(), 9);
    std::vector<double> packed = el.k;
    matpk(packed.data(), n);
    store_matrix(element_stiffness_store, e, packed.data(), n * (n + 1) / 2);
    if (axes) k0supe(row.nodes, row.nn, 3, el.k.data());
    k0put(sol.store, el.k.data(), row.nodes, row.nn, sol.ordering.node_position);
  }
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
    mvrele(h, 0);
  for (int h : {nodal_stress_matrices, nodal_smoothing_matrices})
    if (mvpoin(h) != 0) mvrele(h, 0);
  if (mvpoin(cn::body_force_vector) != 0) mvrele(cn::body_force_vector, 0);
  if (isoparametric_volume != 0 && model.messages_on)
    sol.listing.insert(sol.listing.end(), {"", "  TOTAL VOLUME OF ISOPARAMETRIC ELEMENTS = " + fio::e(isoparametric_volume, 12, 6)});
}

void element_results(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int nl = model.loading_count;
  const int count = model.element_total;
  const int ldl = sol.load_row_length;
  const bool shell = model.element_type == 4;
  const bool solid = model.element_type == 5;
  const int c = shell || solid ? 6 : 3;
  RowTable stresses{cn::element_stresses, c * nl, count}, strains{cn::element_strains, c * nl, count};
  mveras(cn::element_stresses, 0);
  mveras(cn::element_strains, 0);
  stresses.define();
  strains.define();
  begin_element_recovery(count, model.node_count, c, nl);
  std::vector<double> x(static_cast<std::size_t>(ldl)), sr(static_cast<std::size_t>(ldl));
  std::vector<double> sig(static_cast<std::size_t>(c * nl)), eps(static_cast<std::size_t>(c * nl));
  std::vector<double> k(3600), b(360), db(360);
  double axes[9];
  for (int e = 1; e <= count; ++e) {
    const ElementRow row = model.element(e);
    const int n = d * row.nn;
    // U in global axes for the nodal forces (the kept matrix is global),
    // and in the element's axes for its strains.
    std::vector<double> u(static_cast<std::size_t>(n * nl)), p(static_cast<std::size_t>(n * nl));
    const dense::ColMajor uv{u.data(), n}, pv{p.data(), n}, xv{x.data(), d};
    for (int i = 0; i < row.nn; ++i) {
      const int pos = sol.ordering.node_position[static_cast<std::size_t>(row.nodes[i] - 1)];
      sol.read_load_row(pos, x.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) uv(d * i + j, l) = xv(j, l);
    }
    std::vector<double> ul = u;
    const bool turned = model.element_axes(e, axes);
    // A solid's strains and stresses come out in its own axes: turned
    // back to the global ones.
    std::array<double, 36> strain_turn{}, stress_turn{};
    if (turned && solid) {
      std::array<double, 9> a;
      std::copy(axes, axes + 9, a.begin());
      strain_turn = bsrtrn(a, 2);
      stress_turn = bsrtrn(a, 1);
    }
    if (turned) {
      const dense::ColMajor ulv{ul.data(), n};
      for (int l = 0; l < nl; ++l)
        for (int g = 0; g < n / 3; ++g)
          for (int r = 0; r < 3; ++r) {
            double s = 0;
            for (int q = 0; q < 3; ++q) s += axes[r + 3 * q] * uv(3 * g + q, l);
            ulv(3 * g + r, l) = s;
          }
    }
    read_matrix(element_stiffness_store, e, k.data());
    matupk(k.data(), n);
    read_matrix(element_strain_matrices, e, b.data());
    read_matrix(element_stress_matrices, e, db.data());
    for (int l = 0; l < nl; ++l) {
      for (int r = 0; r < n; ++r) {
        double s = 0;
        for (int q = 0; q < n; ++q) s += k[static_cast<std::size_t>(r + n * q)] * uv(q, l);
        pv(r, l) = s;
      }
      // Strains and stresses: a shell's in-plane values of every loading,
      // then its bending values of every loading.
      auto apply = [&](const double* bm, const double* dbm, int first, int count_f, int out, int rows = 3) {
        for (int r = 0; r < rows; ++r) {
          double s = 0, t = 0;
          for (int i = 0; i < row.nn; ++i)
            for (int f = 0; f < count_f; ++f) {
              const int col = i * count_f + f;
              const double ui = ul[static_cast<std::size_t>(d * i + first + f + n * l)];
              s += dbm[r + rows * col] * ui;
              t += bm[r + rows * col] * ui;
            }
          sig[static_cast<std::size_t>(out + r)] = s;
          eps[static_cast<std::size_t>(out + r)] = t;
        }
      };
      if (shell) {
        apply(b.data(), db.data(), 0, 2, 3 * l);
        apply(b.data() + 6 * row.nn, db.data() + 6 * row.nn, 2, 3, 3 * nl + 3 * l);
      } else if (solid) {
        apply(b.data(), db.data(), 0, 3, 6 * l, 6);
        if (turned) {
          double se[6], ss[6];
          for (int r = 0; r < 6; ++r) {
            se[r] = 0, ss[r] = 0;
            for (int m = 0; m < 6; ++m) {
              se[r] += strain_turn[static_cast<std::size_t>(r + 6 * m)] * eps[static_cast<std::size_t>(6 * l + m)];
              ss[r] += stress_turn[static_cast<std::size_t>(r + 6 * m)] * sig[static_cast<std::size_t>(6 * l + m)];
            }
          }
          std::copy(se, se + 6, eps.begin() + 6 * l);
          std::copy(ss, ss + 6, sig.begin() + 6 * l);
        }
      } else {
        apply(b.data(), db.data(), 0, d, 3 * l);
      }
    }
    stresses.write(e, sig.data());
    strains.write(e, eps.data());
    keep_nodal_forces(e, p.data(), n, nl);
    bdbnsb(e, row.nodes, row.nn, ul.data(), n, c, nl);
    // The element's forces on its nodes go to the reactions, as the
    // members' end forces do.
    const dense::ColMajor srv{sr.data(), d};
    for (int i = 0; i < row.nn; ++i) {
      sol.read_support_row(row.nodes[i], sr.data());
      for (int l = 0; l < nl; ++l)
        for (int j = 0; j < d; ++j) srv(j, l) += pv(d * i + j, l);
      sol.write_support_row(row.nodes[i], sr.data());
    }
  }
  for (int h : {element_stiffness_store, element_strain_matrices, element_stress_matrices, int{cn::element_axes}})
    mvrele(h, 0);
  mvrele(cn::element_stresses, 0);
  mvrele(cn::element_strains, 0);
  end_element_recovery();
}

}  // namespace vk::engine
