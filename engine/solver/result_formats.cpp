#include "engine/solver/result_formats.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>

#include "base/fortran.hpp"

namespace vk::engine {

Formt formt;
Litmt litmt;
Facmt facmt;

Field fi(int w, int repeat) {
  Field f;
  f.kind = Field::Kind::integer;
  f.width = w;
  f.repeat = repeat;
  return f;
}
Field ff(int w, int d, Quantity q, int repeat) {
  Field f;
  f.kind = Field::Kind::fixed;
  f.width = w;
  f.decimals = d;
  f.quantity = q;
  f.repeat = repeat;
  return f;
}
Field ft(int w) {
  Field f;
  f.kind = Field::Kind::text;
  f.width = w;
  return f;
}
Field fl(std::string_view text) {
  Field f;
  f.kind = Field::Kind::literal;
  f.literal = std::string(text);
  return f;
}
Field fx(int n) {
  Field f;
  f.kind = Field::Kind::blanks;
  f.width = n;
  return f;
}
Field fnl() {
  Field f;
  f.kind = Field::Kind::newline;
  return f;
}

namespace {

bool is_data(const Field& f) {
  return f.kind == Field::Kind::integer || f.kind == Field::Kind::fixed || f.kind == Field::Kind::text;
}

// A number field of width w just written at `at`: when it fills its field
// after another number it would merge with it, and prints as asterisks.
void guard(char* at, int w, bool after_number) {
  if (after_number && w > 0 && at[0] != ' ') std::memset(at, '*', static_cast<std::size_t>(w));
}

}  // namespace

namespace {

// A row is put together in a small buffer on the stack and appended to the
// caller's string in one piece: no growth of the string per field.
class Staged {
 public:
  explicit Staged(std::string& out) : out_(out) {}
  // Room for w > 0 characters, to be written in place.
  char* room(int w) {
    const auto uw = static_cast<std::size_t>(w);
    if (n_ + uw > sizeof buf_) flush();
    if (uw > sizeof buf_) return fio::grow(out_, w);
    char* const p = buf_ + n_;
    n_ += uw;
    return p;
  }
  void text(std::string_view t) {
    if (n_ + t.size() > sizeof buf_) {
      flush();
      out_ += t;
      return;
    }
    std::memcpy(buf_ + n_, t.data(), t.size());
    n_ += t.size();
  }
  void blanks(int w) { std::memset(room(w), ' ', static_cast<std::size_t>(w)); }
  // Where the next character goes in the caller's string.
  std::size_t size() const { return out_.size() + n_; }
  void flush() {
    out_.append(buf_, n_);
    n_ = 0;
  }

 private:
  std::string& out_;
  char buf_[256];
  std::size_t n_ = 0;
};

void write_row(Staged& out, const Layout& layout, std::span<const RowItem> items, std::vector<std::size_t>* breaks) {
  std::size_t next = 0;
  bool after_number = false;  // the last thing written was a number field
  for (const Field& f : layout) {
    const bool data = is_data(f);
    const int count = data ? f.repeat : 1;
    for (int r = 0; r < count; ++r) {
      if (data && next >= items.size()) return;
      switch (f.kind) {
        case Field::Kind::integer: {
          const RowItem& it = items[next++];
          const long long v = it.kind == RowItem::Kind::integer ? it.i : static_cast<long long>(it.r);
          if (f.width > 0) {
            char* at = out.room(f.width);
            fio::put_i(at, v, f.width);
            guard(at, f.width, after_number);
          }
          after_number = true;
          break;
        }
        case Field::Kind::fixed: {
          const RowItem& it = items[next++];
          const double v = it.kind == RowItem::Kind::real ? it.r : static_cast<double>(it.i);
          if (f.width > 0) {
            char* at = out.room(f.width);
            if (f.scale == 0)
              fio::put_f(at, v, f.width, f.decimals);
            else
              fio::put_f(at, v, f.width, f.decimals, f.scale);
            guard(at, f.width, after_number);
          }
          after_number = true;
          break;
        }
        case Field::Kind::text: {
          const RowItem& it = items[next++];
          if (f.width > 0)
            fio::put_a(out.room(f.width), it.t, f.width);
          else
            out.text(it.t);
          after_number = false;
          break;
        }
        case Field::Kind::literal:
          out.text(f.literal);
          after_number = false;
          break;
        case Field::Kind::blanks:
          if (f.width > 0) {
            out.blanks(f.width);
            after_number = false;
          }
          break;
        case Field::Kind::newline:
          if (breaks == nullptr) return;
          breaks->push_back(out.size());
          after_number = false;
          break;
      }
    }
  }
}

}  // namespace

void format_into(std::string& out, const Layout& layout, std::span<const RowItem> items,
                 std::vector<std::size_t>* breaks) {
  Staged staged(out);
  write_row(staged, layout, items, breaks);
  staged.flush();
}

std::vector<std::string> format_row(const Layout& layout, std::span<const RowItem> items) {
  std::string text;
  std::vector<std::size_t> breaks;
  format_into(text, layout, items, &breaks);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t b : breaks) {
    lines.emplace_back(text, from, b - from);
    from = b;
  }
  lines.emplace_back(text, from);
  return lines;
}

std::string format_line(const Layout& layout, std::span<const RowItem> items) {
  std::string line;
  format_into(line, layout, items);
  return line;
}

namespace {

using Q = Quantity;

Field lcount(Field f) {
  f.translation_count = true;
  return f;
}

void append(Layout& l, std::initializer_list<Field> fields) { l.insert(l.end(), fields); }

// Twice a group of fields.
Layout twice(std::initializer_list<Field> group) {
  Layout l(group);
  l.insert(l.end(), group);
  return l;
}

Layout cat(Layout a, const Layout& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fixed field with a power-of-ten scale.
Field scaled(int w, int d, Quantity q, int repeat, int scale) {
  Field f = ff(w, d, q, repeat);
  f.scale = scale;
  return f;
}

// The element layouts: for each family a centroid row (element I6), a
// summary row (label A10, loading I2), a node row (five blanks the node
// tables replace by the node number, then the element number) and an
// envelope row.  Principal angles print unscaled; solids end with the
// direction cosines of two principal directions in hundredths.  The strain
// copies scale their first value group (in-plane strains, or a plate's
// curvatures) by 10^6; a shell's curvatures follow unscaled.
void element_templates(std::map<int, Layout>& t) {
  for (const bool strain : {false, true}) {
    const int off = strain ? lay::strain_offset : 0;
    const Quantity first = strain ? Q::strain : Q::stress;
    const Quantity second = strain ? Q::curvature : Q::plate_moment;
    const int s = strain ? 6 : 0;
    t[lay::element_centroid + off] = {fi(6), scaled(16, 4, first, 5, s), ff(16, 1)};
    t[lay::element_summary + off] = {ft(10), fi(2), scaled(16, 4, first, 5, s), ff(16, 1)};
    t[lay::element_nodes + off] = {fx(5), fi(7), scaled(16, 4, first, 5, s), ff(16, 1)};
    t[lay::element_envelope + off] = {fi(6), scaled(16, 4, first, 6, s)};
    t[lay::shell_centroid + off] = {fi(6), scaled(11, 4, first, 5, s), ff(8, 1), ff(11, 4, second, 5), ff(8, 1)};
    t[lay::shell_summary + off] = {ft(10), fi(2), scaled(11, 4, first, 5, s), ff(6, 0), ff(11, 4, second, 5),
                                   ff(6, 0)};
    t[lay::shell_nodes + off] = {fx(5), fi(5), scaled(11, 4, first, 5, s), ff(6, 0), ff(11, 4, second, 5), ff(6, 0)};
    t[lay::shell_envelope + off] = {fi(6), fx(1), scaled(10, 4, first, 6, s), ff(10, 4, second, 6)};
    t[lay::solid_centroid + off] = {fi(6), scaled(11, 4, first, 9, s), fi(4, 6)};
    t[lay::solid_summary + off] = {ft(10), fi(2), scaled(11, 4, first, 9, s), fi(4, 6)};
    t[lay::solid_nodes + off] = {fx(5), fi(4), scaled(11, 4, first, 9, s), fi(4, 6)};
    t[lay::solid_envelope + off] = {fi(6), fx(1), scaled(10, 4, first, 12, s)};
  }
}

// The first positions of the four stress layouts of an element family
// (centroid, summary, nodes, envelope), by element type.
std::array<int, 4> element_family(int element_type) {
  switch (element_type) {
    case 4: return {lay::shell_centroid, lay::shell_summary, lay::shell_nodes, lay::shell_envelope};
    case 5: return {lay::solid_centroid, lay::solid_summary, lay::solid_nodes, lay::solid_envelope};
    default: return {lay::element_centroid, lay::element_summary, lay::element_nodes, lay::element_envelope};
  }
}

// The constant templates.  The translation count of the nodal layouts is 3
// in the templates; r0sfmt sets it by structure type.
std::map<int, Layout> templates() {
  std::map<int, Layout> t;
  t[lay::nodal_loads_2m] = {fi(6), lcount(ff(16, 4, Q::force, 3)), ff(16, 4, Q::moment, 2)};
  t[lay::nodal_loads] = {fi(6), lcount(ff(16, 4, Q::force, 3)), ff(16, 4, Q::moment, 3)};
  t[lay::prescribed_2r] = {fi(6), lcount(ff(16, 6, Q::length, 3)), ff(16, 6, Q::rotation, 2)};
  t[lay::prescribed] = {fi(6), lcount(ff(16, 6, Q::length, 3)), ff(16, 6, Q::rotation, 3)};
  t[lay::member_loads] = {fi(6),  fx(3), ft(6),  fx(5), ft(1),
                          fx(4),  ft(10), fx(1), ff(15, 4, Q::load_magnitude, 2),
                          fx(1),  ff(15, 4, Q::load_distance, 2), fx(2), fl("** "),
                          ft(6),  fl(" **")};
  t[lay::element_load_uniform] = {fi(6), fx(5), ft(6), fx(6), ft(1), fx(5), ft(7), fx(2),
                                  ff(17, 4, Q::load_intensity)};
  {
    Layout l = {fi(6), fx(5), ft(6), fx(6), ft(1), fx(5), ft(7), fx(1)};
    for (int k = 0; k < 4; ++k) append(l, {fi(5), fx(1), ff(12, 4, Q::load_intensity)});
    t[lay::element_load_varying] = l;
  }
  t[lay::six_values] = {fi(6), fx(4), ft(6), fx(2), ff(16, 4, Q::none, 6)};
  t[lay::displacements] = {fi(6), lcount(ff(16, 6, Q::length, 3)), ff(16, 6, Q::rotation, 3)};
  t[lay::displacement_summary] = {ft(10), fi(2), lcount(ff(16, 6, Q::length, 3)), ff(16, 6, Q::rotation, 3)};
  t[lay::displacement_spare] = {fx(6), fi(6), lcount(ff(16, 6, Q::length, 3)), ff(16, 6, Q::rotation, 3)};
  t[lay::reactions] = {fi(6), lcount(ff(16, 4, Q::force, 3)), ff(16, 4, Q::moment, 3)};
  t[lay::reaction_summary] = {ft(10), fi(2), lcount(ff(16, 4, Q::force, 3)), ff(16, 4, Q::moment, 3)};
  t[lay::reaction_spare] = {fx(6), fi(6), lcount(ff(16, 4, Q::force, 3)), ff(16, 4, Q::moment, 3)};
  const Layout truss = twice({fi(6), ff(16, 4, Q::force)});
  t[lay::truss_forces] = cat({fi(6)}, truss);
  t[lay::truss_summary] = cat({ft(10), fi(2)}, truss);
  t[lay::truss_spare] = cat({fx(6), fi(6)}, truss);
  t[lay::truss_envelope] = cat({fi(6)}, twice({fi(6), ff(12, 4, Q::force, 2)}));
  const Layout frame16 = twice({fi(6), ff(16, 4, Q::force, 2), ff(16, 4, Q::moment)});
  const Layout frame15 = twice({fi(6), ff(15, 4, Q::force, 2), ff(15, 4, Q::moment)});
  t[lay::frame_forces] = cat({fi(6)}, frame16);
  t[lay::frame_summary] = cat({ft(0), fi(2)}, frame15);
  t[lay::frame_spare] = cat({fx(6), fi(6)}, frame15);
  t[lay::frame_envelope] = {fi(6, 2), ff(12, 3, Q::force, 4), ff(12, 3, Q::moment, 2), fnl(), fx(6), fi(6),
                            ff(12, 3, Q::force, 4), ff(12, 3, Q::moment, 2)};
  const Layout grid16 = twice({fi(6), ff(16, 4, Q::force), ff(16, 4, Q::moment, 2)});
  const Layout grid15 = twice({fi(6), ff(15, 4, Q::force), ff(15, 4, Q::moment, 2)});
  t[lay::grid_forces] = cat({fi(6)}, grid16);
  t[lay::grid_summary] = cat({ft(0), fi(2)}, grid15);
  t[lay::grid_spare] = cat({fx(6), fi(6)}, grid15);
  t[lay::grid_envelope] = {fi(6, 2), ff(12, 3, Q::force, 2), ff(12, 3, Q::moment, 4), fnl(), fx(6), fi(6),
                           ff(12, 3, Q::force, 2), ff(12, 3, Q::moment, 4)};
  const Layout six = {ff(16, 4, Q::force, 3), ff(16, 4, Q::moment, 3)};
  t[lay::space_forces_a] = cat({fi(6), fi(6)}, six);
  t[lay::space_forces_b] = cat({fx(6), fi(6)}, six);
  t[lay::space_summary_a] = cat({ft(0), fi(2), fi(6)}, six);
  t[lay::space_summary_b] = cat({fx(12), fi(6)}, six);
  t[lay::space_spare] = cat({fx(6), fi(6, 2)}, six);
  // A maximum and minimum pair per quantity: three force pairs, then three
  // moment pairs.
  const Layout env10 = {ff(10, 3, Q::force, 6), ff(10, 3, Q::moment, 6)};
  t[lay::space_envelope_a] = cat({fi(6, 2)}, env10);
  t[lay::space_envelope_b] = cat({fx(6), fi(6)}, env10);
  element_templates(t);
  return t;
}

const std::set<int> kEnvelopes = {lay::truss_envelope, lay::frame_envelope, lay::grid_envelope,
                                  lay::space_envelope_a, lay::space_envelope_b};

template <class Fn>
void each_fixed(int first, Fn fn) {
  auto it = formt.layout.find(first);
  if (it == formt.layout.end()) return;
  for (Field& f : it->second)
    if (f.kind == Field::Kind::fixed) fn(f);
}

char first_nonblank(std::string_view s, std::size_t& at) {
  for (at = 0; at < s.size(); ++at)
    if (s[at] != ' ') return s[at];
  return ' ';
}

}  // namespace

namespace {

// The layouts edited for the problem (those that differ from their
// templates) in their text form, condensed; only the DEBUG listing shows
// them, so without a trace nothing is made.
void condense_edited(const std::function<void(std::string_view)>& trace) {
  if (!trace) return;
  static const std::map<int, Layout> kTemplates = templates();
  for (const auto& [first, l] : formt.layout) {
    const auto t = kTemplates.find(first);
    if (t != kTemplates.end() && t->second == l) continue;
    std::string text = layout_text(l);
    r0cndn(text, static_cast<int>(text.size()), trace);
  }
}

}  // namespace

void r0dfmt() {
  formt.layout = templates();
  facmt.moment_factor = 1.0;
  facmt.stress_factor = 1.0;
  facmt.moment_scale = 0;
  facmt.stress_scale = 0;
  litmt = Litmt{};
}

int r0metr(std::string_view length_word) {
  std::size_t at = 0;
  const char c = first_nonblank(length_word.substr(0, 5), at);
  if (c != 'M') return 0;
  const char n = at + 1 < length_word.size() ? length_word[at + 1] : ' ';
  return (n == 'M' || n == 'I') ? 2 : 1;
}

void r0sfmt(const FormatSettings& s, const std::function<void(std::string_view)>& trace) {
  auto& dec = s.decimals;
  r0dfmt();
  // Plate bending prints moments per unit length and curvatures in the
  // layouts of the in-plane elements.
  if (s.element_type == 3)
    for (int first : element_family(3))
      for (int at : {first, first + lay::strain_offset})
        each_fixed(at, [](Field& f) {
          if (f.quantity == Q::stress) f.quantity = Q::plate_moment;
          if (f.quantity == Q::strain) f.quantity = Q::curvature;
        });
  litmt.strain_caption = "  (*1.E-6)";
  if (dec[dec_stress] > 7) dec[dec_stress] = 7;
  if (dec[dec_strain] > 4) dec[dec_strain] = 4;

  facmt.length_class = r0metr(s.length_word);
  if (s.debug && trace)
    trace("  IN R0METR, LGTH = " + std::string(s.length_word.substr(0, 5)) + "; MET =" + fio::i(facmt.length_class, 5));

  std::size_t at = 0;
  const std::string_view force4 = s.force_word.substr(0, std::min<std::size_t>(4, s.force_word.size()));
  const char fc = first_nonblank(force4, at);
  if (fc == ' ') return;  // no force unit: the templates stand
  const bool kilo = fc == 'K' || fc == 'T';
  if (s.debug && trace)
    trace("  IN R0SFMT,KILO,MET " + std::string(kilo ? " T" : " F") + fio::i(facmt.length_class, 5));

  const int cls = facmt.length_class;
  if (cls != 0) {
    const char next = at + 1 < s.force_word.size() ? s.force_word[at + 1] : ' ';
    if (fc == 'K' && next == 'N') {
      litmt.force_caption = "     (KN) ";
      litmt.plate_moment_caption = cls == 2 ? "(KN-MM/MM)" : "  (KN-M/M)";
    } else if (fc == 'N') {
      litmt.force_caption = "      (N) ";
      litmt.plate_moment_caption = cls == 2 ? " (N-MM/MM)" : "  (N-M/M) ";
    }
    if (cls == 1) {
      litmt.length_caption = "      (M) ";
      litmt.strain_caption = "(1.E-6/M) ";
    } else {
      litmt.length_caption = "     (MM) ";
      litmt.strain_caption = "(1E-6/MM) ";
    }
    // Moments to kN-m and stresses to MPa, whatever the deck's units.
    struct Row {
      int moment, stress;
      const char *moment_caption, *stress_caption;
    };
    const Row row = cls == 1 ? (kilo ? Row{0, -3, "", "  (*1.E3) "} : Row{-3, -6, "  (*1.E3) ", "  (*1.E6) "})
                             : (kilo ? Row{-3, 3, "  (*1.E3) ", "  (*1E-3) "} : Row{-6, 0, "  (*1.E6) ", ""});
    auto scale_text = [](int p) -> std::string {
      if (p == 0) return "";
      return std::string(p < 0 ? "-" : " ") + static_cast<char>('0' + (p < 0 ? -p : p)) + "P";
    };
    facmt.moment_scale = row.moment;
    facmt.stress_scale = row.stress;
    facmt.moment_factor = row.moment == 0 ? 1.0 : (row.moment == -3 ? 0.001 : 1.0e-6);
    facmt.stress_factor = row.stress == 0 ? 1.0 : (row.stress == -3 ? 0.001 : (row.stress == 3 ? 1000.0 : 1.0e-6));
    litmt.moment_scale_a = litmt.moment_scale_b = scale_text(row.moment);
    litmt.stress_scale_a = litmt.stress_scale_b = scale_text(row.stress);
    litmt.moment_caption = row.moment_caption;
    litmt.stress_caption = row.stress_caption;
    if (litmt.force_caption.view() != litmt.blank_caption.view()) {
      litmt.moment_caption = "   (KN-M) ";
      litmt.stress_caption = "    (MPA) ";
    }
  }

  const bool members = s.member_type != 0;
  if (!kilo) {
    if (dec[dec_force] < 0) dec[dec_force] = 1;
    if (members)
      each_fixed(lay::member_loads, [](Field& f) {
        if (f.quantity == Q::load_magnitude) f.decimals = 1;
      });
  }

  // Translation columns by structure type.
  const int sc = s.structure_code;
  const int translations = sc <= 2 ? 2 : (sc == 3 ? 1 : 3);
  for (auto& [first, l] : formt.layout)
    for (Field& f : l)
      if (f.translation_count) f.repeat = translations;

  if (facmt.moment_factor != 1.0) {
    std::vector<int> scaled = {lay::nodal_loads_2m, lay::nodal_loads, lay::reactions, lay::reaction_summary,
                               lay::reaction_spare};
    if (s.member_type == 2)
      scaled.insert(scaled.end(), {lay::frame_forces, lay::frame_summary, lay::frame_spare, lay::frame_envelope});
    if (s.member_type == 3)
      scaled.insert(scaled.end(), {lay::grid_forces, lay::grid_summary, lay::grid_spare, lay::grid_envelope});
    if (s.member_type == 4)
      scaled.insert(scaled.end(), {lay::space_forces_a, lay::space_forces_b, lay::space_summary_a,
                                   lay::space_summary_b, lay::space_envelope_a, lay::space_envelope_b});
    for (int first : scaled)
      each_fixed(first, [](Field& f) { f.scale = f.quantity == Q::moment ? facmt.moment_scale : 0; });
  }
  if (s.element_type != 0 && facmt.stress_factor != 1.0) {
    // The stresses of the element's own family (a plate's moments are not
    // stresses).
    if (s.element_type != 3)
      for (int first : element_family(s.element_type))
        each_fixed(first, [](Field& f) {
          if (f.quantity == Q::stress) f.scale = facmt.stress_scale;
        });
    for (int first : {lay::element_load_uniform, lay::element_load_varying})
      each_fixed(first, [](Field& f) {
        if (f.quantity == Q::load_intensity) {
          f.scale = facmt.stress_scale;
          f.decimals = 6;
        }
      });
  }

  if (dec[dec_length] < 0) {
    dec[dec_length] = cls == 2 ? 4 : 6;
    if (cls == 2 && members)
      each_fixed(lay::member_loads, [](Field& f) {
        if (f.quantity == Q::load_distance) f.decimals = 1;
      });
  }
  for (auto& [first, l] : formt.layout) {
    if (kEnvelopes.count(first)) continue;
    for (Field& f : l) {
      if (f.kind != Field::Kind::fixed) continue;
      int k = -1;
      switch (f.quantity) {
        case Q::length: k = dec_length; break;
        case Q::rotation: k = dec_rotation; break;
        case Q::force: k = dec_force; break;
        case Q::moment: k = dec_moment; break;
        case Q::stress: k = dec_stress; break;
        case Q::strain: k = dec_strain; break;
        case Q::plate_moment: k = dec_force; break;
        default: break;
      }
      if (k >= 0 && dec[k] >= 0 && dec[k] <= 9) f.decimals = dec[k];
    }
  }
  condense_edited(s.debug ? trace : std::function<void(std::string_view)>());
}

namespace {

// The i-th fixed column (1-based) of a layout.
Field* fixed_column(Layout& l, int column) {
  int n = 0;
  for (Field& f : l) {
    if (f.kind != Field::Kind::fixed) continue;
    if (++n == column) return &f;
  }
  return nullptr;
}

}  // namespace

void swapcha(Layout& layout, int c1, int c2) {
  Field* a = fixed_column(layout, c1);
  Field* b = fixed_column(layout, c2);
  if (a == nullptr || b == nullptr || a == b) return;
  std::swap(a->decimals, b->decimals);
  std::swap(a->quantity, b->quantity);
}

int iformpos(int column, int member_type) {
  if (member_type == 4) return 12 + 6 * (column - 1);
  return column <= 6 ? 10 + 6 * (column - 1) : 54 + 6 * (column - 7);
}

void swapcha(std::string& text, int c1, int c2, int member_type) {
  if (c1 < 1 || c1 > 12 || c2 < 1 || c2 > 12) return;
  const auto a = static_cast<std::size_t>(iformpos(c1, member_type) - 1);
  const auto b = static_cast<std::size_t>(iformpos(c2, member_type) - 1);
  if (a < text.size() && b < text.size()) std::swap(text[a], text[b]);
}

namespace {

// Whether envelope column c (1-12, four groups of three) holds a moment
// before the swaps: space frame groups 2 and 4; plane frame the third of
// each group; grid the second and third.
bool envelope_moment(int member_type, int c) {
  const int pos = (c - 1) % 3, group = (c - 1) / 3;
  if (member_type == 4) return group % 2 == 1;
  if (member_type == 2) return pos == 2;
  return pos != 0;
}

// The pairs of columns the enveloped quantity `column` trades places with.
std::vector<std::pair<int, int>> envelope_swaps(int column, int member_type, int dof) {
  if (column <= 1) return {};
  std::vector<std::pair<int, int>> pairs = {{1, column}, {dof + 1, column + dof}};
  if (member_type != 4) pairs.insert(pairs.end(), {{2 * dof + 1, column + 2 * dof}, {3 * dof + 1, column + 3 * dof}});
  return pairs;
}

int decimals_or_3(int d) { return d >= 0 && d <= 9 ? d : 3; }

}  // namespace

std::string formchng_text(int column, int member_type, int dof, int force_decimals, int moment_decimals) {
  if (member_type < 2 || member_type > 4) return {};
  const int fd = decimals_or_3(force_decimals), md = decimals_or_3(moment_decimals);
  std::string t;
  if (member_type == 4) {
    t = "(I6,I6,";
    for (int c = 1; c <= 12; ++c) t += c < 12 ? "F10.3," : "F10.3)";
  } else {
    t = "(2I6,";
    for (int c = 1; c <= 6; ++c) t += "F12.3,";
    t += "/,6X,I6,";
    for (int c = 7; c <= 12; ++c) t += c < 12 ? "F12.3," : "F12.3)";
  }
  t.resize(85, ' ');
  for (int c = 1; c <= 12; ++c)
    t[static_cast<std::size_t>(iformpos(c, member_type) - 1)] =
        static_cast<char>('0' + (envelope_moment(member_type, c) ? md : fd));
  for (const auto& [a, b] : envelope_swaps(column, member_type, dof)) swapcha(t, a, b, member_type);
  return t;
}

Layout formchng(int column, int member_type, int dof, int force_decimals, int moment_decimals) {
  // The decimals come from the line's text form, where the swaps for the
  // enveloped quantity are made; the quantities (which decide the scale)
  // follow the same swaps.
  const std::string text = formchng_text(column, member_type, dof, force_decimals, moment_decimals);
  if (text.empty()) return {};
  const int w = member_type == 4 ? 10 : 12;
  std::vector<Field> cols;
  for (int c = 1; c <= 12; ++c) {
    const int d = text[static_cast<std::size_t>(iformpos(c, member_type) - 1)] - '0';
    cols.push_back(ff(w, d, envelope_moment(member_type, c) ? Q::moment : Q::force));
  }
  for (const auto& [a, b] : envelope_swaps(column, member_type, dof))
    if (a >= 1 && a <= 12 && b >= 1 && b <= 12)
      std::swap(cols[static_cast<std::size_t>(a - 1)].quantity, cols[static_cast<std::size_t>(b - 1)].quantity);
  Layout l = {fi(6), fi(6)};
  if (member_type == 4) {
    l.insert(l.end(), cols.begin(), cols.end());
  } else {
    l.insert(l.end(), cols.begin(), cols.begin() + 6);
    append(l, {fnl(), fx(6), fi(6)});
    l.insert(l.end(), cols.begin() + 6, cols.end());
  }
  if (facmt.moment_factor != 1.0)
    for (Field& f : l)
      if (f.kind == Field::Kind::fixed) f.scale = f.quantity == Q::moment ? facmt.moment_scale : 0;
  return l;
}

namespace {

// A slot of `width` characters with the text right-justified in it.
std::string slot(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string layout_text(const Layout& layout) {
  std::string t = "(";
  int scale = 0;  // the scale in force
  bool first = true;
  for (const Field& f : layout) {
    std::string item;
    const std::string repeat = f.repeat != 1 ? std::to_string(f.repeat) : std::string();
    switch (f.kind) {
      case Field::Kind::integer: item = slot(repeat, 2) + "I" + std::to_string(f.width); break;
      case Field::Kind::fixed: {
        const std::string factor = f.scale != scale ? std::to_string(f.scale) + "P" : std::string();
        scale = f.scale;
        item = slot(factor, 3) + slot(repeat, 2) + "F" + std::to_string(f.width) + "." + std::to_string(f.decimals);
        break;
      }
      case Field::Kind::text: item = f.width > 0 ? "A" + std::to_string(f.width) : "A"; break;
      case Field::Kind::literal: {
        item = "'";
        for (char c : f.literal) item += c == '\'' ? std::string("''") : std::string(1, c);
        item += "'";
        break;
      }
      case Field::Kind::blanks:
        if (f.width <= 0) continue;
        item = std::to_string(f.width) + "X";
        break;
      case Field::Kind::newline: item = "/"; break;
    }
    if (!first) t += ", ";
    t += item;
    first = false;
  }
  return t + ")";
}

void r0cndn(std::string& text, int length, const std::function<void(std::string_view)>& trace) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  if (trace) trace("  IN R0CNDN " + text.substr(0, n));
  std::size_t out = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;  // a doubled apostrophe turns it back
    if (c == ' ' && !quoted) continue;
    text[out++] = c;
    if (c == ')' && !quoted) break;
  }
  for (; out < n; ++out) text[out] = ')';
  if (trace) trace("  IN R0CNDN " + text.substr(0, n));
}

}  // namespace vk::engine
