/*
 * Takes a snapshot of a file's bytes and modification time at construction and, on request,
 * compares the path with it and undoes the difference. put_back() only reads the snapshot, so it
 * can run more than once.
 */
#include "base/kept_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/replace_file.hpp"

namespace vk {

namespace fs = std::filesystem;

KeptFile::KeptFile(std::string host_path) : path_(std::move(host_path)) {
  if (path_.empty()) return;
  std::error_code ec;
  // The link itself is tested, so a dangling link counts as existing; its read then fails and
  // put_back() leaves it alone instead of removing it as new.
  existed_ = fs::exists(fs::symlink_status(path_, ec));
  known_ = !existed_ || read_whole_file(path_, before_);
  struct stat st {};
  if (existed_ && known_ && ::stat(path_.c_str(), &st) == 0) {
    stamped_ = true;
    modified_seconds_ = st.st_mtim.tv_sec;
    modified_nanoseconds_ = st.st_mtim.tv_nsec;
  }
}

// A file put back is the file found, its time of last modification
// included: whoever looks at the directory sees nothing changed.
void KeptFile::stamp_back() const {
  if (!stamped_) return;
  struct timespec times[2] = {};
  // Leaves the access time as it is; a plain zero would set it to 1970.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(modified_seconds_);
  times[1].tv_nsec = modified_nanoseconds_;
  ::utimensat(AT_FDCWD, path_.c_str(), times, 0);
}

KeptFile::PutBack KeptFile::put_back() const {
  PutBack r;
  if (path_.empty() || !known_) return r;
  std::error_code ec;
  const bool exists = fs::exists(fs::symlink_status(path_, ec));
  if (!existed_) {
    if (!exists) return r;
    if (fs::remove(path_, ec)) {
      r.back = Back::removed;
    } else {
      r.back = Back::failed;
      r.reason = ec.message();
    }
    return r;
  }
  std::string now;
  // Equal bytes need only their time back; a file that has vanished falls through and is written
  // anew.
  if (exists && read_whole_file(path_, now) && now == before_) {
    stamp_back();
    return r;
  }
  const Replaced back = replace_file(path_, before_);
  r.back = back ? Back::restored : Back::failed;
  r.reason = back.reason;
  // Must follow the replacement, which puts a newly written file with a fresh time under the name.
  if (back) stamp_back();
  return r;
}

}  // namespace vk
