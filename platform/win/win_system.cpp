// System services over the host: descriptors, termios, the file system's
// times and listings, an in-process clipboard, programs started without a
// shell.
#include "platform/win/win_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/host.hpp"
#include "platform/win/win_backend.hpp"
#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace {

constexpr DWORD ERROR_SHARING_VIOLATION = 32;

struct OpenFile {
  int fd = -1;
  bool terminal = false;
  COMMTIMEOUTS timeouts;
};
detail::HandleTable<OpenFile>& files() {
  static detail::HandleTable<OpenFile> t;
  return t;
}
OpenFile* file_of(HANDLE h) {
  OpenFile* f = files().get(h.id);
  if (f == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}
OpenFile* port_of(HANDLE h) {
  OpenFile* f = file_of(h);
  if (f != nullptr && !f->terminal) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return f;
}
bool fail_errno() {
  SetLastError(error_from_errno(errno));
  return false;
}

// ---- termios speeds ------------------------------------------------------------------------

const struct {
  DWORD baud;
  speed_t speed;
} kSpeeds[] = {{50, B50},       {75, B75},       {110, B110},       {134, B134},       {150, B150},
               {200, B200},     {300, B300},     {600, B600},       {1200, B1200},     {1800, B1800},
               {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
               {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A terminal's read under the Windows time-outs.
bool read_terminal(OpenFile& f, unsigned char* buffer, DWORD size, DWORD& got) {
  const COMMTIMEOUTS& t = f.timeouts;
  got = 0;
  const bool at_once = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                       t.ReadTotalTimeoutConstant == 0;
  const bool total = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
  const std::int64_t deadline =
      total ? now_ms() + static_cast<std::int64_t>(t.ReadTotalTimeoutMultiplier) * size + t.ReadTotalTimeoutConstant
            : -1;
  const bool interval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
  while (got < size) {
    int wait = -1;
    if (at_once) wait = 0;
    if (deadline >= 0) wait = static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));
    if (interval && got > 0) wait = wait < 0 ? static_cast<int>(t.ReadIntervalTimeout)
                                             : std::min(wait, static_cast<int>(t.ReadIntervalTimeout));
    pollfd p{f.fd, POLLIN, 0};
    const int r = ::poll(&p, 1, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail_errno();
    }
    if (r == 0) break;  // timed out
    const ssize_t n = ::read(f.fd, buffer + got, size - got);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno == EIO) break;  // the other side has gone
      return fail_errno();
    }
    if (n == 0) break;
    got += static_cast<DWORD>(n);
  }
  return true;
}

}  // namespace

// ---- file handles ---------------------------------------------------------------------

HANDLE CreateFileA(const std::string& name, DWORD access, DWORD share, DWORD creation, DWORD attributes) {
  int flags = O_NOCTTY;
  const bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
  flags |= r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return {};
  }
  const int fd = open_file(name, flags, (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666);
  if (fd < 0) return {};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return {};
  }
  // Share 0: no other open of the file while this one holds it.
  if (share == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return {};
  }
  OpenFile f;
  f.fd = fd;
  f.terminal = ::isatty(fd) != 0;
  if (f.terminal) {
    // A serial line carries bytes as they are: no line editing, no echo.
    termios t {};
    if (::tcgetattr(fd, &t) == 0) {
      ::cfmakeraw(&t);
      t.c_cflag |= CLOCAL | CREAD;
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
      ::tcsetattr(fd, TCSANOW, &t);
    }
  }
  const std::uint32_t id = files().add(f);
  if (id == 0) {
    ::close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return {};
  }
  SetLastError(0);
  return HANDLE{id};
}

bool ReadFile(HANDLE h, void* buffer, DWORD size, DWORD* read) {
  OpenFile* f = file_of(h);
  if (read) *read = 0;
  if (f == nullptr) return false;
  auto* b = static_cast<unsigned char*>(buffer);
  DWORD got = 0;
  if (f->terminal) {
    if (!read_terminal(*f, b, size, got)) return false;
  } else {
    while (got < size) {
      const ssize_t n = ::read(f->fd, b + got, size - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail_errno();
      }
      if (n == 0) break;
      got += static_cast<DWORD>(n);
    }
  }
  if (read) *read = got;
  return true;
}

bool WriteFile(HANDLE h, const void* buffer, DWORD size, DWORD* written) {
  OpenFile* f = file_of(h);
  if (written) *written = 0;
  if (f == nullptr) return false;
  const auto* b = static_cast<const unsigned char*>(buffer);
  DWORD done = 0;
  while (done < size) {
    const ssize_t n = ::write(f->fd, b + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = done;
      return fail_errno();
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return true;
}

bool CloseHandle(HANDLE h) {
  OpenFile* f = file_of(h);
  if (f == nullptr) return false;
  const int fd = f->fd;
  files().remove(h.id);
  if (::close(fd) != 0) return fail_errno();
  return true;
}

// ---- serial ports -------------------------------------------------------------------------

bool GetCommState(HANDLE h, DCB& dcb) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  termios t {};
  if (::tcgetattr(f->fd, &t) != 0) return fail_errno();
  const speed_t s = ::cfgetospeed(&t);
  dcb.BaudRate = 0;
  for (const auto& k : kSpeeds)
    if (k.speed == s) dcb.BaudRate = k.baud;
  switch (t.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
  }
  if (!(t.c_cflag & PARENB)) dcb.Parity = NOPARITY;
  else if (t.c_cflag & CMSPAR) dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  else dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  if (!(t.c_cflag & CSTOPB)) dcb.StopBits = ONESTOPBIT;
  else dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
  return true;
}

bool SetCommState(HANDLE h, const DCB& dcb) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  const auto* speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds), [&](const auto& k) { return k.baud == dcb.BaudRate; });
  const bool stop_ok = dcb.StopBits == ONESTOPBIT || dcb.StopBits == TWOSTOPBITS ||
                       (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize == 5);
  if (speed == std::end(kSpeeds) || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY || !stop_ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  termios t {};
  if (::tcgetattr(f->fd, &t) != 0) return fail_errno();
  ::cfsetispeed(&t, speed->speed);
  ::cfsetospeed(&t, speed->speed);
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag = (t.c_cflag & ~CSIZE) | sizes[dcb.ByteSize - 5];
  t.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSTOPB);
  switch (dcb.Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (dcb.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  if (::tcsetattr(f->fd, TCSANOW, &t) != 0) return fail_errno();
  return true;
}

bool GetCommTimeouts(HANDLE h, COMMTIMEOUTS& timeouts) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  timeouts = f->timeouts;
  return true;
}

bool SetCommTimeouts(HANDLE h, const COMMTIMEOUTS& timeouts) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  f->timeouts = timeouts;
  return true;
}

bool EscapeCommFunction(HANDLE h, DWORD function) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  int bits = 0, rc = 0;
  switch (function) {
    case SETXOFF: rc = ::tcflow(f->fd, TCOOFF); break;
    case SETXON: rc = ::tcflow(f->fd, TCOON); break;
    case SETRTS: bits = TIOCM_RTS; rc = ::ioctl(f->fd, TIOCMBIS, &bits); break;
    case CLRRTS: bits = TIOCM_RTS; rc = ::ioctl(f->fd, TIOCMBIC, &bits); break;
    case SETDTR: bits = TIOCM_DTR; rc = ::ioctl(f->fd, TIOCMBIS, &bits); break;
    case CLRDTR: bits = TIOCM_DTR; rc = ::ioctl(f->fd, TIOCMBIC, &bits); break;
    case SETBREAK: rc = ::ioctl(f->fd, TIOCSBRK); break;
    case CLRBREAK: rc = ::ioctl(f->fd, TIOCCBRK); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return false;
  }
  if (rc != 0) return fail_errno();
  return true;
}

bool GetCommModemStatus(HANDLE h, DWORD& status) {
  OpenFile* f = port_of(h);
  if (f == nullptr) return false;
  int bits = 0;
  if (::ioctl(f->fd, TIOCMGET, &bits) != 0) return fail_errno();
  status = ((bits & TIOCM_CTS) ? MS_CTS_ON : 0) | ((bits & TIOCM_DSR) ? MS_DSR_ON : 0) |
           ((bits & TIOCM_RI) ? MS_RING_ON : 0) | ((bits & TIOCM_CD) ? MS_RLSD_ON : 0);
  return true;
}

// ---- directories, times, listings ------------------------------------------------------

bool CreateDirectoryA(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) { SetLastError(ERROR_ALREADY_EXISTS); return false; }
  if (errno == ENOENT) { SetLastError(ERROR_PATH_NOT_FOUND); return false; }
  return fail_errno();
}

bool RemoveDirectoryA(const std::string& path) {
  if (::rmdir(path.c_str()) == 0) return true;
  if (errno == ENOTEMPTY || errno == EEXIST) { SetLastError(ERROR_DIR_NOT_EMPTY); return false; }
  if (errno == ENOTDIR) { SetLastError(ERROR_DIRECTORY); return false; }
  return fail_errno();
}

bool GetFileTimes(const std::string& path, FileTime* creation, FileTime* access, FileTime* write) {
  struct statx s {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &s) != 0) return fail_errno();
  auto time = [](const statx_timestamp& t) { return FileTime{t.tv_sec, static_cast<long>(t.tv_nsec)}; };
  if (creation) *creation = (s.stx_mask & STATX_BTIME) ? time(s.stx_btime) : time(s.stx_ctime);
  if (access) *access = time(s.stx_atime);
  if (write) *write = time(s.stx_mtime);
  return true;
}

bool SetFileTimes(const std::string& path, const FileTime* access, const FileTime* write) {
  timespec t[2];
  t[0] = access ? timespec{access->seconds, access->nanoseconds} : timespec{0, UTIME_OMIT};
  t[1] = write ? timespec{write->seconds, write->nanoseconds} : timespec{0, UTIME_OMIT};
  if (::utimensat(AT_FDCWD, path.c_str(), t, 0) != 0) return fail_errno();
  return true;
}

namespace {
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool match_here(std::string_view p, std::string_view n) {
  while (!p.empty()) {
    const char c = p.front();
    if (c == '*') {
      while (!p.empty() && p.front() == '*') p.remove_prefix(1);
      if (p.empty()) return true;
      for (std::size_t i = 0; i <= n.size(); ++i)
        if (match_here(p, n.substr(i))) return true;
      return false;
    }
    if (c == '?') {
      // One character, or none at the end of the name or before its dot.
      if (!n.empty() && match_here(p.substr(1), n.substr(1))) return true;
      if (n.empty() || n.front() == '.') return match_here(p.substr(1), n);
      return false;
    }
    if (n.empty() || fold(c) != fold(n.front())) return false;
    p.remove_prefix(1);
    n.remove_prefix(1);
  }
  return n.empty();
}
}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // ".*" at the end also matches a name without an extension ("*.*" every name).
    if (match_here(pattern.substr(0, pattern.size() - 2), name) && name.find('.') == std::string_view::npos)
      return true;
  } else if (!pattern.empty() && pattern.back() == '.') {
    return name.find('.') == std::string_view::npos && match_here(pattern.substr(0, pattern.size() - 1), name);
  }
  return match_here(pattern, name);
}

std::vector<WIN32_FIND_DATA> find_files(const std::string& pattern) {
  std::vector<WIN32_FIND_DATA> out;
  const std::size_t cut = pattern.find_last_of("/\\");
  const std::string dir_part = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  const std::string dir = dir_part.empty() ? std::string(".") : host_path(dir_part);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : error_from_errno(errno));
    return out;
  }
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !wildcard_match(mask, name)) continue;
    const std::string full = (dir.back() == '/' ? dir : dir + "/") + name;
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) continue;
    WIN32_FIND_DATA f;
    f.cFileName = name;
    f.nFileSize = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    f.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (::access(full.c_str(), W_OK) != 0) f.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (name[0] == '.') f.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    GetFileTimes(full, &f.ftCreationTime, &f.ftLastAccessTime, &f.ftLastWriteTime);
    out.push_back(std::move(f));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) { return a.cFileName < b.cFileName; });
  SetLastError(out.empty() ? ERROR_FILE_NOT_FOUND : 0);
  return out;
}

std::string GetTempPathA() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = t != nullptr && *t != '\0' ? t : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string make_temp_file(std::string_view prefix) {
  std::string name = GetTempPathA() + std::string(prefix.substr(0, 3)) + "XXXXXX.tmp";
  const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd < 0) {
    fail_errno();
    return {};
  }
  ::close(fd);
  return name;
}

std::string home_directory() {
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  SetLastError(ERROR_PATH_NOT_FOUND);
  return {};
}

std::string GetModuleFileNameA() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n < 0) {
    fail_errno();
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

// ---- the clipboard ------------------------------------------------------------------------

namespace {
struct Clipboard {
  bool open = false;
  std::map<UINT, std::string> data;
};
Clipboard& C() {
  static Clipboard c;
  return c;
}
}  // namespace

bool OpenClipboard(HWND) {
  if (C().open) { SetLastError(ERROR_ACCESS_DENIED); return false; }
  C().open = true;
  return true;
}
bool EmptyClipboard() {
  if (!C().open) { SetLastError(ERROR_CLIPBOARD_NOT_OPEN); return false; }
  C().data.clear();
  return true;
}
bool CloseClipboard() {
  if (!C().open) { SetLastError(ERROR_CLIPBOARD_NOT_OPEN); return false; }
  C().open = false;
  return true;
}
bool SetClipboardData(UINT format, std::string_view data) {
  if (!C().open) { SetLastError(ERROR_CLIPBOARD_NOT_OPEN); return false; }
  C().data[format] = std::string(data);
  if (detail::Backend* b = detail::backend(); b && format == CF_TEXT) b->clipboard_set(data);
  return true;
}
std::optional<std::string> GetClipboardData(UINT format) {
  if (!C().open) { SetLastError(ERROR_CLIPBOARD_NOT_OPEN); return {}; }
  if (detail::Backend* b = detail::backend(); b && format == CF_TEXT)
    if (std::optional<std::string> shared = b->clipboard_get()) return shared;  // another program's text
  auto it = C().data.find(format);
  if (it == C().data.end()) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  return it->second;
}
bool IsClipboardFormatAvailable(UINT format) {
  if (detail::Backend* b = detail::backend(); b && format == CF_TEXT && b->clipboard_get()) return true;
  return C().data.count(format) != 0;
}

// ---- programs --------------------------------------------------------------------------------

std::vector<std::string> CommandLineToArgv(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n && blank(s[i])) ++i;
  if (i == n) return out;
  // The program's name: quotes only, no escapes.
  std::string program;
  if (s[i] == '"') {
    ++i;
    while (i < n && s[i] != '"') program += s[i++];
    if (i < n) ++i;
  } else {
    while (i < n && !blank(s[i])) program += s[i++];
  }
  out.push_back(program);
  for (;;) {
    while (i < n && blank(s[i])) ++i;
    if (i == n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !blank(s[i]))) {
      if (s[i] == '\\') {
        std::size_t k = 0;
        while (i < n && s[i] == '\\') { ++k; ++i; }
        if (i < n && s[i] == '"') {
          arg.append(k / 2, '\\');
          if (k % 2 == 1) { arg += '"'; ++i; }
        } else {
          arg.append(k, '\\');
        }
      } else if (s[i] == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += s[i++];
      }
    }
    out.push_back(arg);
  }
  return out;
}

bool CreateProcessA(std::string_view command_line, bool wait, int* exit_code) {
  std::vector<std::string> argv = CommandLineToArgv(command_line);
  if (argv.empty()) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  std::string program = host_path(argv[0]);
  if (program.find('/') == std::string::npos) {
    // A bare name is looked for on PATH, as the platform's loader does.
    std::string found;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::string d = end > start ? dirs.substr(start, end - start) : ".";
      if (is_executable_file(d + "/" + program)) { found = d + "/" + program; break; }
      start = end + 1;
    }
    if (found.empty()) { SetLastError(ERROR_FILE_NOT_FOUND); return false; }
    program = found;
  }
  // Checked first: where the start cannot report a failed exec, the child
  // would only end with 127 and the start would look done.
  if (!is_executable_file(program)) {
    SetLastError(::access(program.c_str(), F_OK) == 0 ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return false;
  }
  argv[0] = program;
  std::string why;
  const bool ok = wait ? spawn_and_wait(argv, exit_code, &why) : spawn_detached(argv, &why);
  if (!ok) return fail_errno();
  return true;
}

// ---- the registry --------------------------------------------------------------------------

long RegOpenKeyExA(HKEY, std::string_view, HKEY* out) {
  if (out) *out = 0;
  return static_cast<long>(ERROR_FILE_NOT_FOUND);
}
long RegQueryValueExA(HKEY, std::string_view, DWORD* type, std::string* data) {
  if (type) *type = 0;
  if (data) data->clear();
  return static_cast<long>(ERROR_FILE_NOT_FOUND);
}
long RegCloseKey(HKEY key) {
  return key >= HKEY_CLASSES_ROOT && key <= HKEY_LOCAL_MACHINE ? 0 : static_cast<long>(ERROR_INVALID_HANDLE);
}

}  // namespace vk::win

namespace vk::win {

namespace {
bool is_html(std::string_view file) {
  std::string l;
  for (char c : file) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto ends = [&](std::string_view e) { return l.size() >= e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0; };
  return ends(".htm") || ends(".html");
}
}  // namespace

bool open_with_desktop(const std::string& file) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string opener = (end > start ? dirs.substr(start, end - start) : std::string(".")) + "/xdg-open";
    if (is_executable_file(opener)) {
      std::string why;
      if (spawn_detached({opener, file}, &why)) return true;
      return fail_errno();
    }
    start = end + 1;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return false;
}

bool WinHelpA(HWND, std::string_view file, UINT command, std::uintptr_t) {
  detail::log_call("WinHelp " + detail::quoted(file) + " " + std::to_string(command));
  SetLastError(0);
  switch (command) {
    case HELP_CONTEXT: case HELP_CONTENTS: case HELP_CONTEXTPOPUP: case HELP_FORCEFILE: case HELP_FINDER:
    case HELP_KEY: case HELP_PARTIALKEY: case HELP_MULTIKEY:
      return is_html(file) && open_with_desktop(host_path(file));
    default:
      return false;
  }
}

std::intptr_t HtmlHelpA(HWND, std::string_view file, UINT command, std::uintptr_t) {
  detail::log_call("HtmlHelp " + detail::quoted(file) + " " + std::to_string(command));
  SetLastError(0);
  switch (command) {
    case HH_DISPLAY_TOPIC: case HH_HELP_FINDER: case HH_DISPLAY_TOC: case HH_DISPLAY_INDEX: case HH_DISPLAY_SEARCH:
    case HH_HELP_CONTEXT:
      return is_html(file) && open_with_desktop(host_path(file)) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace vk::win
