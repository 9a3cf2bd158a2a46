#include "model/slab_restraint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"

namespace vk {

namespace {

constexpr double kModulus = 30.0e6;  // the deck's E; the ratios do not depend on it

// A dense symmetric system over the free freedoms of the frame.
struct Stiffness {
  int size = 0;
  std::vector<double> k;
  explicit Stiffness(int n) : size(n), k(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0) {}
  double& at(int r, int c) { return k[static_cast<std::size_t>(r) * static_cast<std::size_t>(size) + static_cast<std::size_t>(c)]; }
};

// A member's bending stiffness on its local (v1, rotation 1, v2, rotation
// 2), length L, EI `ei`; `start_released` for a hinge at its start.
void bending_stiffness(double ei, double L, bool start_released, double (&k)[4][4]) {
  for (auto& row : k)
    for (double& v : row) v = 0.0;
  if (start_released) {
    const double f = 3.0 * ei / (L * L * L);
    k[0][0] = f;
    k[0][2] = k[2][0] = -f;
    k[2][2] = f;
    k[0][3] = k[3][0] = f * L;
    k[2][3] = k[3][2] = -f * L;
    k[3][3] = f * L * L;
  } else {
    const double f = ei / (L * L * L);
    const double t[4][4] = {{12, 6 * L, -12, 6 * L},
                            {6 * L, 4 * L * L, -6 * L, 2 * L * L},
                            {-12, -6 * L, 12, -6 * L},
                            {6 * L, 2 * L * L, -6 * L, 4 * L * L}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) k[i][j] = f * t[i][j];
  }
}

// The end rotations of a beam of length L on simple supports under unit
// end moments, by Simpson's rule over `steps` intervals of 1 / EI(s): aa
// and bb the rotation at the loaded end, ab at the other, each as the
// magnitude the moment's own sense gives (a sagging pair: the end moments
// m_a = 1 - s / L and m_b = s / L).
struct Flexibility {
  double aa = 0.0, ab = 0.0, bb = 0.0;
};
template <typename InverseEi>
Flexibility flexibility(double L, int steps, InverseEi inverse_ei) {
  Flexibility f;
  const double h = L / steps;
  for (int i = 0; i <= steps; ++i) {
    const double s = i * h, ma = 1.0 - s / L, mb = s / L;
    const double weight = (i == 0 || i == steps ? 1.0 : i % 2 == 1 ? 4.0 : 2.0) * h / 3.0 * inverse_ei(s);
    f.aa += weight * ma * ma;
    f.ab += weight * ma * mb;
    f.bb += weight * mb * mb;
  }
  return f;
}

// A member's bending stiffness on its local (v1, rotation 1, v2, rotation
// 2) from its flexibility: the end moments (counterclockwise) are k (r -
// psi) on the end rotations less the chord's psi = (v2 - v1) / L, k the
// inverse of the counterclockwise flexibility [aa -ab; -ab bb]; the end
// shears balance them.  A hinge at the start leaves the end's stiffness
// k22 - k12^2 / k11 alone.
void bending_stiffness(const Flexibility& f, double L, bool start_released, double (&k)[4][4]) {
  const double det = f.aa * f.bb - f.ab * f.ab;
  double r[2][2] = {{f.bb / det, f.ab / det}, {f.ab / det, f.aa / det}};
  if (start_released) {
    r[1][1] -= r[0][1] * r[1][0] / r[0][0];
    r[0][0] = r[0][1] = r[1][0] = 0.0;
  }
  // Rotations less the chord's on (v1, r1, v2, r2).
  const double B[2][4] = {{1.0 / L, 1.0, -1.0 / L, 0.0}, {1.0 / L, 0.0, -1.0 / L, 1.0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double v = 0.0;
      for (int p = 0; p < 2; ++p)
        for (int q = 0; q < 2; ++q) v += B[p][i] * r[p][q] * B[q][j];
      k[i][j] = v;
    }
}

// A member's bending stiffness with its second moment ia at the start and
// ib at the end, varying linearly between them as the engine takes a
// tapered member's; a prismatic one by the closed form.
void member_bending(double ia, double ib, double L, bool start_released, double (&k)[4][4]) {
  if (ia == ib || !(ia > 0.0 && ib > 0.0)) {
    bending_stiffness(kModulus * 0.5 * (ia + ib), L, start_released, k);
    return;
  }
  const Flexibility f = flexibility(L, 64, [&](double s) { return 1.0 / (kModulus * (ia + (ib - ia) * s / L)); });
  bending_stiffness(f, L, start_released, k);
}

// The member of nodes a, b in global freedoms (3 per node from 0: u, v,
// rotation), added into K; `start_released` for a hinge at a; its second
// moment ia at a, ib at b.
void add_member(Stiffness& K, int a, int b, double area, double ia, double ib, bool start_released, bool truss) {
  const double dx = qvdatas.node_xy(1, b) - qvdatas.node_xy(1, a), dy = qvdatas.node_xy(2, b) - qvdatas.node_xy(2, a);
  const double L = std::hypot(dx, dy);
  if (!(L > 1.0e-6)) return;
  const double c = dx / L, s = dy / L;
  // Local freedoms: u1, v1, r1, u2, v2, r2.
  double kl[6][6] = {};
  const double ea = kModulus * area / L;
  kl[0][0] = kl[3][3] = ea;
  kl[0][3] = kl[3][0] = -ea;
  if (!truss) {
    double kb[4][4];
    member_bending(ia, ib, L, start_released, kb);
    const int map[4] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) kl[map[i]][map[j]] = kb[i][j];
  }
  // T maps global to local: local = T global.
  double T[6][6] = {};
  for (int n = 0; n < 2; ++n) {
    const int o = 3 * n;
    T[o][o] = c;
    T[o][o + 1] = s;
    T[o + 1][o] = -s;
    T[o + 1][o + 1] = c;
    T[o + 2][o + 2] = 1.0;
  }
  const int dof[6] = {3 * (a - 1), 3 * (a - 1) + 1, 3 * (a - 1) + 2, 3 * (b - 1), 3 * (b - 1) + 1, 3 * (b - 1) + 2};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double v = 0.0;
      for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q) v += T[p][i] * kl[p][q] * T[q][j];
      K.at(dof[i], dof[j]) += v;
    }
}

// Solves A X = B in place (A n x n, B n x m, both row-major) by elimination
// with partial pivoting; false when A is singular to working precision.
bool solve(std::vector<double>& A, std::vector<double>& B, int n, int m) {
  double scale = 0.0;
  for (const double v : A) scale = std::max(scale, std::fabs(v));
  const auto a = [&](int r, int c) -> double& { return A[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)]; };
  const auto b = [&](int r, int c) -> double& { return B[static_cast<std::size_t>(r) * static_cast<std::size_t>(m) + static_cast<std::size_t>(c)]; };
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a(r, col)) > std::fabs(a(pivot, col))) pivot = r;
    if (!(std::fabs(a(pivot, col)) > 1.0e-12 * scale)) return false;
    if (pivot != col) {
      for (int c = 0; c < n; ++c) std::swap(a(pivot, c), a(col, c));
      for (int c = 0; c < m; ++c) std::swap(b(pivot, c), b(col, c));
    }
    for (int r = col + 1; r < n; ++r) {
      const double f = a(r, col) / a(col, col);
      if (f == 0.0) continue;
      for (int c = col; c < n; ++c) a(r, c) -= f * a(col, c);
      for (int c = 0; c < m; ++c) b(r, c) -= f * b(col, c);
    }
  }
  for (int r = n - 1; r >= 0; --r)
    for (int c = 0; c < m; ++c) {
      double v = b(r, c);
      for (int k = r + 1; k < n; ++k) v -= a(r, k) * b(k, c);
      b(r, c) = v / a(r, r);
    }
  return true;
}

}  // namespace

namespace {

// Intervals of the slab's span in its flexibility integrals and tables.
constexpr int kSlabSteps = max_slab_fem_steps;

// The top slab between its end nodes as the deck models it: each member's
// second moment linear between its ends' (as the engine takes a tapered
// member's), along the span from the left end node.
struct SlabBeam {
  bool prismatic = true;
  struct Piece {
    double from, to, start, end;
  };
  std::vector<Piece> pieces;
  double inverse_ei(double x) const {
    for (const Piece& p : pieces)
      if (x <= p.to || &p == &pieces.back()) {
        const double t = p.to > p.from ? std::clamp((x - p.from) / (p.to - p.from), 0.0, 1.0) : 0.0;
        return 1.0 / (kModulus * (p.start + (p.end - p.start) * t));
      }
    return 0.0;
  }
};

SlabBeam slab_beam() {
  SlabBeam beam;
  const auto& se = vesnum.side_end;
  const int A = se(2), B = se(3);
  const auto& p = qvdatas.member_props;
  if (A < 1 || B <= A || B > qvdatas.member_count + 1) return beam;
  const double x0 = qvdatas.node_xy(1, A);
  double first = 0.0;
  bool usable = true;
  for (int j = A; j <= B - 1; ++j) {
    const int a = qvdatas.member_nodes(1, j), b = qvdatas.member_nodes(2, j);
    if (a < 1 || b < 1 || a > qvdatas.node_count || b > qvdatas.node_count) {
      usable = false;
      break;
    }
    const double from = qvdatas.node_xy(1, a) - x0, to = qvdatas.node_xy(1, b) - x0;
    const double start = p(3, j), end = p(5, j);
    usable = usable && to > from && start > 0.0 && end > 0.0 && std::isfinite(start) && std::isfinite(end);
    beam.pieces.push_back({from, to, start, end});
    if (j == A) first = start;
    beam.prismatic = beam.prismatic && start == first && end == first;
  }
  if (!usable || beam.pieces.empty()) {
    beam.prismatic = true;
    beam.pieces.clear();
  }
  return beam;
}

}  // namespace

namespace {

// The frame as the deck models it with the top slab's members taken out:
// its stiffness on every node's freedoms, the freedoms held, and the slab's
// own span stiffness on its end freedoms (v and rotation at A and B).
struct RestOfFrame {
  int n = 0, A = 0, B = 0;
  double L = 0.0;
  Stiffness K{0};
  std::vector<bool> held;
  double slab[4][4] = {};
  // The members of the rest of the frame: nodes, section, release.
  struct Member {
    int j, a, b;
    double area, inertia_start, inertia_end;
    bool released;
  };
  std::vector<Member> members;
  // The slab's end freedoms.
  std::array<int, 4> ends() const { return {3 * (A - 1) + 1, 3 * (A - 1) + 2, 3 * (B - 1) + 1, 3 * (B - 1) + 2}; }
};

// False where the frame cannot be laid out (no slab, no span).
bool rest_of_frame(int unit_type, RestOfFrame& r) {
  const int ut = std::abs(unit_type);
  const UnitType unit = unit_type_of(ut);
  const auto& se = vesnum.side_end;
  const int n = qvdatas.node_count, members = qvdatas.member_count;
  const int A = se(2), B = se(3);
  if (n < 2 || n > max_points - 1 || A < 1 || B <= A || B > n) return false;
  const double L = getpre.slab_span;
  if (!(L > 0.0)) return false;
  r.n = n;
  r.A = A;
  r.B = B;
  r.L = L;
  const auto& p = qvdatas.member_props;
  const auto mean = [&](int row, int j) { return 0.5 * (static_cast<double>(p(row, j)) + static_cast<double>(p(row + 2, j))); };

  r.K = Stiffness(3 * n);
  Stiffness& K = r.K;
  const bool closed = unit == UnitType::u || unit == UnitType::box;
  for (int j = 1; j <= members; ++j) {
    if (j >= A && j <= B - 1) continue;  // the slab: its span model
    const int a = qvdatas.member_nodes(1, j), b = qvdatas.member_nodes(2, j);
    if (a < 1 || a > n || b < 1 || b > n) continue;
    const bool released = unit == UnitType::u && vesint.alternate_unit == 1 && (j == 1 || j == se(4));
    const double ia = p(3, j), ib = p(5, j);
    add_member(K, a, b, mean(2, j), ia, ib, released, false);
    r.members.push_back({j, a, b, mean(2, j), ia, ib, released});
  }
  // The slab's middle member: its section is the span's.
  int middle = A;
  for (int j = A; j <= B - 1; ++j) {
    const double xa = vesnum.side_dist(j) * (j == A ? 0.0 : 1.0), xb = vesnum.side_dist(j + 1);
    if (xa <= 0.5 * L && 0.5 * L <= xb) middle = j;
  }
  // The slab holds its ends together along it.
  add_member(K, A, B, mean(2, middle), 0.0, 0.0, false, true);

  // Supports.
  r.held.assign(static_cast<std::size_t>(3 * n), false);
  const auto hold = [&](int node, int k) { r.held[static_cast<std::size_t>(3 * (node - 1) + k)] = true; };
  if (closed) {
    const double k = 1000.0 * vesrel.unit_length * vesrel.subgrade_modulus;
    const auto x = [](int i) { return static_cast<double>(qvdatas.node_xy(1, i)); };
    const auto spring = [&](int node, double value) { K.at(3 * (node - 1) + 1, 3 * (node - 1) + 1) += value; };
    const int s4 = se(4);
    spring(1, std::fabs(0.5 * k * (x(n) - x(1))));
    if (s4 >= 1 && s4 <= n) spring(s4, std::fabs(0.5 * k * (x(s4) - x(std::min(s4 + 1, n)))));
    for (int i = s4 + 1; i <= n; ++i) spring(i, std::fabs(0.5 * k * (x(i - 1) - (i + 1 <= n ? x(i + 1) : x(1)))));
    hold(1, 0);
  } else {
    hold(1, 0);
    hold(1, 1);
    hold(n, 0);
    hold(n, 1);
  }
  if (vesint.pin_jointed != 0 || vesnum.sway_restrained == 1) hold(A, 0);
  for (int i = A + 1; i <= B - 1; ++i)
    for (int k = 0; k < 3; ++k) hold(i, k);
  // Freedoms with no stiffness at all (a node no member reaches) are held.
  for (int d = 0; d < 3 * n; ++d) {
    bool any = false;
    for (int c = 0; c < 3 * n && !any; ++c) any = K.at(d, c) != 0.0;
    if (!any) r.held[static_cast<std::size_t>(d)] = true;
  }
  // The slab's own stiffness on (v, rotation) at its ends, y up and
  // rotations counterclockwise: a prismatic span of its middle section, or
  // where its section varies (fillets, haunches) the span as its members
  // give it.
  const SlabBeam beam = slab_beam();
  if (beam.prismatic)
    bending_stiffness(kModulus * mean(3, middle), L, false, r.slab);
  else
    bending_stiffness(flexibility(L, kSlabSteps, [&](double x) { return beam.inverse_ei(x); }), L, false, r.slab);
  return true;
}

// Whether the slab rests on pins: its ends carry no moment into the rest of
// the frame.
bool slab_on_pins(int unit_type) {
  const UnitType unit = unit_type_of(std::abs(unit_type));
  return vesint.pin_jointed == 1 || (unit == UnitType::u && vesint.alternate_unit != 1);
}

}  // namespace

std::array<double, 8> slab_end_restraint(int unit_type) {
  const std::array<double, 8> fixed = {0, 1, 0, 0, 0, 0, 0, 1}, pinned = {};
  if (slab_on_pins(unit_type)) return pinned;
  RestOfFrame r;
  if (!rest_of_frame(unit_type, r)) return fixed;
  const int n = r.n;
  const auto& held = r.held;
  auto& K = r.K;

  // Condensed onto the slab's end freedoms: v and rotation at each end.
  const std::array<int, 4> t = r.ends();
  for (const int d : t)
    if (held[static_cast<std::size_t>(d)]) return fixed;
  std::vector<int> other;
  for (int d = 0; d < 3 * n; ++d)
    if (!held[static_cast<std::size_t>(d)] && std::find(t.begin(), t.end(), d) == t.end()) other.push_back(d);
  const int no = static_cast<int>(other.size());
  const auto oi = [&](int r) { return other[static_cast<std::size_t>(r)]; };
  std::vector<double> koo(static_cast<std::size_t>(no) * static_cast<std::size_t>(no)), x(static_cast<std::size_t>(no) * 4);
  for (int r = 0; r < no; ++r) {
    for (int c = 0; c < no; ++c) koo[static_cast<std::size_t>(r * no + c)] = K.at(oi(r), oi(c));
    for (int j = 0; j < 4; ++j) x[static_cast<std::size_t>(4 * r + j)] = K.at(oi(r), t[static_cast<std::size_t>(j)]);
  }
  if (no > 0 && !solve(koo, x, no, 4)) return fixed;
  std::vector<double> S(16), kS(16);
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) {
      double v = K.at(t[i], t[j]);
      for (int r = 0; r < no; ++r) v -= K.at(t[i], oi(r)) * x[static_cast<std::size_t>(4 * r) + j];
      S[4 * i + j] = v;
    }
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) kS[4 * i + j] = r.slab[i][j] + S[4 * i + j];
  // G = S (k + S)^-1; both symmetric, so G^T = (k + S)^-1 S.
  std::vector<double> y = S;
  if (!solve(kS, y, 4, 4)) return fixed;
  std::array<double, 8> g{};
  for (int j = 0; j < 4; ++j) {
    g[static_cast<std::size_t>(j)] = y[static_cast<std::size_t>(4 * j + 1)];      // row of the moment at A
    g[static_cast<std::size_t>(4 + j)] = y[static_cast<std::size_t>(4 * j + 3)];  // row of the moment at B
  }
  for (const double v : g)
    if (!std::isfinite(v)) return fixed;
  return g;
}

std::array<std::vector<double>, 4> slab_fixed_end_table(int steps) {
  std::array<std::vector<double>, 4> out;
  const double L = getpre.slab_span;
  const SlabBeam beam = slab_beam();
  if (beam.prismatic || steps < 2 || !(L > 0.0) || !std::isfinite(L)) return out;
  const int n = steps;
  const double h = L / n;
  std::vector<double> x(static_cast<std::size_t>(n) + 1), w(x.size());
  for (int i = 0; i <= n; ++i) {
    x[static_cast<std::size_t>(i)] = i * h;
    w[static_cast<std::size_t>(i)] = beam.inverse_ei(i * h);
  }
  // Cumulative trapezoids of f over the grid, from the left end.
  const auto cumulate = [&](const auto& f) {
    std::vector<double> c(x.size(), 0.0);
    for (std::size_t i = 1; i < x.size(); ++i) c[i] = c[i - 1] + 0.5 * h * (f(i - 1) + f(i));
    return c;
  };
  const auto ma = [&](std::size_t i) { return 1.0 - x[i] / L; };
  const auto mb = [&](std::size_t i) { return x[i] / L; };
  // The end rotations of the simple span under a unit load at a: the
  // unit-load method with the simple-span moment (1 - a/L) x left of a and
  // a (1 - x/L) right of it, against the end moments' lines m_a and m_b.
  const std::vector<double> left_a = cumulate([&](std::size_t i) { return x[i] * ma(i) * w[i]; }),
                            all_a = cumulate([&](std::size_t i) { return ma(i) * ma(i) * w[i]; }),
                            left_b = cumulate([&](std::size_t i) { return x[i] * mb(i) * w[i]; }),
                            all_b = cumulate([&](std::size_t i) { return ma(i) * mb(i) * w[i]; }),
                            all_bb = cumulate([&](std::size_t i) { return mb(i) * mb(i) * w[i]; });
  const double faa = all_a.back(), fab = all_b.back(), fbb = all_bb.back(), det = faa * fbb - fab * fab;
  if (!(det > 0.0) || !std::isfinite(det)) return out;
  for (auto& row : out) row.assign(x.size(), 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double a = x[i];
    const double ta = (1.0 - a / L) * left_a[i] + a * (all_a.back() - all_a[i]);
    const double tb = (1.0 - a / L) * left_b[i] + a * (all_b.back() - all_b[i]);
    // F [MA MB] = [ta tb]: the fixed ends turn the simple span's rotations back.
    out[0][i] = (fbb * ta - fab * tb) / det;
    out[1][i] = (faa * tb - fab * ta) / det;
  }
  for (std::size_t r = 0; r < 2; ++r)
    for (std::size_t i = 1; i < x.size(); ++i) out[r + 2][i] = out[r + 2][i - 1] + 0.5 * h * (out[r][i - 1] + out[r][i]);
  for (const auto& row : out)
    for (const double v : row)
      if (!std::isfinite(v)) return {};
  return out;
}

std::vector<FramePoint> frame_point_rows(int unit_type, const std::function<bool(int)>& first) {
  std::vector<FramePoint> out;
  // A pin-jointed box's legs are pinned at both ends and it has no base:
  // the slab's load reaches them as axial force alone.
  if (vesint.pin_jointed == 1 || unit_type_of(std::abs(unit_type)) == UnitType::pin_jointed_box) return out;
  RestOfFrame r;
  if (!rest_of_frame(unit_type, r)) return out;
  const int n = r.n;
  const bool pins = slab_on_pins(unit_type);
  // The system over the free freedoms, the slab's span stiffness on its
  // ends where it is continuous with the legs, loaded by the fixed span's
  // end actions reversed: each of the four in turn at unit size.  On pins
  // the slab hands on only its simple-span reactions, f0 - (f1 + f3) / L at
  // A and f2 + (f1 + f3) / L at B.
  const std::array<int, 4> t = r.ends();
  std::vector<int> free;
  for (int d = 0; d < 3 * n; ++d)
    if (!r.held[static_cast<std::size_t>(d)]) free.push_back(d);
  const int nf = static_cast<int>(free.size());
  if (nf == 0) return out;
  std::vector<int> index(static_cast<std::size_t>(3 * n), -1);
  for (int i = 0; i < nf; ++i) index[static_cast<std::size_t>(free[static_cast<std::size_t>(i)])] = i;
  std::vector<double> a(static_cast<std::size_t>(nf) * static_cast<std::size_t>(nf)), b(static_cast<std::size_t>(nf) * 4, 0.0);
  for (int i = 0; i < nf; ++i)
    for (int j = 0; j < nf; ++j)
      a[static_cast<std::size_t>(i) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(j)] =
          r.K.at(free[static_cast<std::size_t>(i)], free[static_cast<std::size_t>(j)]);
  const auto load = [&](int d, int column, double value) {
    const int i = index[static_cast<std::size_t>(d)];
    if (i >= 0) b[static_cast<std::size_t>(4 * i + column)] += value;
  };
  if (pins) {
    load(t[0], 0, -1.0);
    load(t[2], 2, -1.0);
    for (const int column : {1, 3}) {
      load(t[0], column, 1.0 / r.L);
      load(t[2], column, -1.0 / r.L);
    }
  } else {
    for (std::size_t i = 0; i < 4; ++i) {
      const int ii = index[static_cast<std::size_t>(t[i])];
      if (ii < 0) return out;
      for (std::size_t j = 0; j < 4; ++j) {
        const int jj = index[static_cast<std::size_t>(t[j])];
        a[static_cast<std::size_t>(ii) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(jj)] += r.slab[i][j];
      }
      load(t[i], static_cast<int>(i), -1.0);
    }
  }
  if (!solve(a, b, nf, 4)) return out;
  const auto displacement = [&](int d, int column) {
    const int i = index[static_cast<std::size_t>(d)];
    return i < 0 ? 0.0 : b[static_cast<std::size_t>(4 * i + column)];
  };
  // The legs' and base's member ends on the left half (and the middle):
  // the vehicle cases are made symmetric, and each point is taken under the
  // load and under its mirror image, which stands for the point's mirror.
  const double middle = 0.5 * (static_cast<double>(qvdatas.node_xy(1, r.A)) + static_cast<double>(qvdatas.node_xy(1, r.B)));
  std::vector<FramePoint> firsts, thens;
  for (const auto& m : r.members) {
    const double dx = qvdatas.node_xy(1, m.b) - qvdatas.node_xy(1, m.a), dy = qvdatas.node_xy(2, m.b) - qvdatas.node_xy(2, m.a);
    const double length = std::hypot(dx, dy);
    if (!(length > 1.0e-6)) continue;
    const double c = dx / length, s = dy / length;
    // The member's local stiffness (bending only: the axial force is not
    // searched) on v1, r1, v2, r2.
    double kl[4][4];
    member_bending(m.inertia_start, m.inertia_end, length, m.released, kl);
    for (const int end : {0, 1}) {
      const int node = end == 0 ? m.a : m.b;
      if (static_cast<double>(qvdatas.node_xy(1, node)) > middle + 0.0005) continue;
      FramePoint fp;
      fp.node = node;
      for (int column = 0; column < 4; ++column) {
        // Local v and rotation at each end.
        double local[4];
        for (int e = 0; e < 2; ++e) {
          const int at = e == 0 ? m.a : m.b;
          const double u = displacement(3 * (at - 1), column), v = displacement(3 * (at - 1) + 1, column);
          local[2 * e] = -s * u + c * v;
          local[2 * e + 1] = displacement(3 * (at - 1) + 2, column);
        }
        double force[4] = {};
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) force[i] += kl[i][j] * local[j];
        // The engine's shear and moment on the member's end; a node's
        // values are those at a member's start, turned at its end.
        const double turn = end == 0 ? 1.0 : -1.0;
        fp.moment[static_cast<std::size_t>(column)] = turn * force[2 * end + 1];
        fp.shear[static_cast<std::size_t>(column)] = turn * force[2 * end];
      }
      bool any = false;
      for (int column = 0; column < 4; ++column)
        any = any || std::fabs(fp.moment[static_cast<std::size_t>(column)]) > 1.0e-9 ||
              std::fabs(fp.shear[static_cast<std::size_t>(column)]) > 1.0e-9;
      bool finite = true;
      for (int column = 0; column < 4; ++column)
        finite = finite && std::isfinite(fp.moment[static_cast<std::size_t>(column)]) &&
                 std::isfinite(fp.shear[static_cast<std::size_t>(column)]);
      if (!any || !finite) continue;
      // The two ends at a node with nothing applied there (no spring) give
      // the same moment and shear: one is enough.
      const auto same_as = [&](const FramePoint& o) {
        double scale = 0.0, diff = 0.0;
        for (std::size_t j = 0; j < 4; ++j) {
          scale = std::max({scale, std::fabs(fp.moment[j]), std::fabs(fp.shear[j])});
          diff = std::max({diff, std::fabs(fp.moment[j] - o.moment[j]), std::fabs(fp.shear[j] - o.shear[j])});
        }
        return diff <= 1.0e-9 * scale;
      };
      if (std::any_of(firsts.begin(), firsts.end(), same_as) || std::any_of(thens.begin(), thens.end(), same_as)) continue;
      (first && first(node) ? firsts : thens).push_back(fp);
    }
  }
  for (const auto* from : {&firsts, &thens})
    for (const FramePoint& fp : *from)
      if (out.size() < static_cast<std::size_t>(max_frame_points)) out.push_back(fp);
  return out;
}

}  // namespace vk
