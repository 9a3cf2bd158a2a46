#include "toolkit/windows/scroll_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "toolkit/windows/errors.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

// The scratch files on disk.  Whatever is left when the program ends is
// removed by the holder's destructor, which runs at exit in its place among
// the static objects: a hook registered apart could run after the set it
// walks was destroyed.
struct ScratchFiles {
  std::set<std::string> names;
  ScratchFiles() = default;
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() {
    for (const std::string& name : names) ::unlink(name.c_str());
  }
};

std::set<std::string>& scratch_files() {
  static ScratchFiles files;
  return files.names;
}

void fail(int* stat, const char* message) {
  SetLastError(error_from_errno(errno));
  TesselStat(stat, message);
}

void reset_buffer(ScrollView& v) {
  v.buffer_offset = 0;
  v.read_position = 0;
  v.buffer_length = 0;
  v.current_line = 0;
}

bool open_view(ScrollView& v, bool write) {
  if (v.file >= 0 && (v.writable || !write)) return true;
  if (v.file >= 0) ::close(v.file);
  v.file = open_file(v.name, write ? O_RDWR : O_RDONLY);
  v.writable = write && v.file >= 0;
  if (v.buffer.empty()) v.buffer.assign(static_cast<std::size_t>(v.buffer_size), 0);
  reset_buffer(v);
  return v.file >= 0;
}

// The byte at a file position at or before the read position, reloading
// the buffer half a buffer earlier (keeping what it held) when needed.
int byte_before(int* stat, ScrollView& v, std::int64_t at) {
  while (at < v.buffer_offset) {
    const std::int64_t from = std::max<std::int64_t>(v.buffer_offset - v.buffer_size / 2, 0);
    const ssize_t n = ::pread(v.file, v.buffer.data(), v.buffer.size(), from);
    if (n < 0) {
      fail(stat, "Cannot read from file to scroll");
      return -1;
    }
    v.read_position += static_cast<int>(v.buffer_offset - from);
    v.buffer_offset = from;
    v.buffer_length = static_cast<int>(n);
  }
  const std::int64_t i = at - v.buffer_offset;
  if (i >= v.buffer_length) return -1;
  return v.buffer[static_cast<std::size_t>(i)];
}

// Whether the byte just read ends a line: LF, CR LF (the LF read too) or
// a CR alone (the byte after it left for the next line).
bool line_end(int* stat, ScrollView& v, int c) {
  if (c == '\n') return true;
  if (c != '\r') return false;
  const int next = GetAByte(stat, v);
  if (next >= 0 && next != '\n') --v.read_position;
  return true;
}

}  // namespace

int next_tab_stop(int column) { return (column / kTabWidth + 1) * kTabWidth; }

std::string expand_tabs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\t') out.append(static_cast<std::size_t>(next_tab_stop(static_cast<int>(out.size())) - static_cast<int>(out.size())), ' ');
    else out += c;
  }
  return out;
}

ScrollFileCounters& scroll_file_counters() {
  static ScrollFileCounters c;
  return c;
}

void remove_scratch_files() {
  for (const std::string& name : scratch_files()) ::unlink(name.c_str());
  scratch_files().clear();
}

int CreateScrollFile(int* stat, ScrollView& v) {
  v.flags = (v.flags & 0x42u) | 0x10u;
  if (v.file >= 0) CloseAFile(stat, v);
  if (v.name.empty()) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    if (path.size() > 240) {
      SetLastError(ERROR_INVALID_PARAMETER);
      TesselStat(stat, "Can't create a scratch name");
      return 0;
    }
    if (path.back() != '/') path += '/';
    path += "tmpXXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
      fail(stat, "Can't create a scratch name");
      return 0;
    }
    scratch_files().insert(path);
    v.name = path;
    v.file = fd;
    v.writable = true;
    v.flags |= 0x20;
  } else {
    v.file = open_file(v.name, O_RDWR | O_CREAT);
    v.writable = v.file >= 0;
    if (v.file < 0) {
      TesselStat(stat, "Unable to open scroll file");
      return 0;
    }
  }
  if (v.buffer.empty()) v.buffer.assign(static_cast<std::size_t>(v.buffer_size), 0);
  reset_buffer(v);
  v.file_time = v.file_size = -1;
  UpdateFileStats(v);
  return 1;
}

int EnsureFile(int* stat, ScrollView& v) {
  if (v.file >= 0) return 1;
  if (!open_view(v, false)) {
    TesselStat(stat, "Can't open file to scroll");
    return 0;
  }
  return 1;
}

int EnsureWriteFile(int* stat, ScrollView& v) {
  if (v.file >= 0 && v.writable) return 1;
  if (!open_view(v, true)) {
    TesselStat(stat, "Can't open scroll file for writing");
    return 0;
  }
  return 1;
}

void CloseAFile(int*, ScrollView& v) {
  if (v.file >= 0) ::close(v.file);
  v.file = -1;
  v.writable = false;
}

void FinishFile(int* stat, ScrollView& v) {
  CloseAFile(stat, v);
  v.input_unit = v.output_unit = 0;
  if ((v.flags & 0x20) && !v.name.empty()) {
    ::unlink(v.name.c_str());
    scratch_files().erase(v.name);
    v.flags &= ~0x20u;
  }
  v.name.clear();
  v.buffer.clear();
  v.buffer.shrink_to_fit();
}

void RewindFile(int*, ScrollView& v) {
  ++scroll_file_counters().rewinds;
  reset_buffer(v);
}

int UpdateFileStats(ScrollView& v) {
  struct stat st;
  if (v.file >= 0 && ::fstat(v.file, &st) == 0) {
    const std::int64_t t = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (t == v.file_time && static_cast<std::int64_t>(st.st_size) == v.file_size) return 0;
    v.file_time = t;
    v.file_size = static_cast<std::int64_t>(st.st_size);
    reset_buffer(v);
    v.line_count = 0;
    for (int n; (n = AdvanceALine(nullptr, v)) != -1;) {
      ++v.line_count;
      v.longest_line = std::max(v.longest_line, n);
    }
  }
  reset_buffer(v);
  return 1;
}

int GetAByte(int* stat, ScrollView& v) {
  if (v.file < 0 || v.buffer.empty()) return -1;
  if (v.read_position >= v.buffer_length) {
    v.buffer_offset += v.buffer_length;
    v.read_position = 0;
    const ssize_t n = ::pread(v.file, v.buffer.data(), v.buffer.size(), v.buffer_offset);
    if (n < 0) {
      v.buffer_length = 0;
      fail(stat, "Cannot read from file to scroll.");
      return -1;
    }
    v.buffer_length = static_cast<int>(n);
    if (n == 0) return -1;
  }
  return v.buffer[static_cast<std::size_t>(v.read_position++)];
}

int ReadALine(int* stat, ScrollView& v, char* line, int size) {
  int n = 0;
  for (;;) {
    const int c = GetAByte(stat, v);
    if (c < 0) break;
    if (line_end(stat, v, c)) {
      ++v.current_line;
      line[n] = '\0';
      return n;
    }
    if (n >= size - 1) {
      // The rest of the line is the next row's; the line goes on.
      --v.read_position;
      line[n] = '\0';
      return n;
    }
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  return n > 0 ? n : -1;
}

int AdvanceALine(int* stat, ScrollView& v) {
  ++scroll_file_counters().advances;
  int n = 0;
  for (;;) {
    const int c = GetAByte(stat, v);
    if (c < 0) return -1;
    if (line_end(stat, v, c)) {
      ++v.current_line;
      return n;
    }
    n = c == '\t' ? next_tab_stop(n) : n + 1;
  }
}

int RetreatALine(int* stat, ScrollView& v) {
  ++scroll_file_counters().retreats;
  if (v.read_position < 0) {
    TESSELERROR1("Whoa negative on entry", v.read_position);
    return -1;
  }
  std::int64_t p = v.buffer_offset + v.read_position;
  int line_ends = 0;
  int after = -1;  // the byte after p, as the scan saw it (none at the start)
  while (p > 0) {
    --p;
    const int c = byte_before(stat, v, p);
    if (c < 0) return -1;
    // A line end is an LF (with the CR before it) or a CR alone.
    const bool end = c == '\n' || (c == '\r' && after != '\n');
    after = c;
    if (!end) continue;
    if (++line_ends == 2) {
      // The previous line starts after this line end.
      v.read_position = static_cast<int>(p + 1 - v.buffer_offset);
      if (v.read_position < 0) {
        TESSELERROR1("Whoa negative inside", v.read_position);
        return -1;
      }
      --v.current_line;
      return 0;
    }
  }
  // The scan read back to the file's start: the buffer starts there.
  v.read_position = 0;
  v.current_line = 0;
  return line_ends == 1 ? 0 : -1;
}

void SetFileLine(int* stat, ScrollView& v, int line) {
  // A line much nearer the start than the current one: from the start.
  if (line < v.current_line && (line + 4) / 4 < v.current_line - line) RewindFile(stat, v);
  while (v.current_line < line)
    if (AdvanceALine(stat, v) == -1) break;
  while (v.current_line > line)
    if (RetreatALine(stat, v) == -1) break;
}

void TruncateFile(int* stat, ScrollView& v) {
  if (v.file < 0) return;
  if (::ftruncate(v.file, v.buffer_offset + v.read_position) != 0) fail(stat, "Can't Write the scroll file");
  v.buffer_length = std::min(v.buffer_length, v.read_position);
}

bool AppendScrollLine(int* stat, ScrollView& v, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return AppendScrollText(stat, v, line);
}

bool AppendScrollText(int* stat, ScrollView& v, std::string_view bytes) {
  if (!EnsureWriteFile(stat, v)) return false;
  const off_t end = ::lseek(v.file, 0, SEEK_END);
  std::size_t done = 0;
  while (end >= 0 && done < bytes.size()) {
    const ssize_t n = ::pwrite(v.file, bytes.data() + done, bytes.size() - done, end + static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != bytes.size()) {
    fail(stat, "Can't Write the scroll file");
    return false;
  }
  // The buffer may end where the file ended: read on from there.
  if (v.buffer_offset + v.buffer_length > end) v.buffer_length = static_cast<int>(end - v.buffer_offset);
  v.flags |= 0x4;
  return true;
}

bool RenameScrollFile(ScrollView& v, const std::string& path) {
  if (v.name.empty() || path.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (path == v.name) return true;
  CloseAFile(nullptr, v);
  // Never over a file that is there: it would be lost without a word.
  if (::renameat2(AT_FDCWD, v.name.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    const int e = errno;
    if (e != EXDEV && e != EINVAL && e != ENOSYS) {
      SetLastError(error_from_errno(e));
      return false;
    }
    // Another file system (or no such rename there): a new file made
    // exclusively, the bytes copied, the old one removed.
    const int in = ::open(v.name.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool copied = out >= 0;
    char block[8192];
    for (ssize_t n; copied && (n = ::read(in, block, sizeof block)) != 0;) {
      if (n < 0 || ::write(out, block, static_cast<std::size_t>(n)) != n) copied = false;
    }
    const int failure = errno;
    if (out >= 0 && ::close(out) != 0) copied = false;
    if (in >= 0) ::close(in);
    if (!copied) {
      if (out >= 0) ::unlink(path.c_str());
      SetLastError(error_from_errno(failure != 0 ? failure : EIO));
      return false;
    }
    ::unlink(v.name.c_str());
  }
  if (v.flags & 0x20) {
    // The file has a name of its own now: it stays when the view goes.
    scratch_files().erase(v.name);
    v.flags &= ~0x20u;
  }
  v.name = path;
  v.file_time = v.file_size = -1;
  return true;
}

namespace {
// The scratch files go at the program's end (errors.hpp).
[[maybe_unused]] const bool kErrorHooks = (error_hooks().remove_scratch_files = remove_scratch_files, true);
}  // namespace

}  // namespace vk::ts
