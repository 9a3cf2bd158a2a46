// Fixed-size arrays indexed from 1 (or from a given lower bound), as the job
// records and the engine index them.  Every access is bounds-checked: an
// index outside the array is a program error and throws, rather than
// reading a neighbouring field.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vk {

template <typename T, int N, int Lo = 1>
class Array1 {
 public:
  static constexpr int lower = Lo;
  static constexpr int upper = Lo + N - 1;
  static constexpr int count = N;

  T& operator()(int i) { return a_[slot(i)]; }
  const T& operator()(int i) const { return a_[slot(i)]; }
  T& operator[](int i) { return a_[slot(i)]; }
  const T& operator[](int i) const { return a_[slot(i)]; }

  void fill(const T& v) { a_.fill(v); }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }
  auto begin() { return a_.begin(); }
  auto end() { return a_.end(); }
  auto begin() const { return a_.begin(); }
  auto end() const { return a_.end(); }
  static constexpr bool in_range(int i) { return i >= Lo && i <= upper; }

  friend bool operator==(const Array1& x, const Array1& y) { return x.a_ == y.a_; }

 private:
  static std::size_t slot(int i) {
    if (i < Lo || i > upper)
      throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(Lo) + ".." +
                              std::to_string(upper));
    return static_cast<std::size_t>(i - Lo);
  }
  std::array<T, static_cast<std::size_t>(N)> a_{};
};

}  // namespace vk
