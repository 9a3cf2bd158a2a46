#include "job/design_sections.hpp"

#include <algorithm>
#include <vector>

#include "base/fortran.hpp"
#include "base/ftext.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

constexpr int kPageNodes = 100;
constexpr int kDeselectRow = 101;
constexpr int kOkRow = 102;
constexpr int kPageRow = 103;

}  // namespace

int starting_bar_count(float unit_length) {
  const float per_length = 6.6666665f;
  const float bars = per_length * unit_length;
  return static_cast<int>(bars) + 1;
}

void setsection(int total, Array1<int, 200>& flags, Array2<float, 2, 200>& diameters, Array2<int, 2, 200>& counts,
                float length) {
  const int last = std::clamp(total, 0, 200);
  const bool paged = last > kPageNodes;
  // The marks as the list holds them while it is shown, both pages.
  std::vector<bool> marked(static_cast<std::size_t>(last) + 1, false);
  for (int h = 1; h <= last; ++h) marked[static_cast<std::size_t>(h)] = flags(h) == 1;
  // Columns of f - 1 rows after the first: a counter from 1 starts a new
  // column each time it reaches f.
  const int f = (total - 1) / 5 + 2;
  std::vector<bool> column_start(static_cast<std::size_t>(last) + 1, false);
  for (int h = 1, counter = 0; h <= last; ++h) {
    if (++counter == f) {
      column_start[static_cast<std::size_t>(h)] = true;
      counter = 1;
    }
  }

  int page = 0;  // 0 nodes 1-100, 1 nodes 101-200
  for (;;) {
    const int first = page * kPageNodes + 1;
    const int shown = std::min(last, first + kPageNodes - 1);
    const int n = paged ? kPageRow + 1 : kPageRow;
    std::vector<Ftext<45>> prompt(static_cast<std::size_t>(n)), value(static_cast<std::size_t>(n)),
        type(static_cast<std::size_t>(n));
    for (int h = first; h <= shown; ++h) {
      const std::size_t row = static_cast<std::size_t>(h - first);
      prompt[row] = fio::i(h, 3);
      if (marked[static_cast<std::size_t>(h)]) value[row] = "1";
      type[row] =
          column_start[static_cast<std::size_t>(h)] ? row_type::check_column_next : row_type::check_column_first;
    }
    prompt[kDeselectRow - 1] = "De-select all";
    type[kDeselectRow - 1] = row_type::centred_button;
    prompt[kOkRow - 1] = "OK";
    type[kOkRow - 1] = row_type::small_button;
    if (paged) {
      prompt[kPageRow - 1] = page == 0 ? "Next nodes" : "Previous nodes";
      type[kPageRow - 1] = row_type::centred_button;
    }
    const int row = qvpgetinp(prompt.data(), value.data(), n, type.data(), 200, "Select sections for design");
    if (row == kDeselectRow) {
      std::fill(marked.begin(), marked.end(), false);
      continue;
    }
    for (int h = first; h <= shown; ++h)
      marked[static_cast<std::size_t>(h)] = value[static_cast<std::size_t>(h - first)].trimmed() == "1";
    if (paged && row == kPageRow) {
      page = 1 - page;
      continue;
    }
    break;
  }

  int count = 0;
  for (int h = 1; h <= last; ++h) {
    if (!marked[static_cast<std::size_t>(h)]) {
      flags(h) = 0;
      continue;
    }
    flags(h) = 1;
    ++count;
    for (int face = 1; face <= 2; ++face) {
      if (diameters(face, h) == 0.0f) diameters(face, h) = kStartingBarDiameter;
      if (counts(face, h) == 0) counts(face, h) = starting_bar_count(length);
    }
  }
  // The checks take the first 20 only: every mark past them is said.
  if (count > kDesignSectionsChecked)
    errormessage("Number of design sections is excessive", "Only the first 20 will be considered");
}

}  // namespace vk
