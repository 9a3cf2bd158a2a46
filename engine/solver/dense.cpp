#include "engine/solver/dense.hpp"

#include "engine/solver/matrix.hpp"

#include <cmath>
#include <utility>

namespace vk::engine::dense {

bool inverse(int n, double* a, int lda) {
  double det = -1.0;
  matinv(n, n, a, lda, det);
  return det != 0.0;
}

bool invert_checked(int n, double* a, int lda, const double* reference, double relative) {
  if (n > 30 || n > lda) return false;
  int pivots[30] = {};
  int prow[30];
  int pcol[30];
  const ColMajor at{a, lda};
  for (int step = 0; step < n; ++step) {
    double amax = 0.0;
    int ir = 0;
    int ic = 0;
    for (int j = 0; j < n; ++j) {
      if (pivots[j] != 0) continue;
      for (int k = 0; k < n; ++k) {
        if (pivots[k] != 0) continue;
        if (std::fabs(at(j, k)) - amax > 0.0) {
          amax = std::fabs(at(j, k));
          ir = j;
          ic = k;
        }
      }
    }
    pivots[ic] += 1;
    if (!(amax - singular_limit > 0.0)) return false;
    // A pivot that is only the rounding left of a freedom's own stiffness
    // means the freedom has nothing holding it.
    if (!(amax > relative * std::fabs(reference[ic]))) return false;
    if (ir != ic) {
      for (int k = 0; k < n; ++k) std::swap(at(ir, k), at(ic, k));
    }
    prow[step] = ir;
    pcol[step] = ic;
    const double p = at(ic, ic);
    at(ic, ic) = 1.0;
    const double rp = 1.0 / p;
    for (int k = 0; k < n; ++k) at(ic, k) *= rp;
    for (int r = 0; r < n; ++r) {
      if (r == ic) continue;
      const double t = at(r, ic);
      at(r, ic) = 0.0;
      for (int k = 0; k < n; ++k) at(r, k) -= at(ic, k) * t;
    }
  }
  for (int step = n - 1; step >= 0; --step) {
    if (prow[step] == pcol[step]) continue;
    for (int k = 0; k < n; ++k) std::swap(at(k, prow[step]), at(k, pcol[step]));
  }
  return true;
}

void mirror_lower(int n, double* a, int lda) {
  const ColMajor am{a, lda};
  for (int j = 1; j < n; ++j)
    for (int i = 0; i < j; ++i) am(i, j) = am(j, i);
}

}  // namespace vk::engine::dense
