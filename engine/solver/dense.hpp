#pragma once
// Small dense helpers of the solution phases beside the matrix kit: the
// inversion with the pivot test of the solver and the symmetric packing
// rule (the lower triangle is what is kept; unpacking mirrors it).

#include <cstddef>
#include <cstring>

namespace vk::engine::dense {

// A column-major matrix with leading dimension ld, indexed from 0: (i, j)
// is a[i + ld * j].  A view only, inlined to the same address arithmetic.
template <class T>
struct ColMajor {
  T* a;
  int ld;
  T& operator()(int i, int j) const { return a[i + ld * j]; }
};
template <class T>
ColMajor(T*, int) -> ColMajor<T>;

// The matrix kit's singularity limit: 1.0E-20 held as a 32-bit float.
inline constexpr double singular_limit = static_cast<double>(1.0e-20f);

// The matrix kit's inversion (Gauss-Jordan, full pivoting) of the n x n
// matrix A in place; false when it is singular.
bool inverse(int n, double* a, int lda);

// The same elimination for the solver's pivot blocks, which also refuses a
// pivot whose magnitude is not above `relative` times reference[column]
// (the freedom's assembled stiffness): a block singular relative to its own
// stiffness is a mechanism, however large its rounding residue.  A is
// undefined after a failure.  n is at most 30.
bool invert_checked(int n, double* a, int lda, const double* reference, double relative);

// Keeps the lower triangle of a symmetric n x n matrix and mirrors it into
// the upper one: the value that packing and unpacking leave behind.
void mirror_lower(int n, double* a, int lda);

// ---- order-3 block products of the elimination ---------------------------
//
// The solver's updates T -= W X on 3 x 3 blocks, two independent entries at
// a time in 128-bit vectors (the baseline x86-64 set has them; nothing here
// asks for more).  Every entry keeps its own operations in the order of the
// scalar product: its sum starts from 0.0, takes w(i,q) x(q,j) for q = 0, 1,
// 2 in turn, and is then subtracted from the target, so the results are the
// scalar ones bit for bit (the build keeps products and sums apart: no
// contraction into fused multiply-adds).  Operands in pool words are only
// 4-byte aligned: they are read and written through memcpy.

using Pair = double __attribute__((vector_size(16)));

inline Pair load_pair(const void* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_pair(void* p, Pair v) { std::memcpy(p, &v, sizeof v); }
inline double load_one(const void* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_one(void* p, double v) { std::memcpy(p, &v, sizeof v); }

// A 3 x 3 left factor W (column-major) laid out for the products: rows 1
// and 2 of each column side by side, and row 0 of each column twice.
struct Left3 {
  Pair low[3];  // (w(1,q), w(2,q))
  Pair top[3];  // (w(0,q), w(0,q))

  explicit Left3(const double* w) {
    for (int q = 0; q < 3; ++q) {
      low[q] = Pair{w[3 * q + 1], w[3 * q + 2]};
      top[q] = Pair{w[3 * q], w[3 * q]};
    }
  }
};

// Rows 1 and 2 of W times the column (a, b, c), each sum in its order.
inline Pair low_rows(const Left3& w, double a, double b, double c) {
  const Pair zero{0.0, 0.0};
  Pair s = zero + w.low[0] * Pair{a, a};
  s = s + w.low[1] * Pair{b, b};
  return s + w.low[2] * Pair{c, c};
}

// Row 0 of W times the column (a, b, c).
inline double top_row(const Left3& w, double a, double b, double c) {
  double s = 0.0 + w.top[0][0] * a;
  s = s + w.top[1][0] * b;
  return s + w.top[2][0] * c;
}

// f -= W g for one column g of 3 values; f (3 doubles) in words.
inline void subtract_column3(const Left3& w, const double* g, void* f_words) {
  auto* f = static_cast<unsigned char*>(f_words);
  const Pair s = low_rows(w, g[0], g[1], g[2]);
  const double s0 = top_row(w, g[0], g[1], g[2]);
  store_one(f, load_one(f) - s0);
  store_pair(f + 8, load_pair(f + 8) - s);
}

// s += B x for one column x of 3 values in words; s 3 doubles in memory.
inline void add_column3(const Left3& b, const void* x_words, double* s) {
  const auto* xb = static_cast<const unsigned char*>(x_words);
  const double x0 = load_one(xb), x1 = load_one(xb + 8), x2 = load_one(xb + 16);
  const Pair p = low_rows(b, x0, x1, x2);
  const double p0 = top_row(b, x0, x1, x2);
  s[0] += p0;
  store_pair(s + 1, load_pair(s + 1) + p);
}

// T -= W X for 3 x 3 blocks X and T (column-major doubles) in words.  The
// whole target is read before any of it is written: a read that overlapped
// an earlier write of the same call would wait for it.
inline void subtract_product3(const Left3& w, const void* x_words, void* t_words) {
  const auto* xb = static_cast<const unsigned char*>(x_words);
  auto* t = static_cast<unsigned char*>(t_words);
  const double x0 = load_one(xb), x1 = load_one(xb + 8), x2 = load_one(xb + 16);
  const double x3 = load_one(xb + 24), x4 = load_one(xb + 32), x5 = load_one(xb + 40);
  const double x6 = load_one(xb + 48), x7 = load_one(xb + 56), x8 = load_one(xb + 64);
  const Pair t03{load_one(t), load_one(t + 24)};
  const double t6 = load_one(t + 48);
  const Pair t12 = load_pair(t + 8), t45 = load_pair(t + 32), t78 = load_pair(t + 56);
  const Pair zero{0.0, 0.0};
  // Rows 1 and 2 of each column.
  store_pair(t + 8, t12 - low_rows(w, x0, x1, x2));
  store_pair(t + 32, t45 - low_rows(w, x3, x4, x5));
  store_pair(t + 56, t78 - low_rows(w, x6, x7, x8));
  // Row 0 of columns 0 and 1 together, of column 2 alone.
  Pair s = zero + w.top[0] * Pair{x0, x3};
  s = s + w.top[1] * Pair{x1, x4};
  s = s + w.top[2] * Pair{x2, x5};
  const double s6 = top_row(w, x6, x7, x8);
  const Pair r03 = t03 - s;
  store_one(t, r03[0]);
  store_one(t + 24, r03[1]);
  store_one(t + 48, t6 - s6);
}

// ---- order-6 block products of the elimination ---------------------------
//
// The same updates on 6 x 6 blocks (space frames, shells): each column of
// six rows is three pairs, rows (0, 1), (2, 3) and (4, 5), every entry
// again summed from 0.0 over q = 0 .. 5 in turn and then subtracted, so the
// results are the scalar ones bit for bit.

// A 6 x 6 left factor W (column-major) as pairs of rows of each column:
// pair[q][r] = (w(2r, q), w(2r+1, q)).
struct Left6 {
  Pair pair[6][3];

  explicit Left6(const double* w) {
    for (int q = 0; q < 6; ++q)
      for (int r = 0; r < 3; ++r) pair[q][r] = Pair{w[6 * q + 2 * r], w[6 * q + 2 * r + 1]};
  }
};

// W times the column x (six values in words), as three pairs of rows.
struct Column6 {
  Pair s[3];
};
inline Column6 times_column6(const Left6& w, const void* x_words) {
  const auto* xb = static_cast<const unsigned char*>(x_words);
  const Pair zero{0.0, 0.0};
  Column6 c;
  const double x0 = load_one(xb);
  for (int r = 0; r < 3; ++r) c.s[r] = zero + w.pair[0][r] * Pair{x0, x0};
#pragma GCC unroll 5
  for (int q = 1; q < 6; ++q) {
    const double xq = load_one(xb + 8 * q);
    for (int r = 0; r < 3; ++r) c.s[r] = c.s[r] + w.pair[q][r] * Pair{xq, xq};
  }
  return c;
}

// f -= W g for one column of 6 values: g and f (6 doubles each) in words.
inline void subtract_column6(const Left6& w, const void* g_words, void* f_words) {
  auto* f = static_cast<unsigned char*>(f_words);
  const Column6 c = times_column6(w, g_words);
  for (int r = 0; r < 3; ++r) store_pair(f + 16 * r, load_pair(f + 16 * r) - c.s[r]);
}

// s += B x for one column x of 6 values in words; s 6 doubles in memory.
inline void add_column6(const Left6& b, const void* x_words, double* s) {
  const Column6 c = times_column6(b, x_words);
  for (int r = 0; r < 3; ++r) store_pair(s + 2 * r, load_pair(s + 2 * r) + c.s[r]);
}

// T -= W X for 6 x 6 blocks X and T (column-major doubles) in words, a
// column at a time (the columns of T are apart: no read of one waits for
// the write of another).
inline void subtract_product6(const Left6& w, const void* x_words, void* t_words) {
  const auto* xb = static_cast<const unsigned char*>(x_words);
  auto* t = static_cast<unsigned char*>(t_words);
#pragma GCC unroll 6
  for (int j = 0; j < 6; ++j) subtract_column6(w, xb + 48 * j, t + 48 * j);
}

// W = B' A for d x d blocks (D the order when known at compile time, else
// d; W apart from A and B): each entry summed from 0.0 over k ascending, as
// the matrix kit's mattmu sums it.
template <int D>
inline void sqmtm(int dyn, const double* b, const double* a, double* w) {
  if constexpr (D == 3) {
    // Rows 1 and 2 of each column of W as a pair, row 0 alone.
    const Pair b12[3] = {{b[3], b[6]}, {b[4], b[7]}, {b[5], b[8]}};
    for (int j = 0; j < 3; ++j) {
      const double* aj = a + 3 * j;
      const Pair zero{0.0, 0.0};
      Pair s = zero + b12[0] * Pair{aj[0], aj[0]};
      s = s + b12[1] * Pair{aj[1], aj[1]};
      s = s + b12[2] * Pair{aj[2], aj[2]};
      double s0 = 0.0 + b[0] * aj[0];
      s0 = s0 + b[1] * aj[1];
      s0 = s0 + b[2] * aj[2];
      w[3 * j] = s0;
      store_pair(w + 3 * j + 1, s);
    }
  } else {
    const int d = D > 0 ? D : dyn;
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) {
        double s = 0.0;
        for (int k = 0; k < d; ++k) s += b[i * d + k] * a[j * d + k];
        w[j * d + i] = s;
      }
  }
}

}  // namespace vk::engine::dense
