#include "engine/solver/pool_results.hpp"

#include <algorithm>
#include <cstring>

#include "engine/runtime/number_maps.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {
namespace {

constexpr int cn_load_vectors = 5;
constexpr int cn_support_loads = 67;

// Internal -> external numbers from a map array, or the internal numbers
// themselves when the problem has no map.
std::vector<int> external_numbers(int h, int count) {
  std::vector<int> out;
  for (int i = 1; i <= count; ++i) out.push_back(mvpoin(h) != 0 ? mvget(h, 0, i) : i);
  return out;
}

std::vector<int> inverse(const std::vector<int>& external) {
  int largest = 0;
  for (int e : external) largest = std::max(largest, e);
  std::vector<int> index(static_cast<std::size_t>(largest), kUndefinedNumber);
  for (std::size_t i = 0; i < external.size(); ++i)
    if (external[i] >= 1) index[static_cast<std::size_t>(external[i] - 1)] = static_cast<int>(i) + 1;
  return index;
}

std::vector<int> print_list(int h, int count) {
  std::vector<int> list;
  for (int i = 1; i <= count; ++i) list.push_back(mvget(h, 0, i));
  return list;
}

int lookup(const std::vector<int>& index, int external) {
  return external >= 1 && external <= static_cast<int>(index.size()) ? index[static_cast<std::size_t>(external - 1)]
                                                                      : kUndefinedNumber;
}

// Secondary k of codename h as 64-bit floats (empty when it is not
// defined), released after the read.
std::vector<double> secondary(int h, int k) {
  if (mvpoin(h) == 0 || mvscdf(h, k) == 0) return {};
  std::vector<i32> words(static_cast<std::size_t>(mvlgt(h, k)));
  mvbrin(h, k, words.data());
  mvrele(h, k);
  std::vector<double> v(words.size() / 2);
  std::memcpy(v.data(), words.data(), v.size() * sizeof(double));
  return v;
}

// The element arrays of the problem in the pool.
class PoolElementResults : public ElementResults {
 public:
  PoolElementResults()
      : external_(external_numbers(cn::element_external_numbers, one.element_count)), index_(inverse(external_)) {
    if (mvpoin(cn::element_print_list) != 0) {
      print_ = print_list(cn::element_print_list, countr.print_list_count[2]);
      listed_ = true;
    }
  }
  int element_count() override { return one.element_count; }
  int largest_element() override { return static_cast<int>(index_.size()); }
  int external_element(int i) override { return external_[static_cast<std::size_t>(i - 1)]; }
  int internal_element(int e) override { return lookup(index_, e); }
  int element_print_count() override { return listed_ ? static_cast<int>(print_.size()) : -1; }
  int element_print_entry(int i) override { return print_[static_cast<std::size_t>(i - 1)]; }

  void stress_row(int e, int kind, std::vector<double>& row) override {
    const int h = kind == 2 ? cn::element_strains : cn::element_stresses;
    row.assign(static_cast<std::size_t>(two.stress_row_length), 0.0);
    if (mvpoin(h) == 0) return;
    mvbkio(h, -e, row.data(), two.stress_row_length, one.element_count, 1);
  }

  bool has_node_stresses() override { return mvpoin(cn::nodal_stresses) != 0; }

  void node_stresses(int node, int kind, std::vector<NodeStressSlot>& slots) override {
    slots.clear();
    const std::vector<double> v = secondary(kind == 2 ? cn::nodal_strains : cn::nodal_stresses, node);
    const std::size_t width = static_cast<std::size_t>(two.stress_row_length) + 1;
    for (std::size_t at = 0; at + width <= v.size(); at += width) {
      const int element = static_cast<int>(v[at]);
      if (element <= 0) continue;  // a slot no element filled
      slots.push_back({element, std::vector<double>(v.begin() + static_cast<long>(at) + 1,
                                                    v.begin() + static_cast<long>(at + width))});
    }
  }

  bool has_nodal_forces() override { return mvpoin(cn::element_nodal_forces) != 0; }

  void nodal_forces(int e, std::vector<int>& nodes, std::vector<double>& row) override {
    const int length = two.element_row_length;
    std::vector<double> r(static_cast<std::size_t>(length));
    mvbkio(cn::element_rows, -e, r.data(), length, one.element_count, 1);
    auto int_slot = [&](int s) {
      i32 w;
      std::memcpy(&w, &r[static_cast<std::size_t>(s - 1)], sizeof w);
      return w;
    };
    const int nn = int_slot(2);
    nodes.clear();
    for (int q = 0; q < nn; ++q) nodes.push_back(int_slot(11 + q * (one.dimension + 1)));
    row = secondary(cn::element_nodal_forces, e);
  }

  bool axes(int e, std::array<double, 9>& a) override {
    const std::vector<double> v = secondary(cn::element_axes, e);
    if (v.size() < 9) return false;
    std::copy(v.begin(), v.begin() + 9, a.begin());
    return true;
  }

 private:
  std::vector<int> external_, index_, print_;
  bool listed_ = false;
};

}  // namespace

PoolResultArrays::PoolResultArrays()
    : node_external_(external_numbers(cn::node_numbers, one.node_count)),
      member_external_(external_numbers(cn::member_external_numbers, one.member_count)),
      node_index_(inverse(node_external_)),
      member_index_(inverse(member_external_)) {
  if (mvpoin(cn::node_print_list) != 0) {
    node_print_ = print_list(cn::node_print_list, countr.print_list_count[0]);
    node_list_ = true;
  }
  if (mvpoin(cn::member_print_list) != 0) {
    member_print_ = print_list(cn::member_print_list, countr.print_list_count[1]);
    member_list_ = true;
  }
  // Nodes with a reaction row: a spring record, a restraint or their own axes.
  reacts_.assign(static_cast<std::size_t>(one.node_count), false);
  trw33();
  for (;;) {
    int node = 0, end = 0;
    double values[8] = {};
    tr33(node, values, end);
    if (end != 0) break;
    if (node >= 1 && node <= one.node_count) reacts_[static_cast<std::size_t>(node - 1)] = true;
  }
  trw33();
  std::vector<i32> codes;
  if (mvpoin(cn::support_codes) != 0) {
    codes.resize(static_cast<std::size_t>(mvlgt(cn::support_codes, 0)));
    mvbrin(cn::support_codes, 0, codes.data());
  }
  const bool axes = mvpoin(cn::node_axes) != 0;
  for (int i = 1; i <= one.node_count; ++i)
    if ((!codes.empty() && igtcha(codes.data(), i) != 0) || (axes && mvscdf(cn::node_axes, i) != 0))
      reacts_[static_cast<std::size_t>(i - 1)] = true;
  if (one.element_type != 0 && one.element_count > 0) elements_ = std::make_unique<PoolElementResults>();
}

int PoolResultArrays::node_count() { return one.node_count; }
int PoolResultArrays::member_count() { return one.member_count; }
int PoolResultArrays::loading_count() { return one.loading_count; }
int PoolResultArrays::dof() { return one.dof_per_node; }
int PoolResultArrays::internal_node(int e) { return lookup(node_index_, e); }
int PoolResultArrays::internal_member(int e) { return lookup(member_index_, e); }

void PoolResultArrays::displacement_row(int i, std::vector<double>& row) {
  const int n = one.node_count;
  row.assign(static_cast<std::size_t>(one.dof_per_node * one.loading_count), 0.0);
  mvbkio(cn_load_vectors, mvget(cn::node_position, 0, i), row.data(), static_cast<int>(row.size()), n, 1);
}

void PoolResultArrays::member_row(int m, int& a, int& b, std::vector<double>& row) {
  const int ncol = 2 * one.dof_per_node * one.loading_count + 2;
  // The whole row lands in the caller's vector; the two leading elements
  // hold the end nodes as integers in their first words and are dropped.
  row.resize(static_cast<std::size_t>(ncol));
  mvbkio(cn::member_end_forces, m, row.data(), ncol, one.member_count, 1);
  const std::array<int, 2> ends = node_pair(row.data());
  a = ends[0];
  b = ends[1];
  row.erase(row.begin(), row.begin() + 2);
}

void PoolResultArrays::displacement_part(int i, int loading, std::vector<double>& values) {
  const int d = one.dof_per_node;
  values.resize(static_cast<std::size_t>(d));
  const std::array<int, 2> part{(loading - 1) * d, d};
  mvbkio_parts(cn_load_vectors, mvget(cn::node_position, 0, i), values.data(), {&part, 1},
               d * one.loading_count, one.node_count);
}

void PoolResultArrays::member_part(int m, int loading, int& a, int& b, std::vector<double>& values) {
  const int n = 2 * one.dof_per_node;
  const int ncol = n * one.loading_count + 2;
  // The end nodes (two doubles holding integers in their first words) and
  // the loading's values, in one read of the row.
  values.resize(static_cast<std::size_t>(n + 2));
  const std::array<std::array<int, 2>, 2> parts{{{0, 2}, {2 + (loading - 1) * n, n}}};
  mvbkio_parts(cn::member_end_forces, m, values.data(), parts, ncol, one.member_count);
  const std::array<int, 2> ends = node_pair(values.data());
  a = ends[0];
  b = ends[1];
  values.erase(values.begin(), values.begin() + 2);
}

void PoolResultArrays::reaction_part(int i, int loading, std::vector<double>& values) {
  const int d = one.dof_per_node;
  values.resize(static_cast<std::size_t>(d));
  const std::array<int, 2> part{(loading - 1) * d, d};
  mvbkio_parts(cn_support_loads, i, values.data(), {&part, 1}, d * one.loading_count, one.node_count);
}

void PoolResultArrays::reaction_row(int i, std::vector<double>& row) {
  row.assign(static_cast<std::size_t>(one.dof_per_node * one.loading_count), 0.0);
  mvbkio(cn_support_loads, i, row.data(), static_cast<int>(row.size()), one.node_count, 1);
}

}  // namespace vk::engine
