#include "base/replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {
namespace {

// A stream buffer over a descriptor that keeps the first write error.
class CheckedBuf : public std::streambuf {
 public:
  explicit CheckedBuf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  int error() const { return error_; }
  // Write out what is buffered; false after any failure.
  bool drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
      const ssize_t put = ::write(fd_, p, left);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error_ = put < 0 ? errno : ENOSPC;
        break;
      }
      p += put, left -= static_cast<std::size_t>(put);
    }
    setp(buf_, buf_ + sizeof buf_);
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  int fd_;
  int error_ = 0;
  char buf_[65536];
};

Replaced failed(const std::string& side, int fd, int error) {
  if (fd >= 0) ::close(fd);
  ::unlink(side.c_str());
  return {false, std::strerror(error != 0 ? error : EIO)};
}

// The files of the open JobReads scopes (none open: depth 0).
struct JobFiles {
  int depth = 0;
  std::map<std::string, std::string> files;
};
JobFiles& job_files() {
  static JobFiles f;
  return f;
}

// A file is remembered under its absolute name with "." and ".." taken out,
// however it was named (the program names its files through one resolver,
// so links need no resolving, which would cost a call per component).
std::string job_file_key(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// A file replaced (or about to be) is read afresh by the next read.
void forget_job_file(const std::string& path) {
  JobFiles& j = job_files();
  if (j.depth > 0) j.files.erase(job_file_key(path));
}

}  // namespace

std::string side_file_name(const std::string& target, int k) {
  return k == 0 ? target + ".new" : target + ".new" + std::to_string(k);
}

namespace {

// The directories held (side_files_owned), each with the targets whose
// stale side files were removed since it was taken: nothing else makes
// side files there while it is held, so each target is cleaned once.
std::map<std::string, std::set<std::string>>& owned_directories() {
  static std::map<std::string, std::set<std::string>> owned;
  return owned;
}

// The targets outside the held directories whose side files were
// removed while a directory is held.
std::set<std::string>& cleaned_elsewhere() {
  static std::set<std::string> cleaned;
  return cleaned;
}

// The side files an earlier, stopped save left beside `file`, removed when
// its directory is held; the refusal naming one that cannot be, or empty.
std::string remove_stale_side_files(const std::string& file) {
  auto& owned = owned_directories();
  if (owned.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(file), ec).parent_path();
  if (!ec) dir = fs::weakly_canonical(dir, ec);
  if (ec) return {};
  // A file of a held directory is that directory's; a file elsewhere (the
  // job files, the recent-job list and report.csv in the job directory)
  // is written by this program's saves while it holds its own, so what a
  // stopped save of it left is cleaned the same way.
  const auto held_dir = owned.find(dir.string());
  std::set<std::string>& cleaned = held_dir != owned.end() ? held_dir->second : cleaned_elsewhere();
  if (cleaned.count(file) > 0) return {};
  for (int k = 0; k < side_file_names; ++k) {
    const std::string side = side_file_name(file, k);
    struct stat st {};
    if (::lstat(side.c_str(), &st) != 0) continue;
    // unlink removes a link itself, never the file it names.
    if (::unlink(side.c_str()) != 0)
      // Named by its whole path: the program's own directory is not the user's.
      return "the file " + (dir / fs::path(side).filename()).string() +
             " left by an earlier save that was stopped cannot be removed (" +
             std::strerror(errno) + "); remove it and save again";
  }
  cleaned.insert(file);
  return {};
}

}  // namespace

void side_files_owned(const std::string& directory, bool owned) {
  if (owned) owned_directories()[directory];
  else owned_directories().erase(directory);
  if (owned_directories().empty()) cleaned_elsewhere().clear();
}

namespace {

// The file a target names: a symbolic link followed to the file it names
// (which may not be there yet), so that the new contents replace that file
// and the link stays a link.  Empty, with the reason in `error`, when the
// links cannot be followed (a loop, a link that cannot be read).
std::string followed(const std::string& target, int& error) {
  namespace fs = std::filesystem;
  fs::path path = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path.string();
    std::error_code ec;
    fs::path to = fs::read_symlink(path, ec);
    if (ec) {
      error = ec.value();
      return {};
    }
    path = to.is_relative() ? path.parent_path() / to : to;
  }
  error = ELOOP;
  return {};
}

// Creates the side file beside `file` under the first of its side names
// that is free, never through a link or over anything there; -1 with
// errno set when none can be made.
int create_side_file(const std::string& file, mode_t mode, std::string& side) {
  for (int k = 0; k < side_file_names; ++k) {
    side = side_file_name(file, k);
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The side file takes the replaced file's owner (where the system lets
// it), group and mode, so a replacement never widens who may read it.
int take_mode_of(int fd, const struct stat& was) {
  mode_t mode = was.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
  if (was.st_uid != ::geteuid() || was.st_gid != ::getegid()) {
    if (::fchown(fd, was.st_uid, was.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0)
      mode &= ~S_IRWXG;  // another group than the file's: none of its rights
  }
  return ::fchmod(fd, mode);
}

int g_directory_syncs = 0;
int g_directory_sync_failure = 0;
int g_directory_open_failure = 0;

// The folder holding `file` flushed to the disk; the error, or 0.  A file
// system that cannot flush a folder (EINVAL) keeps its renames as it does:
// nothing more can be done there.  A folder that cannot be opened for
// reading (mode -wx, an I/O error) is not flushed either, and its rename
// may be lost just the same: that fails the save as a failed flush does.
int sync_directory_of(const std::string& file) {
  const std::string::size_type slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  const int fd = g_directory_open_failure != 0 ? (errno = g_directory_open_failure, -1)
                                               : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno != 0 ? errno : EIO;
  int error = g_directory_sync_failure;
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  ::close(fd);
  if (error == 0) ++g_directory_syncs;
  return error;
}

}  // namespace

int directory_syncs() { return g_directory_syncs; }

void fail_directory_syncs(int error) { g_directory_sync_failure = error; }

void fail_directory_opens(int error) { g_directory_open_failure = error; }

Replaced replace_file(const std::string& target, const std::function<bool(std::ostream&)>& compose,
                      Durability durability) {
  forget_job_file(target);
  int error = 0;
  const std::string file = followed(target, error);
  if (file.empty()) return {false, std::strerror(error)};
  if (file != target) forget_job_file(file);
  struct stat was {};
  const bool exists = ::stat(file.c_str(), &was) == 0;
  // A file the user may not write is not replaced behind their back.
  if (exists && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return {false, std::strerror(errno)};
  if (std::string stale = remove_stale_side_files(file); !stale.empty()) return {false, std::move(stale)};
  std::string side;
  const int fd = create_side_file(file, exists ? S_IRUSR | S_IWUSR : 0666, side);
  if (fd < 0) return {false, std::strerror(errno)};
  if (exists && take_mode_of(fd, was) != 0) return failed(side, fd, errno);
  CheckedBuf buf(fd);
  bool composed = false;
  {
    std::ostream out(&buf);
    try {
      composed = compose(out);
    } catch (...) {
      ::close(fd);
      ::unlink(side.c_str());
      throw;
    }
  }
  if (!composed) {
    ::close(fd);
    ::unlink(side.c_str());
    return {false, {}};
  }
  if (!buf.drain()) return failed(side, fd, buf.error());
  if (durability == Durability::user_file && ::fsync(fd) != 0) return failed(side, fd, errno);
  const int closed = ::close(fd);
  if (closed != 0) return failed(side, -1, errno);
  if (std::rename(side.c_str(), file.c_str()) != 0) return failed(side, -1, errno);
  // The rename lives in the folder: until the folder is on the disk too a
  // power cut may bring the old file back.
  if (durability == Durability::user_file) {
    if (const int e = sync_directory_of(file); e != 0)
      return {false,
              std::string("the new file took its name, but its folder could not be flushed to the disk (") +
                  std::strerror(e) + "), so a power cut may bring the previous file back",
              true};
  }
  return {true, {}};
}

Replaced replace_file(const std::string& target, std::string_view contents, Durability durability) {
  return replace_file(
      target,
      [&](std::ostream& out) {
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return true;
      },
      durability);
}

namespace {

// The whole of a file into room that `room(n, keep)` gives: n bytes, the
// first `keep` of them as they were.  The size read in `have`.
std::map<std::string, int>& failing_reads() {
  static std::map<std::string, int> failing;
  return failing;
}

template <class Room>
bool read_file(const std::string& host_path, const Room& room, std::size_t& have) {
  if (!failing_reads().empty()) {
    if (const auto f = failing_reads().find(job_file_key(host_path)); f != failing_reads().end()) {
      errno = f->second;
      return false;
    }
  }
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // One byte more than the file holds: a read that fills it all finds the
  // file grown, one that comes short has met its end.
  std::size_t size = sized ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
  char* p = room(size, 0);
  have = 0;
  for (;;) {
    const ssize_t got = ::read(fd, p + have, size - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return false;
    }
    have += static_cast<std::size_t>(got);
    if (got == 0 || (sized && have < size)) break;
    if (have == size) {
      size *= 2;
      p = room(size, have);
    }
  }
  ::close(fd);
  return true;
}

}  // namespace

void fail_reads_of(const std::string& host_path, int error) {
  if (error == 0) failing_reads().erase(job_file_key(host_path));
  else failing_reads()[job_file_key(host_path)] = error;
}

bool read_whole_file(const std::string& host_path, std::string& text) {
  std::string t;
  std::size_t have = 0;
  const auto room = [&](std::size_t n, std::size_t) {
    t.resize(n);
    return t.data();
  };
  if (!read_file(host_path, room, have)) return false;
  t.resize(have);
  text = std::move(t);
  return true;
}

bool read_whole_file(const std::string& host_path, FileText& text) {
  std::unique_ptr<char[]> data;
  std::size_t have = 0;
  const auto room = [&](std::size_t n, std::size_t keep) {
    std::unique_ptr<char[]> more(new char[n]);  // not cleared: the read fills it
    if (keep > 0) std::memcpy(more.get(), data.get(), keep);
    data = std::move(more);
    return data.get();
  };
  if (!read_file(host_path, room, have)) return false;
  text = FileText(std::move(data), have);
  return true;
}

JobReads::JobReads() { ++job_files().depth; }

JobReads::~JobReads() {
  JobFiles& j = job_files();
  if (--j.depth == 0) j.files.clear();
}

bool read_job_file(const std::string& host_path, std::string& text) {
  JobFiles& j = job_files();
  if (j.depth == 0) return read_whole_file(host_path, text);
  const std::string key = job_file_key(host_path);
  const auto at = j.files.find(key);
  if (at != j.files.end()) {
    text = at->second;
    return true;
  }
  if (!read_whole_file(host_path, text)) return false;
  j.files.emplace(key, text);
  return true;
}

}  // namespace vk
