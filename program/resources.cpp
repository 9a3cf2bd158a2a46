/*
 * Paints six small pictures in memory and registers them by name as bitmap resources. Each picture
 * function builds a Canvas, layers shapes on it in painting order, so later shapes cover earlier
 * ones, and returns it by value. The round and slanted shapes are built from discs, and all
 * drawing ends in one clipped pixel write. dib() then turns the finished pixels into the byte
 * layout that the registration call is given.
 */
#include "program/resources.hpp"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk {
namespace {

using Colour = std::uint32_t;  // 0xRRGGBB

constexpr Colour kWhite = 0xFFFFFF, kBlack = 0x000000, kNavy = 0x1F3A78, kSky = 0xD6E4F5, kGrey = 0x808080,
                 kConcrete = 0xB8B4AC, kSoil = 0x9C7A4C, kGreen = 0x1E8C32, kYellow = 0xF2C230,
                 kDarkYellow = 0xB8901C, kRed = 0xC8281E, kBlue = 0x2860C8, kFace = 0xD4D0C8;

// A picture of w x h pixels, drawn on with a few shapes and written as a
// packed DIB (24 bits, rows bottom-up).
class Canvas {
 public:
  Canvas(int w, int h, Colour background) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), background) {}

  void set(int x, int y, Colour c) {
    // Clipping happens here for every shape, so callers may run past the edges; without it an x of
    // w_ would land on the next row.
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y * w_ + x)] = c;
  }
  // x1 and y1 are exclusive: fill(6, 3, 22, 25) covers columns 6 to 21 and rows 3 to 24.
  void fill(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, Colour c) {
    fill(x0, y0, x1, y0 + 1, c);
    fill(x0, y1 - 1, x1, y1, c);
    fill(x0, y0, x0 + 1, y1, c);
    fill(x1 - 1, y0, x1, y1, c);
  }
  // A line of the given width.
  void line(double x0, double y0, double x1, double y1, double width, Colour c) {
    // Discs are stamped at most half a pixel apart. The + 1 keeps steps above zero, so a segment
    // of no length does not divide by zero. The red cross's stroke from (7, 7) to (21, 21) is 19.8
    // long, giving 41 steps and 42 discs.
    const int steps = static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0) * 2)) + 1;
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
  }
  void disc(double cx, double cy, double r, Colour c) {
    // The box is widened by a pixel each way; the test on pixel centres then decides which are
    // painted.
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) set(x, y, c);
  }
  // An arc from angle a0 to a1 (degrees, 0 east, counter-clockwise).
  void arc(double cx, double cy, double r, double a0, double a1, double width, Colour c) {
    // Two degrees at radius 8 is about 0.28 pixel between stamps. An a0 above a1 draws nothing.
    for (double a = a0; a <= a1; a += 2.0) {
      const double t = a * M_PI / 180.0;
      // The sine is subtracted because y grows downward on the canvas.
      disc(cx + r * std::cos(t), cy - r * std::sin(t), width / 2, c);
    }
  }
  // Block letters of a 5 x 7 grid, each cell `cell` pixels.
  void text(int x, int y, std::string_view s, int cell, Colour c) {
    for (char ch : s) {
      const char* const* g = glyph(ch);
      for (int row = 0; g != nullptr && row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g[row][col] == '#') fill(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, c);
      // The advance is five cells and a gap, also for a character without a glyph, which leaves a
      // blank. "VESKARO" at 6 pixels a cell takes 7 x 36 = 252 pixels, so from x = 140 it stays
      // inside the 400.
      x += 6 * cell;
    }
  }

  std::vector<std::uint8_t> dib() const {
    // DIB rows are padded to a multiple of four bytes: a width of 29 needs 87 bytes and gets 88.
    const int stride = (w_ * 3 + 3) & ~3;
    // Header fields not set below stay zero, which means uncompressed; the padding bytes are zero
    // too.
    std::vector<std::uint8_t> out(40 + static_cast<std::size_t>(stride * h_), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(w_));
    put32(8, static_cast<std::uint32_t>(h_));
    out[12] = 1;   // planes
    out[14] = 24;  // bits per pixel
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Colour c = px_[static_cast<std::size_t>(y * w_ + x)];
        // The top canvas row goes last, as a positive height in the header requires.
        const std::size_t at = 40 + static_cast<std::size_t>((h_ - 1 - y) * stride + x * 3);
        // Bytes go out blue, green, red: 0xC8281E is stored as 1E, 28, C8.
        out[at] = static_cast<std::uint8_t>(c);
        out[at + 1] = static_cast<std::uint8_t>(c >> 8);
        out[at + 2] = static_cast<std::uint8_t>(c >> 16);
      }
    return out;
  }

 private:
  static const char* const* glyph(char ch) {
    static const char* const V[] = {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."};
    static const char* const E[] = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const char* const S[] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    static const char* const K[] = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
    static const char* const A[] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const char* const R[] = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const char* const O[] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const char* const I[] = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};
    // Case matters: only the capitals listed and a small i have shapes.
    switch (ch) {
      case 'V': return V;
      case 'E': return E;
      case 'S': return S;
      case 'K': return K;
      case 'A': return A;
      case 'R': return R;
      case 'O': return O;
      case 'i': return I;
      default: return nullptr;
    }
  }

  int w_, h_;
  // Row by row from the top, always w_ * h_ entries.
  std::vector<Colour> px_;
};

// The logo: a crown unit under fill beside the program's name.
Canvas logo() {
  Canvas c(400, 90, kSky);
  c.fill(0, 0, 120, 90, kSoil);
  c.fill(12, 26, 108, 80, kConcrete);  // the unit
  c.fill(28, 40, 92, 80, kSky);        // its opening
  c.fill(0, 80, 120, 90, kGrey);       // the bedding
  // The frames end at 81, so their bottom edge lies on row 80, over the bedding's first row.
  c.frame(12, 26, 108, 81, kBlack);
  c.frame(28, 40, 92, 81, kBlack);
  c.text(140, 24, "VESKARO", 6, kNavy);
  c.frame(0, 0, 400, 90, kNavy);
  return c;
}

// A blank sheet with its corner folded: a new job.
Canvas new_job() {
  Canvas c(28, 28, kFace);
  c.fill(6, 3, 22, 25, kWhite);
  c.frame(6, 3, 22, 25, kBlack);
  // Must follow the frame, since it wipes out the frame's corner before the fold is drawn.
  c.fill(17, 3, 22, 8, kFace);
  c.line(17, 3, 21.5, 7.5, 1, kBlack);
  c.line(17, 3, 17, 8, 1, kBlack);
  c.line(17, 7.5, 21.5, 7.5, 1, kBlack);
  for (int y = 11; y <= 20; y += 3) c.line(9, y, 18, y, 1, kGrey);
  return c;
}

// A turning arrow: the last job again.
Canvas reload() {
  Canvas c(28, 28, kFace);
  c.arc(14, 14, 8, 40, 330, 3, kGreen);
  c.line(19.5, 5.5, 21.5, 11.5, 3, kGreen);
  c.line(21.5, 11.5, 15.5, 11.5, 3, kGreen);
  return c;
}

// A folder: a job file.
Canvas folder() {
  Canvas c(28, 28, kFace);
  c.fill(3, 7, 13, 11, kDarkYellow);
  c.fill(3, 10, 25, 23, kYellow);
  c.frame(3, 10, 25, 23, kDarkYellow);
  return c;
}

// A red cross: leaving the program.
Canvas exit_mark() {
  Canvas c(28, 28, kFace);
  c.line(7, 7, 21, 21, 4, kRed);
  c.line(21, 7, 7, 21, 4, kRed);
  return c;
}

// An "i" in a blue disc: about the program.
Canvas about() {
  Canvas c(28, 28, kFace);
  c.disc(14, 14, 11, kBlue);
  c.text(9, 7, "i", 2, kWhite);
  return c;
}

}  // namespace

void add_program_resources() {
  // "veslogo" stands for the whole set, being registered along with the others.
  if (win::FindBitmapResource("veslogo", 0) != nullptr) return;
  win::add_bitmap_resource("veslogo", 0, logo().dib());
  win::add_bitmap_resource("newjoblge", 0, new_job().dib());
  win::add_bitmap_resource("exitlge", 0, reload().dib());
  win::add_bitmap_resource("openfolder", 0, folder().dib());
  win::add_bitmap_resource("button3", 0, exit_mark().dib());
  win::add_bitmap_resource("onhelp", 0, about().dib());
}

}  // namespace vk
