// What the report drivers share: how an input splits into a template and
// a value list, and what they look for in what a template expands to:
// words that a number not finite is written as, and a template that ends
// inside a block, as the expansion reads its lines.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ftext.hpp"
#include "design/report/summary_report.hpp"
#include "tests/fuzz/fuzz_failure.hpp"

namespace vk::fuzz {

// An input of the report drivers: the template, then a line "@@VALUES@@"
// and the value list; without that line the template alone, with the
// shipped list.
struct ReportInput {
  std::string tpl, list;
};
inline ReportInput split_report_input(const std::string& input, const std::string& shipped_list) {
  constexpr std::string_view separator = "\n@@VALUES@@\n";
  const std::size_t cut = input.find(separator);
  if (cut == std::string::npos) return {input, shipped_list};
  return {input.substr(0, cut), input.substr(cut + separator.size())};
}

// A driver's input, kept for a failure's record and split.
inline ReportInput take_report_input(const std::uint8_t* data, std::size_t size, const std::string& shipped_list) {
  current_input() = std::string_view(reinterpret_cast<const char*>(data), size);
  return split_report_input(std::string(reinterpret_cast<const char*>(data), size), shipped_list);
}

inline std::string lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "nan", "inf" standing as a word of their own (the start of "infinity"
// too), as a formatter would write a number that is not finite.
// With skip_at_line_end, a word that ends its line is not counted.
inline int non_finite_words(const std::string& text, bool skip_at_line_end = false) {
  const std::string low = lower(text);
  auto letter = [&](std::size_t p) { return p < low.size() && std::isalpha(static_cast<unsigned char>(low[p])); };
  auto line_end = [&](std::size_t p) { return p >= low.size() || low[p] == '\n' || low[p] == '\r'; };
  int n = 0;
  for (const char* w : {"nan", "inf"})
    for (std::size_t at = low.find(w); at != std::string::npos; at = low.find(w, at + 1)) {
      if (at > 0 && letter(at - 1)) continue;
      if (letter(at + 3) && low.compare(at, 8, "infinity") != 0) continue;
      if (skip_at_line_end && line_end(at + 3)) continue;
      ++n;
    }
  return n;
}

// The input spells "nan" or "inf" somewhere, inside a word too.  The
// expansion cuts its lines to 200 columns (a loop's body to 150) after the
// keys are replaced, so a line can end in a piece of such a word
// ("...nannv" cut after its "nan", "reinforcement" after its "inf"): in
// the expansion of such an input, a word that ends its line is not taken
// for a number.
inline bool spells_non_finite(const std::string& text) {
  const std::string low = lower(text);
  return low.find("nan") != std::string::npos || low.find("inf") != std::string::npos;
}

// The output writes a number that is not finite where its input gave none.
inline bool writes_non_finite(const std::string& out, const std::string& tpl, const std::string& list) {
  return non_finite_words(out, spells_non_finite(tpl) || spells_non_finite(list)) > 0 && non_finite_words(tpl) == 0 &&
         non_finite_words(list) == 0;
}

// The template ends inside a block: a header line holding LOOP without its
// END LOOP line, as the expansion reads them.
inline bool ends_inside_block(const std::string& tpl) {
  bool open = false;
  std::size_t b = 0;
  while (b < tpl.size()) {
    std::size_t e = tpl.find('\n', b);
    if (e == std::string::npos) e = tpl.size();
    std::string raw = tpl.substr(b, e - b);
    b = e + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    vk::Ftext<200> line(raw);
    const std::string_view first150 = line.sub(1, 150);
    if (!open)
      open = vk::findstr150("LOOP", first150) > 0;
    else if (vk::findstr1502("END", "LOOP", first150) == 1)
      open = false;
  }
  return open;
}

}  // namespace vk::fuzz
