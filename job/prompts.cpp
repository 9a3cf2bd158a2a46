#include "job/prompts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "job/ranges.hpp"
#include "shell/services.hpp"

namespace vk {

std::optional<double> first_number(std::string_view t) {
  std::size_t p = 0;
  while (p < t.size() && (t[p] == ' ' || t[p] == ',')) ++p;
  std::size_t b = p;
  while (p < t.size() && t[p] != ' ' && t[p] != ',') ++p;
  if (b == p) return std::nullopt;
  // "1,5" is a decimal comma, not the two values 1 and 5.
  if (p + 1 < t.size() && t[p] == ',' && is_digit(t[p + 1])) return std::nullopt;
  return fio::parse_real(t.substr(b, p - b));
}

namespace {

// "Invalid typing", then the field and what was typed on a second line
// where the box holds it (a line as wide as the wide panels' rows), so
// that the field is known in a dialog of several.
std::string invalid_typing(std::string_view prompt, std::string_view answer) {
  constexpr std::size_t width = 85;
  std::string text = "Invalid typing";
  const std::string field = trimmed(prompt);
  if (field.empty()) return text;
  const std::string typed = trimmed(answer);
  const std::string full = field + (typed.empty() ? ": no number was typed" : ": \"" + typed + "\" is not a number");
  const std::string bare = field + ": not a number";
  if (full.size() <= width) text += "\n" + full;
  else if (bare.size() <= width) text += "\n" + bare;
  return text;
}

void real_check(std::string_view caption, std::string_view answer, float& value, float vmin, float vmax, int& err,
                int message_width) {
  err = 0;
  auto x = first_number(answer);
  if (!x) {
    err = 1;
    errormessage(caption, invalid_typing(caption, answer));
    return;
  }
  // Compare in double so that a huge answer cannot overflow the float; an
  // answer that is a bound once stored as a float is within (0.1 typed
  // against the bound 0.1f, which lies a little above the decimal 0.1).
  const double lo = vmin, hi = vmax;
  const bool within = (*x >= lo && *x <= hi) ||
                      (*x >= -std::numeric_limits<float>::max() && *x <= std::numeric_limits<float>::max() &&
                       static_cast<float>(*x) >= vmin && static_cast<float>(*x) <= vmax);
  if (within) {
    value = static_cast<float>(*x);
    return;
  }
  err = 1;
  // 45 characters in the narrow panels; the wide form has room for the
  // same text in its 85-character field.
  std::string msg = "Range allowed is " + range_text(vmin, vmax, caption);
  msg.resize(std::min<std::size_t>(msg.size(), static_cast<std::size_t>(message_width)));
  errormessage(caption, msg);
}

void int_check(std::string_view caption, std::string_view answer, int& value, int vmin, int vmax, int& err) {
  err = 0;
  auto x = first_number(answer);
  if (!x) {
    err = 1;
    errormessage(caption, invalid_typing(caption, answer));
    return;
  }
  const double r = std::round(*x);  // halves away from zero
  if (r >= vmin && r <= vmax) {
    value = static_cast<int>(r);
    return;
  }
  err = 1;
  errormessage(caption, "Range allowed is " + range_text(vmin, vmax, caption));
}

}  // namespace

void gprom2(const Ftext<45>* prompts, const Ftext<45>* answers, int row, float& value, float vmin, float vmax,
            int& err) {
  real_check(prompts[row - 1].view(), answers[row - 1].view(), value, vmin, vmax, err, 45);
}

void gprom1(const Ftext<45>* prompts, const Ftext<45>* answers, int row, int& value, int vmin, int vmax, int& err) {
  int_check(prompts[row - 1].view(), answers[row - 1].view(), value, vmin, vmax, err);
}

void gprom3(const Ftext<45>& caption, const Ftext<45>& text, int, float& value, float vmin, float vmax, int& err) {
  real_check(caption.view(), text.view(), value, vmin, vmax, err, 45);
}

void gprom3w(const Ftext<85>& caption, const Ftext<85>& text, int, float& value, float vmin, float vmax, int& err) {
  real_check(caption.view(), text.view(), value, vmin, vmax, err, 85);
}

void caprom1(const Ftext<85>* prompts, const Ftext<85>* answers, int row, int& value, int vmin, int vmax, int& err) {
  int_check(prompts[row - 1].sub(1, 45), answers[row - 1].sub(1, 45), value, vmin, vmax, err);
}

void caprom2(const Ftext<85>* prompts, const Ftext<85>* answers, int row, float& value, float vmin, float vmax,
             int& err) {
  real_check(prompts[row - 1].sub(1, 45), answers[row - 1].sub(1, 45), value, vmin, vmax, err, 45);
}

}  // namespace vk
