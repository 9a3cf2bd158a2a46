// The matrix kit: column-ordered 64-bit float matrices with leading dimensions.
#include "engine/solver/matrix.hpp"

#include <cmath>

#include "engine/runtime/pool.hpp"

namespace vk::engine {

namespace {
// Element (i, j), 1-based, of a matrix with leading dimension ld.
inline double& el(double* a, int ld, int i, int j) { return a[(j - 1) * ld + (i - 1)]; }
inline double el(const double* a, int ld, int i, int j) { return a[(j - 1) * ld + (i - 1)]; }

// The singularity threshold: the 32-bit constant 1.0E-20 widened.
const double kTiny = static_cast<double>(1.0E-20f);

// matmul mode 2 and mattmu for square d x d left factors of a compile-time
// order (the freedoms per node): the same sums in the same order, unrolled.
template <int L>
void matmul2_fixed(int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc, double* w) {
  for (int j = 0; j < n; ++j) {
    const double* bj = b + j * ldb;
    for (int i = 0; i < L; ++i) {
      double s = 0.0;
      for (int k = 0; k < L; ++k) s += a[k * lda + i] * bj[k];
      w[i] = s;
    }
    double* cj = c + j * ldc;
    for (int i = 0; i < L; ++i) cj[i] = w[i];
  }
}

template <int L>
void mattmu_fixed(int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc, double* w) {
  for (int i = 0; i < L; ++i) {
    const double* ai = a + i * lda;
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < L; ++k) s += ai[k] * b[j * ldb + k];
      w[j] = s;
    }
    for (int j = 0; j < n; ++j) c[j * ldc + i] = w[j];
  }
}
}  // namespace

// The sums run in a local (the work row could alias the operands, so the
// compiler would otherwise store every partial sum); same terms, same order.
void matmul(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc, int mode) {
  double* w = matrwk.work;
  if (mode == 2 && l == m) {
    if (l == 3) return matmul2_fixed<3>(n, a, lda, b, ldb, c, ldc, w);
    if (l == 6) return matmul2_fixed<6>(n, a, lda, b, ldb, c, ldc, w);
  }
  if (mode == 1) {
    for (int i = 1; i <= l; ++i) {
      for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int k = 1; k <= m; ++k) s += el(a, lda, i, k) * el(b, ldb, k, j);
        w[j - 1] = s;
      }
      for (int j = 1; j <= n; ++j) el(c, ldc, i, j) = w[j - 1];
    }
  } else if (mode == 2) {
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= l; ++i) {
        double s = 0.0;
        for (int k = 1; k <= m; ++k) s += el(a, lda, i, k) * el(b, ldb, k, j);
        w[i - 1] = s;
      }
      for (int i = 1; i <= l; ++i) el(c, ldc, i, j) = w[i - 1];
    }
  } else {
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= l; ++i) el(c, ldc, i, j) = 0.0;
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= m; ++k)
        for (int i = 1; i <= l; ++i) el(c, ldc, i, j) += el(a, lda, i, k) * el(b, ldb, k, j);
  }
}

void mattmu(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc) {
  double* w = matrwk.work;
  if (l == m) {
    if (l == 3) return mattmu_fixed<3>(n, a, lda, b, ldb, c, ldc, w);
    if (l == 6) return mattmu_fixed<6>(n, a, lda, b, ldb, c, ldc, w);
  }
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= l; ++k) s += el(a, lda, k, i) * el(b, ldb, k, j);
      w[j - 1] = s;
    }
    for (int j = 1; j <= n; ++j) el(c, ldc, i, j) = w[j - 1];
  }
}

void matadd(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) el(c, ldc, i, j) = el(a, lda, i, j) + el(b, ldb, i, j);
}

void matsub(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) el(c, ldc, i, j) = el(a, lda, i, j) - el(b, ldb, i, j);
}

void matmov(int m, int n, double* a, int lda, const double* b, int ldb) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) el(a, lda, i, j) = el(b, ldb, i, j);
}

void mattra(int m, int n, const double* a, int lda, double* b, int ldb) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) el(b, ldb, j, i) = el(a, lda, i, j);
}

void mattri(double* a, int n) {
  if (n < 2) return;
  for (int j = 2; j <= n; ++j)
    for (int i = 1; i < j; ++i) el(a, n, i, j) = el(a, n, j, i);
}

void matpk(double* a, int n) {
  for (int k = 1; k <= n / 2; ++k)
    for (int r = 1; r <= k; ++r) el(a, n, r, k + 1) = el(a, n, n - k + r, n + 1 - k);
}

void matupk(double* a, int n) {
  for (int k = 1; k <= n / 2; ++k)
    for (int r = 1; r <= k; ++r) el(a, n, n - k + r, n + 1 - k) = el(a, n, r, k + 1);
  mattri(a, n);
}

void matpmu(const double* p, int n, const double* b, int m, double* c) {
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) el(c, n, i, k) = 0.0;
    for (int j = 1; j <= n; ++j) {
      const double pij = p[packed_index(n, i > j ? i : j, i > j ? j : i) - 1];
      for (int k = 1; k <= m; ++k) el(c, n, i, k) += pij * el(b, n, j, k);
    }
  }
}

namespace {
void add_into(int mode, int m, int n, const double* d, int ldd, int first_word) {
  if (mode < 0 || mode > 2) uabnt("matrix kit mode outside 0 to 2");
  F64Span t(first_word, m * n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) {
      const int at = (j - 1) * m + i;
      const double v = el(d, ldd, i, j);
      if (mode == 0) t.set(at, v);
      else if (mode == 1) t.set(at, t.get(at) + v);
      else t.set(at, t.get(at) - v);
    }
}
}  // namespace

void matadb(int mode, int m, int n, const double* d, int ldd, int h, int row, int offset, int ncol) {
  if (mode < 0 || mode > 2) uabnt("matrix kit mode outside 0 to 2");
  int a = 0;
  mvstab(h, row, a, 1, ncol);
  add_into(mode, m, n, d, ldd, a + offset);
}

void matadp(int mode, int m, int n, const double* d, int ldd, int h, int k, int offset) {
  if (mode < 0 || mode > 2) uabnt("matrix kit mode outside 0 to 2");
  int a = 0;
  mvstad(h, k, a, 1);
  add_into(mode, m, n, d, ldd, a + offset);
}

void matin1(double* a, int n, double* b, int c, double& det, int& status, int lda) {
  const bool want_det = status != -1;
  if (n > 30 || n > lda) {
    status = 2;
    return;
  }
  const int nrhs = c < 0 ? -c : c;
  int* count = matrwk.pivot_count;
  det = 1.0;
  for (int j = 1; j <= n; ++j) count[j - 1] = 0;
  for (int step = 1; step <= n; ++step) {
    double amax = 0.0;
    int prow = 0, pcol = 0;
    for (int j = 1; j <= n; ++j) {
      if (count[j - 1] == 0) {
        for (int k = 1; k <= n; ++k) {
          if (count[k - 1] == 0) {
            if (std::fabs(el(a, lda, j, k)) - amax > 0.0) {
              amax = std::fabs(el(a, lda, j, k));
              prow = j;
              pcol = k;
            }
          } else if (count[k - 1] >= 2) {
            status = 1;
            return;
          }
        }
      } else if (count[j - 1] < 0) {
        status = 1;
        return;
      }
    }
    if (!(amax - kTiny > 0.0)) {
      status = 1;
      return;
    }
    ++count[pcol - 1];
    if (prow != pcol) {
      det = -det;
      for (int l = 1; l <= n; ++l) std::swap(el(a, lda, prow, l), el(a, lda, pcol, l));
      for (int l = 1; l <= nrhs; ++l) std::swap(el(b, lda, prow, l), el(b, lda, pcol, l));
    }
    matrwk.pivot[step - 1][0] = prow;
    matrwk.pivot[step - 1][1] = pcol;
    const double p = el(a, lda, pcol, pcol);
    if (want_det) det = det * p;
    el(a, lda, pcol, pcol) = 1.0;
    const double inv = 1.0 / p;
    for (int l = 1; l <= n; ++l) el(a, lda, pcol, l) = el(a, lda, pcol, l) * inv;
    for (int l = 1; l <= nrhs; ++l) el(b, lda, pcol, l) = el(b, lda, pcol, l) * inv;
    for (int r = 1; r <= n; ++r) {
      if (r == pcol) continue;
      const double t = el(a, lda, r, pcol);
      el(a, lda, r, pcol) = 0.0;
      for (int l = 1; l <= n; ++l) el(a, lda, r, l) = el(a, lda, r, l) - el(a, lda, pcol, l) * t;
      for (int l = 1; l <= nrhs; ++l) el(b, lda, r, l) = el(b, lda, r, l) - el(b, lda, pcol, l) * t;
    }
  }
  if (c <= 0) {
    for (int step = n; step >= 1; --step) {
      const int r = matrwk.pivot[step - 1][0], k = matrwk.pivot[step - 1][1];
      if (r != k)
        for (int i = 1; i <= n; ++i) std::swap(el(a, lda, i, r), el(a, lda, i, k));
    }
  }
  status = 0;
}

void matinv(int n, int m, double* a, int lda, double& det) {
  int status = det == -1.0 ? -1 : 0;
  matin1(a, n, a + n * lda, m - n, det, status, lda);
  if (status != 0) det = 0.0;
}

void matin3(double* a, double& det) {
  double c[3][3];
  const auto A = [a](int i, int j) { return a[(j - 1) * 3 + (i - 1)]; };
  c[0][0] = A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2);
  c[0][1] = A(2, 3) * A(3, 1) - A(2, 1) * A(3, 3);
  c[0][2] = A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1);
  c[1][0] = A(1, 3) * A(3, 2) - A(1, 2) * A(3, 3);
  c[1][1] = A(1, 1) * A(3, 3) - A(1, 3) * A(3, 1);
  c[1][2] = A(1, 2) * A(3, 1) - A(1, 1) * A(3, 2);
  c[2][0] = A(1, 2) * A(2, 3) - A(1, 3) * A(2, 2);
  c[2][1] = A(1, 3) * A(2, 1) - A(1, 1) * A(2, 3);
  c[2][2] = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
  det = A(1, 1) * c[0][0] + A(1, 2) * c[0][1] + A(1, 3) * c[0][2];
  if (std::fabs(det) < kTiny) uabnt("singular 3 by 3 matrix");
  const double inv = 1.0 / det;
  // The inverse is the transposed cofactor matrix over the determinant.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a[(j - 1) * 3 + (i - 1)] = c[j - 1][i - 1] * inv;
}

void matrix() {}

}  // namespace vk::engine
