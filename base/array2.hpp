// Two-dimensional arrays indexed from 1, stored column by column as the job
// records and their files lay them out: a(i, j) and a(i + 1, j) are
// neighbours, so a profile or an envelope column is one contiguous run.
// Every access is bounds-checked and throws outside the array.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vk {

template <typename T, int N1, int N2>
class Array2 {
 public:
  static constexpr int rows = N1;
  static constexpr int cols = N2;

  T& operator()(int i, int j) { return a_[slot(i, j)]; }
  const T& operator()(int i, int j) const { return a_[slot(i, j)]; }

  void fill(const T& v) { a_.fill(v); }
  // Column j as a contiguous run of N1 values.
  T* column(int j) { return &a_[slot(1, j)]; }
  const T* column(int j) const { return &a_[slot(1, j)]; }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }
  auto begin() { return a_.begin(); }
  auto end() { return a_.end(); }
  auto begin() const { return a_.begin(); }
  auto end() const { return a_.end(); }
  static constexpr bool in_range(int i, int j) { return i >= 1 && i <= N1 && j >= 1 && j <= N2; }

  friend bool operator==(const Array2& x, const Array2& y) { return x.a_ == y.a_; }

 private:
  static std::size_t slot(int i, int j) {
    if (!in_range(i, j))
      throw std::out_of_range("index (" + std::to_string(i) + ", " + std::to_string(j) + ") outside (1.." +
                              std::to_string(N1) + ", 1.." + std::to_string(N2) + ")");
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(N1);
  }
  std::array<T, static_cast<std::size_t>(N1) * static_cast<std::size_t>(N2)> a_{};
};

}  // namespace vk
