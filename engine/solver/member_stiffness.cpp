#include "engine/solver/member_stiffness.hpp"

#include <cmath>
#include <cstring>

#include "engine/solver/dense.hpp"
#include "engine/solver/element_framework.hpp"
#include "engine/solver/flexibility.hpp"
#include "engine/solver/matrix.hpp"

namespace vk::engine {

using dense::ColMajor;

int member_dof(int member_type) {
  switch (member_type) {
    case member_plane_truss: return 2;
    case member_space_frame: return 6;
    default: return 3;
  }
}

int member_components(int member_type, int out[6]) {
  switch (member_type) {
    case member_plane_frame: out[0] = 1, out[1] = 2, out[2] = 6; return 3;
    case member_grid: out[0] = 3, out[1] = 4, out[2] = 5; return 3;
    case member_space_frame:
      for (int i = 0; i < 6; ++i) out[i] = i + 1;
      return 6;
    default: out[0] = 1; return 1;
  }
}

MemberRow MemberRow::from_words(const std::int32_t* w) {
  double v[34];
  std::memcpy(v, w, sizeof v);
  MemberRow r;
  r.number = w[0];
  r.node_a = w[2];
  r.node_b = w[4];
  r.kind = w[6];
  r.e = v[4];
  r.g = v[5];
  r.temp = v[6];
  r.beta = v[7];
  r.x[0] = v[8], r.x[1] = v[9], r.y[0] = v[10], r.y[1] = v[11], r.z[0] = v[12], r.z[1] = v[13];
  for (int i = 0; i < 6; ++i) r.end_a[i] = v[14 + i], r.end_b[i] = v[20 + i];
  r.length = v[26];
  return r;
}

void MemberRow::to_words(std::int32_t* w) const {
  double v[34] = {};
  v[4] = e, v[5] = g, v[6] = temp, v[7] = beta;
  v[8] = x[0], v[9] = x[1], v[10] = y[0], v[11] = y[1], v[12] = z[0], v[13] = z[1];
  for (int i = 0; i < 6; ++i) v[14 + i] = end_a[i], v[20 + i] = end_b[i];
  v[26] = length;
  std::memcpy(w, v, sizeof v);
  w[0] = number, w[2] = node_a, w[4] = node_b, w[6] = kind;
}

namespace {

// A member whose direction lies along global Y to within rounding has no
// plane with Y to fix its local z; such a member takes the conventional
// axes.  Anything further from Y than rounding keeps its own direction.
constexpr double along_y_limit = 1.0e-14;

}  // namespace

Mat3 k1tran(const MemberRow& row, int member_type, int dimension) {
  // Rows of R: r[0], r[3], r[6] is local x, then local y, then local z.
  Mat3 r{};
  const double ends[6] = {row.x[0], row.x[1], row.y[0], row.y[1], row.z[0], row.z[1]};
  k0dcos(&ends[0], &ends[1], &r[0], 2, dimension >= 3 ? 3 : 2);
  const bool space = member_type == member_space_frame || member_type == member_space_truss;
  if (!space) {
    // Local z is global Z; local y follows from it (for a member along Y
    // this is (-1, 0, 0) upwards and (1, 0, 0) downwards).
    r[2] = 0.0, r[5] = 0.0, r[8] = 1.0;
    k0norm(&r[2], &r[0], &r[1]);
  } else if (std::sqrt(r[0] * r[0] + r[6] * r[6]) > along_y_limit) {
    const double yaxis[7] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    k0norm(&r[0], yaxis, &r[2]);
    k0norm(&r[2], &r[0], &r[1]);
  } else {
    r[1] = r[3] >= 0.0 ? -1.0 : 1.0, r[4] = 0.0, r[7] = 0.0;
    r[2] = 0.0, r[5] = 0.0, r[8] = 1.0;
  }
  if (row.beta != 0.0) {
    const double c = std::cos(row.beta);
    const double s = std::sin(row.beta);
    const Mat3 b = {1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c};
    Mat3 out{};
    matmul(3, 3, 3, b.data(), 3, r.data(), 3, out.data(), 3, 2);
    r = out;
  }
  return r;
}

void k1trnx_transfer(double* out, int kind, const double a[3]) {
  const int order = kind >= 3 ? 6 : 3;
  const ColMajor t{out, order};
  for (int i = 0; i < order * order; ++i) out[i] = 0.0;
  for (int i = 0; i < order; ++i) t(i, i) = 1.0;
  if (order == 6) {
    // Lower-left block [[0, a3, -a2], [-a3, 0, a1], [a2, -a1, 0]].
    const double blk[3][3] = {{0.0, a[2], -a[1]}, {-a[2], 0.0, a[0]}, {a[1], -a[0], 0.0}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t(3 + i, j) = blk[i][j];
  } else if (kind == 1) {
    t(2, 0) = a[1];
    t(2, 1) = -a[0];
  } else {
    t(1, 0) = -a[1];
    t(2, 0) = a[0];
  }
}

namespace {

// T6 = blockdiag(R, R), reduced to the member type's components.
void transform_d(const Mat3& r, int member_type, MatD& td) {
  double t6[36] = {};
  const ColMajor t{t6, 6};
  const ColMajor rm{r.data(), 3};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      t(i, j) = rm(i, j);
      t(i + 3, j + 3) = rm(i, j);
    }
  const int d = member_dof(member_type);
  int comp[6];
  if (member_type == member_plane_truss || member_type == member_space_truss) {
    for (int i = 0; i < d; ++i) comp[i] = i + 1;
  } else {
    member_components(member_type, comp);
  }
  const ColMajor out{td.data(), d};
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j) out(i, j) = t(comp[i] - 1, comp[j] - 1);
}

bool is_identity(const MatD& td, int d) {
  const ColMajor t{td.data(), d};
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      if (t(i, j) != (i == j ? 1.0 : 0.0)) return false;
  return true;
}

}  // namespace

bool k1mrel(double* k, int n, std::uint32_t release_word) {
  int perm[12];
  int nk = 0;
  for (int i = 0; i < n; ++i)
    if (!release_bit(release_word, i + 1)) perm[i] = nk++;
  int next = n - 1;
  for (int i = 0; i < n; ++i)
    if (release_bit(release_word, i + 1)) perm[i] = next--;
  const int nr = n - nk;
  double a[144];
  const ColMajor km{k, n}, am{a, n};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) am(perm[i], perm[j]) = km(i, j);
  double rinv[144];
  const ColMajor rm{rinv, nr};
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nr; ++j) rm(i, j) = am(nk + i, nk + j);
  if (nr == 1) {
    if (rinv[0] == 0.0) throw AbnormalEnd("released freedom without stiffness");
    rinv[0] = 1.0 / rinv[0];
  } else if (!dense::inverse(nr, rinv, nr)) {
    return false;
  }
  // t = Kkr Krr^-1, then Kkk - t Krk.
  double t[144];
  matmul(nk, nr, nr, a + n * nk, n, rinv, nr, t, nk, 2);
  double kkk[144];
  const ColMajor tm{t, nk}, kkm{kkk, nk};
  for (int j = 0; j < nk; ++j)
    for (int i = 0; i < nk; ++i) {
      double s = 0.0;
      for (int r = 0; r < nr; ++r) s += tm(i, r) * am(nk + r, j);
      kkm(i, j) = am(i, j) - s;
    }
  for (int i = 0; i < n * n; ++i) a[i] = 0.0;
  for (int j = 0; j < nk; ++j)
    for (int i = 0; i < nk; ++i) am(i, j) = kkm(i, j);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) km(i, j) = am(perm[i], perm[j]);
  return true;
}

MemberMatrices k1stek(const MemberRow& in, std::uint32_t release_word, int member_type, int dimension) {
  MemberRow row = in;
  for (int i : {1, 2}) {
    if (row.end_a[i] < 0.0) row.end_a[i] = 0.0;
    if (row.end_b[i] < 0.0) row.end_b[i] = 0.0;
  }
  const int d = member_dof(member_type);
  const int n = 2 * d;
  MemberMatrices out;
  out.n = n;
  const Mat3 r = k1tran(row, member_type, dimension);
  transform_d(r, member_type, out.td);

  // Flexibility coefficients b(k), c(k) of the unit end actions.
  double b[7] = {};
  double c[7] = {};
  const bool truss = member_type == member_plane_truss || member_type == member_space_truss;
  int comp[6];
  const int nc = truss ? 1 : member_components(member_type, comp);
  if (truss) comp[0] = 1;
  for (int ci = 0; ci < nc; ++ci) {
    const int k = comp[ci];
    const int load_case = k == 1 ? 1 : k == 4 ? 2 : (k == 2 || k == 3) ? 3 : 4;
    const int axis = k <= 3 ? k : k - 3;
    const int prop = (k == 4 || k == 1) ? 3 : (k == 2 || k == 6) ? 5 : 4;  // IX, IZ, IY
    const int direct = axis - 1;                                          // AX, AY, AZ
    double x = 1.0;
    const Deflection f = udflct(load_case, x, row.e, row.g, row.length, row.end_a[prop], row.end_b[prop],
                                row.end_a[direct], row.end_b[direct], row.kind, axis);
    b[k] = f.d;
    c[k] = f.r;
  }

  Mat2D& kk = out.k;
  kk.fill(0.0);
  if (truss) {
    const double s = 1.0 / b[1];
    const ColMajor km{kk.data(), n};
    km(0, 0) = s;
    km(d, d) = s;
    km(0, d) = -s;
    km(d, 0) = -s;
  } else {
    double f6[36] = {};
    auto F = [&](int i, int j) -> double& { return f6[(i - 1) + 6 * (j - 1)]; };
    F(1, 1) = b[1], F(2, 2) = b[2], F(3, 3) = b[3], F(4, 4) = c[4], F(5, 5) = c[5], F(6, 6) = c[6];
    F(2, 6) = c[2], F(6, 2) = b[6], F(3, 5) = c[3], F(5, 3) = b[5];
    double kbb[36];
    const ColMajor kbm{kbb, d};
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) kbm(i, j) = F(comp[i], comp[j]);
    if (!dense::inverse(d, kbb, d)) throw AbnormalEnd("singular member flexibility");
    double h[36];
    const double a[3] = {-row.length, 0.0, 0.0};
    k1trnx_transfer(h, member_type - 1, a);
    double hk[36];
    matmul(d, d, d, h, d, kbb, d, hk, d, 2);
    double ht[36];
    const ColMajor hm{h, d}, htm{ht, d};
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) htm(i, j) = hm(j, i);
    double kaa[36];
    matmul(d, d, d, hk, d, ht, d, kaa, d, 2);
    const ColMajor km{kk.data(), n}, kam{kaa, d}, hkm{hk, d};
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) {
        km(i, j) = kam(i, j);
        km(i, d + j) = -hkm(i, j);
        km(d + j, i) = -hkm(i, j);
        km(d + i, d + j) = kbm(i, j);
      }
  }

  bool any_release = false;
  bool release_a = false;
  for (int i = 1; i <= n; ++i)
    if (release_bit(release_word, i)) {
      any_release = true;
      if (i <= d) release_a = true;
    }
  if (any_release) {
    if (release_a) {
      out.has_unreleased = true;
      out.k_unreleased = kk;
      dense::mirror_lower(n, out.k_unreleased.data(), n);
    }
    if (!k1mrel(kk.data(), n, release_word)) {
      out.unstable = true;
      return out;
    }
  }

  // A member exactly along the global axes is already global; any other
  // direction, however close to an axis, is rotated.
  if (!is_identity(out.td, d)) {
    out.rotated = true;
    double kt[144];
    double tb[144] = {};
    const ColMajor tbm{tb, n};
    const ColMajor tdm{out.td.data(), d};
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) {
        tbm(i, j) = tdm(i, j);
        tbm(d + i, d + j) = tdm(i, j);
      }
    matmul(n, n, n, kk.data(), n, tb, n, kt, n, 2);
    mattmu(n, n, n, tb, n, kt, n, kk.data(), n);
  }
  return out;
}

void k1mecc(double* k, int member_type, bool global_axes, double a_a[3], double a_b[3], const Mat3& r, MatD& t_a,
            MatD& t_b) {
  const int d = member_dof(member_type);
  const int n = 2 * d;
  if (!global_axes) {
    for (double* a : {a_a, a_b}) {
      double g[3];
      for (int i = 0; i < 3; ++i) g[i] = r[0 + 3 * i] * a[0] + r[1 + 3 * i] * a[1] + r[2 + 3 * i] * a[2];
      for (int i = 0; i < 3; ++i) a[i] = g[i];
    }
  }
  k1trnx_transfer(t_a.data(), member_type - 1, a_a);
  k1trnx_transfer(t_b.data(), member_type - 1, a_b);
  double tb[144] = {};
  const ColMajor tbm{tb, n};
  const ColMajor tam{t_a.data(), d}, tbb{t_b.data(), d};
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j) {
      tbm(i, j) = tam(i, j);
      tbm(d + i, d + j) = tbb(i, j);
    }
  double tk[144];
  matmul(n, n, n, tb, n, k, n, tk, n, 2);
  double tbt[144];
  const ColMajor tbtm{tbt, n};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) tbtm(i, j) = tbm(j, i);
  matmul(n, n, n, tk, n, tbt, n, k, n, 2);
}

}  // namespace vk::engine
