// Fixed-width, blank-padded text fields.
//
// Every text the program keeps (job titles, file names, panel rows, card
// images) is a field of N characters padded with blanks.  Ftext<N> is that
// field as a value: assigning a shorter string pads it, a longer one is cut
// at N, and comparison runs over all N characters.  data() gives the raw
// buffer so the character routines in text.hpp work on it in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

template <int N>
class Ftext {
  static_assert(N > 0, "a text field has at least one character");

 public:
  static constexpr int width = N;

  Ftext() { c_.fill(' '); }
  Ftext(std::string_view s) { assign(s); }  // NOLINT: implicit by design
  Ftext(const char* s) { assign(std::string_view(s)); }

  template <int M>
  explicit Ftext(const Ftext<M>& other) {
    assign(other.view());
  }

  Ftext& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Ftext& operator=(const char* s) {
    assign(std::string_view(s));
    return *this;
  }

  void assign(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), N);
    std::copy_n(s.data(), n, c_.data());
    std::fill(c_.begin() + static_cast<std::ptrdiff_t>(n), c_.end(), ' ');
  }

  void blank() { c_.fill(' '); }

  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }
  static constexpr int size() { return N; }

  // 1-based access, as the routines that use these fields count columns.
  char& at1(int pos) { return c_.at(static_cast<std::size_t>(pos - 1)); }
  char at1(int pos) const { return c_.at(static_cast<std::size_t>(pos - 1)); }

  std::string_view view() const { return {c_.data(), N}; }
  std::string str() const { return std::string(view()); }

  // Text without its trailing blanks (leading blanks kept).
  std::string_view rtrim() const {
    std::size_t n = N;
    while (n > 0 && c_[n - 1] == ' ') --n;
    return {c_.data(), n};
  }
  // Text without leading and trailing blanks.
  std::string_view trimmed() const {
    std::string_view v = rtrim();
    std::size_t b = 0;
    while (b < v.size() && v[b] == ' ') ++b;
    return v.substr(b);
  }
  bool is_blank() const { return rtrim().empty(); }

  // Characters from..to, 1-based and inclusive, as a Fortran substring.
  std::string_view sub(int from, int to) const {
    if (from < 1 || to > N || to < from) return {};
    return {c_.data() + from - 1, static_cast<std::size_t>(to - from + 1)};
  }

  friend bool operator==(const Ftext& a, const Ftext& b) { return a.c_ == b.c_; }
  // Comparison with a plain string pads the shorter side with blanks, so
  // "AB" equals the field "AB   ".
  friend bool operator==(const Ftext& a, const char* s) { return a == std::string_view(s); }
  friend bool operator==(const Ftext& a, const std::string& s) { return a == std::string_view(s); }
  friend bool operator==(const Ftext& a, std::string_view s) {
    if (s.size() > static_cast<std::size_t>(N)) {
      if (s.find_first_not_of(' ', N) != std::string_view::npos) return false;
      s = s.substr(0, N);
    }
    return a == Ftext(s);
  }

 private:
  std::array<char, N> c_;
};

}  // namespace vk
