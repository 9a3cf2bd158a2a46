// Fuzz driver: the scripts the headless programs run.  An input whose first
// line is "#scene" is a scene file run by `tessel-scene FILE`; any other
// input is an input script run by the windowed program `veskaro` under the
// headless backend (TESSEL_SCRIPT), in a fresh start-in directory laid out
// as the installation with the highway job as its work file.  Each runs as
// a process, as a user runs it.  Asserts:
// - the program exits, never by a signal, and with a status it documents:
//   veskaro 0 (ended) or 3 (a step refused or the script ran out), the
//   scene runner 0, 1 (a panel only a person could answer), 2 (a line
//   refused) or 3 (its input ran out);
// - every refusal is named on standard error; no sanitizer report;
// - the script's waits are bounded: the program ends within the child
//   limit (VESKARO_FUZZ_CHILD_MS, default 30000 ms; the virtual clock
//   makes a long wait cost only the timers due within it, and a wait is
//   cut to one virtual hour per 30 s of that limit).
// Inputs that could reach outside their directory (a '/' or '\' in a
// name), start other programs (spawn, the help viewers) or are larger
// than a script a person writes are passed over: the driver runs as the
// user who runs it, and the fuzzing must touch nothing of theirs.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/text.hpp"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& err) {
  std::fprintf(stderr, "script fuzz: %s\n--- its standard error:\n%s\n", what.c_str(), err.c_str());
  std::abort();
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The installation laid out once; each input gets a copy of it.
struct Layout {
  fs::path root, base, work;
  long child_ms = 30000;
  Layout() {
    root = fs::temp_directory_path() / ("vk_script_fuzz_" + std::to_string(::getpid()));
    base = root / "base";
    work = root / "run";
    fs::create_directories(base);
    fs::copy(fs::path(VK_SOURCE_DIR) / "data", base, fs::copy_options::recursive);
    fs::create_directories(base / "jobs");
    fs::copy_file(base / "Default_Design_Data_Highway.def", base / "veskaro.dat");
    // Help opens the browser the system file names: here one that does nothing.
    std::string sys = slurp(base / "VESKARO.SYS");
    const std::size_t at = sys.find("/usr/bin/xdg-open");
    if (at != std::string::npos) sys.replace(at, 17, "/bin/true");
    std::ofstream(base / "VESKARO.SYS", std::ios::binary | std::ios::trunc) << sys;
    if (const char* ms = std::getenv("VESKARO_FUZZ_CHILD_MS")) child_ms = std::max(1000L, std::atol(ms));
  }
  ~Layout() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

struct Ran {
  bool exited = false;
  int status = -1;  // exit status, or the signal
  bool timed_out = false;
  std::string err;
};

// The program in `cwd` with the environment changed by `env` ("NAME=value"
// set, "NAME" removed); killed when it outlives limit_ms or this driver.
Ran run(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env, long limit_ms) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& v : env) {
      const auto eq = v.find('=');
      if (eq == std::string::npos) ::unsetenv(v.c_str());
      else ::setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
    }
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int o = ::open("fuzz.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open("fuzz.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int i = ::open("/dev/null", O_RDONLY);
    ::dup2(i, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  Ran r;
  if (pid < 0) fail("cannot start a process", "");
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  int st = 0;
  for (;;) {
    const pid_t w = ::waitpid(pid, &st, WNOHANG);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &st, 0);
      r.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  r.exited = WIFEXITED(st);
  r.status = r.exited ? WEXITSTATUS(st) : WIFSIGNALED(st) ? WTERMSIG(st) : -1;
  r.err = slurp(cwd / "fuzz.err");
  return r;
}

// A wait longer than the child limit can step is cut to what it can: the
// virtual clock steps every timer due within a wait, so `wait 99999999999`
// (three years of a periodic timer) outlives any limit without a fault.
// The cap is one virtual hour per 30 s of the child limit (an hour of the
// program's timers steps in well under a second); the wait's number is
// replaced where it stands, so the line still reads as the script wrote it.
std::string waits_capped(const std::string& text, long child_ms) {
  const long long cap = 3600000LL * std::max(1L, child_ms / 30000);
  std::string out;
  std::size_t b = 0;
  while (b < text.size()) {
    // A line as the script reader takes it: at most 4095 bytes at a time.
    std::size_t e = text.find('\n', b);
    e = std::min(e == std::string::npos ? text.size() : e + 1, b + 4095);
    std::string line = text.substr(b, e - b);
    b = e;
    const char* const blanks = " \t\v\f\r";
    std::size_t p = line.find_first_not_of(blanks);
    // A scene queues the same steps by its `input` lines.
    if (p != std::string::npos && line.compare(p, 5, "input") == 0) p = line.find_first_not_of(blanks, p + 5);
    if (p != std::string::npos && line.compare(p, 4, "wait") == 0) {
      std::size_t n = line.find_first_not_of(blanks, p + 4);
      if (n != std::string::npos && line[n] == '+') ++n;  // as a stream reads a number
      if (n != std::string::npos && n > p + 4) {
        const std::size_t end = line.find_first_not_of("0123456789", n);
        const std::string digits = line.substr(n, end == std::string::npos ? std::string::npos : end - n);
        if (!digits.empty() && (digits.size() > 18 || std::stoll(digits) > cap)) {
          line.replace(n, digits.size(), std::to_string(cap));
          // A shorter piece of a long line still ends where the reader cut it.
          if (line.back() != '\n') line += '\n';
        }
      }
    }
    out += line;
  }
  return out;
}

// A sanitizer's report on standard error: a line of its own naming the
// sanitizer or a runtime error.  The programs' own lines begin with their
// names ("tessel: bad input script step: ..."), and they may repeat a
// step of the input that says "Sanitizer".
bool sanitizer_report(const std::string& err) {
  for (const std::string& line : vk::text_lines(err)) {
    if (line.rfind("tessel", 0) == 0) continue;
    if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) return true;
  }
  return false;
}

bool passed_over(const std::string& text) {
  if (text.size() > 64 * 1024) return true;
  if (text.find_first_of("/\\") != std::string::npos) return true;
  const std::string l = lower(text);
  for (const char* w : {"spawn", "win_help", "html_help"})
    if (l.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Layout layout;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (passed_over(input)) return 0;
  std::error_code ec;
  fs::remove_all(layout.work, ec);
  fs::copy(layout.base, layout.work, fs::copy_options::recursive);
  const bool scene = input.rfind("#scene", 0) == 0;
  const std::string text = waits_capped(input, layout.child_ms);
  std::ofstream(layout.work / "fuzz.in", std::ios::binary) << text;
  const std::vector<std::string> env{"TESSEL_BACKEND=headless", "TESSEL_CLOCK=2026-12-14 09:30:00",
                                     "TESSEL_PRINT_DIR=.", "TESSEL_CALL_LOG", "TESSEL_SCREEN", "DISPLAY",
                                     scene ? std::string("TESSEL_SCRIPT") : std::string("TESSEL_SCRIPT=fuzz.in")};
  const Ran r = scene ? run({VK_SCENE_BIN, "fuzz.in"}, layout.work, env, layout.child_ms)
                      : run({VK_VESKARO_BIN}, layout.work, env, layout.child_ms);
  const char* who = scene ? "tessel-scene" : "veskaro";
  if (r.timed_out) fail(std::string(who) + " outlived the child limit (a hang or an unbounded wait)", r.err);
  if (!r.exited) fail(std::string(who) + " ended by signal " + std::to_string(r.status), r.err);
  if (sanitizer_report(r.err)) fail(std::string(who) + " met a sanitizer report", r.err);
  const bool documented = scene ? (r.status >= 0 && r.status <= 3) : (r.status == 0 || r.status == 3);
  if (!documented) fail(std::string(who) + " ended with exit status " + std::to_string(r.status), r.err);
  if (r.status != 0) {
    // The refusal names itself on the last line of standard error.
    std::string last = r.err;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    const std::string prefix = scene ? "tessel" : "tessel: ";
    if (last.rfind(prefix, 0) != 0)
      fail(std::string(who) + " ended with exit status " + std::to_string(r.status) + " without naming why", r.err);
  }
  return 0;
}
