// The drawing context every primitive draws through, and the recording of
// drawing calls kept with a window or box.
#pragma once

#include <cstdint>
#include <vector>

namespace vk::ts {

// The value written into every record the toolkit sets up; an operation
// refuses a record that does not carry it.
constexpr std::int32_t kRecordTypeTag = 0x54534C52;
// An absent optional argument in a recording.
constexpr std::uint32_t kNoArg = 0x80000000u;

// 24 words in the caller's memory.  Handles are the platform's ids, never
// addresses: the bitmap word carries a bitmap-drawing context's bitmap, and
// words 17 and 18 the position right after the last text written.
struct Ups {
  std::uint32_t window = 0;
  std::uint32_t paint_struct = 0;
  std::uint32_t device_context = 0;
  std::uint32_t box = 0;
  std::uint32_t bitmap = 0;
  std::uint32_t pen = 0;
  std::uint32_t brush = 0;
  std::uint32_t font = 0;
  std::uint32_t print_settings = 0;
  std::int32_t draw_left = 0, draw_top = 0, draw_right = 0, draw_bottom = 0;
  std::int32_t flags = 0;  // 0x2: a page is being printed
  std::int32_t current_x = 0, current_y = 0;
  std::int32_t line_x = 0, line_y = 0;  // after the last text written
  std::int32_t pixels_per_inch_y = 0, pixels_per_inch_x = 0;
  float pixels_per_mm_y = 0, pixels_per_mm_x = 0;
  std::int32_t autopaint_mode = 0;  // 0 draw, 1 record, 2 replay
  std::int32_t type_tag = 0;
};
static_assert(sizeof(Ups) == 24 * 4);

struct AutopaintRecord {
  std::vector<std::uint8_t> buffer;  // its size is the capacity
  std::int32_t used = 0;
  std::int32_t read_position = 0;
  std::int32_t mode = 0;  // 0 idle, 1 recording, 2 replaying
  std::int32_t capacity() const { return static_cast<std::int32_t>(buffer.size()); }
};

}  // namespace vk::ts
