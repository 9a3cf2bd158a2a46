#include "toolkit/system.hpp"

#include <algorithm>
#include <climits>
#include <fstream>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "toolkit/tessel.hpp"

namespace vk::tessel {

using namespace vk::win;

namespace {

// The host directory a pattern's names are in, with its slash.
std::string pattern_directory(const std::string& pattern) {
  const std::size_t cut = pattern.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  std::string d = host_path(pattern.substr(0, cut + 1));
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

}  // namespace

void get_directory_list(std::string_view pattern, std::vector<std::string>* names, int name_width,
                        std::vector<ts::FileRecord>* files, int* stat) {
  init_stat(stat);
  if (names) names->clear();
  if (files) files->clear();
  ts::FindList list;
  if (ts::c_find_files(pattern, list, stat) == 0) return;
  if (names) ts::c_finish_filenames(list, *names, name_width);
  if (files) ts::c_finish_files(list, *files);
  ts::c_deallocate(list);
}

bool delete_files(std::string_view pattern, int* stat) {
  init_stat(stat);
  const std::string p(rtrim(pattern, Trim::blanks_nuls));
  std::vector<std::string> names;
  get_directory_list(p, &names, 260, nullptr, stat);
  // The names are the directory's: each is deleted there, not in the
  // current directory.
  const std::string dir = pattern_directory(p);
  bool all = true;
  for (const std::string& n : names) {
    int s = 0;
    if (!ts::delete_file(dir + std::string(rtrim(n, Trim::blanks_nuls)), &s)) {
      all = false;
      if (stat) {
        *stat = s;
        break;
      }
    }
  }
  return all;
}

void copy_to_clipboard(const ClipboardCopy& a, int* stat) {
  init_stat(stat);
  if (!ts::c_open_clipboard(true, stat)) return;
  auto at_least_1 = [](std::optional<int> v, int fallback) { return v ? std::max(*v, 1) : fallback; };
  const int first_line = at_least_1(a.first_line, 1), first_column = at_least_1(a.first_column, 1);
  const int last_line = at_least_1(a.last_line, INT_MAX), line_length = at_least_1(a.line_length, 1024);
  const int format = a.format.value_or(static_cast<int>(CF_TEXT));
  if (a.text) ts::c_set_clipboard(ts::global_from_bytes(std::string(rtrim(*a.text, Trim::blanks_nuls)) + '\0'), format, stat);
  if (a.window || a.box)
    ts::c_file_to_clipboard(a.window, a.box, format, first_line, first_column, last_line, line_length + 1, stat);
  if (a.file) {
    std::ifstream in(host_path(rtrim(*a.file, Trim::blanks_nuls)), std::ios::binary);
    if (!in) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      ts::TesselStat(stat, ("Can't open file " + std::string(rtrim(*a.file, Trim::blanks_nuls))).c_str());
    } else {
      std::string text, line;
      for (int n = 1; n <= last_line && std::getline(in, line); ++n) {
        if (n < first_line) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!text.empty()) text += "\r\n";
        const std::size_t from = static_cast<std::size_t>(first_column - 1);
        if (from < line.size()) text += line.substr(from, static_cast<std::size_t>(line_length) - std::min<std::size_t>(from, static_cast<std::size_t>(line_length)));
      }
      ts::c_set_clipboard(ts::global_from_bytes(text + '\0'), format, stat);
    }
  }
  if (a.handle) ts::c_set_clipboard(*a.handle, a.format.value_or(static_cast<int>(CF_DIB)), stat);
  ts::c_close_clipboard();
}

bool paste_from_clipboard(const ClipboardPaste& a, int* stat) {
  init_stat(stat);
  if (!ts::c_open_clipboard(false, stat)) return false;
  const int format = a.format.value_or(static_cast<int>(CF_TEXT));
  const std::uint32_t block = ts::c_get_clipboard(format, stat);
  bool ok = block != 0;
  if (ok) {
    std::string data;
    if (format == static_cast<int>(CF_TEXT)) {
      data = ts::global_bytes(block);
      data = data.substr(0, data.find('\0'));
    } else if (const std::uint8_t* p = GlobalLock(HGLOBAL{block})) {
      data.assign(reinterpret_cast<const char*>(p), GlobalSize(HGLOBAL{block}));
      GlobalUnlock(HGLOBAL{block});
    }
    if (a.text) {
      const std::size_t width = a.text->size();
      *a.text = padded(data, width);
    }
    if (a.file) {
      std::ofstream out(host_path(rtrim(*a.file, Trim::blanks_nuls)), std::ios::binary | std::ios::trunc);
      std::size_t start = 0;
      while (out && start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << line << '\n';
        start = end + 1;
      }
      out.flush();
      if (!out) {
        SetLastError(ERROR_DISK_FULL);
        ts::TesselStat(stat, ("Can't write file " + std::string(rtrim(*a.file, Trim::blanks_nuls))).c_str());
        ok = false;
      }
    }
    if (a.handle) *a.handle = block;
  }
  ts::c_close_clipboard();
  return ok;
}

}  // namespace vk::tessel
