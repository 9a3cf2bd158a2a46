#include "model/setzelk.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "job/impacts.hpp"
#include "model/deck_loads.hpp"
#include "model/design_groups.hpp"
#include "model/effective_width.hpp"
#include "model/leg_profiles.hpp"
#include "model/loading_order.hpp"
#include "model/profiles.hpp"
#include "model/slab_restraint.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_reader.hpp"
#include "platform/host.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "records/vesnum.hpp"
#include "shell/messages.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr std::string_view position_text[4] = {"", "Positioned for Max F.E.M", "Positioned for Max S.S.M",
                                                "Positioned for Max SHEAR"};

// What a position was found for: the three span criteria, or the action at
// a slab section (its distance along the span).  At most 30 characters.
std::string position_title(int p) {
  if (p <= 3) return std::string(position_text[p]);
  const int c = getpre.position_criterion(p);
  if (getpre.position_node(p) > 0) {
    const char* what = c == 1 ? "+SHEAR" : c == 2 ? "+MOMENT" : c == 3 ? "-MOMENT" : "-SHEAR";
    return std::string("Max ") + what + " at node " + std::to_string(getpre.position_node(p));
  }
  const char* what = c == 1 ? "SHEAR" : c == 2 ? "SAGGING" : c == 3 ? "HOGGING" : "REVERSE SHEAR";
  std::string at = fio::f(getpre.position_section(p), 7, 3);
  at.erase(0, at.find_first_not_of(' '));
  return std::string("Max ") + what + " at " + at + " m";
}

// The base title with the position text from the given column.
std::string with_position(std::string base, int column, int p) {
  base.resize(static_cast<std::size_t>(column - 1), ' ');
  return base + position_title(p);
}

// The loadings that place a vehicle: its three positions and any further
// ones its search found.
bool places_vehicle(LoadingBlock b) {
  switch (b) {
    case LoadingBlock::t44:
    case LoadingBlock::w80:
    case LoadingBlock::hlp:
    case LoadingBlock::construction:
    case LoadingBlock::m1600:
    case LoadingBlock::s1600:
    case LoadingBlock::user2:
    case LoadingBlock::user3:
    case LoadingBlock::a160: return true;
    default: return false;
  }
}

// The sections of the top slab the searches place each vehicle for, each
// taken at its distance from the nearer end (the vehicle cases are made
// symmetric, so a section stands for its mirror too; one whose mirror image
// is no node at its own position): first the fillet and
// haunch ends (key nodes within the slab), the critical shear sections and
// the design sections; then, as many as the searches hold, the slab's other
// nodes, whose moments and shears the design sets against the bars at no
// design section (a shear beyond the critical section may exceed what the
// bars give there, and is known only where a vehicle was placed for it);
// with the restraint of the slab's ends by the rest of the frame.
void set_slab_sections(int ut) {
  auto& g = getpre;
  const auto& se = vesnum.side_end;
  g.section_count = 0;
  const std::array<double, 8> restraint = slab_end_restraint(ut);
  for (int k = 1; k <= 8; ++k) g.end_restraint(k) = static_cast<float>(restraint[static_cast<std::size_t>(k - 1)]);
  // A slab whose section varies along it (fillets, haunches) is held
  // fixed as its members give it: a prismatic span's fixed-end moments
  // misplace the sagging and hogging beside its ends by several per cent.
  const auto table = slab_fixed_end_table(max_slab_fem_steps);
  g.slab_fem_steps = table[0].empty() ? 0 : max_slab_fem_steps;
  for (int r = 0; r < 4 && g.slab_fem_steps > 0; ++r)
    for (int i = 0; i <= max_slab_fem_steps; ++i)
      g.slab_fem(r + 1, i + 1) = table[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)];
  const float L = g.slab_span;
  // Each section's distance along the span, and whether it stands alone.
  std::vector<std::pair<float, bool>> first, then;
  std::vector<float> nodes;
  for (int i = se(2); i <= se(3) && i <= 200; ++i) nodes.push_back(side_position(2, i, ut));
  for (int i = se(2) + 1; i <= se(3) - 1 && i <= 200; ++i) {
    bool key = false;
    for (int k = 1; k <= 19; ++k) key = key || vesnum.key_node(k) == i;
    const float x = side_position(2, i, ut);
    // A node whose mirror image is no node (the one beside the midspan on
    // an even count, its partner having moved onto the midspan) is taken
    // at its own position, beyond the midspan: a vehicle placed for its
    // mirror image would peak where the frame has no node, and the
    // symmetric case could read that peak only between the nodes either
    // side.
    const bool imaged = std::any_of(nodes.begin(), nodes.end(), [&](float n) { return std::fabs(n - (L - x)) < 0.0005f; });
    const float nearer = imaged ? std::min(x, L - x) : x;
    if (!(nearer > 0.0f && std::isfinite(nearer))) continue;
    (key || vesint.design_section(i) == 1 || vesint.critical_section(i) == 1 ? first : then)
        .emplace_back(nearer, !imaged);
  }
  // Distances within half a millimetre are one section.
  std::vector<std::pair<float, bool>> at;
  const auto take = [&](std::vector<std::pair<float, bool>> from) {
    std::sort(from.begin(), from.end());
    for (const auto& x : from) {
      if (at.size() == static_cast<std::size_t>(max_slab_sections)) return;
      if (std::any_of(at.begin(), at.end(), [&](const auto& a) { return std::fabs(x.first - a.first) < 0.0005f; }))
        continue;
      at.push_back(x);
    }
  };
  take(std::move(first));
  take(std::move(then));
  std::sort(at.begin(), at.end());
  for (const auto& [x, alone] : at) {
    g.section_at(++g.section_count) = x;
    g.section_alone(g.section_count) = alone ? 1 : 0;
  }
  // The legs and the base take the slab's load through its ends: their
  // points are searched on the same span, their actions rows on the fixed
  // span's end actions; the design's sections among them first.
  g.frame_point_count = 0;
  const auto flagged = [](int i) {
    bool key = false;
    for (int k = 1; k <= 19; ++k) key = key || vesnum.key_node(k) == i;
    return key || (i >= 1 && i <= 200 && (vesint.design_section(i) == 1 || vesint.critical_section(i) == 1));
  };
  for (const FramePoint& fp : frame_point_rows(ut, flagged)) {
    const int k = ++g.frame_point_count;
    g.frame_point_node(k) = fp.node;
    for (int j = 0; j < 4; ++j) {
      const std::size_t u = static_cast<std::size_t>(j);
      g.frame_point_rows(j + 1, k) = static_cast<float>(fp.moment[u]);
      g.frame_point_rows(j + 5, k) = static_cast<float>(fp.shear[u]);
    }
    // Under the mirror image the fixed span's end actions are (f2, -f3,
    // f0, -f1): the rows taken so.
    const auto mirrored = [](const std::array<double, 4>& r) { return std::array<double, 4>{r[2], -r[3], r[0], -r[1]}; };
    const auto mm = mirrored(fp.moment), ms = mirrored(fp.shear);
    for (int j = 0; j < 4; ++j) {
      const std::size_t u = static_cast<std::size_t>(j);
      g.frame_point_rows(j + 9, k) = static_cast<float>(mm[u]);
      g.frame_point_rows(j + 13, k) = static_cast<float>(ms[u]);
    }
  }
}

std::vector<LoadingSlot> g_deck_order;

float impact_factor(int kind, float depth) {
  float factor = 1.0f;
  impacts(factor, kind, depth);
  return factor;
}

// M1600 and S1600 are vehicle-plus-lane loads: AS 5100.2 adds a uniform lane
// load to each vehicle (6 and 24 kN/m), which AS 1597.2 (2013) leaves out.
// A job under any other standard that loads the vehicle with no lane load
// leaves out a load its vehicles call for; the run goes on with the job's
// value and says so, once a run of the program.
void lane_load_missing(int v) {
  const std::string vehicle = v == 1 ? "M1600" : "S1600";
  noticemessage("Lane loads", vehicle + " is loaded without its lane load (lane load #" + std::to_string(v) +
                                  " is 0 kN/m) in a job not designed to AS1597.2: AS 5100.2 adds " +
                                  (v == 1 ? "6" : "24") + " kN/m of lane load to the " + vehicle +
                                  " vehicle.  Enter it in Loadings > Loading Options > SM1600 lane loads.");
}

// Under AS1597.2 the horizontal pressures on the legs are worked out afresh
// for every run; under the Austroads standard the leg pressures come from
// the unit load cases.  Under a job's own code they are the profiles the job
// holds, which the profile windows evaluate and store.  A job that never had
// its in-service earth profile evaluated holds zeros there: every envelope
// that takes the horizontal earth pressure would then load none, and a
// section the pressure governs would be checked without it.  The run goes on
// with the job's profile and says so, once a run of the program.
bool own_code() { return vesint.design_standard != 1 && vesint.design_standard != 2; }

void earth_profile_missing() {
  noticemessage("Earth pressure",
                "the job is designed to its own code and its in-service horizontal earth pressure profile is 0 kPa "
                "at every level, so the envelopes that take the horizontal earth pressure load none.  Evaluate it "
                "in Loadings > Loading Options > View compacted fill horizontal pressures.");
}

// The same profiles hold for one fill depth: a run over several depths
// loads each with the pressures of the depth they were evaluated at, which
// grow with the fill under AS1597.2.  The run goes on and says so, once a
// run of the program.
void profiles_of_one_depth() {
  if (!own_code() || veslop.multifill_flag != 1 || !(veslop.fill_highest > veslop.fill_lowest)) return;
  const auto metres = [](float v) { return trimmed(fio::f(v, 16, 3)); };
  noticemessage("Earth pressure", "the job is designed to its own code, whose horizontal earth and traffic pressures "
                                  "on the legs are the profiles the job holds, evaluated for one fill depth: this run "
                                  "takes them unchanged at every fill depth from " +
                                      metres(veslop.fill_lowest) + " to " + metres(veslop.fill_highest) +
                                      " m.  Run each depth on its own, with its profiles evaluated there, for "
                                      "pressures that follow the fill.");
}

bool in_service_earth_unset() {
  if (!own_code()) return false;
  for (int i = 1; i <= 11; ++i)
    if (vesint.earth_profile(i, 1) != 0.0f) return false;
  return true;
}

struct Vehicle {
  std::string name;  // for messages
  Ftext<255> file;
  int kind = 1;
  bool included = false;
  // False only where the file is read for its flags alone (Table G4 loads
  // no wheels): a missing file then stops nothing.
  bool carries_wheels = true;
  int status = 1;
  int point_loads = 0;
  float impact = 1.0f;
  bool read() const { return included && status == 0; }
};

class Writer {
 public:
  Writer(Deck& deck, int unit_type, float fill_depth)
      : deck_(deck), ut_(unit_type), fill_(fill_depth), plan_(construction_plan()) {
    postdepths(levels_);
    set_slab_sections(ut_);
  }

  void structure();
  // Every loading in the one order the listing reader shares, then the end
  // of the deck; the count line then says how many were written.
  void loadings();
  const std::vector<LoadingSlot>& written() const { return written_; }

 private:
  void loading(const LoadingSlot& s);
  // The loadings, one step each.
  void dead_load();
  void unit_top();
  void unit_leg(const char* title, int triangle);
  void road_vehicle(const LoadingSlot& s);  // T44, W80, HLP
  void transportation();
  void test_loads(int group);
  std::vector<std::string> test_notes_;
  void construction(const LoadingSlot& s);
  void lane_vehicle(const LoadingSlot& s);  // M1600, S1600 with their lane load
  void earth_pressure(const LoadingSlot& s);
  void traffic_pressure(const LoadingSlot& s);
  void unit_segment(int segment);
  void extra_vehicle(const LoadingSlot& s);  // user vehicles 2 and 3
  void table_g4(int p);
  void a160(int p);

  // The vehicle of the loadings that follow: read under the given depth,
  // then a blank line.
  void start_vehicle(Vehicle v, bool reset_multiplier, float depth);
  void read_vehicle(Vehicle& v, bool reset_multiplier, float depth);
  void wheel_cards(const Vehicle& v, int p, float impact);
  void vehicle_cards(const Vehicle& v, int p, float impact);
  void vehicle_block(const Vehicle& v, const std::string& base, int p, bool global_first);
  // The fill over the unit at the construction stage of a slot.
  float stage_depth(const LoadingSlot& s) const { return plan_.stage_depth(s.fill_layers, fill_); }
  std::string labelled(std::string_view rest) {
    ++label_;
    // Two columns, three once a vehicle's further positions take the count
    // past 99.
    return "LOADING " + Deck::i(label_, label_ < 100 ? 2 : 3, "loading label") + " " + std::string(rest);
  }
  static std::string fill_text(float fill) {
    // Two decimals in four columns and a blank; a fill of 10 m or more
    // takes the blank as well.
    const std::string four = fio::f(fill, 4, 2);
    if (four.find('*') == std::string::npos) return four + " ";
    return Deck::f(fill, 5, 2, "fill depth of a loading title");
  }
  void earth_profile_cards(int column) {
    dumpearth(deck_, ut_, column_of(vesint.earth_profile, column), levels_);
  }
  void traffic_profile_cards(int column) {
    dumpearth(deck_, ut_, column_of(vesint.traffic_profile, column), levels_);
  }
  template <typename Table>
  static Profile11 column_of(const Table& t, int k) {
    Profile11 p;
    for (int i = 1; i <= 11; ++i) p(i) = t(i, k);
    return p;
  }

  Deck& deck_;
  int ut_;
  UnitType unit() const { return unit_type_of(ut_); }
  Profile11 levels_;
  int label_ = 24;
  Vehicle veh_;
  float fill_;  // the depth of the run; a construction stage takes its share
  ConstructionPlan plan_;
  std::size_t count_line_ = 0;
  std::vector<LoadingSlot> written_;
};

void Writer::structure() {
  const int n = qvdatas.node_count;
  const auto& se = vesnum.side_end;
  deck_.text("HEADING - VESKARO ANALYSIS");
  deck_.text("TYPE PLANE FRAME");
  deck_.text("UNITS FORCE KN LENGTH M");
  deck_.line(" NUMBER OF NODES  " + Deck::i(n, 5, "number of nodes"));
  deck_.line(" NUMBER OF MEMBERS  " + Deck::i(qvdatas.member_count, 5, "number of members"));
  deck_.text("PRINTER PAGE EJECT SUPPRESSED");
  deck_.text("PRINTER PLOT SUPPRESSED");
  count_line_ = deck_.lines().size();
  deck_.line(" NUMBER OF LOADINGS  " + Deck::i(qvdatas.loading_count, 5, "number of loadings") + " TOTAL CASES  " +
             Deck::i(qvdatas.total_cases, 5, "total cases"));
  deck_.text("NODE COORDINATES");
  for (int i = 1; i <= n; ++i) {
    const std::string node = Deck::i(i, 3, "node number");
    deck_.line(" " + node + Deck::f_parted(qvdatas.node_xy(1, i), 8, 4, "x of node ", i) +
               Deck::f_parted(qvdatas.node_xy(2, i), 8, 4, "y of node ", i));
  }

  // Supports: pinned feet for the open frames, springs under the base of
  // the closed ones.
  deck_.text("SUPPORTS");
  if (unit() == UnitType::crown || unit() == UnitType::pin_jointed_box) {
    deck_.text(Deck::i(1, 4, "node number") + " XS YS");
    deck_.text(Deck::i(n, 4, "node number") + " XS YS");
  } else {
    auto& d = vesnum.side_dist;
    d(n + 1) = qvdatas.node_xy(1, se(4));
    const float k = 1000.0f * vesrel.unit_length * vesrel.subgrade_modulus;
    auto spring = [&](int node, const char* tag, float value) {
      const std::string number = Deck::i(node, 4, "node number");
      deck_.line(" " + number + tag +
                 Deck::e(value, 10, 3, "spring stiffness at node ", node));
    };
    // Each base node carries the subgrade over its tributary length where
    // it stands: half the distance to each neighbour on the base.  The base
    // runs from the right foot se(4) through se(4) + 1 ... n to node 1 (the
    // left foot, which node n + 1 repeats).
    auto x = [](int i) { return qvdatas.node_xy(1, i); };
    auto tributary = [&](int before, int after) { return std::abs(0.5f * k * (x(before) - x(after))); };
    spring(1, " XS KY", tributary(n, 1));
    spring(se(4), "    KY", tributary(se(4), se(4) + 1));
    for (int i = se(4) + 1; i <= n; ++i) spring(i, "    KY", tributary(i - 1, i + 1));
  }
  if (vesint.pin_jointed != 0 || vesnum.sway_restrained == 1)
    deck_.line(" " + Deck::i(se(2), 4, "node number") + " XS");

  // Members: the first carries the modulus for all.
  deck_.text("MEMBER INCIDENCE");
  for (int j = 1; j <= qvdatas.member_count; ++j) {
    const auto& p = qvdatas.member_props;
    const std::string member = Deck::i(j, 4, "member number");
    const std::string head = " " + member +
                             Deck::i(qvdatas.member_nodes(1, j), 4, "start node of member ", j) +
                             Deck::i(qvdatas.member_nodes(2, j), 4, "end node of member ", j);
    const std::string axs = Deck::e(p(2, j), 10, 3, "start area of member ", j);
    const std::string izs = Deck::e(p(3, j), 10, 3, "start second moment of member ", j);
    const std::string axe = Deck::e(p(4, j), 10, 3, "end area of member ", j);
    const std::string ize = Deck::e(p(5, j), 10, 3, "end second moment of member ", j);
    if (j == 1) {
      deck_.line(head + " TAPERED START AX " + axs + " IZ " + izs + " -");
      deck_.line(std::string(24, ' ') + "END AX " + axe + " IZ " + ize + " -");
      deck_.line(std::string(24, ' ') + "E 30E6 ");
    } else {
      deck_.line(head + " START AX " + axs + " IZ " + izs + " END AX " + axe + " IZ " + ize);
    }
  }

  // Releases: the pinned slab of the pin-jointed box, the drop-on slab of
  // the U, the base slab of the crown on a base slab.
  auto release = [&](int member) {
    const std::string number = Deck::i(member, 4, "member number");
    deck_.line(" " + number + " START MOMENT Z");
  };
  // One rule with the design checks, which take no bar across a pin.
  const std::vector<int> released = moment_released_members();
  if (!released.empty()) {
    deck_.text("MEMBER RELEASE");
    for (int m : released) release(m);
  }
  deck_.line("");
}

void Writer::read_vehicle(Vehicle& v, bool reset_multiplier, float depth) {
  if (reset_multiplier) vesrel.effective_length_factor = 1.0f;
  v.status = 1;
  v.point_loads = 0;
  v.impact = 1.0f;
  if (!v.included) return;
  readlo(v.file, v.status, 1.0f, 0.0f, 0.0f, v.point_loads, v.kind, depth, v.impact);
  // Loadings without their wheels would be a silent zero live load.
  if (v.status != 0 && v.carries_wheels) throw VehicleUnreadable(v.name, std::string(v.file.trimmed()), last_vehicle_error());
}

void Writer::wheel_cards(const Vehicle& v, int p, float impact) {
  // A vehicle file the reader takes may still carry values that no card
  // field can hold (a load, or a position a far axle sets): the refusal
  // names the vehicle and its file, which is what the user must change,
  // and leaves the value named as the card names it.
  try {
    vehicle_cards(v, p, impact);
  } catch (const DeckValueError& e) {
    throw DeckValueError(std::string(e.what()) + " The value comes from the " + v.name + " of the file " +
                         std::string(v.file.trimmed()) + ".");
  }
}

void Writer::vehicle_cards(const Vehicle& v, int p, float impact) {
  if (v.point_loads == 0) {
    if (vesint.ll_distribution == 1)
      lodqve(deck_, p, 1.0f, ut_, v.kind, v.impact);
    else
      lodqvb(deck_, p, 1.0f, ut_, v.impact);
    return;
  }
  deck_.line("* Impact Factor " + Deck::f(impact, 5, 3, "impact factor"));
  for (int j = 1; j <= getpre.axle_count; ++j)
    lodqvc(deck_, 2, getpre.axle_load(j), getpre.critical_position(p)(j), 1.0f, ut_);
}

void Writer::vehicle_block(const Vehicle& v, const std::string& base, int p, bool global_first) {
  deck_.title(with_position(base, 29, p));
  if (global_first) {
    deck_.text("MEMBER LOADS GLOBAL");
    outitmulti(deck_);
  } else {
    outitmulti(deck_);
    deck_.text("MEMBER LOADS GLOBAL");
  }
  if (v.read()) {
    deck_.text("* " + std::string(v.file.rtrim()).substr(0, 70));
    deck_.text("* Optimised Position of Moving load");
    if (v.kind == 3 && !user_impact_given(fill_))
      deck_.text("* No impact factor set for this vehicle: the standard vehicles' factor is used");
    wheel_cards(v, p, v.impact);
  }
}

void Writer::start_vehicle(Vehicle v, bool reset_multiplier, float depth) {
  veh_ = std::move(v);
  read_vehicle(veh_, reset_multiplier, depth);
  deck_.line("");
}

void Writer::loadings() {
  written_.clear();
  for (const LoadingSlot& s : engine_listing_order(plan_)) {
    loading(s);
    written_.push_back(s);
    // After a vehicle's three positions, those its search found for the
    // slab's sections, in the same vehicle case.
    if (places_vehicle(s.block) && s.index == 3 && veh_.read())
      for (int p = 4; p <= std::min(getpre.position_count, max_vehicle_positions); ++p) {
        LoadingSlot further = s;
        further.index = p;
        loading(further);
        written_.push_back(further);
      }
  }
  // The test loads that cannot stand where they were typed are said in one
  // notice, once a run of the program: a load left out or moved would
  // otherwise go unseen.
  if (!test_notes_.empty()) {
    std::string said;
    for (const std::string& note : test_notes_) said.append(said.empty() ? "" : "  ").append(note);
    noticemessage("Test loads", said);
  }
  qvdatas.loading_count = static_cast<int>(written_.size());
  deck_.set_line(count_line_, " NUMBER OF LOADINGS  " + Deck::i(qvdatas.loading_count, 5, "number of loadings") +
                                  " TOTAL CASES  " + Deck::i(qvdatas.total_cases, 5, "total cases"));
  deck_.text("SOLVE");
  deck_.text("FINISH");
  deck_.line("");
}

void Writer::loading(const LoadingSlot& s) {
  switch (s.block) {
    case LoadingBlock::dead_load: return dead_load();
    case LoadingBlock::unit_top: return unit_top();
    case LoadingBlock::unit_triangle_left: return unit_leg("LOADING 3 Unit Triangle Load on Left Side", 1);
    case LoadingBlock::unit_rectangle_left: return unit_leg("LOADING 4 Unit Rectangle Load on Left Side", 0);
    case LoadingBlock::t44:
    case LoadingBlock::w80:
    case LoadingBlock::hlp: return road_vehicle(s);
    case LoadingBlock::transportation: return transportation();
    case LoadingBlock::test_group: return test_loads(s.index);
    case LoadingBlock::construction: return construction(s);
    case LoadingBlock::m1600:
    case LoadingBlock::s1600: return lane_vehicle(s);
    case LoadingBlock::earth_service:
    case LoadingBlock::earth_step: return earth_pressure(s);
    case LoadingBlock::traffic_t44:
    case LoadingBlock::traffic_hlp:
    case LoadingBlock::traffic_m1600:
    case LoadingBlock::traffic_s1600:
    case LoadingBlock::traffic_step:
    case LoadingBlock::traffic_w80:
    case LoadingBlock::traffic_a160: return traffic_pressure(s);
    case LoadingBlock::unit_segment: return unit_segment(s.index);
    case LoadingBlock::user2:
    case LoadingBlock::user3: return extra_vehicle(s);
    case LoadingBlock::table_g4: return table_g4(s.index);
    case LoadingBlock::a160: return a160(s.index);
  }
}

void Writer::dead_load() {
  deck_.text("LOADING 1 Dead Load");
  deck_.text("MEMBER LOADS GLOBAL");
  bodyw(deck_, -vesrel.concrete_density, 'Y');
}

// The unit load on top, factored by (wc + tleg) / wc and, under AS1597.2,
// by the embankment or trench factor of the installation.  The slab spans
// W + tleg between the legs' centre lines where it meets them, so the
// factor puts on it (W + tleg)^2 / W of fill for each metre of fill over
// the unit, never less than the W + 2 tleg of its outer width.  tleg is
// the leg's thickness there: a crown's slab meets its legs at their
// thickness at the fillet, which a leg haunch or a leg thinner at its foot
// makes more than the foot's (taken alone it left the slab short of the
// soil over it: 4.8 m of a crown 4.45 m wide with 250 mm legs and a
// 100 mm haunch carried 5.07 m of fill where 5.15 m stands over it); a
// U's drop-on slab rests on the legs' free ends, a box's slab on walls of
// one thickness.
void Writer::unit_top() {
  deck_.text("LOADING 2 Unit Load on Top Factored by (wc+tleg)/wc");
  const float W = vesrel.width;
  const UnitType type = unit_type_of(std::abs(ut_));
  const bool crown_slab = type == UnitType::crown || (type == UnitType::u && vesint.alternate_unit == 1);
  const float tleg = crown_slab ? std::max(vesrel.leg_thickness, vesrel.leg_thickness_top) : vesrel.leg_thickness;
  float fac = (tleg / 1000.0f + W) / W;
  deck_.text("* Factor fac = ", fac, "unit load factor");
  if (vesint.design_standard == 2) {
    float fe = 0.0f, ft = 0.0f;
    getvepfact(fill_, fe, ft);
    if (vesint.installation == 1) {
      deck_.text("* Installation in an embankment");
      deck_.text(vesint.compacted_fill == 1 ? "* Compacted fill" : "* Un-compacted fill");
      deck_.text("* factor Fe = ", fe, "factor Fe");
      fac *= fe;
      deck_.text("* total factor (fac*Fe) = ", fac, "total factor");
    } else {
      deck_.text("* Installation in a trench");
      static constexpr const char* ground[] = {"",
                                               "* Ground type = Granular (no cohesion)",
                                               "* Ground type = Sand & gravel",
                                               "* Ground type = Saturated top soil",
                                               "* Ground type = Clay",
                                               "* Ground type = Saturated clay"};
      if (vesint.ground_type >= 1 && vesint.ground_type <= 5) deck_.text(ground[vesint.ground_type]);
      deck_.text("* Clearance to trench (m) = ", vesrel.trench_clearance, "trench clearance");
      deck_.text("* factor Ft = ", ft, "factor Ft");
      fac *= ft;
      deck_.text("* total factor (fac*Ft) = ", fac, "total factor");
    }
  }
  deck_.text("MEMBER LOADS");
  lodqvt(deck_, ut_, 0, 2, fac);
}

void Writer::unit_leg(const char* title, int triangle) {
  deck_.text(title);
  deck_.text("MEMBER LOADS");
  lodqvt(deck_, ut_, triangle, 1, 1.0f);
}

void Writer::road_vehicle(const LoadingSlot& s) {
  static constexpr const char* names[] = {"T44 Load", "W80 Load", "HLP Load"};
  const int which = s.block == LoadingBlock::t44 ? 0 : s.block == LoadingBlock::w80 ? 1 : 2;
  if (s.index == 1) {
    if (which == 0) vesint.fixed_impact = vesrel.user_impact_indicator;
    start_vehicle({.name = which == 0 ? "T44" : which == 1 ? "W80" : "HLP/user vehicle",
                   .file = which == 0   ? standard_vehicle_file("T44N .LOD")
                           : which == 1 ? standard_vehicle_file("W80N .LOD")
                                        : vesstr.user_vehicle_file,
                   .kind = which + 1,
                   .included = vesrel.basic_case_factor(which == 2 ? 4 : 2) != 0.0f},
                  true, fill_);
  }
  vehicle_block(veh_, std::string("LOADING ") + names[which], s.index, false);
}

void Writer::transportation() {
  deck_.text("LOADING 14 Transportation Load");
  deck_.text("MEMBER LOADS GLOBAL");
  bodyw(deck_, vesrel.concrete_density, 'X');
}

void Writer::test_loads(int group) {
  deck_.text("LOADING 15 Test Loads ", group);
  deck_.text("MEMBER LOADS GLOBAL");
  deck_.text("MEMBER LOADS");
  for (std::string& note : prooflo(deck_, ut_, group)) test_notes_.push_back(std::move(note));
}

// A construction vehicle at a stage: the job's construction vehicle (the
// T44 of the standard pair), then the W8 of the pair; both under the fill
// of the stage.
void Writer::construction(const LoadingSlot& s) {
  const float depth = stage_depth(s);
  if (s.index == 1) {
    Vehicle v;
    v.kind = 1;
    v.included = true;
    if (s.pass == 1) {
      if (plan_.standard_pair) {
        vesstr.construction_vehicle_file = "T44N1.LOD";
        qvfiles(vesstr.construction_vehicle_file, kind_vehicles);
      }
      v.name = "construction vehicle";
      v.file = vesstr.construction_vehicle_file;
    } else {
      v.name = "W8 construction vehicle";
      v.file = "W8.LOD";
      qvfiles(v.file, kind_vehicles);
    }
    start_vehicle(std::move(v), false, depth);
  }
  deck_.title(with_position(labelled("Construction Load Fill ") + fill_text(depth), 41, s.index));
  outitmulti(deck_);
  deck_.text("MEMBER LOADS GLOBAL");
  deck_.text("* " + std::string(veh_.file.rtrim()).substr(0, 70));
  deck_.text("* Optimised Position of Moving load");
  if (s.pass == 2) deck_.text("* Using W80 Veh.");
  if (veh_.read()) wheel_cards(veh_, s.index, impact_factor(1, depth));
}

void Writer::lane_vehicle(const LoadingSlot& s) {
  const int v = s.block == LoadingBlock::m1600 ? 1 : 2;
  if (s.index == 1) {
    const bool included = vesrel.basic_case_factor(v == 1 ? 9 : 10) != 0.0f;
    start_vehicle({.name = v == 1 ? "M1600" : "S1600",
                   .file = standard_vehicle_file(v == 1 ? "M16N .LOD" : "S16N .LOD"),
                   .kind = v,
                   .included = included},
                  true, fill_);
    if (included && vesint.design_standard != 2 && !(vesrel.lane_load(v) > 0.0f)) lane_load_missing(v);
  }
  Ftext<255> bare(v == 1 ? "M16N .LOD" : "S16N .LOD");
  bare.at1(5) = static_cast<char>('0' + vesint.design_lanes % 10);
  const float impact = impact_factor(v, fill_);
  const float lane = vesrel.lane_load(v) * vesrel.unit_length * 0.33333334f;
  const float lane_impact = vesrel.lane_impact(v) != 0.0f ? vesrel.lane_impact(v) : impact;
  deck_.title(with_position("LOADING " + std::string(bare.rtrim()), 29, s.index));
  outitmulti(deck_);
  deck_.text("MEMBER LOADS GLOBAL");
  deck_.text("* " + std::string(veh_.file.rtrim()).substr(0, 70));
  deck_.text("* Lane load factored for veskaro length");
  lodqvt(deck_, ut_, 0, 2, lane * lane_impact);
  deck_.text("* Optimised Position of Moving load");
  if (veh_.read()) wheel_cards(veh_, s.index, impact);
}

void Writer::earth_pressure(const LoadingSlot& s) {
  if (s.block == LoadingBlock::earth_step)
    deck_.title(labelled("horizontal earth load Fill ") + fill_text(stage_depth(s)));
  else {
    deck_.title(labelled("horizontal earth pressure in service"));
    if (in_service_earth_unset()) earth_profile_missing();
    profiles_of_one_depth();
  }
  earth_profile_cards(earth_profile_column(s));
}

void Writer::traffic_pressure(const LoadingSlot& s) {
  switch (s.block) {
    case LoadingBlock::traffic_t44:
      if (vesint.design_standard == 1) llssubstitute(fill_);
      deck_.title(labelled("horizontal T44 traffic pressure"));
      break;
    case LoadingBlock::traffic_hlp: deck_.title(labelled("horizontal HLP/U traffic pressure")); break;
    case LoadingBlock::traffic_m1600: deck_.title(labelled("horizontal M1600 traffic pressure")); break;
    case LoadingBlock::traffic_s1600: deck_.title(labelled("horizontal S1600 traffic pressure")); break;
    case LoadingBlock::traffic_w80: deck_.title(labelled("horizontal W80 traffic pressure")); break;
    case LoadingBlock::traffic_a160: deck_.title(labelled("horizontal A160 traffic pressure")); break;
    default: deck_.title(labelled("horizontal traffic load Fill ") + fill_text(stage_depth(s))); break;
  }
  traffic_profile_cards(traffic_profile_column(s));
}

void Writer::unit_segment(int segment) {
  deck_.title(labelled("Unit segment pressure"));
  dumpunitpres(deck_, ut_, segment, levels_);
}

void Writer::extra_vehicle(const LoadingSlot& s) {
  const bool two = s.block == LoadingBlock::user2;
  if (s.index == 1) {
    vesint.fixed_impact = two ? vesrel.user_impact_indicator2 : vesrel.user_impact_indicator3;
    start_vehicle({.name = two ? "user vehicle 2" : "user vehicle 3",
                   .file = two ? vesstr.user_vehicle2_file : vesstr.user_vehicle3_file,
                   .kind = 3,
                   .included = true},
                  false, fill_);
  }
  vehicle_block(veh_, two ? "LOADING - Extra vehicle #1" : "LOADING - Extra vehicle #2", s.index, false);
}

// The rail pressure of Table G4 under the run's fill, as a load on top.
void Writer::table_g4(int p) {
  if (p == 1)
    start_vehicle({.name = "rail vehicle",
                   .file = vesstr.user_vehicle_file,
                   .kind = 3,
                   .included = true,
                   .carries_wheels = false},
                  false, fill_);
  deck_.title(with_position("LOADING - Table G4", 29, p));
  outitmulti(deck_);
  deck_.text("MEMBER LOADS GLOBAL");
  deck_.text("* Using values from G4");
  deck_.text("* using ", fill_, "fill depth");
  float q = 0.0f;
  calctrrailone(fill_, q);
  deck_.text("* G4 pressure ", q, "Table G4 pressure");
  lodqvt(deck_, ut_, 0, 2, vesrel.unit_length * q);
}

void Writer::a160(int p) {
  if (p == 1)
    start_vehicle(
        {.name = "A160", .file = standard_vehicle_file("A16N .LOD"), .kind = 1, .included = true}, false, fill_);
  vehicle_block(veh_, "LOADING - A160 axle", p, true);
}

}  // namespace

Deck write_deck(int unit_type, float fill_depth) {
  // No force of an earlier deck may reach this deck's listing.
  qvdatas.leg_point_forces.clear();
  Deck deck;
  Writer w(deck, std::abs(unit_type), fill_depth);
  try {
    w.structure();
  } catch (const DeckValueError& e) {
    // A coordinate no card holds: the unit's size put the node there.
    if (std::string_view(e.what()).find(" of node ") == std::string_view::npos) throw;
    throw DeckValueError(std::string(e.what()) + " The node stands where the unit's dimensions place it (height " +
                         trimmed(fio::f(vesrel.height, 12, 3)) + " m, width " + trimmed(fio::f(vesrel.width, 12, 3)) +
                         " m): a smaller unit fits the cards.");
  }
  try {
    w.loadings();
  } catch (const DeckValueError& e) {
    // A load no card holds, where nothing nearer has named its source (a
    // vehicle's file, a test load): the member means nothing to the user,
    // the loading it belongs to does.  Its intensity is the unit's whole
    // length's, so a long unit multiplies every pressure.
    const std::string what = e.what();
    if (what.find(" The value ") != std::string::npos) throw;
    std::string title;
    for (const std::string& l : deck.lines())
      if (l.rfind(" LOADING", 0) == 0) title = l.substr(1);
    if (title.empty()) throw;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    throw DeckValueError(what + " The value is a load of \"" + title + "\" on the unit's length of " +
                         trimmed(fio::f(vesrel.unit_length, 12, 3)) + " m.");
  }
  // Refused here, where the count and its cause can be said, rather than
  // by the engine, whose listing would end before any table.
  if (qvdatas.loading_count > kEngineLoadingLimit)
    throw DeckValueError("The engine deck cannot be written: it would hold " + std::to_string(qvdatas.loading_count) +
                         " loadings; the engine takes at most " + std::to_string(kEngineLoadingLimit) +
                         ". Fewer nodes along the slab (each adds vehicle positions for its sections) or fewer "
                         "construction fill layers give fewer loadings.");
  if (deck.loading_lines() != qvdatas.loading_count)
    throw DeckValueError("The engine deck holds " + std::to_string(deck.loading_lines()) +
                         " loadings but announces " + std::to_string(qvdatas.loading_count) + ".");
  g_deck_order = w.written();
  qvdatas.leg_point_forces = deck.leg_point_forces();
  return deck;
}

const std::vector<LoadingSlot>& deck_loading_order() { return g_deck_order; }

bool setzelk(int& unit_type, float fill_depth) {
  Deck deck;
  try {
    deck = write_deck(unit_type, fill_depth);
  } catch (const DeckValueError& e) {
    // A value of the job no card can hold is met again by every pass and
    // every check of the command (the design reports run seven): said once.
    faultmessage("Engine deck", e.what());
    return false;
  } catch (const VehicleUnreadable& e) {
    novehiclemessage(Ftext<80>(e.vehicle), Ftext<80>(e.file));
    errormessage("Vehicle undefined", e.what());
    return false;
  }
  // Written beside the deck and renamed over it, so that a failed write
  // never leaves a half deck for the engine.
  const std::string path = kind_path("VESKTEMP.ZEL", kind_work);
  if (const Replaced r = replace_file(path, deck.joined(), Durability::scratch); !r) {
    errormessage("Engine deck", "The engine deck " + path + " could not be written: " + r.reason + ".");
    return false;
  }
  return true;
}

}  // namespace vk
