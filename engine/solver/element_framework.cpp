/*
 * Forms unit vectors as rows of column-stored 3 x 3 matrices, from two points or from two earlier
 * rows, and adds factored element values into a node array of the pool.
 */
#include "engine/solver/element_framework.hpp"

#include <cmath>

#include "engine/runtime/pool.hpp"

namespace vk::engine {

void k0dcos(const double* a, const double* b, double* out, int stride, int dimension) {
  double dx[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dimension; ++i) dx[i] = b[i * stride] - a[i * stride];
  double sum = 0.0;
  for (int i = 0; i < dimension; ++i) sum += dx[i] * dx[i];
  const double len = std::sqrt(sum);
  // The third entry is written even for a plane problem, so no old value stays in the row.
  for (int i = 0; i < 3; ++i) out[3 * i] = i < dimension ? dx[i] / len : 0.0;
}

void k0norm(const double* a, const double* b, double* out) {
  const double c[3] = {a[3] * b[6] - a[6] * b[3], a[6] * b[0] - a[0] * b[6], a[0] * b[3] - a[3] * b[0]};
  const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int i = 0; i < 3; ++i) out[3 * i] = c[i] / n;
}

void k0stbf(int h, const int* nodes, const double* factors, const double* values, int first, int last, int nn, int d) {
  if (mvpoin(h) == 0) return;
  for (int c = first; c <= last; ++c) {
    const double f = factors[c - 1];
    if (f == 0.0) continue;
    // Nodes and components both count from 1: node 3 with d = 6 and c = 2 goes to value 14.
    for (int i = 0; i < nn; ++i) vmputx(f * values[i], h, 0, (nodes[i] - 1) * d + c);
  }
}

}  // namespace vk::engine
