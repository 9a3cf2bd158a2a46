// Drawing into a recorded picture (a metafile, in the platform's own text
// format: platform/win_metafile.hpp), files of pictures, and playing a
// picture into a context's drawing area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/windows/ups.hpp"

namespace vk::ts {

struct MetafileArgs {
  const Ups* reference = nullptr;  // none: the screen
  std::optional<int> width, height;  // pixels of the reference device
  std::optional<std::string> file;   // none: kept in memory
  std::optional<std::string> description;
};
void start_metafile_draw(Ups& ups, const MetafileArgs& a = {}, int* stat = nullptr);
// metafile null: the recording is deleted.
void end_metafile_draw(Ups& ups, std::uint32_t* metafile = nullptr, int* stat = nullptr);
// 0 when the file is not a whole, good picture; reported only with stat.
std::uint32_t ts_read_metafile(const std::string& file, int* stat = nullptr);
void ts_write_metafile(std::uint32_t metafile, const std::string& file, int* stat = nullptr);
void delete_metafile(std::uint32_t metafile, int* stat = nullptr);

// Each side of the drawing area replaced by its portion, else its pixel.
struct DrawMetafileArgs {
  std::optional<float> x1, y1, x2, y2;
  std::optional<int> pixel_x1, pixel_y1, pixel_x2, pixel_y2;
};
void draw_metafile(Ups& ups, std::uint32_t metafile, const DrawMetafileArgs& a = {}, int* stat = nullptr);

}  // namespace vk::ts
