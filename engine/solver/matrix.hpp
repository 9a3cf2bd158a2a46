// Small dense matrices of 64-bit floats, column order with a leading
// dimension: element (i, j) is a[(j - 1) * ld + i - 1].  The routines keep
// their only work storage in the global record `matrwk` (engine/runtime/records.hpp).
#pragma once

#include "engine/runtime/records.hpp"

namespace vk::engine {

// C (l x n) = A (l x m) B (m x n).  Mode 1 forms C row by row, mode 2
// column by column (each entry summed over k ascending from 0.0), any other
// mode accumulates term by term.
void matmul(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc, int mode);
// C (m x n) = A' B, A being l x m and B l x n.
void mattmu(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
// C = A + B (m x n).
void matadd(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
// C = A - B (m x n).
void matsub(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
// A = B (m x n).
void matmov(int m, int n, double* a, int lda, const double* b, int ldb);
// B (n x m) = A' (A m x n).
void mattra(int m, int n, const double* a, int lda, double* b, int ldb);
// Mirrors the lower triangle of the n x n matrix A into its upper one.
void mattri(double* a, int n);
// Packs the lower triangle of the n x n symmetric A into its first columns (positions by packed_index).
void matpk(double* a, int n);
// Undoes matpk, then mirrors the lower triangle (mattri).
void matupk(double* a, int n);
// Where matpk puts element (i, j), i >= j (1-based), of the lower triangle:
// its 1-based position among the packed values.
constexpr int packed_index(int n, int i, int j) {
  return j <= (n + 1) / 2 ? (j - 1) * n + i : (n + 1 - j) * n + (i - j + 1);
}
// C (n x m) = P B, P an n x n symmetric matrix packed by matpk.
void matpmu(const double* p, int n, const double* b, int m, double* c);
// D (m x n) into row `row` of row table h (ncol columns) from its word `offset`: mode 0 stores, 1 adds, 2 subtracts.
void matadb(int mode, int m, int n, const double* d, int ldd, int h, int row, int offset, int ncol);
// D (m x n) into array (h, k) from its word `offset`: mode 0 stores, 1 adds, 2 subtracts.
void matadp(int mode, int m, int n, const double* d, int ldd, int h, int k, int offset);
// A (n x n) inverted in place by matin1, the m - n columns after it solved with it; det 0 when singular.
void matinv(int n, int m, double* a, int lda, double& det);
// Gauss-Jordan with full pivoting on A (n <= 30), |c| right-hand columns B alongside; c <= 0 also
// unscrambles A into its inverse.  status: 0 done, 1 singular, 2 too large; -1 on entry skips det.
void matin1(double* a, int n, double* b, int c, double& det, int& status, int lda);
// The 3 x 3 matrix A inverted in place by cofactors, det its determinant; a singular one stops (uabnt).
void matin3(double* a, double& det);
// The matrix kit's entry: nothing to do.
void matrix();

}  // namespace vk::engine
