// A full disk for a test: while a FileSizeLimit lives, no file of the
// process may grow past `bytes` (RLIMIT_FSIZE), and a write past it fails
// with EFBIG instead of raising SIGXFSZ.  The limit and the signal's
// disposition come back when it ends.  Unlike a read-only directory, this
// stops root too.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace vk::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = saved_;
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*old_)(int) = SIG_DFL;
};

}  // namespace vk::test
