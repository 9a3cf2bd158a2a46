#include "platform/host.hpp"

#include "base/replace_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <strings.h>
#include <thread>

#include "base/text.hpp"

extern char** environ;

namespace vk {
namespace fs = std::filesystem;

namespace {

// The entry of dir whose name equals name ignoring case, or "" for none.
std::string match_in_dir(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      if (found == name) break;  // an exact match wins over a folded one
    }
  }
  closedir(d);
  return found;
}

}  // namespace

std::string host_path(std::string_view stored) {
  // Trim blanks: stored names are blank-padded fields.
  std::string p = trimmed(stored);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty()) return p;

  // Walk the components, resolving each against what exists.
  std::string out;
  std::size_t pos = 0;
  if (p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool exists_so_far = true;
  while (pos <= p.size()) {
    std::size_t slash = p.find('/', pos);
    std::string comp = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!comp.empty()) {
      std::string use = comp;
      if (exists_so_far && comp != "." && comp != "..") {
        struct stat st {};
        const std::string exact = out + comp;
        if (::stat(exact.c_str(), &st) != 0) {
          std::string m = match_in_dir(out.empty() ? "." : out, comp);
          if (!m.empty()) {
            use = m;
          } else {
            exists_so_far = false;
          }
        }
      }
      out += use;
    }
    if (slash == std::string::npos) break;
    if (!out.empty() && out.back() != '/') out += '/';
    pos = slash + 1;
  }
  return out;
}

std::string current_directory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool is_executable_file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

namespace {

// The one way a program is started: an argument vector, no shell, and no
// descriptor of ours inherited (whatever was opened without O_CLOEXEC, an
// ofstream among them, is closed in the child before it runs).
bool start_process(const std::vector<std::string>& argv, pid_t& pid, std::string* why) {
  if (argv.empty() || argv[0].empty()) {
    if (why) *why = "nothing to start";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (why) *why = std::strerror(rc);
    errno = rc;
    return false;
  }
  return true;
}

}  // namespace

bool spawn_detached(const std::vector<std::string>& argv, std::string* why) {
  pid_t pid = 0;
  if (!start_process(argv, pid, why)) return false;
  // The program does not wait for the child, but it must not leave a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

namespace {

// The watched children that ended after their grace with a status other
// than 0, written by their reapers, taken by the program.
struct LateFailures {
  std::mutex lock;
  std::vector<LateFailure> ended;
};

LateFailures& late_failures() {
  static LateFailures l;
  return l;
}

}  // namespace

bool spawn_watched(const std::vector<std::string>& argv, int grace_ms, bool* ended, int* exit_code,
                   std::string* why) {
  pid_t pid = 0;
  if (ended) *ended = false;
  if (!start_process(argv, pid, why)) return false;
  // Looked at every 10 ms, counted rather than timed.
  for (int k = 0; k <= grace_ms / 10; ++k) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      if (ended) *ended = true;
      if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    if (got < 0 && errno != EINTR) return true;  // not ours to wait for any more
    if (k < grace_ms / 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Past the grace the child is still reaped by a thread of its own, and
  // an end with a status other than 0 is kept until the program asks
  // (take_late_failures): a viewer that fails late is still reported.
  std::thread([pid, argv] {
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got != pid) return;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == 0) return;
    LateFailures& l = late_failures();
    const std::lock_guard<std::mutex> hold(l.lock);
    l.ended.push_back(LateFailure{argv, code});
  }).detach();
  return true;
}

std::vector<LateFailure> take_late_failures() {
  LateFailures& l = late_failures();
  const std::lock_guard<std::mutex> hold(l.lock);
  return std::exchange(l.ended, {});
}

bool spawn_and_wait(const std::vector<std::string>& argv, int* exit_code, std::string* why) {
  pid_t pid = 0;
  if (!start_process(argv, pid, why)) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      if (why) *why = std::strerror(errno);
      return false;
    }
  }
  if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const bool a_exists = fs::exists(a, ea), b_exists = fs::exists(b, eb);
  if (a_exists && b_exists) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
  }
  if (a_exists != b_exists) return false;
  return absolute_path(a) == absolute_path(b);
}

bool copy_file_checked(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    if (why) *why = "cannot open " + from;
    return false;
  }
  // Copied onto itself the file would be emptied before it was read.
  if (same_file(from, to)) {
    if (why) *why = "the file is its own target";
    return false;
  }
  std::string text;
  if (!read_whole_file(from, text)) {
    if (why) *why = "cannot read " + from + ": " + std::strerror(errno);
    return false;
  }
  // Through the one writer: a copy that fails leaves the target as it was.
  const Replaced r = replace_file(to, text);
  if (!r.written) {
    if (why) *why = r.reason.empty() ? "cannot write " + to : r.reason;
    return false;
  }
  return true;
}

namespace {

// The directories this process holds: the locked descriptor and how many
// locks share it.
struct Held {
  int fd = -1;
  int count = 0;
};

std::map<std::string, Held>& held_directories() {
  static std::map<std::string, Held> held;
  return held;
}

int g_lock_open_failure = 0;

}  // namespace

DirectoryLock::DirectoryLock(const std::string& dir) {
  std::error_code ec;
  key_ = fs::weakly_canonical(fs::absolute(dir, ec), ec).string();
  if (ec) key_ = dir;
  if (auto it = held_directories().find(key_); it != held_directories().end()) {
    ++it->second.count;
    return;
  }
  // A directory that cannot be opened cannot be locked, and a command
  // that ran without the lock could overwrite another's files unseen.
  const int fd = g_lock_open_failure != 0 ? (errno = g_lock_open_failure, -1)
                                           : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    failure_ = "the directory " + absolute_path(dir) + " cannot be opened for its lock (" + std::strerror(error) + ")";
    key_.clear();
    return;
  }
  int locked = 0;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    key_.clear();
    if (error == EWOULDBLOCK) refused_ = true;
    else failure_ = "the directory " + absolute_path(dir) + " cannot be locked (" + std::strerror(error) + ")";
    return;
  }
  held_directories()[key_] = Held{fd, 1};
  // The side files found there now are no live writer's.
  side_files_owned(key_, true);
}

void fail_directory_lock_opens(int error) { g_lock_open_failure = error; }

DirectoryLock::~DirectoryLock() {
  if (key_.empty()) return;
  auto it = held_directories().find(key_);
  if (it == held_directories().end() || --it->second.count > 0) return;
  const int fd = it->second.fd;
  held_directories().erase(it);
  side_files_owned(key_, false);
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

}  // namespace vk
