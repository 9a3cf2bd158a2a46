// What a PDF file says of its pages: how many page objects it holds
// (`/Type /Page`, not the `/Pages` tree above them) and each MediaBox's
// width and height in points.  Read by plain scanning: std::regex of
// GCC 12 draws -Wmaybe-uninitialized from its own headers at -O2 under
// the sanitizers.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vk::test {

struct PdfPages {
  bool is_pdf = false;  // the file starts "%PDF-"
  int count = 0;
  std::vector<std::pair<double, double>> sizes;
};

inline PdfPages read_pdf_pages(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  PdfPages out;
  out.is_pdf = s.rfind("%PDF-", 0) == 0;
  const auto skip_space = [&](std::size_t p) {
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    return p;
  };
  for (std::size_t p = s.find("/Type"); p != std::string::npos; p = s.find("/Type", p + 1)) {
    const std::size_t q = skip_space(p + 5);
    if (s.compare(q, 5, "/Page") == 0 && q + 5 < s.size() && s[q + 5] != 's') ++out.count;
  }
  for (std::size_t p = s.find("/MediaBox"); p != std::string::npos; p = s.find("/MediaBox", p + 1)) {
    std::size_t q = skip_space(p + 9);
    if (q >= s.size() || s[q] != '[') continue;
    double v[4];
    const char* c = s.c_str() + q + 1;
    bool whole = true;
    for (double& x : v) {
      char* end = nullptr;
      x = std::strtod(c, &end);
      if (end == c) whole = false;
      c = end;
    }
    if (whole) out.sizes.emplace_back(v[2] - v[0], v[3] - v[1]);
  }
  return out;
}

}  // namespace vk::test
