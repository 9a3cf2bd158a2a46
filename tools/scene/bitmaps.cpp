// tessel-scene operations of bitmaps, DIBs, .bmp files, bitmap arrays,
// palette records, drawing targets, cursors and icons; the records
// `palette`.
//
// A bitmap array is an int array with its width given: `array=pix width=3`
// (its height: the array's length / width).
#include "toolkit/bitmaps.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Palette records, declared `var pal palette [N]`, passed as pal or pal(i).
std::map<std::string, std::vector<tessel::PaletteRecord>>& palettes() {
  static std::map<std::string, std::vector<tessel::PaletteRecord>> r;
  return r;
}
// Finds the record in place: a bare name means the first one, `pal(2)` the element that
// element_range picks. Null for a missing key, an undeclared name or an index past the end, which
// the operations take as no palette. The pointer is good until the name is declared again.
tessel::PaletteRecord* palette_arg(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return nullptr;
  const auto p = v->find('(');
  auto it = palettes().find(v->substr(0, p));
  if (it == palettes().end()) return nullptr;
  const std::size_t at = p == std::string::npos ? 0 : element_range(*v, p).first;
  return at < it->second.size() ? &it->second[at] : nullptr;
}
void palette_fields(std::map<std::string, std::string>& out) {
  for (const auto& [name, list] : palettes())
    for (std::size_t k = 0; k < list.size(); ++k) {
      const tessel::PaletteRecord& p = list[k];
      // A lone record shows as `pal.flags`; with several, the second shows as `pal(2).flags`,
      // counted from 1.
      const std::string n = list.size() == 1 ? name + "." : name + "(" + std::to_string(k + 1) + ").";
      out[n + "palette"] = std::to_string(p.palette);
      out[n + "flags"] = std::to_string(p.flags);
      out[n + "version"] = std::to_string(p.version);
      out[n + "count"] = std::to_string(p.entries.size());
      for (std::size_t e = 0; e < p.entries.size(); ++e)
        out[n + "entries(" + std::to_string(e + 1) + ")"] = std::to_string(p.entries[e]);
    }
}

// Copies into the toolkit's fixed-size form: at most 256 entries are taken, so a record of 300
// loses its last 44, and the version is cut to 16 bits.
ts::PaletteData to_data(const tessel::PaletteRecord& p) {
  ts::PaletteData d;
  d.palette = p.palette;
  d.flags = p.flags;
  d.version = static_cast<std::uint16_t>(p.version);
  d.count = static_cast<std::uint16_t>(std::min<std::size_t>(p.entries.size(), 256));
  std::copy_n(p.entries.begin(), d.count, d.entries.begin());
  return d;
}
// Replaces the whole entry list, so the record ends with exactly d.count entries, however many it
// had before.
void from_data(const ts::PaletteData& d, tessel::PaletteRecord& p) {
  p.palette = d.palette;
  p.flags = d.flags;
  p.version = d.version;
  p.entries.assign(d.entries.begin(), d.entries.begin() + d.count);
}

// The int array named by key (whole, or a slice), and where it lives.
struct IntArray {
  // Points into the scene variable's own storage and does not own it, so writing through it
  // changes the variable.
  std::int32_t* data = nullptr;
  std::size_t size = 0;
};
// A missing key, an unknown name or a variable of another kind gives a null pointer with size 0,
// over which the loops below do nothing.
IntArray int_array(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return {};
  std::size_t f, n;
  Var* r = ref(*v, f, n);
  if (!r || r->kind != Var::Int) return {};
  return IntArray{r->ints.data() + f, n};
}

// Copies with only the low bits kept: for 8-bit elements 300 becomes 44 and -1 becomes 255.
template <class T>
std::vector<T> narrow(const IntArray& a) {
  std::vector<T> out(a.size);
  for (std::size_t k = 0; k < a.size; ++k) out[k] = static_cast<T>(a.data[k]);
  return out;
}
// Writes back as far as the shorter of the two reaches. Small unsigned values stay positive, so
// 255 returns as 255, while a 32-bit value of 0x80000000 or more turns negative.
template <class T>
void widen(const std::vector<T>& from, IntArray& to) {
  for (std::size_t k = 0; k < to.size && k < from.size(); ++k) to.data[k] = static_cast<std::int32_t>(from[k]);
}
// Twelve elements with `width=3` give 3 by 4, and ten give 3 by 3 because the division drops the
// rest. Without a width the array is one row; a width of zero or less gives height 0 and avoids
// the division.
std::pair<int, int> extents(const Args& a, const IntArray& arr) {
  const int w = oint(a, "width").value_or(static_cast<int>(arr.size));
  return {w, w > 0 ? static_cast<int>(arr.size) / w : 0};
}

std::string truth(bool b) { return b ? "true" : "false"; }

const RegisterOps reg([](OpTable& ops) {
  // Declaring a name again replaces its records with N fresh ones.
  record_types()["palette"] = RecordType{
      [](const std::string& name, std::size_t n) { palettes()[name] = std::vector<tessel::PaletteRecord>(n); },
      palette_fields};

  ops["load_bitmap"] = [](const Args& a, int* s) -> Result {
    // Optional arguments that the scene leaves out stay unset, so load_bitmap itself sees which
    // source was named.
    ts::LoadBitmapArgs l;
    l.resource_name = otext(a, "resource_name");
    l.resource_number = oint(a, "resource_number");
    l.file = otext(a, "file");
    l.window = owin(a, "window");
    l.box = ou32(a, "box").value_or(0);
    l.screen = oint(a, "screen");
    l.capture_flags = oint(a, "capture_flags");
    // Fewer than four numbers leave the rectangle unset; numbers after the fourth are ignored.
    if (auto r = oints(a, "rect"); r && r->size() >= 4) l.rect = std::array<int, 4>{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    l.ups = oups(a, "ups");
    return i(ts::load_bitmap(l, s));
  };
  ops["create_bitmap"] = [](const Args& a, int* s) -> Result {
    return i(ts::create_bitmap(oint(a, "width").value_or(0), oint(a, "height").value_or(0), oups(a, "ups"), s));
  };
  ops["bitmap_to_dib"] = [](const Args& a, int* s) -> Result {
    tessel::PaletteRecord* p = palette_arg(a, "palette");
    ts::PaletteData d;
    // The record goes in with its present values and is copied back whatever the outcome, so
    // values the call leaves alone survive, up to the 256-entry limit. Without a palette the
    // toolkit gets null.
    if (p) d = to_data(*p);
    const std::uint32_t dib = ts::bitmap_to_dib(ou32(a, "bitmap").value_or(0), oups(a, "ups"), p ? &d : nullptr, s);
    if (p) from_data(d, *p);
    return i(dib);
  };
  ops["dib_to_bitmap"] = [](const Args& a, int* s) -> Result {
    return i(ts::dib_to_bitmap(ou32(a, "dib").value_or(0), oups(a, "ups"), s));
  };
  ops["save_dib"] = [](const Args& a, int* s) -> Result {
    return truth(ts::save_dib(ou32(a, "dib").value_or(0), otext(a, "file").value_or(""), s));
  };

  ops["array_i1_to_bitmap"] = [](const Args& a, int* s) -> Result {
    const IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    // Of the three array-to-bitmap operations only this one passes a palette; the 16-bit and
    // 32-bit ones take none.
    return i(tessel::array_i1_to_bitmap(narrow<std::uint8_t>(arr), w, h, palette_arg(a, "palette"),
                                        oups(a, "ups"), s));
  };
  ops["array_i2_to_bitmap"] = [](const Args& a, int* s) -> Result {
    const IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    return i(tessel::array_i2_to_bitmap(narrow<std::uint16_t>(arr), w, h, oups(a, "ups"), s));
  };
  ops["array_i4_to_bitmap"] = [](const Args& a, int* s) -> Result {
    const IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    return i(tessel::array_i4_to_bitmap(narrow<std::uint32_t>(arr), w, h, oups(a, "ups"), s));
  };
  ops["bitmap_to_array_i1"] = [](const Args& a, int* s) -> Result {
    IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    // Starts as a copy of the array, so elements the call does not set come back as they were,
    // apart from the narrowing.
    std::vector<std::uint8_t> out = narrow<std::uint8_t>(arr);
    const bool ok = tessel::bitmap_to_array_i1(ou32(a, "bitmap").value_or(0), out, w, h,
                                               palette_arg(a, "palette"), oups(a, "ups"), s);
    // Done before the result is looked at, so the array is rewritten even when the call reports
    // false.
    widen(out, arr);
    return truth(ok);
  };
  ops["bitmap_to_array_i2"] = [](const Args& a, int* s) -> Result {
    IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    std::vector<std::uint16_t> out = narrow<std::uint16_t>(arr);
    // The null stands where the 8-bit operation passes its palette; a `palette` argument is not
    // read here.
    const bool ok = tessel::bitmap_to_array_i2(ou32(a, "bitmap").value_or(0), out, w, h, nullptr, oups(a, "ups"), s);
    widen(out, arr);
    return truth(ok);
  };
  ops["bitmap_to_array_i4"] = [](const Args& a, int* s) -> Result {
    IntArray arr = int_array(a, "array");
    const auto [w, h] = extents(a, arr);
    std::vector<std::uint32_t> out = narrow<std::uint32_t>(arr);
    const bool ok = tessel::bitmap_to_array_i4(ou32(a, "bitmap").value_or(0), out, w, h, nullptr, oups(a, "ups"), s);
    widen(out, arr);
    return truth(ok);
  };

  ops["set_palette_mode"] = [](const Args& a, int*) -> Result {
    // Mode defaults to 1, while keep_colours is handed on unset when absent, leaving that choice
    // to the toolkit.
    ts::set_palette_mode(oint(a, "mode").value_or(1), obool(a, "keep_colours"));
    return {};
  };
  ops["init_palette"] = [](const Args& a, int* s) -> Result {
    if (tessel::PaletteRecord* p = palette_arg(a, "palette")) {
      // Starts from a default PaletteData and not from the record, so the record's earlier
      // contents are all replaced.
      ts::PaletteData d;
      ts::init_palette(d, ou32(a, "flags"), s);
      from_data(d, *p);
    }
    return {};
  };
  // Changes the scene's record directly, with no conversion, so the 256-entry cut of to_data does
  // not apply here.
  ops["set_palette_item"] = [](const Args& a, int*) -> Result {
    if (tessel::PaletteRecord* p = palette_arg(a, "palette"))
      tessel::set_palette_item(*p, ou32(a, "colour").value_or(0), oint(a, "index"));
    return {};
  };
  ops["get_bitmap_palette"] = [](const Args& a, int*) -> Result {
    ts::PaletteData d;
    const bool found = ts::get_bitmap_palette(ou32(a, "bitmap").value_or(0), d);
    // The record is touched only when a palette was found; the answer is given even if the scene
    // names no record.
    if (found)
      if (tessel::PaletteRecord* p = palette_arg(a, "palette")) from_data(d, *p);
    return truth(found);
  };
  ops["animate_palette"] = [](const Args& a, int* s) -> Result {
    if (tessel::PaletteRecord* p = palette_arg(a, "palette")) {
      // Taken from the record first, because the call works on the existing colours; the result is
      // copied back after it.
      ts::PaletteData d = to_data(*p);
      ts::animate_palette(d, oint(a, "first").value_or(0), oint(a, "count").value_or(0), s);
      from_data(d, *p);
    }
    return {};
  };
  ops["COMBINE_PALETTES"] = [](const Args& a, int* s) -> Result {
    tessel::PaletteRecord* t = palette_arg(a, "target");
    const tessel::PaletteRecord* src = palette_arg(a, "source");
    if (t && src) {
      ts::PaletteData d = to_data(*t);
      // The source is passed as a converted copy and is not written back, so only the target
      // changes, even if both names mean the same record.
      ts::COMBINE_PALETTES(d, to_data(*src), s);
      from_data(d, *t);
    }
    return {};
  };

  ops["start_direct_draw"] = [](const Args& a, int* s) -> Result {
    // The drawing context lives in the scene under its `ups` name, so the matching end operation
    // must name the same one. Without it nothing is called and the status is left alone.
    if (ts::Ups* u = oups(a, "ups")) ts::start_direct_draw(owin(a, "window"), ou32(a, "box").value_or(0), *u, s);
    return {};
  };
  ops["end_direct_draw"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::end_direct_draw(*u, s);
    return {};
  };
  ops["start_bitmap_draw"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups"))
      ts::start_bitmap_draw(ou32(a, "bitmap").value_or(0), owin(a, "window"), ou32(a, "box").value_or(0), *u, s);
    return {};
  };
  ops["end_bitmap_draw"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::end_bitmap_draw(*u, s);
    return {};
  };
  ops["start_dummy_userpaint"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::start_dummy_userpaint(*u, s);
    return {};
  };
  ops["end_dummy_userpaint"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::end_dummy_userpaint(*u, s);
    return {};
  };
  ops["draw_bitmap"] = [](const Args& a, int* s) -> Result {
    ts::BitmapArgs b;
    // As with `rect` above, a source of fewer than four numbers is ignored. Real and pixel corners
    // are both passed on, each unset when the scene omits it.
    if (auto r = oints(a, "source"); r && r->size() >= 4) b.source = std::array<int, 4>{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    b.fit = oint(a, "fit");
    b.x1 = oreal(a, "x1"); b.y1 = oreal(a, "y1"); b.x2 = oreal(a, "x2"); b.y2 = oreal(a, "y2");
    b.pixel_x1 = oint(a, "pixel_x1"); b.pixel_y1 = oint(a, "pixel_y1");
    b.pixel_x2 = oint(a, "pixel_x2"); b.pixel_y2 = oint(a, "pixel_y2");
    if (ts::Ups* u = oups(a, "ups")) ts::draw_bitmap(*u, ou32(a, "bitmap").value_or(0), b, s);
    return {};
  };

  ops["load_cursor"] = [](const Args& a, int* s) -> Result { return i(tessel::load_cursor(otext(a, "resource"), oint(a, "id"), s)); };
  ops["load_icon"] = [](const Args& a, int* s) -> Result { return i(tessel::load_icon(otext(a, "resource"), oint(a, "id"), s)); };
  ops["low_load_cursor"] = [](const Args& a, int* s) -> Result {
    return i(ts::low_load_cursor(otext(a, "name"), oint(a, "id"), s, obool(a, "instance").value_or(false)));
  };
  // Counts only entries in use, so a scene can compare the number before and after an operation to
  // see whether its objects left the table.
  ops["GET_OBJECT_COUNT"] = [](const Args&, int*) -> Result { return i(ts::GET_OBJECT_COUNT()); };
});

}  // namespace
