#include "engine/solver/summary_tables.hpp"

#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_order.hpp"
#include "engine/solver/result_phase.hpp"

namespace vk::engine {

void r4comb(const std::vector<double>& row, int n, double* target, int k, int mode,
            const std::vector<double>& factors) {
  if (mode == 2) {
    r1comb(row, n, factors, target);
    return;
  }
  const std::size_t base = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(n);
  for (int j = 0; j < n; ++j) target[j] = row[base + static_cast<std::size_t>(j)];
}

namespace {

std::string cap(const Ftext<10>& t) { return std::string(t.view()); }

// Column heads right-aligned in `w` columns after `first`.
std::string heads(std::string first, const std::vector<std::string>& cols, int w) {
  for (const std::string& c : cols) first += fio::a(c, w);
  return first;
}

// The captions under the columns, right-aligned in `w` columns after `lead`
// blanks; an empty line when every caption is blank.
std::string captions(int lead, const std::vector<std::string>& caps, int w) {
  std::string l(static_cast<std::size_t>(lead), ' ');
  for (const std::string& c : caps) l += fio::a(c, w);
  return l;
}

}  // namespace

std::vector<std::string> summary_heading(int kind) {
  if ((kind >= 20 && kind <= 29) || (kind >= 80 && kind <= 89)) return element_summary_heading(kind);
  const std::string F = cap(litmt.force_caption), M = cap(litmt.moment_caption), L = cap(litmt.length_caption);
  std::vector<std::string> h = {"", ""};
  if (kind >= 10 && kind <= 19) {
    h.push_back("  SUMMARY NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )");
    h.push_back("");
    std::vector<std::string> cols;
    int translations = 2;
    switch (kind) {
      case 12: cols = {"DISPT. X", "DISPT. Y", "ROTATION"}; break;
      case 13: cols = {"DISPT. Z", "ROTATN X", "ROTATN Y"}, translations = 1; break;
      case 14: cols = {"DISPT. X", "DISPT. Y", "DISPT. Z", "ROTATN X", "ROTATN Y", "ROTATN Z"}, translations = 3; break;
      case 15: cols = {"DISPT. X", "DISPT. Y", "DISPT. Z"}, translations = 3; break;
      default: cols = {"DISPT. X", "DISPT. Y"}; break;
    }
    h.push_back(heads("  NODE  LOAD", cols, 16));
    if (litmt.length_caption.view() != litmt.blank_caption.view())
      h.push_back(captions(12, std::vector<std::string>(static_cast<std::size_t>(translations), L), 16));
  } else if (kind >= 40 && kind <= 49) {
    h.push_back("  SUMMARY REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )");
    h.push_back("");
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
    h.push_back(heads("  NODE  LOAD", cols, 16));
    h.push_back(captions(12, caps, 16));
  } else if (kind >= 30 && kind <= 39) {
    h.push_back("  SUMMARY INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM)");
    h.push_back("");
    if (kind == 32 || kind == 33) {
      const std::vector<std::string> cols = kind == 32
                                                ? std::vector<std::string>{"AXIAL FORCE", "SHEAR FORCE", "BENDING MT."}
                                                : std::vector<std::string>{"SHEAR FORCE", "TORSIONAL MT.", "BENDING MT."};
      const std::vector<std::string> caps = kind == 32 ? std::vector<std::string>{F, F, M}
                                                       : std::vector<std::string>{F, M, M};
      h.push_back(heads(heads("  MEMB  LOAD  NODE", cols, 15) + "  NODE", cols, 15));
      h.push_back(captions(18, caps, 15) + captions(6, caps, 15));
    } else if (kind == 34) {
      const std::vector<std::string> cols = {"AXIAL FORCE", "SHEAR Y", "SHEAR Z", "TORSIONAL MT.", "BENDING MT. Y",
                                             "BENDING MT. Z"};
      h.push_back(heads("  MEMB  LOAD  NODE", cols, 16));
      h.push_back(captions(18, {F, F, F, M, M, M}, 16));
    } else {
      h.push_back("  MEMB  LOAD  NODE" + fio::a("AXIAL FORCE", 16) + "  NODE" + fio::a("AXIAL FORCE", 16));
      h.push_back(captions(18, {F}, 16) + captions(6, {F}, 16));
    }
  }
  h.push_back("");
  return h;
}

namespace {

class Summary {
 public:
  explicit Summary(SummaryRun& r) : r_(r), page_(r.page) {
    basic_ = r.loadings != 2 ? r.arrays.loading_count() : 0;
    combos_ = r.loadings != 1 ? r.combinations : 0;
    for (int k = 1; k <= combos_; ++k)
      factors_.push_back(r.combination_factors ? r.combination_factors(k) : std::vector<double>{});
  }

  void disp() {
    const int d = r_.arrays.dof();
    const int kind = r_.shape.structure_code + 10;
    start(kind);
    std::vector<double> row;
    each_node(r_.arrays, r_.shape.sorted, [&](int internal, int external) {
      r_.arrays.displacement_row(internal, row);
      group(1, external, row, d, [&](const std::string& label, int k, const std::vector<double>& v) {
        std::vector<RowItem> it{std::string_view(label), k};
        for (double x : v) it.emplace_back(x);
        page_.line(format_line(formt.at(lay::displacement_summary), it));
      });
    });
  }

  void memf() {
    const int d = r_.arrays.dof();
    const int type = r_.shape.member_type;
    const int kind = type == 5 || type > 4 || type < 1 ? 31 : type + 30;
    const int per_line = kind == 34 ? 2 : 1;
    start(kind);
    std::vector<double> row;
    each_member(r_.arrays, r_.shape.sorted, [&](int internal, int external) {
      int na = 0, nb = 0;
      r_.arrays.member_row(internal, na, nb, row);
      const int ea = r_.arrays.external_node(na), eb = r_.arrays.external_node(nb);
      const std::size_t ud = static_cast<std::size_t>(d);
      group(per_line, external, row, 2 * d, [&](const std::string& label, int k, const std::vector<double>& v) {
        std::vector<RowItem> it{std::string_view(label), k, ea};
        if (kind == 34) {
          for (std::size_t j = 0; j < 6; ++j) it.emplace_back(v[j]);
          page_.line(format_line(formt.at(lay::space_summary_a), it));
          std::vector<RowItem> b{eb};
          for (std::size_t j = 0; j < 6; ++j) b.emplace_back(v[ud + j]);
          page_.line(format_line(formt.at(lay::space_summary_b), b));
          return;
        }
        if (kind == 31) {
          it.emplace_back(v[0]);
          it.emplace_back(eb);
          it.emplace_back(v[ud]);
          page_.line(format_line(formt.at(lay::truss_summary), it));
          return;
        }
        for (std::size_t j = 0; j < 3; ++j) it.emplace_back(v[j]);
        it.emplace_back(eb);
        for (std::size_t j = 0; j < 3; ++j) it.emplace_back(v[ud + j]);
        page_.line(format_line(formt.at(kind == 32 ? lay::frame_summary : lay::grid_summary), it));
      });
    });
  }

  void reac() {
    const int d = r_.arrays.dof();
    const int kind = r_.shape.structure_code + 40;
    const double threshold = r_.shape.reaction_threshold;
    start(kind);
    std::vector<double> row;
    each_node(r_.arrays, r_.shape.sorted, [&](int internal, int external) {
      if (!r_.arrays.has_reaction(internal)) return;
      r_.arrays.reaction_row(internal, row);
      bool first = true;
      each_line(external, row, d, [&](const std::string& label, int k, const std::vector<double>& v) {
        bool shown = false;
        for (double x : v)
          if (std::fabs(x) > threshold) shown = true;
        if (!shown) return false;
        // The blank line and the node's label come with its first printed
        // line, so a node without one is left out.
        announce(first ? 2 : 1);
        if (first) page_.line("");
        std::vector<RowItem> it{std::string_view(label), k};
        for (double x : v) it.emplace_back(x);
        page_.line(format_line(formt.at(lay::reaction_summary), it));
        first = false;
        return true;
      });
    });
    page_.line("");
    page_.line("  PRINTING OF NODES WITH ALL VALUES <" + fio::e(threshold, 11, 4) + " SUPPRESSED.");
  }

  // Element stresses (kind 1) or strains (kind 2) at the centroids, with
  // their principal values.
  void strs(int kind) {
    ElementResults* er = r_.arrays.elements();
    const int type = r_.shape.element_type;
    if (er == nullptr || type == 0) return;
    const int c = stress_components(type);
    const int work = element_work_area(type);
    formt.layout[work] = formt.at(element_layout(type, kind, 1));
    start(20 + element_family(type, kind));
    std::vector<double> row;
    each_element(*er, r_.shape.sorted, [&](int internal, int external) {
      er->stress_row(internal, kind, row);
      group(1, external, element_values_by_loading(row, type), c,
            [&](const std::string& label, int k, const std::vector<double>& v) {
              page_.line(element_value_line(formt.at(work), {std::string_view(label), k}, v, type, kind, true, page_));
            });
    });
  }

  // The same at the nodes: the average over the elements that stored
  // values at the node, one line per loading and combination.
  void stsn(int kind) {
    ElementResults* er = r_.arrays.elements();
    const int type = r_.shape.element_type;
    if (er == nullptr || type == 0 || !er->has_node_stresses()) return;
    formt.layout[lay::work_average] = formt.at(element_layout(type, kind, 1));
    start(80 + element_family(type, kind));
    std::vector<NodeStressSlot> slots;
    each_node(r_.arrays, r_.shape.sorted, [&](int internal, int external) {
      er->node_stresses(internal, kind, slots);
      if (slots.empty()) return;
      std::vector<double> average(slots.front().values.size(), 0.0);
      for (const NodeStressSlot& s : slots)
        for (std::size_t j = 0; j < average.size() && j < s.values.size(); ++j) average[j] += s.values[j];
      const double share = 1.0 / static_cast<double>(slots.size());
      for (double& x : average) x *= share;
      group(1, external, average, stress_components(type),
            [&](const std::string& label, int k, const std::vector<double>& v) {
              page_.line(element_value_line(formt.at(lay::work_average), {std::string_view(label), k}, v, type, kind,
                                            true, page_));
            });
    });
  }

 private:
  // A 10-character label: the item number in columns 2-6; a combination
  // line carries "C" in column 10.
  static std::string label_of(int item, bool combination) {
    const std::string number = fio::i(item, 5);
    std::string l = " " + number + "    ";
    if (combination) l[9] = 'C';
    return l;
  }

  void start(int kind) {
    heading_ = summary_heading(kind);
    announce_heading(Announce::new_page, 0);
  }
  void announce_heading(Announce a, int count) {
    if (page_.r0line(a, count))
      for (const std::string& l : heading_) page_.line(l);
  }
  void announce(int count) { announce_heading(Announce::inside, count); }

  // Visits the lines of an item: the basic loadings, then the stored
  // combinations; fn(label, k, values) returns whether it printed the line.
  template <class Fn>
  void each_line(int item, const std::vector<double>& row, int n, Fn fn) {
    std::vector<double> v(static_cast<std::size_t>(n));
    bool labelled = false;
    for (int k = 1; k <= basic_; ++k) {
      r4comb(row, n, v.data(), k, 1, {});
      if (fn(labelled ? std::string(10, ' ') : label_of(item, false), k, v)) labelled = true;
    }
    for (int k = 1; k <= combos_; ++k) {
      r4comb(row, n, v.data(), k, 2, factors_[static_cast<std::size_t>(k - 1)]);
      std::string label = labelled ? std::string(10, ' ') : label_of(item, false);
      label[9] = 'C';
      if (fn(label, k, v)) labelled = true;
    }
  }

  // An item's group: a blank line and its lines, announced together when
  // they are fewer than 15, else line by line.
  template <class Print>
  void group(int per_line, int item, const std::vector<double>& row, int n, Print print) {
    const int lines = 1 + (basic_ + combos_) * per_line;
    const bool together = lines < 15;
    announce(together ? lines : 1);
    page_.line("");
    each_line(item, row, n, [&](const std::string& label, int k, const std::vector<double>& v) {
      if (!together) announce(per_line);
      print(label, k, v);
      return true;
    });
  }

  SummaryRun& r_;
  ResultPage& page_;
  int basic_ = 0;
  int combos_ = 0;
  std::vector<std::vector<double>> factors_;
  std::vector<std::string> heading_;
};

}  // namespace

void r4summ(SummaryRun& run) {
  PageSetup& s = run.page.setup();
  const std::string title = s.load_title;
  s.load_title = std::string(80, ' ');
  s.summary_mode = true;
  Summary summary(run);
  if (tabulate_on(run.items, 1)) summary.disp();
  if (tabulate_on(run.items, 2)) summary.strs(1);
  if (tabulate_on(run.items, 3)) summary.strs(2);
  if (tabulate_on(run.items, 2)) summary.stsn(1);
  if (tabulate_on(run.items, 3)) summary.stsn(2);
  if (tabulate_on(run.items, 5) && run.shape.member_type != 0 && run.arrays.member_count() > 0) summary.memf();
  if (tabulate_on(run.items, 4)) summary.reac();
  s.summary_mode = false;
  s.load_title = title;
}

}  // namespace vk::engine
