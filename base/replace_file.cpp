#include "base/replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <streambuf>

#include <fcntl.h>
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

}  // namespace

Replaced replace_file(const std::string& target, const std::function<bool(std::ostream&)>& compose) {
  const std::string side = target + ".new";
  const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return {false, std::strerror(errno)};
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
  if (::fsync(fd) != 0) return failed(side, fd, errno);
  const int closed = ::close(fd);
  if (closed != 0) return failed(side, -1, errno);
  if (std::rename(side.c_str(), target.c_str()) != 0) return failed(side, -1, errno);
  return {true, {}};
}

Replaced replace_file(const std::string& target, std::string_view contents) {
  return replace_file(target, [&](std::ostream& out) {
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return true;
  });
}

bool read_whole_file(const std::string& host_path, std::string& text) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace vk
