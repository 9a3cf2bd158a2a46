// The dialog-template dump of the self-diagnose file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::ts {

namespace {

// Reads the template's little-endian words; past its end every read gives 0
// and marks the reader, so a short template never reads beyond its bytes.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : b_(bytes) {}
  std::uint16_t word() {
    if (p_ + 2 > b_.size()) { short_ = true; p_ = b_.size(); return 0; }
    const auto v = static_cast<std::uint16_t>(b_[p_] | (b_[p_ + 1] << 8));
    p_ += 2;
    return v;
  }
  std::uint32_t dword() {
    const std::uint32_t lo = word();
    return lo | (static_cast<std::uint32_t>(word()) << 16);
  }
  std::uint8_t byte() {
    if (p_ + 1 > b_.size()) { short_ = true; return 0; }
    return b_[p_++];
  }
  // A zero-ended 16-bit text, characters above 255 as '?', at most limit bytes kept.
  std::string text(std::size_t limit = 256) {
    std::string out;
    for (std::uint16_t c = word(); c != 0 && !short_; c = word())
      if (out.size() < limit) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
  }
  // A text or an ordinal (0xFFFF then the number, shown as 0x%4.4x).
  std::string text_or_ordinal() {
    if (p_ + 2 <= b_.size() && b_[p_] == 0xFF && b_[p_ + 1] == 0xFF) {
      word();
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%4.4x", word());
      return buf;
    }
    return text();
  }
  void align4() { p_ = std::min(b_.size(), (p_ + 3) & ~std::size_t{3}); }
  std::size_t position() const { return p_; }
  bool ended() const { return short_ || p_ >= b_.size(); }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t p_ = 0;
  bool short_ = false;
};

}  // namespace

void DisplayDialog(std::span<const std::uint8_t> dialog_template, int expected_count) {
  if (!EnsureSelfDiagnoseHandle()) return;
  Reader r(dialog_template);
  r.word();   // version 1
  r.word();   // signature 0xFFFF
  r.dword();  // help id
  r.dword();  // extended style
  const std::uint32_t style = r.dword();
  const int count = r.word();
  const auto x = static_cast<std::int16_t>(r.word()), y = static_cast<std::int16_t>(r.word());
  const auto w = static_cast<std::int16_t>(r.word()), h = static_cast<std::int16_t>(r.word());
  r.text_or_ordinal();  // menu
  r.text_or_ordinal();  // class
  const std::string title = r.text();
  char line[1024];
  std::snprintf(line, sizeof line, "Title: %s, Style: %8x, Items: %d, X: %d, Y: %d, Width: %d, Height: %d\r\n",
                title.c_str(), style, count, x, y, w, h);
  std::string out = line;
  if (style & 0x40) {
    const int points = r.word(), weight = r.word(), italic = r.byte();
    r.byte();  // character set
    const std::string face = r.text();
    std::snprintf(line, sizeof line, "Font - Points: %d, Weight: %d, Italic: %d, Name: %s\r\n", points, weight, italic,
                  face.c_str());
    out += line;
  }
  append_self_diagnose(out);
  if (count != expected_count) TESSELERROR1("DisplayDialog: number of items disagree", count - expected_count);
  for (int i = 0; i < count; ++i) {
    r.align4();
    if (r.ended()) break;
    const std::size_t offset = r.position();
    r.dword();  // help id
    r.dword();  // extended style
    const std::uint32_t item_style = r.dword();
    const auto ix = static_cast<std::int16_t>(r.word()), iy = static_cast<std::int16_t>(r.word());
    const auto iw = static_cast<std::int16_t>(r.word()), ih = static_cast<std::int16_t>(r.word());
    const auto id = static_cast<std::int32_t>(r.dword());
    const std::string cls = r.text_or_ordinal();
    const std::string caption = r.text_or_ordinal();
    const int extra = r.word();
    for (int k = 0; k < extra; ++k) r.byte();
    std::snprintf(line, sizeof line,
                  "%4.4x: Item %d Title: %s, Style: %8x, ID: %d, X: %d, Y: %d, Width: %d, Height: %d, Class: %s\r\n",
                  static_cast<unsigned>(offset), i, caption.c_str(), item_style, id, ix, iy, iw, ih, cls.c_str());
    append_self_diagnose(line);
  }
}

}  // namespace vk::ts
