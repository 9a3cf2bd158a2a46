#include "engine/solver/result_tables.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/number_maps.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_order.hpp"

namespace vk::engine {

Comb comb;

void r1comb(const std::vector<double>& row, int n, const std::vector<double>& factor, double* target) {
  std::vector<double> sum(static_cast<std::size_t>(n), 0.0);
  for (std::size_t i = 0; i < factor.size(); ++i) {
    const double f = factor[i];
    if (f == 0.0) continue;
    for (int j = 0; j < n; ++j) sum[static_cast<std::size_t>(j)] += f * row[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
  }
  for (int j = 0; j < n; ++j) target[j] = sum[static_cast<std::size_t>(j)];
}

namespace {

// A column head right-aligned in 16 columns.
std::string head16(std::string_view h) { return fio::a(h, 16); }

// The caption line: from column 13 one 10-character caption every 16 columns.
std::string caption_line(const std::vector<std::string_view>& caps) {
  std::string l(12, ' ');
  for (std::size_t k = 0; k < caps.size(); ++k) {
    if (k > 0) l += std::string(6, ' ');
    l += padded(caps[k], 10);
  }
  return l;
}

bool blank(const Ftext<10>& t) { return t.view() == litmt.blank_caption.view(); }

}  // namespace

// ---- page control -----------------------------------------------------------

std::string ResultPage::second_order_line() const {
  char line[127];
  std::memset(line, ' ', sizeof line);
  const std::string lead = " SECOND ORDER ANALYSIS OF";
  std::memcpy(line, lead.data(), lead.size());
  const std::string name = padded(s_.target_name, 20);
  std::memcpy(line + 26, name.data(), 20);
  const std::string tail = "- RESULTS AFTER " + fio::i(s_.cycle, 3) + " CYCLES";
  std::memcpy(line + 47, tail.data(), tail.size());
  strbla(line);
  return " " + std::string(line, 66);
}

std::string ResultPage::load_title_line() const {
  std::string l = "  " + padded(s_.load_title, 80);
  if (blank(litmt.force_caption))
    l += std::string(10, ' ') + "( UNITS = " + padded(s_.length_word, 4) + ", " + padded(s_.force_word, 4) + " )";
  return l;
}

void ResultPage::title_block() {
  if (s_.summary_mode) return;
  out_(load_title_line());
  out_("");
}

void ResultPage::new_page() {
  ++page_number_;
  std::string prline = padded("  " + padded(s_.program_line, 72), 105) + padded(s_.date, 9);
  const std::string heading = padded(prline, 126);
  out_("\f" + heading);
  if (s_.second_order) out_(second_order_line());
  out_("");
  const std::string time = s_.time_text ? padded(s_.time_text(), 10) : std::string(10, ' ');
  out_("  " + padded(s_.heading, 80) + std::string(4, ' ') + time + "  " + " RESULT PAGE" + fio::i(page_number_, 4));
  out_("  Job Name" + padded(padded(s_.job, 80).substr(8), 71));
  out_("");
  title_block();
}

void ResultPage::sub_header() {
  for (int k = 0; k < 4; ++k) out_("");
  out_(padded("  " + padded(s_.program_line, 72), 105) + padded(s_.date, 9));
  if (s_.second_order) out_(second_order_line());
  out_("");
  const std::string time = s_.time_text ? padded(s_.time_text(), 10) : std::string(10, ' ');
  out_("  " + padded(s_.heading, 80) + std::string(23, ' ') + time);
  out_("  Job Name" + padded(padded(s_.job, 80).substr(8), 71));
  out_("");
  title_block();
}

bool ResultPage::r0line(Announce a, int count) {
  const int reserve = s_.summary_mode ? 8 : 10;
  const int limit = s_.page_length - reserve;
  switch (a) {
    case Announce::inside:
      line_count_ += count;
      if (line_count_ < limit || s_.eject_off) return false;
      line_count_ = count - 1;
      new_page();
      return true;
    case Announce::new_page:
      line_count_ = -1;
      if (!s_.eject_off) {
        new_page();
      } else {
        if (s_.second_order) out_(second_order_line());
        title_block();
      }
      return true;
    case Announce::further:
      out_("");
      out_("");
      if (s_.eject_off) return true;
      line_count_ += 8;
      if (line_count_ < limit) return true;
      line_count_ = 0;
      new_page();
      return true;
    case Announce::table:
      out_("");
      out_("");
      if (s_.eject_off) {
        if (s_.second_order) out_(second_order_line());
        title_block();
        return true;
      }
      if (line_count_ + std::abs(count) < limit) {
        line_count_ += reserve;
        sub_header();
      } else {
        line_count_ = 0;
        new_page();
      }
      return true;
  }
  return false;
}

void ResultPage::r1line(Announce a, int count, int kind) {
  if (!r0line(a, count) || kind == 0) return;
  if ((kind >= 20 && kind <= 29) || (kind >= 80 && kind <= 89)) {
    for (const std::string& l : heading_lines(kind)) out_(l);
    return;
  }
  // A table's heading repeats on every page and for every loading: it is
  // made once for the captions and unit words in force.
  std::string& key = heading_key_;
  key.clear();
  for (const auto* t : {&litmt.force_caption, &litmt.moment_caption, &litmt.length_caption, &litmt.blank_caption,
                        &litmt.stress_caption})
    key += t->view();
  ((key += s_.length_word) += '|') += s_.force_word;
  for (const CachedHeading& h : headings_)
    if (h.kind == kind && h.key == key) {
      for (const std::string& l : h.lines) out_(l);
      return;
    }
  headings_.push_back({kind, key, heading_lines(kind)});
  for (const std::string& l : headings_.back().lines) out_(l);
}

std::vector<std::string> ResultPage::heading_lines(int kind) const {
  std::vector<std::string> h;
  const std::string_view F = litmt.force_caption.view();
  const std::string_view M = litmt.moment_caption.view();
  const std::string_view Lc = litmt.length_caption.view();
  const std::string_view B = litmt.blank_caption.view();
  auto heads = [](std::string first, const std::vector<std::string_view>& cols) {
    for (std::string_view c : cols) first += head16(c);
    return first;
  };
  // Column heads and the captions under them, one line each.
  auto columns = [&](const std::vector<std::string_view>& cols, const std::vector<std::string_view>& caps) {
    h.push_back(heads("  NODE", cols));
    h.push_back(caption_line(caps));
  };
  // Nodal loads and reactions share their columns.
  auto force_columns = [&](int k) {
    switch (k) {
      case 2: return columns({"FORCE X", "FORCE Y", "MOMENT Z"}, {F, F, M});
      case 3: return columns({"FORCE Z", "MOMENT X", "MOMENT Y"}, {F, M, M});
      case 4: return columns({"FORCE X", "FORCE Y", "FORCE Z", "MOMENT X", "MOMENT Y", "MOMENT Z"}, {F, F, F, M, M, M});
      case 5: return columns({"FORCE X", "FORCE Y", "FORCE Z"}, {F, F, F});
      default: return columns({"FORCE X", "FORCE Y"}, {F, F});
    }
  };
  auto displacement_columns = [&](int k) {
    switch (k) {
      case 12: return columns({"DISPT. X", "DISPT. Y", "ROTATION"}, {Lc, Lc});
      case 13: return columns({"DISPT. Z", "ROTATN X", "ROTATN Y"}, {Lc});
      case 14: return columns({"DISPT. X", "DISPT. Y", "DISPT. Z", "ROTATN X", "ROTATN Y", "ROTATN Z"}, {Lc, Lc, Lc});
      case 15: return columns({"DISPT. X", "DISPT. Y", "DISPT. Z"}, {Lc, Lc, Lc});
      default: return columns({"DISPT. X", "DISPT. Y"}, {Lc, Lc});
    }
  };

  if (kind == 999) {
    h = {"  COMBINATION IS -    LOADING      FACTOR", ""};
  } else if (kind >= 1 && kind <= 5) {
    h = {"  NODAL LOADS ( GLOBAL REF. SYSTEM )", ""};
    force_columns(kind);
    if (F != B || M != B) h.push_back("");
  } else if (kind >= 6 && kind <= 9) {
    h = {"  PRESCRIBED NODAL DISTORTIONS ( GLOBAL REF. SYSTEM )", ""};
    displacement_columns(kind + 5);
  } else if (kind >= 10 && kind <= 19) {
    h = {"  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )", ""};
    displacement_columns(kind);
  } else if ((kind >= 20 && kind <= 29) || (kind >= 80 && kind <= 89)) {
    h = element_heading(kind);
  } else if (kind >= 30 && kind <= 39) {
    h = {"  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )", ""};
    const std::string six(6, ' ');
    if (kind == 32 || kind == 33) {
      const std::string group = kind == 32 ? "  NODE     AXIAL FORCE     SHEAR FORCE     BENDING MT."
                                           : "  NODE     SHEAR FORCE   TORSIONAL MT.     BENDING MT.";
      h.push_back("  MEMB" + group + group);
      std::string caps = six;
      for (int end = 0; end < 2; ++end) {
        caps += six;
        const std::string_view c1 = F;
        const std::string_view c2 = kind == 32 ? F : M;
        for (std::string_view c : {c1, c2, M}) caps += six + padded(c, 10);
      }
      h.push_back(caps);
    } else if (kind == 34) {
      h.push_back(heads("  MEMB  NODE", {"AXIAL FORCE", "SHEAR Y", "SHEAR Z", "TORSIONAL MT.", "BENDING MT. Y",
                                         "BENDING MT. Z"}));
      h.push_back(std::string(18, ' ') + padded(F, 10) + six + padded(F, 10) + six + padded(F, 10) + six + padded(M, 10) + six +
                  padded(M, 10) + six + padded(M, 10));
    } else {
      h.push_back("  MEMB  NODE     AXIAL FORCE  NODE     AXIAL FORCE");
      h.push_back(six + six + six + padded(F, 10) + six + six + padded(F, 10));
    }
  } else if (kind >= 40 && kind <= 49) {
    h = {"  REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )", ""};
    force_columns(kind - 40);
  } else if (kind >= 70 && kind <= 79) {
    if (!blank(litmt.force_caption))
      h.push_back("  MEMBER LOADS  ( LENGTH UNIT = " + padded(s_.length_word, 4) + ", FORCE UNIT = " +
                  padded(s_.force_word, 4) + " )");
    else
      h.push_back("  MEMBER LOADS");
    h.push_back("");
    h.push_back("  MEMB  FORCE/MT  DIRTN  LOAD SHAPE       MAGNITUDE OR INTENSITY      DIST FROM STG END OF MEMBER");
    h.push_back(std::string(35, ' ') + "  PT OF ACTN/STG PT     ENDG PT" + "  PT OF ACTN/STG PT     ENDG PT");
    h.push_back("");
  } else if (kind >= 60 && kind <= 69) {
    h = {"  ELMT LOADS", "", "  ELMT    REF SYS    FORCE    SHAPE      INTENSITY OF LOADING",
         std::string(45, ' ') + padded(litmt.stress_caption.view(), 10)};
  } else if (kind >= 50 && kind <= 54) {
    h = {"  INITIAL MEMBER DISTORTIONS", ""};
    std::vector<std::string_view> cols;
    switch (kind) {
      case 52: cols = {"AXIAL EXTENSION", "NORMAL DISPT.", "END ROTATION"}; break;
      case 53: cols = {"NORMAL DISPT.", "ANGLE OF TWIST", "END ROTATION"}; break;
      case 54: cols = {"AXIAL EXTENSION", "DISPT. Y", "DISPT. Z", "ANGLE OF TWIST", "ROTATION Y", "ROTATION Z"}; break;
      default: cols = {"AXIAL EXTENSION"}; break;
    }
    h.push_back(heads("  MEMB" + std::string(12, ' '), cols));
    h.push_back(std::string(24, ' ') + padded(Lc, 10));
  }
  return h;
}

// ---- the tables -------------------------------------------------------------

namespace {

// The n values of basic loading `loading` in a row of n values per loading.
void loading_values(const std::vector<double>& row, int n, int loading, std::vector<double>& v) {
  const auto base = row.begin() + static_cast<std::ptrdiff_t>(loading - 1) * n;
  v.assign(base, base + n);
}

}  // namespace

void ResultArrays::displacement_part(int internal_node, int loading, std::vector<double>& values) {
  std::vector<double> row;
  displacement_row(internal_node, row);
  loading_values(row, dof(), loading, values);
}

void ResultArrays::reaction_part(int internal_node, int loading, std::vector<double>& values) {
  std::vector<double> row;
  reaction_row(internal_node, row);
  loading_values(row, dof(), loading, values);
}

void ResultArrays::member_part(int internal_member, int loading, int& node_a, int& node_b, std::vector<double>& values) {
  std::vector<double> row;
  member_row(internal_member, node_a, node_b, row);
  loading_values(row, 2 * dof(), loading, values);
}

namespace {


// The n values of `loading` in a row of n values per loading (a combination
// formed from the basic loadings), into v (reused from row to row).
void slot(const std::vector<double>& row, int n, int loading, std::vector<double>& v) {
  if (loading == comb.loading) {
    v.assign(static_cast<std::size_t>(n), 0.0);
    r1comb(row, n, comb.factor, v.data());
  } else {
    loading_values(row, n, loading, v);
  }
}

// The items of a row: the head items, then n values of v from `from` (as
// many as v holds), into `it` (reused from row to row).
void items(std::vector<RowItem>& it, std::initializer_list<RowItem> head, const std::vector<double>& v,
           std::size_t from, std::size_t n) {
  it.assign(head);
  for (std::size_t k = 0; k < n && from + k < v.size(); ++k) it.emplace_back(v[from + k]);
}

// One row through its layout into the reused line, then onto the page.
void print_row(ResultPage& page, std::string& line, const Layout& layout, const std::vector<RowItem>& it) {
  line.clear();
  format_into(line, layout, it);
  page.line(line);
}

}  // namespace

void r1disp(int loading, ResultArrays& a, const TableShape& t, ResultPage& page) {
  const int d = a.dof();
  const int kind = t.structure_code + 10;
  const int pc = a.node_print_count();
  page.r1line(Announce::table, rows_of(a.node_count(), pc), kind);
  const Layout& layout = formt.at(lay::displacements);
  // A basic loading needs only its own values of each row; a combination is
  // formed from the whole row.
  const bool part = loading != comb.loading && loading >= 1 && loading <= a.loading_count();
  std::vector<double> row;
  std::vector<double> v;
  std::vector<RowItem> it;
  std::string line;
  each_node(a, t.sorted,
      [&](int internal, int external) {
        page.r1line(Announce::inside, 1, kind);
        if (part) {
          a.displacement_part(internal, loading, v);
        } else {
          a.displacement_row(internal, row);
          slot(row, d, loading, v);
        }
        items(it, {external}, v, 0, v.size());
        print_row(page, line, layout, it);
      });
}

void r1memf(int loading, ResultArrays& a, const TableShape& t, ResultPage& page) {
  const int d = a.dof();
  const int type = t.member_type;
  const int kind = type == 5 || type > 4 || type < 1 ? 31 : type + 30;
  const int pc = a.member_print_count();
  const int n = rows_of(a.member_count(), pc);
  page.r1line(Announce::table, kind == 34 ? 2 * n : n, kind);
  const std::size_t ud = static_cast<std::size_t>(d);
  const Layout& layout = formt.at(kind == 32   ? lay::frame_forces
                                  : kind == 33 ? lay::grid_forces
                                  : kind == 34 ? lay::space_forces_a
                                               : lay::truss_forces);
  const Layout* second = kind == 34 ? &formt.at(lay::space_forces_b) : nullptr;
  const bool part = loading != comb.loading && loading >= 1 && loading <= a.loading_count();
  std::vector<double> row;
  std::vector<double> v;
  std::vector<RowItem> it;
  std::string line;
  each_member(a, t.sorted,
      [&](int internal, int external) {
        int na = 0;
        int nb = 0;
        if (part) {
          a.member_part(internal, loading, na, nb, v);
        } else {
          a.member_row(internal, na, nb, row);
          slot(row, 2 * d, loading, v);
        }
        const int ea = a.external_node(na);
        const int eb = a.external_node(nb);
        switch (kind) {
          case 32:
          case 33:
            page.r1line(Announce::inside, 1, kind);
            items(it, {external, ea}, v, 0, 3);
            it.emplace_back(eb);
            for (std::size_t k = 0; k < 3; ++k) it.emplace_back(v[ud + k]);
            print_row(page, line, layout, it);
            break;
          case 34:
            page.r1line(Announce::inside, 2, kind);
            items(it, {external, ea}, v, 0, 6);
            print_row(page, line, layout, it);
            items(it, {eb}, v, ud, 6);
            print_row(page, line, *second, it);
            break;
          default:
            page.r1line(Announce::inside, 1, kind);
            it.assign({external, ea, v[0], eb, v[ud]});
            print_row(page, line, layout, it);
            break;
        }
      });
}

void r1reac(int loading, ResultArrays& a, const TableShape& t, ResultPage& page) {
  const int d = a.dof();
  const int kind = t.structure_code + 40;
  const int pc = a.node_print_count();
  std::vector<double> sums(static_cast<std::size_t>(d), 0.0);
  page.r1line(Announce::table, rows_of(a.node_count(), pc), kind);
  const Layout& layout = formt.at(lay::reactions);
  const bool part = loading != comb.loading && loading >= 1 && loading <= a.loading_count();
  std::vector<double> row;
  std::vector<double> v;
  std::vector<RowItem> it;
  std::string line;
  each_node(a, t.sorted,
      [&](int internal, int external) {
        if (!a.has_reaction(internal)) return;
        if (part) {
          a.reaction_part(internal, loading, v);
        } else {
          a.reaction_row(internal, row);
          slot(row, d, loading, v);
        }
        bool shown = false;
        for (std::size_t j = 0; j < v.size(); ++j) {
          sums[j] += v[j];
          if (std::fabs(v[j]) > t.reaction_threshold) shown = true;
        }
        if (!shown) return;
        page.r1line(Announce::inside, 1, kind);
        items(it, {external}, v, 0, v.size());
        print_row(page, line, layout, it);
      });
  // The SUM line: the reaction layout with "   SUM" in the node columns.
  Layout sum_layout = layout;
  sum_layout.front() = ft(6);
  page.line("");
  items(it, {"   SUM"}, sums, 0, sums.size());
  print_row(page, line, sum_layout, it);
  page.line("");
  page.line("  PRINTING OF NODES WITH ALL VALUES <" + fio::e(t.reaction_threshold, 11, 4) + " SUPPRESSED.");
}

}  // namespace vk::engine
