// Result formats and units: the row layouts of the result tables, their unit
// captions and the power-of-ten scales.
//
// Every numeric row of a result table goes through a layout from the table
// `formt`, addressed by the layout's first position in the engine's template
// table (337 the displacement row, 697 the plane-frame member row ...).  The
// layouts are held as field lists, not as edit-descriptor text: r0sfmt edits
// the fields (translation count, decimals, scales) once per problem and the
// printers format rows through format_row.  Captions and scales live in
// `litmt` and `facmt`.
//
// Columns are never allowed to run into each other: the application reads
// these tables back as free-format records, so a number that would fill its
// whole field (no blank before it) prints as asterisks instead.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"

namespace vk::engine {

// What a fixed-point column carries; it decides which PRINT DECIMALS setting
// and which scale apply.
enum class Quantity {
  none,
  length,            // translations
  rotation,
  force,
  moment,            // moments and torsion
  stress,
  strain,
  plate_moment,      // moments per unit length of plates and shells
  curvature,         // bending strains of plates and shells
  load_magnitude,    // applied member-load magnitudes
  load_distance,     // applied member-load distances
  load_intensity,    // applied element-load intensities
};

struct Field {
  enum class Kind { integer, fixed, text, literal, blanks, newline };
  Kind kind = Kind::blanks;
  int width = 0;      // integer, fixed, text (0: the text's own length), blanks
  int decimals = 0;   // fixed
  int repeat = 1;     // integer, fixed
  int scale = 0;      // fixed: power of ten applied to the value
  Quantity quantity = Quantity::none;
  bool translation_count = false;  // repeat set by the structure type
  std::string literal;
  bool operator==(const Field&) const = default;
};
using Layout = std::vector<Field>;

// Field makers for the templates.
Field fi(int w, int repeat = 1);
Field ff(int w, int d, Quantity q = Quantity::none, int repeat = 1);
Field ft(int w = 0);
Field fl(std::string_view text);
Field fx(int n);
Field fnl();

// One value of a row: an integer, a real or a text.
struct RowItem {
  enum class Kind { integer, real, text } kind;
  long long i = 0;
  double r = 0.0;
  std::string_view t;
  RowItem(int v) : kind(Kind::integer), i(v) {}             // NOLINT
  RowItem(long long v) : kind(Kind::integer), i(v) {}       // NOLINT
  RowItem(double v) : kind(Kind::real), r(v) {}             // NOLINT
  RowItem(std::string_view v) : kind(Kind::text), t(v) {}   // NOLINT
  RowItem(const char* v) : kind(Kind::text), t(v) {}        // NOLINT
};

// Formats the items through the layout as a Fortran formatted write does:
// fields are taken in order, literals and blanks are written until the next
// data field finds no item left, and a line break starts a new line.  An
// integer or fixed field whose text has no leading blank prints as
// asterisks, so that neighbouring columns never merge.
std::vector<std::string> format_row(const Layout& layout, std::span<const RowItem> items);
// The same for a layout of one line.
std::string format_line(const Layout& layout, std::span<const RowItem> items);
// The one formatter behind both: appends the row to `out` without a
// temporary per field.  A line break records where the next line starts in
// `breaks`; without `breaks` the row ends at its first line break.
void format_into(std::string& out, const Layout& layout, std::span<const RowItem> items,
                 std::vector<std::size_t>* breaks = nullptr);

// First positions of the layouts in the template table.
namespace lay {
constexpr int nodal_loads_2m = 1;     // nodal loads, two moment columns
constexpr int nodal_loads = 37;       // nodal loads, three moment columns
constexpr int prescribed_2r = 73;
constexpr int prescribed = 109;
constexpr int member_loads = 145;
constexpr int element_load_uniform = 217;
constexpr int element_load_varying = 265;
constexpr int six_values = 313;       // applied member distortions
constexpr int displacements = 337;
constexpr int displacement_summary = 373;
constexpr int displacement_spare = 409;
constexpr int reactions = 445;
constexpr int reaction_summary = 481;
constexpr int reaction_spare = 517;
constexpr int truss_forces = 553;
constexpr int truss_summary = 589;
constexpr int truss_spare = 625;
constexpr int truss_envelope = 661;
constexpr int frame_forces = 697;
constexpr int frame_summary = 733;
constexpr int frame_spare = 769;
constexpr int frame_envelope = 805;
constexpr int grid_forces = 877;
constexpr int grid_summary = 913;
constexpr int grid_spare = 949;
constexpr int grid_envelope = 985;
constexpr int space_forces_a = 1057;
constexpr int space_forces_b = 1093;
constexpr int space_summary_a = 1129;
constexpr int space_summary_b = 1165;
constexpr int space_spare = 1201;
constexpr int space_envelope_a = 1273;
constexpr int space_envelope_b = 1309;
// The element stress layouts: per element family a centroid row, a summary
// row, a node row and an envelope row.  The strain layouts are the same
// twelve again, `strain_offset` further on, with the first value group
// scaled by 10^6.
constexpr int element_centroid = 1345;  // plane stress and strain, plate bending
constexpr int element_summary = 1393;
constexpr int element_nodes = 1441;
constexpr int element_envelope = 1489;
constexpr int shell_centroid = 1537;
constexpr int shell_summary = 1585;
constexpr int shell_nodes = 1633;
constexpr int shell_envelope = 1681;
constexpr int solid_centroid = 1729;
constexpr int solid_summary = 1777;
constexpr int solid_nodes = 1825;
constexpr int solid_envelope = 1873;
constexpr int strain_offset = 576;
// The work areas in which the element tables assemble the layouts of the
// table being printed: the plane or plate row, the solid row, the shell row
// and the averaged-value row of the node tables.
constexpr int work_plane = 2497;
constexpr int work_solid = 2545;
constexpr int work_shell = 2593;
constexpr int work_average = 2641;
}  // namespace lay

// `formt`: the layouts of the problem, by first position.
struct Formt {
  std::map<int, Layout> layout;
  const Layout& at(int first) const { return layout.at(first); }
};

// `litmt`: unit captions under the table columns and the scale texts.
struct Litmt {
  Ftext<10> moment_caption;
  Ftext<10> stress_caption;
  Ftext<10> length_caption;
  Ftext<10> force_caption;
  Ftext<10> plate_moment_caption;
  Ftext<10> strain_caption;
  Ftext<10> blank_caption;
  Ftext<3> moment_scale_a;   // nodal-load and reaction layouts
  Ftext<3> stress_scale_a;   // shell layouts
  Ftext<3> moment_scale_b;   // member-force layouts
  Ftext<3> stress_scale_b;   // other element layouts
};

// `facmt`: length class and the two scale factors (10^scale).
struct Facmt {
  int length_class = 0;  // 0 not metric or blank, 1 metre, 2 millimetre
  double moment_factor = 1.0;
  double stress_factor = 1.0;
  int moment_scale = 0;  // the powers of ten behind the factors
  int stress_scale = 0;
};

extern Formt formt;
extern Litmt litmt;
extern Facmt facmt;

// What r0sfmt reads of the problem.
struct FormatSettings {
  std::string_view length_word;  // UNITS length word (5 characters)
  std::string_view force_word;   // UNITS force word (5 characters)
  // PRINT DECIMALS: length, force, moment, rotation, stress, strain; -1 not
  // given.  r0sfmt limits and completes them in place.
  std::span<int, 6> decimals;
  int member_type = 0;
  int element_type = 0;
  int structure_code = 0;
  bool debug = false;
};

// Indexes into the PRINT DECIMALS settings.
enum DecimalsIndex { dec_length, dec_force, dec_moment, dec_rotation, dec_stress, dec_strain };

// Resets formt from the templates, both factors to 1.0, captions and scale
// texts blank.
void r0dfmt();
// Length class of a 5-character length word.
int r0metr(std::string_view length_word);
// Prepares layouts, captions and factors for the problem.  Debug trace lines
// go to `trace` when settings.debug is on.
void r0sfmt(const FormatSettings& settings, const std::function<void(std::string_view)>& trace = {});

// The member-force envelope line layout (plane frame, grid, space frame) with
// the enveloped quantity `column` first in each group; an empty layout for
// other member types.  force_decimals, moment_decimals: the PRINT DECIMALS
// settings (-1 not given).
Layout formchng(int column, int member_type, int dof_per_node, int force_decimals, int moment_decimals);
// Swaps the decimals of fixed columns c1 and c2 (1-based over the fixed
// columns of the layout).
void swapcha(Layout& layout, int c1, int c2);

// ---- the text form of the layouts ---------------------------------------------
//
// A layout also has the form of a Fortran edit-descriptor list, which the
// DEBUG listing shows and in which the member-force envelope line is
// built.  The field lists stay the layouts the tables print through.

// The text of a layout: "(" then its fields separated by commas, ")".
// Each field stands in a slot of fixed width, the positions of a repeat
// count of one and of a scale not given left blank: a scale factor
// ("-3P", "0P") before a fixed field whose scale differs from the one in
// force, a repeat count before a repeated field; literals in apostrophes,
// blanks as nX, a line break as "/".
std::string layout_text(const Layout& layout);

// Condenses a layout text of `length` characters in place: the non-blank
// characters moved up, the copy ending after the first closing
// parenthesis, every position after it a closing parenthesis, so that the
// list ends there and every open group is closed at the text's fixed
// length.  Inside a literal text (between apostrophes) blanks and
// parentheses are the text's own and are copied as they stand.  With
// `trace`, the layout is traced before and after ("  IN R0CNDN " and the
// text).
void r0cndn(std::string& text, int length, const std::function<void(std::string_view)>& trace = {});

// The member-force envelope line in its text form, 85 characters: space
// frame "(I6,I6," and twelve F10.d; plane frame and grid "(2I6," six F12.d,
// "/,6X,I6," six F12.d.  Column c's decimals digit stands at iformpos(c).
// Steps as formchng: decimals by group, then the swaps for `column`.
std::string formchng_text(int column, int member_type, int dof_per_node, int force_decimals, int moment_decimals);
// Position (1-based) of the decimals digit of column 1-12 in that text:
// space frame (member type 4) 12 + 6(column - 1); otherwise 10 + 6(column
// - 1) for columns 1-6 and 54 + 6(column - 7) for columns 7-12.
int iformpos(int column, int member_type);
// Swaps the decimals digits of columns c1 and c2 of that text.
void swapcha(std::string& text, int c1, int c2, int member_type);

}  // namespace vk::engine
