#include "engine/control/scanner.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"

namespace vk::engine {
namespace {

// The character classes, one table look-up each.
enum : unsigned char { kSeparator = 1, kLetter = 2, kWordChar = 4, kDigit = 8 };
constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> t{};
  t[' '] = t[','] = kSeparator;
  for (char c = 'A'; c <= 'Z'; ++c) t[static_cast<unsigned char>(c)] = kLetter;
  for (char c : {'*', '(', ')', '/', '$', '='}) t[static_cast<unsigned char>(c)] = kWordChar;
  for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = kDigit;
  return t;
}();
inline unsigned char class_of(char c) { return kClasses[static_cast<unsigned char>(c)]; }

bool is_separator(char c) { return (class_of(c) & kSeparator) != 0; }
bool is_letter(char c) { return (class_of(c) & kLetter) != 0; }
bool is_word_char(char c) { return (class_of(c) & kWordChar) != 0; }

// Column of the next blank or comma at or after col, or len + 1.
int next_separator(std::string_view card, int len, int col) {
  while (col <= len && !is_separator(card[static_cast<std::size_t>(col - 1)])) ++col;
  return col;
}

// An item that runs to the next separator: it ends before it, and the scan
// goes on past it (past the end of the card counts as one more column).
void run_to_separator(std::string_view card, int len, ScanItem& it) {
  const int sep = next_separator(card, len, it.token_start);
  it.token_end = sep - 1;
  it.next_column = sep + 1;
}

void make_word(std::string_view card, int len, ScanItem& it) {
  run_to_separator(card, len, it);
  it.type = item_word;
  it.word = card.substr(static_cast<std::size_t>(it.token_start - 1),
                        static_cast<std::size_t>(it.token_end - it.token_start + 1));
}

// The value of the digits written, correctly rounded.  Underflow reads as
// zero; overflow is flagged so that the number is refused, never used.
// magnitude is the decimal exponent of the leading digit.
double decimal_value(const char* first, const char* last, long long magnitude, bool& overflow) {
  double v = 0.0;
  const auto r = std::from_chars(first, last, v);
  overflow = false;
  if (r.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) {
      overflow = true;
      v = HUGE_VAL;
    } else {
      v = 0.0;
    }
  }
  if (!std::isfinite(v)) overflow = true;
  return v;
}

}  // namespace

int card_effective_length(std::string_view card) {
  const int n = static_cast<int>(card.size() < 80 ? card.size() : 80);
  int last = n;
  while (last > 0 && card[static_cast<std::size_t>(last - 1)] == ' ') --last;
  return (last + 3) / 4 * 4;
}

ScanItem scan_item(std::string_view card, int len, int column, char delimiter, char terminator) {
  ScanItem it;
  if (len > static_cast<int>(card.size())) len = static_cast<int>(card.size());
  if (column < 1) column = 1;
  auto at = [&](int c) { return card[static_cast<std::size_t>(c - 1)]; };

  int col = column;
  while (col <= len && is_separator(at(col))) ++col;
  if (col > len) {  // nothing left on the card
    it.type = item_end;
    it.next_column = col;
    it.token_start = it.token_end = col;
    return it;
  }

  const char c = at(col);
  it.token_start = col;
  it.token_end = col;

  if (c == delimiter) {
    it.type = item_delimiter;
    it.next_column = col + 1;
    return it;
  }
  if (c == terminator) {
    // The rest of the card is a comment; the scanner stays on the terminator
    // so that every later request of this card also sees the end.
    it.type = item_end;
    it.next_column = col;
    return it;
  }
  if (is_letter(c) || is_word_char(c)) {
    make_word(card, len, it);
    return it;
  }
  if (!(is_digit(c) || c == '+' || c == '-' || c == '.')) {
    it.type = item_bad_word;
    run_to_separator(card, len, it);
    return it;
  }

  // A number: sign, digits, point, digits, E, sign, digits.
  int pos = col;
  if (c == '-' && (pos + 1 > len || is_separator(at(pos + 1)))) {
    it.type = item_continuation;
    it.next_column = pos + 2;
    return it;
  }
  // Most items of a deck are plain decimals ("-31.4866") ending at a
  // separator, the delimiter or the card's end: read in one pass, with the
  // value and the columns the general scan below gives them.
  {
    const char* const from = card.data() + (col - 1);
    const fio::PlainDecimal plain = fio::plain_decimal(from, card.data() + len);
    const int stop = col + static_cast<int>(plain.stop - from);  // the column it stopped at
    if (plain.ok && (stop > len || is_separator(at(stop)) || at(stop) == delimiter)) {
      it.type = item_number;
      it.token_end = stop - 1;
      it.next_column = stop > len ? len + 2 : (is_separator(at(stop)) ? stop + 1 : stop);
      // A zero mantissa reads as zero, whatever its sign.
      const double v = plain.digits == 0 ? 0.0 : plain.magnitude();
      it.number = plain.negative && plain.digits != 0 ? -v : v;
      return it;
    }
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++pos;
  }
  bool seen_point = false, in_exponent = false, exponent_point = false;
  bool exponent_sign_allowed = false;
  int exponent_sign = 1;
  // The number's text as from_chars reads it, built in place: a sign, the
  // mantissa's digits and point, then "e", a sign and the exponent's digits.
  // Neither part can hold more characters than the card has columns: an
  // 80-column card fits the buffer on the stack, a longer text (never a
  // deck's card) gets one of its size.
  char card_sized[2 * 80 + 3];
  std::string longer;
  char* text = card_sized;
  if (len > 80) {
    longer.resize(2 * static_cast<std::size_t>(len) + 3);
    text = longer.data();
  }
  char* const mantissa = text + 1;
  int mantissa_size = 0;
  char* const exponent = text + 1 + len + 2;  // after the mantissa, its "e" and sign
  int exponent_size = 0;
  int lead = -1, point = -1;  // positions in the mantissa; -1 for none
  // The digits from the leading one on (those before it are zeros) as an
  // integer while there are at most 15 of them; count stops at 16.
  std::uint64_t digits = 0;
  int count = 0;
  for (; pos <= len; ++pos) {
    const char ch = at(pos);
    if (is_separator(ch)) {
      it.token_end = pos - 1;
      it.next_column = pos + 1;
      break;
    }
    if (ch == delimiter) {  // the delimiter stays for the next call
      it.token_end = pos - 1;
      it.next_column = pos;
      break;
    }
    if (is_digit(ch)) {
      if (!in_exponent) {
        if (lead < 0 && ch != '0') lead = mantissa_size;
        if (lead >= 0 && count <= 15) {  // the digits from the leading one on
          digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
          ++count;
        }
        mantissa[mantissa_size++] = ch;
      } else if (!exponent_point) {
        exponent[exponent_size++] = ch;
      }
      exponent_sign_allowed = false;
      continue;
    }
    if (ch == '.') {
      if (in_exponent) {
        exponent_point = true;  // a fraction of the exponent is ignored
        exponent_sign_allowed = false;
        continue;
      }
      if (seen_point) {
        it.type = item_bad_number;
        run_to_separator(card, len, it);
        return it;
      }
      seen_point = true;
      point = mantissa_size;
      mantissa[mantissa_size++] = '.';
      continue;
    }
    if (ch == 'E' && !in_exponent) {
      in_exponent = true;
      exponent_sign_allowed = true;
      continue;
    }
    if ((ch == '+' || ch == '-') && exponent_sign_allowed) {
      exponent_sign = ch == '-' ? -1 : 1;
      exponent_sign_allowed = false;
      continue;
    }
    if (ch == terminator || is_letter(ch) || is_word_char(ch)) {
      make_word(card, len, it);
      return it;
    }
    it.type = item_bad_number;  // a second sign, or a foreign character
    run_to_separator(card, len, it);
    return it;
  }
  if (pos > len) {
    it.token_end = len;
    it.next_column = len + 2;
  }
  if (it.token_end < it.token_start) it.token_end = it.token_start;

  it.type = item_number;
  // A lone sign or point is the number 0, and a zero mantissa stays zero
  // whatever its exponent.
  if (lead < 0) {
    it.number = 0.0;
    return it;
  }
  long long exp_value = 0;  // saturated: only its size class matters here
  for (int k = 0; k < exponent_size; ++k)
    exp_value = exp_value > 100000000 ? exp_value : exp_value * 10 + (exponent[k] - '0');
  // Few digits and a small power of ten: the digits as an integer and the
  // power are both exact doubles, so one multiplication or division rounds
  // the value correctly, as from_chars does.
  {
    // The integer of the digits, scaled by the digits after the point.
    const int fraction = point < 0 ? 0 : mantissa_size - point - 1;
    if (count <= 15) {
      const long long power = exponent_sign * exp_value - fraction;
      if (power >= -22 && power <= 22) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double m = static_cast<double>(digits);
        const double v = power >= 0 ? m * kPowers[power] : m / kPowers[-power];
        it.number = negative ? -v : v;
        it.overflow = false;
        return it;
      }
    }
  }
  // Any other number: its text to from_chars.
  char* first = mantissa;
  if (negative) *--first = '-';
  char* last = mantissa + mantissa_size;
  if (last[-1] == '.') --last;
  if (exponent_size > 0) {
    *last++ = 'e';
    if (exponent_sign < 0) *last++ = '-';
    std::memmove(last, exponent, static_cast<std::size_t>(exponent_size));
    last += exponent_size;
  }
  const long long lead_pos = point < 0 || lead < point ? static_cast<long long>((point < 0 ? mantissa_size : point) - lead) - 1
                                                      : -static_cast<long long>(lead - point);
  const long long magnitude = lead_pos + exponent_sign * exp_value;
  it.number = decimal_value(first, last, magnitude, it.overflow);
  return it;
}

}  // namespace vk::engine
