#include "engine/solver/fixed_end.hpp"

#include "engine/solver/dense.hpp"
#include "engine/solver/flexibility.hpp"
#include "engine/solver/matrix.hpp"

namespace vk::engine {

using dense::ColMajor;

ClampReaction f1cant(int load_case, double p, double a, int direction) {
  ClampReaction r;
  bool rule = false;
  switch (load_case) {
    case 2:
    case 4: r.m = -p; break;
    case 3:
      r.v = -p;
      r.m = p * a;
      rule = true;
      break;
    case 5:
      r.v = -p * a;
      r.m = -(a * r.v * 0.5);
      rule = true;
      break;
    case 6: r.m = -p * a; break;
    case 7:
      r.v = -p * a / 2.0;
      r.m = -(a * r.v * (1.0 / 3.0));
      rule = true;
      break;
    case 8: r.m = -p * a / 2.0; break;
    default: r.v = -p; break;
  }
  if (rule) {
    if (direction == 2) r.m = -r.m;
    else if (direction < 2) r.m = 0.0;
  }
  return r;
}

namespace {

// Member-axis vector of one end (d values) into global axes: R' v.
void to_global(const double* td, int d, const double* v, double* out) {
  const ColMajor t{td, d};
  for (int i = 0; i < d; ++i) {
    double s = 0.0;
    for (int k = 0; k < d; ++k) s += t(k, i) * v[k];
    out[i] = s;
  }
}

void to_member(const double* td, int d, const double* v, double* out) {
  const ColMajor t{td, d};
  for (int i = 0; i < d; ++i) {
    double s = 0.0;
    for (int k = 0; k < d; ++k) s += t(i, k) * v[k];
    out[i] = s;
  }
}

// y = T x, or with transpose y = T' x; with negate, T is the transfer of
// the opposite offset (its off-diagonal part negated), which is T^-1.
void transfer(const double* td, int d, const double* x, double* y, bool transpose, bool negate) {
  const ColMajor t{td, d};
  for (int i = 0; i < d; ++i) {
    double s = 0.0;
    for (int k = 0; k < d; ++k) {
      double v = transpose ? t(k, i) : t(i, k);
      if (negate && i != k) v = -v;
      s += v * x[k];
    }
    y[i] = s;
  }
}

// Equivalent loads from member-end quantities in global axes: the nodes
// receive K (U at the nodes) plus the end actions carried through the
// offsets; small_e = member-axis end actions at the member ends.
void finish_through_offsets(const MemberView& m, int d, const double* u_end, const double* extra_a,
                            const double* extra_b, EndLoads& out) {
  const int n = 2 * d;
  double u_node[12] = {};
  for (int i = 0; i < d; ++i) u_node[i] = 0.0;
  transfer(m.t_a, d, u_end, u_node, true, true);
  transfer(m.t_b, d, u_end + d, u_node + d, true, true);
  double* e = out.big_e;
  matmul(n, n, 1, m.k, n, u_node, n, e, n, 2);
  double ca[6];
  double cb[6];
  transfer(m.t_a, d, extra_a, ca, false, false);
  transfer(m.t_b, d, extra_b, cb, false, false);
  for (int i = 0; i < d; ++i) e[i] += ca[i], e[d + i] += cb[i];
  double end_a[6];
  double end_b[6];
  transfer(m.t_a, d, e, end_a, false, true);
  transfer(m.t_b, d, e + d, end_b, false, true);
  if (m.td != nullptr) {
    to_member(m.td, d, end_a, out.small_e);
    to_member(m.td, d, end_b, out.small_e + d);
  } else {
    for (int i = 0; i < d; ++i) out.small_e[i] = end_a[i], out.small_e[d + i] = end_b[i];
  }
}

// Uniform force W over the whole of a prismatic member without releases.
void f1mml1(const MemberView& m, double length, double w, int direction, EndLoads& out) {
  const int d = member_dof(m.member_type);
  int comp[6];
  const int nc = member_components(m.member_type, comp);
  bool has = false;
  for (int i = 0; i < nc; ++i) has = has || comp[i] == direction;
  if (!has) return;
  double ea[6] = {};
  double eb[6] = {};
  constexpr double twelfth = 0.08333333333333333;
  if (direction == 1) {
    ea[0] = eb[0] = w * length * 0.5;
  } else if (direction == 2) {
    ea[1] = eb[1] = w * length * 0.5;
    ea[5] = length * (length * (w * 1.0)) * twelfth;
    eb[5] = -ea[5];
  } else {
    ea[2] = eb[2] = w * length * 0.5;
    ea[4] = length * (length * (w * (-1.0))) * twelfth;
    eb[4] = -ea[4];
  }
  for (int i = 0; i < nc; ++i) {
    out.small_e[i] = ea[comp[i] - 1];
    out.small_e[d + i] = eb[comp[i] - 1];
  }
  double ga[6];
  double gb[6];
  if (m.td != nullptr) {
    to_global(m.td, d, out.small_e, ga);
    to_global(m.td, d, out.small_e + d, gb);
  } else {
    for (int i = 0; i < d; ++i) ga[i] = out.small_e[i], gb[i] = out.small_e[d + i];
  }
  if (m.t_a == nullptr) {
    for (int i = 0; i < d; ++i) out.big_e[i] = ga[i], out.big_e[d + i] = gb[i];
  } else {
    // At the member ends the loads are ga, gb; the nodes receive them
    // carried through the offsets.
    transfer(m.t_a, d, ga, out.big_e, false, false);
    transfer(m.t_b, d, gb, out.big_e + d, false, false);
  }
}

// Release correction: lets the released freedoms of end A move until the
// clamp's reaction there vanishes (c = K0 y), or frees end B's released
// displacements (u) when only end B is released.
void f1thbk(const MemberView& m, int d, const double* h, double* u, double* c) {
  const int n = 2 * d;
  bool end_a = false;
  for (int i = 1; i <= d; ++i) end_a = end_a || release_bit(m.release_word, i);
  if (!end_a) {
    for (int j = 1; j <= d; ++j)
      if (release_bit(m.release_word, d + j)) u[d + j - 1] = 0.0;
    return;
  }
  if (m.k_unreleased == nullptr) throw AbnormalEnd("member matrix before condensation missing");
  const double* k0 = m.k_unreleased;
  double z[12] = {};
  for (int i = 0; i < d; ++i) z[i] = h[i];
  int set[12];
  int s = 0;
  for (int i = 1; i <= n; ++i)
    if (release_bit(m.release_word, i)) set[s++] = i - 1;
  double kr[144];
  double zr[12];
  const ColMajor krm{kr, s};
  const ColMajor k0m{k0, n};
  for (int i = 0; i < s; ++i) {
    zr[i] = z[set[i]];
    for (int j = 0; j < s; ++j) krm(i, j) = k0m(set[i], set[j]);
  }
  double y[12];
  if (s == 1) {
    y[0] = zr[0] / kr[0];
  } else {
    if (!dense::inverse(s, kr, s)) throw AbnormalEnd("singular released block of a member load");
    matmul(s, s, 1, kr, s, zr, s, y, s, 2);
  }
  double full[12] = {};
  for (int i = 0; i < s; ++i) full[set[i]] = y[i];
  matmul(n, n, 1, k0, n, full, n, c, n, 2);
}

struct SectionChoice {
  int prop;    // index into the end section sets: IX 3, IY 4, IZ 5
  int direct;  // AX 0, AY 1, AZ 2
  int f;       // force component (1..6)
  int g;       // moment component
};

SectionChoice section_choice(int kind, int direction) {
  if (kind == load_force) {
    if (direction == 1) return {3, 0, 1, 4};
    if (direction == 2) return {5, 1, 2, 6};
    return {4, 2, 3, 5};
  }
  if (direction == 1) return {3, 0, 1, 4};
  if (direction == 2) return {4, 2, 3, 5};
  return {5, 1, 2, 6};
}

}  // namespace

EndLoads f1mmld(const MemberView& m, int kind, int direction, int shape, double w1, double w2, double la, double lb) {
  EndLoads out;
  const MemberRow& row = *m.row;
  const int d = member_dof(m.member_type);
  const int n = 2 * d;
  const double length = row.length;
  if (lb == whole_length) lb = length;
  // A load over no length (a start at the member's end with no end given)
  // is no load; its trapezoid would be found by dividing by lb - la.
  if (shape != shape_concentrated && lb == la) return out;
  const bool tapered = row.kind == section_tapered;

  bool low_bits = false;
  for (int i = 1; i <= 12; ++i) low_bits = low_bits || release_bit(m.release_word, i);
  if (la == 0.0 && lb == length && !tapered && kind == load_force && shape == shape_uniform && !low_bits) {
    f1mml1(m, length, w1, direction, out);
    return out;
  }

  const SectionChoice sc = section_choice(kind, direction);
  auto prop_at = [&](const double* a, const double* b, double x) {
    if (!tapered) return a[0];
    return a[0] + x * (b[0] - a[0]) / length;
  };
  const double i0 = row.end_a[sc.prop];
  const double a0 = row.end_a[sc.direct];

  struct Piece {
    int load_case;
    double p;
    double a;
  };
  Piece pieces[4];
  int np = 0;
  if (shape == shape_concentrated) {
    pieces[np++] = {direction == 1 ? kind : kind + 2, w1, la};
  } else if (shape == shape_uniform) {
    pieces[np++] = {kind + 4, w1, lb};
    if (la > 0.0) pieces[np++] = {kind + 4, -w1, la};
  } else {
    const double p1 = lb * (w1 - w2) / (lb - la);
    pieces[np++] = {kind + 6, p1, lb};
    if (la > 0.0) pieces[np++] = {kind + 6, (w1 - w2) - p1, la};
    if (w2 != 0.0) pieces[np++] = {kind + 4, w2, lb};
    if (w1 != 0.0 && la > 0.0) pieces[np++] = {kind + 4, -w1, la};
  }

  double h[6] = {};
  double dd[6] = {};
  for (int k = 0; k < np; ++k) {
    const Piece& pc = pieces[k];
    const ClampReaction cr = f1cant(pc.load_case, pc.p, pc.a, direction);
    h[sc.f - 1] += cr.v;
    h[sc.g - 1] += cr.m;
    double p = pc.p;
    const double ia = prop_at(&row.end_a[sc.prop], &row.end_b[sc.prop], pc.a);
    const double aa = prop_at(&row.end_a[sc.direct], &row.end_b[sc.direct], pc.a);
    const Deflection f = udflct(pc.load_case, p, row.e, row.g, pc.a, i0, ia, a0, aa, row.kind, direction);
    double disp = f.d;
    if (direction != 1) {
      double carry = f.r * (length - pc.a);
      if (sc.g == 5) carry = -carry;
      disp = disp + carry;
    }
    dd[sc.f - 1] += disp;
    dd[sc.g - 1] += f.r;
  }

  int comp[6];
  member_components(m.member_type, comp);
  double hd[6];
  double u[12] = {};
  for (int i = 0; i < d; ++i) {
    hd[i] = h[comp[i] - 1];
    u[d + i] = dd[comp[i] - 1];
  }
  double c[12] = {};
  f1thbk(m, d, hd, u, c);
  if (m.td != nullptr) {
    double t[6];
    to_global(m.td, d, u + d, t);
    for (int i = 0; i < d; ++i) u[d + i] = t[i];
    to_global(m.td, d, hd, t);
    for (int i = 0; i < d; ++i) hd[i] = t[i];
    to_global(m.td, d, c, t);
    for (int i = 0; i < d; ++i) c[i] = t[i];
    to_global(m.td, d, c + d, t);
    for (int i = 0; i < d; ++i) c[d + i] = t[i];
  }
  if (m.t_a != nullptr) {
    double extra_a[6];
    for (int i = 0; i < d; ++i) extra_a[i] = c[i] - hd[i];
    finish_through_offsets(m, d, u, extra_a, c + d, out);
    return out;
  }
  double* e = out.big_e;
  matmul(n, n, 1, m.k, n, u, n, e, n, 2);
  for (int i = 0; i < d; ++i) {
    e[i] = e[i] + c[i] - hd[i];
    e[d + i] = e[d + i] + c[d + i];
  }
  if (m.td != nullptr) {
    to_member(m.td, d, e, out.small_e);
    to_member(m.td, d, e + d, out.small_e + d);
  } else {
    for (int i = 0; i < n; ++i) out.small_e[i] = e[i];
  }
  return out;
}

DistortionLoads f1mmdi(const MemberView& m, const double* delta) {
  DistortionLoads out;
  const int d = member_dof(m.member_type);
  const int n = 2 * d;
  double dv[12] = {};
  if (m.td != nullptr) to_global(m.td, d, delta, dv + d);
  else
    for (int i = 0; i < d; ++i) dv[d + i] = delta[i];
  if (m.t_a != nullptr) {
    EndLoads e;
    const double zero[6] = {};
    finish_through_offsets(m, d, dv, zero, zero, e);
    for (int i = 0; i < n; ++i) out.f_node[i] = e.big_e[i], out.small_e[i] = e.small_e[i];
    return out;
  }
  matmul(n, n, 1, m.k, n, dv, n, out.f_node, n, 2);
  if (m.td != nullptr) {
    to_member(m.td, d, out.f_node, out.small_e);
    to_member(m.td, d, out.f_node + d, out.small_e + d);
  } else {
    for (int i = 0; i < n; ++i) out.small_e[i] = out.f_node[i];
  }
  return out;
}

}  // namespace vk::engine
