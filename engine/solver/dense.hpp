#pragma once
// Small dense helpers of the solution phases beside the matrix kit: the
// inversion with the pivot test of the solver and the symmetric packing
// rule (the lower triangle is what is kept; unpacking mirrors it).

#include <cstddef>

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

}  // namespace vk::engine::dense
