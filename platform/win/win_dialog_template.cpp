#include "platform/win/win_dialog_template.hpp"

namespace vk::win {

namespace {

std::size_t round4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }
std::size_t wide_size(std::string_view s) { return 2 * (s.size() + 1); }

}  // namespace

// ---- words ----------------------------------------------------------------

TemplateWriter::TemplateWriter(std::vector<std::uint8_t>& grow)
    : bytes_(grow), own_position_(grow.size()), position_(own_position_), excess_(own_excess_), fixed_(false) {}

TemplateWriter::TemplateWriter(std::vector<std::uint8_t>& fixed, std::size_t& position, std::size_t& excess)
    : bytes_(fixed), position_(position), excess_(excess), fixed_(true) {}

void TemplateWriter::u8(unsigned v) {
  const auto b = static_cast<std::uint8_t>(v & 0xFF);
  if (position_ < bytes_.size()) {
    bytes_[position_++] = b;
  } else if (fixed_) {
    ++excess_;
  } else {
    bytes_.push_back(b);
    ++position_;
  }
}

void TemplateWriter::u16(unsigned v) {
  u8(v);
  u8(v >> 8);
}

void TemplateWriter::u32(std::uint32_t v) {
  u16(static_cast<unsigned>(LOWORD(v)));
  u16(static_cast<unsigned>(HIWORD(v)));
}

void TemplateWriter::wide(std::string_view s) {
  for (char c : s) u16(static_cast<unsigned char>(c));
  u16(0);
}

void TemplateWriter::align4() {
  while (position_ % 4 != 0 && (!fixed_ || position_ < bytes_.size())) u8(0);
}

unsigned TemplateReader::u8() {
  if (!ok_ || pos_ + 1 > n_) {
    ok_ = false;
    return 0;
  }
  return b_[pos_++];
}

unsigned TemplateReader::u16() {
  if (!ok_ || pos_ + 2 > n_) {
    ok_ = false;
    return 0;
  }
  const unsigned v = b_[pos_] | (b_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

std::uint32_t TemplateReader::u32() {
  const unsigned lo = u16();
  const unsigned hi = u16();
  return MAKELONG(static_cast<int>(lo), static_cast<int>(hi));
}

std::string TemplateReader::wide() {
  std::string out;
  for (;;) {
    const unsigned c = u16();
    if (!ok_ || c == 0) return out;
    out += static_cast<char>(c < 256 ? c : '?');
  }
}

bool TemplateReader::name_or_ordinal(ATOM& ordinal, std::string& name) {
  const std::size_t at = pos_;
  const unsigned first = u16();
  if (first == 0) return false;
  if (first == 0xFFFF) {
    ordinal = static_cast<ATOM>(u16());
    return true;
  }
  pos_ = at;
  name = wide();
  return false;
}

// ---- the template ---------------------------------------------------------

void write_template_header(TemplateWriter& w, const DialogTemplate& t, std::size_t item_count) {
  w.u16(1);
  w.u16(0xFFFF);
  w.u32(0);  // help id
  w.u32(t.ex_style);
  w.u32(t.style);
  w.u16(static_cast<unsigned>(item_count));
  w.u16(static_cast<unsigned>(t.x));
  w.u16(static_cast<unsigned>(t.y));
  w.u16(static_cast<unsigned>(t.cx));
  w.u16(static_cast<unsigned>(t.cy));
  w.u16(0);  // no menu
  w.u16(0);  // the dialog class
  w.wide(t.title);
  if (t.style & DS_SETFONT) {
    w.u16(static_cast<unsigned>(t.point_size));
    w.u16(static_cast<unsigned>(t.weight));
    w.u8(t.italic ? 1 : 0);
    w.u8(0);  // character set
    w.wide(t.face);
  }
}

void write_template_item(TemplateWriter& w, const DialogItemTemplate& item) {
  w.align4();
  w.u32(0);  // help id
  w.u32(item.ex_style);
  w.u32(item.style);
  w.u16(static_cast<unsigned>(item.x));
  w.u16(static_cast<unsigned>(item.y));
  w.u16(static_cast<unsigned>(item.cx));
  w.u16(static_cast<unsigned>(item.cy));
  w.u32(item.id);
  if (item.class_atom != 0) {
    w.u16(0xFFFF);
    w.u16(item.class_atom);
  } else {
    w.wide(item.class_name);
  }
  w.wide(item.title);
  w.u16(0);  // no creation data
}

std::vector<std::uint8_t> dialog_template_bytes(const DialogTemplate& t) {
  std::vector<std::uint8_t> bytes;
  TemplateWriter w(bytes);
  write_template_header(w, t, t.items.size());
  for (const DialogItemTemplate& item : t.items) write_template_item(w, item);
  return bytes;
}

std::size_t template_header_size(const DialogTemplate& t) {
  std::size_t n = 26 + 2 + 2 + wide_size(t.title);
  if (t.style & DS_SETFONT) n += 6 + wide_size(t.face);
  return round4(n);
}

std::size_t template_item_size(const DialogItemTemplate& item) {
  const std::size_t cls = item.class_atom != 0 ? 4 : wide_size(item.class_name);
  return round4(24 + cls + wide_size(item.title) + 2);
}

bool read_dialog_template(const std::uint8_t* bytes, std::size_t size, DialogTemplate& t) {
  TemplateReader r(bytes, size);
  t = DialogTemplate{};
  if (r.u16() != 1 || r.u16() != 0xFFFF) return false;
  r.u32();  // help id
  t.ex_style = r.u32();
  t.style = r.u32();
  const unsigned count = r.u16();
  t.x = r.s16();
  t.y = r.s16();
  t.cx = r.s16();
  t.cy = r.s16();
  ATOM menu = 0, cls = 0;
  std::string menu_name, class_name;
  r.name_or_ordinal(menu, menu_name);
  r.name_or_ordinal(cls, class_name);
  t.title = r.wide();
  if (t.style & DS_SETFONT) {
    t.has_font = true;
    t.point_size = static_cast<int>(r.u16());
    t.weight = static_cast<int>(r.u16());
    t.italic = r.u8() != 0;
    r.u8();  // character set
    t.face = r.wide();
  }
  for (unsigned i = 0; i < count && r.ok(); ++i) {
    r.align4();
    DialogItemTemplate item;
    r.u32();  // help id
    item.ex_style = r.u32();
    item.style = r.u32();
    item.x = r.s16();
    item.y = r.s16();
    item.cx = r.s16();
    item.cy = r.s16();
    item.id = r.u32();
    r.name_or_ordinal(item.class_atom, item.class_name);
    ATOM title_ordinal = 0;
    r.name_or_ordinal(title_ordinal, item.title);
    const unsigned extra = r.u16();
    for (unsigned k = 0; k < extra; ++k) r.u8();
    if (r.ok()) t.items.push_back(std::move(item));
  }
  return r.ok();
}

}  // namespace vk::win
