#include "engine/runtime/channels.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "base/fortran.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {
namespace fs = std::filesystem;

int EngineFile::open(const std::string& host, bool create, bool truncate) {
  close();
  std::error_code ec;
  const bool exists = fs::exists(host, ec);
  if (!exists && !create) return ENOENT;
  if (fs::is_directory(host, ec)) return EISDIR;
  std::ios::openmode mode = std::ios::in | std::ios::out | std::ios::binary;
  if (truncate || !exists) mode |= std::ios::trunc;
  errno = 0;
  f_.open(host, mode);
  bool writable = f_.is_open();
  if (!f_.is_open()) {
    // A file we may read but not write (a deck on a read-only medium).
    if (exists && !truncate) {
      f_.clear();
      f_.open(host, std::ios::in | std::ios::binary);
    }
    if (!f_.is_open()) {
      const int e = errno != 0 ? errno : EIO;
      f_.clear();
      return e;
    }
  }
  host_ = host;
  writable_ = writable;
  return 0;
}

void EngineFile::close() {
  if (void (*hook)(EngineFile&) = before_close_) {
    before_close_ = nullptr;
    hook(*this);
  }
  hand_over_lines(false);
  leave_direct();
  cache_direct_reads(0, 0);
  if (f_.is_open()) f_.close();
  f_.clear();
  host_.clear();
  name.clear();
  form.clear();
  error_ = 0;
}

void EngineFile::close_delete() {
  const std::string h = host_;
  close();
  if (!h.empty()) {
    std::error_code ec;
    fs::remove(h, ec);
  }
}

void EngineFile::rewind() {
  flush();  // what was written must be on the file before it is read back
  if (!f_.is_open()) return;
  f_.clear();
  f_.seekg(0);
  f_.seekp(0);
}

bool EngineFile::fill_ahead() {
  if (!f_.good()) return false;
  const std::streampos at = f_.tellg();
  std::error_code ec;
  const auto size = fs::file_size(host_, ec);
  if (at == std::streampos(-1) || ec) return false;
  const auto from = static_cast<long long>(at);
  ahead_.resize(static_cast<std::size_t>(std::max<long long>(static_cast<long long>(size) - from, 0)));
  f_.read(ahead_.data(), static_cast<std::streamsize>(ahead_.size()));
  ahead_.resize(static_cast<std::size_t>(f_.gcount()));
  f_.clear();
  ahead_start_ = from;
  ahead_pos_ = 0;
  ahead_failed_ = false;
  return true;
}

void EngineFile::drop_ahead() {
  if (ahead_start_ < 0) return;
  // Line by line, the stream would have met the end of the file after a
  // last line without its end, or on a read past the last line.
  const bool at_end = ahead_pos_ == ahead_.size() && (ahead_failed_ || (!ahead_.empty() && ahead_.back() != '\n'));
  const long long to = ahead_start_ + static_cast<long long>(ahead_pos_);
  ahead_.clear();
  ahead_start_ = -1;
  ahead_pos_ = 0;
  ahead_failed_ = false;
  f_.clear();
  f_.seekg(to);
  if (at_end) f_.setstate(std::ios::eofbit);
}

bool EngineFile::read_line(std::string& out) {
  if (ahead_start_ < 0) {
    leave_direct();
    if (!f_.is_open()) return false;
    if (!fill_ahead()) {
      if (!std::getline(f_, out)) {
        f_.clear(std::ios::eofbit);
        return false;
      }
      fio::chomp_cr(out);
      return true;
    }
  }
  if (ahead_pos_ >= ahead_.size()) {
    ahead_failed_ = true;
    return false;
  }
  const char* const b = ahead_.data() + ahead_pos_;
  const std::size_t left = ahead_.size() - ahead_pos_;
  const void* const lf = std::memchr(b, '\n', left);
  const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - b) : left;
  ahead_pos_ += lf ? n + 1 : n;
  out.assign(b, n);
  fio::chomp_cr(out);
  return true;
}

std::string EngineFile::label() const {
  if (!name.empty()) return name;
  return fs::path(host_).filename().string();
}

bool EngineFile::stream_failed(int saved_errno) {
  if (f_) return false;
  if (error_ == 0) error_ = saved_errno != 0 ? saved_errno : EIO;
  return true;
}

namespace {
// The lines gathered before they go to the stream together.
constexpr std::size_t line_gather_bytes = 1 << 16;
}  // namespace

void EngineFile::write_line(std::string_view text) {
  // Lines already gathered mean nothing else used the file since the
  // first of them.
  if (lines_.empty()) {
    leave_direct();
    if (!f_.is_open() || error_ != 0) return;
  }
  lines_.append(text);
  lines_.push_back('\n');
  if (lines_.size() >= line_gather_bytes) hand_over_lines();
}

void EngineFile::hand_over_lines(bool report) {
  if (lines_.empty()) return;
  errno = 0;
  // Straight into the stream's buffer, as write() would do it without its
  // sentry: nothing is written to a stream that is not good, and a short
  // transfer marks it bad.
  if (f_.good()) {
    const auto n = static_cast<std::streamsize>(lines_.size());
    if (f_.rdbuf()->sputn(lines_.data(), n) != n) f_.setstate(std::ios::badbit);
  } else if (f_.bad()) {
    f_.setstate(std::ios::failbit);
  }
  lines_.clear();
  if (report && stream_failed(errno)) qvwerr(label(), error_);
}

void EngineFile::flush() {
  leave_direct();
  if (!f_.is_open() || error_ != 0) return;
  errno = 0;
  f_.flush();
  if (stream_failed(errno)) qvwerr(label(), error_);
}

bool EngineFile::read_words(std::int32_t* w, std::size_t n) { return read_bytes(reinterpret_cast<char*>(w), n * 4); }

bool EngineFile::read_bytes(char* to, std::size_t n) {
  leave_direct();
  if (!f_.is_open()) return false;
  f_.read(to, static_cast<std::streamsize>(n));
  if (static_cast<std::size_t>(f_.gcount()) != n) {
    f_.clear(std::ios::eofbit);
    return false;
  }
  return true;
}

bool EngineFile::write_words(const std::int32_t* w, std::size_t n) {
  leave_direct();
  if (!f_.is_open() || error_ != 0) return false;
  errno = 0;
  f_.write(reinterpret_cast<const char*>(w), static_cast<std::streamsize>(n * 4));
  if (stream_failed(errno)) qvwerr(label(), error_);
  return true;
}

bool EngineFile::enter_direct() {
  hand_over_lines();
  drop_ahead();
  if (fd_ >= 0) return true;
  if (!f_.is_open()) return false;
  f_.clear();
  f_.flush();
  fd_ = ::open(host_.c_str(), writable_ ? O_RDWR : O_RDONLY);
  return fd_ >= 0;
}

void EngineFile::leave_direct() {
  hand_over_lines();
  drop_ahead();
  for (Chunk& c : chunks_) c.index = -1;
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!f_.is_open()) return;
  // A positioned seek drops whatever the stream buffered before the
  // direct transfers.
  f_.clear();
  const std::streampos at = f_.tellg();
  if (at != std::streampos(-1)) f_.seekg(at);
  f_.clear();
}

bool EngineFile::read_record(long rec, long record_bytes, std::int32_t* w, std::size_t n) {
  if (rec < 1 || !enter_direct()) return false;
  return read_direct(reinterpret_cast<char*>(w), n * 4, static_cast<long long>(rec - 1) * record_bytes);
}

bool EngineFile::write_record(long rec, long record_bytes, const std::int32_t* w, std::size_t n) {
  const Words part{w, n};
  return write_records(rec, record_bytes, &part, 1);
}

bool EngineFile::write_records(long rec, long record_bytes, const Words* parts, std::size_t count) {
  if (rec < 1) return false;
  if (!writable_ || !enter_direct()) {
    if (error_ == 0) error_ = !writable_ ? EACCES : errno != 0 ? errno : EIO;
    return false;
  }
  const long long first = static_cast<long long>(rec - 1) * record_bytes;
  std::vector<iovec> io;
  io.reserve(std::min<std::size_t>(count, IOV_MAX));
  long long at = first;
  std::size_t p = 0;
  while (p < count) {
    // One positioned transfer for as many parts as it takes.
    io.clear();
    std::size_t len = 0;
    for (; p < count && io.size() < IOV_MAX; ++p) {
      if (parts[p].n == 0) continue;
      io.push_back({const_cast<std::int32_t*>(parts[p].w), parts[p].n * 4});
      len += parts[p].n * 4;
    }
    std::size_t v = 0;
    long long pos = at;
    std::size_t left = len;
    while (left > 0) {
      const ssize_t put = ::pwritev(fd_, &io[v], static_cast<int>(io.size() - v), static_cast<off_t>(pos));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (error_ == 0) error_ = put < 0 ? errno : ENOSPC;
        chunks_.clear();
        return false;
      }
      pos += put, left -= static_cast<std::size_t>(put);
      auto done = static_cast<std::size_t>(put);
      while (done > 0 && done >= io[v].iov_len) done -= io[v].iov_len, ++v;
      if (done > 0) io[v].iov_base = static_cast<char*>(io[v].iov_base) + done, io[v].iov_len -= done;
    }
    at += static_cast<long long>(len);
  }
  if (!chunks_.empty()) {
    long long pos = first;
    for (std::size_t q = 0; q < count; ++q) {
      write_through(reinterpret_cast<const char*>(parts[q].w), parts[q].n * 4, pos);
      pos += static_cast<long long>(parts[q].n * 4);
    }
  }
  return true;
}

void EngineFile::cache_direct_reads(std::size_t chunk_bytes, int chunks) {
  chunk_bytes_ = chunk_bytes;
  chunks_.assign(chunk_bytes > 0 && chunks > 0 ? static_cast<std::size_t>(chunks) : 0, Chunk{});
  uses_ = 0;
}

bool EngineFile::read_direct(char* to, std::size_t len, long long at) {
  // A read of the whole range from the file: false at its end.
  auto from_file = [this](char* dst, std::size_t n, long long pos) -> std::size_t {
    std::size_t got_all = 0;
    while (got_all < n) {
      const ssize_t got = ::pread(fd_, dst + got_all, n - got_all, static_cast<off_t>(pos) + static_cast<off_t>(got_all));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      got_all += static_cast<std::size_t>(got);
    }
    return got_all;
  };
  if (chunks_.empty()) return from_file(to, len, at) == len;
  const auto cb = static_cast<long long>(chunk_bytes_);
  while (len > 0) {
    const long long index = at / cb;
    Chunk* c = nullptr;
    Chunk* victim = &chunks_[0];
    for (Chunk& k : chunks_) {
      if (k.index == index) {
        c = &k;
        break;
      }
      if (k.index < 0 || (victim->index >= 0 && k.used < victim->used)) victim = &k;
    }
    if (c == nullptr) {
      c = victim;
      c->bytes.resize(chunk_bytes_);
      c->index = -1;
      c->valid = from_file(c->bytes.data(), chunk_bytes_, index * cb);
      c->index = index;
    }
    c->used = ++uses_;
    const auto off = static_cast<std::size_t>(at - index * cb);
    const std::size_t n = std::min(len, chunk_bytes_ - off);
    if (off + n > c->valid) return false;
    std::memcpy(to, c->bytes.data() + off, n);
    to += n, at += static_cast<long long>(n), len -= n;
  }
  return true;
}

void EngineFile::write_through(const char* from, std::size_t len, long long at) {
  const auto cb = static_cast<long long>(chunk_bytes_);
  const long long end = at + static_cast<long long>(len);
  for (Chunk& c : chunks_) {
    if (c.index < 0) continue;
    const long long start = c.index * cb;
    const long long held = start + static_cast<long long>(c.valid);
    if (end <= start || at >= start + cb) {
      // Past a run the file ended inside, the file grows: what the run
      // holds no longer says where the file ends.
      if (at >= held && c.valid < chunk_bytes_) c.index = -1;
      continue;
    }
    const long long lo = std::max(at, start);
    const long long hi = std::min(end, start + cb);
    if (lo > held) {
      c.index = -1;
      continue;
    }
    std::memcpy(c.bytes.data() + (lo - start), from + (lo - at), static_cast<std::size_t>(hi - lo));
    c.valid = std::max(c.valid, static_cast<std::size_t>(hi - start));
  }
}

namespace {
constexpr int kChannels = 100;
std::array<std::unique_ptr<EngineFile>, kChannels>& table() {
  static std::array<std::unique_ptr<EngineFile>, kChannels> t;
  return t;
}
std::vector<std::string> g_console;
}  // namespace

EngineFile& channel(int n) {
  auto& t = table();
  const std::size_t k = static_cast<std::size_t>(n >= 0 && n < kChannels ? n : 0);
  if (!t[k]) t[k] = std::make_unique<EngineFile>();
  return *t[k];
}

void close_all_channels() {
  for (auto& f : table())
    if (f) f->close();
}

void listing_line(std::string_view text) { channel(ch_listing).write_line(text); }

void console_line(std::string_view text) {
  g_console.emplace_back(text);
  if (g_console.size() > 10000) g_console.erase(g_console.begin(), g_console.begin() + 5000);
}
const std::vector<std::string>& console_lines() { return g_console; }
void clear_console_lines() { g_console.clear(); }

bool deck_line(std::string& out) { return channel(ch_deck).read_line(out); }

}  // namespace vk::engine
