#include "base/fortran.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/text.hpp"

namespace vk::fio {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string pad_left(const std::string& s, int w) {
  if (static_cast<int>(s.size()) >= w) return s;
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// ax = m * 2^e with m odd (ax > 0, finite).
void odd_decompose(double ax, std::uint64_t& m, int& e) {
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
bool is_tie(double ax, int s) {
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
bool bump(std::string& s) {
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

// |v| with d decimals, rounded half away from zero, as "123.45"; the slow
// path for what the exact integer path below cannot hold.  std::to_chars
// prints the correctly rounded digits; an exact tie is printed one digit
// longer (exact, ending in 5) and rounded up by hand.
std::string fixed_digits(double ax, int d) {
  std::vector<char> buf(static_cast<std::size_t>(d) + 400);
  const bool tie = is_tie(ax, d);
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, tie ? d + 1 : d);
  std::string s(buf.data(), r.ptr);
  if (tie) {
    s.pop_back();
    if (d == 0) s.pop_back();  // "2.5" -> "2." -> "2"
    if (bump(s)) s.insert(s.begin(), '1');
  }
  return s;
}

// "00" to "99": two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of q with the point d digits from the right, written leftwards
// from p: "0" before the point when there is no integer part.  Returns the
// first character.  (Two digits at a time; 32-bit arithmetic where q fits.)
template <class U>
char* point_digits(char* p, U q, int d, bool& no_integer_part) {
  int k = d;
  for (; k >= 2; k -= 2) {
    const U t = q / 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (q - 100 * t), 2);
    q = t;
  }
  if (k == 1) {
    const U t = q / 10;
    *--p = static_cast<char>('0' + (q - 10 * t));
    q = t;
  }
  *--p = '.';
  no_integer_part = q == 0;
  if (no_integer_part) *--p = '0';
  while (q >= 10) {
    const U t = q / 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (q - 100 * t), 2);
    q = t;
  }
  if (q != 0) *--p = static_cast<char>('0' + q);
  return p;
}

// The digits of q written leftwards from p (one "0" for zero); returns
// the first character.
template <class U>
char* int_digits(char* p, U q) {
  const char* const end = p;
  while (q >= 10) {
    const U t = q / 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (q - 100 * t), 2);
    q = t;
  }
  if (q != 0 || p == end) *--p = static_cast<char>('0' + q);
  return p;
}

using u128 = unsigned __int128;

constexpr std::array<u128, 39> kPow10 = [] {
  std::array<u128, 39> t{};
  u128 p = 1;
  for (auto& x : t) {
    x = p;
    p *= 10;
  }
  return t;
}();

int bit_length(u128 x) {
  const auto hi = static_cast<std::uint64_t>(x >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// ax = m * 2^e exactly, m < 2^53 (ax finite and not negative).
void decompose(double ax, std::uint64_t& m, int& e) {
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) {
    m = fraction;
    e = -1074;
  } else {
    m = fraction | (std::uint64_t{1} << 52);
    e = biased - 1075;
  }
}

// floor(ax * 10^s) into q and whether the rest is at least one half, worked
// in exact 128-bit integers; false when the numbers do not fit, and the
// caller takes the slow path.
bool scaled_floor(std::uint64_t m, int e, int s, std::uint64_t& q, bool& half_or_more) {
  if (s > 22 || s < -27) return false;
  u128 num = m;
  if (s > 0) num *= kPow10[static_cast<std::size_t>(s)];  // below 2^127
  const u128 den10 = kPow10[static_cast<std::size_t>(s < 0 ? -s : 0)];
  int shift = 0;
  if (e >= 0) {
    if (bit_length(num) + e > 127) return false;
    num <<= e;
  } else {
    shift = -e;
  }
  u128 quotient = 0;
  if (den10 == 1) {
    if (shift == 0) {
      quotient = num;
      half_or_more = false;
    } else if (shift >= 128) {
      half_or_more = false;  // num < 2^127, at most half of 2^shift
    } else {
      quotient = num >> shift;
      const u128 rest = num & ((u128{1} << shift) - 1);
      half_or_more = (rest >> (shift - 1)) != 0;
    }
  } else {
    if (bit_length(den10) + shift > 126) return false;
    const u128 den = den10 << shift;
    if ((num >> 64) == 0 && (den >> 64) == 0) {
      const auto n64 = static_cast<std::uint64_t>(num);
      const auto d64 = static_cast<std::uint64_t>(den);
      quotient = n64 / d64;
      const std::uint64_t rest = n64 % d64;
      half_or_more = rest >= d64 - rest;
    } else {
      quotient = num / den;
      const u128 rest = num % den;
      half_or_more = rest >= den - rest;
    }
  }
  if ((quotient >> 63) != 0) return false;
  q = static_cast<std::uint64_t>(quotient);
  return true;
}

// The field around the digits of |v| (a body such as "123.45" or "0.50"):
// the minus sign unless every digit is zero, blanks in front; without room
// for it, the zero before the point is dropped ("-.50"), then asterisks.
// Writes exactly w characters (w > 0) at out.
void fixed_field(char* out, std::string_view body, bool negative, int w) {
  bool neg = false;
  if (negative)
    for (char c : body)
      if (c >= '1' && c <= '9') {
        neg = true;
        break;
      }
  std::size_t len = body.size() + (neg ? 1 : 0);
  if (len > static_cast<std::size_t>(w) && body.size() > 1 && body[0] == '0' && body[1] == '.') {
    body.remove_prefix(1);
    --len;
  }
  const auto uw = static_cast<std::size_t>(w);
  if (len > uw) {
    std::memset(out, '*', uw);
    return;
  }
  std::memset(out, ' ', uw - len);
  char* p = out + (uw - len);
  if (neg) *p++ = '-';
  std::memcpy(p, body.data(), body.size());
}

// A string of w characters (none for w <= 0) written by one of the put_
// forms below, so that the string and buffer forms share one formatter.
template <class Put>
std::string field_string(int w, Put put) {
  if (w <= 0) return {};
  std::string out(static_cast<std::size_t>(w), ' ');
  put(out.data());
  return out;
}

// The field of the fast paths below: the text ends a buffer of kRoom
// characters whose front is blank, so that the field is the buffer's last
// w characters; fields up to kRoom wide are moved in a few fixed-size
// moves (overlapping where w is not a power of two), wider ones by the
// general calls.
constexpr std::size_t kRoom = 64;

[[gnu::always_inline]] inline void move_small(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(to, from, 32);
      std::memcpy(to + n - 32, from + n - 32, 32);
    } else {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    }
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    *to = *from;
  }
}

// The text [p, end) of a buffer of kRoom characters (end its end, its front
// blank) right-aligned in a field of w > 0 characters; asterisks when it
// does not fit.
[[gnu::always_inline]] inline void right_field(char* out, int w, const char* p, const char* end) {
  const auto uw = static_cast<std::size_t>(w);
  const auto len = static_cast<std::size_t>(end - p);
  if (len > uw) {
    std::memset(out, '*', uw);
  } else if (uw <= kRoom) {
    move_small(out, end - uw, uw);
  } else {
    std::memset(out, ' ', uw - len);
    std::memcpy(out + (uw - len), p, len);
  }
}

}  // namespace

void put_i(char* out, long long v, int w) {
  if (w <= 0) return;
  char body[kRoom];
  std::memset(body, ' ', sizeof body);
  char* const end = body + sizeof body;
  // The magnitude as unsigned, so that the most negative value has one.
  const unsigned long long mag = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char* p = mag <= 0xffffffffu ? int_digits(end, static_cast<std::uint32_t>(mag)) : int_digits(end, mag);
  if (v < 0) *--p = '-';
  right_field(out, w, p, end);
}

std::string i(long long v, int w) {
  return field_string(w, [&](char* out) { put_i(out, v, w); });
}

std::string i(long long v, int w, int m) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (m == 0 && v == 0) digits.clear();
  if (v < 0) digits.insert(digits.begin(), '-');
  if (static_cast<int>(digits.size()) > w) return stars(w);
  return pad_left(digits, w);
}

namespace {

// |v| * 10^k with d decimals, rounded half away from zero, worked on the
// exact decimal expansion of the binary value (a double has at most 1074
// fraction digits), so that shifting the point never rounds twice.
std::string scaled_digits(double ax, int d, int k) {
  std::vector<char> buf(1500);
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, 1100);
  std::string s(buf.data(), r.ptr);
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

// The exponent part of Ew.d ("E+08", or "-119" past two digits); false
// when it cannot be written.
bool exponent_text(int expo, int exp_digits, std::string& out) {
  const int ae = expo < 0 ? -expo : expo;
  char dg[12];
  const auto r = std::to_chars(dg, dg + sizeof dg, ae);
  const auto n = static_cast<int>(r.ptr - dg);
  out.clear();
  if (exp_digits == 2 && ae > 99) {
    if (ae > 999) return false;
    out += expo < 0 ? '-' : '+';
  } else {
    if (n > exp_digits) return false;
    out += 'E';
    out += expo < 0 ? '-' : '+';
    out.append(static_cast<std::size_t>(exp_digits - n), '0');
  }
  out.append(dg, static_cast<std::size_t>(n));
  return true;
}

// The exponent of a number std::to_chars wrote in scientific form
// ("6.21e-232"; the text is not terminated).
int exponent_of(const char* b, const char* end) {
  const char* p = std::find(b, end, 'e') + 1;
  const bool neg = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  int k = 0;
  std::from_chars(p, end, k);
  return neg ? -k : k;
}

// The d mantissa digits and the exponent of |v| = 0.digits * 10^expo by
// the exact integer path; false when it cannot hold the numbers.
bool fast_mantissa(double ax, int d, std::string& mant, int& expo) {
  if (d > 18) return false;
  std::uint64_t m = 0;
  int e2 = 0;
  decompose(ax, m, e2);
  const int top = 63 - std::countl_zero(m) + e2;  // 2^top <= ax < 2^(top+1)
  int k = (top * 78913) >> 18;                    // floor(top log10 2): k or one below
  const std::uint64_t lo = static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(d - 1)]);
  const std::uint64_t hi = static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(d)]);
  std::uint64_t q = 0;
  bool half = false;
  for (int tries = 0; tries < 3; ++tries) {
    if (!scaled_floor(m, e2, d - 1 - k, q, half)) return false;
    if (q >= hi) {
      ++k;
    } else if (q < lo) {
      --k;
    } else {
      if (half && ++q == hi) {
        q = lo;
        ++k;
      }
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, q);
      mant.assign(buf, r.ptr);
      expo = k + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The field of Fw.d from q, |v| 10^d rounded: the digits with the point d
// from the right, "0" before the point when there is no integer part, the
// minus sign unless every digit is zero, blanks in front; without room
// for it the zero before the point is dropped ("-.50"), then asterisks.
// At most 22 decimals (or 19 digits), a point, a zero and a sign: the
// buffer holds them.
[[gnu::always_inline]] inline void q_field(char* out, std::uint64_t q, int d, bool negative, int w) {
  char body[kRoom];
  std::memset(body, ' ', sizeof body);
  char* const end = body + sizeof body;
  const bool neg = negative && q != 0;  // a digit that is not zero
  bool no_integer_part = false;
  char* p = q <= 0xffffffffu ? point_digits(end, static_cast<std::uint32_t>(q), d, no_integer_part)
                             : point_digits(end, q, d, no_integer_part);
  const auto len = static_cast<std::size_t>(end - p) + (neg ? 1 : 0);
  if (len > static_cast<std::size_t>(w) && no_integer_part) *p++ = ' ';
  if (neg) *--p = '-';
  right_field(out, w, p, end);
}

// Every Fw.d: the fast path below hands over what it does not take.
[[gnu::noinline]] void put_f_general(char* out, double v, int w, int d) {
  if (w <= 0) return;
  if (!std::isfinite(v) || d < 0) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  const double ax = std::fabs(v);
  std::uint64_t m = 0;
  int e2 = 0;
  decompose(ax, m, e2);
  std::uint64_t q = 0;
  bool half = false;
  // The listing's case first: ax = m 2^e2 with 0 < -e2 < 128 and at most
  // 19 decimals, so that m 10^d is one 64 x 64 bit product and the floor
  // and the half bit come from one shift (scaled_floor works the same).
  bool exact = false;
  if (e2 <= -128 && d <= 19) {
    exact = true;  // m 10^d < 2^117: below one half, so q = 0 (zero too)
  } else if (e2 < 0 && d <= 19) {
    const u128 num = static_cast<u128>(m) * static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(d)]);
    const int shift = -e2;
    const u128 quotient = num >> shift;
    if ((quotient >> 63) == 0) {
      q = static_cast<std::uint64_t>(quotient);
      half = ((num >> (shift - 1)) & 1u) != 0;
      exact = true;
    }
  }
  if (exact || scaled_floor(m, e2, d, q, half)) {
    q += half ? 1 : 0;
    q_field(out, q, d, std::signbit(v), w);
    return;
  }
  std::string body = fixed_digits(ax, d);
  if (d == 0) body += '.';
  fixed_field(out, body, std::signbit(v), w);
}

}  // namespace

void put_f(char* out, double v, int w, int d) {
  if (w <= 0) return;
  // The listing's case, kept small: a finite value below 2^53 with at
  // most 9 decimals.  ax = m 2^-shift, so that m 10^d is one 64 x 64 bit
  // product and the floor and the half bit come from shifts; zero and the
  // subnormals give 0 at 9 decimals and less.
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  if (biased >= 1075 || static_cast<unsigned>(d) > 9) {
    put_f_general(out, v, w, d);
    return;
  }
  std::uint64_t q = 0;
  const int shift = 1075 - biased;
  if (biased != 0 && shift < 128) {
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const u128 num = static_cast<u128>(m) * static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(d)]);
    const u128 quotient = num >> shift;
    if ((quotient >> 63) != 0) {
      put_f_general(out, v, w, d);
      return;
    }
    q = static_cast<std::uint64_t>(quotient) + static_cast<std::uint64_t>((num >> (shift - 1)) & 1u);
  }
  q_field(out, q, d, (bits >> 63) != 0, w);
}

void put_f(char* out, double v, int w, int d, int scale) {
  if (scale == 0) {
    put_f(out, v, w, d);
    return;
  }
  if (w <= 0) return;
  if (!std::isfinite(v) || d < 0 || scale < -300 || scale > 300) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  fixed_field(out, scaled_digits(std::fabs(v), d, scale), std::signbit(v), w);
}

std::string f(double v, int w, int d) {
  return field_string(w, [&](char* out) { put_f(out, v, w, d); });
}

int decimals_apart(double a, double b, int w, int d, int more) {
  int at = d;
  while (at < d + more && f(a, w, at) == f(b, w, at)) ++at;
  return at;
}

std::string f(double v, int w, int d, int scale) {
  return field_string(w, [&](char* out) { put_f(out, v, w, d, scale); });
}

void put_e(char* out, double v, int w, int d, int exp_digits) {
  if (w <= 0) return;
  const auto uw = static_cast<std::size_t>(w);
  if (!std::isfinite(v) || d < 1) {
    std::memset(out, '*', uw);
    return;
  }
  const double ax = std::fabs(v);
  std::string mant;
  int expo = 0;  // value = 0.mant * 10^expo
  if (ax == 0.0) {
    mant.assign(static_cast<std::size_t>(d), '0');
  } else if (!fast_mantissa(ax, d, mant, expo)) {
    // Far out of the exact integer range: the correctly rounded digits of
    // std::to_chars, an exact tie printed one digit longer and rounded up.
    std::vector<char> buf(static_cast<std::size_t>(d) + 64);
    char* const b = buf.data();
    char* const end = b + buf.size();
    auto r = std::to_chars(b, end, ax, std::chars_format::scientific, 30);
    const int k0 = exponent_of(b, r.ptr);  // leading digit exponent
    const bool tie = is_tie(ax, d - (k0 + 1));
    r = std::to_chars(b, end, ax, std::chars_format::scientific, tie ? d : d - 1);
    const char* const ep = std::find(b, r.ptr, 'e');
    int k = exponent_of(b, r.ptr);
    std::string digits;
    for (const char* p = b; p != ep; ++p)
      if (is_digit(*p)) digits += *p;
    if (tie) {
      digits.pop_back();
      if (bump(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++k;
      }
    }
    mant = digits;
    expo = k + 1;
  }
  const bool neg = std::signbit(v) && ax != 0.0;
  std::string ex;
  if (!exponent_text(expo, exp_digits, ex)) {
    std::memset(out, '*', uw);
    return;
  }
  // "-0.mant" then, without room, "-.mant"
  std::size_t len = (neg ? 1 : 0) + 2 + mant.size() + ex.size();
  bool zero = true;
  if (len > uw) {
    zero = false;
    --len;
  }
  if (len > uw) {
    std::memset(out, '*', uw);
    return;
  }
  std::memset(out, ' ', uw - len);
  char* p = out + (uw - len);
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, mant.data(), mant.size());
  p += mant.size();
  std::memcpy(p, ex.data(), ex.size());
}

std::string e(double v, int w, int d, int exp_digits) {
  return field_string(w, [&](char* out) { put_e(out, v, w, d, exp_digits); });
}

std::string shortest(float v) {
  if (!std::isfinite(v)) return "*";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  return s == "-0" ? "0" : s;
}

void put_a(char* out, std::string_view s, int w) {
  if (w <= 0) return;
  const auto uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) {
    std::memcpy(out, s.data(), uw);
    return;
  }
  std::memset(out, ' ', uw - s.size());
  std::memcpy(out + (uw - s.size()), s.data(), s.size());
}

std::string a(std::string_view s, int w) {
  return field_string(w, [&](char* out) { put_a(out, s, w); });
}

// ---- reading --------------------------------------------------------------

namespace {

// The powers of ten that are exact doubles, 10^0 to 10^22.
constexpr std::array<double, 23> kExact10 = [] {
  std::array<double, 23> t{};
  double p = 1.0;
  for (auto& x : t) {
    x = p;
    p *= 10.0;
  }
  return t;
}();


// Validate a real token and rewrite it in the plain form "-1.5e3".
std::optional<std::string> normal_real(std::string_view t) {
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

// The value of a token in the normal form: correctly rounded, as strtod
// gives it, by std::from_chars; strtod itself only where from_chars
// reports the range exceeded (an overflow, refused as before, or an
// underflow that strtod takes to zero or a subnormal).
std::optional<double> normal_value(const std::string& n) {
  const char* b = n.data();
  const char* const end = b + n.size();
  if (b != end && *b == '+') ++b;  // from_chars takes no plus sign
  double v = 0.0;
  const auto r = std::from_chars(b, end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(n.c_str(), nullptr);
  else if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

namespace {

// Four and eight characters that are all digits, read as one number with
// a few word operations (bytes in memory order, the first the highest
// digit); false when any of them is not a digit.
bool four_digits(const char* p, std::uint32_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  std::uint32_t w = 0;
  std::memcpy(&w, p, 4);
  if (((w & 0xF0F0F0F0u) | (((w + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u) return false;
  w -= 0x30303030u;
  w = w * 10 + (w >> 8);  // each byte: ten times its digit plus the next
  value = ((w & 0x00FF00FFu) * (1u + (100u << 16))) >> 16;
  return true;
}

bool eight_digits(const char* p, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0u;
  if (((w & high) | (((w + 0x0606060606060606u) & high) >> 4)) != 0x3333333333333333u) return false;
  w -= 0x3030303030303030u;
  w = w * 10 + (w >> 8);
  constexpr std::uint64_t pairs = 0x000000FF000000FFu;
  value = (((w & pairs) * (100 + (1000000ull << 32))) + (((w >> 16) & pairs) * (1 + (10000ull << 32)))) >> 32;
  return true;
}

// The general form of a real token, read in one pass: the exact value
// where it can be had from two exact doubles (the digits, an integer up to
// 2^53, and a power of ten up to 10^22) by one correctly rounded
// operation, else std::from_chars on the token rewritten in its plain form
// in a buffer on the stack.
[[gnu::noinline]] std::optional<double> general_real(std::string_view t) {
  const char* p = t.data();
  const char* const end = p + t.size();
  char buf[96];
  std::size_t out = 0;
  const bool fits = t.size() + 2 <= sizeof buf;
  bool neg = false;
  if (p != end && (*p == '+' || *p == '-')) {
    neg = *p == '-';
    if (fits) buf[out++] = *p;
    ++p;
  }
  std::uint64_t m = 0;
  int significant = 0, mant_digits = 0, fraction = 0;
  bool point = false;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit <= 9) {
      ++mant_digits;
      fraction += point ? 1 : 0;
      if (m != 0 || digit != 0) {
        ++significant;
        if (significant <= 19) m = m * 10 + digit;
      }
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
    if (fits) buf[out++] = *p;
  }
  if (mant_digits == 0) return std::nullopt;
  long long exponent = 0;
  if (p != end) {
    const char c = *p;
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++p;
    else if (c != '+' && c != '-') return std::nullopt;
    if (fits) buf[out++] = 'e';
    bool exp_neg = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exp_neg = *p == '-';
      if (fits) buf[out++] = *p;
      ++p;
    }
    int exp_digits = 0;
    for (; p != end && is_digit(*p); ++p) {
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
      ++exp_digits;
      if (fits) buf[out++] = *p;
    }
    if (exp_digits == 0 || p != end) return std::nullopt;
    if (exp_neg) exponent = -exponent;
  }
  if (m == 0 && significant == 0) return neg ? -0.0 : 0.0;
  // The value is m * 10^scale exactly.
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  const long long scale = exponent - fraction;
  if (significant <= 19 && m <= kExactLimit) {
    double v = 0.0;
    bool exact = false;
    if (scale >= 0 && scale <= 22) {
      v = static_cast<double>(m) * kExact10[static_cast<std::size_t>(scale)];
      exact = true;
    } else if (scale < 0 && scale >= -22) {
      v = static_cast<double>(m) / kExact10[static_cast<std::size_t>(-scale)];
      exact = true;
    } else if (scale > 22 && scale <= 22 + 15) {
      // Digits short enough to take the surplus power and stay exact.
      std::uint64_t shifted = m;
      for (long long k = 22; k < scale && shifted <= kExactLimit; ++k) shifted *= 10;
      if (shifted <= kExactLimit) {
        v = static_cast<double>(shifted) * kExact10[22];
        exact = true;
      }
    }
    if (exact) return neg ? -v : v;
  }
  if (!fits) {
    auto n = normal_real(t);
    if (!n) return std::nullopt;
    return normal_value(*n);
  }
  buf[out] = '\0';
  const char* b = buf;
  if (*b == '+') ++b;  // from_chars takes no plus sign
  double v = 0.0;
  const auto r = std::from_chars(b, buf + out, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(buf, nullptr);
  else if (r.ec != std::errc() || r.ptr != buf + out) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> parse_real(std::string_view token) {
  // A plain decimal of at most 15 digits, as the listing and the work file
  // write them, is an integer below 2^53 over a power of ten below 10^16,
  // both exact doubles, so one correctly rounded division gives the
  // correctly rounded value without the general reader.
  const char* p = token.data();
  const char* const end = p + token.size();
  bool neg = false;
  if (p != end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  const char* const first = p;
  std::uint64_t m = 0;
  unsigned digit = 0;
  while (p != end && (digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9) {
    m = m * 10 + digit;
    ++p;
  }
  std::size_t digits = static_cast<std::size_t>(p - first), fraction = 0;
  if (p != end && *p == '.') {
    const char* const dot = ++p;
    // The listing's decimals come four and eight at a time (m may wrap
    // past 19 digits; it is used only for 15 or fewer).
    std::uint64_t eight = 0;
    std::uint32_t four = 0;
    while (end - p >= 8 && eight_digits(p, eight)) {
      m = m * 100000000 + eight;
      p += 8;
    }
    if (end - p >= 4 && four_digits(p, four)) {
      m = m * 10000 + four;
      p += 4;
    }
    while (p != end && (digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9) {
      m = m * 10 + digit;
      ++p;
    }
    fraction = static_cast<std::size_t>(p - dot);
    digits += fraction;
  }
  if (p == end && digits - 1 < 15) {
    const double v = static_cast<double>(m) / kExact10[fraction];
    return neg ? -v : v;
  }
  return general_real(token);
}

std::optional<int> parse_int(std::string_view t) {
  std::size_t p = 0;
  bool neg = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) neg = t[p++] == '-';
  if (p == t.size()) return std::nullopt;
  long long v = 0;
  for (; p < t.size(); ++p) {
    if (!is_digit(t[p])) return std::nullopt;
    v = v * 10 + (t[p] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> read_f(std::string_view field, int d) {
  // A field of at most 15 digits, blanks aside, without an exponent: its
  // digits are an integer below 2^53 and its decimals (written, or the d
  // implied) a power of ten that is an exact double, so one correctly
  // rounded division gives the value the general reader gives.
  {
    std::uint64_t m = 0;
    int digits = 0, fraction = 0;
    bool point = false, neg = false, begun = false, plain = true;
    for (const char c : field) {
      if (c == ' ') continue;
      if (!begun && (c == '+' || c == '-')) {
        neg = c == '-';
        begun = true;
        continue;
      }
      begun = true;
      if (c >= '0' && c <= '9') {
        if (++digits > 15) {
          plain = false;
          break;
        }
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        fraction += point ? 1 : 0;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        plain = false;
        break;
      }
    }
    const int decimals = point ? fraction : d;
    if (plain && digits > 0 && decimals >= 0 && decimals < static_cast<int>(kExact10.size())) {
      const double v = static_cast<double>(m) / kExact10[static_cast<std::size_t>(decimals)];
      return neg ? -v : v;
    }
  }
  std::string t;
  for (char c : field)
    if (c != ' ') t += c;
  if (t.empty()) return 0.0;
  auto n = normal_real(t);
  if (!n) return std::nullopt;
  if (n->find('.') == std::string::npos && d != 0) {
    // Implied decimals: scale by the exponent so the digits stay exact.
    std::size_t epos = n->find('e');
    long long ex = 0;
    std::string mant = *n;
    if (epos != std::string::npos) {
      ex = std::atoll(n->c_str() + epos + 1);
      mant = n->substr(0, epos);
    }
    *n = mant + "e" + std::to_string(ex - d);
  }
  return normal_value(*n);
}

std::optional<long long> read_i(std::string_view field) {
  std::string t;
  for (char c : field)
    if (c != ' ') t += c;
  if (t.empty()) return 0;
  auto v = parse_int(t);
  if (!v) return std::nullopt;
  return *v;
}

ListReader::ListReader(std::istream& in)
    : next_line_([&in](std::string& s) { return static_cast<bool>(std::getline(in, s)); }) {}

bool ListReader::fill() {
  if (from_text_) {
    if (text_pos_ >= text_.size()) return false;
    const char* const b = text_.data() + text_pos_;
    const std::size_t left = text_.size() - text_pos_;
    const void* const lf = std::memchr(b, '\n', left);
    std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - b) : left;
    text_pos_ += lf ? n + 1 : n;
    if (n > 0 && b[n - 1] == '\r') --n;
    cur_ = std::string_view(b, n);
    if (record_start_ == nullptr) record_start_ = b;
  } else {
    if (!next_line_(buf_)) return false;
    chomp_cr(buf_);
    cur_ = buf_;
  }
  ++line_no_;
  pos_ = 0;
  have_ = true;
  return true;
}

bool ListReader::line(std::string_view& out) {
  have_ = false;
  repeat_left_ = 0;
  if (!fill()) return false;
  out = cur_;
  have_ = false;
  return true;
}

bool ListReader::line(std::string& out) {
  std::string_view v;
  if (!line(v)) return false;
  out.assign(v);
  return true;
}

ListReader::Tok ListReader::next(std::string_view& tok) {
  if (repeat_left_ > 0) {
    --repeat_left_;
    tok = repeat_tok_;
    return repeat_null_ ? Tok::null : Tok::value;
  }
  for (;;) {
    if (!have_) {
      if (!fill()) return Tok::eof;
    }
    const std::size_t n = cur_.size();
    const char* const s = cur_.data();
    while (pos_ < n && (s[pos_] == ' ' || s[pos_] == '\t')) ++pos_;
    if (pos_ >= n) {
      have_ = false;
      continue;
    }
    const char c = s[pos_];
    if (c == '/') {
      return Tok::slash;
    }
    if (c == ',') {
      ++pos_;
      if (comma_seen_ || at_start_) {
        comma_seen_ = true;
        at_start_ = false;
        tok = {};
        return Tok::null;
      }
      comma_seen_ = true;
      continue;
    }
    const std::size_t b = pos_;
    while (pos_ < n && s[pos_] != ' ' && s[pos_] != '\t' && s[pos_] != ',' && s[pos_] != '/') ++pos_;
    tok = std::string_view(s + b, pos_ - b);
    comma_seen_ = false;
    at_start_ = false;
    const std::size_t star = tok.find('*');
    if (star != std::string_view::npos) {
      auto r = parse_int(tok.substr(0, star));
      if (!r || *r < 1) return Tok::value;  // left for the caller to refuse
      repeat_tok_ = tok.substr(star + 1);
      repeat_null_ = repeat_tok_.empty();
      repeat_left_ = *r - 1;
      tok = repeat_tok_;
      return repeat_null_ ? Tok::null : Tok::value;
    }
    return Tok::value;
  }
}

std::string_view ListReader::record_text() const {
  const std::size_t end = have_ ? pos_ : cur_.size();
  if (!from_text_ || record_start_ == nullptr) return cur_.substr(0, end);
  return std::string_view(record_start_, static_cast<std::size_t>(cur_.data() + end - record_start_));
}

namespace {
bool blank_char(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string ListReader::overfull(int count, bool commas_separate) const {
  const std::string_view rest = rest_of_line();
  // The record as read and the rest of its last line lie together.
  const std::string_view took = record_text();
  const std::string_view line = rest.empty() ? took : std::string_view(took.data(), took.size() + rest.size());
  if (!commas_separate) {
    // From comma to comma (every record of a file passes here).
    for (std::size_t c = line.size() > 2 ? line.find(',', 1) : std::string_view::npos;
         c != std::string_view::npos && c + 1 < line.size(); c = line.find(',', c + 1)) {
      if (!is_digit(line[c - 1]) || !is_digit(line[c + 1])) continue;
      std::size_t b = c, e = c + 1;
      while (b > 0 && !blank_char(line[b - 1]) && line[b - 1] != ',' && line[b - 1] != '"') --b;
      while (e < line.size() && !blank_char(line[e]) && line[e] != ',' && line[e] != '/') ++e;
      const std::string number(line.substr(b, e - b));
      std::string point = number;
      point[c - b] = '.';
      const std::string said = quoted_part(number) + " holds a comma inside a number, which is not read as a decimal point";
      // The advice only where it gives a number ("1,5": write 1.5).
      return parse_real(point) && point.size() <= 80 ? said + "; write " + point : said;
    }
  }
  std::size_t p = 0;
  while (p < rest.size() && blank_char(rest[p])) ++p;
  if (p < rest.size() && rest[p] == ',') {
    ++p;
    while (p < rest.size() && blank_char(rest[p])) ++p;
  }
  // Composed only for a refusal: every record of a file passes here.
  const auto takes = [count] {
    return "the " + std::to_string(count) + (count == 1 ? " value" : " values") + " this field takes";
  };
  if (repeat_left_ > 0) return "a repeat count gives more values than " + takes();
  if (p < rest.size() && rest[p] != '/') {
    std::size_t end = rest.size();
    while (end > p && blank_char(rest[end - 1])) --end;
    return "the line holds more values than " + takes() + " (" + quoted_part(rest.substr(p, end - p)) +
           " is left over)";
  }
  return {};
}

// Each read begins a new record.
void ListReader::begin_record() {
  record_start_ = nullptr;
  have_ = false;
  repeat_left_ = 0;
  comma_seen_ = false;
  at_start_ = true;
  bad_.clear();
  first_empty_ = -1;
  empty_line_ = 0;
}

template <class Store>
bool ListReader::read_generic(int count, const Store& store) {
  begin_record();
  std::string_view tok;
  for (int k = 0; k < count; ++k) {
    switch (next(tok)) {
      case Tok::eof:
        return false;
      case Tok::slash:
        empty_at(k);
        return true;
      case Tok::null:
        empty_at(k);
        break;
      case Tok::value:
        if (!store(k, tok)) {
          bad_ = tok;
          return false;
        }
        break;
    }
  }
  return true;
}

// Inlined in the loop of read_reals, its one caller.
[[gnu::always_inline]] inline ListReader::Plain ListReader::plain_value(double& value, std::string_view& tok) {
  const char* const s = cur_.data();
  const std::size_t n = cur_.size();
  std::size_t p = pos_;
  for (; p < n; ++p) {
    if (s[p] == ' ') continue;
    if (s[p] != '\t') break;
  }
  if (p == n) return Plain::spent;
  const std::size_t b = p;
  const bool neg = s[p] == '-';
  if (neg || s[p] == '+') ++p;
  // m may wrap past 15 digits; it is used only when there are no more.
  std::uint64_t m = 0;
  const std::size_t first = p;
  unsigned digit = 0;
  while (p < n && (digit = static_cast<unsigned char>(s[p]) - static_cast<unsigned>('0')) <= 9) {
    m = m * 10 + digit;
    ++p;
  }
  std::size_t digits = p - first, fraction = 0;
  if (p < n && s[p] == '.') {
    const std::size_t dot = ++p;
    while (p < n && (digit = static_cast<unsigned char>(s[p]) - static_cast<unsigned>('0')) <= 9) {
      m = m * 10 + digit;
      ++p;
    }
    fraction = p - dot;
    digits += fraction;
  }
  if (p < n) {
    const char c = s[p];
    if (c != ' ' && c != '\t' && c != ',' && c != '/') return Plain::other;
  }
  if (digits == 0 || digits > 15) return Plain::other;
  // The same value parse_real gives this token, and the state next()
  // leaves after it.
  const double v = static_cast<double>(m) / kExact10[fraction];
  value = neg ? -v : v;
  tok = std::string_view(s + b, p - b);
  pos_ = p;
  comma_seen_ = false;
  at_start_ = false;
  return Plain::taken;
}

template <class Put>
bool ListReader::read_reals(int count, const Put& put) {
  begin_record();
  std::string_view tok;
  double v = 0.0;
  for (int k = 0; k < count; ++k) {
    // Plain decimals are read here, a line at a time, as next() and
    // parse_real would read them; every other token, a repeat or a line
    // that ends the file takes the general way below.
    Plain got = Plain::other;
    while (repeat_left_ == 0) {
      if (!have_ && !fill()) return false;
      got = plain_value(v, tok);
      if (got != Plain::spent) break;
      have_ = false;
    }
    if (got == Plain::taken) {
      if (!put(k, v)) {
        bad_ = tok;
        return false;
      }
      continue;
    }
    switch (next(tok)) {
      case Tok::eof:
        return false;
      case Tok::slash:
        empty_at(k);
        return true;
      case Tok::null:
        empty_at(k);
        break;
      case Tok::value: {
        const auto r = parse_real(tok);
        if (!r || !put(k, *r)) {
          bad_ = tok;
          return false;
        }
        break;
      }
    }
  }
  return true;
}

bool ListReader::read(std::vector<double*> reals) {
  return read_reals(static_cast<int>(reals.size()), [&](int k, double v) {
    *reals[static_cast<std::size_t>(k)] = v;
    return true;
  });
}

bool ListReader::read(double* reals, int count) {
  return read_reals(count, [&](int k, double v) {
    reals[k] = v;
    return true;
  });
}

bool ListReader::read(double* reals, int count, int* lines) {
  std::fill(lines, lines + count, 0);
  const bool ok = read_reals(count, [&](int k, double v) {
    reals[k] = v;
    lines[k] = line_no_;
    return true;
  });
  for (int k = 0; k < count; ++k)
    if (lines[k] == 0) lines[k] = line_no_;
  return ok;
}

bool ListReader::read_floats(std::vector<float*> reals) {
  return read_reals(static_cast<int>(reals.size()), [&](int k, double v) {
    if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
    *reals[static_cast<std::size_t>(k)] = static_cast<float>(v);
    return true;
  });
}

bool ListReader::read_floats(std::vector<float*> reals, std::vector<int>& lines) {
  lines.assign(reals.size(), 0);
  const bool ok = read_reals(static_cast<int>(reals.size()), [&](int k, double v) {
    if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
    *reals[static_cast<std::size_t>(k)] = static_cast<float>(v);
    lines[static_cast<std::size_t>(k)] = line_no_;
    return true;
  });
  for (int& l : lines)
    if (l == 0) l = line_no_;
  return ok;
}

bool ListReader::read_ints(std::vector<int*> ints) {
  return read_generic(static_cast<int>(ints.size()), [&](int k, std::string_view t) {
    auto v = parse_int(t);
    if (!v) return false;
    *ints[static_cast<std::size_t>(k)] = *v;
    return true;
  });
}

bool ListReader::read_items(const std::vector<ReadTarget>& items) {
  return read_generic(static_cast<int>(items.size()), [&](int k, std::string_view t) {
    const ReadTarget& item = items[static_cast<std::size_t>(k)];
    if (int* const* whole = std::get_if<int*>(&item)) {
      auto v = parse_int(t);
      if (!v) return false;
      **whole = *v;
    } else if (double* const* real = std::get_if<double*>(&item)) {
      auto v = parse_real(t);
      if (!v) return false;
      **real = *v;
    } else {
      *std::get<std::string*>(item) = std::string(t);
    }
    return true;
  });
}

// ---- formatted reading ------------------------------------------------------

namespace {

// Recursive-descent parse of a FORMAT text with blanks removed and letters
// in upper case.  Groups are expanded as they are read.
class FormatParser {
 public:
  explicit FormatParser(std::string text) : s_(std::move(text)) {}

  bool parse(std::vector<Format::Item>& out, std::size_t& reversion) {
    if (!at('(')) return fail("the format must begin with \"(\"");
    ++p_;
    if (!list(0, out, reversion)) return false;
    if (p_ != s_.size()) return fail("text after the closing parenthesis");
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  static constexpr std::size_t kMostItems = 100000;
  static constexpr int kMostCount = 1000000;

  bool at(char c) const { return p_ < s_.size() && s_[p_] == c; }
  bool digit() const { return p_ < s_.size() && is_digit(s_[p_]); }
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  // An unsigned count; false when there is none or it is too large.
  bool count(int& v) {
    if (!digit()) return false;
    long long n = 0;
    while (digit()) {
      n = n * 10 + (s_[p_++] - '0');
      if (n > kMostCount) return fail("a count is too large");
    }
    v = static_cast<int>(n);
    return true;
  }
  bool positive(int& v, const char* what) {
    if (!count(v) || v < 1) return fail(std::string("a positive ") + what + " is missing");
    return true;
  }
  bool append(std::vector<Format::Item>& out, const std::vector<Format::Item>& more, int times) {
    if (out.size() + more.size() * static_cast<std::size_t>(times) > kMostItems)
      return fail("the format expands to too many items");
    for (int r = 0; r < times; ++r) out.insert(out.end(), more.begin(), more.end());
    return true;
  }

  // Items up to and including the ")" that closes the list.
  bool list(int depth, std::vector<Format::Item>& out, std::size_t& reversion) {
    using C = Format::Code;
    for (;;) {
      while (at(',')) ++p_;
      if (p_ >= s_.size()) return fail("a \")\" is missing");
      if (at(')')) {
        ++p_;
        return true;
      }
      // An optional signed number before the descriptor.
      bool has_number = false, negative = false, signed_number = false;
      int n = 0;
      if (at('+') || at('-')) {
        negative = at('-');
        signed_number = true;
        ++p_;
        if (!count(n)) return fail("a sign must be followed by a scale factor");
        has_number = true;
      } else if (digit()) {
        if (!count(n)) return false;
        has_number = true;
      }
      if (p_ >= s_.size()) return fail("a \")\" is missing");
      const char c = s_[p_++];
      if (signed_number && c != 'P') return fail("a sign must be followed by a scale factor");
      if (c == 'P') {
        if (!has_number) return fail("P needs its scale factor before it");
        out.push_back({C::scale, negative ? -n : n, 0});
        continue;
      }
      const int repeat = has_number ? n : 1;
      if (has_number && repeat < 1) return fail("a repeat count must be positive");
      switch (c) {
        case '(': {
          std::vector<Format::Item> group;
          std::size_t inner = 0;
          if (!list(depth + 1, group, inner)) return false;
          if (depth == 0) reversion = out.size();
          if (!append(out, group, repeat)) return false;
          break;
        }
        case 'X':
          if (!append(out, {{C::x, repeat, 0}}, 1)) return false;
          break;
        case '/':
          if (!append(out, {{C::slash, 0, 0}}, repeat)) return false;
          break;
        case ':':
          if (has_number) return fail("a count before \":\"");
          out.push_back({C::colon, 0, 0});
          break;
        case 'T': {
          if (has_number) return fail("a count before T");
          C code = C::t;
          if (at('L') || at('R')) code = s_[p_++] == 'L' ? C::tl : C::tr;
          int v = 0;
          if (!positive(v, "position")) return false;
          out.push_back({code, v, 0});
          break;
        }
        case 'B':
          if (has_number || !(at('N') || at('Z'))) return fail("BN or BZ expected");
          out.push_back({s_[p_++] == 'N' ? C::bn : C::bz, 0, 0});
          break;
        case 'S':
          if (has_number) return fail("a count before S");
          if (at('P') || at('S')) ++p_;
          break;
        case 'I':
        case 'F':
        case 'E':
        case 'D':
        case 'G':
        case 'A': {
          Format::Item item{C::a, 0, 0};
          if (c == 'A') {
            if (digit() && !positive(item.w, "width")) return false;
          } else {
            item.code = c == 'I' ? C::i : c == 'F' ? C::f : c == 'E' ? C::e : c == 'D' ? C::d : C::g;
            if (!positive(item.w, "width")) return false;
            if (at('.')) {
              ++p_;
              if (!count(item.d)) return fail("decimals are missing after the point");
            } else if (c != 'I') {
              return fail(std::string(1, c) + " needs its decimals (w.d)");
            }
            if (item.code == C::i) item.d = 0;  // Iw.m: m matters only on output
            if ((c == 'E' || c == 'G') && at('E')) {
              // Ew.dEe: the exponent width (output only).  An E followed by
              // w.d is the next descriptor, written without its comma.
              const std::size_t keep = p_;
              ++p_;
              int e = 0;
              if (!count(e) || at('.')) p_ = keep;
            }
          }
          if (!append(out, {item}, repeat)) return false;
          break;
        }
        case '\'':
        case '"':
        case 'H':
          return fail("text has no meaning in an input format");
        default:
          return fail(std::string("unknown descriptor ") + c);
      }
    }
  }

  std::string s_;
  std::size_t p_ = 0;
  std::string error_;
};

// A numeric field with BZ in force: blanks after its first character that
// is not blank read as zeros.
std::string blanks_as_zeros(std::string f) {
  const std::size_t first = f.find_first_not_of(' ');
  if (first == std::string::npos) return f;
  for (std::size_t k = first; k < f.size(); ++k)
    if (f[k] == ' ') f[k] = '0';
  return f;
}

// True when the field (blanks ignored) carries its own exponent.
bool has_exponent(std::string_view f) {
  std::string t;
  for (char c : f)
    if (c != ' ') t += c;
  for (std::size_t k = 1; k < t.size(); ++k) {
    const char c = t[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '+' || c == '-') return true;
  }
  return false;
}

}  // namespace

std::optional<Format> Format::parse(std::string_view text, std::string* error) {
  std::string s;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    s += upper_case(c);
  }
  FormatParser parser(s);
  Format f;
  if (!parser.parse(f.items_, f.reversion_)) {
    if (error != nullptr) *error = parser.error();
    return std::nullopt;
  }
  return f;
}

ReadStatus FormattedReader::read(const std::vector<ReadTarget>& targets) {
  using C = Format::Code;
  bad_.clear();
  const auto& items = format_.items();
  std::string line;
  if (!next_line_(line)) return ReadStatus::end;
  chomp_cr(line);
  std::size_t pos = 0, k = 0, idx = 0;
  int scale = 0;
  bool blank_zero = false, took_item = false;

  auto field = [&](int w) {
    std::string f;
    if (w == 0) {  // A without a width: the rest of the line
      if (pos < line.size()) f = line.substr(pos);
      pos = std::max(pos, line.size());
      return f;
    }
    if (pos < line.size()) f = line.substr(pos, static_cast<std::size_t>(w));
    f.resize(static_cast<std::size_t>(w), ' ');
    pos += static_cast<std::size_t>(w);
    return f;
  };
  auto next_record = [&]() {
    if (!next_line_(line)) return false;
    chomp_cr(line);
    pos = 0;
    return true;
  };

  for (;;) {
    if (idx == items.size()) {
      if (k == targets.size()) return ReadStatus::ok;
      if (!took_item) return ReadStatus::bad_format;  // no data descriptor to go on with
      took_item = false;
      if (!next_record()) return ReadStatus::end;
      idx = format_.reversion_point();
      continue;
    }
    const Format::Item& it = items[idx++];
    switch (it.code) {
      case C::x:
      case C::tr:
        pos += static_cast<std::size_t>(it.w);
        break;
      case C::tl:
        pos = pos >= static_cast<std::size_t>(it.w) ? pos - static_cast<std::size_t>(it.w) : 0;
        break;
      case C::t:
        pos = static_cast<std::size_t>(it.w - 1);
        break;
      case C::slash:
        if (!next_record()) return ReadStatus::end;
        break;
      case C::colon:
        if (k == targets.size()) return ReadStatus::ok;
        break;
      case C::scale:
        scale = it.w;
        break;
      case C::bn:
        blank_zero = false;
        break;
      case C::bz:
        blank_zero = true;
        break;
      case C::i:
      case C::f:
      case C::e:
      case C::d:
      case C::g:
      case C::a: {
        if (k == targets.size()) return ReadStatus::ok;
        const ReadTarget& target = targets[k++];
        took_item = true;
        std::string f = field(it.w);
        if (it.code == C::a) {
          std::string* const* text = std::get_if<std::string*>(&target);
          if (text == nullptr) return ReadStatus::bad_format;
          **text = f;
          break;
        }
        if (std::holds_alternative<std::string*>(target)) return ReadStatus::bad_format;
        if (blank_zero) f = blanks_as_zeros(f);
        if (int* const* whole = std::get_if<int*>(&target)) {
          if (it.code != C::i && it.code != C::g) return ReadStatus::bad_format;
          const auto v = read_i(f);
          if (!v) {
            bad_ = f;
            return ReadStatus::bad_value;
          }
          **whole = static_cast<int>(*v);
          break;
        }
        if (it.code == C::i) return ReadStatus::bad_format;
        std::optional<double> v;
        if (scale != 0 && f.find_first_not_of(' ') != std::string::npos && !has_exponent(f))
          v = read_f(f + "E" + std::to_string(-scale), it.d);
        else
          v = read_f(f, it.d);
        if (!v) {
          bad_ = f;
          return ReadStatus::bad_value;
        }
        *std::get<double*>(target) = *v;
        break;
      }
    }
  }
}

}  // namespace vk::fio
