#include "engine/solver/frame_model.hpp"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/services.hpp"

namespace vk::engine {

bool node_fixed(int node) {
  return mvpoin(cn::fixed_node_flags) != 0 && mvget(cn::fixed_node_flags, 0, node) == 1;
}

bool read_node_axes(int node, int d, NodeAxes& out) {
  out = NodeAxes{};
  if (mvpoin(cn::node_axes) == 0 || mvscdf(cn::node_axes, node) == 0) return false;
  // Word 1 the mask, word 2 zero, then the d x d rotation.
  i32 words[2 + 72];
  mvbrin(cn::node_axes, node, words);
  out.present = true;
  out.mask = words[0] & 63;
  std::memcpy(out.t.data(), &words[2], sizeof(double) * static_cast<std::size_t>(d * d));
  return true;
}

int FrameModel::external_node(int i) const {
  return mvpoin(cn::node_numbers) != 0 ? mvget(cn::node_numbers, 0, i) : i;
}

int FrameModel::external_member(int m) const {
  return mvpoin(cn::member_external_numbers) != 0 ? mvget(cn::member_external_numbers, 0, m) : m;
}

int FrameModel::external_element(int e) const {
  return mvpoin(cn::element_external_numbers) != 0 ? mvget(cn::element_external_numbers, 0, e) : e;
}

ElementRow FrameModel::element(int e) const {
  std::vector<double> row(static_cast<std::size_t>(element_row_length));
  mvbkio(cn::element_rows, -e, row.data(), element_row_length, element_total, 1);
  auto int_slot = [&](int s) {
    i32 v;
    std::memcpy(&v, &row[static_cast<std::size_t>(s - 1)], sizeof v);
    return v;
  };
  ElementRow r;
  r.number = int_slot(1);
  r.nn = int_slot(2);
  r.e = row[2], r.nu = row[3], r.t = row[4], r.volume = row[5];
  for (int c = 0; c < 3; ++c) r.bf[c] = row[static_cast<std::size_t>(7 + c)];
  const int d = dimension;
  for (int i = 0; i < r.nn && i < 20; ++i) {
    const int s = 11 + i * (d + 1);
    r.nodes[i] = int_slot(s);
    r.x[i] = row[static_cast<std::size_t>(s)];
    r.y[i] = row[static_cast<std::size_t>(s + 1)];
    if (d == 3) r.z[i] = row[static_cast<std::size_t>(s + 2)];
  }
  return r;
}

bool FrameModel::element_axes(int e, double* r) const {
  if (mvpoin(cn::element_axes) == 0 || mvscdf(cn::element_axes, e) == 0) return false;
  mvbrin(cn::element_axes, e, reinterpret_cast<i32*>(r));
  mvrele(cn::element_axes, e);
  return true;
}

void FrameModel::set_element_volume(int e, double volume) const {
  std::vector<double> row(static_cast<std::size_t>(element_row_length));
  mvbkio(cn::element_rows, e, row.data(), element_row_length, element_total, 1);
  row[5] = volume;
  mvbkio(cn::element_rows, -e, row.data(), element_row_length, element_total, 2);
}

void FrameModel::swap_element_nodes(int e, const int* a, const int* b, int count) const {
  std::vector<double> row(static_cast<std::size_t>(element_row_length));
  mvbkio(cn::element_rows, e, row.data(), element_row_length, element_total, 1);
  const int w = dimension + 1;
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < w; ++c)
      std::swap(row[static_cast<std::size_t>(10 + a[i] * w + c)], row[static_cast<std::size_t>(10 + b[i] * w + c)]);
  mvbkio(cn::element_rows, -e, row.data(), element_row_length, element_total, 2);
}

MemberRow FrameModel::member(int m) const {
  i32 words[68];
  mvbkio(cn::member_rows, -m, words, 34, member_total, 1);
  return MemberRow::from_words(words);
}

std::array<int, 2> FrameModel::member_ends(int m) const {
  // Values 2 and 3 of the row, each node number in its first word.
  static constexpr std::array<int, 2> ends[1] = {{1, 2}};
  double values[2];
  mvbkio_parts(cn::member_rows, -m, values, ends, 34, member_total);
  return node_pair(values);
}

std::uint32_t FrameModel::release_word(int m) const {
  return mvpoin(cn::member_releases) != 0 ? static_cast<std::uint32_t>(mvget(cn::member_releases, 0, m)) : 0u;
}

bool FrameModel::offsets(int m, MemberOffsets& out) const {
  out = MemberOffsets{};
  if (mvpoin(cn::member_eccentricities) == 0 || mvscdf(cn::member_eccentricities, m) == 0) return false;
  out.global_axes = mvget(cn::member_eccentricities, m, 1) < 0;
  for (int c = 0; c < 3; ++c) {
    out.a_a[c] = vmget(cn::member_eccentricities, m, 2 + c);
    out.a_b[c] = vmget(cn::member_eccentricities, m, 5 + c);
  }
  return true;
}

bool FrameModel::has_member_body_forces() const { return mvpoin(cn::member_body_forces) != 0; }

void FrameModel::member_body_force(int m, double* b) const {
  mvbkio(cn::member_body_forces, -m, b, dof(), member_total, 1);
}

int FrameModel::support_code(int i) const {
  if (mvpoin(cn::support_codes) == 0) return 0;
  const i32 w = mvget(cn::support_codes, 0, (i - 1) / 4 + 1);
  return igtcha(&w, (i - 1) % 4 + 1);
}

bool FrameModel::has_node_axes() const { return mvpoin(cn::node_axes) != 0; }

bool FrameModel::has_couplings() const { return mvpoin(cn::node_couplings) != 0; }

int FrameModel::coupling_count(int i) const {
  if (mvpoin(cn::node_couplings) == 0 || mvscdf(cn::node_couplings, i) == 0) return 0;
  return mvlgt(cn::node_couplings, i);
}

std::uint32_t FrameModel::coupling(int i, int e) const {
  return static_cast<std::uint32_t>(mvget(cn::node_couplings, i, e));
}

void FrameModel::release() const {
  for (int h : {cn::node_numbers, cn::member_external_numbers, cn::member_rows, cn::support_codes, cn::fixed_node_flags,
                cn::member_releases, cn::member_body_forces, cn::body_force_vector, cn::node_couplings, cn::node_axes,
                cn::member_eccentricities, cn::element_rows, cn::element_external_numbers, cn::element_axes})
    mvrele(h, 0);
}

}  // namespace vk::engine
