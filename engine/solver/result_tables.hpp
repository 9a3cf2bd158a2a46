// The per-loading result tables of the listing: page control, table
// headings, and the nodal displacement, member end-force and reaction tables.
//
// The application reads the displacement and member end-force tables back:
// it finds each heading by its first seven characters, skips three lines
// (blank, column heads, unit captions) and reads one free-format record per
// node or member.  The lines written here are therefore fixed.
//
// The tables read the solution through ResultArrays, a face over the pool
// arrays (load_vectors by node position, member_end_forces, support_loads,
// the number maps and print lists), so that they can be driven by the pool
// in a run and by small hand-made arrays in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::engine {

using LineSink = std::function<void(std::string_view)>;

// `comb`: the combination being printed: the loading number it is printed
// under, one factor and one flag per basic loading.
struct Comb {
  int loading = 0;
  std::vector<double> factor;
  std::vector<int> flag;
};
extern Comb comb;

class ElementResults;
class StressRecords;

// What the result tables read of the problem's arrays.
class ResultArrays {
 public:
  virtual ~ResultArrays() = default;
  // Counts: nodes, members, basic loadings, freedoms per node.
  virtual int node_count() = 0;
  virtual int member_count() = 0;
  virtual int loading_count() = 0;
  virtual int dof() = 0;
  virtual int largest_node() = 0;
  virtual int largest_member() = 0;
  // Number maps; kUndefinedNumber marks an external number that is not in use.
  virtual int external_node(int internal) = 0;
  virtual int internal_node(int external) = 0;
  virtual int external_member(int internal) = 0;
  virtual int internal_member(int external) = 0;
  // Print lists (internal numbers); -1 when the list does not exist.
  virtual int node_print_count() = 0;
  virtual int node_print_entry(int i) = 0;
  virtual int member_print_count() = 0;
  virtual int member_print_entry(int i) = 0;
  // The displacements of an internal node: its row of load_vectors, found
  // through its position (dof values per loading).
  virtual void displacement_row(int internal_node, std::vector<double>& row) = 0;
  // A member's row of member_end_forces: the internal numbers of its end
  // nodes, then 2*dof values per loading.
  virtual void member_row(int internal_member, int& node_a, int& node_b, std::vector<double>& row) = 0;
  // One basic loading's values (loading 1 .. loading_count) of a node's
  // displacement row and of a member's row with its end nodes, without the
  // rest of the row.  The defaults take them from the whole row.
  virtual void displacement_part(int internal_node, int loading, std::vector<double>& values);
  virtual void member_part(int internal_member, int loading, int& node_a, int& node_b, std::vector<double>& values);
  virtual void reaction_part(int internal_node, int loading, std::vector<double>& values);
  // A node's row of support_loads (dof values per loading).
  virtual void reaction_row(int internal_node, std::vector<double>& row) = 0;
  // The node carries a spring, a restraint or its own axes.
  virtual bool has_reaction(int internal_node) = 0;
  // The element arrays (element_tables.hpp); null for a problem without
  // elements.
  virtual ElementResults* elements() { return nullptr; }
};

// target(j) = sum over basic loadings i of factor(i) * row((i-1)*n + j),
// j = 1..n, skipping factors of exactly 0.0.
void r1comb(const std::vector<double>& row, int n, const std::vector<double>& factor, double* target);

// How a caller announces lines to the page routine.
enum class Announce {
  inside,       // lines inside a table
  new_page,     // a table that starts on a new page
  further,      // a further table of the same loading
  table,        // a new table of `count` lines
};

// What the page lines show (from the HEADING and JOB cards, the program
// line, the date, the loading title, the units and the second-order state).
struct PageSetup {
  std::string heading;       // the HEADING card, 80 characters
  std::string job;           // the JOB card, 80 characters
  std::string program_line;  // "ZELK " + version + " - " + installation, 72 characters
  std::string date;          // date text (the first 9 characters print)
  std::function<std::string()> time_text;  // 10 characters, taken afresh each time
  std::string load_title;    // the title card of the loading being printed, 80 characters
  std::string length_word;   // UNITS words, 5 characters each
  std::string force_word;
  int page_length = 60;
  bool eject_off = false;
  bool summary_mode = false;
  bool second_order = false;
  std::string target_name;   // 20 characters
  int cycle = 0;
};

// Page control and table headings of the result listing.
class ResultPage {
 public:
  ResultPage(PageSetup& setup, int& line_count, int& page_number, LineSink out)
      : s_(setup), line_count_(line_count), page_number_(page_number), out_(std::move(out)) {}

  PageSetup& setup() { return s_; }
  void line(std::string_view text) { out_(text); }

  // Counts listing lines and starts pages; true when the caller's table
  // heading is due.
  bool r0line(Announce a, int count = 0);
  // r0line, then the heading of `kind` when one is due (kind 0: none).
  void r1line(Announce a, int count, int kind);
  // The heading lines of a table kind (heading, blank, columns, captions).
  std::vector<std::string> heading_lines(int kind) const;

  // The second-order line " SECOND ORDER ANALYSIS OF ..." (66 characters).
  std::string second_order_line() const;
  std::string load_title_line() const;

 private:
  void new_page();
  void sub_header();
  void title_block();

  PageSetup& s_;
  int& line_count_;
  int& page_number_;
  LineSink out_;
  // The headings made so far (not the element tables'), each with the
  // captions and unit words it was made for.
  struct CachedHeading {
    int kind;
    std::string key;
    std::vector<std::string> lines;
  };
  std::vector<CachedHeading> headings_;
  std::string heading_key_;
};

// The loading or combination a table prints: basic loading `number`, or, when
// `number` equals comb.loading, the combination formed by r1comb.
struct TableShape {
  int member_type = 2;     // 1 plane truss, 2 plane frame, 3 grid, 4 space frame, 5 space truss
  int structure_code = 2;  // the displacement and reaction heading kinds follow it
  bool sorted = false;     // SORT: ascending external numbers
  double reaction_threshold = 1.0e-4;
  int force_decimals = -1;   // PRINT DECIMALS FORCE and MOMENT (-1 not given), for
  int moment_decimals = -1;  // the controlled member-force envelope passes
  int element_type = 0;      // 0 none, 1 plane stress, 2 plane strain, 3 plate, 4 shell, 5 solid
  bool no_principal = false;  // PARAMS NOPRVA: no principal values in the node tables
  bool no_print = false;      // PARAMS NOPRT: element tables bare, without their combinations
  bool nodal_forces = false;  // PARAMS ELMTFC: the element force tables
  StressRecords* stress_records = nullptr;  // PARAMS SAVSTS: the combinations' element values
};

void r1disp(int loading, ResultArrays& a, const TableShape& t, ResultPage& page);
void r1memf(int loading, ResultArrays& a, const TableShape& t, ResultPage& page);
void r1reac(int loading, ResultArrays& a, const TableShape& t, ResultPage& page);

}  // namespace vk::engine
