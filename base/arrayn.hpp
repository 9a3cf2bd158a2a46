// Fixed-size multi-dimensional arrays indexed from 1, stored with the first
// index running fastest, as the job, model and result records lay out their
// tables (REAL (2,400,30) is 30 planes of 400 pairs).  Every access is
// bounds-checked on every index: an index outside its extent is a program
// error and throws, rather than reaching into a neighbouring plane.
//
// Objects of the large instances live in global records; do not make local
// copies of them on the stack.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vk {

template <typename T, int... Dims>
class ArrayN {
  static_assert(sizeof...(Dims) >= 1, "an array has at least one dimension");
  static_assert(((Dims > 0) && ...), "every extent is positive");

 public:
  static constexpr int rank = static_cast<int>(sizeof...(Dims));
  static constexpr std::size_t total = (static_cast<std::size_t>(Dims) * ...);
  static constexpr std::array<int, sizeof...(Dims)> extents{Dims...};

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

  void fill(const T& v) { a_.fill(v); }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }

  friend bool operator==(const ArrayN& x, const ArrayN& y) { return x.a_ == y.a_; }

 private:
  static std::size_t slot(const std::array<int, sizeof...(Dims)>& idx) {
    std::size_t s = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < idx.size(); ++d) {
      if (idx[d] < 1 || idx[d] > extents[d])
        throw std::out_of_range("index " + std::to_string(idx[d]) + " of dimension " + std::to_string(d + 1) +
                                " outside 1.." + std::to_string(extents[d]));
      s += static_cast<std::size_t>(idx[d] - 1) * stride;
      stride *= static_cast<std::size_t>(extents[d]);
    }
    return s;
  }
  std::array<T, total> a_{};
};

}  // namespace vk
