#include "engine/solver/panel_products.hpp"

#include <cstring>

namespace vk::engine::dense {

namespace {

// The vector types by width (a vector size written with a template
// parameter would be dropped silently, leaving a plain double).
using V2 = double __attribute__((vector_size(16)));
using V4 = double __attribute__((vector_size(32)));
using V8 = double __attribute__((vector_size(64)));
template <int N>
struct Lanes;
template <>
struct Lanes<2> {
  using type = V2;
};
template <>
struct Lanes<4> {
  using type = V4;
};
template <>
struct Lanes<8> {
  using type = V8;
};

// The kernel at N values per vector.  The target's D vectors stay in
// registers while every group member is applied; each member's D lines of
// the panel are read once per vector of targets.
template <int D, int N>
[[gnu::always_inline]] inline void panel_body(int members, const double* w, std::size_t w_step, const double* pt,
                                              std::size_t pt_step, std::size_t lp, double* rt, std::size_t lr,
                                              int len) {
  using V = typename Lanes<N>::type;
  static_assert(sizeof(V) == N * sizeof(double));
  const V zero = {};
  for (int p = 0; p < len; p += N) {
    V t[D];
    for (int i = 0; i < D; ++i) std::memcpy(&t[i], rt + i * lr + p, sizeof(V));
    for (int g = 0; g < members; ++g) {
      const double* pg = pt + g * pt_step + p;
      const double* wg = w + g * w_step;
      V x[D];
      for (int q = 0; q < D; ++q) std::memcpy(&x[q], pg + q * lp, sizeof(V));
      for (int i = 0; i < D; ++i) {
        V s = zero + x[0] * wg[i];
        for (int q = 1; q < D; ++q) s = s + x[q] * wg[i + D * q];
        t[i] = t[i] - s;
      }
    }
    for (int i = 0; i < D; ++i) std::memcpy(rt + i * lr + p, &t[i], sizeof(V));
  }
}

#define VK_PANEL_ARGS                                                                                           \
  int members, const double *w, std::size_t w_step, const double *pt, std::size_t pt_step, std::size_t lp, \
      double *rt, std::size_t lr, int len
#define VK_PANEL_PASS members, w, w_step, pt, pt_step, lp, rt, lr, len

template <int D>
void panel2(VK_PANEL_ARGS) {
  panel_body<D, 2>(VK_PANEL_PASS);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <int D>
__attribute__((target("avx2"))) void panel4(VK_PANEL_ARGS) {
  panel_body<D, 4>(VK_PANEL_PASS);
}
template <int D>
__attribute__((target("avx512f"))) void panel8(VK_PANEL_ARGS) {
  panel_body<D, 8>(VK_PANEL_PASS);
}

int width_here() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return 8;
  if (__builtin_cpu_supports("avx2")) return 4;
  return 2;
}
#else
int width_here() { return 2; }
#endif

const int width = width_here();

}  // namespace

int panel_width() { return width; }

template <int D>
void subtract_panel(VK_PANEL_ARGS) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (width == 8) return panel8<D>(VK_PANEL_PASS);
  if (width == 4) return panel4<D>(VK_PANEL_PASS);
#endif
  panel2<D>(VK_PANEL_PASS);
}

template <int D>
bool subtract_panel_at(int at, VK_PANEL_ARGS) {
  if (at > width) return false;
#if defined(__x86_64__) && defined(__GNUC__)
  if (at == 8) return panel8<D>(VK_PANEL_PASS), true;
  if (at == 4) return panel4<D>(VK_PANEL_PASS), true;
#endif
  if (at != 2) return false;
  panel2<D>(VK_PANEL_PASS);
  return true;
}

template void subtract_panel<3>(VK_PANEL_ARGS);
template void subtract_panel<6>(VK_PANEL_ARGS);
template bool subtract_panel_at<3>(int, VK_PANEL_ARGS);
template bool subtract_panel_at<6>(int, VK_PANEL_ARGS);

}  // namespace vk::engine::dense
