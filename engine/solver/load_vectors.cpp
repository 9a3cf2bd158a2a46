#include "engine/solver/load_vectors.hpp"

#include <cmath>

#include "base/fortran.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/flexibility.hpp"
#include "engine/solver/matrix.hpp"

namespace vk::engine {

MemberView member_view(const FrameModel& model, const FrameSolution& sol, int m, MemberInHand& hand) {
  MemberView v;
  hand.row = model.member(m);
  v.row = &hand.row;
  v.member_type = model.member_type;
  v.release_word = model.release_word(m);
  sol.members.read_stiffness(m, hand.k.data());
  hand.has_unreleased = sol.members.unreleased(m, hand.k_unreleased.data());
  hand.has_td = sol.members.transform(m, hand.td.data());
  hand.has_offsets = sol.members.offset_transfers(m, hand.t_a.data(), hand.t_b.data());
  v.k = hand.k.data();
  v.k_unreleased = hand.has_unreleased ? hand.k_unreleased.data() : nullptr;
  v.td = hand.has_td ? hand.td.data() : nullptr;
  v.t_a = hand.has_offsets ? hand.t_a.data() : nullptr;
  v.t_b = hand.has_offsets ? hand.t_b.data() : nullptr;
  return v;
}

namespace {

// The 32-bit 1.0E-4 of the small-component tests.
constexpr double small_fraction = static_cast<double>(1.0e-4f);

struct Phase {
  const FrameModel& model;
  FrameSolution& sol;
  int d;
  int nl;
  // member_weight_loads (71): per member the member-axis end loads of its
  // body force, 2d values; made only when some member has a body force.
  static constexpr int weight_loads = 71;
  MemberInHand hand;                        // the member whose loads are being formed
  NodeAxes axes_in_hand;                    // the node whose axes split a load
  std::vector<double> row_in_hand;          // one row of load_vectors
  std::vector<double> support_in_hand;      // one row of support_loads
  std::vector<double> forces_in_hand;       // one row of member_end_forces

  // Works on the d values at `offset` of a node's row of support_loads, or
  // on member m's 2d end forces of loading l, where they lie in the pool.
  template <typename F>
  void with_support_row(int node, int offset, F&& f) {
    sol.update_support_row(node, support_in_hand.data(), offset, d, f);
  }
  template <typename F>
  void with_end_forces(int m, int l, F&& f) {
    const int first = 2 + (l - 1) * 2 * d;
    sol.update_end_force_row(m, forces_in_hand.data(), first, 2 * d,
                             [&](double* row) { f(row + first); });
  }
  int position_of(int node) const { return sol.ordering.node_position[static_cast<std::size_t>(node - 1)]; }
  // Adds d values into a node's row of load_vectors at the offset.
  void add_to_load_row(int node, int offset, const double* v) {
    sol.update_load_row(position_of(node), row_in_hand.data(), offset, d, [&](double* row) {
      for (int j = 0; j < d; ++j) row[offset + j] += v[j];
    });
  }
  int code_of(int node) const { return model.support_code(node); }
  const NodeAxes* axes_of(int node) { return model.node_axes(node, axes_in_hand) ? &axes_in_hand : nullptr; }

  // Node-axes split: the part along the node's restrained axes goes to its
  // supports; mode 2 does not record the load as applied.
  void f1apnd(int node, double* v, int offset, int mode) {
    if (mode == 1) return;
    if (const NodeAxes* ax = axes_of(node)) {
      const double* t = ax->t.data();
      double w[6];
      double s[6];
      matmul(d, d, 1, t, d, v, d, w, d, 2);
      for (int j = 1; j <= d; ++j) {
        if (code_restrains(ax->mask, j)) s[j - 1] = w[j - 1], w[j - 1] = 0.0;
        else s[j - 1] = 0.0;
      }
      double back[6];
      mattmu(d, d, 1, t, d, s, d, back, d);
      with_support_row(node, offset, [&](double* sr) {
        for (int j = 0; j < d; ++j) sr[offset + j] -= back[j];
      });
      mattmu(d, d, 1, t, d, w, d, v, d);
    }
    if (mode != 2) {
      const int h = FrameSolution::applied_nodal_loads_codename;
      if (mvpoin(h) == 0) mvdef0(h, model.node_count, 0);
      if (mvscdf(h, node) == 0) mvdefn(h, 2 * sol.load_row_length, node);
      for (int j = 0; j < d; ++j) vmputx(v[j], h, node, offset + j + 1);
      mvrele(h, node);
    }
  }

  void f1post(int node, const double* in, int l) {
    const int offset = (l - 1) * d;
    double v[6];
    for (int j = 0; j < d; ++j) v[j] = in[j];
    f1apnd(node, v, offset, 2);
    with_support_row(node, offset, [&](double* sr) {
      for (int j = 0; j < d; ++j) sr[offset + j] -= v[j];
    });
    const int code = code_of(node);
    for (int j = 1; j <= d; ++j)
      if (code_restrains(code, j)) v[j - 1] = 0.0;
    add_to_load_row(node, offset, v);
  }

  void post_member(int m, const double* big_e, const double* small_e, int l) {
    with_end_forces(m, l, [&](double* ef) {
      for (int i = 0; i < 2 * d; ++i) ef[i] -= small_e[i];
    });
    const MemberRow row = model.member(m);
    f1post(row.node_a, big_e, l);
    f1post(row.node_b, big_e + d, l);
  }

  void member_load(int m, int kind, int direction, int shape, double w1, double w2, double la, double lb, int l) {
    const EndLoads e = f1mmld(member_view(model, sol, m, hand), kind, direction, shape, w1, w2, la, lb);
    post_member(m, e.big_e, e.small_e, l);
  }

  void distortion(int m, const double* delta, int l) {
    const DistortionLoads dl = f1mmdi(member_view(model, sol, m, hand), delta);
    post_member(m, dl.f_node, dl.small_e, l);
  }

  // Global component of a member load given in global directions.
  int g_index(int kind, int direction) const {
    const int c = kind == load_force ? direction : 3 + direction;  // 1..6 = FX FY FZ MX MY MZ
    switch (model.member_type) {
      case member_plane_frame: return c == 1 ? 1 : c == 2 ? 2 : c == 6 ? 3 : 0;
      case member_grid: return c == 3 ? 1 : c == 4 ? 2 : c == 5 ? 3 : 0;
      case member_space_frame: return c;
      default: return 0;
    }
  }
  int load_code(int j) const {
    int comp[6];
    const int nc = member_components(model.member_type, comp);
    return j <= nc ? comp[j - 1] : 0;
  }

  void global_member_load(const LoadingRecord& r, int l) {
    const MemberLoad ml = MemberLoad::from(r);
    const int m = ml.member;
    MatD td_in_hand{};
    const double* td = sol.members.transform(m, td_in_hand.data()) ? td_in_hand.data() : nullptr;
    const int kind = ml.kind;
    const int direction = ml.direction;
    const int shape = ml.shape;
    const double w1 = ml.w, w2 = ml.wb, la = ml.la, lb = ml.lb;
    // A zero load is no load; below, its split into member axes would be
    // found by dividing by its own magnitude.
    if (w1 == 0.0 && w2 == 0.0) return;
    if (!ml.global || !td) {
      member_load(m, kind, direction, shape, w1, w2, la, lb, l);
      return;
    }
    const int g = g_index(kind, direction);
    if (g == 0) throw AbnormalEnd("member load direction outside the structure type");
    const bool main_is_w1 = w1 != 0.0;
    if (!main_is_w1 && shape != shape_trapezoidal) return;
    const double main = main_is_w1 ? w1 : w2;
    const double other = main_is_w1 ? w2 : w1;
    double gv[6] = {};
    gv[g - 1] = main;
    double mv[6];
    matmul(d, d, 1, td, d, gv, d, mv, d, 2);
    for (int j = 1; j <= d; ++j) {
      if (!(std::fabs(mv[j - 1]) >= small_fraction * std::fabs(main))) continue;
      const int c = load_code(j);
      if (c == 0) continue;
      double nw1 = 0.0;
      double nw2 = 0.0;
      const double scaled = shape == shape_trapezoidal ? other * (mv[j - 1] / main) : other;
      if (main_is_w1) nw1 = mv[j - 1], nw2 = scaled;
      else nw2 = mv[j - 1], nw1 = scaled;
      member_load(m, c / 4 + 1, c - 3 * (c / 4), shape, nw1, nw2, la, lb, l);
    }
  }

  void member_body_forces() {
    if (!model.has_member_body_forces()) return;
    mveras(weight_loads, 0);
    mvdfbk(weight_loads, 2 * d, model.member_count());
    double wl[12] = {};
    for (int m = 1; m <= model.member_count(); ++m) mvbkio(weight_loads, -m, wl, 2 * d, model.member_count(), 2);
    // The readers make body_force_vector with the first body force.
    if (mvpoin(cn::body_force_vector) == 0) mvdefn(cn::body_force_vector, 2 * d * model.node_count, 0);
    const bool truss = model.member_type == member_plane_truss || model.member_type == member_space_truss;
    for (int m = 1; m <= model.member_count(); ++m) {
      double b[6];
      model.member_body_force(m, b);
      double s = 0.0;
      for (int i = 0; i < d; ++i) s = std::max(s, std::fabs(b[i]));
      if (s == 0.0) continue;
      const MemberRow row = model.member(m);
      const double aa = row.end_a[0];
      const double ab = row.end_b[0];
      const bool tapered = row.kind == section_tapered;
      auto add = [&](const double* big_e, const double* small_e) {
        for (int j = 0; j < d; ++j) {
          vmputx(big_e[j], cn::body_force_vector, 0, (row.node_a - 1) * d + j + 1);
          vmputx(big_e[d + j], cn::body_force_vector, 0, (row.node_b - 1) * d + j + 1);
        }
        double wl[12];
        mvbkio(weight_loads, -m, wl, 2 * d, model.member_count(), 1);
        for (int j = 0; j < 2 * d; ++j) wl[j] += small_e[j];
        mvbkio(weight_loads, -m, wl, 2 * d, model.member_count(), 2);
      };
      if (truss) {
        double e[12] = {};
        for (int i = 0; i < d; ++i) {
          e[i] = b[i] * aa * row.length * 0.5;
          e[d + i] = tapered ? b[i] * ab * row.length * 0.5 : b[i] * aa * row.length * 0.5;
        }
        double em[12];
        const dense::ColMajor ev{e, d}, emv{em, d};  // a column of d per end
        MatD td_in_hand{};
        const double* td = sol.members.transform(m, td_in_hand.data()) ? td_in_hand.data() : nullptr;
        for (int end = 0; end < 2; ++end) {
          if (td) matmul(d, d, 1, td, d, &ev(0, end), d, &emv(0, end), d, 2);
          else
            for (int j = 0; j < d; ++j) emv(j, end) = ev(j, end);
        }
        add(e, em);
        continue;
      }
      MatD td_in_hand{};
      const double* td = sol.members.transform(m, td_in_hand.data()) ? td_in_hand.data() : nullptr;
      if (td) {
        double t[6];
        matmul(d, d, 1, td, d, b, d, t, d, 2);
        for (int i = 0; i < d; ++i) b[i] = t[i];
      }
      for (int i = 1; i <= d; ++i) {
        int direction = 0;
        if (model.member_type == member_plane_frame) direction = i <= 2 ? i : 0;
        else if (model.member_type == member_grid) direction = i == 1 ? 3 : 0;
        else if (model.member_type == member_space_frame) direction = i <= 3 ? i : 0;
        if (direction == 0 || !(std::fabs(b[i - 1]) >= s * small_fraction)) continue;
        const MemberView v = member_view(model, sol, m, hand);
        const EndLoads e = tapered ? f1mmld(v, load_force, direction, shape_trapezoidal, b[i - 1] * aa,
                                            b[i - 1] * ab, 0.0, row.length)
                                   : f1mmld(v, load_force, direction, shape_uniform, b[i - 1] * aa, 0.0, 0.0,
                                            row.length);
        add(e.big_e, e.small_e);
      }
    }
  }

  void end_of_loading(const LoadingRecord& r, int l) {
    if (r.count() != 0) {
      if (mvpoin(cn::body_force_vector) == 0) {
        sol.listing.push_back("0 ERROR IN INPUT -- LOADING" + fio::i(l, 4) +
                              " SPECIFIES INCLUSION OF NON-EXISTING BODY FORCES");
        sol.listing.push_back("");
      } else {
        for (int i = 1; i <= model.node_count; ++i) {
          double v[6];
          for (int j = 0; j < d; ++j) v[j] = vmget(cn::body_force_vector, 0, (i - 1) * d + j + 1);
          f1post(i, v, l);
        }
        if (mvpoin(weight_loads) != 0)
          for (int m = 1; m <= model.member_count(); ++m) {
            double wl[12];
            mvbkio(weight_loads, -m, wl, 2 * d, model.member_count(), 1);
            with_end_forces(m, l, [&](double* ef) {
              for (int j = 0; j < 2 * d; ++j) ef[j] -= wl[j];
            });
          }
      }
    }
    const double t = r.real(5);
    if (t != 0.0 && model.member_type != 0 && model.member_type != member_grid) {
      for (int m = 1; m <= model.member_count(); ++m) {
        const MemberRow row = model.member(m);
        if (row.temp == 0.0) continue;
        double delta[6] = {};
        delta[0] = row.temp * t * row.length;
        distortion(m, delta, l);
      }
    }
  }

  void nodal(const LoadingRecord& r, int l) {
    const int node = r.count();
    const int offset = (l - 1) * d;
    const int f1 = r.word(3);
    double v[6];
    for (int j = 0; j < d; ++j) v[j] = r.real(5 + 2 * j);
    f1apnd(node, v, offset, f1);
    if (f1 != 1) {
      const int code = code_of(node);
      if ((code & 63) != 0) {
        with_support_row(node, offset, [&](double* sr) {
          for (int j = 1; j <= d; ++j) {
            if (v[j - 1] == 0.0 || !code_restrains(code, j)) continue;
            sr[offset + j - 1] += -v[j - 1];
            v[j - 1] = 0.0;
          }
        });
      }
    }
    add_to_load_row(node, offset, v);
  }

  // An element-load record: the pressure on the element's area shared
  // among its nodes (uniform, or varying linearly between the node values
  // of a triangle or a quadrilateral), along the component of its
  // direction, turned from the element's axes when it has its own and the
  // record is in local directions.
  void f1elld(const LoadingRecord& r, int l) {
    const ElementRow row = model.element(r.count());
    const int k = row.nn;
    const int direction = r.word(5);
    int c = 0;
    switch (model.element_type) {
      case 1: case 2: c = direction <= 2 ? direction : 0; break;
      case 3: c = direction == 3 ? 1 : 0; break;
      case 4: case 5: c = direction; break;
      default: break;
    }
    if (c < 1 || c > 3 || c > d) throw AbnormalEnd("element load direction without a freedom");
    double p[4];
    for (int q = 0; q < 4; ++q) p[q] = r.real(9 + 2 * q);
    const bool varying = r.word(7) == 2;
    if (varying && k != 3 && k != 4) throw AbnormalEnd("varying element pressure on neither 3 nor 4 nodes");
    double lambda[9];
    const bool turn = r.word(3) != 1 && model.element_axes(r.count(), lambda);
    const double a = row.volume;
    for (int q = 0; q < k; ++q) {
      double f = 0.0;
      if (!varying) f = p[0] * a / k;
      else if (k == 3) f = (p[0] + p[1] + p[2] + p[q]) * a / 12.0;
      else f = (p[0] + p[1] + p[2] + p[3] + 2.0 * p[q]) * a / 24.0;
      f = f / row.t;
      double v[6] = {};
      v[c - 1] = f;
      if (turn) {
        // Element axes to global: the transpose of the rotation.
        const double e[3] = {v[0], v[1], v[2]};
        for (int i = 0; i < 3; ++i) v[i] = lambda[3 * i] * e[0] + lambda[3 * i + 1] * e[1] + lambda[3 * i + 2] * e[2];
      }
      f1post(row.nodes[q], v, l);
    }
  }

  void f1modi() {
    if (!model.has_node_axes()) return;
    for (int i = 1; i <= model.node_count; ++i) {
      const NodeAxes* ax = axes_of(i);
      if (ax == nullptr) continue;
      sol.read_load_row(position_of(i), row_in_hand.data());
      double* row = row_in_hand.data();
      std::vector<double> x(static_cast<std::size_t>(d) * nl);
      const dense::ColMajor xv{x.data(), d}, rowv{row, d};  // a column of d per loading
      matmul(d, d, nl, ax->t.data(), d, row, d, x.data(), d, 2);
      for (int j = 1; j <= d; ++j)
        if (code_restrains(ax->mask, j))
          for (int l = 0; l < nl; ++l) xv(j - 1, l) = 0.0;
      for (int l = 0; l < nl; ++l) mattmu(d, d, 1, ax->t.data(), d, &xv(0, l), d, &rowv(0, l), d);
      sol.write_load_row(position_of(i), row);
    }
  }
};

}  // namespace

void frmrhs(const FrameModel& model, FrameSolution& sol) {
  const int d = model.dof();
  const int nl = model.loading_count;
  const int n = model.node_count;
  sol.load_row_length = d * nl;
  mveras(FrameSolution::load_vectors_codename, 0);
  mvdfbk(FrameSolution::load_vectors_codename, d * nl, n);
  {
    // Every row exists from the start (a long row is an array of its own).
    const std::vector<double> zero(static_cast<std::size_t>(d * nl), 0.0);
    for (int p = 1; p <= n; ++p) sol.write_load_row(p, zero.data());
  }
  sol.member_rows = model.member_count();
  mveras(FrameSolution::support_loads_codename, 0);
  mveras(FrameSolution::member_end_forces_codename, 0);
  mvdfbk(FrameSolution::support_loads_codename, d * nl, n);
  {
    const std::vector<double> zero(static_cast<std::size_t>(2 * d * nl + 2), 0.0);
    for (int i = 1; i <= n; ++i) sol.write_support_row(i, zero.data());
    if (sol.member_rows > 0) {
      mvdfbk(FrameSolution::member_end_forces_codename, 2 * d * nl + 2, sol.member_rows);
      for (int m = 1; m <= sol.member_rows; ++m) sol.write_end_force_row(m, zero.data());
    }
  }
  mveras(FrameSolution::applied_nodal_loads_codename, 0);
  mveras(Phase::weight_loads, 0);
  Phase ph{model,
           sol,
           d,
           nl,
           {},
           {},
           std::vector<double>(static_cast<std::size_t>(d * nl)),
           std::vector<double>(static_cast<std::size_t>(d * nl)),
           std::vector<double>(static_cast<std::size_t>(2 * d * nl + 2))};
  ph.member_body_forces();
  int l = 0;
  int titles = 0;      // title records still to pass over
  bool basic = false;  // the records belong to a basic loading
  model.each_loading_record([&](const LoadingRecord& r) {
    if (titles > 0) {
      --titles;
      return;
    }
    const int code = std::abs(r.code());
    if (code == 99 || code == 199) return;
    if (code >= 100) {
      titles = 2;  // a combination or envelope header and its two title records
      basic = false;
      return;
    }
    if (code == 0 || code == 1 || (code >= 7 && code <= 98)) {
      ++l;
      titles = 2;  // the loading's two title records
      basic = true;
      return;
    }
    // Body forces and temperature come only from a basic loading's end
    // record; a combination's or an envelope's closes its own case.
    if (!basic && code == 2) return;
    if (l < 1 || l > nl) throw AbnormalEnd("loading record outside a loading");
    switch (code) {
      case 2: ph.end_of_loading(r, l); break;
      case 3: ph.nodal(r, l); break;
      case 4: ph.global_member_load(r, l); break;
      case 5: ph.f1elld(r, l); break;
      case 6: {
        const int m = r.count();
        double delta[6];
        for (int j = 0; j < 6; ++j) delta[j] = r.real(3 + 2 * j);
        MatD td_in_hand{};
        const double* td = sol.members.transform(m, td_in_hand.data()) ? td_in_hand.data() : nullptr;
        if (r.code() == kDistortionGlobal && td) {
          double t[6];
          matmul(d, d, 1, td, d, delta, d, t, d, 2);
          for (int j = 0; j < d; ++j) delta[j] = t[j];
        }
        ph.distortion(m, delta, l);
        break;
      }
      default: break;
    }
  });
  ph.f1modi();
  mvrele(FrameSolution::load_vectors_codename, 0);
  mvrele(FrameSolution::support_loads_codename, 0);
  mvrele(FrameSolution::member_end_forces_codename, 0);
  mvrele(FrameSolution::applied_nodal_loads_codename, 0);
  mvrele(cn::member_transforms, 0);
  model.release();
  mveras(Phase::weight_loads, 0);
}

}  // namespace vk::engine
