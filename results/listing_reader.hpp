// Reading the engine listing back.
//
// After every engine run the listing VESKTEMP.OUT is read as text: find
// positions it at the next displacement or member-force table, readin reads
// one engine loading into a unit-case slot, the member-end rules decide
// which member supplies the axial force, moment and shear at the corners of
// the unit, and mirval/mirror turn a left-side case into its mirror image or
// make a case symmetric about the unit's centre line.
#pragma once

#include <algorithm>
#include <array>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "records/anal.hpp"
#include "records/qvdatas.hpp"

namespace vk {

// The model that the listing describes: counts and the side ends of the
// numbering (se(1) = node 1 ... se(5) = n + 1).
struct Frame {
  int n = 0;   // nodes
  int m = 0;   // members
  int nn = 0;  // result points
  std::array<int, 6> se{};  // 1-based: se[1]..se[5]
  // Node coordinates, m, 1-based (x[i], y[i] of node i); empty where the
  // layout is not known, and the mirror images then pair the points by the
  // numbering alone.
  std::vector<float> x, y;
  // The legs' interior points (qvdatas.interior), evaluated from their
  // members' rows; none where the layout is not known.
  std::vector<InteriorPoint> interior;
  // The concentrated forces the deck put inside the leg members, loading
  // by loading (qvdatas.leg_point_forces), which the interior points on
  // their members take apart from the members' ends.
  std::vector<MemberPointForce> point_forces;
};

// The highest index the frame's cases carry values at besides the closed
// unit's second repeat of node 1: the last interior point, NN without them.
inline int carried_last(const Frame& f) { return f.interior.empty() ? f.nn : f.interior.back().point; }

// The listing, read forwards only, line by line.  Remembers the first
// failure so that the run can say what went wrong and where.
class Listing {
 public:
  Listing(std::istream& in, std::string name) : in_(&in), name_(std::move(name)) {}
  // Over a listing already in memory, which the caller keeps alive: its
  // lines are viewed in place, never copied line by line.
  Listing(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

  // The next whole line (CR dropped); false at the end of the listing.
  bool line(std::string& out);
  // The same, viewed: valid until the next read.
  bool line(std::string_view& out);
  // Numbers of one line as free-format items: an integer, then reals.
  // False (and the failure noted) when the line is missing or does not
  // hold them.
  bool read_row(int& first, double* values, int count, const char* what);
  bool read_member_row(int& member, int& a, double va[3], int& b, double vb[3]);

  // Check, over a listing in memory and before anything is read, that it
  // holds in order one displacement table of n rows and one member-force
  // table of m rows per loading, and no other table under those tags.
  // False with the reason in why.  The one pass that checks also splits
  // the listing into lines and keeps the numbers of every table row, so
  // the reads that follow take them from there instead of reading the
  // text again.
  // A listing over a stream is first read whole into memory (from where
  // its reading stands).
  bool check_tables(const Frame& f, int loadings, std::string& why);

  // Record a failure (the first one is kept).
  void fail(const std::string& why);
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }
  int line_number() const { return line_no_; }
  // How many member-force table headings `find` has passed or stopped
  // at: the loading (from 1, in the listing's order) whose member forces
  // are being read.
  int member_tables() const { return member_tables_; }
  void entered_member_table() { ++member_tables_; }

 private:
  // A table row as the check read it: the line's number, the table it
  // stood in (1 displacement, 2 member-force), its integers and reals in
  // the order of the line.  Kept only where the reads split the line into
  // the same items as the check (no comma, vertical tab, form feed or CR).
  struct CheckedRow {
    int line = 0;
    int tag = 0;
    int ints[3] = {};
    double reals[6] = {};
  };
  // Whether line s is a row of a table with tag k, its numbers into r and
  // same_split telling whether the reads would split it alike.
  static bool checked_row(std::string_view s, int k, CheckedRow& r, bool& same_split);
  // The row the check kept for the line just read from a table with tag
  // k, or null.
  const CheckedRow* checked(int k);

  bool bad_row(const char* what);

  // The next line (CR dropped), viewed in place or in held_.
  bool next_line(std::string_view& out);

  std::istream* in_ = nullptr;  // null: the lines come from text_
  std::string_view text_;
  std::size_t pos_ = 0;
  bool split_ = false;  // lines_ holds the lines of text_
  std::vector<std::string_view> lines_;
  std::vector<CheckedRow> rows_;  // by line
  std::size_t next_row_ = 0;
  std::string own_;  // a stream's text, read whole for the check
  int first_line_ = 0;  // lines_[0] is the line after this one
  std::string held_;  // the stream's rows are read into it
  std::string seen_;  // the stream's lines viewed by line(std::string_view&)
  std::string_view row_;
  std::vector<std::string_view> items_;  // the items of row_
  std::string name_;
  std::string failure_;
  int line_no_ = 0;
  int member_tables_ = 0;
};

// The frame of the current model records (qvdatas and vesnum).
Frame current_frame();

// The axial force, shear and moment at fraction t along a member of
// length L, in the start end's sign (the sign the reader stores a start
// node's values in), from the row's end values (axial, shear, moment) at
// its start a and its end b.  Along the member the moment S and shear T
// hold dS/dx = -T, so under a load linear along the member S is the cubic
// its end values and slopes give: S(0) = M_a, S'(0) = -V_a, S(L) = -M_b,
// S'(L) = V_b; T = -S'.  The axial force is linear, exact under a uniform
// axial load such as the leg's own weight.  Exact per engine loading; never
// to be applied to an envelope, whose values at the ends do not come from
// one loading.
struct MemberActions {
  double axial = 0, shear = 0, moment = 0;
};
MemberActions interior_actions(const double (&a)[3], const double (&b)[3], double length, double t);
// The same under concentrated forces inside the member as well (each at
// its distance along it, in the member's axes): each force's own share,
// the step it puts in the axial force and shear and the kink in the moment
// beyond its place, is taken from the far end's values; Hermite then
// interpolates what is left, a member under a load linear along it, and
// the shares are added back at the point.  Exact for any load linear along
// the member plus the forces.  A point at a force's place (within the
// card's last decimal) has two shears and two axial forces, the one
// before it (`before`) and the one beyond it (`beyond`); elsewhere both
// are the one.
struct MemberActionsAround {
  MemberActions before, beyond;
};
MemberActionsAround interior_actions(const double (&a)[3], const double (&b)[3], double length, double t,
                                     const std::vector<const MemberPointForce*>& forces);

// What one member row of a member-force table contributes: the start node
// a with its axial force, shear and moment, the same at the end node b; and
// after the last member the end values, negated, at the point after its
// start node (point n + 1 of a ring); after each member's row, each of
// the frame's interior points on that member with its values in the start
// end's sign (interior_actions).
struct MemberVisitor {
  virtual ~MemberVisitor() = default;
  virtual void member(int a, float na, float va, float ma, int b, float nb, float vb, float mb) const = 0;
  virtual void after_last(int point, float v, float m) const = 0;
  virtual void interior(int point, float n, float v, float m) const = 0;
};
// Read the m rows of a member-force table (after its heading).
bool read_members(Listing& lst, const Frame& f, const MemberVisitor& visit);

// Table tags: 1 the displacement table, 2 the member-force table.
inline constexpr const char* table_tag[3] = {"", "  NODAL", "  INTER"};

// Read lines until one begins with tag k, then drop three more lines.
// Returns eof: 0 found, 1 the listing ended (or failed) first.
int find(Listing& lst, int k);

// Read the next loading into the unit case u (cleared by the caller).
// eof = 1 when a table is not found or a line fails to read.
// horizontal, when given, receives the horizontal load the case puts on the
// frame that reaches the hold at node 1 (positive towards +x); held_at_top
// the load that reaches a sideways hold at the top of the left leg (node
// se2), zero where the deck holds none there.
void readin(Listing& lst, const Frame& f, UnitCase& u, int& eof, int kind, float* horizontal = nullptr,
            float* held_at_top = nullptr);
// A closed unit (U, box) is held horizontally at node 1 alone, so a load on
// its right leg reaches that support along the base: the mirror image of a
// left-leg case (held at the right foot) lacks the force `horizontal` the
// left-leg case puts on the frame (readin's, positive towards +x) as
// compression in the base.  Adds it to the axial force of the image's base
// points; open frames are left as they are.
void carry_through_base(const Frame& f, UnitCase& image, int kind, float horizontal);
// A unit held sideways at the top of its left leg as well (a pin-jointed
// box; a closed unit whose sway the job restrains) hands a load on its right
// leg's top to that hold along the top slab, where the mirror image of the
// left leg's case (held at the top of the right leg) has the slab carry
// none of it.  Adds held_at_top, readin's for the left-leg case, to the
// axial force (compression) of the image's slab points.
void carry_through_slab(const Frame& f, UnitCase& image, float held_at_top);

// Member-end rules (kind 1 open frame, 2 U unit, 3 box): true when the
// member end at node supplies that value there.
bool checksa(const Frame& f, int kind, int node);
bool checkfa(const Frame& f, int kind, int node);
bool checksb(const Frame& f, int kind, int node);
bool checkfb(const Frame& f, int kind, int node);

// Widens an envelope pair (largest, least), kept side by side, by v.
inline void widen(float* pair, float v) {
  pair[0] = std::max(pair[0], v);
  pair[1] = std::min(pair[1], v);
}

// Updates of qvdatas.cur_case at a node; the axial force with its sign,
// compression positive (the magnitude kept as the largest, the signed
// value as the least).
void adjusta(int node, float axial);
void adjustb(int node, float shear, float moment);
// The same update as adjustb on a unit case.
void vadjustb(UnitCase& u, int node, float shear, float moment);

// Clear a(1..rows, 1..count) of a unit case (count points of all values).
void zerarr(UnitCase& u, int count);

// u_out := the mirror image of u_in about the unit's centre line (u_out
// cleared by the caller).  A point takes the values u_in holds where its
// mirror image stands: those of the point the numbering pairs it with where
// a node stands there, else interpolated between the two points of the
// mirrored side either side of it (the nodes of a side need not be mirror
// images of the other side's, as when the slab's critical locations are
// not).
void mirval(const Frame& f, const UnitCase& u_in, UnitCase& u_out, int kind);
// Make qvdatas.cur_case symmetric about the centre line: displacements,
// moments and axial forces (the larger magnitude at both points of a
// pair), and shears with their sign reversed in the mirror; where the
// nodes are not mirror images, each point against the values where its
// mirror image stands, as mirval finds them.
void mirror(const Frame& f, int kind);
// Where each point 1 to NN + 1 of the stores finds the values of its
// mirror image (index 0 unused; a 0 where no point maps there): the point
// the numbering pairs it with (b = a, w = 0), or, where the nodes are not
// mirror images of one another, the two points of the mirrored side either
// side of the image and its weight between them, the shear and axial force
// from `shear_from` alone next to a side's end.  Empty when the frame
// holds no model.
struct MirrorSource {
  int a = 0, b = 0;
  float w = 0.0f;
  int shear_from = 0;
};
std::vector<MirrorSource> mirror_sources(const Frame& f, int kind);
void mir1(ArrayN<float, 2, max_points>& a, int j, int i, int k);
void mir2(ArrayN<float, 2, max_points>& a, int i, int k);

}  // namespace vk
