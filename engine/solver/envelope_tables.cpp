/*
 * Finds the largest and smallest end forces of each member over the factored loadings in comb and
 * prints them as tables. r3memf drives the work in passes. Pass 1 takes the extremes of every
 * quantity independently through r3envl; each later pass lets one quantity control and carries the
 * other quantities of the same end along through r5envl. envelope_heading and r5envl both move the
 * controlling quantity to the front of its end, so the two orders must stay in step. The factors
 * and the page title are shared state: all-zero factors are overwritten with 1 for good, while the
 * title is changed per pass and put back at the end.
 */
#include "engine/solver/envelope_tables.hpp"

#include <algorithm>
#include <utility>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_order.hpp"

namespace vk::engine {

namespace {

// Only an exactly zero factor takes a loading out of the envelope.
bool in_envelope(const std::vector<double>& factor, std::size_t i) { return factor[i] != 0.0; }
// A flag list shorter than the factors is allowed: loadings past its end count as alternatives.
bool always(const std::vector<int>& flag, std::size_t i) { return i < flag.size() && flag[i] != 0; }

}  // namespace

// values holds n numbers per loading, loading after loading, so with n = 6 item 4 of loading 2 is
// at index 16. Flagged loadings are summed, the others compete as alternatives. For a flagged 10
// with alternatives -4 and -2, s = 10, mx = -2 and mn = -4, giving a maximum of 10 + 0 = 10 and a
// minimum of 10 - 4 = 6. With no flag set, the same values give 10 and -4. If no loading takes
// part, both results are 0.
void r3envl(std::span<const double> values, int n, std::vector<double>& factor, const std::vector<int>& flag,
            double* maxima, double* minima) {
  // Changes the caller's vector, so later calls with the same factors see ones as well.
  if (std::all_of(factor.begin(), factor.end(), [](double f) { return f == 0.0; }))
    std::fill(factor.begin(), factor.end(), 1.0);
  bool any_always = false;
  for (std::size_t i = 0; i < factor.size(); ++i)
    if (in_envelope(factor, i) && always(flag, i)) any_always = true;
  const std::size_t un = static_cast<std::size_t>(n);
  for (std::size_t j = 0; j < un; ++j) {
    double s = 0.0, mx = 0.0, mn = 0.0;
    // The first alternative must set both extremes; starting from the zeros would give a maximum
    // of 0 when every value is negative.
    bool first = true;
    for (std::size_t i = 0; i < factor.size(); ++i) {
      if (!in_envelope(factor, i)) continue;
      const double v = factor[i] * values[i * un + j];
      if (always(flag, i)) {
        s += v;
      } else if (first) {
        mx = mn = v;
        first = false;
      } else if (v >= mx) {
        mx = v;
      } else if (v < mn) {
        mn = v;
      }
    }
    // Decided by whether an always-present loading is in the envelope, not
    // by the value of its sum: a sum that happens to be 0 still lets the
    // alternatives be absent.
    if (!any_always) {
      maxima[j] = mx;
      minima[j] = mn;
    } else {
      maxima[j] = s + std::max(mx, 0.0);
      minima[j] = s + std::min(mn, 0.0);
    }
  }
}

// Picks, for each end separately, the alternative loading with the extreme value in the 1-based
// column, and keeps that loading's whole set of end values. With factors of 1, no flags, n = 6 and
// column 3, first-end rows (5, 1, -2) and (3, 2, 8) give the maximum row (3, 2, 8) and the minimum
// row (5, 1, -2), returned as (8, 2, 3) and (-2, 1, 5). All-zero factors are not replaced here, so
// the caller does that first. column must lie in 1 to n/2.
void r5envl(std::span<const double> values, int n, const std::vector<double>& factor, const std::vector<int>& flag,
            double* maxima, double* minima, int column) {
  const std::size_t un = static_cast<std::size_t>(n), half = un / 2;
  const std::size_t c = static_cast<std::size_t>(column - 1);
  std::vector<double> p(un, 0.0), max_row(un, 0.0), min_row(un, 0.0);
  bool first = true;
  for (std::size_t i = 0; i < factor.size(); ++i) {
    if (!in_envelope(factor, i)) continue;
    const double f = factor[i];
    const double* v = values.data() + i * un;
    if (always(flag, i)) {
      for (std::size_t j = 0; j < un; ++j) p[j] += f * v[j];
      // Skips the reset of first below, so the first alternative still fills both rows even when
      // flagged loadings come before it.
      continue;
    }
    for (std::size_t end = 0; end < 2; ++end) {
      const std::size_t from = end * half, cc = from + c;
      const double x = f * v[cc];
      // The strict comparisons keep the earlier loading when two tie.
      if (first || x > max_row[cc])
        for (std::size_t j = from; j < from + half; ++j) max_row[j] = f * v[j];
      if (first || x < min_row[cc])
        for (std::size_t j = from; j < from + half; ++j) min_row[j] = f * v[j];
    }
    first = false;
  }
  for (std::size_t j = 0; j < un; ++j) {
    maxima[j] = p[j] + max_row[j];
    minima[j] = p[j] + min_row[j];
  }
  // Swapped last, because the sums above need all rows in the original column order. maxima and
  // minima must be separate arrays, or the second round would undo the first.
  for (double* r : {maxima, minima}) {
    std::swap(r[0], r[c]);
    std::swap(r[half], r[half + c]);
  }
}

// One pass for the independent extremes plus one per controlling quantity: 1 + 3 for types 2 and
// 3, 1 + 6 for type 4.
int envelope_passes(int member_type) {
  switch (member_type) {
    case 2:
    case 3: return 4;
    case 4: return 7;
    default: return 1;
  }
}

namespace {

// The quantities of a member end, by member type: long names over the
// pairs of the first pass, 14-character names of the controlled passes and
// the short names over their columns.
struct Quantities {
  std::vector<std::string> long_names;
  std::vector<std::string> pass_names;
  std::vector<std::string> short_names;
  // Selects the moment caption instead of the force caption above the quantity's columns.
  std::vector<bool> moment;
};

Quantities quantities(int member_type) {
  switch (member_type) {
    case 2:
      return {{"AXIAL FORCE", "SHEAR FORCE", "BENDING MOMENT"},
              {"  AXIAL FORCE ", "  SHEAR FORCE ", "BENDING MOMENT"},
              {"F", "V", "Mz"},
              {false, false, true}};
    case 3:
      return {{"SHEAR FORCE", "TORSIONAL MT.", "BENDING MOMENT"},
              {"  SHEAR FORCE ", "    TORSION   ", "BENDING MOMENT"},
              {"V", "Mt", "My"},
              {false, true, true}};
    case 4:
      return {{"AXIAL FORCE", "SHEAR Y", "SHEAR Z", "TORSIONAL MT.", "BENDING MT. Y", "BENDING MT. Z"},
              {"  AXIAL FORCE ", "   SHEAR  Y   ", "   SHEAR  Z   ", "    TORSION   ", "  BENDING  Y  ",
               "  BENDING  Z  "},
              {"F", "Vy", "Vz", "Tm", "My", "Mz"},
              {false, false, false, true, true, true}};
    default:
      return {{"AXIAL FORCE"}, {"  AXIAL FORCE "}, {"F"}, {false}};
  }
}

const char* const kForcesTitle = "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )";

// Writes `text` into `line` from column `column` (1-based).
void put(std::string& line, int column, std::string_view text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

}  // namespace

std::string envelope_quantity(int member_type, int pass) {
  const Quantities q = quantities(member_type);
  // Pass 2 maps to the first name. Pass 1 wraps round to a huge index and so yields the 14 blanks.
  const std::size_t k = static_cast<std::size_t>(pass - 2);
  return k < q.pass_names.size() ? q.pass_names[k] : std::string(14, ' ');
}

std::vector<std::string> envelope_heading(int member_type, int pass) {
  const Quantities q = quantities(member_type);
  const std::string F(litmt.force_caption.view()), M(litmt.moment_caption.view());
  const bool six = member_type == 4;
  std::vector<std::string> h;
  if (pass == 1) {
    h = {kForcesTitle, ""};
    if (member_type == 1 || member_type == 5) {
      // Each end takes 30 characters in all three lines: 6 for the node, then 22 + 2 here and 12 +
      // 12 in the marks.
      const std::string end = "  NODE" + fio::a("AXIAL FORCE", 22) + "  ";
      h.push_back("  MEMB" + end + end);
      const std::string cap = std::string(6, ' ') + fio::a(F, 22) + "  ";
      h.push_back(std::string(6, ' ') + cap + cap);
      const std::string marks = std::string(6, ' ') + fio::a("MAX ", 12) + fio::a(" MIN", 12);
      h.push_back(std::string(6, ' ') + marks + marks);
      return h;
    }
    // A pair of columns per quantity: 24 wide (three freedoms) or 20 (six).
    const int w = six ? 18 : 22;
    std::string names = "  MEMB  NODE", caps(12, ' '), marks(12, ' ');
    for (std::size_t k = 0; k < q.long_names.size(); ++k) {
      if (k > 0) {
        names += "  ";
        caps += "  ";
      }
      names += fio::a(q.long_names[k], w);
      caps += fio::a(q.moment[k] ? M : F, w);
      marks += fio::a("MAX ", six ? 10 : 12) + fio::a(" MIN", six ? 10 : 12);
    }
    h.push_back(names);
    h.push_back(caps);
    h.push_back(marks);
    return h;
  }
  // A controlled pass: the captions on the heading line, then the marks of
  // the controlling and the corresponding values and the short names, the
  // controlling quantity's first in each group.
  h = {std::string(kForcesTitle) + std::string(5, ' ') + F + std::string(5, ' ') + M, ""};
  const int column = pass - 1;
  const std::size_t d = q.short_names.size();
  std::vector<std::string> order = q.short_names;
  // The same exchange as in r5envl: in pass 4 of type 2 the names read Mz, V, F.
  std::swap(order[0], order[static_cast<std::size_t>(column - 1)]);
  const int step = six ? 10 : 12, from = six ? 14 : 16, marks_from = six ? 16 : 18;
  std::string marks;
  std::string names = " MEMB  NODE";
  for (std::size_t k = 0; k < 2 * d; ++k) {
    const bool first = k % d == 0;
    put(marks, marks_from + step * static_cast<int>(k), first ? (k == 0 ? "*MAX*" : "*MIN*") : "CORR.");
    put(names, from + step * static_cast<int>(k), order[k % d]);
  }
  h.push_back(marks);
  h.push_back(padded(names, 132));
  return h;
}

// Prints all passes of the table and, in pass 1 only, hands each member's extremes to file if one
// is given.
bool r3memf(ResultArrays& a, const TableShape& t, ResultPage& page, EnvelopeRecords* file) {
  const int d = a.dof();
  const int n = 2 * d;
  const int type = t.member_type;
  const bool truss = type == 1 || type == 5 || type < 1 || type > 5;
  const int pc = a.member_print_count();
  const int members = rows_of(a.member_count(), pc);
  const int per_member = truss ? 1 : 2;
  const std::string title = page.setup().load_title;
  // Needed before the controlled passes, since r5envl takes the factors as they are.
  if (std::all_of(comb.factor.begin(), comb.factor.end(), [](double f) { return f == 0.0; }))
    std::fill(comb.factor.begin(), comb.factor.end(), 1.0);
  const int passes = truss ? 1 : envelope_passes(type);
  std::vector<double> row, mx(static_cast<std::size_t>(n)), mn(static_cast<std::size_t>(n));
  for (int pass = 1; pass <= passes; ++pass) {
    Layout controlled;
    if (pass > 1) {
      controlled = formchng(pass - 1, type, d, t.force_decimals, t.moment_decimals);
      std::string changed = padded(title, 80);
      // Keeps the first nine characters of the title and overwrites columns 10 to 80. Starting
      // from the saved title each time stops the passes from piling up their texts.
      changed.replace(9, 71, padded("OF " + envelope_quantity(type, pass) + " AND CORRESPONDING VECTORS", 71));
      page.setup().load_title = changed;
    }
    const std::vector<std::string> heading = envelope_heading(type, pass);
    // The heading is written again each time r0line returns true, both at the start of a pass and
    // between members.
    auto announce = [&](Announce kind, int count) {
      if (page.r0line(kind, count))
        for (const std::string& l : heading) page.line(l);
    };
    announce(Announce::table, per_member * members);
    int record = 1;
    each_member(a, t.sorted, [&](int internal, int external) {
      int na = 0, nb = 0;
      a.member_row(internal, na, nb, row);
      if (pass == 1)
        r3envl(row, n, comb.factor, comb.flag, mx.data(), mn.data());
      else
        r5envl(row, n, comb.factor, comb.flag, mx.data(), mn.data(), pass - 1);
      // Incremented before use, so the first member goes out as record 2.
      ++record;
      if (pass == 1 && file != nullptr) {
        // The records have a fixed 12 places, unused ones zero, so the member may have at most 6
        // freedoms per end.
        double max12[12] = {}, min12[12] = {};
        std::copy(mx.begin(), mx.end(), max12);
        std::copy(mn.begin(), mn.end(), min12);
        file->member(record, na, nb, max12, min12);
      }
      const int ea = a.external_node(na), eb = a.external_node(nb);
      const std::size_t ud = static_cast<std::size_t>(d);
      announce(Announce::inside, per_member);
      if (truss) {
        const std::vector<RowItem> it{external, ea, mx[0], mn[0], eb, mx[ud], mn[ud]};
        page.line(format_line(formt.at(lay::truss_envelope), it));
        return;
      }
      // Pass 1: a maximum and minimum pair per quantity; later passes: the
      // max row, then the min row of each end.
      auto end_items = [&](std::vector<RowItem>& it, std::size_t from) {
        for (std::size_t j = from; j < from + ud; ++j) {
          if (pass == 1) {
            it.emplace_back(mx[j]);
            it.emplace_back(mn[j]);
          }
        }
        if (pass > 1) {
          for (std::size_t j = from; j < from + ud; ++j) it.emplace_back(mx[j]);
          for (std::size_t j = from; j < from + ud; ++j) it.emplace_back(mn[j]);
        }
      };
      if (type == 4) {
        std::vector<RowItem> line_a{external, ea}, line_b{eb};
        end_items(line_a, 0);
        end_items(line_b, ud);
        Layout la = pass == 1 ? formt.at(lay::space_envelope_a) : controlled;
        Layout lb = pass == 1 ? formt.at(lay::space_envelope_b) : controlled;
        // The second line has no member number; a skip of 6 takes the place of that field so that
        // the node lands under its heading.
        if (pass > 1) lb.front() = fx(6);
        page.line(format_line(la, line_a));
        page.line(format_line(lb, line_b));
        return;
      }
      std::vector<RowItem> it{external, ea};
      end_items(it, 0);
      it.emplace_back(eb);
      end_items(it, ud);
      const Layout& l = pass > 1 ? controlled : formt.at(type == 2 ? lay::frame_envelope : lay::grid_envelope);
      for (const std::string& s : format_row(l, it)) page.line(s);
    });
    if (pass == 1 && file != nullptr) file = nullptr;
    // In pass 1 each quantity finds its own extreme, so values on one row may come from different
    // loadings.
    if (pass == 1 && !truss) {
      page.line("");
      page.line("  *** NOTE THAT MAXIMUM VALUES NEED NOT NECESSARILY OCCUR SIMULTANEOUSLY ***");
    }
  }
  page.setup().load_title = title;
  return pc >= 0;
}

}  // namespace vk::engine
