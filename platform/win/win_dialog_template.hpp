// The in-memory dialog template (the extended layout: little-endian words,
// 16-bit wide strings, every item on a 4-byte boundary) and the one codec
// that writes and reads it.  The dialog manager reads templates, the common
// dialogs and the toolkit write them, the toolkit's self-diagnose dump
// walks them word by word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win {

constexpr DWORD DS_SETFONT = 0x40;

// The parts of a template.
struct DialogItemTemplate {
  DWORD style = 0, ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  ATOM class_atom = 0;   // 0x80 button ... 0x85 combo box; 0: by name
  std::string class_name;
  std::string title;
};
struct DialogTemplate {
  DWORD style = 0, ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string title;
  // Written and read only with DS_SETFONT in the style.
  bool has_font = false;
  int point_size = 0, weight = 0;
  bool italic = false;
  std::string face;
  std::vector<DialogItemTemplate> items;
};

// ---- words ----------------------------------------------------------------

// Writes a template's words into bytes.  A growing writer appends every
// write; a fixed one writes from `position` and keeps the buffer's size,
// counting in `excess` each byte that would have passed its end.
class TemplateWriter {
 public:
  explicit TemplateWriter(std::vector<std::uint8_t>& grow);
  TemplateWriter(std::vector<std::uint8_t>& fixed, std::size_t& position, std::size_t& excess);
  void u8(unsigned v);
  void u16(unsigned v);
  void u32(std::uint32_t v);
  // Each character one 16-bit unit, then a zero unit.
  void wide(std::string_view s);
  // Zeros up to the next 4-byte boundary (never past a fixed buffer's end).
  void align4();

 private:
  std::vector<std::uint8_t>& bytes_;
  std::size_t own_position_ = 0, own_excess_ = 0;
  std::size_t& position_;
  std::size_t& excess_;
  bool fixed_;
};

// Reads a template's words with every read checked against its end: a read
// past it gives 0 and marks the reader failed, so nothing beyond the bytes
// is ever read.
class TemplateReader {
 public:
  TemplateReader(const std::uint8_t* bytes, std::size_t size) : b_(bytes), n_(size) {}
  bool ok() const { return ok_; }
  // Failed, or nothing left to read.
  bool ended() const { return !ok_ || pos_ >= n_; }
  std::size_t position() const { return pos_; }
  unsigned u8();
  unsigned u16();
  int s16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32();
  // A zero-ended wide string, each unit one character (above 255 '?').
  std::string wide();
  // Nothing (a zero unit), an ordinal (0xFFFF and its number) or a wide
  // string; true when it was an ordinal.
  bool name_or_ordinal(ATOM& ordinal, std::string& name);
  void align4() { pos_ = (pos_ + 3) & ~static_cast<std::size_t>(3); }

 private:
  const std::uint8_t* b_;
  std::size_t n_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// ---- the template ---------------------------------------------------------

// The header, announcing item_count items (its font with DS_SETFONT).
void write_template_header(TemplateWriter& w, const DialogTemplate& header, std::size_t item_count);
// One item entry, started on a 4-byte boundary.
void write_template_item(TemplateWriter& w, const DialogItemTemplate& item);
// The whole template: the header and every item.
std::vector<std::uint8_t> dialog_template_bytes(const DialogTemplate& t);
// The bytes the header and an item entry take, each rounded up to 4.
std::size_t template_header_size(const DialogTemplate& header);
std::size_t template_item_size(const DialogItemTemplate& item);
// Reads a template of `size` bytes; false for one that is cut short or
// malformed (nothing past the end is ever read).
bool read_dialog_template(const std::uint8_t* bytes, std::size_t size, DialogTemplate& out);

}  // namespace vk::win
