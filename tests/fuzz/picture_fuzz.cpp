// Fuzz driver: pictures a user or an installation hands the program.  Each
// input is one file, read both as a .bmp file (load_bitmap) and as a
// recorded picture (ts_read_metafile); whatever is taken is drawn into a
// small bitmap (64 x 48), the picture at its own size, magnified past the
// target and shrunk to one pixel.  Asserts:
// - a bitmap taken states sizes that lie inside the file's bytes (the rows
//   from their offset, the colour table after the header), worked out here
//   from the header itself; under AddressSanitizer any read past the bytes
//   read is caught as well;
// - drawing costs what the target's pixels cost, whatever the coordinates:
//   the mutation loop's time limit per input stops a hang;
// - nothing is left behind: every bitmap, picture and object made is
//   released.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/win.hpp"
#include "platform/win/win_metafile.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/metafiles.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "toolkit/windows/window_record.hpp"

namespace {

constexpr int kWidth = 64, kHeight = 48;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "picture fuzz: %s\n", what);
  std::abort();
}

std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// A bitmap was made of the file: the sizes its header states must lie
// inside the file.
void check_taken_bmp(const std::string& file) {
  if (file.size() < 54) fail("a bitmap taken from a file shorter than its two headers");
  const std::uint64_t rows_at = le32(file, 10);
  const std::int32_t width = static_cast<std::int32_t>(le32(file, 18));
  const std::int32_t height = static_cast<std::int32_t>(le32(file, 22));
  const std::uint64_t bits = le16(file, 28);
  const std::uint64_t used = le32(file, 46);
  if (width <= 0 || height == 0) fail("a bitmap taken with no pixels");
  const std::uint64_t colours = used != 0 ? used : bits <= 8 ? (1u << bits) : 0;
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
  if (54 + 4 * colours > file.size()) fail("a bitmap taken whose colour table runs past the file");
  if (rows_at > file.size() || stride * rows > file.size() - rows_at)
    fail("a bitmap taken whose rows run past the file");
}

struct Target {
  std::filesystem::path dir;
  std::string file;
  std::uint32_t bitmap = 0;
  vk::ts::Ups ups;
  Target() {
    ::setenv("TESSEL_BACKEND", "headless", 1);
    ::unsetenv("TESSEL_SCRIPT");
    ::unsetenv("TESSEL_CALL_LOG");
    vk::win::reset_platform();
    vk::ts::reset_toolkit_lower();
    vk::ts::set_exit_hook([](int) { fail("a picture ended the program"); });
    vk::win::set_exhausted_hook([](std::string_view) { fail("a picture asked for an answer"); });
    dir = std::filesystem::temp_directory_path() / ("vk_picture_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    file = (dir / "picture").string();
    int stat = 0;
    bitmap = vk::ts::create_bitmap(kWidth, kHeight, nullptr, &stat);
    vk::ts::start_bitmap_draw(bitmap, {}, 0, ups, &stat);
    if (bitmap == 0 || stat != 0) fail("the target bitmap cannot be made");
  }
  ~Target() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void play(Target& t, std::uint32_t picture, int x1, int y1, int x2, int y2) {
  vk::ts::DrawMetafileArgs a;
  a.pixel_x1 = x1;
  a.pixel_y1 = y1;
  a.pixel_x2 = x2;
  a.pixel_y2 = y2;
  int stat = 0;
  vk::ts::draw_metafile(t.ups, picture, a, &stat);
}

void show(Target& t, std::uint32_t bitmap, int x1, int y1, int x2, int y2) {
  vk::ts::BitmapArgs a;
  a.pixel_x1 = x1;
  a.pixel_y1 = y1;
  a.pixel_x2 = x2;
  a.pixel_y2 = y2;
  int stat = 0;
  vk::ts::draw_bitmap(t.ups, bitmap, a, &stat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target t;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(t.file, std::ios::binary | std::ios::trunc) << text;
  const int objects = vk::ts::GET_OBJECT_COUNT();

  vk::ts::LoadBitmapArgs load;
  load.file = t.file;
  int stat = 0;
  if (const std::uint32_t bitmap = vk::ts::load_bitmap(load, &stat)) {
    check_taken_bmp(text);
    show(t, bitmap, 0, 0, kWidth, kHeight);
    show(t, bitmap, -4 * kWidth, -4 * kHeight, 4 * kWidth, 4 * kHeight);
    show(t, bitmap, kWidth / 2, kHeight / 2, kWidth / 2 + 1, kHeight / 2 + 1);
    if (!vk::ts::delete_object(bitmap, &stat)) fail("a bitmap taken cannot be deleted");
  } else if (stat == 0) {
    fail("a bitmap refused without a reason");
  }

  stat = 0;
  if (const std::uint32_t picture = vk::ts::ts_read_metafile(t.file, &stat)) {
    play(t, picture, 0, 0, kWidth, kHeight);
    play(t, picture, -4 * kWidth, -4 * kHeight, 4 * kWidth, 4 * kHeight);
    play(t, picture, kWidth / 2, kHeight / 2, kWidth / 2 + 1, kHeight / 2 + 1);
    play(t, picture, kWidth, kHeight, 0, 0);  // turned over
    stat = 0;
    vk::ts::delete_metafile(picture, &stat);
    if (stat != 0) fail("a picture taken cannot be deleted");
  } else if (stat == 0) {
    fail("a picture refused without a reason");
  }
  if (vk::win::live_enh_metafiles() != 0) fail("a picture left behind");
  if (vk::ts::GET_OBJECT_COUNT() != objects) fail("an object left behind");
  return 0;
}
