// Small dense matrices of 64-bit floats, column order with a leading
// dimension: element (i, j) is a[(j - 1) * ld + i - 1].  The routines keep
// their only work storage in the global record `matrwk` (engine/runtime/records.hpp).
#pragma once

#include "engine/runtime/records.hpp"

namespace vk::engine {


void matmul(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc, int mode);
void mattmu(int l, int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
void matadd(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
void matsub(int m, int n, const double* a, int lda, const double* b, int ldb, double* c, int ldc);
void matmov(int m, int n, double* a, int lda, const double* b, int ldb);
void mattra(int m, int n, const double* a, int lda, double* b, int ldb);
void mattri(double* a, int n);
void matpk(double* a, int n);
void matupk(double* a, int n);
// Where matpk puts element (i, j), i >= j (1-based), of the lower triangle:
// its 1-based position among the packed values.
constexpr int packed_index(int n, int i, int j) {
  return j <= (n + 1) / 2 ? (j - 1) * n + i : (n + 1 - j) * n + (i - j + 1);
}
void matpmu(const double* p, int n, const double* b, int m, double* c);
void matadb(int mode, int m, int n, const double* d, int ldd, int h, int row, int offset, int ncol);
void matadp(int mode, int m, int n, const double* d, int ldd, int h, int k, int offset);
void matinv(int n, int m, double* a, int lda, double& det);
void matin1(double* a, int n, double* b, int c, double& det, int& status, int lda);
void matin3(double* a, double& det);
void matrix();

}  // namespace vk::engine
