#include "model/slab_restraint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The member of nodes a, b in global freedoms (3 per node from 0: u, v,
// rotation), added into K; `start_released` for a hinge at a.
void add_member(Stiffness& K, int a, int b, double area, double inertia, bool start_released, bool truss) {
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
    const double ei = kModulus * inertia;
    if (start_released) {
      const double f = 3.0 * ei / (L * L * L);
      const int v1 = 1, v2 = 4, r2 = 5;
      kl[v1][v1] = f;
      kl[v1][v2] = kl[v2][v1] = -f;
      kl[v2][v2] = f;
      kl[v1][r2] = kl[r2][v1] = f * L;
      kl[v2][r2] = kl[r2][v2] = -f * L;
      kl[r2][r2] = f * L * L;
    } else {
      const double f = ei / (L * L * L);
      const double t[4][4] = {{12, 6 * L, -12, 6 * L},
                              {6 * L, 4 * L * L, -6 * L, 2 * L * L},
                              {-12, -6 * L, 12, -6 * L},
                              {6 * L, 2 * L * L, -6 * L, 4 * L * L}};
      const int map[4] = {1, 2, 4, 5};
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) kl[map[i]][map[j]] = f * t[i][j];
    }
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

std::array<double, 8> slab_end_restraint(int unit_type) {
  const std::array<double, 8> fixed = {0, 1, 0, 0, 0, 0, 0, 1}, pinned = {};
  const int ut = std::abs(unit_type);
  const UnitType unit = unit_type_of(ut);
  const auto& se = vesnum.side_end;
  const bool drop_on = unit == UnitType::u && vesint.alternate_unit != 1;
  if (vesint.pin_jointed == 1 || drop_on) return pinned;
  const int n = qvdatas.node_count, members = qvdatas.member_count;
  const int A = se(2), B = se(3);
  if (n < 2 || n > max_points - 1 || A < 1 || B <= A || B > n) return fixed;
  const double L = getpre.slab_span;
  if (!(L > 0.0)) return fixed;
  const auto& p = qvdatas.member_props;
  const auto mean = [&](int row, int j) { return 0.5 * (static_cast<double>(p(row, j)) + static_cast<double>(p(row + 2, j))); };

  Stiffness K(3 * n);
  const bool closed = unit == UnitType::u || unit == UnitType::box;
  for (int j = 1; j <= members; ++j) {
    if (j >= A && j <= B - 1) continue;  // the slab: its span model
    const int a = qvdatas.member_nodes(1, j), b = qvdatas.member_nodes(2, j);
    if (a < 1 || a > n || b < 1 || b > n) continue;
    const bool released = unit == UnitType::u && vesint.alternate_unit == 1 && (j == 1 || j == se(4));
    add_member(K, a, b, mean(2, j), mean(3, j), released, false);
  }
  // The slab's middle member: its section is the span's.
  int middle = A;
  for (int j = A; j <= B - 1; ++j) {
    const double xa = vesnum.side_dist(j) * (j == A ? 0.0 : 1.0), xb = vesnum.side_dist(j + 1);
    if (xa <= 0.5 * L && 0.5 * L <= xb) middle = j;
  }
  // The slab holds its ends together along it.
  add_member(K, A, B, mean(2, middle), 0.0, false, true);

  // Supports.
  std::vector<bool> held(static_cast<std::size_t>(3 * n), false);
  const auto hold = [&](int node, int k) { held[static_cast<std::size_t>(3 * (node - 1) + k)] = true; };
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
    if (!any) held[static_cast<std::size_t>(d)] = true;
  }

  // Condensed onto the slab's end freedoms: v and rotation at each end.
  const int t[4] = {3 * (A - 1) + 1, 3 * (A - 1) + 2, 3 * (B - 1) + 1, 3 * (B - 1) + 2};
  for (const int d : t)
    if (held[static_cast<std::size_t>(d)]) return fixed;
  std::vector<int> other;
  for (int d = 0; d < 3 * n; ++d)
    if (!held[static_cast<std::size_t>(d)] && std::find(std::begin(t), std::end(t), d) == std::end(t)) other.push_back(d);
  const int no = static_cast<int>(other.size());
  const auto oi = [&](int r) { return other[static_cast<std::size_t>(r)]; };
  std::vector<double> koo(static_cast<std::size_t>(no) * static_cast<std::size_t>(no)), x(static_cast<std::size_t>(no) * 4);
  for (int r = 0; r < no; ++r) {
    for (int c = 0; c < no; ++c) koo[static_cast<std::size_t>(r * no + c)] = K.at(oi(r), oi(c));
    for (int j = 0; j < 4; ++j) x[static_cast<std::size_t>(4 * r + j)] = K.at(oi(r), t[j]);
  }
  if (no > 0 && !solve(koo, x, no, 4)) return fixed;
  std::vector<double> S(16), kS(16);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double v = K.at(t[i], t[j]);
      for (int r = 0; r < no; ++r) v -= K.at(t[i], oi(r)) * x[static_cast<std::size_t>(4 * r + j)];
      S[static_cast<std::size_t>(4 * i + j)] = v;
    }
  // The slab's own stiffness on (v, rotation) at its ends, y up and
  // rotations counterclockwise.
  const double ei = kModulus * mean(3, middle);
  const double kb[4][4] = {{12.0, 6.0 * L, -12.0, 6.0 * L},
                           {6.0 * L, 4.0 * L * L, -6.0 * L, 2.0 * L * L},
                           {-12.0, -6.0 * L, 12.0, -6.0 * L},
                           {6.0 * L, 2.0 * L * L, -6.0 * L, 4.0 * L * L}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      kS[static_cast<std::size_t>(4 * i + j)] = ei / (L * L * L) * kb[i][j] + S[static_cast<std::size_t>(4 * i + j)];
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

}  // namespace vk
