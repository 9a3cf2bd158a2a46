// Device-independent bitmaps, raster operations, global memory, bitmap
// resources and system cursors of the platform stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win {
namespace {

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    screen_ = GetDC({});
    mem_ = CreateCompatibleDC(screen_);
  }
  void TearDown() override {
    DeleteDC(mem_);
    ReleaseDC({}, screen_);
    reset_platform();
  }
  // A one-colour bitmap selected into a memory context of its own.
  HDC filled(COLORREF c, int w = 1, int h = 1) {
    const HBITMAP b = CreateCompatibleBitmap(screen_, w, h);
    const HDC dc = CreateCompatibleDC(screen_);
    SelectObject(dc, b);
    const HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, RECT{0, 0, w, h}, brush);
    DeleteObject(brush);
    return dc;
  }
  HDC screen_, mem_;
};

// Each operation's truth table worked bit by bit on source S = 0x0F0F33 and
// destination D = 0x3355F0, pattern (the brush) P = 0x00FF00.
TEST_F(Bitmaps, RasterOperationsFollowTheirTruthTables) {
  constexpr COLORREF S = 0x0F0F33, D = 0x3355F0, P = 0x00FF00;
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},                       // 0x3F5FF3
      {"SRCAND", SRCAND, S & D},                           // 0x030530
      {"SRCINVERT", SRCINVERT, S ^ D},                     // 0x3C5AC3
      {"SRCERASE", SRCERASE, S & (~D & 0xFFFFFF)},         // 0x0C0A03
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},           // 0xF0F0CC
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & 0xFFFFFF},   // 0xC0A00C
      {"MERGEPAINT", MERGEPAINT, (~S | D) & 0xFFFFFF},     // 0xF3F5FC
      {"MERGECOPY", MERGECOPY, P & S},                     // 0x000F00
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},                     // 0x33AAF0
      {"PATPAINT", PATPAINT, (P | ~S | D) & 0xFFFFFF},     // 0xF3FFFC
      {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},             // 0xCCAA0F
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
  };
  static_assert((S | D) == 0x3F5FF3 && (S & D) == 0x030530 && (S ^ D) == 0x3C5AC3);
  const HDC src = filled(S);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HDC dst = filled(D);
    const HBRUSH pattern = CreateSolidBrush(P);
    SelectObject(dst, pattern);
    EXPECT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop));
    EXPECT_EQ(GetPixel(dst, 0, 0), c.expected);
    DeleteDC(dst);
    DeleteObject(pattern);
  }
  DeleteDC(src);
}

TEST_F(Bitmaps, StretchMirrorsWhenTheSignsDiffer) {
  // Source row: red, green, blue; drawn 6 wide mirrored.
  const HBITMAP b = CreateCompatibleBitmap(screen_, 3, 1);
  SelectObject(mem_, b);
  SetPixelV(mem_, 0, 0, RGB(255, 0, 0));
  SetPixelV(mem_, 1, 0, RGB(0, 255, 0));
  SetPixelV(mem_, 2, 0, RGB(0, 0, 255));
  const HDC dst = filled(0xFFFFFF, 6, 1);
  EXPECT_TRUE(StretchBlt(dst, 6, 0, -6, 1, mem_, 0, 0, 3, 1, NOTSRCCOPY));
  const COLORREF want[] = {0x00FFFF, 0x00FFFF, 0xFF00FF, 0xFF00FF, 0xFFFF00, 0xFFFF00};  // inverted blue, green, red
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(dst, x, 0), want[x]) << x;
  DeleteDC(dst);
}

// A 3 x 2 image at every depth: through SetDIBits and back with GetDIBits.
TEST_F(Bitmaps, DibRowsRoundTripAtEveryDepth) {
  const COLORREF image[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x000000, 0xFFFFFF, 0x808080}};
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    const HBITMAP b = CreateCompatibleBitmap(screen_, 3, 2);
    SelectObject(mem_, b);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixelV(mem_, x, y, image[y][x]);
    BITMAPINFOHEADER h;
    h.biBitCount = static_cast<std::uint16_t>(bpp);
    ASSERT_EQ(GetDIBits(screen_, b, 0, 2, {}, h, {}, DIB_RGB_COLORS), 2);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    const std::uint64_t row = ((3 * bpp + 31) / 32) * 4;  // 4, 4, 4, 8, 12, 12
    EXPECT_EQ(h.biSizeImage, row * 2);
    std::vector<std::uint8_t> rows(h.biSizeImage);
    std::vector<RGBQUAD> table(bpp <= 8 ? 1u << bpp : 0u);
    ASSERT_EQ(GetDIBits(screen_, b, 0, 2, rows, h, table, DIB_RGB_COLORS), 2);
    const HBITMAP back = CreateDIBitmap(screen_, h, CBM_INIT, rows, table, DIB_RGB_COLORS);
    ASSERT_TRUE(back);
    SelectObject(mem_, back);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        COLORREF want = image[y][x];
        // Two entries, black and white, the first colours of the bottom row
        // (a DIB's first); every other colour takes the nearer: red, green,
        // blue black (255^2 against 2 x 255^2), grey white (3 x 127^2 against
        // 3 x 128^2).
        if (bpp == 1) want = (want == 0xFFFFFF || want == 0x808080) ? 0xFFFFFF : 0;
        if (bpp == 16) want = image[y][x] == 0x808080 ? 0x848484 : image[y][x];  // 5 bits: 16 -> 0x84
        EXPECT_EQ(GetPixel(mem_, x, y), want) << x << "," << y;
      }
  }
}

TEST_F(Bitmaps, RowsShorterThanTheHeaderSaysAreRefused) {
  BITMAPINFOHEADER h;
  h.biWidth = 3;
  h.biHeight = 2;
  h.biBitCount = 24;
  std::vector<std::uint8_t> rows(23);  // two rows of 12 need 24
  SetLastError(0);
  EXPECT_FALSE(CreateDIBitmap(screen_, h, CBM_INIT, rows, {}, DIB_RGB_COLORS));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  rows.resize(24);
  EXPECT_TRUE(CreateDIBitmap(screen_, h, CBM_INIT, rows, {}, DIB_RGB_COLORS));
  h.biWidth = 0x40000000;  // rows of 3 GB
  EXPECT_FALSE(CreateDIBitmap(screen_, h, CBM_INIT, rows, {}, DIB_RGB_COLORS));
  h.biWidth = 3;
  h.biCompression = BI_RLE8;
  EXPECT_FALSE(CreateDIBitmap(screen_, h, CBM_INIT, rows, {}, DIB_RGB_COLORS));
}

TEST_F(Bitmaps, ADibSectionIsWrittenInPlace) {
  BITMAPINFOHEADER h;
  h.biWidth = 2;
  h.biHeight = -1;
  h.biBitCount = 32;
  std::uint8_t* bits = nullptr;
  const HBITMAP b = CreateDIBSection(screen_, h, DIB_RGB_COLORS, &bits);
  ASSERT_TRUE(b);
  ASSERT_NE(bits, nullptr);
  bits[4] = 0x30;  // second pixel: blue, green, red
  bits[5] = 0x20;
  bits[6] = 0x10;
  SelectObject(mem_, b);
  EXPECT_EQ(GetPixel(mem_, 0, 0), 0u);
  EXPECT_EQ(GetPixel(mem_, 1, 0), RGB(0x10, 0x20, 0x30));
  h.biHeight = 1;  // bottom-up: not writable in place
  EXPECT_FALSE(CreateDIBSection(screen_, h, DIB_RGB_COLORS, &bits));
  EXPECT_EQ(bits, nullptr);
}

TEST_F(Bitmaps, MonochromeBitmapsFromWordAlignedRows) {
  // 3 x 2: rows 101 and 010, each padded to two bytes.
  const std::vector<std::uint8_t> rows = {0xA0, 0x00, 0x40, 0x00};
  const HBITMAP b = CreateBitmap(3, 2, 1, 1, rows);
  ASSERT_TRUE(b);
  SelectObject(mem_, b);
  EXPECT_EQ(GetPixel(mem_, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(mem_, 1, 0), 0u);
  EXPECT_EQ(GetPixel(mem_, 1, 1), 0xFFFFFFu);
  EXPECT_FALSE(CreateBitmap(3, 2, 1, 1, std::vector<std::uint8_t>(3)));  // short
  EXPECT_FALSE(CreateBitmap(3, 2, 1, 8, {}));                          // no 8-bit device bitmaps
}

TEST_F(Bitmaps, TheScreenIsComposedOfTheWindows) {
  WNDCLASS c;
  c.lpszClassName = "Plain";
  c.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); };
  RegisterClassA(c);
  const HWND w = CreateWindowExA(0, "Plain", "W", WS_POPUP | WS_VISIBLE, 100, 50, 20, 10, {}, {});
  const HDC dc = GetDC(w);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, RECT{0, 0, 20, 10}, red);
  ReleaseDC(w, dc);
  const HBITMAP b = CreateCompatibleBitmap(screen_, 4, 1);
  SelectObject(mem_, b);
  EXPECT_TRUE(BitBlt(mem_, 0, 0, 4, 1, screen_, 98, 55, SRCCOPY));
  EXPECT_EQ(GetPixel(mem_, 1, 0), 0xFFFFFFu);  // the desktop
  EXPECT_EQ(GetPixel(mem_, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem_, 3, 0), RGB(255, 0, 0));
  DeleteObject(red);
}

TEST_F(Bitmaps, GlobalMemoryResourcesAndCursors) {
  const HGLOBAL g = GlobalAlloc(GHND, 4);
  ASSERT_TRUE(g);
  GlobalLock(g)[3] = 7;
  EXPECT_EQ(GlobalReAlloc(g, 8, 0), g);
  EXPECT_EQ(GlobalSize(g), 8u);
  EXPECT_EQ(GlobalLock(g)[3], 7);
  EXPECT_EQ(GlobalLock(g)[7], 0);
  EXPECT_FALSE(GlobalFree(g));
  EXPECT_EQ(GlobalLock(g), nullptr);  // a freed block is refused
  EXPECT_EQ(GlobalFree(g), g);

  // A 1 x 1 8-bit resource: header, two colours, one row of 4 bytes.
  BITMAPINFOHEADER h;
  h.biWidth = 1;
  h.biHeight = 1;
  h.biBitCount = 8;
  h.biClrUsed = 2;
  std::vector<std::uint8_t> dib(40 + 8 + 4, 0);
  write_info_header(h, dib.data());
  dib[44] = 0x10, dib[45] = 0x20, dib[46] = 0x30;  // colour 1: blue, green, red
  dib[48] = 1;
  add_bitmap_resource("Logo", 7, dib);
  EXPECT_NE(FindBitmapResource("LOGO", 0), nullptr);
  const HBITMAP b = LoadBitmapA(true, 7);
  ASSERT_TRUE(b);
  SelectObject(mem_, b);
  EXPECT_EQ(GetPixel(mem_, 0, 0), RGB(0x30, 0x20, 0x10));
  EXPECT_FALSE(LoadBitmapA(true, 8));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  EXPECT_EQ(LoadCursorA(false, "", IDC_WAIT).id, static_cast<std::uint32_t>(IDC_WAIT));
  EXPECT_FALSE(LoadCursorA(false, "", 100));
  EXPECT_FALSE(LoadCursorA(true, "HAND", 0));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
}  // namespace vk::win
