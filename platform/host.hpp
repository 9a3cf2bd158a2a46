// Host services: file names and processes.
//
// The program stores file names as it always has, with backslashes
// ("helpfiles\Index.htm", ".\work\", "T44N1.LOD").  host_path() is the one
// place where such a name becomes a path on this machine: backslashes become
// slashes and each component is matched case-insensitively against what
// exists, so a stored "T44N1.LOD" finds "t44n1.lod" and the reverse.  A
// component that matches nothing is kept as written (the file may be about
// to be created).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk {

std::string host_path(std::string_view stored);

// The process's current directory, or "" when it cannot be had.
std::string current_directory();

// A host path as a person can open it from wherever a command was given:
// absolute and without "." components (the path itself when it cannot be
// made absolute).
std::string absolute_path(const std::string& path);

// True when path names an existing regular file that may be executed.
bool is_executable_file(const std::string& path);

// Start argv[0] with the given arguments as a separate process, without a
// shell, inheriting no descriptor but the standard three, and without
// waiting for it; the child is reaped when it ends.
// Returns false (with a reason in *why) when it could not be started.
bool spawn_detached(const std::vector<std::string>& argv, std::string* why);
// The same start, then the child watched for up to grace_ms milliseconds:
// *ended is true, with its exit code in *exit_code, when it ended within
// that time (a viewer that finds no program for a file ends at once, with
// a status other than 0); otherwise it runs on and is reaped when it ends,
// an end then with a status other than 0 kept for take_late_failures.
bool spawn_watched(const std::vector<std::string>& argv, int grace_ms, bool* ended, int* exit_code,
                   std::string* why);
// A watched child that ended after its grace with a status other than 0:
// its argument vector and exit code (128 + the signal for one killed).
struct LateFailure {
  std::vector<std::string> argv;
  int exit_code = 0;
};
// The late failures of watched children since the last call, oldest first;
// each is given once.  Safe to call from any thread.
std::vector<LateFailure> take_late_failures();
// The same start, waiting for the program's end: its exit code (128 + the
// signal for one killed) in *exit_code.
bool spawn_and_wait(const std::vector<std::string>& argv, int* exit_code, std::string* why);

// Whether two host paths name one file: the same file on the disk when both
// exist (so "./a" and a link to it are a), otherwise the same absolute
// path.
bool same_file(const std::string& a, const std::string& b);

// Copy a file, replacing the target through the one file writer (a copy
// that fails leaves the target as it was); a file is never copied onto
// itself.  False with a reason when it failed.
bool copy_file_checked(const std::string& from, const std::string& to, std::string* why);

// An exclusive advisory lock on a directory, held while the object lives:
// one command at a time works in it.  refused() is true when another process
// holds it; failure() says why it could not be taken otherwise (the
// directory cannot be opened for reading, as one of mode -wx cannot, or
// the system refused the lock), empty when it was taken.  A command that
// has no lock runs not at all: it says the one or the other and writes
// nothing.  Locks of one directory in one process share the hold: a
// command that locks its directory may call a step that locks it again.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool refused() const { return refused_; }
  const std::string& failure() const { return failure_; }
  // Taken: neither refused nor failed.
  bool held() const { return !refused_ && failure_.empty(); }

 private:
  std::string key_;  // the directory held, empty when none
  bool refused_ = false;
  std::string failure_;
};

// For tests: an error every later open of a directory for its lock meets
// instead of opening it (0: none).
void fail_directory_lock_opens(int error);

}  // namespace vk
