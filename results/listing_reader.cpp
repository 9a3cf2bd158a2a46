#include "results/listing_reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "base/fortran.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

// Split a line into free-format items (blanks or commas separate them),
// into a vector kept from row to row.
void items(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t')) ++i;
    const std::size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != ',' && s[i] != '\t') ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
}

// Keep the value of larger magnitude, with its sign (the first on a tie).
void keep_larger(float& kept, float v) {
  if (std::fabs(v) > std::fabs(kept)) kept = v;
}

}  // namespace

bool Listing::next_line(std::string_view& out) {
  if (in_ != nullptr) {
    if (!std::getline(*in_, held_)) return false;
    fio::chomp_cr(held_);
    out = held_;
  } else if (split_) {
    const auto k = static_cast<std::size_t>(line_no_ - first_line_);
    if (k >= lines_.size()) return false;
    out = lines_[k];
  } else {
    // As getline splits: the text after the last line end is a line only
    // when it is not empty.
    if (pos_ >= text_.size()) return false;
    std::size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) nl = text_.size();
    out = text_.substr(pos_, nl - pos_);
    pos_ = nl + 1;
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
  }
  ++line_no_;
  return true;
}

bool Listing::line(std::string& out) {
  if (in_ != nullptr) {
    // Straight into out: the row last read (row_) stays as it was.
    if (!std::getline(*in_, out)) return false;
    fio::chomp_cr(out);
    ++line_no_;
    return true;
  }
  std::string_view s;
  if (!next_line(s)) return false;
  out.assign(s);
  return true;
}

bool Listing::line(std::string_view& out) {
  if (in_ != nullptr) {
    if (!std::getline(*in_, seen_)) return false;
    fio::chomp_cr(seen_);
    ++line_no_;
    out = seen_;
    return true;
  }
  return next_line(out);
}

void Listing::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
}

namespace {

// How the check and the reads take a character of a row: the check
// separates items by white space, the reads by blanks, tabs and commas.
enum CharClass : unsigned char {
  item_char,   // part of an item for both
  both_blank,  // a separator for both (blank, tab)
  check_blank, // a separator for the check only (line feed, vertical tab, form feed, CR)
  read_blank,  // a separator for the reads only (comma)
};

constexpr std::array<CharClass, 256> char_classes = [] {
  std::array<CharClass, 256> c{};
  c[static_cast<unsigned char>(' ')] = c[static_cast<unsigned char>('\t')] = both_blank;
  for (const char b : {'\n', '\v', '\f', '\r'}) c[static_cast<unsigned char>(b)] = check_blank;
  c[static_cast<unsigned char>(',')] = read_blank;
  return c;
}();

CharClass class_of(char c) { return char_classes[static_cast<unsigned char>(c)]; }

}  // namespace

namespace {

// The number of one item of a table row (an integer or a real by its
// place) into ri or rr; false when it does not read.
[[gnu::always_inline]]
inline bool take_item(std::string_view item, int j, int count, int& ints, int& reals, double* rr, int* ri) {
  if (j == 0 || (count == 9 && (j == 1 || j == 5))) {
    const auto v = fio::parse_int(item);
    if (!v) return false;
    ri[ints++] = *v;
  } else {
    const auto v = fio::parse_real(item);
    if (!v) return false;
    rr[reals++] = *v;
  }
  return true;
}

constexpr std::uint64_t bytes_of(unsigned char c) { return 0x0101010101010101ull * c; }

std::uint64_t word_at(std::string_view s, std::size_t p) {
  std::uint64_t w;
  std::memcpy(&w, s.data() + p, sizeof w);
  return w;
}

// In a word of eight characters (the first in the low byte), the bytes
// below 0x21 or equal to ','; the lowest marked byte is exact (a borrow
// only marks bytes above a marked one).
std::uint64_t separators(std::uint64_t w) {
  const std::uint64_t low = (w - bytes_of(0x21)) & ~w & bytes_of(0x80);
  const std::uint64_t c = w ^ bytes_of(',');
  const std::uint64_t comma = (c - bytes_of(0x01)) & ~c & bytes_of(0x80);
  return low | comma;
}

}  // namespace

bool Listing::checked_row(std::string_view s, int k, CheckedRow& r, bool& same_split) {
  const int count = k == 1 ? 4 : 9;
  int ints = 0;
  int reals = 0;
  // Most rows are items separated by blanks alone: read eight characters
  // at a time while only blanks separate the items; at any other
  // separator, or a control character or comma in an item, the row is
  // read again character by character below.
  {
    std::size_t p = 0;
    const std::size_t n = s.size();
    bool plain = true;
    for (int j = 0; j < count; ++j) {
      // Past the blanks.
      if (p + 8 <= n) {
        std::uint64_t x = 0;
        while (p + 8 <= n && (x = word_at(s, p) ^ bytes_of(' ')) == 0) p += 8;
        if (x != 0) p += static_cast<std::size_t>(std::countr_zero(x)) / 8;
      }
      while (p < n && s[p] == ' ') ++p;
      if (p == n) return false;  // too few items, for the check as below
      const auto first = static_cast<unsigned char>(s[p]);
      if (first < 0x21 || first == ',') {
        plain = false;
        break;
      }
      // To the end of the item.
      const std::size_t b = p;
      std::uint64_t m = 0;
      while (p + 8 <= n && (m = separators(word_at(s, p))) == 0) p += 8;
      if (m != 0) {
        p += static_cast<std::size_t>(std::countr_zero(m)) / 8;
      } else {
        while (p < n && static_cast<unsigned char>(s[p]) >= 0x21 && s[p] != ',') ++p;
      }
      if (p < n && s[p] != ' ') {
        plain = false;
        break;
      }
      if (!take_item(s.substr(b, p - b), j, count, ints, reals, r.reals, r.ints)) return false;
    }
    if (plain) {
      bool differ = false;
      for (; p < n && !differ; ++p) differ = class_of(s[p]) >= check_blank;
      same_split = !differ;
      return true;
    }
    ints = 0;
    reals = 0;
  }
  // Where the line holds no character that only one of the check and the
  // reads takes as a separator, the two split it alike.
  bool differ = false;
  std::size_t p = 0;
  for (int j = 0; j < count; ++j) {
    for (CharClass c; p < s.size() && ((c = class_of(s[p])) == both_blank || c == check_blank); ++p)
      differ |= c == check_blank;
    if (p == s.size()) return false;
    const std::size_t b = p;
    for (CharClass c; p < s.size() && ((c = class_of(s[p])) == item_char || c == read_blank); ++p)
      differ |= c == read_blank;
    if (!take_item(s.substr(b, p - b), j, count, ints, reals, r.reals, r.ints)) return false;
  }
  for (; p < s.size() && !differ; ++p) differ = class_of(s[p]) >= check_blank;
  same_split = !differ;
  return true;
}

bool Listing::check_tables(const Frame& f, int loadings, std::string& why) {
  if (in_ != nullptr) {
    own_.assign(std::istreambuf_iterator<char>(*in_), std::istreambuf_iterator<char>());
    in_ = nullptr;
    text_ = own_;
    pos_ = 0;
    first_line_ = line_no_;  // the lines read from the stream stay behind
  }
  // The lines as getline gives them (one trailing CR dropped), viewed in
  // place.
  lines_.clear();
  lines_.reserve(text_.size() / 64 + 1);
  for (std::size_t pos = 0; pos < text_.size();) {
    std::size_t nl = text_.find('\n', pos);
    if (nl == std::string_view::npos) nl = text_.size();
    std::string_view s = text_.substr(pos, nl - pos);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    lines_.push_back(s);
    pos = nl + 1;
  }
  split_ = true;
  rows_.clear();
  next_row_ = 0;
  const auto number = [&](std::size_t i) { return std::to_string(static_cast<std::size_t>(first_line_) + i + 1); };
  int tables = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view head = lines_[i].substr(0, 7);
    const int tag = head == table_tag[1] ? 1 : head == table_tag[2] ? 2 : 0;
    if (tag == 0) continue;
    const int want_tag = tables % 2 == 0 ? 1 : 2;
    const int loading = tables / 2 + 1;
    if (tag != want_tag) {
      why = "line " + number(i) + ": a " + (tag == 1 ? "displacement" : "member-force") + " table where the " +
            (want_tag == 1 ? "displacement" : "member-force") + " table of loading " + std::to_string(loading) +
            " belongs";
      return false;
    }
    const int want_rows = tag == 1 ? f.n : f.m;
    int rows = 0;
    std::size_t r = i + 4;
    CheckedRow row;
    bool same_split = false;
    while (r < lines_.size() && checked_row(lines_[r], tag, row, same_split)) {
      if (same_split) {
        row.line = first_line_ + static_cast<int>(r) + 1;
        row.tag = tag;
        rows_.push_back(row);
      }
      ++rows;
      ++r;
    }
    if (rows != want_rows) {
      why = "line " + number(i) + ": the " + (tag == 1 ? "displacement" : "member-force") + " table of loading " +
            std::to_string(loading) + " has " + std::to_string(rows) + " readable rows, " +
            std::to_string(want_rows) + " expected";
      return false;
    }
    ++tables;
    i = r - 1;
  }
  if (tables != 2 * loadings) {
    why = "the listing holds " + std::to_string(tables / 2) + " complete loadings" +
          (tables % 2 ? " and a displacement table without its member forces" : "") + ", " +
          std::to_string(loadings) + " expected";
    return false;
  }
  return true;
}

const Listing::CheckedRow* Listing::checked(int k) {
  while (next_row_ < rows_.size() && rows_[next_row_].line < line_no_) ++next_row_;
  if (next_row_ < rows_.size() && rows_[next_row_].line == line_no_ && rows_[next_row_].tag == k)
    return &rows_[next_row_];
  return nullptr;
}

bool Listing::bad_row(const char* what) {
  fail("line " + std::to_string(line_no_) + " is not a row of the " + what + ": \"" + std::string(row_) + "\"");
  return false;
}

bool Listing::read_row(int& first, double* values, int count, const char* what) {
  if (!next_line(row_)) {
    fail(std::string("the listing ends inside a ") + what);
    return false;
  }
  // A displacement row the check read: an integer and three reals.
  if (const CheckedRow* r = count <= 3 ? checked(1) : nullptr) {
    for (int j = 0; j < count; ++j) values[j] = r->reals[j];
    first = r->ints[0];
    return true;
  }
  std::vector<std::string_view>& it = items_;
  items(row_, it);
  if (it.size() < static_cast<std::size_t>(count) + 1) return bad_row(what);
  const auto k = fio::parse_int(it[0]);
  if (!k) return bad_row(what);
  for (int j = 0; j < count; ++j) {
    const auto v = fio::parse_real(it[static_cast<std::size_t>(j) + 1]);
    if (!v) return bad_row(what);
    values[j] = *v;
  }
  first = *k;
  return true;
}

bool Listing::read_member_row(int& member, int& a, double va[3], int& b, double vb[3]) {
  const char* what = "member-force table";
  if (!next_line(row_)) {
    fail(std::string("the listing ends inside a ") + what);
    return false;
  }
  if (const CheckedRow* r = checked(2)) {
    for (int j = 0; j < 3; ++j) {
      va[j] = r->reals[j];
      vb[j] = r->reals[j + 3];
    }
    member = r->ints[0];
    a = r->ints[1];
    b = r->ints[2];
    return true;
  }
  std::vector<std::string_view>& it = items_;
  items(row_, it);
  if (it.size() < 9) return bad_row(what);
  const auto im = fio::parse_int(it[0]);
  const auto ia = fio::parse_int(it[1]);
  const auto ib = fio::parse_int(it[5]);
  if (!im || !ia || !ib) return bad_row(what);
  for (int j = 0; j < 3; ++j) {
    const auto x = fio::parse_real(it[static_cast<std::size_t>(j) + 2]);
    const auto y = fio::parse_real(it[static_cast<std::size_t>(j) + 6]);
    if (!x || !y) return bad_row(what);
    va[j] = *x;
    vb[j] = *y;
  }
  member = *im;
  a = *ia;
  b = *ib;
  return true;
}

MemberActions interior_actions(const double (&a)[3], const double (&b)[3], double length, double t) {
  const double t2 = t * t, t3 = t2 * t;
  // Hermite's basis on [0, 1] and its derivatives.
  const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  const double d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1, d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
  const double s0 = a[2], s1 = -b[2], slope0 = -a[1], slope1 = b[1];
  MemberActions out;
  out.moment = h00 * s0 + h10 * length * slope0 + h01 * s1 + h11 * length * slope1;
  if (length > 0.0) out.shear = -(d00 * s0 + d10 * length * slope0 + d01 * s1 + d11 * length * slope1) / length;
  out.axial = (1 - t) * a[0] + t * -b[0];
  return out;
}

MemberActionsAround interior_actions(const double (&a)[3], const double (&b)[3], double length, double t,
                                     const std::vector<const MemberPointForce*>& forces) {
  // A force P across the member at xi adds P to the shear beyond xi and
  // -P (x - xi) to the moment there (dS/dx = -T), its share along it adds
  // to the axial force beyond xi: the far end's values (b in its own sign,
  // the start end's negated) less those shares are the ends of the member
  // without the forces.
  double rest[3] = {b[0], b[1], b[2]};
  for (const MemberPointForce* p : forces) {
    rest[0] += p->along;
    rest[1] += p->across;
    rest[2] -= p->across * (length - p->at);
  }
  const MemberActions smooth = interior_actions(a, rest, length, t);
  MemberActionsAround out{smooth, smooth};
  const double x = t * length;
  // Half the card's last decimal (F10.4).
  constexpr double same_place = 0.5e-4;
  for (const MemberPointForce* p : forces) {
    if (x > p->at + same_place) {
      out.before.axial += p->along;
      out.before.shear += p->across;
    }
    if (x > p->at - same_place) {
      out.beyond.axial += p->along;
      out.beyond.shear += p->across;
    }
    if (x > p->at) {
      out.before.moment -= p->across * (x - p->at);
      out.beyond.moment -= p->across * (x - p->at);
    }
  }
  return out;
}

bool read_members(Listing& lst, const Frame& f, const MemberVisitor& visit) {
  const int loading = lst.member_tables();
  std::vector<const MemberPointForce*> forces;
  int a = 0;
  float vb = 0.0f;
  float mb = 0.0f;
  for (int j = 1; j <= f.m; ++j) {
    int member = 0;
    int b = 0;
    double ea[3];
    double eb[3];
    if (!lst.read_member_row(member, a, ea, b, eb)) return false;
    if (a < 1 || a > f.n || b < 1 || b > f.n) {
      lst.fail("line " + std::to_string(lst.line_number()) + " of the member-force table names a node outside 1.." +
               std::to_string(f.n));
      return false;
    }
    vb = static_cast<float>(eb[1]);
    mb = static_cast<float>(eb[2]);
    visit.member(a, static_cast<float>(ea[0]), static_cast<float>(ea[1]), static_cast<float>(ea[2]), b,
                 static_cast<float>(eb[0]), vb, mb);
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (f.x.size() <= std::max(ia, ib) || f.y.size() <= std::max(ia, ib)) continue;
    const double length = std::hypot(static_cast<double>(f.x[ib]) - f.x[ia], static_cast<double>(f.y[ib]) - f.y[ia]);
    forces.clear();
    for (const MemberPointForce& p : f.point_forces)
      if (p.loading == loading && p.member == member) forces.push_back(&p);
    for (const InteriorPoint& p : f.interior) {
      if (p.member != member) continue;
      // At a force's place the point takes both its shears, as a node
      // takes both its members' ends (without forces the two are one).
      const MemberActionsAround at = interior_actions(ea, eb, length, p.t, forces);
      visit.interior(p.point, static_cast<float>(at.before.axial), static_cast<float>(at.before.shear),
                     static_cast<float>(at.before.moment));
      if (at.beyond.shear != at.before.shear || at.beyond.axial != at.before.axial)
        visit.interior(p.point, static_cast<float>(at.beyond.axial), static_cast<float>(at.beyond.shear),
                       static_cast<float>(at.beyond.moment));
    }
  }
  // The end of the closing member of a ring lands on point n + 1.
  if (f.m > 0) visit.after_last(a + 1, -vb, -mb);
  return true;
}

int find(Listing& lst, int k) {
  const std::string_view tag = table_tag[k];
  std::string_view s;
  for (;;) {
    if (!lst.line(s)) {
      lst.fail(std::string("the listing ends before the next table \"") + table_tag[k] + "\"");
      return 1;
    }
    // Every member-force table passed or found counts, so that the
    // loading a table belongs to is known however the tables are read.
    if (s.substr(0, 7) == table_tag[2]) lst.entered_member_table();
    if (s.substr(0, 7) == tag) break;
  }
  for (int i = 0; i < 3; ++i) {
    if (!lst.line(s)) {
      lst.fail("the listing ends inside a table heading");
      return 1;
    }
  }
  return 0;
}

// A corner node is se2 (top of the left leg), se3 (end of the top slab),
// se4 (foot of the right leg) or node 1; the bottom corners exist only on
// closed units (kind 2 and 3).
bool checksa(const Frame& f, int kind, int node) {
  if (node == f.se[2]) return false;
  return !(unit_type_of(kind) != UnitType::crown && node == f.se[4]);
}
bool checkfa(const Frame& f, int kind, int node) {
  if (node == f.se[3]) return false;
  return !(unit_type_of(kind) != UnitType::crown && node == f.se[1]);
}
bool checksb(const Frame& f, int kind, int node) {
  if (node == f.se[3]) return false;
  return !(unit_type_of(kind) != UnitType::crown && node == f.se[1]);
}
bool checkfb(const Frame& f, int kind, int node) {
  if (node == f.se[2]) return false;
  return !(unit_type_of(kind) != UnitType::crown && node == f.se[4]);
}

void adjusta(int node, float axial) {
  auto& c = qvdatas.cur_case;
  c.axial(node) = std::max(c.axial(node), std::fabs(axial));
  c.axial_least(node) = c.axial_held(node) != 0 ? std::min(c.axial_least(node), axial) : axial;
  c.axial_held(node) = 1;
}

void adjustb(int node, float shear, float moment) {
  auto& c = qvdatas.cur_case;
  // The pair (1, node), (2, node) of each array, its bounds checked once.
  widen(c.shear.column(node), shear);
  widen(c.moment.column(node), moment);
}

void vadjustb(UnitCase& u, int node, float shear, float moment) {
  float* v = u.column(node);  // values 1..9 of the point
  widen(v + 6, shear);
  widen(v + 4, moment);
}

void zerarr(UnitCase& u, int count) {
  for (int i = 1; i <= count; ++i)
    for (int v = 1; v <= unit_values; ++v) u(v, i) = 0.0f;
}

void readin(Listing& lst, const Frame& f, UnitCase& u, int& eof, int kind, float* horizontal, float* held_at_top) {
  eof = 1;
  if (horizontal) *horizontal = 0.0f;
  if (held_at_top) *held_at_top = 0.0f;
  if (find(lst, 1) != 0) return;
  for (int i = 1; i <= f.n; ++i) {
    int p = 0;
    double d[2];
    if (!lst.read_row(p, d, 2, "displacement table")) return;
    if (p < 1 || p > f.n) {
      lst.fail("line " + std::to_string(lst.line_number()) + " of the displacement table names node " +
               std::to_string(p) + ", outside 1.." + std::to_string(f.n));
      return;
    }
    const auto dx = static_cast<float>(d[0]);
    const auto dy = static_cast<float>(d[1]);
    if (dx > 0.0f) u(1, p) = dx; else u(2, p) = dx;
    if (dy > 0.0f) u(3, p) = dy; else u(4, p) = dy;
  }
  for (int v = 1; v <= 4; ++v) u(v, f.n + 1) = u(v, 1);
  if (find(lst, 2) != 0) return;
  struct : MemberVisitor {
    const Frame* f;
    UnitCase* u;
    int kind;
    float* horizontal;
    float* held_at_top;
    // The x component of a member end's force (axial along the member,
    // shear across it to its left), from node a towards node b.
    float along_x(int a, int b, float n, float v, float c_default, float s_default) const {
      float c = c_default, s = s_default;
      const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
      if (f->x.size() > std::max(ia, ib) && f->y.size() > std::max(ia, ib)) {
        const float dx = f->x[ib] - f->x[ia], dy = f->y[ib] - f->y[ia];
        const float l = std::sqrt(dx * dx + dy * dy);
        if (l > 0.0f) {
          c = dx / l;
          s = dy / l;
        }
      }
      return n * c - v * s;
    }
    void member(int a, float na, float va, float ma, int b, float nb, float vb, float mb) const override {
      // The support at node 1 balances the forces on the members' ends
      // there, and the load on the frame balances the support: the load is
      // their sum reversed (the first member rises from node 1, the last
      // closes the base onto it).
      if (horizontal && a == 1) *horizontal -= along_x(a, b, na, va, 0.0f, 1.0f);
      if (horizontal && b == 1) *horizontal -= along_x(a, b, nb, vb, -1.0f, 0.0f);
      // Likewise the hold at the top of the left leg, where the deck has
      // one: the leg rises into it, the slab leaves it along +x.
      const int top = f->se[2];
      if (held_at_top && a == top) *held_at_top -= along_x(a, b, na, va, 1.0f, 0.0f);
      if (held_at_top && b == top) *held_at_top -= along_x(a, b, nb, vb, 0.0f, 1.0f);
      // The engine prints the force on the member end: compression is
      // positive at the start and negative at the end.
      if (checksa(*f, kind, a)) keep_larger((*u)(9, a), na);
      if (checkfa(*f, kind, b)) keep_larger((*u)(9, b), -nb);
      if (checksb(*f, kind, a)) vadjustb(*u, a, va, ma);
      if (checkfb(*f, kind, b)) vadjustb(*u, b, -vb, -mb);
    }
    void after_last(int point, float v, float m) const override { vadjustb(*u, point, v, m); }
    void interior(int point, float n, float v, float m) const override {
      keep_larger((*u)(9, point), n);
      vadjustb(*u, point, v, m);
    }
  } visit;
  visit.f = &f;
  visit.u = &u;
  visit.kind = kind;
  visit.horizontal = horizontal;
  visit.held_at_top = held_at_top;
  if (!read_members(lst, f, visit)) return;
  eof = 0;
}

void carry_through_base(const Frame& f, UnitCase& image, int kind, float horizontal) {
  if (unit_type_of(kind) != UnitType::u && unit_type_of(kind) != UnitType::box) return;
  // The base's own points: its corners take the legs' axial forces.
  for (int i = f.se[4] + 1; i <= f.n; ++i) image(9, i) += horizontal;
}

void carry_through_slab(const Frame& f, UnitCase& image, float held_at_top) {
  // The slab's own points: its corners take the legs' axial forces.
  for (int i = f.se[2] + 1; i < f.se[3]; ++i) image(9, i) += held_at_top;
}

namespace {

// The mirror image of one point's nine values.
void image_of(const float* v, UnitCase& out, int k) {  // v[1..9]
  out(1, k) = -v[2];
  out(2, k) = -v[1];
  for (int j = 3; j <= 6; ++j) out(j, k) = v[j];
  out(7, k) = -v[8];
  out(8, k) = -v[7];
  out(9, k) = v[9];
}

void image(const UnitCase& in, int i, UnitCase& out, int k) {
  float v[10];
  for (int j = 1; j <= 9; ++j) v[j] = in(j, i);
  image_of(v, out, k);
}

// The mirror image of point k stands between points a and b of the mirrored
// side, w of the way from a to b (a == b where a node stands there).  Next
// to a side's end the end point may carry the neighbouring side's shear and
// axial force (a corner belongs to one side only); those are then taken
// from the other point, the free side being unloaded there.
struct Source {
  int a = 0, b = 0;
  float w = 0.0f;
  int shear_from = 0;  // the point whose shear and axial force are taken, 0 for both
};

// Points 1 to se2 are the left leg, se3 to se4 the right leg, the points
// between the corners the slab, those after se4 the base.
int side_of(const Frame& f, int k) {
  if (k <= f.se[2]) return 1;
  if (k < f.se[3]) return 2;
  if (k <= f.se[4]) return 3;
  return 4;
}

float coordinate(const Frame& f, int p, bool along_x) {
  const auto i = static_cast<std::size_t>(p > f.n ? 1 : p);  // point n + 1 is node 1
  return along_x ? f.x[i] : f.y[i];
}

// The points of a side in rising coordinate (x along the slab and base, y
// up the legs).
std::vector<int> points_of(const Frame& f, int side) {
  std::vector<int> p;
  const int se2 = f.se[2], se3 = f.se[3], se4 = f.se[4], se5 = f.se[5];
  if (side == 1)
    for (int i = 1; i <= se2; ++i) p.push_back(i);
  else if (side == 2)
    for (int i = se2; i <= se3; ++i) p.push_back(i);
  else if (side == 3)
    for (int i = se4; i >= se3; --i) p.push_back(i);
  else
    for (int i = se5; i >= se4; --i) p.push_back(i);
  return p;
}

// The point the numbering pairs with point k in a unit laid out
// symmetrically.
int partner(const Frame& f, int kind, int k) {
  const int se2 = f.se[2], se3 = f.se[3], se4 = f.se[4], se5 = f.se[5];
  if (unit_type_of(kind) == UnitType::crown) return f.n + 1 - k;
  if (k <= se2) return se4 + 1 - k;
  if (k < se3) return se2 + se3 - k;
  if (k <= se4) return se4 + 1 - k;
  return se4 + se5 - k;
}

// The points whose mirror image does not stand on the point the numbering
// pairs them with, each with where it does stand; none when the frame's
// nodes are mirror images of one another (or their layout is not known).
std::vector<std::pair<int, Source>> off_partner(const Frame& f, int kind) {
  std::vector<std::pair<int, Source>> out;
  if (f.x.size() != static_cast<std::size_t>(f.n) + 1 || f.n < 2) return out;
  // Half a millimetre: the printed precision of a coordinate.
  constexpr float near = 0.0005f;
  const float axis = 0.5f * (coordinate(f, f.se[2], true) + coordinate(f, f.se[3], true));
  const bool closed = unit_type_of(kind) == UnitType::u || unit_type_of(kind) == UnitType::box;
  const int last = closed ? f.se[5] - 1 : f.se[4];
  for (int k = 1; k <= last; ++k) {
    const float mx = 2.0f * axis - coordinate(f, k, true), my = coordinate(f, k, false);
    const int q = partner(f, kind, k);
    if (q >= 1 && q <= f.se[5] && std::fabs(coordinate(f, q, true) - mx) < near &&
        std::fabs(coordinate(f, q, false) - my) < near)
      continue;
    const int side = side_of(f, k);
    const int mirrored = side == 1 ? 3 : side == 3 ? 1 : side;
    const bool along_x = mirrored == 2 || mirrored == 4;
    const float c = along_x ? mx : my;
    const std::vector<int> p = points_of(f, mirrored);
    if (p.size() < 2) continue;
    Source s;
    const auto at = [&](std::size_t i) { return coordinate(f, p[i], along_x); };
    std::size_t i = 0;
    while (i + 2 < p.size() && at(i + 1) <= c) ++i;
    if (std::fabs(c - at(i)) < near || c < at(i)) {
      s.a = s.b = p[i];
    } else if (std::fabs(c - at(i + 1)) < near || c > at(i + 1)) {
      s.a = s.b = p[i + 1];
    } else {
      s.a = p[i];
      s.b = p[i + 1];
      s.w = (c - at(i)) / (at(i + 1) - at(i));
      if (i == 0) s.shear_from = s.b;
      if (i + 2 == p.size()) s.shear_from = s.a;
    }
    out.emplace_back(k, s);
  }
  return out;
}

// The values v[1..9] where a mirror image stands.
void values_at(const UnitCase& u, const Source& s, float* v) {
  for (int j = 1; j <= 9; ++j) {
    const bool shear = j >= 7;
    if (shear && s.shear_from != 0)
      v[j] = u(j, s.shear_from);
    else
      v[j] = (1.0f - s.w) * u(j, s.a) + s.w * u(j, s.b);
  }
}

}  // namespace

void mirval(const Frame& f, const UnitCase& u_in, UnitCase& u_out, int kind) {
  if (unit_type_of(kind) == UnitType::crown) {
    for (int i = 1; i <= f.n; ++i) image(u_in, i, u_out, f.n + 1 - i);
  } else {
    const int se2 = f.se[2], se3 = f.se[3], se4 = f.se[4], se5 = f.se[5];
    for (int i = 1; i <= se2; ++i) {
      const int k = se4 + 1 - i;
      image(u_in, i, u_out, k);
      image(u_in, k, u_out, i);
    }
    for (int i = se2; i <= se3; ++i) image(u_in, i, u_out, se2 + se3 - i);
    for (int i = se4 + 1; i <= se5; ++i) image(u_in, i, u_out, se4 + se5 - i);
  }
  // An interior point's image stands at the same height on the other leg,
  // whatever the legs' nodes.
  for (const InteriorPoint& p : f.interior)
    if (p.image != 0) image(u_in, p.image, u_out, p.point);
  // Where the nodes are not mirror images of one another, the point takes
  // the values where its image stands.
  for (const auto& [k, s] : off_partner(f, kind)) {
    float v[10];
    values_at(u_in, s, v);
    image_of(v, u_out, k);
  }
}

void mir1(ArrayN<float, 2, max_points>& a, int j, int i, int k) {
  const float v = j == 1 ? std::max(a(1, i), a(1, k)) : std::min(a(2, i), a(2, k));
  a(j, i) = v;
  a(j, k) = v;
}

void mir2(ArrayN<float, 2, max_points>& a, int i, int k) {
  const float p = std::max(a(1, i), -a(2, k));
  const float q = std::min(a(2, i), -a(1, k));
  a(1, i) = p;
  a(2, i) = q;
  a(1, k) = -q;
  a(2, k) = -p;
}

// A vehicle runs either way over a symmetric unit: each point takes the
// worse of its own value and its mirror point's.  Shear is part of that as
// much as moment: in the mirror image it changes sign (mirval), so the
// larger magnitude of either sign belongs at both points of a pair; and so
// is the axial force, which keeps its sign in the mirror, so that mirrored
// sections carry the same actions.
void mirror(const Frame& f, int kind) {
  auto& c = qvdatas.cur_case;
  const std::vector<std::pair<int, Source>> off = off_partner(f, kind);
  // The case as read, kept only where some pairs are not mirror images.
  const std::unique_ptr<const CurCase> kept(off.empty() ? nullptr : new CurCase(c));
  const int se2 = f.se[2], se3 = f.se[3], se4 = f.se[4], se5 = f.se[5];
  const auto axial = [&](int i, int k) {
    const float v = std::max(std::fabs(c.axial(i)), std::fabs(c.axial(k)));
    c.axial(i) = v;
    c.axial(k) = v;
    // The least with its sign: the lesser of the two where both hold one.
    const bool hi = c.axial_held(i) != 0, hk = c.axial_held(k) != 0;
    const float least = hi && hk ? std::min(c.axial_least(i), c.axial_least(k)) : hi ? c.axial_least(i)
                                                                                   : c.axial_least(k);
    c.axial_least(i) = least;
    c.axial_least(k) = least;
    c.axial_held(i) = c.axial_held(k) = (hi || hk) ? 1 : 0;
  };
  const auto all3 = [&](int i, int k) {
    for (int j = 1; j <= 2; ++j) {
      mir1(c.dx, j, i, k);
      mir1(c.dy, j, i, k);
      mir1(c.moment, j, i, k);
    }
    mir2(c.shear, i, k);
    axial(i, k);
  };
  for (int i = 1; i <= se2; ++i) {
    const int k = se4 + 1 - i;
    mir2(c.dx, i, k);
    for (int j = 1; j <= 2; ++j) {
      mir1(c.dy, j, i, k);
      mir1(c.moment, j, i, k);
    }
    mir2(c.shear, i, k);
    axial(i, k);
  }
  for (int i = se2; i <= (se2 + se3) / 2; ++i) all3(i, se3 - (i - se2));
  if (unit_type_of(kind) == UnitType::u || unit_type_of(kind) == UnitType::box) {
    for (int i = se4; i <= (se4 + se5) / 2; ++i) all3(i, i == se4 ? 1 : se5 - (i - se4));
  }
  // The legs' interior points pair with their images exactly (the same
  // height on the other leg).
  for (const InteriorPoint& p : f.interior) {
    if (p.image == 0 || p.side != 1) continue;
    for (int j = 1; j <= 2; ++j) mir1(c.moment, j, p.point, p.image);
    mir2(c.shear, p.point, p.image);
    axial(p.point, p.image);
  }
  // Where the nodes are not mirror images of one another, the pairs above
  // are the wrong ones for some points: each of those takes the worse of
  // its own values and those where its mirror image stands, both as read.
  if (off.empty()) return;
  const CurCase& before = *kept;
  const std::unique_ptr<UnitCase> as_read(new UnitCase());  // the case as read, in unit-case order
  UnitCase& read = *as_read;
  for (int i = 1; i <= f.nn; ++i) {
    const float v[10] = {0.0f,          before.dx(1, i),     before.dx(2, i),     before.dy(1, i),
                         before.dy(2, i), before.moment(1, i), before.moment(2, i), before.shear(1, i),
                         before.shear(2, i), 0.0f};
    for (int j = 1; j <= 9; ++j) read(j, i) = v[j];
  }
  for (const auto& [k, s] : off) {
    float v[10];
    values_at(read, s, v);
    // The image: shears change sign, and so do horizontal displacements
    // of the legs.
    const bool leg = side_of(f, k) != 2 && side_of(f, k) != 4;
    const auto same = [&, node = k](ArrayN<float, 2, max_points>& a, float hi, float lo) {
      a(1, node) = std::max(a(1, node), hi);
      a(2, node) = std::min(a(2, node), lo);
    };
    c.dx(1, k) = before.dx(1, k);
    c.dx(2, k) = before.dx(2, k);
    c.dy(1, k) = before.dy(1, k);
    c.dy(2, k) = before.dy(2, k);
    c.moment(1, k) = before.moment(1, k);
    c.moment(2, k) = before.moment(2, k);
    c.shear(1, k) = before.shear(1, k);
    c.shear(2, k) = before.shear(2, k);
    if (leg)
      same(c.dx, -v[2], -v[1]);
    else
      same(c.dx, v[1], v[2]);
    same(c.dy, v[3], v[4]);
    same(c.moment, v[5], v[6]);
    same(c.shear, -v[8], -v[7]);
  }
}

std::vector<MirrorSource> mirror_sources(const Frame& f, int kind) {
  if (f.n < 1 || f.nn < 1 || f.nn + 1 >= max_points) return {};
  std::vector<MirrorSource> from(static_cast<std::size_t>(std::max(f.nn + 1, carried_last(f))) + 1);
  const auto put = [&](int to, int source) {
    if (to >= 1 && to <= f.nn + 1 && source >= 1 && source <= f.nn)
      from[static_cast<std::size_t>(to)] = MirrorSource{source, source, 0.0f, 0};
  };
  const bool crown = unit_type_of(kind) == UnitType::crown;
  const int se2 = f.se[2], se3 = f.se[3], se4 = f.se[4], se5 = f.se[5];
  if (!crown && !(se2 >= 1 && se2 < se3 && se3 <= se4 && se4 < se5)) return {};
  for (int k = 1; k <= (crown ? f.n : se5); ++k) put(k, partner(f, kind, k));
  // The second repeat of node 1 takes node 1's image too.
  if (!crown) put(se5 + 1, se4);
  // A point whose numbering partner does not stand at its mirror image
  // takes the values where the image stands.
  for (const auto& [k, s] : off_partner(f, kind))
    if (k >= 1 && k <= f.nn + 1) from[static_cast<std::size_t>(k)] = MirrorSource{s.a, s.b, s.w, s.shear_from};
  for (const InteriorPoint& p : f.interior)
    if (p.image != 0) from[static_cast<std::size_t>(p.point)] = MirrorSource{p.image, p.image, 0.0f, 0};
  return from;
}

}  // namespace vk
