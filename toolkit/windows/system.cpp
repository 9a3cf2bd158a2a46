#include "toolkit/windows/system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

// A failure whose last error the platform set (0x10000 when it gave none).
void report(int* stat, const std::string& message) { TesselStat(stat, message.c_str()); }

// Local date-time values to a moment; false when they are not a date.
bool to_file_time(const TimeValues& v, FileTime& out) {
  const int y = v.values[0], mo = v.values[1], d = v.values[2], h = v.values[4], mi = v.values[5],
            s = v.values[6], ms = v.values[7];
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1601 || y > 30827 || mo < 1 || mo > 12 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
      ms < 0 || ms > 999)
    return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d < 1 || d > days[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  const std::time_t secs = std::mktime(&t);
  if (secs == static_cast<std::time_t>(-1) && !(y == 1969 || y == 1970)) return false;
  out = FileTime{static_cast<std::int64_t>(secs), static_cast<long>(ms) * 1000000L};
  return true;
}

bool to_time_values(const FileTime& t, TimeValues& out) {
  if (!file_time_to_time_values(t.seconds, out)) return false;
  out.values[7] = static_cast<int>(t.nanoseconds / 1000000L);
  return true;
}

struct SystemState {
  std::map<int, std::uint32_t> clipboard_blocks;  // blocks handed out, by format
};
SystemState& S() {
  static SystemState s;
  return s;
}

}  // namespace

// ---- programs, windows, directories --------------------------------------------------

bool spawn(std::string_view command_line, std::optional<bool> wait, int* stat) {
  InitStat(stat);
  const std::string line(rtrim(command_line, Trim::blanks_nuls));
  int code = 0;
  if (CreateProcessA(line, wait.value_or(false), &code)) return true;
  report(stat, "Unable to spawn process: " + line);
  return false;
}

void set_foreground(HWND window, int* stat) {
  InitStat(stat);
  SetLastError(0);
  const bool ok = IsWindow(window);
  if (ok) {
    SetActiveWindow(window);
    SetFocus(window);
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    report(stat, "Unable to SET_FOREGROUND");
  }
}

short get_key_state(int virtual_key) { return GetKeyState(virtual_key); }

bool post_message(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l) {
  return PostMessageA(window, message, w, l);
}

std::intptr_t send_message(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l) {
  return SendMessageA(window, message, w, l);
}

void set_current_directory(std::string_view directory, int* stat) {
  InitStat(stat);
  const std::string d(rtrim(directory, Trim::blanks_nuls));
  if (::chdir(host_path(d).c_str()) == 0) return;
  SetLastError(error_from_errno(errno));
  report(stat, "Unable to set current directory " + d);
}

void get_windows_directory(char* directory, int length, int* stat) {
  InitStat(stat);
  const std::string home = home_directory();
  if (home.empty()) { report(stat, "Error in: GET_WINDOWS_DIRECTORY"); return; }
  pad_into(directory, length, home);
}

void get_exe_name(char* name, int length, int* stat) {
  InitStat(stat);
  const std::string exe = GetModuleFileNameA();
  if (exe.empty()) { report(stat, "Error in: GET_EXE_NAME"); return; }
  pad_into(name, length, exe);
}

void get_temp_file_name(char* name, int length, std::optional<std::string> prefix, int* stat) {
  InitStat(stat);
  const std::string file = make_temp_file(prefix ? rtrim(*prefix, Trim::blanks_nuls) : std::string("tmp"));
  if (file.empty() || static_cast<int>(file.size()) > length) {
    if (!file.empty()) {
      std::remove(file.c_str());
      SetLastError(ERROR_INVALID_PARAMETER);
    }
    report(stat, "Unable to create a temporary filename");
    return;
  }
  pad_into(name, length, file);
}

// ---- file times ------------------------------------------------------------------------

void set_file_time(std::string_view file, const TimeValues* creation, const TimeValues* access,
                   const TimeValues* write, int* stat) {
  InitStat(stat);
  const std::string path = host_path(rtrim(file, Trim::blanks_nuls));
  // The file must be one this process may write, as when it is opened for it.
  const int fd = open_file(path, O_WRONLY);
  if (fd < 0) { report(stat, "Can't open file in: SET_FILE_TIME"); return; }
  ::close(fd);
  FileTime a, w, c;
  bool have_a = false, have_w = false;
  if (creation && !to_file_time(*creation, c))
    TesselStat2(stat, "Unable to convert time parameter for Creation Time");
  if (access) {
    have_a = to_file_time(*access, a);
    if (!have_a) TesselStat2(stat, "Unable to convert time parameter for Access Time");
  }
  if (write) {
    have_w = to_file_time(*write, w);
    if (!have_w) TesselStat2(stat, "Unable to convert time parameter for Write Time");
  }
  if ((have_a || have_w) && !SetFileTimes(path, have_a ? &a : nullptr, have_w ? &w : nullptr))
    report(stat, "Unable to SET_FILE_TIME");
}

void get_file_time(std::string_view file, TimeValues* creation, TimeValues* access, TimeValues* write, int* stat) {
  InitStat(stat);
  FileTime c, a, w;
  if (!GetFileTimes(host_path(rtrim(file, Trim::blanks_nuls)), &c, &a, &w)) { report(stat, "Can't open file in: GET_FILE_TIME"); return; }
  if (creation) to_time_values(c, *creation);
  if (access) to_time_values(a, *access);
  if (write) to_time_values(w, *write);
}

// ---- environment and registry ---------------------------------------------------------------

void get_environment_variable(std::string_view name, char* value, int length, int* stat) {
  InitStat(stat);
  const char* v = std::getenv(std::string(rtrim(name, Trim::blanks_nuls)).c_str());
  if (v == nullptr) { TesselStat2(stat, "Environment variable doesn't exist"); return; }
  pad_into(value, length, v);
}

void set_environment_variable(std::string_view name, std::optional<std::string> value, int* stat) {
  InitStat(stat);
  const std::string n(rtrim(name, Trim::blanks_nuls));
  const int rc = value ? ::setenv(n.c_str(), std::string(rtrim(*value, Trim::blanks_nuls)).c_str(), 1) : ::unsetenv(n.c_str());
  if (rc == 0) return;
  SetLastError(error_from_errno(errno));
  report(stat, "Unable to SET_ENVIRONMENT_VARIABLE");
}

bool get_registry_value(std::uint32_t key, std::string_view value_name, std::optional<std::string> subkey,
                        int* type, char* text, int text_length, int* number, int* stat) {
  InitStat(stat);
  HKEY k = key;
  if (subkey) {
    if (RegOpenKeyExA(key, rtrim(*subkey, Trim::blanks_nuls), &k) != 0) {
      TesselStat2(stat, ("Unable to open registry key: " + std::string(rtrim(*subkey, Trim::blanks_nuls))).c_str());
      return false;
    }
  }
  DWORD t = 0;
  std::string data;
  const long rc = RegQueryValueExA(k, rtrim(value_name, Trim::blanks_nuls), &t, &data);
  if (subkey) RegCloseKey(k);
  if (rc != 0) {
    TesselStat1(stat, "Failed to get registry value", static_cast<int>(rc));
    return false;
  }
  if (type) *type = static_cast<int>(t);
  pad_into(text, text_length, data);
  if (number) *number = 0;
  return true;
}

bool open_registry_key(std::uint32_t key, std::string_view subkey, std::uint32_t* opened, int* stat) {
  InitStat(stat);
  HKEY k = 0;
  const long rc = RegOpenKeyExA(key, rtrim(subkey, Trim::blanks_nuls), &k);
  if (opened) *opened = k;
  if (rc == 0) return true;
  TesselStat1(stat, "Unable to open registry key", static_cast<int>(rc));
  return false;
}

bool close_registry_key(std::uint32_t key, int* stat) {
  InitStat(stat);
  const long rc = RegCloseKey(key);
  if (rc == 0) return true;
  TesselStat1(stat, "Unable to close registry key", static_cast<int>(rc));
  return false;
}

// ---- file listings --------------------------------------------------------------------------

int c_find_files(std::string_view pattern, FindList& list, int* stat) {
  InitStat(stat);
  list = find_files(std::string(rtrim(pattern, Trim::blanks_nuls)));
  const DWORD e = GetLastError();
  if (list.empty() && e != 0 && e != ERROR_FILE_NOT_FOUND && e != ERROR_NO_MORE_FILES) {
    TesselStat1(stat, "Error in getting directory listing", static_cast<int>(e));
    return 0;
  }
  return static_cast<int>(list.size());
}

void c_finish_filenames(const FindList& list, std::vector<std::string>& names, int width) {
  names.clear();
  for (const WIN32_FIND_DATA& f : list) {
    std::string n = f.cFileName.substr(0, static_cast<std::size_t>(width));
    n = padded(n, static_cast<std::size_t>(width));
    names.push_back(n);
  }
}

void c_finish_files(const FindList& list, std::vector<FileRecord>& files) {
  files.clear();
  for (const WIN32_FIND_DATA& f : list) {
    FileRecord r;
    r.attributes = f.dwFileAttributes;
    to_time_values(f.ftCreationTime, r.creation);
    to_time_values(f.ftLastAccessTime, r.access);
    to_time_values(f.ftLastWriteTime, r.write);
    r.size_high = static_cast<std::uint32_t>(f.nFileSize >> 32);
    r.size_low = static_cast<std::uint32_t>(f.nFileSize & 0xFFFFFFFFu);
    r.name = f.cFileName.substr(0, 260);
    r.name = padded(r.name, 260);
    r.short_name = f.cAlternateFileName.substr(0, 14);
    r.short_name = padded(r.short_name, 14);
    files.push_back(std::move(r));
  }
}

void c_deallocate(FindList& list) { FindList().swap(list); }

// ---- the clipboard -------------------------------------------------------------------------

bool c_open_clipboard(bool empty, int* stat) {
  InitStat(stat);
  if (!OpenClipboard(get_main_hwnd())) {
    if (stat) *stat = static_cast<int>(GetLastError());
    return false;
  }
  if (empty) EmptyClipboard();
  return true;
}

namespace {
// Text travels in the toolkit's text blocks; every other format (a DIB
// above all) in the platform's movable memory.
bool is_text(int format) { return format == static_cast<int>(CF_TEXT); }

std::string block_bytes(std::uint32_t block, int format) {
  if (is_text(format)) {
    const std::string data = global_bytes(block);
    return data.substr(0, data.find('\0'));
  }
  const HGLOBAL h{block};
  const std::uint8_t* p = GlobalLock(h);
  if (p == nullptr) return {};
  std::string data(reinterpret_cast<const char*>(p), GlobalSize(h));
  GlobalUnlock(h);
  return data;
}

bool block_exists(std::uint32_t block, int format) {
  return is_text(format) ? global_size(block) != 0 : GlobalSize(HGLOBAL{block}) != 0;
}

void free_block(std::uint32_t block, int format) {
  if (is_text(format)) free_global(block);
  else GlobalFree(HGLOBAL{block});
}

std::uint32_t new_block(const std::string& data, int format) {
  if (is_text(format)) return global_from_bytes(data + '\0');
  const HGLOBAL h = GlobalAlloc(GHND, std::max<std::size_t>(data.size(), 1));
  if (std::uint8_t* p = GlobalLock(h)) {
    std::copy(data.begin(), data.end(), p);
    GlobalUnlock(h);
  }
  return h.id;
}
}  // namespace

bool c_set_clipboard(std::uint32_t block, int format, int* stat) {
  InitStat(stat);
  const bool ok = block_exists(block, format) && SetClipboardData(static_cast<UINT>(format), block_bytes(block, format));
  free_block(block, format);
  if (!ok) {
    if (GetLastError() == 0) SetLastError(ERROR_INVALID_HANDLE);
    report(stat, "Unable to set the clipboard");
  }
  return ok;
}

std::uint32_t c_get_clipboard(int format, int* stat) {
  InitStat(stat);
  const std::optional<std::string> data = GetClipboardData(static_cast<UINT>(format));
  if (!data) {
    report(stat, "Unable to paste from the clipboard");
    return 0;
  }
  std::uint32_t& held = S().clipboard_blocks[format];
  if (held != 0) free_block(held, format);
  held = new_block(*data, format);
  return held;
}

void c_close_clipboard(int* stat) {
  InitStat(stat);
  if (!CloseClipboard() && stat) *stat = static_cast<int>(GetLastError());
}

bool c_file_to_clipboard(HWND window, std::uint32_t box, int format, int first_line, int first_column,
                         int last_line, int last_column, int* stat) {
  InitStat(stat);
  const ScrollView* view = nullptr;
  if (box != 0) {
    if (const BoxData* b = find_box(box)) view = &b->scroll;
  } else if (const WindowData* w = FindWindowData(window)) {
    view = &w->scroll;
    if (w->first_box != 0)
      if (const BoxData* b = find_box(w->first_box)) view = &b->scroll;
  }
  if (view == nullptr || view->name.empty()) {
    TesselStat2(stat, "Invalid window parameter in COPY_TO_CLIPBOARD");
    return false;
  }
  std::ifstream in(view->name, std::ios::binary);
  if (!in) {
    TesselStat2(stat, "Invalid window parameter in COPY_TO_CLIPBOARD");
    return false;
  }
  std::string text, line;
  for (int n = 1; n <= last_line && std::getline(in, line); ++n) {
    if (n < first_line) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1024) line.resize(1024);
    const std::size_t from = static_cast<std::size_t>(std::max(first_column, 1) - 1);
    const std::size_t to = last_column > 0 ? static_cast<std::size_t>(last_column - 1) : line.size();
    if (!text.empty()) text += "\r\n";
    if (from < line.size() && to > from) text += line.substr(from, to - from);
  }
  return c_set_clipboard(global_from_bytes(text + '\0'), format, stat);
}

// ---- file handles and serial ports --------------------------------------------------------

std::uint32_t ts_open_file(std::string_view name, std::optional<std::uint32_t> access,
                           std::optional<std::uint32_t> share, std::optional<std::uint32_t> creation,
                           std::optional<std::uint32_t> attributes, int* stat) {
  InitStat(stat);
  const HANDLE h = CreateFileA(host_path(rtrim(name, Trim::blanks_nuls)), access.value_or(GENERIC_READ | GENERIC_WRITE), share.value_or(0),
                               creation.value_or(OPEN_EXISTING), attributes.value_or(FILE_ATTRIBUTE_NORMAL));
  if (!h) report(stat, "Can't open file in TS_OPEN_FILE");
  return h.id;
}

void ts_read_file(std::uint32_t handle, char* buffer, int length, int* count, int* stat) {
  InitStat(stat);
  DWORD got = 0;
  const bool ok = ReadFile(HANDLE{handle}, buffer, static_cast<DWORD>(std::max(length, 0)), &got);
  for (int i = static_cast<int>(got); i < length; ++i) buffer[i] = ' ';
  if (count) *count = static_cast<int>(got);
  if (!ok) report(stat, "Can't read file in TS_READ_FILE");
}

void ts_write_file(std::uint32_t handle, const char* buffer, int length, int* written, int* stat) {
  InitStat(stat);
  DWORD done = 0;
  const bool ok = WriteFile(HANDLE{handle}, buffer, static_cast<DWORD>(std::max(length, 0)), &done);
  if (written) *written = static_cast<int>(done);
  if (!ok) report(stat, "Can't write file in TS_WRITE_FILE");
}

void ts_close_file(std::uint32_t handle, int* stat) {
  InitStat(stat);
  if (!CloseHandle(HANDLE{handle})) report(stat, "Can't close handle in TS_CLOSE_FILE");
}

void set_comm_timeout(std::uint32_t port, const std::array<std::uint32_t, 5>& t, int* stat) {
  InitStat(stat);
  if (!SetCommTimeouts(HANDLE{port}, COMMTIMEOUTS{t[0], t[1], t[2], t[3], t[4]}))
    report(stat, "Can't set timeouts in SET_COMM_TIMEOUT");
}

void get_comm_timeout(std::uint32_t port, std::array<std::uint32_t, 5>& t, int* stat) {
  InitStat(stat);
  COMMTIMEOUTS c;
  if (!GetCommTimeouts(HANDLE{port}, c)) { report(stat, "Can't get timeouts in GET_COMM_TIMEOUT"); return; }
  t = {c.ReadIntervalTimeout, c.ReadTotalTimeoutMultiplier, c.ReadTotalTimeoutConstant,
       c.WriteTotalTimeoutMultiplier, c.WriteTotalTimeoutConstant};
}

void set_comm_mode(std::uint32_t port, std::optional<int> baud, std::optional<int> parity,
                   std::optional<int> data_bits, std::optional<int> stop_bits, int* stat) {
  InitStat(stat);
  DCB dcb;
  if (!GetCommState(HANDLE{port}, dcb)) { report(stat, "Failure in SET_COMM_MODE"); return; }
  if (baud) dcb.BaudRate = static_cast<DWORD>(*baud);
  if (parity) dcb.Parity = static_cast<std::uint8_t>(*parity);
  if (data_bits) dcb.ByteSize = static_cast<std::uint8_t>(*data_bits);
  if (stop_bits) dcb.StopBits = static_cast<std::uint8_t>(*stop_bits);
  if (!SetCommState(HANDLE{port}, dcb)) report(stat, "Failure in SET_COMM_MODE");
}

void get_comm_mode(std::uint32_t port, int* baud, int* parity, int* data_bits, int* stop_bits, int* stat) {
  InitStat(stat);
  DCB dcb;
  if (!GetCommState(HANDLE{port}, dcb)) { report(stat, "Failure in GET_COMM_MODE"); return; }
  if (baud) *baud = static_cast<int>(dcb.BaudRate);
  if (parity) *parity = dcb.Parity;
  if (data_bits) *data_bits = dcb.ByteSize;
  if (stop_bits) *stop_bits = dcb.StopBits;
}

void send_comm_command(std::uint32_t port, int function, int* stat) {
  InitStat(stat);
  if (!EscapeCommFunction(HANDLE{port}, static_cast<DWORD>(function))) report(stat, "Failure in SEND_COMM_COMMAND");
}

void get_comm_status(std::uint32_t port, int* modem_status, int* stat) {
  InitStat(stat);
  DWORD s = 0;
  if (!GetCommModemStatus(HANDLE{port}, s)) { report(stat, "Failure in GET_COMM_STATUS"); return; }
  if (modem_status) *modem_status = static_cast<int>(s);
}

void ts_create_directory(std::string_view path, int* stat) {
  InitStat(stat);
  if (!CreateDirectoryA(host_path(rtrim(path, Trim::blanks_nuls)))) report(stat, "Failure in TS_CREATE_DIRECTORY");
}

void ts_remove_directory(std::string_view path, int* stat) {
  InitStat(stat);
  if (!RemoveDirectoryA(host_path(rtrim(path, Trim::blanks_nuls)))) report(stat, "Failure in TS_REMOVE_DIRECTORY");
}

}  // namespace vk::ts
