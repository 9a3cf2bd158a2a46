#pragma once
// The benchmark problems: regular plane-frame and space-frame grids with a
// load at every node, shared by the solver benchmark and the solution
// digest.

#include <array>
#include <cmath>

#include "engine/runtime/loading_records.hpp"
#include "tests/engine/frame_support.hpp"

namespace vk::engine::bench {

// A plane-frame grid of cols x rows nodes (pinned along the bottom), or a
// space-frame grid of cols x rows x layers nodes, with a load at every node.
inline test::Frame grid(int cols, int rows, int layers = 1) {
  const bool space = layers > 1;
  test::Frame m;
  m.member_type = space ? member_space_frame : member_plane_frame;
  m.dimension = space ? 3 : 2;
  const int d = m.dof();
  const int n = cols * rows * layers;
  m.node_count = n;
  m.loading_count = 2;
  m.support_codes.assign(static_cast<std::size_t>(n), 0);
  m.fixed_node_flags.assign(static_cast<std::size_t>(n), 0);
  auto id = [&](int c, int r, int k) { return (k * rows + r) * cols + c + 1; };
  auto xyz = [&](int i) {
    const int c = (i - 1) % cols, r = ((i - 1) / cols) % rows, k = (i - 1) / (cols * rows);
    return std::array<double, 3>{c * 3.0, r * 2.5, k * 4.0};
  };
  auto member = [&](int a, int b) {
    MemberRow row;
    row.number = m.member_count() + 1;
    row.node_a = a, row.node_b = b, row.kind = 1, row.e = 3.0e7, row.g = 1.2e7;
    const auto pa = xyz(a), pb = xyz(b);
    row.x[0] = pa[0], row.x[1] = pb[0], row.y[0] = pa[1], row.y[1] = pb[1], row.z[0] = pa[2], row.z[1] = pb[2];
    for (double* s : {row.end_a, row.end_b}) s[0] = 0.12, s[3] = 2.0e-3, s[4] = 1.6e-3, s[5] = 1.6e-3;
    row.length = std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                           (pb[2] - pa[2]) * (pb[2] - pa[2]));
    m.members.push_back(row);
    m.member_releases.push_back(0);
    m.external_member.push_back(row.number);
  };
  for (int k = 0; k < layers; ++k)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (c + 1 < cols) member(id(c, r, k), id(c + 1, r, k));
        if (r + 1 < rows) member(id(c, r, k), id(c, r + 1, k));
        if (k + 1 < layers) member(id(c, r, k), id(c, r, k + 1));
      }
  for (int i = 1; i <= n; ++i) m.external_node.push_back(i);
  for (int k = 0; k < layers; ++k)
    for (int c = 0; c < cols; ++c)
      m.support_codes[static_cast<std::size_t>(id(c, 0, k) - 1)] = space ? (32 | 16 | 8) : (32 | 16 | 7);
  for (int l = 1; l <= 2; ++l) {
    LoadingRecord h;
    h.set_word(1, kLoadingTitle);
    m.loadings.push_back(h);
    m.loadings.push_back(LoadingRecord{});
    m.loadings.push_back(LoadingRecord{});
    for (int i = 1; i <= n; ++i) {
      double v[6] = {l == 1 ? 1.0 : 0.0, -2.0, 0.1, 0, 0, 0};
      (void)d;
      m.loadings.push_back(nodal_record(i, 0, v));
    }
    m.loadings.push_back(end_record(0, 0, 0, 0.0));
  }
  return m;
}

}  // namespace vk::engine::bench
