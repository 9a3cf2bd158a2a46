#include "shell/sheet_texts.hpp"

#include <algorithm>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "records/lstpos.hpp"
#include "shell/drawing.hpp"
#include "shell/label_board.hpp"

namespace vk {
namespace {

constexpr int kPoints = sheet_text_points;

void text_at(std::string_view text, float x, float y, int pen) {
  plottext(text, static_cast<int>(text.size()), x, y, 0.0f, kPoints, pen);
}

// The 80-character work text squeezed by cstrbla, without its trailing
// blanks.
std::string squeezed80(std::string text) {
  text.resize(80, ' ');
  cstrbla(text.data());
  return text.substr(0, static_cast<std::size_t>(strip(text.data(), 80)));
}

std::string without_trailing_blanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string without_leading_blanks(const std::string& s) {
  const std::size_t k = s.find_first_not_of(' ');
  return k == std::string::npos ? std::string() : s.substr(k);
}

}  // namespace

float text_line_y(int line) { return 8.5f - 0.3f * static_cast<float>(line); }

void placetext(std::string_view text, float x, int line) { text_at(text, x, text_line_y(line), lstpos.text_pen()); }

void placetext10(std::string_view text, float x, int line) {
  text_at(text, x, text_line_y(line), lstpos.test_load_pen());
}

void placetexty(std::string_view text, float x, float y) { text_at(text, x, y, lstpos.text_pen()); }

void placetextyh(std::string_view text, float x, float y) { text_at(text, x, y, lstpos.highlight_pen()); }

std::string joined_text(std::string_view label, std::string_view value) {
  std::string t(label.substr(0, std::min<std::size_t>(label.size(), 120)));
  t.append(value.substr(0, std::min(value.size(), 120 - t.size())));
  t.resize(120, ' ');
  return t;
}

void twotext(std::string_view label, std::string_view value, float x, int line) {
  placetext(joined_text(label, value), x, line);
}

void twotexty(std::string_view label, std::string_view value, float x, float y) {
  placetexty(joined_text(label, value), x, y);
}

void twotexth(std::string_view label, std::string_view value, float x, int line, int pen) {
  text_at(joined_text(label, value), x, text_line_y(line), pen);
}

float sheet_text_width(std::string_view text) {
  return text_pixels(text, sheet_text_points) * kDrawingPageWidth / kLabelAreaWidth;
}

std::string fitted_text(std::string_view text, float x, float until, bool keep_end) {
  const auto width = [](std::string_view t) { return sheet_text_width(t); };
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view shown = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  const float room = until - x - width(" ");
  if (width(shown) <= room) return std::string(text);
  constexpr std::string_view kCut = "...";
  // The label of a label and path ("File : ") stays whole before the cut.
  const std::size_t label = keep_end ? std::min(shown.find(" : "), shown.size()) : 0;
  const std::size_t keep_from = label == shown.size() ? 0 : label + 3;
  for (std::size_t n = shown.size() - keep_from; n-- > 0;) {
    const std::string t = keep_end ? std::string(shown.substr(0, keep_from)) + std::string(kCut) +
                                         std::string(shown.substr(shown.size() - n))
                                   : std::string(shown.substr(0, n)) + std::string(kCut);
    if (width(t) <= room || n == 0) return t;
  }
  return std::string(kCut);
}

void placetext_before(std::string_view text, float x, int line, float until, bool keep_end) {
  placetext(fitted_text(text, x, until, keep_end), x, line);
}

void twotext_before(std::string_view label, std::string_view value, float x, int line, float until, bool keep_end) {
  placetext(fitted_text(joined_text(label, value), x, until, keep_end), x, line);
}

void twoint(std::string_view label, int ivalue, float x1, float x2, int line) {
  placetext(label, x1, line);
  placetext(padded(without_leading_blanks(fio::i(ivalue, 8)), 8), x2, line);
}

std::string label_and_number(std::string_view label, std::string_view number) {
  std::string t(label.substr(0, std::min<std::size_t>(label.size(), 72)));
  t += number;
  return squeezed80(t);
}

void placrea0(std::string_view label, float value, float x, int line) {
  placetext(label_and_number(label, fio::f(value, 8, 0)), x, line);
}
void placrea(std::string_view label, float value, float x, int line) {
  placetext(label_and_number(label, fio::f(value, 8, 2)), x, line);
}
void placrea1(std::string_view label, float value, float x, int line) {
  placetext(label_and_number(label, fio::f(value, 8, 1)), x, line);
}
void placrea3(std::string_view label, float value, float x, int line) {
  placetext(label_and_number(label, fio::f(value, 8, 3)), x, line);
}
void placint(std::string_view label, int ivalue, float x, int line) {
  placetext(label_and_number(label, fio::i(ivalue, 8)), x, line);
}

std::string three_values(std::string_view label, float first, float last, float step) {
  // Positions as the text is built: the label, the first value after it,
  // "=>" one blank after what stands so far and the last value one blank
  // after that, "/" likewise and the step.
  std::string t(label.substr(0, std::min<std::size_t>(label.size(), 72)));
  t += without_leading_blanks(fio::f(first, 8, 3));
  t = without_trailing_blanks(t) + " => " + without_leading_blanks(fio::f(last, 8, 3));
  t = without_trailing_blanks(t) + " / " + without_leading_blanks(fio::f(step, 8, 3));
  return squeezed80(t);
}

void placrea33(std::string_view label, float first, float last, float step, float x, int line) {
  placetext(three_values(label, first, last, step), x, line);
}

}  // namespace vk
