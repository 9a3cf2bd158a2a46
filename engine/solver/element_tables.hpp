// The element tables of the result listing: stresses and strains at the
// element centroids (`r1strs`) and at the nodes (`r1stsn`, every element
// meeting at a node and their average), the forces each element exerts at
// its nodes in global and in element axes (`r2elmf`, `r2elmfl`, PARAMS
// ELMTFC), and their envelopes (`r3strs`, `r3stsn`, `r3elmf`).  The
// application does not read them.
//
// The tables are written over the element families: plane stress and plane
// strain (three in-plane components), plate bending (three moments per unit
// length, or curvatures), shells (both, on one line) and solids (six
// components with three principal values and two principal directions).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_tables.hpp"

namespace vk::engine {

// One element's values at a node, as the node stress data hold them.
struct NodeStressSlot {
  int element = 0;             // internal element number
  std::vector<double> values;  // c values per basic loading
};

// What the element tables read of the problem's element arrays.
class ElementResults {
 public:
  virtual ~ElementResults() = default;
  virtual int element_count() = 0;
  virtual int largest_element() = 0;
  virtual int external_element(int internal) = 0;
  // kUndefinedNumber for a number not in use.
  virtual int internal_element(int external) = 0;
  // The element print list (internal numbers); -1 without one.
  virtual int element_print_count() = 0;
  virtual int element_print_entry(int i) = 0;
  // The element's row of element_stresses (kind 1) or element_strains
  // (kind 2): c values per basic loading; a shell's row holds the three
  // in-plane values of every loading, then the three bending values of
  // every loading.
  virtual void stress_row(int internal, int kind, std::vector<double>& row) = 0;
  // Whether node stress data exist; the elements that stored values at an
  // internal node (only those: an element without nodal values is neither
  // listed nor averaged there).
  virtual bool has_node_stresses() = 0;
  virtual void node_stresses(int internal_node, int kind, std::vector<NodeStressSlot>& slots) = 0;
  // The elements' nodal forces (PARAMS ELMTFC): whether they exist, and an
  // element's nodes (internal numbers) with its k*dof values per loading.
  virtual bool has_nodal_forces() = 0;
  virtual void nodal_forces(int internal, std::vector<int>& nodes, std::vector<double>& row) = 0;
  // The element's axes (global to element axes, 3 x 3 column-major); false
  // when it has none.
  virtual bool axes(int internal, std::array<double, 9>& a) = 0;
};

// Where the element values of the combinations go with PARAMS SAVSTS: one
// record per element and combination printed (the external element number
// and the values).
class StressRecords {
 public:
  virtual ~StressRecords() = default;
  virtual void record(int external_element, std::span<const double> values) = 0;
};

// Values per loading of an element family (3, or 6 for shells and solids).
int stress_components(int element_type);
// The family of an element type in a table of kind 1 (stresses) or 2
// (strains): 1 in-plane stresses, 2 plate moments, 3 shells, 4 solids, 5 to
// 8 the strains of the same; table kinds are 20 + family at the centroids
// and 80 + family at the nodes.
int element_family(int element_type, int kind);
// The first position of a stress (kind 1) or strain (kind 2) layout of the
// element type: `which` 0 centroid, 1 summary, 2 nodes, 3 envelope.
int element_layout(int element_type, int kind, int which);
// The work area in which a table of the element type assembles its row.
int element_work_area(int element_type);
// A stress row with the c values of each loading together (a shell's row
// holds the in-plane values of every loading before the bending values).
std::vector<double> element_values_by_loading(const std::vector<double>& row, int element_type);
// One row through layout `l`: the leading items, then the values, with
// their principal values (solids: cosines in hundredths) or with blanks in
// their place.
std::string element_value_line(const Layout& l, std::vector<RowItem> it, const std::vector<double>& v,
                               int element_type, int kind, bool principal, ResultPage& page);

// The heading lines (title, blank, column heads, captions) of an element
// stress or strain table: centroid kinds 20-29, node kinds 80-89.
std::vector<std::string> element_heading(int kind);
// The same for the summary tables (the summary title and "  ELMT  LOAD" or
// "  NODE  LOAD" before the columns).
std::vector<std::string> element_summary_heading(int kind);
// The element force table: kind structure code + 40, global or local axes.
std::vector<std::string> element_force_heading(int kind, bool local);
// The envelope heading of a centroid (20-29) or node (80-89) kind.
std::vector<std::string> element_envelope_heading(int kind);

// The tables of loading `loading`, or of the combination in `comb` when it
// is comb.loading.  kind 1 stresses, 2 strains.
void r1strs(int loading, int kind, ResultArrays& a, const TableShape& t, ResultPage& page);
void r1stsn(int loading, int kind, ResultArrays& a, const TableShape& t, ResultPage& page);
void r2elmf(int loading, ResultArrays& a, const TableShape& t, ResultPage& page);
void r2elmfl(int loading, ResultArrays& a, const TableShape& t, ResultPage& page);

// The envelopes of the combination in `comb` (factors and flags).
void r3strs(int kind, ResultArrays& a, const TableShape& t, ResultPage& page);
void r3stsn(int kind, ResultArrays& a, const TableShape& t, ResultPage& page);
void r3elmf(ResultArrays& a, const TableShape& t, ResultPage& page);

// The closing note of the element envelopes.
inline constexpr const char* kMaximaNote =
    "  ***** NOTE THAT MAXIMA/MINIMA NEED NOT CORRESPOND TO THE SAME SET OF LOADINGS *****";

}  // namespace vk::engine
