// Lines and rectangles whose ends lie far off the target, up to the ends
// of int: only the visible pixels are walked, and they are the pixels the
// whole walk gives.  Lines near enough for the plain walk (every pixel, in
// int) are compared with a copy of it; far-off ones with a short line on
// the same path, whose pixels that comparison vouches for.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::win {
namespace {

constexpr int kW = 400, kH = 200;
constexpr COLORREF kWhite = 0xFFFFFF, kPen = 0x0000FF, kBack = 0x00FF00;

using Picture = std::vector<COLORREF>;

class FarLines : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_platform();
    dc = CreateCompatibleDC({});
    BITMAPINFOHEADER h;
    h.biWidth = kW;
    h.biHeight = -kH;
    h.biBitCount = 32;
    bitmap = CreateDIBSection(dc, h, DIB_RGB_COLORS, &bits);
    SelectObject(dc, bitmap);
    SetBkColor(dc, kBack);
    clear();
  }
  void TearDown() override { reset_platform(); }
  void clear() { FillRect(dc, RECT{0, 0, kW, kH}, GetStockObject(WHITE_BRUSH)); }
  Picture picture() const {
    Picture p(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
      const std::uint8_t* q = bits + 4 * i;  // blue, green, red
      p[static_cast<std::size_t>(i)] = q[2] | (q[1] << 8) | (q[0] << 16);
    }
    return p;
  }
  // The line drawn from a clear bitmap with a pen of the style.
  Picture line(int style, int x0, int y0, int x1, int y1) {
    clear();
    const HPEN pen = CreatePen(style, 1, kPen);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
    return picture();
  }
  HDC dc;
  HBITMAP bitmap;
  std::uint8_t* bits = nullptr;
};

int count(const Picture& p, COLORREF c) {
  int n = 0;
  for (COLORREF v : p) n += v == c;
  return n;
}

int differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The dash patterns of the cosmetic pens, pixels on and off.
std::vector<int> pattern_of(int style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// The walk as it was before lines were clipped: every pixel from the start,
// in int, so only for ends near enough that nothing overflows.  Opaque
// background mode: the gaps of a dashed pen take the background colour.
Picture plain_walk(int style, int x0, int y0, int x1, int y1) {
  Picture p(kW * kH, kWhite);
  const std::vector<int> pattern = pattern_of(style);
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int step = 0;
  while (!(x0 == x1 && y0 == y1)) {
    bool on = true;
    if (!pattern.empty()) {
      int period = 0;
      for (int v : pattern) period += v;
      int k = step % period, i = 0;
      while (k >= pattern[i]) { k -= pattern[i]; ++i; }
      on = (i % 2) == 0;
    }
    if (x0 >= 0 && x0 < kW && y0 >= 0 && y0 < kH) p[static_cast<std::size_t>(y0 * kW + x0)] = on ? kPen : kBack;
    ++step;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  return p;
}

const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};

struct Line {
  int x0, y0, x1, y1;
};

// Every direction and slope, ties of the error term, lines along the
// edges, lines that only touch a corner, lines that miss the bitmap.
const Line kChosen[] = {
    {10, 10, 390, 10},    {390, 10, 10, 10},     {5, 0, 5, 199},        {5, 199, 5, 0},       {0, 0, 399, 199},
    {399, 199, 0, 0},     {0, 199, 399, 0},      {399, 0, 0, 199},      {0, 0, 200, 200},     {-50, -50, 450, 450},
    {-300, 100, 700, 101}, {700, 101, -300, 100}, {100, -300, 101, 500}, {101, 500, 100, -300}, {-1, -1, 1, 1},
    {-5, 3, 3, -5},       {-1000, 0, 1000, 1},   {-1000, 1, 1000, 0},   {399, -1, 401, 1},    {-400, 250, 800, -50},
    {0, 0, 0, 0},         {3, 4, 4, 4},          {-10, -10, -20, -40},  {410, 100, 2000, 100}, {0, 200, 399, 200},
    {-2, 0, 2, 3},        {2, 3, -2, 0},         {-1500, -700, 1900, 900}, {1900, 900, -1500, -700},
};

TEST_F(FarLines, ChosenLinesKeepThePixelsOfTheWholeWalk) {
  for (int style : kStyles)
    for (const Line& l : kChosen)
      ASSERT_EQ(line(style, l.x0, l.y0, l.x1, l.y1), plain_walk(style, l.x0, l.y0, l.x1, l.y1))
          << "style " << style << ": " << l.x0 << ' ' << l.y0 << " to " << l.x1 << ' ' << l.y1;
}

TEST_F(FarLines, LinesModeratelyOffTheTargetKeepThePixelsOfTheWholeWalk) {
  std::mt19937 random(37);
  std::uniform_int_distribution<int> x(-3000, 3400), y(-3000, 3200), style(0, 4);
  for (int i = 0; i < 250; ++i) {
    const Line l{x(random), y(random), x(random), y(random)};
    const int s = kStyles[style(random)];
    ASSERT_EQ(line(s, l.x0, l.y0, l.x1, l.y1), plain_walk(s, l.x0, l.y0, l.x1, l.y1))
        << "style " << s << ": " << l.x0 << ' ' << l.y0 << " to " << l.x1 << ' ' << l.y1;
  }
}

// A line P - N v to P + N v has the same pixels for every N (the minor
// axis at a major coordinate depends only on P and v), and a dashed one the
// same dashes where the two starts lie a whole number of periods (24)
// apart along the major axis; the short line shows what the far one must.
struct FarCase {
  const char* name;
  int style;
  Line far, near;
};
constexpr int kBig = 1000000000;
const FarCase kFar[] = {
    {"a row from -1e9", PS_SOLID, {-kBig, 5, 60, 5}, {-10, 5, 60, 5}},
    {"a row through the bitmap", PS_SOLID, {-kBig, 7, kBig, 7}, {-10, 7, 410, 7}},
    {"a column from -1e9 to 1e9", PS_SOLID, {33, -kBig, 33, kBig}, {33, -10, 33, 210}},
    {"a row from INT_MIN to INT_MAX", PS_SOLID, {INT_MIN, 9, INT_MAX, 9}, {-10, 9, 410, 9}},
    {"a row from INT_MAX to INT_MIN", PS_SOLID, {INT_MAX, 9, INT_MIN, 9}, {410, 9, -10, 9}},
    {"a column from INT_MAX to INT_MIN", PS_SOLID, {17, INT_MAX, 17, INT_MIN}, {17, 210, 17, -10}},
    {"the diagonal of int", PS_SOLID, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-10, -10, 250, 250}},
    {"the diagonal back", PS_SOLID, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {250, 250, -10, -10}},
    {"an anti-diagonal far both ways", PS_SOLID, {INT_MAX, 150 - INT_MAX, 150 - INT_MAX + 1000, INT_MAX - 1000},
     {250, -100, -100, 250}},
    {"slope 1/2 about (200, 100)", PS_SOLID, {200 - 2 * kBig, 100 - kBig, 200 + 2 * kBig, 100 + kBig},
     {200 - 2 * 300, 100 - 300, 200 + 2 * 300, 100 + 300}},
    {"slope -3/7 about (100, 50)", PS_SOLID, {100 + 7 * 300000000, 50 - 3 * 300000000, 100 - 7 * 300000000, 50 + 3 * 300000000},
     {100 + 7 * 100, 50 - 3 * 100, 100 - 7 * 100, 50 + 3 * 100}},
    {"slope 5/2 about (300, 60)", PS_SOLID, {300 - 2 * 400000000, 60 - 5 * 400000000, 300 + 2 * 400000000, 60 + 5 * 400000000},
     {300 - 2 * 100, 60 - 5 * 100, 300 + 2 * 100, 60 + 5 * 100}},
    {"slope 1/1000 about (0, 0)", PS_SOLID, {-1000 * 2000000, -2000000, 1000 * 2000000, 2000000}, {-1000, -1, 1000, 1}},
    // The starts 24 x 83333333 apart.
    {"dashes of a row from -2e9", PS_DASH, {-2 * kBig - 2, 40, 400, 40}, {-10, 40, 400, 40}},
    // Starts P - N v and ends P + 10 v for v = (3, 1), the two N 8 x 8e7 apart.
    {"dash-dots of slope 1/3", PS_DASHDOT, {200 - 3 * 640000240, 100 - 640000240, 230, 110},
     {200 - 3 * 240, 100 - 240, 230, 110}},
    {"dots of a column up from INT_MAX", PS_DOT, {50, INT_MAX, 50, -5}, {50, INT_MAX - 6 * (INT_MAX / 6 - 40), 50, -5}},
};

TEST_F(FarLines, FarOffLinesDrawTheVisiblePixelsOfTheirPath) {
  for (const FarCase& c : kFar) {
    const Picture want = line(c.style, c.near.x0, c.near.y0, c.near.x1, c.near.y1);
    EXPECT_EQ(want, plain_walk(c.style, c.near.x0, c.near.y0, c.near.x1, c.near.y1)) << c.name;
    EXPECT_GT(count(want, kPen), 0) << c.name;
    EXPECT_EQ(line(c.style, c.far.x0, c.far.y0, c.far.x1, c.far.y1), want) << c.name;
  }
}

// Whatever the ends, a line far off the bitmap draws nothing there.
TEST_F(FarLines, LinesThatMissTheBitmapDrawNothing) {
  const Line missing[] = {{INT_MIN, INT_MIN, INT_MIN, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MIN},
                          {INT_MIN, -1, INT_MAX, -1},          {INT_MIN, INT_MAX, INT_MAX, INT_MAX - 1},
                          {-kBig, kBig, kBig, kBig + 1},       {INT_MIN, 0, -1, 0},
                          {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX, INT_MAX, INT_MIN}};
  for (const Line& l : missing) {
    const Picture p = line(PS_SOLID, l.x0, l.y0, l.x1, l.y1);
    EXPECT_EQ(count(p, kWhite), kW * kH) << l.x0 << ' ' << l.y0 << " to " << l.x1 << ' ' << l.y1;
  }
}

// Rectangles (pen, brush, pen only, brush only), frames and fills whose
// sides lie far off draw what the same figure cut near the bitmap draws.
TEST_F(FarLines, FarOffRectanglesDrawTheirVisiblePixels) {
  struct Rect {
    const char* name;
    int pen, brush;  // stock objects
    RECT far, near;
  };
  const Rect cases[] = {
      {"left side at -1e9", BLACK_PEN, GRAY_BRUSH, {-kBig, 5, 60, 40}, {-10, 5, 60, 40}},
      {"the whole of int", BLACK_PEN, GRAY_BRUSH, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-10, -10, 410, 210}},
      {"the whole of int, no pen", NULL_PEN, GRAY_BRUSH, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-10, -10, 410, 210}},
      {"all of int below a top edge, no brush", BLACK_PEN, NULL_BRUSH, {INT_MIN, 3, INT_MAX, INT_MAX}, {-10, 3, 410, 210}},
      {"reaching down and right", BLACK_PEN, GRAY_BRUSH, {100, 50, INT_MAX, INT_MAX}, {100, 50, 500, 300}},
      {"turned round", BLACK_PEN, DKGRAY_BRUSH, {INT_MAX, 150, 30, INT_MIN}, {30, -20, 420, 150}},
      {"right edge on the bitmap", BLACK_PEN, NULL_BRUSH, {INT_MIN, 20, 300, kBig}, {-5, 20, 300, 300}},
  };
  for (const Rect& c : cases) {
    SelectObject(dc, GetStockObject(c.pen));
    SelectObject(dc, GetStockObject(c.brush));
    clear();
    Rectangle(dc, c.near.left, c.near.top, c.near.right, c.near.bottom);
    const Picture want = picture();
    EXPECT_LT(count(want, kWhite), kW * kH) << c.name;
    clear();
    Rectangle(dc, c.far.left, c.far.top, c.far.right, c.far.bottom);
    EXPECT_EQ(picture(), want) << c.name;
  }
  const HBRUSH grey = GetStockObject(GRAY_BRUSH);
  const RECT fills[][2] = {{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-1, -1, 401, 201}},
                           {{INT_MIN, 10, 20, INT_MAX}, {-1, 10, 20, 201}},
                           {{-kBig, -kBig, kBig, 30}, {-1, -1, 401, 30}}};
  for (const auto& f : fills) {
    clear();
    FillRect(dc, f[1], grey);
    FrameRect(dc, f[1], GetStockObject(BLACK_BRUSH));
    const Picture want = picture();
    clear();
    FillRect(dc, f[0], grey);
    FrameRect(dc, f[0], GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(picture(), want);
  }
}

// Filled polygons and wide pens are drawn over cairo, whose fixed-point
// coordinates wrap round beyond 2^23: a figure reaching that far draws the
// pixels of its twin cut near the bitmap, on the same lines.
TEST_F(FarLines, FarOffPolygonsAndWidePensDrawTheirVisiblePixels) {
  struct Figure {
    const char* name;
    std::vector<POINT> far, near;
  };
  const Figure figures[] = {
      {"a band from -1e9", {{-kBig, 5}, {60, 5}, {60, 40}, {-kBig, 40}}, {{-10, 5}, {60, 5}, {60, 40}, {-10, 40}}},
      {"all of int", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
       {{-10, -10}, {410, -10}, {410, 210}, {-10, 210}}},
      // Two edges of slope 1/2 from (300, 150) and (300, 20) out to -2e9.
      {"a band on slope 1/2", {{300, 150}, {300 - 2 * kBig, 150 - kBig}, {300 - 2 * kBig, 20 - kBig}, {300, 20}},
       {{300, 150}, {300 - 2 * 400, 150 - 400}, {300 - 2 * 400, 20 - 400}, {300, 20}}},
      {"a diagonal triangle", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
       {{-300, -300}, {500, 500}, {-300, 500}}},
      // Two lines through (200, 100) along (4, 1) and (4, -1), crossed.
      {"a bow tie of far lines",
       {{200 - 4 * 400000000, 100 - 400000000}, {200 + 4 * 400000000, 100 + 400000000},
        {200 + 4 * 400000000, 100 - 400000000}, {200 - 4 * 400000000, 100 + 400000000}},
       {{200 - 4 * 100, 100 - 100}, {200 + 4 * 100, 100 + 100}, {200 + 4 * 100, 100 - 100}, {200 - 4 * 100, 100 + 100}}},
  };
  const int widths[] = {1, 3, 8};
  for (const Figure& f : figures)
    for (int width : widths)
      for (int rop : {R2_COPYPEN, R2_NOT}) {
        const HPEN pen = CreatePen(PS_SOLID, width, 0);
        SelectObject(dc, pen);
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        SetROP2(dc, rop);
        auto draw = [&](const std::vector<POINT>& pts) {
          clear();
          Polygon(dc, pts.data(), static_cast<int>(pts.size()));
          Polyline(dc, pts.data(), static_cast<int>(pts.size()));
          return picture();
        };
        const Picture want = draw(f.near);
        EXPECT_LT(count(want, kWhite), kW * kH) << f.name;
        EXPECT_EQ(differing(draw(f.far), want), 0) << f.name << ", pen " << width << ", mix " << rop;
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
      }
}

// A picture file with far-off coordinates plays like its near twin.
TEST_F(FarLines, AFarOffPictureFilePlaysItsVisiblePixels) {
  vk::test::TempDir dir;
  // A frame of 400 x 200 mm on a device of one pixel a millimetre,
  // played onto 400 x 200 pixels: each coordinate stays as it is.
  const std::string head = "VESKARO-METAFILE 1 0 0 40000 20000 400 200 400 200 \"t\" \"\"\n";
  auto play = [&](const std::string& name, const std::string& body) {
    dir.write(name, head + body);
    const HENHMETAFILE m = GetEnhMetaFileA((dir.path() / name).string());
    EXPECT_TRUE(m) << name;
    clear();
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(PlayEnhMetaFile(dc, m, RECT{0, 0, kW, kH})) << name;
    DeleteEnhMetaFile(m);
    return picture();
  };
  const Picture near = play("near.emf", "MoveToEx 30 100\nLineTo -10 5\nRectangle -10 50 60 90\n");
  EXPECT_LT(count(near, kWhite), kW * kH);
  // (30, 100) + 2e7 x (-40, -95): the near line's path, 2e7 times as long.
  EXPECT_EQ(play("far.emf", "MoveToEx 30 100\nLineTo -799999970 -1899999900\nRectangle -1000000000 50 60 90\n"),
            near);
  EXPECT_EQ(play("row.emf", "MoveToEx 2147483647 7\nLineTo -2147483648 7\n"),
            play("row2.emf", "MoveToEx 410 7\nLineTo -10 7\n"));
}

}  // namespace
}  // namespace vk::win
