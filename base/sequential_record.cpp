#include "base/sequential_record.hpp"

#include <cstdint>

namespace vk {
namespace {

std::uint32_t little_endian(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

RecordRead read_sequential_record(const ByteSource& read, std::size_t most_bytes, std::string& bytes) {
  unsigned char head[4];
  if (!read(reinterpret_cast<char*>(head), 4)) return RecordRead::end;
  const std::uint32_t count = little_endian(head);
  // A count with the sign bit set is a negative length: broken.
  if (count > 0x7fffffffu || count > most_bytes) return RecordRead::broken;
  bytes.assign(count, '\0');
  unsigned char tail[4];
  if (!read(bytes.data(), count) || !read(reinterpret_cast<char*>(tail), 4) || little_endian(tail) != count)
    return RecordRead::broken;
  return RecordRead::ok;
}

}  // namespace vk
