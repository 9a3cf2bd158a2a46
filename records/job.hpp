// Global job records.
//
// One job (one unit, its installation, its loads and its design settings)
// lives in global records that exist for the whole run: vesint (integers,
// flags and some reals), vesrel (reals with a few integer flags), vesstr
// (texts) and zelkgenstr (identification lines, job path, the directories
// of the file kinds, stored envelope names).  The work file is their master
// copy: baslod fills them and baslodsave writes them (job/workfile.hpp).
// masfil holds the two file-name buffers used before a file is opened, and
// veslop the multiple-fill settings that travel with the job.
//
// Units as the job keeps them: lengths of the unit in m; thicknesses,
// covers, fillets and bar sizes in mm; pressures in kPa; densities in
// kN/m3.  Arrays are 1-based and bounds-checked; per-node arrays run over
// the model nodes 1-200; face 1 is the outside face, 2 the inside face.
// A field that the job knows under two names is one storage with an
// accessor for its second name.
#pragma once

#include <type_traits>

#include "base/array1.hpp"
#include "base/array2.hpp"
#include "base/ftext.hpp"

namespace vk {

struct Masfil {
  Ftext<255> user_file;  // a file chosen by the user or a template name
  Ftext<255> work_file;  // the file about to be opened (resolved in place)
};

// The seven remembered envelope selections of the job, consecutive as the
// work file writes them.  Entry m of an ultimate set is envelope m (1-70);
// entry m of a service set is envelope 70 + m (71-100).
struct EnvelopeSets {
  Array1<int, 70> bending_shear;         // set 1, design check kind 1
  Array1<int, 30> crack_width;           // set 2, kind 2
  Array1<int, 30> reinforcement_stress;  // set 3, kind 3
  Array1<int, 30> fatigue;               // set 4, kind 4
  Array1<int, 30> crack_control;         // set 5, kind 5
  Array1<int, 70> recent_ultimate;       // set 6, most recent ultimate selection
  Array1<int, 30> recent_service;        // set 7, most recent service selection

  static constexpr int set_count = 7;
  // Number of flags in set k (1-7): 70 or 30.
  static constexpr int size(int k) { return (k == 1 || k == 6) ? 70 : 30; }
  // Flag m of set k; throws outside the set.
  int& flag(int k, int m);
  int flag(int k, int m) const { return const_cast<EnvelopeSets*>(this)->flag(k, m); }
  void clear();

  friend bool operator==(const EnvelopeSets&, const EnvelopeSets&) = default;
};

// The kinds of unit.  The work file and the job record keep the number
// (vesint.unit_type); code compares and sets it through this one name.
// Type u is the crown unit on a base slab or the U unit with a top slab, as
// vesint.alternate_unit says.
enum class UnitType : int { crown = 1, u = 2, box = 3, pin_jointed_box = 4 };

// The type of a unit number as the work file stores it (any number: one
// outside 1 to 4 matches no name).
constexpr UnitType unit_type_of(int code) { return static_cast<UnitType>(code); }
constexpr int unit_type_code(UnitType t) { return static_cast<int>(t); }

struct Vesint {
  int design_standard = 0;       // 1 AUSTROADS 1992, 2 AS1597.2 (2013), other own code
  int unit_type = 0;             // 1 crown, 2 U, 3 box, 4 pin-jointed box (UnitType)
  UnitType unit() const { return unit_type_of(unit_type); }
  void set_unit(UnitType t) { unit_type = unit_type_code(t); }
  int design_type = 0;           // 1 single, 2 external, 3 internal, 4 all (three passes); positive in memory
  int structure_type = 0;        // 1 monolithic, 2 drop-in
  int design_lanes = 0;          // 1-5
  int ll_distribution = 0;       // 1 by the code (spread pyramids), 2 Boussinesq
  int total_nodes = 0;           // model nodes, at most 200
  int nodes_base = 0;            // 1-100
  int nodes_legs = 0;            // 1-100
  int nodes_slab = 0;            // 1-100
  int basic_case_count = 0;      // 10 after every read
  int construction_layers = 0;   // signed; 0-5 layers by its absolute value
  int impact_option = 0;         // 1 AUSTROADS, 2 SAA, 3 railway
  int test_load_count = 0;       // 0-9, older single test-load list
  int test_loads_included = 0;   // 1 when the proof loads take part
  int pin_jointed = 0;           // 1 when unit_type is 4; set after every read
  int design_section_count = 0;  // recounted before every write
  Array1<int, 200> design_section;  // 1 when node i is a design section
  int must_analyse = 0;          // input changed since the last analysis; not in the work file
  int long_listing = 0;          // data sheet: 1 full input list, 0 short list
  Array2<float, 11, 7> earth_profile;     // kPa, 11 depths x (1 service, 2-7 construction layers)
  Array2<float, 11, 12> traffic_profile;  // kPa, 11 depths x (1 T44, 2 HLP/user, 3 M1600, 4 S1600,
                                          //   5-10 construction fill steps, 11 W80, 12 A160)
  int analysis_state = 0;        // 0 after an input change, 1 or 2 after a run; not in the work file
  float concrete_grade = 0;      // f'c, MPa (10-80)
  float cover = 0;               // mm (10-300)
  float steel_grade = 0;         // fsy, MPa (230-500)
  Array2<float, 2, 200> bar_diameter;  // mm, by face and node
  Array2<int, 2, 200> bar_count;       // bars across the unit length, by face and node
  Array2<int, 30, 100> envelope_case_flag;      // case j takes part in stored envelope i
  Array2<float, 30, 100> envelope_case_factor;  // load factor of case j in stored envelope i
  int shear_code = 0;            // 1 AS3600 8.2.7, 2 AS1597.2 (1996), 3 AS1597.2 (2013) App. H, 4 AASHTO LRFD
  float min_steel_area = 0;      // mm2/m
  int top_slab_support_location = 0;  // 1 end of haunch, 2 top of leg
  int vuc_limit_flag = 0;        // 1: AS3600 concrete shear limited to 0.17 sqrt(f'c)
  Array1<int, 10> test_group_count;  // test loads (0-9) in group k
  float distribution_bar_diameter = 0;  // mm
  float distribution_bar_spacing = 0;   // mm
  float min_lap_length = 0;             // mm
  float fillet_bar_diameter = 0;        // mm, bar C4
  float fillet_bar_spacing = 0;         // mm, bar C4
  float bar_cutoff = 0;                 // bar C3 cut-off, fraction of span
  int alternate_unit = 0;        // unit type 2: 1 crown on a base slab, 0 U with a top slab
  Array1<int, 200> critical_section;  // node moved onto a critical shear section; not in the work file
  int shear_depth_option = 0;    // 1 max(0.8D, d), 2 0.8D, 3 d
  int serviceability = 0;        // analysis type: 0 ultimate, 1 serviceability
  int installation = 0;          // 1 embankment, otherwise trench
  int ground_type = 0;           // trench ground 1-5
  int compacted_fill = 0;        // 1 compacted, 0 uncompacted
  int rail_flag = 0;             // project type: 0 highway, 1 single-line rail, 2 multi-line rail
  int rail_vehicle = 0;          // the vehicle just read is a locomotive; not in the work file
  int fatigue_a160_per_day = 0;
  int fatigue_m16_per_day = 0;
  int route_factor_choice = 0;   // 1-5; 5 takes vesrel.user_route_factor
  int track_category = 0;        // railway track category 1-3
  int half_rail_impact = 0;      // fatigue checks: half the rail dynamic fraction; not in the work file
  int fixed_impact = 0;          // HLP/user vehicle uses its fixed factor; not in the work file
  int fatigue_shear_option = 0;  // 0 ultimate, 1 serviceability
  int html_mode = 0;             // the HTML report is being built; not in the work file
  Array1<float, 200> critical_position;  // m; not in the work file
  EnvelopeSets envelope_set;
  int beta_option = 0;           // AS3600 beta2/beta3 option 0-3

  friend bool operator==(const Vesint&, const Vesint&) = default;
};

struct Vesrel {
  float height = 0;                // m, base to the underside of the top slab
  float unit_length = 0;           // m, transverse to the traffic
  float width = 0;                 // m, between the legs
  float leg_thickness_bottom = 0;  // mm; equal to leg_thickness after every read
  float leg_thickness = 0;         // mm
  float leg_thickness_top = 0;     // mm, with the haunch (the file holds it less haunch_width)
  float top_slab_thickness = 0;    // mm
  float base_slab_thickness = 0;   // mm, drop-in panel, base or drop-on slab
  float fillet_height = 0;         // mm, at least 10 after every read
  float fillet_width = 0;          // mm, at least 10 after every read
  float haunch_height = 0;         // mm
  float haunch_width = 0;          // mm
  float fill_depth = 0;            // m, H
  float fill_density = 0;          // kN/m3
  float concrete_density = 0;      // kN/m3
  float subgrade_modulus = 0;      // kPa/mm
  float earth_pressure_coefficient = 0;  // Ko
  float lateral_compaction = 0;    // kPa
  float fill_cutoff_depth = 0;     // m
  float spread_factor = 0;         // service
  Array1<float, 10> basic_case_factor;  // 1.0 after a read except element 5
  float impact_max = 0;
  float impact_min = 0;
  float impact_a = 0;
  float impact_b = 0;              // m
  float lls_max_fill = 0;          // m
  float lls_constant_fill = 0;     // m
  float lls_cutoff = 0;            // m
  Array1<float, 9> test_load_force;     // kN, older list
  Array1<float, 9> test_load_distance;  // m, older list
  Array1<float, 2> lane_impact;
  Array1<float, 2> lane_load;      // kN/m
  float phi_moment = 0;
  Array1<float, 4> phi_shear;      // by shear_code 1-4
  Array1<float, 2> earth_pressure_factor;
  Array2<float, 9, 10> test_group_force;     // kN, load j of group k
  Array2<float, 9, 10> test_group_distance;  // m
  float max_crack_width = 0;       // mm
  float max_steel_stress = 0;      // MPa
  float leg_cover = 0;             // mm
  float hlp_impact = 0;
  Array1<float, 6> critical_location;  // m
  int suppress_critical = 0;
  float user_impact_max = 0;
  float user_impact_min = 0;
  float user_impact_c = 0;
  float user_impact_d = 0;         // m
  int user_impact_indicator = 0;   // user vehicle 1: 1 fixed factor, else the formula
  float user_impact_fixed = 0;
  float friction_angle = 0;        // degrees
  float trench_clearance = 0;      // m
  float spread_factor_ultimate = 0;
  float spread_ultimate_second = 0;
  float user_route_factor = 0;
  float basic_stress_range = 0;    // MPa
  int user_impact_indicator2 = 0;
  int user_impact_indicator3 = 0;
  float effective_length_factor = 0;  // not in the work file

  // Element 5 of the basic-case values: thickness of one construction fill
  // layer (m); construction loadings only when greater than 0.
  float& construction_layer_thickness() { return basic_case_factor(5); }
  float construction_layer_thickness() const { return basic_case_factor(5); }

  friend bool operator==(const Vesrel&, const Vesrel&) = default;
};

struct Vesstr {
  Ftext<255> construction_vehicle_file;
  Ftext<255> user_vehicle_file;           // HLP or user vehicle 1
  Array1<Ftext<32>, 10> basic_case_name;
  Array1<Ftext<255>, 2> lane_vehicle_name;  // vehicle of vehicle-plus-lane load 1 (M1600) and 2 (S1600)
  Array1<Ftext<64>, 10> test_group_name;  // "UnTitled" when cleared
  Ftext<80> save_date;                    // setdate text and 69 blanks, or "N/A"
  Ftext<255> user_vehicle2_file;
  Ftext<255> user_vehicle3_file;
  Ftext<180> envelope_title;              // not in the work file

  friend bool operator==(const Vesstr&, const Vesstr&) = default;
};

struct Zelkgenstr {
  // Job part.
  Array1<Ftext<80>, 8> job_ident;  // identification lines; 7 unused, 8 the units text
  Ftext<255> job_path;             // eight leading underscores mark an untitled job

  Ftext<80>& project_title() { return job_ident(1); }
  Ftext<80>& job_title() { return job_ident(2); }
  Ftext<80>& designer() { return job_ident(3); }
  Ftext<80>& run_date() { return job_ident(4); }
  Ftext<80>& comment1() { return job_ident(5); }
  Ftext<80>& comment2() { return job_ident(6); }
  const Ftext<80>& project_title() const { return job_ident(1); }
  const Ftext<80>& job_title() const { return job_ident(2); }
  const Ftext<80>& designer() const { return job_ident(3); }
  const Ftext<80>& run_date() const { return job_ident(4); }
  const Ftext<80>& comment1() const { return job_ident(5); }
  const Ftext<80>& comment2() const { return job_ident(6); }

  // Directory part, filled from the system file.
  Array1<Ftext<255>, 5> kind_dir;  // kinds 1-5, each ending with a backslash
  Ftext<255> browser_command;      // the browser's program file, or blank
  Ftext<255> startin_dir;          // current directory at the first resolve

  // Stored envelopes 1-100 (1-70 ultimate, 71-100 serviceability).
  Array1<Ftext<80>, 100> envelope_name;  // "Spare" marks a free slot
  // Whether slot e (1-100) is free: its name begins with "Spare".
  bool envelope_spare(int e) const { return envelope_name(e).view().substr(0, 5) == "Spare"; }
};

// Multiple-fill settings; the results of each fill depth are kept by the
// analysis runs.
struct Veslop {
  int multifill_flag = 0;    // 1 = analyse several fill depths
  float fill_lowest = 0;     // m
  float fill_highest = 0;    // m
  float fill_increment = 0;  // m

  friend bool operator==(const Veslop&, const Veslop&) = default;
};

// The work file reader fills scratch copies of these records and takes them
// over whole, and the arrays in them are plain runs of their elements.
static_assert(std::is_trivially_copyable_v<Masfil> && std::is_trivially_copyable_v<Zelkgenstr> &&
              std::is_trivially_copyable_v<Vesint> && std::is_trivially_copyable_v<Vesrel> &&
              std::is_trivially_copyable_v<Vesstr> && std::is_trivially_copyable_v<Veslop>);
static_assert(sizeof(EnvelopeSets) == (2 * 70 + 5 * 30) * sizeof(int));

extern Masfil masfil;
extern Zelkgenstr zelkgenstr;
extern Vesint vesint;
extern Vesrel vesrel;
extern Vesstr vesstr;
extern Veslop veslop;

}  // namespace vk
