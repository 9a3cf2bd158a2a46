/*
 * Prints the element tables: stresses and strains at centroids and nodes, nodal forces, and the
 * envelopes of all these. Element type and kind select a family, which fixes the heading, and a
 * layout, which fixes the row; the two must agree column by column. A printing function puts its
 * layout into a work area of the shared formt, visits the elements or nodes, picks or combines the
 * values, adds principal values where wanted and sends finished lines to the page. The combination
 * comes from the shared comb, which has to be set before a call. Space is announced to the page
 * before the lines it is for.
 */
#include "engine/solver/element_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/solver/envelope_tables.hpp"
#include "engine/solver/principal_values.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_order.hpp"

namespace vk::engine {

// Types 4 and 5 both have six values, but a shell's are two sets of three (in-plane, then bending)
// while a solid's are one set of six. Code that treats them alike by count must still tell them
// apart by type.
int stress_components(int element_type) { return element_type >= 4 ? 6 : 3; }

// Types 1 and 2 share family 1, and types 3, 4 and 5 give 2, 3 and 4. Strains (kind 2) lie four
// higher, so a type 4 shell is family 3 for stresses and 7 for strains.
int element_family(int element_type, int kind) {
  const int f = element_type <= 2 ? 1 : element_type - 1;
  return kind == 2 ? f + 4 : f;
}

// The layouts of a type lie 48 apart. The callers here use `which` 0 for centroid rows, 2 for node
// rows and 3 for envelopes, so the strain row at the nodes is base + 96 + lay::strain_offset.
int element_layout(int element_type, int kind, int which) {
  const int base = element_type == 4 ? lay::shell_centroid : element_type == 5 ? lay::solid_centroid
                                                                             : lay::element_centroid;
  return base + 48 * which + (kind == 2 ? lay::strain_offset : 0);
}

// Rows are printed from a copy placed in this area, so that r1stsn and r3stsn can change the
// leading fields without touching the layout they started from. Types 1 to 3 share one area; each
// printing function fills it again before use.
int element_work_area(int element_type) {
  return element_type == 4 ? lay::work_shell : element_type == 5 ? lay::work_solid : lay::work_plane;
}

namespace {

// ---- the families -----------------------------------------------------------

// The family of a table kind: 1 in-plane stresses, 2 plate moments, 3 shell
// stresses and moments, 4 solid stresses, 5 to 8 the strains of the same.
int kind_family(int kind) {
  // The last digit carries the family and the tens tell the table: 23 and 83 are both family 3.
  // Digits 0 and 9 fall back to 1, so the result stays within 1 to 8 and can index the title
  // tables.
  const int k = kind % 10;
  return (k == 0 || k == 9) ? 1 : k;
}


bool shell_family(int f) { return f == 3 || f == 7; }
bool solid_family(int f) { return f == 4 || f == 8; }
// What remains is 1, 2, 5 and 6: one set of three components, printed in columns 16 wide.
bool wide_family(int f) { return !shell_family(f) && !solid_family(f); }


// ---- headings ---------------------------------------------------------------

enum class Cap { none, stress, moment, strain, cosine };

// One heading column. The width has to equal that of the field below it in the row layout, since
// names and values are lined up by nothing else. The caption is held as a code and turned into
// text when the heading is built, so it follows what litmt contains at that moment.
struct Column {
  std::string name;
  int width;
  Cap cap;
};

std::string caption(Cap c) {
  switch (c) {
    case Cap::stress: return std::string(litmt.stress_caption.view());
    case Cap::moment: return std::string(litmt.plate_moment_caption.view());
    case Cap::strain: return std::string(litmt.strain_caption.view());
    // add_values prints cosines times 100, so 0.5 appears as 50 under this factor. The text has 12
    // characters, the full width of its column.
    case Cap::cosine: return "   (*1.E-2) ";
    case Cap::none: break;
  }
  return "";
}

// The value columns of a family; `short_angle`: the node and summary rows
// of shells, whose angles are six columns wide.
std::vector<Column> columns(int family, bool short_angle) {
  // The sixth column is the principal angle, which takes no caption.
  auto wide = [](std::vector<std::string> names, Cap cap) {
    std::vector<Column> c;
    for (std::size_t k = 0; k < names.size(); ++k) c.push_back({names[k], 16, k < 5 ? cap : Cap::none});
    return c;
  };
  // Five values and an angle, twice. With the long angle the columns take 126 places and follow a
  // lead of 6; with the short one they take 122 and follow the node lead of 10. Both lines end at
  // 132, so widening a column here makes them longer than that.
  auto narrow = [&](std::vector<std::string> first, Cap a, std::vector<std::string> second, Cap b) {
    const Column angle = short_angle ? Column{"P-AGL", 6, Cap::none} : Column{"PR-AGL", 8, Cap::none};
    std::vector<Column> c;
    for (const std::string& n : first) c.push_back({n, 11, a});
    c.push_back(angle);
    for (const std::string& n : second) c.push_back({n, 11, b});
    c.push_back(angle);
    return c;
  };
  // Nine columns of 11 and two of 12 take 123 places, which with the node lead of 9 also ends at
  // 132. Each cosine column stands over three of the six integers that add_values appends.
  auto solid = [](std::vector<std::string> names, Cap cap) {
    std::vector<Column> c;
    for (const std::string& n : names) c.push_back({n, 11, cap});
    c.push_back({"DRTN COS-1", 12, Cap::cosine});
    c.push_back({"DRTN COS-2", 12, Cap::cosine});
    return c;
  };
  switch (family) {
    case 2: return wide({"MOMENT X", "MOMENT Y", "MOMENT XY", "MOMENT-1", "MOMENT-2", "PRIN. ANGLE"}, Cap::moment);
    case 3:
      return narrow({"STRESS X", "STRESS Y", "SHR STRS", "STRESS-1", "STRESS-2"}, Cap::stress,
                    {"MOMENT X", "MOMENT Y", "MOMENT XY", "MOMENT-1", "MOMENT-2"}, Cap::moment);
    case 4:
      return solid({"STRESS X", "STRESS Y", "STRESS Z", "STRESS XY", "STRESS YZ", "STRESS ZX", "STRESS-1",
                    "STRESS-2", "STRESS-3"},
                   Cap::stress);
    case 5: return wide({"STRAIN X", "STRAIN Y", "SHEAR STRAIN", "STRAIN-1", "STRAIN-2", "PRIN. ANGLE"}, Cap::strain);
    case 6:
      return wide({"CURVATURE X", "CURVATURE Y", "CURVATURE XY", "CURVATURE-1", "CURVATURE-2", "PRIN. ANGLE"},
                  Cap::strain);
    case 7:
      // The curvatures print unscaled: no strain caption over them.
      return narrow({"STRAIN X", "STRAIN Y", "SHR STRN", "STRAIN-1", "STRAIN-2"}, Cap::strain,
                    {"CURVAT X", "CURVAT Y", "CURVAT XY", "CURVAT-1", "CURVAT-2"}, Cap::none);
    case 8:
      return solid({"STRAIN X", "STRAIN Y", "STRAIN Z", "STRAIN XY", "STRAIN YZ", "STRAIN ZX", "STRAIN-1",
                    "STRAIN-2", "STRAIN-3"},
                   Cap::strain);
    default:
      return wide({"STRESS X", "STRESS Y", "SHEAR STRESS", "STRESS-1", "STRESS-2", "PRIN. ANGLE"}, Cap::stress);
  }
}

std::string names_line(std::string lead, const std::vector<Column>& cols) {
  for (const Column& c : cols) lead += fio::a(c.name, c.width);
  return lead;
}

// The caption of each column right-aligned under it, up to the last column
// that has one.
std::string captions_line(std::size_t lead, const std::vector<Column>& cols) {
  // A column without a caption still takes its width when a captioned one follows, as the first
  // angle of the shell stresses does. After the last captioned column nothing is added: for shell
  // strains the line stops after the fifth column, and with no captions it is just the blank lead.
  std::size_t last = 0;
  for (std::size_t k = 0; k < cols.size(); ++k)
    if (cols[k].cap != Cap::none) last = k + 1;
  std::string l(lead, ' ');
  for (std::size_t k = 0; k < last; ++k) l += fio::a(caption(cols[k].cap), cols[k].width);
  return l;
}

// Indexed by the result of kind_family, which is at least 1, so the empty first entry is a filler.
// The same holds for the two tables below.
const char* const kCentroidTitles[9] = {
    "",
    "  IN-PLANE STRESSES AT CENTROID",
    "  BENDING MOMENTS AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  IN-PLANE STRESSES AND BENDING AT CENTROID ( LOCAL REF. SYSTEM )",
    "  STRESSES AT CENTROID  ( GLOBAL REF. SYSTEM )",
    "  IN-PLANE STRAINS AT CENTROID",
    "  BENDING STRAINS AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  IN-PLANE AND BENDING STRAINS AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  STRAINS AT CENTROID  ( GLOBAL REF. SYSTEM )",
};
const char* const kNodeTitles[9] = {
    "",
    "  IN-PLANE STRESSES AT NODES",
    "  BENDING MOMENTS  AT NODES  ( LOCAL REF. SYSTEM )",
    "  IN-PLANE STRESSES AND BENDING AT NODES ( LOCAL REF. SYSTEM )",
    "  STRESSES AT NODES ( GLOBAL REF. SYSTEM )",
    "  IN-PLANE STRAINS AT NODES",
    "  BENDING STRAINS AT NODES  ( LOCAL REF. SYSTEM )",
    "  IN-PLANE AND BENDING STRAINS AT NODES  ( LOCAL REF. SYSTEM )",
    "  STRAINS AT NODES ( GLOBAL REF. SYSTEM )",
};
// Every title from 1 on must contain AT CENTROID: element_summary_heading searches for these 11
// characters and replaces them for node tables. Without them the search would return npos and
// replace would throw.
const char* const kSummaryTitles[9] = {
    "",
    "  SUMMARY IN-PLANE STRESSES AT CENTROID",
    "  SUMMARY BENDING MOMENTS  AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  SUMMARY IN-PLANE STRESSES AND BENDING AT CENTROID ( LOCAL REF. SYSTEM )",
    "  SUMMARY STRESSES AT CENTROID  ( GLOBAL REF. SYSTEM )",
    "  SUMMARY IN-PLANE STRAINS AT CENTROID",
    "  SUMMARY BENDING STRAINS AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  SUMMARY IN-PLANE AND BENDING STRAINS AT CENTROID  ( LOCAL REF. SYSTEM )",
    "  SUMMARY STRAINS AT CENTROID  ( GLOBAL REF. SYSTEM )",
};

bool node_kind(int kind) { return kind >= 80 && kind <= 89; }

// The element column head of a node table: the node and element numbers
// end where the node row's numbers end.
std::string node_lead(int family) {
  // The three leads are 10, 9 and 12 characters long. r1stsn blanks out the same widths on its
  // average line, so a change here has to be made there too.
  if (shell_family(family)) return "  NDE  ELT";
  if (solid_family(family)) return "  NDE ELT";
  return "  NODE  ELMT";
}

}  // namespace

std::vector<std::string> element_heading(int kind) {
  const int f = kind_family(kind);
  const bool nodes = node_kind(kind);
  const std::vector<Column> cols = columns(f, nodes && shell_family(f));
  const std::string lead = nodes ? node_lead(f) : "  ELMT";
  return {nodes ? kNodeTitles[f] : kCentroidTitles[f], "", names_line(lead, cols), captions_line(lead.size(), cols)};
}

std::vector<std::string> element_summary_heading(int kind) {
  const int f = kind_family(kind);
  const bool nodes = node_kind(kind);
  std::string title = kSummaryTitles[f];
  if (nodes) title.replace(title.find("AT CENTROID"), 11, "AT NODES");
  // A summary row begins with two numbers for centroids as well as nodes, so shells take the short
  // angle in both, unlike in element_heading.
  const std::vector<Column> cols = columns(f, shell_family(f));
  const std::string lead = nodes ? "  NODE  LOAD" : "  ELMT  LOAD";
  return {"", "", title, "", names_line(lead, cols), captions_line(lead.size(), cols), ""};
}

// `kind` is 40 plus the structure code. The number of names must equal the values per node,
// because the rows print a.dof() values under them: 44 gives six columns of 16 after a lead of 12,
// 108 in all. `local` changes the title alone; the values are turned in element_forces.
std::vector<std::string> element_force_heading(int kind, bool local) {
  const std::string F(litmt.force_caption.view()), M(litmt.moment_caption.view());
  std::vector<std::string> cols, caps;
  switch (kind - 40) {
    case 2: cols = {"FORCE X", "FORCE Y", "MOMENT Z"}, caps = {F, F, M}; break;
    case 3: cols = {"FORCE Z", "MOMENT X", "MOMENT Y"}, caps = {F, M, M}; break;
    case 4:
      cols = {"FORCE X", "FORCE Y", "FORCE Z", "MOMENT X", "MOMENT Y", "MOMENT Z"}, caps = {F, F, F, M, M, M};
      break;
    case 5: cols = {"FORCE X", "FORCE Y", "FORCE Z"}, caps = {F, F, F}; break;
    default: cols = {"FORCE X", "FORCE Y"}, caps = {F, F}; break;
  }
  std::string names = "  ELMT  NODE", captions(12, ' ');
  for (std::size_t k = 0; k < cols.size(); ++k) {
    names += fio::a(cols[k], 16);
    captions += fio::a(caps[k], 16);
  }
  return {local ? "  ELEMENTAL FORCES/MOMENTS AT NODES  ( LOCAL  REF. SYSTEM )"
                : "  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )",
          "", names, captions};
}

std::vector<std::string> element_envelope_heading(int kind) {
  const int f = kind_family(kind);
  const bool nodes = node_kind(kind);
  std::vector<std::string> h = {nodes ? kNodeTitles[f] : kCentroidTitles[f], ""};
  if (wide_family(f)) {
    // The maxima of the three components, then their minima.
    static const char* const kNames[9][3] = {{},
                                             {"STR X", "STR Y", "SHEAR STR"},
                                             {"MOM X", "MOM Y", "MOM XY"},
                                             {},
                                             {},
                                             {"STRN X", "STRN Y", "SHEAR STRN"},
                                             {"CURV X", "CURV Y", "CURV XY"},
                                             {},
                                             {}};
    // Of the wide families only 5 and 6 are left for the last case, so plate curvatures carry the
    // strain caption here, as they do in columns.
    const Cap cap = f == 2 ? Cap::moment : f == 1 ? Cap::stress : Cap::strain;
    std::vector<Column> cols;
    // All maxima come before the minima, the order in which add_extremes appends them for types up
    // to 3.
    for (const char* m : {"MAX ", "MIN "})
      for (const char* n : kNames[f]) cols.push_back({std::string(m) + n, 16, cap});
    const std::string lead = nodes ? "  NODE  ELMT" : "  ELMT";
    h.push_back(names_line(lead, cols));
    h.push_back(captions_line(lead.size(), cols));
    return h;
  }
  // Shells and solids: each quantity's name over its pair of columns.
  std::vector<Column> pairs;
  if (shell_family(f)) {
    const bool strains = f == 7;
    const Cap a = strains ? Cap::strain : Cap::stress;
    const Cap b = strains ? Cap::none : Cap::moment;
    for (const char* n : strains ? std::vector<const char*>{"STRAIN X", "STRAIN Y", "SHR STRN"}
                                 : std::vector<const char*>{"STRESS X", "STRESS Y", "SHR STRS"})
      pairs.push_back({n, 20, a});
    for (const char* n : strains ? std::vector<const char*>{"CURVAT X", "CURVAT Y", "CURVAT XY"}
                                 : std::vector<const char*>{"MOMENT X", "MOMENT Y", "MOMENT XY"})
      pairs.push_back({n, 20, b});
  } else {
    const bool strains = f == 8;
    const char* const kStress[] = {"STRESS X", "STRESS Y", "STRESS Z", "STRESS XY", "STRESS YZ", "STRESS ZX"};
    const char* const kStrain[] = {"STRAIN X", "STRAIN Y", "STRAIN Z", "STRAIN XY", "STRAIN YZ", "STRAIN ZX"};
    for (int k = 0; k < 6; ++k) pairs.push_back({strains ? kStrain[k] : kStress[k], 20, strains ? Cap::strain : Cap::stress});
  }
  // The leads of 11 and 7 places have to match the rows. For nodes r3stsn prints a blank, four
  // places for the node and six for the element, which makes the 11.
  const std::string lead = nodes ? "  NDE  ELT " : "  ELMT ";
  h.push_back(names_line(lead, pairs));
  h.push_back(captions_line(lead.size(), pairs));
  std::string marks(lead.size(), ' ');
  // Two marks of 10 fill the 20 places of one name, giving each extreme its own heading.
  for (std::size_t k = 0; k < pairs.size(); ++k) marks += fio::a("MAX", 10) + fio::a("MIN", 10);
  h.push_back(marks);
  h.push_back("");
  return h;
}

// ---- rows -------------------------------------------------------------------

namespace {

// The n values of `loading` in a row of n values per basic loading, or the
// combination in `comb` formed from them.
std::vector<double> values_at(const std::vector<double>& row, int n, int loading) {
  std::vector<double> v(static_cast<std::size_t>(n), 0.0);
  // The combination is recognised by its loading number alone, and this test comes first: a basic
  // loading with the same number could not be reached.
  if (loading == comb.loading) {
    r1comb(row, n, comb.factor, v.data());
    return v;
  }
  // Loadings count from 1: with n = 3, loading 2 starts at entry 3. A row that ends early leaves
  // zeros in the remaining values.
  const std::size_t base = static_cast<std::size_t>(loading - 1) * static_cast<std::size_t>(n);
  for (std::size_t j = 0; j < v.size() && base + j < row.size(); ++j) v[j] = row[base + j];
  return v;
}

// The values of one element (or node average) with their principal values:
// two and the angle per in-plane set, or three and the cosines of two
// principal directions in hundredths for solids.
void add_values(std::vector<RowItem>& it, const std::vector<double>& v, int element_type, int kind, bool principal,
                ResultPage& page) {
  // The items appended here must match the layout in number and order. Without principal values
  // there are fewer of them, so the caller has to format with bare_components.
  if (!principal) {
    for (double x : v) it.emplace_back(x);
    return;
  }
  if (element_type == 5) {
    double p[3] = {}, c[6] = {};
    // Lines that r0prv1 reports go to the page at once and so stand above the row being built,
    // which is printed after this function returns.
    r0prv1(v.data(), p, c, kind, [&](std::string_view l) { page.line(l); });
    for (double x : v) it.emplace_back(x);
    for (double x : p) it.emplace_back(x);
    // Rounded to the nearest integer, halves away from zero: 0.707 prints as 71 and -0.707 as -71.
    // They must be integers, as the layout has integer fields for them.
    for (double x : c) it.emplace_back(static_cast<int>(std::lround(x * 100.0)));
    return;
  }
  // One pass for a plane or plate element, which gives 6 items, and two for a shell, which gives
  // 12. The bending set gets its own principal values and angle.
  for (std::size_t set = 0; set < v.size() / 3; ++set) {
    const double* s = v.data() + 3 * set;
    double p[2] = {};
    double angle = 0.0;
    r0prvl(s, p, angle, kind);
    for (int j = 0; j < 3; ++j) it.emplace_back(s[j]);
    it.emplace_back(p[0]);
    it.emplace_back(p[1]);
    it.emplace_back(angle);
  }
}

// The layout of a row without principal values: the components in their
// columns, blanks in place of the principal values, angles and cosines.
Layout bare_components(const Layout& l) {
  Layout out;
  for (const Field& f : l) {
    // The repeat count tells what a group of fields holds: 5 is three components and two principal
    // values, 9 is six and three. The part dropped becomes blanks of equal width, so five fields
    // of 11 turn into three fields and 22 blanks, and a shell's bending values stay under their
    // names.
    if (f.kind == Field::Kind::fixed && (f.repeat == 5 || f.repeat == 9)) {
      Field c = f;
      c.repeat = f.repeat == 5 ? 3 : 6;
      out.push_back(c);
      out.push_back(fx(f.width * (f.repeat - c.repeat)));
    } else if (f.kind == Field::Kind::fixed && f.quantity == Quantity::none) {
      out.push_back(fx(f.width));
    } else if (f.kind == Field::Kind::integer && f.repeat == 6) {
      out.push_back(fx(f.width * f.repeat));
    } else {
      out.push_back(f);
    }
  }
  return out;
}

std::string without_trailing_blanks(std::string s) {
  // For a string of blanks the search returns npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The layout from its first value field on.
Layout value_fields(const Layout& l) {
  // Everything before the first fixed field is dropped, that is the number and blank fields of the
  // lead. If there is no fixed field the result is empty.
  auto first = std::find_if(l.begin(), l.end(), [](const Field& f) { return f.kind == Field::Kind::fixed; });
  return Layout(first, l.end());
}

Layout with_lead(std::initializer_list<Field> lead, const Layout& values) {
  Layout l(lead);
  l.insert(l.end(), values.begin(), values.end());
  return l;
}

// What a SAVSTS record holds of the values: a shell's bending values, else
// all of them.
std::span<const double> record_values(const std::vector<double>& v, int element_type) {
  // The result is a view into v, so v must outlive its use. The shell case needs six values, which
  // values_at supplies for c = 6.
  if (element_type == 4) return std::span<const double>(v).subspan(3, 3);
  return v;
}

void announce(ResultPage& page, Announce a, int count, const std::vector<std::string>& heading) {
  // The heading goes out when r0line answers true for the `count` lines to come, so this call has
  // to precede them. It serves the tables whose heading is built by the caller; the others pass a
  // table number to r1line.
  if (page.r0line(a, count))
    for (const std::string& l : heading) page.line(l);
}

}  // namespace

// A stress row with the c values of each loading together (a shell's row
// holds its in-plane values of every loading before its bending values).
std::vector<double> element_values_by_loading(const std::vector<double>& row, int element_type) {
  if (element_type != 4) return row;
  // With two loadings a row has 12 entries: in-plane values at 0 to 5, bending values at 6 to 11.
  // Loading 2 is gathered from 3 to 5 and 9 to 11 into 6 to 11, where values_at finds it with n =
  // 6.
  const std::size_t loadings = row.size() / 6, half = row.size() / 2;
  std::vector<double> out(row.size());
  for (std::size_t l = 0; l < loadings; ++l)
    for (std::size_t j = 0; j < 3; ++j) {
      out[6 * l + j] = row[3 * l + j];
      out[6 * l + 3 + j] = row[half + 3 * l + j];
    }
  return out;
}

// One row: the leading items, then the values with or without principal
// values.
std::string element_value_line(const Layout& l, std::vector<RowItem> it, const std::vector<double>& v, int element_type,
                       int kind, bool principal, ResultPage& page) {
  add_values(it, v, element_type, kind, principal, page);
  if (principal) return format_line(l, it);
  // The blanked fields keep their width, so the leading items need no change; those at the end of
  // the line are then cut off.
  return without_trailing_blanks(format_line(bare_components(l), it));
}

void r1strs(int loading, int kind, ResultArrays& a, const TableShape& t, ResultPage& page) {
  ElementResults* er = a.elements();
  const int type = t.element_type;
  if (er == nullptr || type == 0) return;
  const int tk = 20 + element_family(type, kind);
  const int c = stress_components(type);
  const int work = element_work_area(type);
  formt.layout[work] = formt.at(element_layout(type, kind, 0));
  const bool combination = loading == comb.loading;
  // no_print suppresses the table announcements for every loading, but the rows for the
  // combination alone. Its values are still formed, because stress_records needs them.
  const bool shown = !(t.no_print && combination);
  if (!t.no_print) page.r1line(Announce::table, rows_of(er->element_count(), er->element_print_count()), tk);
  std::vector<double> row;
  each_element(*er, t.sorted, [&](int internal, int external) {
    er->stress_row(internal, kind, row);
    // The reordering has to come before values_at: a slice of six from a shell's stored row would
    // mix the in-plane values of two loadings.
    const std::vector<double> v = values_at(element_values_by_loading(row, type), c, loading);
    // Recorded before the test below, so that a combination that is not shown still reaches the
    // records.
    if (combination && t.stress_records != nullptr) t.stress_records->record(external, record_values(v, type));
    if (!shown) return;
    if (!t.no_print) page.r1line(Announce::inside, 1, tk);
    page.line(element_value_line(formt.at(work), {external}, v, type, kind, true, page));
  });
}

void r1stsn(int loading, int kind, ResultArrays& a, const TableShape& t, ResultPage& page) {
  ElementResults* er = a.elements();
  const int type = t.element_type;
  if (er == nullptr || type == 0 || !er->has_node_stresses()) return;
  const int tk = 80 + element_family(type, kind);
  const int c = stress_components(type);
  const int work = element_work_area(type);
  // The node row without its five leading blanks (the node number takes
  // them), and the averaged-value row with blanks in place of both numbers.
  const Layout& node_row = formt.at(element_layout(type, kind, 2));
  Layout element_row = node_row;
  element_row.erase(element_row.begin());
  formt.layout[work] = element_row;
  // The widths of the node and element numbers as node_lead heads them, so the averages fall under
  // the same columns as the rows above.
  const int numbers = type == 4 ? 10 : type == 5 ? 9 : 12;
  formt.layout[lay::work_average] = with_lead({fx(numbers)}, value_fields(node_row));
  const bool combination = loading == comb.loading;
  const bool shown = !(t.no_print && combination);
  if (!t.no_print) page.r1line(Announce::table, rows_of(a.node_count(), a.node_print_count()), tk);
  std::vector<NodeStressSlot> slots;
  each_node(a, t.sorted, [&](int internal, int external) {
    er->node_stresses(internal, kind, slots);
    if (slots.empty()) return;
    const int k = static_cast<int>(slots.size());
    // With several elements the block is k rows, a dashed line, the average and a blank line: 4
    // elements ask for 7 lines. The whole block is announced before its first line is printed.
    if (!t.no_print) page.r1line(Announce::inside, k == 1 ? 2 : k + 3, tk);
    std::vector<double> sum(static_cast<std::size_t>(c), 0.0);
    // With several elements their rows show components alone. The principal values are then formed
    // from the averaged components, because they do not depend linearly on the components and
    // their own mean would differ.
    const bool principal = k == 1 && !t.no_principal;
    for (int i = 0; i < k; ++i) {
      const NodeStressSlot& s = slots[static_cast<std::size_t>(i)];
      // Node slots already hold the c values of a loading together, so no reordering is needed
      // here.
      const std::vector<double> v = values_at(s.values, c, loading);
      for (std::size_t j = 0; j < sum.size(); ++j) sum[j] += v[j];
      const int element = er->external_element(s.element);
      if (combination && t.stress_records != nullptr) t.stress_records->record(element, record_values(v, type));
      if (!shown) continue;
      // The node number stands on the first row of its block; the other rows have five blanks in
      // its place.
      const std::string lead = i == 0 ? fio::i(external, 5) : std::string(5, ' ');
      page.line(lead + element_value_line(formt.at(work), {element}, v, type, kind, principal, page));
    }
    if (k == 1 || !shown) return;
    page.line(std::string(10, ' ') + std::string(54, '-'));
    // The divisor is the number of filled slots, so an element without values at this node does
    // not lower the average.
    const double share = 1.0 / k;
    for (double& x : sum) x *= share;
    page.line(element_value_line(formt.at(lay::work_average), {}, sum, type, kind, !t.no_principal, page));
    page.line("");
  });
}

namespace {

// The element force row: element and node numbers, then the force and
// moment columns of the reaction summary row.
Layout element_force_layout() {
  // A copy, so the reaction summary keeps its own lead. Two integers of 6 make the 12 places that
  // element_force_heading puts before its names.
  Layout l = formt.at(lay::reaction_summary);
  l[0] = fi(6);
  l[1] = fi(6);
  return l;
}

// local = A global, per group of three values (a shell's forces and its
// moments alike).
void to_element_axes(const std::array<double, 9>& a, double* v, int d) {
  // With d = 2 the leading 2 x 2 part of the axes is used; with d = 6 entries 0 to 2 and 3 to 5
  // are turned separately.
  const int n = std::min(d, 3);
  for (int from = 0; from < d; from += 3) {
    // The group is copied first because v is overwritten in place, and each new component needs
    // all the old ones.
    double g[3] = {};
    for (int j = 0; j < n && from + j < d; ++j) g[j] = v[from + j];
    for (int i = 0; i < n && from + i < d; ++i) {
      double s = 0.0;
      for (int j = 0; j < n; ++j) s += a[static_cast<std::size_t>(i + 3 * j)] * g[j];
      v[from + i] = s;
    }
  }
}

void element_forces(int loading, ResultArrays& a, const TableShape& t, ResultPage& page, bool local) {
  ElementResults* er = a.elements();
  if (er == nullptr || !t.nodal_forces || !er->has_nodal_forces()) return;
  const int d = a.dof();
  const std::vector<std::string> heading = element_force_heading(t.structure_code + 40, local);
  const Layout l = element_force_layout();
  announce(page, Announce::table, rows_of(er->element_count(), er->element_print_count()), heading);
  std::vector<int> nodes;
  std::vector<double> row;
  std::array<double, 9> axes{};
  each_element(*er, t.sorted, [&](int internal, int external) {
    er->nodal_forces(internal, nodes, row);
    const int nn = static_cast<int>(nodes.size());
    // One line per node and the closing blank line.
    announce(page, Announce::inside, nn + 1, heading);
    // A loading's values are those of all the nodes in turn: four nodes with d = 6 make 24, so
    // loading 2 starts at entry 24 and its second node at 30.
    std::vector<double> v = values_at(row, nn * d, loading);
    // The axes are asked for in the local table alone. Where they are not available the forces
    // stay as stored.
    const bool turn = local && er->axes(internal, axes);
    for (int q = 0; q < nn; ++q) {
      double* f = v.data() + static_cast<std::size_t>(q * d);
      if (turn) to_element_axes(axes, f, d);
      std::vector<RowItem> it{external, a.external_node(nodes[static_cast<std::size_t>(q)])};
      for (int j = 0; j < d; ++j) it.emplace_back(f[j]);
      page.line(format_line(l, it));
    }
    page.line("");
  });
}

}  // namespace

void r2elmf(int loading, ResultArrays& a, const TableShape& t, ResultPage& page) {
  element_forces(loading, a, t, page, false);
}

void r2elmfl(int loading, ResultArrays& a, const TableShape& t, ResultPage& page) {
  element_forces(loading, a, t, page, true);
}

// ---- envelopes ----------------------------------------------------------------

namespace {

// The envelope of an element's (or a node slot's) values: maxima and minima
// of each of the c values; a shell's in-plane and bending values are
// enveloped apart, as its row holds them apart.
void envelope_of(const std::vector<double>& row, int element_type, std::vector<double>& mx, std::vector<double>& mn) {
  const int c = stress_components(element_type);
  // The callers reuse these vectors from one element to the next; assign sets their size to c and
  // clears them before r3envl gets them.
  mx.assign(static_cast<std::size_t>(c), 0.0);
  mn.assign(static_cast<std::size_t>(c), 0.0);
  r3envl(element_values_by_loading(row, element_type), c, comb.factor, comb.flag, mx.data(), mn.data());
}

// The values of an envelope line: plane and plate elements the three maxima
// then the three minima; shells and solids a maximum and minimum pair per
// value.
void add_extremes(std::vector<RowItem>& it, const std::vector<double>& mx, const std::vector<double>& mn,
                  int element_type) {
  if (element_type <= 3) {
    for (double x : mx) it.emplace_back(x);
    for (double x : mn) it.emplace_back(x);
    return;
  }
  // The pairs follow the MAX and MIN marks that element_envelope_heading sets under each name.
  for (std::size_t j = 0; j < mx.size(); ++j) {
    it.emplace_back(mx[j]);
    it.emplace_back(mn[j]);
  }
}

}  // namespace

void r3strs(int kind, ResultArrays& a, const TableShape& t, ResultPage& page) {
  ElementResults* er = a.elements();
  const int type = t.element_type;
  if (er == nullptr || type == 0) return;
  const std::vector<std::string> heading = element_envelope_heading(20 + element_family(type, kind));
  const int work = element_work_area(type);
  // Unlike r1strs, no loading is passed: r3envl works on all loadings of the row, with the factors
  // and flags of comb.
  formt.layout[work] = formt.at(element_layout(type, kind, 3));
  announce(page, Announce::table, rows_of(er->element_count(), er->element_print_count()), heading);
  std::vector<double> row, mx, mn;
  each_element(*er, t.sorted, [&](int internal, int external) {
    er->stress_row(internal, kind, row);
    envelope_of(row, type, mx, mn);
    announce(page, Announce::inside, 1, heading);
    std::vector<RowItem> it{external};
    add_extremes(it, mx, mn, type);
    page.line(format_line(formt.at(work), it));
  });
  page.line("");
  page.line(kMaximaNote);
}

void r3stsn(int kind, ResultArrays& a, const TableShape& t, ResultPage& page) {
  ElementResults* er = a.elements();
  const int type = t.element_type;
  if (er == nullptr || type == 0 || !er->has_node_stresses()) return;
  const std::vector<std::string> heading = element_envelope_heading(80 + element_family(type, kind));
  const int c = stress_components(type);
  // The envelope row's values, after the element number in columns 6-12
  // (6-11 for shells and solids), or after blanks on the average line.
  const Layout values = value_fields(formt.at(element_layout(type, kind, 3)));
  const bool wide = type <= 3;
  const int work = element_work_area(type);
  // A row begins with five characters of text, so a number field of 7 or 6 brings the values to
  // place 12 or 11. The average line has that many blanks instead.
  formt.layout[work] = with_lead({fi(wide ? 7 : 6)}, values);
  formt.layout[lay::work_average] = with_lead({fx(wide ? 12 : 11)}, values);
  announce(page, Announce::new_page, 0, heading);
  std::vector<NodeStressSlot> slots;
  std::vector<double> mx, mn;
  each_node(a, t.sorted, [&](int internal, int external) {
    er->node_stresses(internal, kind, slots);
    if (slots.empty()) return;
    const int k = static_cast<int>(slots.size());
    announce(page, Announce::inside, k == 1 ? 2 : k + 3, heading);
    std::vector<double> sum_max(static_cast<std::size_t>(c), 0.0), sum_min(static_cast<std::size_t>(c), 0.0);
    for (int i = 0; i < k; ++i) {
      const NodeStressSlot& s = slots[static_cast<std::size_t>(i)];
      // The node slots hold the c values of each loading together.
      mx.assign(static_cast<std::size_t>(c), 0.0);
      mn.assign(static_cast<std::size_t>(c), 0.0);
      r3envl(s.values, c, comb.factor, comb.flag, mx.data(), mn.data());
      // The average line is the mean of the maxima and the mean of the minima, not the envelope of
      // averaged values. Two elements that each reach 10, but under different loadings, still
      // average to 10.
      for (std::size_t j = 0; j < mx.size(); ++j) sum_max[j] += mx[j], sum_min[j] += mn[j];
      std::vector<RowItem> it{er->external_element(s.element)};
      add_extremes(it, mx, mn, type);
      std::string lead(1, ' ');
      // One blank and four places, the five characters on which the work layout above relies.
      lead += i == 0 ? fio::i(external, 4) : std::string(4, ' ');
      page.line(lead + format_line(formt.at(work), it));
    }
    if (k == 1) return;
    page.line(std::string(10, ' ') + std::string(66, '-'));
    const double share = 1.0 / k;
    for (std::size_t j = 0; j < sum_max.size(); ++j) sum_max[j] *= share, sum_min[j] *= share;
    std::vector<RowItem> it;
    add_extremes(it, sum_max, sum_min, type);
    page.line(format_line(formt.at(lay::work_average), it));
    page.line("");
  });
  page.line("");
  page.line(kMaximaNote);
}

void r3elmf(ResultArrays& a, const TableShape& t, ResultPage& page) {
  ElementResults* er = a.elements();
  if (er == nullptr || !t.nodal_forces || !er->has_nodal_forces()) return;
  const int d = a.dof();
  const std::vector<std::string> heading = element_force_heading(t.structure_code + 40, false);
  const Layout l = element_force_layout();
  announce(page, Announce::table, rows_of(er->element_count(), er->element_print_count()), heading);
  std::vector<int> nodes;
  std::vector<double> row, mx, mn;
  each_element(*er, t.sorted, [&](int internal, int external) {
    er->nodal_forces(internal, nodes, row);
    const int nn = static_cast<int>(nodes.size());
    const int n = nn * d;
    // Each node takes a maximum and a minimum line, and a blank line ends the element: four nodes
    // ask for 9 lines.
    announce(page, Announce::inside, 2 * nn + 1, heading);
    mx.assign(static_cast<std::size_t>(n), 0.0);
    mn.assign(static_cast<std::size_t>(n), 0.0);
    // The envelope is taken over all nodes at once with n values per loading; value j of node q is
    // then found at q d + j, as in the stored row.
    r3envl(row, n, comb.factor, comb.flag, mx.data(), mn.data());
    for (int q = 0; q < nn; ++q) {
      const int node = a.external_node(nodes[static_cast<std::size_t>(q)]);
      // The minimum line carries the node number negated.
      for (const auto& [extreme, number] : {std::pair{&mx, node}, std::pair{&mn, -node}}) {
        std::vector<RowItem> it{external, number};
        for (int j = 0; j < d; ++j) it.emplace_back((*extreme)[static_cast<std::size_t>(q * d + j)]);
        page.line(format_line(l, it));
      }
    }
    page.line("");
  });
}

}  // namespace vk::engine
