// Fixed-size arrays indexed from 1 (or from a given lower bound), stored with
// the first index running fastest, as the job, model and result records lay
// out their tables (REAL (2,400,30) is 30 planes of 400 pairs; a(i, j) and
// a(i + 1, j) are neighbours, so a column is one contiguous run).  Every
// access is bounds-checked on every index: an index outside its extent is a
// program error and throws, rather than reaching into a neighbouring plane.
//
// One template serves every rank: ArrayN<T, D1, D2, ...> here, Array1 and
// Array2 (array1.hpp, array2.hpp) are its one- and two-dimensional names.
// An array is exactly its elements (no header, no padding of its own), so
// records built of arrays keep their byte layout and stay trivially
// copyable.
//
// Objects of the large instances live in global records; do not make local
// copies of them on the stack.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vk {

// Every index runs from Lo to Lo + extent - 1.
template <typename T, int Lo, int... Dims>
class IndexedArray {
  static_assert(sizeof...(Dims) >= 1, "an array has at least one dimension");
  static_assert(((Dims > 0) && ...), "every extent is positive");

 public:
  static constexpr int rank = static_cast<int>(sizeof...(Dims));
  static constexpr std::size_t total = (static_cast<std::size_t>(Dims) * ...);
  static constexpr std::array<int, sizeof...(Dims)> extents{Dims...};
  // The bounds of the first index, and the element count.
  static constexpr int lower = Lo;
  static constexpr int upper = Lo + extents[0] - 1;
  static constexpr int count = static_cast<int>(total);
  // The extents of the first two indices (a matrix's rows and columns).
  static constexpr int rows = extents[0];
  static constexpr int cols = rank >= 2 ? extents[1] : 1;

  template <typename... I>
  T& operator()(I... idx) {
    static_assert(sizeof...(I) == sizeof...(Dims), "one index per dimension");
    return a_[slot({static_cast<int>(idx)...})];
  }
  template <typename... I>
  const T& operator()(I... idx) const {
    static_assert(sizeof...(I) == sizeof...(Dims), "one index per dimension");
    return a_[slot({static_cast<int>(idx)...})];
  }
  T& operator[](int i)
    requires(rank == 1)
  {
    return a_[slot({i})];
  }
  const T& operator[](int i) const
    requires(rank == 1)
  {
    return a_[slot({i})];
  }

  // Column j of a matrix as a contiguous run of `rows` values.
  T* column(int j)
    requires(rank == 2)
  {
    return &a_[slot({Lo, j})];
  }
  const T* column(int j) const
    requires(rank == 2)
  {
    return &a_[slot({Lo, j})];
  }

  void fill(const T& v) { a_.fill(v); }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }
  auto begin() { return a_.begin(); }
  auto end() { return a_.end(); }
  auto begin() const { return a_.begin(); }
  auto end() const { return a_.end(); }

  template <typename... I>
  static constexpr bool in_range(I... idx) {
    static_assert(sizeof...(I) == sizeof...(Dims), "one index per dimension");
    const std::array<int, sizeof...(Dims)> at{static_cast<int>(idx)...};
    for (std::size_t d = 0; d < at.size(); ++d)
      if (at[d] < Lo || at[d] > Lo + extents[d] - 1) return false;
    return true;
  }

  friend bool operator==(const IndexedArray& x, const IndexedArray& y) { return x.a_ == y.a_; }

 private:
  // The check stays in every access; the message is built out of line so
  // that the access itself is small enough to inline.
  [[noreturn, gnu::noinline, gnu::cold]] static void outside(int index, std::size_t d) {
    throw std::out_of_range("index " + std::to_string(index) + " of dimension " + std::to_string(d + 1) +
                            " outside " + std::to_string(Lo) + ".." + std::to_string(Lo + extents[d] - 1));
  }
  static std::size_t slot(const std::array<int, sizeof...(Dims)>& idx) {
    std::size_t s = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < idx.size(); ++d) {
      if (idx[d] < Lo || idx[d] > Lo + extents[d] - 1) [[unlikely]]
        outside(idx[d], d);
      s += static_cast<std::size_t>(idx[d] - Lo) * stride;
      stride *= static_cast<std::size_t>(extents[d]);
    }
    return s;
  }
  std::array<T, total> a_{};
};

// Indexed from 1 in every dimension, first index fastest.
template <typename T, int... Dims>
using ArrayN = IndexedArray<T, 1, Dims...>;

static_assert(sizeof(ArrayN<float, 2, 3, 4>) == 24 * sizeof(float));
static_assert(std::is_trivially_copyable_v<ArrayN<float, 2, 3>> && std::is_standard_layout_v<ArrayN<float, 2, 3>>);

}  // namespace vk
