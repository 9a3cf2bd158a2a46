#include "base/kept_file.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/replace_file.hpp"

namespace vk {

namespace fs = std::filesystem;

KeptFile::KeptFile(std::string host_path) : path_(std::move(host_path)) {
  if (path_.empty()) return;
  std::error_code ec;
  existed_ = fs::exists(fs::symlink_status(path_, ec));
  known_ = !existed_ || read_whole_file(path_, before_);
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
  if (exists && read_whole_file(path_, now) && now == before_) return r;
  const Replaced back = replace_file(path_, before_);
  r.back = back ? Back::restored : Back::failed;
  r.reason = back.reason;
  return r;
}

}  // namespace vk
