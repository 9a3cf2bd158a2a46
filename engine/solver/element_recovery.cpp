/*
 * Keeps each element's nodal forces, and the strains and stresses at its nodes, in secondaries of
 * pool arrays. begin_element_recovery has to run first: the functions called per element test
 * whether its arrays exist and do nothing without them. It also zeroes the node slots, which
 * bdbnsb then claims one after another as the elements are visited. end_element_recovery releases
 * the arrays after the last element.
 */
#include "engine/solver/element_recovery.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

bool keep_forces() { return intcom.word[5] != 0; }  // PARAMS ELMTFC

// The pool counts in 32-bit words, so a secondary of 26 words holds 13 doubles. The bytes are
// copied because pool words need not be aligned for a double.
std::vector<double> read_secondary(int h, int k) {
  std::vector<i32> w(static_cast<std::size_t>(mvlgt(h, k)));
  mvbrin(h, k, w.data());
  std::vector<double> v(w.size() / 2);
  std::memcpy(v.data(), w.data(), v.size() * sizeof(double));
  return v;
}

void write_secondary(int h, int k, const std::vector<double>& v) {
  std::vector<i32> w(2 * v.size());
  std::memcpy(w.data(), v.data(), v.size() * sizeof(double));
  vmsend(h, k, w.data());
  mvrele(h, k);
}

}  // namespace

void begin_element_recovery(int element_count, int node_count, int c, int loadings) {
  // The old arrays go before any test, so the early return below cannot leave results of a former
  // run behind.
  mveras(cn::element_nodal_forces, 0);
  if (keep_forces()) mvdef0(cn::element_nodal_forces, element_count, 0);
  mveras(cn::nodal_stresses, 0);
  mveras(cn::nodal_strains, 0);
  if (mvpoin(cn::nodal_stress_matrices) == 0 || mvpoin(cn::node_element_counts) == 0) return;
  // A slot is the element number and c values per loading: c = 3 with 4 loadings makes 13 doubles,
  // or 26 words.
  const int width = c * loadings + 1;
  for (int h : {cn::nodal_stresses, cn::nodal_strains}) {
    mvdef0(h, node_count, 0);
    for (int i = 1; i <= node_count; ++i) {
      const int elements = mvget(cn::node_element_counts, 0, i);
      // A node where no element meets gets no secondary; bdbnsb ends the run if an element still
      // brings values for it.
      if (elements <= 0) continue;
      const std::vector<i32> zeros(static_cast<std::size_t>(2 * elements * width), 0);
      mvdfsd(h, i, zeros.data(), static_cast<int>(zeros.size()));
    }
    mvrele(h, 0);
  }
}

void keep_nodal_forces(int e, const double* f, int n, int loadings) {
  if (!keep_forces() || mvpoin(cn::element_nodal_forces) == 0) return;
  std::vector<i32> w(static_cast<std::size_t>(2 * n * loadings));
  std::memcpy(w.data(), f, w.size() * sizeof(i32));
  mvdfsd(cn::element_nodal_forces, e, w.data(), static_cast<int>(w.size()));
  mvrele(cn::element_nodal_forces, e);
}

void bdbnsb(int e, const int* nodes, int nn, const double* u, int n, int c, int loadings) {
  if (mvpoin(cn::nodal_stresses) == 0 || mvpoin(cn::nodal_stress_matrices) == 0) return;
  // Each element owns m consecutive secondary numbers, 8 for c = 3 and 20 for c = 6, whatever its
  // node count. With c = 3, node 2 of element 3 is number 18.
  const int m = 4 * (c - 1);
  const std::size_t uc = static_cast<std::size_t>(c), un = static_cast<std::size_t>(n);
  // The smoothing matrix S (c x c); an element without one stored no nodal
  // matrices either.
  if (mvpoin(cn::nodal_smoothing_matrices) == 0 || mvscdf(cn::nodal_smoothing_matrices, e) == 0) return;
  const std::vector<double> s = read_secondary(cn::nodal_smoothing_matrices, e);
  mvrele(cn::nodal_smoothing_matrices, e);
  // A matrix shorter than its order requires is passed over without a message, here for the whole
  // element and below for one node.
  if (s.size() < uc * uc) return;
  const int width = c * loadings + 1;
  for (int q = 1; q <= nn; ++q) {
    const int k = (e - 1) * m + q;
    if (mvscdf(cn::nodal_stress_matrices, k) == 0) continue;
    const std::vector<double> b = read_secondary(cn::nodal_stress_matrices, k);
    mvrele(cn::nodal_stress_matrices, k);
    if (b.size() < uc * un) continue;
    std::vector<double> strain(uc * static_cast<std::size_t>(loadings)), stress(strain.size());
    for (int l = 0; l < loadings; ++l) {
      const double* ul = u + un * static_cast<std::size_t>(l);
      double* el = strain.data() + uc * static_cast<std::size_t>(l);
      for (std::size_t r = 0; r < uc; ++r) {
        double sum = 0.0;
        for (std::size_t j = 0; j < un; ++j) sum += b[r + uc * j] * ul[j];
        el[r] = sum;
      }
      double* sl = stress.data() + uc * static_cast<std::size_t>(l);
      for (std::size_t r = 0; r < uc; ++r) {
        double sum = 0.0;
        for (std::size_t j = 0; j < uc; ++j) sum += s[r + uc * j] * el[j];
        sl[r] = sum;
      }
    }
    const int node = nodes[q - 1];
    if (mvscdf(cn::nodal_stresses, node) == 0) uabnt("NO SLOT FOR AN ELEMENT'S STRESSES AT ITS NODE");
    std::vector<double> sv = read_secondary(cn::nodal_stresses, node);
    std::vector<double> ev = read_secondary(cn::nodal_strains, node);
    // An element number of 0 marks a free slot, which is why element numbers must start at 1. With
    // c = 3 and one loading the slots begin at 0, 4 and 8; if the first is taken, the next element
    // writes at 4.
    std::size_t at = 0;
    while (at + static_cast<std::size_t>(width) <= sv.size() && sv[at] != 0.0) at += static_cast<std::size_t>(width);
    if (at + static_cast<std::size_t>(width) > sv.size()) uabnt("NO SLOT FOR AN ELEMENT'S STRESSES AT ITS NODE");
    // One position serves both arrays, since they were defined with equal slot counts and widths.
    sv[at] = ev[at] = static_cast<double>(e);
    std::copy(stress.begin(), stress.end(), sv.begin() + static_cast<long>(at) + 1);
    std::copy(strain.begin(), strain.end(), ev.begin() + static_cast<long>(at) + 1);
    write_secondary(cn::nodal_stresses, node, sv);
    write_secondary(cn::nodal_strains, node, ev);
  }
}

void end_element_recovery() {
  for (int h : {cn::element_nodal_forces, cn::nodal_stresses, cn::nodal_strains, cn::nodal_stress_matrices,
                cn::nodal_smoothing_matrices})
    mvrele(h, 0);
}

}  // namespace vk::engine
