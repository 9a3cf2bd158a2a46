#include "design/report/number_format.hpp"

#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/report/value_store.hpp"

namespace vk {
namespace {

// The work text of a code before left-justifying; blank for a code
// outside the table.
std::string layout(float value, char code) {
  const double v = value;
  switch (code) {
    case ' ': {
      const double r = std::round(v);  // halves away from zero
      if (!(std::fabs(r) < 1e19)) return std::string(20, '*');
      return fio::i(static_cast<long long>(r), 20);
    }
    case 'a': return fio::f(v, 20, 1);
    case 'b': return fio::f(v, 20, 2);
    case 'c': return fio::f(v, 20, 3);
    case 'e': return fio::f(v, 20, 4);
    case 'f': return fio::f(v, 20, 5);
    case 'd': {
      Ftext<20> t(fio::e(v, 20, 4));
      if (v != 0.0) emodify20(t);
      return t.str();
    }
    default: return std::string(20, ' ');
  }
}

bool lower_equals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if ((a[k] | 0x20) != (b[k] | 0x20)) return false;
  return true;
}

}  // namespace

void gformatval(float value, Ftext<20>& text, char code) {
  text.blank();
  const Ftext<20> work(layout(value, code));
  if (!work.is_blank()) text = work.trimmed();
  if (!std::isfinite(value)) text = "#####";
}

void gformatni(int slot, float value, Ftext<20>& text) {
  Ftext<65> row;
  float factor = 1.0f;
  getigspstr(slot, row, factor);
  gformatval(value, text, row.at1(11));
}

void emodify20(Ftext<20>& text) {
  // The exponent, one less.
  const auto digits = fio::read_i(text.sub(19, 20));
  if (!digits) return;
  int expo = static_cast<int>(*digits);
  if (text.at1(18) == '-') expo = -expo;
  --expo;
  const int mag = expo < 0 ? -expo : expo;
  text.at1(19) = static_cast<char>('0' + mag / 10 % 10);
  text.at1(20) = static_cast<char>('0' + mag % 10);
  if (expo < 0) text.at1(18) = '-';
  // The leading zero takes the first mantissa digit; the others move left.
  const int point = search(text.data(), 20, 1, '.');
  if (point >= 2) {
    int k = point + 1;
    text.at1(point - 1) = text.at1(k);
    while (k + 1 <= 20 && is_digit(text.at1(k + 1))) {
      text.at1(k) = text.at1(k + 1);
      ++k;
    }
    text.at1(k) = '0';
  }
  for (int k = 1; k <= 20; ++k)
    if (text.at1(k) == 'e') text.at1(k) = 'E';
}

void naninfit(Ftext<20>& text) {
  std::string_view t = text.trimmed();
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (lower_equals(t, "nan") || lower_equals(t, "inf") || lower_equals(t, "infinity")) text = "#####";
}

}  // namespace vk
