#include "toolkit/windows/errors.hpp"
#include "base/text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace vk::ts {

namespace {

using namespace vk::win;

struct ErrorState {
  std::uint32_t self_diagnose = 0x4001;
  bool started = false;
  Platform platform;
  int log_fd = -1;
  bool log_failed = false;
  HWND waiting;
  std::function<void(int)> exit_hook;
  std::map<GlobalBlock, std::vector<char>> globals;
  GlobalBlock next_global = 1;
};
ErrorState& E() {
  static ErrorState s;
  return s;
}

HWND main_window() { return error_hooks().main_window ? error_hooks().main_window() : HWND{}; }
void busy_cursor(HWND state, HWND window) {
  if (error_hooks().show_busy_cursor) error_hooks().show_busy_cursor(state, window);
}

std::string cut(const char* message, std::size_t n) {
  std::string m = message ? std::string(message) : std::string("NULL");
  if (m.size() > n) m.resize(n);
  return m;
}

std::string hex8(std::uint32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", code);
  return buf;
}

}  // namespace

// Outside ErrorState: a reset of the state keeps what is installed.
ErrorHooks& error_hooks() {
  static ErrorHooks h;
  return h;
}

std::uint32_t self_diagnose() { return E().self_diagnose; }

Platform set_self_diagnose(std::uint32_t value) {
  ErrorState& s = E();
  s.self_diagnose = value;
  if (s.started) return s.platform;
  s.started = true;
  OSVERSIONINFO v;
  GetVersionEx(v);
  s.platform.win32s = v.platform == 0;
  s.platform.windows95 = v.platform == 1;
  s.platform.windows98 = v.platform == 1 && v.minor >= 10;
  s.platform.nt = v.platform == 2;
  s.platform.nt4 = v.platform == 2 && v.major >= 4;
  s.platform.nt_before_4 = v.platform == 2 && v.major < 4;
  // No start-up mutex: nothing reads second_instance.
  s.platform.second_instance = false;
  if (error_hooks().start_up) error_hooks().start_up();
  return s.platform;
}

void reset_error_state() {
  ErrorState& s = E();
  if (s.log_fd >= 0) ::close(s.log_fd);
  auto hook = std::move(s.exit_hook);
  s = ErrorState{};
  s.exit_hook = std::move(hook);
}

int* InitStat(int* stat) {
  if (stat) *stat = 0;
  return stat;
}

std::uint32_t TesselStat(int* stat, const char* message) {
  const std::uint32_t e = GetLastError();
  if (stat) *stat = e == 0 ? kInvalidArgument : static_cast<int>(e);
  else TESSELERROR(message);
  return e;
}

void TesselStat1(int* stat, const char* message, int code) {
  if (stat) *stat = code;
  else TESSELERROR1(message, code);
}

void TesselStat2(int* stat, const char* message, int code) {
  if (stat) *stat = code;
  else TESSELERROR2(message);
}

void TESSELERROR(const char* message) {
  if (E().self_diagnose == 0) return;
  const HWND state = save_waiter();
  const std::uint32_t e = GetLastError();
  MessageBuf(cut(message, 108) + "#" + hex8(e));
  restore_waiter(state);
}

void TESSELERROR1(const char* message, int code) {
  ErrorState& s = E();
  if (s.self_diagnose & 0x4000) {
    if (!EnsureSelfDiagnoseHandle()) return;
    // "Error diagnosed by Tessel: " + message + "# " + %#8x + CR LF in 128.
    char codebuf[32];
    std::snprintf(codebuf, sizeof codebuf, "%#8x", static_cast<unsigned>(code));
    const std::string head = "Error diagnosed by Tessel: ";
    const std::size_t room = 127 - head.size() - 2 - std::strlen(codebuf) - 2;
    const std::string line = head + cut(message, room) + "# " + codebuf + "\r\n";
    if (::write(s.log_fd, line.data(), line.size()) < 0) {
      // The log is best effort: a failed line is lost.
    }
    ::fsync(s.log_fd);
    return;
  }
  if (s.self_diagnose == 0) return;
  const HWND state = save_waiter();
  MessageBuf(cut(message, 108) + "#" + hex8(static_cast<std::uint32_t>(code)));
  restore_waiter(state);
}

void TESSELERROR2(const char* message) {
  if (E().self_diagnose == 0) return;
  const HWND state = save_waiter();
  MessageBuf(cut(message, 108));
  restore_waiter(state);
}

void MessageBuf(const std::string& text) {
  std::string t = text.size() > 108 ? text.substr(0, 108) : text;
  t += " ... Continue?";
  const int answer = MessageBoxA(main_window(), t, "Error diagnosed by Tessel", MB_YESNO | MB_SETFOREGROUND);
  if (answer == IDNO) {
    if (const HWND main = main_window(); IsWindow(main)) DestroyWindow(main);
    end_program(4);
  }
}

bool EnsureSelfDiagnoseHandle() {
  ErrorState& s = E();
  if (s.log_fd >= 0) return true;
  if (s.log_failed) return false;
  // Truncated when first opened, so the log never ends with an older
  // run's tail.
  s.log_fd = open_file("ts_self.tmp", O_WRONLY | O_CREAT | O_TRUNC);
  if (s.log_fd < 0) {
    s.log_failed = true;
    MessageBoxA(main_window(), "Tessel Self-diagnose Error", "Can't open error file ts_self.tmp",
                MB_OK | MB_SETFOREGROUND);
    return false;
  }
  return true;
}

bool append_self_diagnose(std::string_view text) {
  if (!EnsureSelfDiagnoseHandle()) return false;
  const ErrorState& s = E();
  const bool ok = ::write(s.log_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::fsync(s.log_fd);
  return ok;
}

namespace {
}  // namespace

void c_tesselerror(std::string_view text) { TESSELERROR(std::string(rtrim(text)).c_str()); }
void c_tesselerror1(std::string_view text, int code) { TESSELERROR1(std::string(rtrim(text)).c_str(), code); }
void c_tesselerror2(std::string_view text) { TESSELERROR2(std::string(rtrim(text)).c_str()); }

// ---- memory ---------------------------------------------------------------------------

void* sure_block_alloc(int* stat, std::size_t size) {
  void* p = size == 0 ? nullptr : std::malloc(size);
  if (size > 0 && MemoryStat(p, stat) != 0) return nullptr;
  return p;
}

void* sure_block_realloc(void* block, std::size_t size) {
  void* p = std::realloc(block, size == 0 ? 1 : size);
  if (p == nullptr && size > 0) MemoryAbort();
  return p;
}

int MemoryStat(const void* pointer, int* stat) {
  if (pointer != nullptr) return 0;
  if (stat && (E().self_diagnose & 0x8000)) {
    *stat = kOutOfMemory;
    return 1;
  }
  MemoryAbort();
}

void MemoryAbort() {
  const HWND main = main_window();
  MessageBoxA(main, "Insufficient Memory; Application terminating", "Tessel: fatal run-time error",
              MB_OK | MB_SETFOREGROUND);
  if (IsWindow(main)) DestroyWindow(main);
  end_program(4);
}

// ---- text blocks ------------------------------------------------------------------------

GlobalBlock c_alloc_global(std::size_t size, int* stat) {
  (void)stat;
  ErrorState& s = E();
  const GlobalBlock id = s.next_global++;
  s.globals[id] = std::vector<char>(std::max<std::size_t>(size, 1), '\0');
  return id;
}

std::string global_bytes(GlobalBlock block) {
  auto it = E().globals.find(block);
  return it == E().globals.end() ? std::string() : std::string(it->second.begin(), it->second.end());
}

GlobalBlock global_from_bytes(std::string_view bytes, int* stat) {
  const GlobalBlock b = c_alloc_global(bytes.size(), stat);
  if (b != 0 && !bytes.empty()) std::copy(bytes.begin(), bytes.end(), E().globals[b].begin());
  return b;
}

std::size_t global_size(GlobalBlock block) {
  auto it = E().globals.find(block);
  return it == E().globals.end() ? 0 : it->second.size();
}

GlobalBlock AppendGlobal(GlobalBlock block, std::string_view text, int* stat) {
  auto& globals = E().globals;
  auto it = globals.find(block);
  if (block == 0) return 0;
  if (it == globals.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    TesselStat(stat, "Unable to access global memory handle");
    return 0;
  }
  std::vector<char>& b = it->second;
  const std::size_t len = std::strlen(b.data());
  const std::size_t need = len + text.size() + 3;
  if (need > b.size()) b.resize(std::max(b.size() + 1024, need), '\0');
  std::memcpy(b.data() + len, text.data(), text.size());
  b[len + text.size()] = '\0';
  return block;
}

GlobalBlock c_append_global(GlobalBlock block, std::string_view text, bool new_line, int* stat) {
  if (block == 0) return 0;
  std::string t(rtrim(text));
  if (new_line) t += "\r\n";
  // The size needed counts the text without its line end, as the block
  // has always grown.
  auto& globals = E().globals;
  auto it = globals.find(block);
  if (it != globals.end()) {
    std::vector<char>& b = it->second;
    const std::size_t len = std::strlen(b.data());
    const std::size_t need = len + std::string(rtrim(text)).size() + 3;
    if (need > b.size()) b.resize(std::max(b.size() + 1024, need), '\0');
  }
  return AppendGlobal(block, t, stat);
}

void global_to_text(GlobalBlock block, char* field, std::size_t width, int* stat) {
  auto it = E().globals.find(block);
  if (it == E().globals.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    TesselStat(stat, "Unable to access global memory handle");
    return;
  }
  const char* t = it->second.data();
  std::size_t i = 0;
  for (; i < width && t[i] != '\0'; ++i) field[i] = t[i];
  for (; i < width; ++i) field[i] = ' ';
}

int c_get_line_from_global(GlobalBlock block, char* line, std::size_t width, int& position, int* stat) {
  std::fill(line, line + width, ' ');
  auto it = E().globals.find(block);
  if (it == E().globals.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    TesselStat(stat, "Unable to access global memory handle");
    return -1;
  }
  const std::vector<char>& b = it->second;
  const int length = static_cast<int>(std::strlen(b.data()));
  if (position < 0 || position > static_cast<int>(b.size()) || position > length) return -1;
  int count = 0;
  for (;;) {
    if (static_cast<std::size_t>(count) >= width) return count;
    const char c = position < static_cast<int>(b.size()) ? b[static_cast<std::size_t>(position)] : '\0';
    ++position;
    if (c == '\0' || c == '\n') return count;
    if (c == '\r') {
      ++position;
      return count;
    }
    line[count++] = c;
  }
}

void free_global(GlobalBlock block, int* stat) {
  if (E().globals.erase(block) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    TesselStat(stat, "Unable to free global memory");
  }
}

// ---- the end and the busy state ------------------------------------------------------------

void end_program(int code) {
  ErrorState& s = E();
  if (error_hooks().remove_scratch_files) error_hooks().remove_scratch_files();
  if (s.exit_hook) {
    s.exit_hook(code);
  }
  std::fflush(nullptr);
  if (s.log_fd >= 0) ::close(s.log_fd);
  std::exit(code);  // closes every open stream
}

void set_exit_hook(std::function<void(int)> hook) { E().exit_hook = std::move(hook); }

HWND save_waiter() {
  const HWND w = E().waiting;
  E().waiting = {};
  if (w) busy_cursor({}, w);  // the normal cursor inside the modal window
  return w;
}
void restore_waiter(HWND state, HWND window) {
  busy_cursor(state, window);
  E().waiting = state;
}
HWND waiting_for_paint() { return E().waiting; }
void set_waiting_for_paint(HWND window) { E().waiting = window; }

}  // namespace vk::ts
