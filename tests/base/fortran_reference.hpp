// The formatter as it was first written, on the C library's printf, kept
// as the reference the fast formatter is checked against: glibc prints the
// exact decimal expansion of a double, and the tie correction below decides
// ties on the exact binary value.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace vk::fio::reference {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

inline std::string pad_left(const std::string& s, int w) {
  if (static_cast<int>(s.size()) >= w) return s;
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// ax = m * 2^e with m odd (ax > 0, finite).
inline void odd_decompose(double ax, std::uint64_t& m, int& e) {
  int ex = 0;
  const double fr = std::frexp(ax, &ex);  // fr in [0.5, 1)
  m = static_cast<std::uint64_t>(std::ldexp(fr, 64 - 11));
  e = ex - 53;
  while (m != 0 && (m & 1u) == 0) {
    m >>= 1;
    ++e;
  }
}

// True when ax * 10^s lies exactly half-way between two integers.  With
// ax = m 2^e, m odd: for s >= 0 that needs e + s == -1; for s < 0 it also
// needs 5^-s to divide m.
inline bool is_tie(double ax, int s) {
  if (ax == 0.0) return false;
  std::uint64_t m = 0;
  int e = 0;
  odd_decompose(ax, m, e);
  if (e + s != -1) return false;
  if (s >= 0) return true;
  if (-s > 27) return false;
  std::uint64_t p = 1;
  for (int k = 0; k < -s; ++k) p *= 5;
  return m % p == 0;
}

// Add one unit in the last digit of a decimal string of digits and at most
// one point; returns true when the carry ran out of the leftmost digit.
inline bool bump(std::string& s) {
  for (std::size_t k = s.size(); k-- > 0;) {
    if (s[k] == '.') continue;
    if (s[k] == '9') {
      s[k] = '0';
    } else {
      ++s[k];
      return false;
    }
  }
  return true;
}

inline bool all_zero_digits(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

// |v| with d decimals, rounded half away from zero, as "123.45".
inline std::string fixed_digits(double ax, int d) {
  std::vector<char> buf(static_cast<std::size_t>(d) + 400);
  if (is_tie(ax, d)) {
    std::snprintf(buf.data(), buf.size(), "%.*f", d + 1, ax);  // exact: ends in 5
    std::string s(buf.data());
    s.pop_back();
    if (d == 0) s.pop_back();  // "2.5" -> "2." -> "2"
    if (bump(s)) s.insert(s.begin(), '1');
    return s;
  }
  std::snprintf(buf.data(), buf.size(), "%.*f", d, ax);
  return std::string(buf.data());
}

// The sign and the field around the digits of |v| ("123.45", "0.50").
inline std::string fixed_field(const std::string& body, bool negative, int w) {
  const bool neg = negative && !all_zero_digits(body);
  std::string out(neg ? 1 : 0, '-');
  out += body;
  if (static_cast<int>(out.size()) <= w) return pad_left(out, w);
  // Without room for it, the zero before the point is dropped: "-.50".
  if (body.size() > 1 && body[0] == '0' && body[1] == '.') {
    out.assign(neg ? 1 : 0, '-');
    out.append(body, 1);
    if (static_cast<int>(out.size()) <= w) return pad_left(out, w);
  }
  return stars(w);
}

inline std::string f(double v, int w, int d) {
  if (w <= 0) return {};
  if (!std::isfinite(v) || d < 0) return stars(w);
  std::string body = fixed_digits(std::fabs(v), d);
  if (d == 0) body += '.';
  return fixed_field(body, std::signbit(v), w);
}

inline std::string e(double v, int w, int d, int exp_digits = 2) {
  if (w <= 0) return {};
  if (!std::isfinite(v) || d < 1) return stars(w);
  const double ax = std::fabs(v);
  std::string mant(static_cast<std::size_t>(d), '0');
  int expo = 0;  // value = 0.mant * 10^expo
  if (ax != 0.0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.30e", ax);
    const int k0 = std::atoi(std::strchr(buf, 'e') + 1);  // leading digit exponent
    const int s = d - (k0 + 1);
    std::string digits;
    int k = 0;
    if (is_tie(ax, s)) {
      std::snprintf(buf, sizeof buf, "%.*e", d, ax);  // d+1 digits, exact
      k = std::atoi(std::strchr(buf, 'e') + 1);
      for (char* p = buf; *p != 'e'; ++p)
        if (is_digit(*p)) digits += *p;
      digits.pop_back();
      if (bump(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++k;
      }
    } else {
      std::snprintf(buf, sizeof buf, "%.*e", d - 1, ax);
      k = std::atoi(std::strchr(buf, 'e') + 1);
      for (char* p = buf; *p != 'e'; ++p)
        if (is_digit(*p)) digits += *p;
    }
    mant = digits;
    expo = k + 1;
  }
  const bool neg = std::signbit(v) && ax != 0.0;
  const int ae = expo < 0 ? -expo : expo;
  std::string ex;
  if (exp_digits == 2 && ae > 99) {
    if (ae > 999) return stars(w);
    ex = std::string(expo < 0 ? "-" : "+") + std::to_string(ae);
  } else {
    std::string dg = std::to_string(ae);
    if (static_cast<int>(dg.size()) > exp_digits) return stars(w);
    dg.insert(0, static_cast<std::size_t>(exp_digits) - dg.size(), '0');
    ex = std::string("E") + (expo < 0 ? "-" : "+") + dg;
  }
  std::string out = std::string(neg ? "-" : "") + "0." + mant + ex;
  if (static_cast<int>(out.size()) <= w) return pad_left(out, w);
  out = std::string(neg ? "-" : "") + "." + mant + ex;
  if (static_cast<int>(out.size()) <= w) return pad_left(out, w);
  return stars(w);
}

inline std::string i(long long v, int w) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) > w) return stars(w);
  return pad_left(s, w);
}

inline std::string i(long long v, int w, int m) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (m == 0 && v == 0) digits.clear();
  if (v < 0) digits.insert(digits.begin(), '-');
  if (static_cast<int>(digits.size()) > w) return stars(w);
  return pad_left(digits, w);
}

// |v| * 10^k with d decimals, rounded half away from zero, worked on the
// exact decimal expansion of the binary value (a double has at most 1074
// fraction digits), so that shifting the point never rounds twice.
inline std::string scaled_digits(double ax, int d, int k) {
  std::vector<char> buf(1500);
  std::snprintf(buf.data(), buf.size(), "%.1100f", ax);
  std::string s(buf.data());
  const std::size_t dot = s.find('.');
  std::string digits = s.substr(0, dot) + s.substr(dot + 1);
  long point = static_cast<long>(dot) + k;  // digits before the point
  if (point < 1) {
    digits.insert(0, static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  const std::size_t keep = static_cast<std::size_t>(point + d);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up && bump(digits)) {
    digits.insert(digits.begin(), '1');
    ++point;
  }
  std::string out = digits.substr(0, static_cast<std::size_t>(point));
  const std::size_t nz = out.find_first_not_of('0');
  out = nz == std::string::npos ? "0" : out.substr(nz);
  out += '.';
  out += digits.substr(static_cast<std::size_t>(point));
  return out;
}

inline std::string f(double v, int w, int d, int scale) {
  if (scale == 0) return f(v, w, d);
  if (w <= 0) return {};
  if (!std::isfinite(v) || d < 0 || scale < -300 || scale > 300) return stars(w);
  return fixed_field(scaled_digits(std::fabs(v), d, scale), std::signbit(v), w);
}

// Validate a real token and rewrite it in the form strtod takes.
inline std::optional<std::string> normal_real(std::string_view t) {
  std::size_t p = 0;
  std::string out;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) out += t[p++];
  int mant_digits = 0;
  while (p < t.size() && is_digit(t[p])) {
    out += t[p++];
    ++mant_digits;
  }
  if (p < t.size() && t[p] == '.') {
    out += t[p++];
    while (p < t.size() && is_digit(t[p])) {
      out += t[p++];
      ++mant_digits;
    }
  }
  if (mant_digits == 0) return std::nullopt;
  if (p < t.size()) {
    char c = t[p];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      ++p;
    } else if (c != '+' && c != '-') {
      return std::nullopt;
    }
    out += 'e';
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) out += t[p++];
    int exp_digits = 0;
    while (p < t.size() && is_digit(t[p])) {
      out += t[p++];
      ++exp_digits;
    }
    if (exp_digits == 0) return std::nullopt;
  }
  if (p != t.size()) return std::nullopt;
  return out;
}

inline std::optional<double> parse_real(std::string_view token) {
  auto n = normal_real(token);
  if (!n) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(n->c_str(), &end);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// An Fw.d field as the reader first read it: blanks dropped, the token
// made normal, d implied decimals moved into the exponent, then strtod.
inline std::optional<double> read_f(std::string_view field, int d) {
  std::string t;
  for (char c : field)
    if (c != ' ') t += c;
  if (t.empty()) return 0.0;
  auto n = normal_real(t);
  if (!n) return std::nullopt;
  if (n->find('.') == std::string::npos && d != 0) {
    const std::size_t epos = n->find('e');
    long long ex = 0;
    std::string mant = *n;
    if (epos != std::string::npos) {
      ex = std::atoll(n->c_str() + epos + 1);
      mant = n->substr(0, epos);
    }
    *n = mant + "e" + std::to_string(ex - d);
  }
  const double v = std::strtod(n->c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace vk::fio::reference
