// The dialog-template dump of the self-diagnose file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/win/win_dialog_template.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::ts {

namespace {

using vk::win::TemplateReader;

// A zero-ended text, at most 256 characters kept.
std::string text(TemplateReader& r) { return r.wide().substr(0, 256); }

// A text or an ordinal (shown as 0x%4.4x).
std::string text_or_ordinal(TemplateReader& r) {
  vk::win::ATOM ordinal = 0;
  std::string name;
  if (!r.name_or_ordinal(ordinal, name)) return name.substr(0, 256);
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%4.4x", static_cast<unsigned>(ordinal));
  return buf;
}

}  // namespace

void DisplayDialog(std::span<const std::uint8_t> dialog_template, int expected_count) {
  if (!EnsureSelfDiagnoseHandle()) return;
  // A short template reads as zeros past its end, never beyond it.
  TemplateReader r(dialog_template.data(), dialog_template.size());
  r.u16();  // version 1
  r.u16();   // signature 0xFFFF
  r.u32();  // help id
  r.u32();  // extended style
  const std::uint32_t style = r.u32();
  const int count = r.u16();
  const auto x = static_cast<std::int16_t>(r.u16()), y = static_cast<std::int16_t>(r.u16());
  const auto w = static_cast<std::int16_t>(r.u16()), h = static_cast<std::int16_t>(r.u16());
  text_or_ordinal(r);  // menu
  text_or_ordinal(r);  // class
  const std::string title = text(r);
  char line[1024];
  std::snprintf(line, sizeof line, "Title: %s, Style: %8x, Items: %d, X: %d, Y: %d, Width: %d, Height: %d\r\n",
                title.c_str(), style, count, x, y, w, h);
  std::string out = line;
  if (style & 0x40) {
    const int points = r.u16(), weight = r.u16(), italic = r.u8();
    r.u8();  // character set
    const std::string face = text(r);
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
    r.u32();  // help id
    r.u32();  // extended style
    const std::uint32_t item_style = r.u32();
    const auto ix = static_cast<std::int16_t>(r.u16()), iy = static_cast<std::int16_t>(r.u16());
    const auto iw = static_cast<std::int16_t>(r.u16()), ih = static_cast<std::int16_t>(r.u16());
    const auto id = static_cast<std::int32_t>(r.u32());
    const std::string cls = text_or_ordinal(r);
    const std::string caption = text_or_ordinal(r);
    const int extra = r.u16();
    for (int k = 0; k < extra; ++k) r.u8();
    std::snprintf(line, sizeof line,
                  "%4.4x: Item %d Title: %s, Style: %8x, ID: %d, X: %d, Y: %d, Width: %d, Height: %d, Class: %s\r\n",
                  static_cast<unsigned>(offset), i, caption.c_str(), item_style, id, ix, iy, iw, ih, cls.c_str());
    append_self_diagnose(line);
  }
}

}  // namespace vk::ts
