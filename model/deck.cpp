#include "model/deck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/fortran.hpp"

namespace vk {

namespace {

[[noreturn]] void refuse(double v, const std::string& what, const std::string& why) {
  // The value as E14.6, or as C prints it where that field cannot show it
  // (inf, nan): never asterisks in place of the number refused.
  std::string shown = fio::e(v, 14, 6);
  if (shown.find('*') != std::string::npos) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    shown = b;
  }
  throw DeckValueError("The engine deck cannot be written: " + std::string(what) + " = " + shown + " " +
                       std::string(why) + ".");
}

// A value's name for the message: a text, or a text and the number of the
// node or member it belongs to.
struct Name {
  std::string_view text;
  long long number = 0;
  bool numbered = false;
  std::string str() const { return numbered ? std::string(text) + std::to_string(number) : std::string(text); }
};

std::string checked(double v, std::string s, const Name& what) {
  if (!std::isfinite(v)) refuse(v, what.str(), "is not a finite number");
  if (s.find('*') != std::string::npos) refuse(v, what.str(), "does not fit its card field");
  return s;
}

}  // namespace

std::string Deck::i(long long v, int w, std::string_view what) {
  return checked(static_cast<double>(v), fio::i(v, w), {what});
}

std::string Deck::f(double v, int w, int d, std::string_view what) { return checked(v, fio::f(v, w, d), {what}); }

std::string Deck::e(double v, int w, int d, std::string_view what) { return checked(v, fio::e(v, w, d), {what}); }

std::string Deck::i(long long v, int w, std::string_view what, long long number) {
  return checked(static_cast<double>(v), fio::i(v, w), {what, number, true});
}

std::string Deck::f(double v, int w, int d, std::string_view what, long long number) {
  return checked(v, fio::f(v, w, d), {what, number, true});
}

std::string Deck::e(double v, int w, int d, std::string_view what, long long number) {
  return checked(v, fio::e(v, w, d), {what, number, true});
}

std::string Deck::f_parted(double v, int w, int d, std::string_view what, long long number) {
  std::string s = checked(v, fio::f(v, w, d), {what, number, true});
  if (s.front() != ' ') {
    // The widest values that still leave the blank: w - d - 2 digits before
    // the point, one fewer after a minus sign.
    const double step = std::pow(10.0, -d);
    const double hi = std::pow(10.0, w - d - 2) - step, lo = -(std::pow(10.0, w - d - 3) - step);
    refuse(v, Name{what, number, true}.str(),
           "does not fit its card field: the engine reads it parted from the field before only within " +
               fio::f(lo, w, d).substr(1) + " to " + fio::f(hi, w, d).substr(1));
  }
  return s;
}

std::string Deck::free(double v, std::string_view what) {
  // Eight decimals, or the exponent form for very small and large values.
  const double a = std::fabs(v);
  std::string s = (a != 0.0 && (a < 1.0e-3 || a >= 1.0e6)) ? e(v, 16, 8, what) : f(v, 16, 8, what);
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? s : s.substr(b);
}

void Deck::text(std::string_view t, double v, std::string_view what) {
  line(std::string(" ").append(t) + free(v, what));
}

void Deck::text(std::string_view t, int v) { line(std::string(" ").append(t) + std::to_string(v)); }

void Deck::title(std::string_view t) {
  line("");
  line("");
  std::string field(t.substr(0, std::min<std::size_t>(t.size(), 70)));
  field.resize(70, ' ');
  line(" " + field);
}

std::string Deck::joined() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

int Deck::loading_lines() const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.rfind(" LOADING ", 0) == 0) ++n;
  return n;
}

void Deck::leg_point_force(int member, double at, double along, double across) {
  point_forces_.push_back({loading_lines(), member, at, along, across});
}

}  // namespace vk
