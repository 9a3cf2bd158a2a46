#include "job/workfile_changes.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "base/text.hpp"

namespace vk {

namespace {

// A label line of the file: one blank, then a letter or a quoted label
// (" Critical locations", " \"GEOMETRY DATA\"", " \"  Veskaro height ...\", 1.5").
bool label_line(const std::string& s) {
  return s.size() >= 2 && s[0] == ' ' && (std::isalpha(static_cast<unsigned char>(s[1])) || s[1] == '"');
}

// The quoted label at the start of a trimmed line, and what follows its
// comma; false when the line does not start with one.
bool quoted(const std::string& t, std::string& label, std::string& value) {
  if (t.empty() || t[0] != '"') return false;
  const std::size_t q = t.find('"', 1);
  if (q == std::string::npos) return false;
  label = trimmed(std::string_view(t).substr(1, q - 1));
  std::string_view rest = std::string_view(t).substr(q + 1);
  value = !rest.empty() && rest[0] == ',' ? trimmed(rest.substr(1)) : trimmed(rest);
  return true;
}

struct Described {
  std::string label, value;
};

Described describe(const std::vector<std::string>& lines, std::size_t i) {
  Described d;
  const std::string t = trimmed(lines[i]);
  if (label_line(lines[i]) && quoted(t, d.label, d.value) && !d.value.empty()) return d;
  d.label.clear();
  d.value = t;
  for (std::size_t k = i; k-- > 0;) {
    if (!label_line(lines[k])) continue;
    const std::string l = trimmed(lines[k]);
    std::string value;
    if (!quoted(l, d.label, value)) d.label = l;
    break;
  }
  return d;
}

std::string shown(const std::string& value) { return value.empty() ? "(blank)" : value; }

std::string where(std::size_t number, const char* how, const std::string& label) {
  std::string s = "line " + std::to_string(number) + how;
  if (!label.empty()) s += " (" + label + ")";
  return s + ": ";
}

}  // namespace

std::vector<std::string> work_file_changes(const std::string& before, const std::string& after) {
  const std::vector<std::string> a = text_lines(before), b = text_lines(after);
  // The lines both share at the start and the end are left out of the
  // comparison of the rest.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;

  // The longest run of common lines of the rest (lcs[i][j] over a[head+i..]
  // and b[head+j..]); a rest too large to compare is taken as changed
  // line for line.
  std::vector<int> lcs;
  const bool compare = n * m <= 16'000'000;
  if (compare) {
    lcs.assign((n + 1) * (m + 1), 0);
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        lcs[i * (m + 1) + j] = a[head + i] == b[head + j]
                                   ? lcs[(i + 1) * (m + 1) + j + 1] + 1
                                   : std::max(lcs[(i + 1) * (m + 1) + j], lcs[i * (m + 1) + j + 1]);
  }
  const auto at = [&](std::size_t i, std::size_t j) { return compare ? lcs[i * (m + 1) + j] : 0; };

  std::vector<std::string> out;
  std::vector<std::size_t> gone, come;  // one stretch of differing lines
  const auto flush = [&] {
    const std::size_t paired = std::min(gone.size(), come.size());
    for (std::size_t k = 0; k < paired; ++k) {
      const Described o = describe(a, gone[k]), w = describe(b, come[k]);
      out.push_back(where(come[k] + 1, "", w.label) + shown(o.value) + " -> " + shown(w.value));
    }
    for (std::size_t k = paired; k < gone.size(); ++k) {
      const Described o = describe(a, gone[k]);
      out.push_back(where(gone[k] + 1, " removed", o.label) + shown(o.value));
    }
    for (std::size_t k = paired; k < come.size(); ++k) {
      const Described w = describe(b, come[k]);
      out.push_back(where(come[k] + 1, " added", w.label) + shown(w.value));
    }
    gone.clear();
    come.clear();
  };
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[head + i] == b[head + j] && at(i, j) == at(i + 1, j + 1) + 1) {
      flush();
      ++i;
      ++j;
    } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
      gone.push_back(head + i++);
    } else {
      come.push_back(head + j++);
    }
  }
  flush();
  return out;
}

}  // namespace vk
