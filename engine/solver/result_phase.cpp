/*
 * Walks the loading stream once, echoing the applied loads and printing the result tables. A
 * header record opens a loading, combination or envelope, but first prints the tables still owed
 * for the one before it, and the last one is printed after the stream ends. The records between
 * headers gather factors, load sums and the TABULATE word that those tables depend on. The global
 * comb carries a combination's or envelope's factors and flags to the table routines.
 */
#include "engine/solver/result_phase.hpp"

#include <cstdlib>

#include "base/fortran.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_formats.hpp"

namespace vk::engine {

// Fields are three bits wide and counted from the top of the word, so field 1 is shifted down by
// 29 and field 5 by 17. With word 0x04000000, field 2 shifts by 26 and gives 1, so it is on, while
// the other fields read 0. Field 0 would shift by 32, which is undefined, so fields start at 1.
bool tabulate_on(int word, int field) {
  const unsigned w = static_cast<unsigned>(word);
  return ((w >> (32 - 3 * field)) & 7u) != 0;
}

namespace {

// The kind of block whose tables are still to be printed; none before the first header and once
// they have been printed.
enum class Open { none, loading, combination, envelope };

class Phase {
 public:
  explicit Phase(ResultRun& run) : r_(run), d_(run.arrays.dof()) {}

  void run() {
    ResultPage& page = r_.page;
    page.setup().summary_mode = false;
    r_.stream.rewind();
    const int basic = r_.arrays.loading_count();
    StreamRecord sr;
    int previous = 0;
    while (r_.stream.next(sr)) {
      const LoadingRecord& rec = sr.record;
      // A state saved by an earlier build may close a combination twice.
      const bool repeated_end = rec.code() == 2 && previous == 2;
      // Updated before the skip, so a third code 2 in a row is dropped as well.
      previous = rec.code();
      if (repeated_end) continue;
      switch (rec.code()) {
        case 99:
        case 199:
          pairs(rec);
          break;
        case 2:
          end_of_loading(rec);
          break;
        case 3:
          nodal_load(rec);
          break;
        case 4:
        case -4:
          member_load(rec);
          break;
        case 5:
          element_load(rec);
          break;
        case 6:
        case -6:
          distortion(rec);
          break;
        default:
          // Code 199 is also above 100 but is taken as a pair record by its case above, so it does
          // not open a block.
          if (rec.code() == 1 || rec.code() >= 100) open_new(rec.code(), sr.title, basic);
          break;  // other codes carry nothing for the listing
      }
    }
    // No header follows the last block, so its tables are printed here.
    print_tables();
  }

 private:
  // The heading of a table of the loading being echoed: the first one of the
  // loading separates it from what came before, later ones follow on.
  void heading(int kind) {
    if (first_heading_) {
      first_heading_ = false;
      // This still holds the previous block's TABULATE word, unless the heading comes from
      // end_of_loading, which stores the new word first.
      if (r_.tabulate_current != 0)
        r_.page.r1line(Announce::new_page, 0, kind);
      else
        r_.page.r1line(Announce::table, 10, kind);
    } else {
      r_.page.r1line(Announce::further, 0, kind);
    }
  }

  void open_new(int code, const std::string& title, int basic) {
    // Must come before the title, factors and counters change, since the tables still belong to
    // the previous block.
    print_tables();
    r_.page.setup().load_title = title;
    factor_.assign(static_cast<std::size_t>(basic), 0.0);
    flag_.assign(static_cast<std::size_t>(basic), 0);
    if (code == 100) {
      ++combination_;
      open_ = Open::combination;
    } else if (code == 200) {
      open_ = Open::envelope;
    } else {
      ++loading_;
      open_ = Open::loading;
    }
    first_heading_ = true;
    // Forgets the last heading kind, so a new block whose first record has the same kind as the
    // previous block's last still gets its heading.
    echo_kind_ = -1;
  }

  void pairs(const LoadingRecord& rec) {
    // Pair 1: the number in word 2, the factor in words 3-4; pairs 2 to 4
    // from word 5: a number, a word of no meaning, a factor.
    const int number[4] = {rec.count(), rec.word(5), rec.word(9), rec.word(13)};
    const double factor[4] = {rec.real(3), rec.real(7), rec.real(11), rec.real(15)};
    if (r_.load_echo && echo_kind_ != 999) {
      heading(999);
      echo_kind_ = 999;
    }
    // A zero number ends the list, and any pairs after it are ignored.
    for (int p = 0; p < 4 && number[p] != 0; ++p) {
      if (r_.load_echo) {
        line_.clear();
        fio::put_i(fio::grow(line_, 29), number[p], 29);
        fio::put_f(fio::grow(line_, 12), factor[p], 12, 4);
        r_.page.line(line_);
      }
      // The sign is only a mark: -3 with factor 1.5 adds 1.5 to factor_[2] and sets flag_[2]. A
      // loading named twice has its factors added, and a number beyond the basic loadings is
      // echoed but not stored.
      const int n = std::abs(number[p]);
      if (n >= 1 && n <= static_cast<int>(factor_.size())) {
        factor_[static_cast<std::size_t>(n - 1)] += factor[p];
        if (number[p] < 0) flag_[static_cast<std::size_t>(n - 1)] = 1;
      }
    }
  }

  void end_of_loading(const LoadingRecord& rec) {
    // Stored even when the echo is off, because print_tables selects its tables by it.
    r_.tabulate_current = rec.word(3);
    if (!r_.load_echo) return;
    heading(0);
    if (rec.count() == 1) r_.page.line("  BODY FORCES ARE INCLUDED FOR THIS LOADING");
    const double temperature = rec.real(5);
    if (temperature != 0.0) {
      r_.page.line("");
      r_.page.line("  TEMPERATURE CHANGE FOR THIS LOADING =" + fio::f(temperature, 9, 3) + " DEG");
    }
  }

  const Layout& nodal_layout() const { return formt.at(d_ <= 4 ? lay::nodal_loads_2m : lay::nodal_loads); }

  void nodal_load(const LoadingRecord& rec) {
    if (!r_.load_echo) return;
    const int prescribed = rec.word(3) != 0 ? 1 : 0;
    // Structure code 3 gives kind 3 for loads and 8 for prescribed values, so a change between the
    // two prints a new heading.
    const int kind = prescribed * 5 + r_.shape.structure_code;
    if (kind != echo_kind_) {
      heading(kind);
      echo_kind_ = kind;
    }
    items_.assign({r_.arrays.external_node(rec.count())});
    for (int j = 0; j < d_; ++j) items_.emplace_back(rec.real(5 + 2 * j));
    echo(nodal_layout());
    // Prescribed rows count as lines but stay out of the sums, so a loading with nothing else
    // leaves sums_ empty and gets no SUM row.
    ++nodal_lines_;
    if (prescribed == 0) {
      sums_.resize(static_cast<std::size_t>(d_), 0.0);
      for (int j = 0; j < d_; ++j) sums_[static_cast<std::size_t>(j)] += rec.real(5 + 2 * j);
    }
  }

  void member_load(const LoadingRecord& rec) {
    if (!r_.load_echo) return;
    if (echo_kind_ != 70) {
      heading(70);
      echo_kind_ = 70;
    }
    const MemberLoad m = MemberLoad::from(rec);
    static const char* const kShapes[] = {"CONCENT.  ", "UNIFORM   ", "TRAPEZOIDL"};
    const char* shape_text = m.shape >= 1 && m.shape <= 3 ? kShapes[m.shape - 1] : "          ";
    const char dir = m.direction >= 1 && m.direction <= 3 ? "XYZ"[m.direction - 1] : ' ';
    double lb = m.lb;
    // The value -999 marks a load that runs to the member's end; without a length callback it is
    // printed as it stands.
    if (lb == -999.0 && r_.member_length) lb = r_.member_length(m.member);
    items_.assign({r_.arrays.external_member(m.member),
                   m.kind == 2 ? "MOMENT" : "FORCE ",
                   std::string_view(&dir, 1),
                   shape_text,
                   m.w,
                   m.wb,
                   m.la,
                   lb,
                   m.global ? "GLOBAL" : "LOCAL "});
    echo(formt.at(lay::member_loads));
  }

  void element_load(const LoadingRecord& rec) {
    if (!r_.load_echo) return;
    const int kind = 60 + r_.element_type;
    if (echo_kind_ != kind) {
      heading(kind);
      echo_kind_ = kind;
    }
    const int direction = rec.word(5);
    const bool varying = rec.word(7) == 2;
    const char dir = direction >= 1 && direction <= 3 ? "XYZ"[direction - 1] : ' ';
    const int e = rec.count();
    const int element = r_.external_element ? r_.external_element(e) : e;
    std::vector<RowItem> it{element, rec.word(3) == 1 ? "GLOBAL" : "LOCAL ", std::string_view(&dir, 1),
                            varying ? "VARYING" : "UNIFORM"};
    if (!varying) {
      it.emplace_back(rec.real(9));
      r_.page.line(format_line(formt.at(lay::element_load_uniform), it));
      return;
    }
    // Four node and value pairs, the values two words apart: q = 4 reads word 15.
    for (int q = 1; q <= 4; ++q) {
      it.emplace_back(r_.element_node ? r_.element_node(e, q) : q);
      it.emplace_back(rec.real(9 + 2 * (q - 1)));
    }
    r_.page.line(format_line(formt.at(lay::element_load_varying), it));
  }

  void distortion(const LoadingRecord& rec) {
    if (!r_.load_echo) return;
    const int type = r_.shape.member_type;
    // Type 5 shares heading 51 with type 1, as both carry a single component.
    const int kind = type == 5 ? 51 : 50 + type;
    if (echo_kind_ != kind) {
      heading(kind);
      echo_kind_ = kind;
    }
    // The components from word 3 on.
    const int n = (type == 1 || type == 5) ? 1 : d_;
    std::vector<RowItem> it{r_.arrays.external_member(rec.count()), rec.code() == -6 ? "GLOBAL" : "LOCAL "};
    for (int k = 0; k < n; ++k) it.emplace_back(rec.real(3 + 2 * k));
    r_.page.line(format_line(formt.at(lay::six_values), it));
  }

  // One echo row through its layout, in the reused line.
  void echo(const Layout& layout) {
    line_.clear();
    format_into(line_, layout, items_);
    r_.page.line(line_);
  }

  void print_tables() {
    if (open_ == Open::none) return;
    const Open was = open_;
    // Cleared first, so a second call before the next header prints nothing.
    open_ = Open::none;
    if (was == Open::envelope) {
      // Printed whatever the TABULATE selection.
      comb.loading = 0;
      comb.factor = factor_;
      comb.flag = flag_;
      if (r_.shape.element_type != 0 && r_.arrays.elements() != nullptr) {
        r3strs(1, r_.arrays, r_.shape, r_.page);
        r3stsn(1, r_.arrays, r_.shape, r_.page);
        r3elmf(r_.arrays, r_.shape, r_.page);
      }
      if (r_.shape.member_type != 0 && r_.arrays.member_count() > 0) {
        if (r3memf(r_.arrays, r_.shape, r_.page, r_.envelope_file)) r_.member_list_used = true;
        // Dropped after the first envelope that reaches the member table, so later ones write no
        // records.
        r_.envelope_file = nullptr;
      }
      return;
    }
    int number = loading_;
    if (was == Open::combination) {
      if (r_.store_combination) r_.store_combination(combination_, factor_);
      // Combinations are numbered after the basic loadings: with 4 loadings, the second
      // combination is 6.
      number = r_.arrays.loading_count() + combination_;
      comb.loading = number;
      comb.factor = factor_;
      comb.flag = flag_;
    }
    if (nodal_lines_ > 1 && !sums_.empty()) {
      // Works on a copy, because the first column is changed from a node number to the
      // six-character SUM label.
      Layout l = nodal_layout();
      l.front() = ft(6);
      std::vector<RowItem> it{"  SUM "};
      for (double s : sums_) it.emplace_back(s);
      r_.page.line(format_line(l, it));
    }
    sums_.clear();
    nodal_lines_ = 0;
    // A block without a code 2 record uses the word left by an earlier one.
    const int tab = r_.tabulate_current;
    if (tabulate_on(tab, 1)) r1disp(number, r_.arrays, r_.shape, r_.page);
    if (r_.shape.element_type != 0) {
      // Field 2 selects the tables called with 1 and field 3 those called with 2, for r1strs and
      // r1stsn alike.
      if (tabulate_on(tab, 2)) r1strs(number, 1, r_.arrays, r_.shape, r_.page);
      if (tabulate_on(tab, 3)) r1strs(number, 2, r_.arrays, r_.shape, r_.page);
      if (tabulate_on(tab, 2)) r1stsn(number, 1, r_.arrays, r_.shape, r_.page);
      if (tabulate_on(tab, 3)) r1stsn(number, 2, r_.arrays, r_.shape, r_.page);
    }
    if (tabulate_on(tab, 5) && r_.shape.member_type != 0 && r_.arrays.member_count() > 0)
      r1memf(number, r_.arrays, r_.shape, r_.page);
    // These follow the nodal_forces switch, not the TABULATE word.
    if (r_.shape.element_type != 0 && r_.shape.nodal_forces) {
      r2elmf(number, r_.arrays, r_.shape, r_.page);
      r2elmfl(number, r_.arrays, r_.shape, r_.page);
    }
    if (tabulate_on(tab, 4)) r1reac(number, r_.arrays, r_.shape, r_.page);
  }

  ResultRun& r_;
  int d_;
  Open open_ = Open::none;
  int loading_ = 0;
  int combination_ = 0;
  bool first_heading_ = true;
  int echo_kind_ = -1;
  int nodal_lines_ = 0;
  std::vector<double> sums_;
  std::vector<double> factor_;
  std::vector<int> flag_;
  std::string line_;             // the echo line being made
  std::vector<RowItem> items_;   // and its items
};

}  // namespace

void result(ResultRun& run) {
  // Reset on both sides of the run, so no factors from earlier work reach the first table and none
  // remain afterwards.
  comb = Comb{};
  Phase(run).run();
  comb = Comb{};
}

}  // namespace vk::engine
