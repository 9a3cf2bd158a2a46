// Bitmaps, DIBs and .bmp files, pixel arrays, palette records and the
// drawing targets (direct, bitmap, dummy).
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/bitmaps.hpp"
#include "toolkit/windows/bitmaps.hpp"

namespace vk::test {
namespace {

using namespace vk::ts;
using vk::win::HWND;

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The 3 x 2 picture of the tests, colours with red in the low byte: top
// row red, green, blue; bottom row white, black, grey.
const std::vector<std::uint32_t> kPicture = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x808080};

// The same picture as a 24-bit .bmp written by hand: 14 + 40 header bytes,
// then the rows bottom-up, 9 bytes of blue, green, red each padded to 12.
std::vector<std::uint8_t> hand_made_bmp() {
  std::vector<std::uint8_t> b(78, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, 78);
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, 3);
  put32(b, 22, 2);
  b[26] = 1;   // planes
  b[28] = 24;  // bits per pixel
  put32(b, 34, 24);  // the image size, filled in when written
  const std::uint8_t rows[2][9] = {{0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80},   // bottom: white, black, grey
                                   {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}};           // top: red, green, blue
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 9; ++i) b[54 + 12 * r + i] = rows[r][i];
  return b;
}

class Bitmaps : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_self_diagnose(1);
  }
  std::vector<std::uint32_t> pixels(std::uint32_t bitmap, int w, int h) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h));
    EXPECT_TRUE(c_bitmap_to_array_i4(bitmap, out, w, h));
    return out;
  }
  HWND window(int width, int height) {
    tessel::WindowArgs a;
    a.title = "Picture";
    a.pixel_width = width;
    a.pixel_height = height;
    a.x = 0;
    a.y = 0;
    return tessel::create_window(a);
  }
};

TEST_F(Bitmaps, AThreeByTwoImageIsSavedAs78BytesAndReadBack) {
  TempDir dir;
  const std::uint32_t bitmap = c_array_i4_to_bitmap(kPicture, 3, 2);
  ASSERT_NE(bitmap, 0u);
  int stat = -1;
  const std::uint32_t dib = bitmap_to_dib(bitmap, nullptr, nullptr, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_TRUE(save_dib(dib, "picture.bmp   ", &stat));
  // 14 + 40 + 2 rows x (3 x 3 = 9 bytes padded to 12) = 78, and the file
  // is exactly the one written by hand above.
  EXPECT_EQ(read_bytes("picture.bmp"), hand_made_bmp());
  LoadBitmapArgs a;
  a.file = "picture.bmp";
  const std::uint32_t back = load_bitmap(a, &stat);
  EXPECT_EQ(stat, 0);
  ASSERT_NE(back, 0u);
  EXPECT_EQ(pixels(back, 3, 2), kPicture);
  ASSERT_NE(FindObjectData(back), nullptr);
  EXPECT_EQ(FindObjectData(back)->type, 7);
}

// Each file is the hand-made one changed as its row says; a file that
// fails is never read past its end and leaves no object behind.
TEST_F(Bitmaps, TruncatedAndLyingHeadersAreRefused) {
  TempDir dir;
  using Edit = void (*)(std::vector<std::uint8_t>&);
  struct Case {
    const char* what;
    Edit edit;
    const char* message;  // empty: loads
  };
  const char* kHeader = "Unable to read a bitmap header for file: f.bmp#00010000 ... Continue?";
  const char* kCreate = "Unable to create bitmap from bitmap file: f.bmp#00010000 ... Continue?";
  const Case cases[] = {
      {"as written", [](std::vector<std::uint8_t>&) {}, ""},
      {"rows top-down", [](std::vector<std::uint8_t>& b) { put32(b, 22, static_cast<std::uint32_t>(-2)); }, ""},
      {"13 bytes", [](std::vector<std::uint8_t>& b) { b.resize(13); }, kHeader},
      {"not BM", [](std::vector<std::uint8_t>& b) { b[1] = 'A'; }, kHeader},
      {"header cut at 40", [](std::vector<std::uint8_t>& b) { b.resize(40); }, kCreate},
      {"rows cut, sizes kept", [](std::vector<std::uint8_t>& b) { b.resize(70); }, kCreate},
      {"rows cut, file size says 70", [](std::vector<std::uint8_t>& b) { b.resize(70); put32(b, 2, 70); }, kCreate},
      {"file size beyond the file", [](std::vector<std::uint8_t>& b) { put32(b, 2, 0x7FFFFFFF); }, kCreate},
      {"rows offset beyond the file", [](std::vector<std::uint8_t>& b) { put32(b, 10, 5000); }, kCreate},
      {"rows offset inside the header", [](std::vector<std::uint8_t>& b) { put32(b, 10, 20); }, kCreate},
      {"header size 0xFFFFFFF0", [](std::vector<std::uint8_t>& b) { put32(b, 14, 0xFFFFFFF0); }, kCreate},
      {"width 1000", [](std::vector<std::uint8_t>& b) { put32(b, 18, 1000); }, kCreate},
      {"width 0x40000000", [](std::vector<std::uint8_t>& b) { put32(b, 18, 0x40000000); }, kCreate},
      {"width negative", [](std::vector<std::uint8_t>& b) { put32(b, 18, static_cast<std::uint32_t>(-3)); }, kCreate},
      {"height 0", [](std::vector<std::uint8_t>& b) { put32(b, 22, 0); }, kCreate},
      {"height 3", [](std::vector<std::uint8_t>& b) { put32(b, 22, 3); }, kCreate},
      {"7 bits per pixel", [](std::vector<std::uint8_t>& b) { b[28] = 7; }, kCreate},
      {"image size below its rows", [](std::vector<std::uint8_t>& b) { put32(b, 34, 23); }, kCreate},
      {"2^30 colours used", [](std::vector<std::uint8_t>& b) { put32(b, 46, 0x40000000); }, kCreate},
      {"RLE8", [](std::vector<std::uint8_t>& b) { put32(b, 30, 1); }, kCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file = hand_made_bmp();
    c.edit(file);
    write_bytes("f.bmp", file);
    boxes.clear();
    const int objects = GET_OBJECT_COUNT();
    LoadBitmapArgs a;
    a.file = "f.bmp";
    if (*c.message) answer({"key Return"});
    const std::uint32_t bitmap = load_bitmap(a);
    if (*c.message) {
      EXPECT_EQ(bitmap, 0u);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(GET_OBJECT_COUNT(), objects);
    } else {
      ASSERT_NE(bitmap, 0u);
      EXPECT_TRUE(boxes.empty());
      std::vector<std::uint32_t> want = kPicture;
      if (get32(file, 22) != 2) std::swap_ranges(want.begin(), want.begin() + 3, want.begin() + 3);
      EXPECT_EQ(pixels(bitmap, 3, 2), want);
    }
  }
  // A missing file, and stat receiving the code instead of a box.
  int stat = 0;
  LoadBitmapArgs a;
  a.file = "none.bmp";
  EXPECT_EQ(load_bitmap(a, &stat), 0u);
  EXPECT_EQ(stat, 2);  // ERROR_FILE_NOT_FOUND
}

// An 8-bit image whose colour table has two entries: a pixel naming entry
// 200 reads black instead of memory beyond the table.
TEST_F(Bitmaps, AnIndexBeyondTheColourTableReadsBlack) {
  TempDir dir;
  std::vector<std::uint8_t> b(14 + 40 + 8 + 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, 62);
  put32(b, 14, 40);
  put32(b, 18, 2);
  put32(b, 22, 1);
  b[26] = 1;
  b[28] = 8;
  put32(b, 46, 2);
  b[60] = 0xFF;  // entry 1 at 58: blue, green, red, 0
  b[62] = 1;
  b[63] = 200;
  write_bytes("i.bmp", b);
  LoadBitmapArgs a;
  a.file = "i.bmp";
  const std::uint32_t bitmap = load_bitmap(a);
  ASSERT_NE(bitmap, 0u);
  EXPECT_EQ(pixels(bitmap, 2, 1), (std::vector<std::uint32_t>{0x0000FF, 0}));
}

TEST_F(Bitmaps, ResourcesByNameAndNumberWithoutPaletteWork) {
  // 256 colours on a true-colour display: no palette record is made.
  win::BITMAPINFOHEADER h;
  h.biWidth = 1;
  h.biHeight = 1;
  h.biBitCount = 8;
  std::vector<std::uint8_t> dib(40 + 256 * 4 + 4, 0);
  win::write_info_header(h, dib.data());
  dib[40 + 4 * 9 + 1] = 0xFF;  // entry 9: green
  dib[40 + 1024] = 9;
  win::add_bitmap_resource("LOGO", 101, dib);
  LoadBitmapArgs by_name;
  by_name.resource_name = "logo  ";
  const std::uint32_t a = load_bitmap(by_name);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(pixels(a, 1, 1), std::vector<std::uint32_t>{0x00FF00});
  EXPECT_EQ(GetBitmapPalette(a), nullptr);
  LoadBitmapArgs by_number;
  by_number.resource_number = 101;
  EXPECT_NE(load_bitmap(by_number), 0u);
  answer({"key Return"});
  by_name.resource_name = "MISSING";
  EXPECT_EQ(load_bitmap(by_name), 0u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to create bitmap from bitmap resource: MISSING#00010000 ... Continue?");
}

TEST_F(Bitmaps, CaptureOfAWindowAndTheScreenArgument) {
  const HWND w = window(40, 30);
  win::UpdateWindow(w);  // its first paint done, so the drawing below stays
  Ups u;
  start_direct_draw(w, 0, u);
  BrushArgs red;
  red.colour = 0x0000FF;
  new_brush(u, red);
  PenArgs none;
  none.style = win::PS_NULL;
  new_pen(u, none);
  RectArgs r;
  r.pixel_x1 = 10;
  r.pixel_y1 = 5;
  r.pixel_x2 = 20;
  r.pixel_y2 = 15;
  draw_rectangle(u, r);
  end_direct_draw(u);
  LoadBitmapArgs a;
  a.window = w;
  a.rect = std::array<int, 4>{9, 4, 12, 6};
  const std::uint32_t shot = load_bitmap(a);
  ASSERT_NE(shot, 0u);
  // (9,4) (10,4) (11,4) outside, then (9,5) outside, (10,5) and (11,5) red.
  EXPECT_EQ(pixels(shot, 3, 2), (std::vector<std::uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x0000FF}));
  answer({"key Return", "key Return"});
  LoadBitmapArgs screen;
  screen.screen = 1;
  EXPECT_EQ(load_bitmap(screen), 0u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "bitmap#00000001 ... Continue?");
  EXPECT_EQ(boxes[1].text, "Unable to create bitmap in LOAD_BITMAP#00010000 ... Continue?");
}

TEST_F(Bitmaps, ArraysAndTheirPacking) {
  // 16-bit pixels: red in bits 0-4, green 5-10, blue 11-15.
  EXPECT_EQ(pack_i2(0x0000FF), 0x001F);
  EXPECT_EQ(pack_i2(0x00FF00), 0x07E0);
  EXPECT_EQ(pack_i2(0xFF0000), 0xF800);
  EXPECT_EQ(unpack_i2(0x0010), 0x000084u);  // 16 of 31: 16 << 3 | 16 >> 2 = 132
  const std::vector<std::uint16_t> i2 = {0x001F, 0x07E0, 0xF800, 0xFFFF};
  const std::uint32_t b2 = c_array_i2_to_bitmap(i2, 2, 2);
  std::vector<std::uint16_t> back2(4);
  EXPECT_TRUE(c_bitmap_to_array_i2(b2, back2, 2, 2));
  EXPECT_EQ(back2, i2);
  // 1-byte pixels through the palette, the nearest entry on the way back.
  PaletteData p;
  init_palette(p);
  EXPECT_EQ(p.entries[1], 0x000080u);    // dark red
  EXPECT_EQ(p.entries[255], 0xFFFFFFu);  // white
  const std::vector<std::uint8_t> i1 = {1, 255, 0, 249};
  const std::uint32_t b1 = c_array_i1_to_bitmap(i1, 2, 2, &p);
  EXPECT_EQ(pixels(b1, 2, 2), (std::vector<std::uint32_t>{0x000080, 0xFFFFFF, 0, 0x0000FF}));
  ASSERT_NE(GetBitmapPalette(b1), nullptr);
  EXPECT_EQ(GetBitmapPalette(b1)->flags & kPaletteOfBitmap, kPaletteOfBitmap);
  std::vector<std::uint8_t> back1(4);
  EXPECT_TRUE(c_bitmap_to_array_i1(b1, back1, 2, 2));
  EXPECT_EQ(back1, i1);
  // The lower layer wants the bitmap's size; the module fills what fits.
  std::vector<std::uint32_t> small(1);
  answer({"key Return"});
  EXPECT_FALSE(c_bitmap_to_array_i4(b1, small, 1, 1));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Bitmap size does not match array size in C_BITMAP_TO_ARRAY_I4 ... Continue?");
  EXPECT_TRUE(tessel::bitmap_to_array_i4(b1, small, 1, 1));
  EXPECT_EQ(small[0], 0x000080u);
  std::vector<std::uint32_t> wide(6, 7);
  EXPECT_TRUE(tessel::bitmap_to_array_i4(b1, wide, 3, 2));
  EXPECT_EQ(wide, (std::vector<std::uint32_t>{0x000080, 0xFFFFFF, 7, 0, 0x0000FF, 7}));
}

TEST_F(Bitmaps, PaletteColoursAndTheirCombination) {
  const std::vector<std::uint32_t> entries = {0, 0xFFFFFF, 0x123456, 0xFFFFFF, 0};
  EXPECT_EQ(PaletteColorFound(entries, 5, 0x123456), 2);
  EXPECT_EQ(PaletteColorFound(entries, 2, 0x123456), -1);
  EXPECT_EQ(PaletteColorFound(entries, 5, 0), -1);
  EXPECT_EQ(PaletteColorFound(entries, 5, 0xFFFFFF), -1);
  PaletteData target, source;
  target.count = 3;
  target.entries[0] = 0x111111;
  target.entries[1] = 0;  // free
  target.entries[2] = 0x222222;
  source.count = 3;
  source.entries[0] = 0x222222;  // already there
  source.entries[1] = 0x333333;
  source.entries[2] = 0x444444;
  COMBINE_PALETTES(target, source);
  EXPECT_EQ(target.entries[1], 0x333333u);
  EXPECT_EQ(target.entries[3], 0x444444u);
  EXPECT_EQ(target.count, 4);
  EXPECT_TRUE(target.flags & kPaletteChanged);
}

TEST_F(Bitmaps, CreateBitmapIsWhiteAndEntered) {
  const int before = GET_OBJECT_COUNT();
  const std::uint32_t b = create_bitmap(2, 1);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(GET_OBJECT_COUNT(), before + 1);
  EXPECT_EQ(pixels(b, 2, 1), (std::vector<std::uint32_t>{0xFFFFFF, 0xFFFFFF}));
  EXPECT_TRUE(delete_object(b));
  EXPECT_EQ(GET_OBJECT_COUNT(), before);
}

// ---- drawing targets -----------------------------------------------------------

TEST_F(Bitmaps, DirectDrawingWhilePaintingIsRefusedAndRepaintsAfter) {
  const HWND w = window(40, 30);
  WindowData* r = FindWindowData(w);
  ASSERT_NE(r, nullptr);
  Ups first, second;
  start_direct_draw(w, 0, first);
  EXPECT_EQ(first.type_tag, kRecordTypeTag);
  EXPECT_EQ(r->paint_state, 0x1u);
  int stat = 0;
  start_direct_draw(w, 0, second, &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(second.type_tag, 0);
  EXPECT_EQ(r->paint_state, 0x5u);
  // The refused context draws nothing.
  LineArgs l;
  l.pixel_x = 5;
  l.pixel_y = 5;
  draw_line(second, l, &stat);
  EXPECT_EQ(stat, 0x10000);
  win::ValidateRect(w, nullptr);
  end_direct_draw(first);
  EXPECT_EQ(r->paint_state, 0u);
  win::RECT again;
  EXPECT_TRUE(win::GetUpdateRect(w, &again));  // painted again
  answer({"key Return"});
  start_direct_draw({}, 0, second);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "You must supply a window or box to START_DIRECT_DRAW ... Continue?");
}

TEST_F(Bitmaps, DirectDrawingOnABoxUsesItsInnerRectangle) {
  const HWND w = window(100, 80);
  BoxData box;
  box.window = w.id;
  box.outer = win::RECT{10, 20, 60, 70};
  box.inner = win::RECT{11, 21, 59, 69};
  const std::uint32_t id = new_box(box);
  Ups u;
  start_direct_draw({}, id, u);
  EXPECT_EQ(u.window, w.id);
  EXPECT_EQ(u.box, id);
  EXPECT_EQ((std::array<int, 4>{u.draw_left, u.draw_top, u.draw_right, u.draw_bottom}), (std::array<int, 4>{11, 21, 59, 69}));
  EXPECT_EQ(u.current_x, 11);
  EXPECT_EQ(u.current_y, 21);
  // Half the width of 48 pixels from 11: 35.
  ts::Reference ref;
  ref.ups = &u;
  EXPECT_EQ(x_portion_to_pixel(0.5f, ref), 35);
  end_direct_draw(u);
  EXPECT_EQ(u.type_tag, 0);
}

TEST_F(Bitmaps, BitmapDrawingOnAWindowWithoutABitmap) {
  const HWND w = window(40, 30);
  Ups u;
  start_bitmap_draw(0, w, 0, u);
  WindowData* r = FindWindowData(w);
  ASSERT_NE(r->bitmap, 0u);
  EXPECT_EQ(u.bitmap, r->bitmap);
  EXPECT_EQ(r->paint_code, 0x7000);
  EXPECT_EQ(r->flags & 0x10, 0x10u);
  EXPECT_EQ(r->scroll.longest_line, 40);
  EXPECT_EQ(r->scroll.line_count, 30);
  EXPECT_EQ((std::array<int, 4>{u.draw_left, u.draw_top, u.draw_right, u.draw_bottom}), (std::array<int, 4>{0, 0, 39, 29}));
  // The bitmap is held: a second context cannot select it.
  Ups other;
  int stat = 0;
  start_bitmap_draw(r->bitmap, {}, 0, other, &stat);
  EXPECT_NE(stat, 0);
  LineArgs l;
  l.pixel_from_x = 0;
  l.pixel_from_y = 1;
  l.pixel_x = 3;
  l.pixel_y = 1;
  draw_line(u, l);
  end_bitmap_draw(u);
  EXPECT_EQ(u.type_tag, 0);
  std::vector<std::uint32_t> all = pixels(r->bitmap, 40, 30);
  EXPECT_EQ(all[40 + 0], 0u);
  EXPECT_EQ(all[40 + 2], 0u);
  EXPECT_EQ(all[40 + 3], 0xFFFFFFu);  // the end pixel is left
  EXPECT_EQ(all[0], 0xFFFFFFu);
  win::RECT update;
  EXPECT_TRUE(win::GetUpdateRect(w, &update));
  // Its own again: a new context takes it.
  start_bitmap_draw(r->bitmap, {}, 0, other, &stat);
  EXPECT_EQ(stat, 0);
  end_bitmap_draw(other);
}

TEST_F(Bitmaps, DummyDrawingGoesNowhere) {
  Ups u;
  int stat = 0;
  start_dummy_userpaint(u, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(u.draw_right, 1280);
  EXPECT_EQ(u.draw_bottom, 1024);
  LineArgs l;
  l.pixel_x = 100;
  l.pixel_y = 100;
  draw_line(u, l, &stat);
  EXPECT_EQ(stat, 0);
  end_dummy_userpaint(u, &stat);
  EXPECT_EQ(stat, 0);
  end_dummy_userpaint(u, &stat);  // ended: refused
  EXPECT_EQ(stat, 0x10000);
}

}  // namespace
}  // namespace vk::test
