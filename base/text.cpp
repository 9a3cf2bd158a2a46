#include "base/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/clock.hpp"
#include "base/fortran.hpp"

namespace vk {

std::vector<std::string> wrapped_at_blanks(std::string_view line, std::size_t width, std::string_view indent) {
  std::vector<std::string> out;
  std::string_view lead;
  while (lead.size() + line.size() > width) {
    const std::size_t room = width - lead.size();
    std::size_t cut = line.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    std::string_view piece = line.substr(0, cut);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    out.push_back(std::string(lead) + std::string(piece));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    lead = indent;
  }
  if (!line.empty() || out.empty()) out.push_back(std::string(lead) + std::string(line));
  return out;
}

std::string padded(std::string_view s, std::size_t n) {
  std::string out(n, ' ');
  pad_into(out.data(), static_cast<int>(n), s);
  return out;
}

void pad_into(char* field, int length, std::string_view text) {
  if (field == nullptr || length <= 0) return;
  const std::size_t width = static_cast<std::size_t>(length);
  const std::size_t n = std::min(text.size(), width);
  if (n > 0) std::memmove(field, text.data(), n);  // an empty view may hold no pointer at all
  std::memset(field + n, ' ', width - n);
}

std::string trimmed(std::string_view s, Trim what) {
  const std::string_view set = trim_set(what);
  const std::size_t b = s.find_first_not_of(set);
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(set);
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find('\n', b);
    if (e == std::string_view::npos) e = text.size();
    std::string_view line = text.substr(b, e - b);
    if (!line.empty() && line.back() == '\r' && e < text.size()) line.remove_suffix(1);
    out.emplace_back(line);
    b = e + 1;
  }
  return out;
}

int strip(const char* text, int n) {
  // Fixed-width texts are mostly trailing blanks: eight at a time.
  constexpr std::uint64_t blanks8 = 0x2020202020202020u;
  int p = n;
  for (std::uint64_t w; p >= 8; p -= 8) {
    std::memcpy(&w, text + p - 8, sizeof w);
    if (w != blanks8) break;
  }
  for (; p >= 1; --p)
    if (text[p - 1] != ' ') return p;
  return 1;
}

int stripf(const char* text, int n) {
  for (int p = 1; p <= n; ++p)
    if (text[p - 1] != ' ') return p;
  return 1;
}

int search(const char* text, int len, int start, char ch) {
  for (int p = std::max(start, 1); p <= len; ++p)
    if (text[p - 1] == ch) return p;
  return 0;
}

namespace {

// Squeeze the first `scan` columns of a field of `width` columns.
void squeeze(char* text, int scan, int width) {
  std::array<char, 128> work{};
  std::memcpy(work.data(), text, static_cast<std::size_t>(scan));
  std::memset(text, ' ', static_cast<std::size_t>(width));
  bool last_nonblank = false;
  int out = 0;
  for (int k = 0; k < scan; ++k) {
    const char c = work[static_cast<std::size_t>(k)];
    if (c != ' ' || last_nonblank) {
      text[out++] = c;
      last_nonblank = c != ' ';
    }
  }
}

}  // namespace

void strbla(char* line127) { squeeze(line127, 80, 127); }
void cstrbla(char* text80) { squeeze(text80, 80, 80); }
void cstrbla45(char* text45) { squeeze(text45, 45, 45); }

void noblank(char* text80) {
  int out = 0;
  for (int k = 0; k < 80; ++k)
    if (text80[k] != ' ') text80[out++] = text80[k];
  std::memset(text80 + out, ' ', static_cast<std::size_t>(80 - out));
}

void constr(char* text, int n) {
  for (int k = 0; k < n; ++k)
    text[k] = upper_case(text[k]);
}

void strzer(char* text, int n) {
  if (n < 2) return;
  for (int p = n; p >= 2; --p) {
    const char c = text[p - 1];
    if ((c >= '1' && c <= '9') || c == '.') return;
    text[p - 1] = ' ';
  }
}

void real2string(float x, Ftext<45>& text) {
  Ftext<45> work;
  const double v = x;
  const double ax = v < 0 ? -v : v;
  std::string field;
  bool trim = true;
  if (v != 0.0 && ax < 0.01) {
    field = fio::f(v, 11, 8);
  } else if (ax >= 1.0e7) {
    field = fio::e(v, 11, 3);
    trim = false;
  } else {
    field = fio::f(v, 11, 3);
  }
  work = field;
  if (trim) strzer(work.data(), 45);
  const int first = stripf(work);
  text = work.view().substr(static_cast<std::size_t>(first - 1));
}

void integer2string(int i, Ftext<45>& text) {
  Ftext<80> work;
  work = fio::i(i, 12);
  cstrbla(work.data());
  text = work.view().substr(0, 45);
}

Ftext<11> date_text(int day, int month, int year) {
  std::string s = fio::i(day, 2, 2) + " " + std::string(MonthText(month)) + "   " + fio::i(year % 100, 2, 2);
  return Ftext<11>(s);
}

void setdate(Ftext<11>& text) {
  const ClockTime now = now_clock();
  text = date_text(now.day, now.month, now.year);
}

std::string quoted_part(std::string_view text, std::size_t most) {
  const bool cut = text.size() > most;
  std::string q;
  q.reserve(std::min(text.size(), most) + 5);
  q += '"';
  q.append(text.substr(0, most));
  if (cut) q += "...";
  q += '"';
  return q;
}

}  // namespace vk
