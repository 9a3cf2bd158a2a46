// The engine's global records.
//
// The engine keeps its whole state in these records, one copy for the
// program run.  Each record is a plain, trivially copyable struct of 32-bit
// integer words (and 64-bit floats where the record holds them), so that
// the saved engine state can copy "words m to n" of a record and the resets
// below can clear word ranges exactly.  Fields carry the names the engine's
// routines use; spare words keep each record at its full word count.
//
// Add a field by turning a spare word into a named one (keep the word count
// and the static_asserts); never keep a second copy of a field elsewhere.
//
// Lifetimes (who resets what):
//   reset_for_run()        every call of zelk, first of all: every record back
//                          to its program-start state, then the engine
//                          defaults (qvdata).  Two runs of one deck in one
//                          process therefore see identical records.
//   reset_for_problem()    the record part of the per-problem initialisation
//                          at each HEADING card (v7init calls it after
//                          re-creating the pool; streams are emptied by
//                          trt33/trt45).
//   reset_for_validation() the switches set at the start of every validation.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace vk::engine {

using i32 = std::int32_t;

// Word view of a record: words(rec)[k - 1] is word k.
template <class R>
std::span<i32> words(R& rec) {
  static_assert(std::is_trivially_copyable_v<R> && sizeof(R) % 4 == 0);
  return {reinterpret_cast<i32*>(&rec), sizeof(R) / 4};
}
// Clear words from..to (1-based, inclusive) of a record.
template <class R>
void zero_words(R& rec, int from, int to) {
  auto w = words(rec);
  for (int k = from; k <= to; ++k) w[static_cast<std::size_t>(k - 1)] = 0;
}

// `one`: main counts and switches, 64 words.  Words 1-60 belong to the
// problem (cleared at each HEADING and saved with the state); 61-64 are kept.
struct One {
  i32 job_status;          // 0 good, 1 input error, 7 unstable, 8 element rejected
  i32 node_count;          // NUMBER OF NODES
  i32 element_count;       // NUMBER OF ELEMENTS
  i32 member_count;        // NUMBER OF MEMBERS
  i32 loading_count;       // NUMBER OF LOADINGS
  i32 member_type;         // member structure type (TYPE)
  i32 element_type;        // element structure type (TYPE)
  i32 dof_per_node;        // freedoms per node
  i32 dimension;           // 2 or 3
  i32 element_node_count;  // nodes per element
  i32 error_count;         // errors in this problem
  i32 warning_count;       // warnings in this problem
  i32 error_limit;         // errors allowed before the job is aborted
  i32 solve_card;          // 1 when the problem holds a SOLVE command
  i32 print_options;       // bits from the MSB: 1 data pages, 2 PRINT PLOT, 3 page ejects off
  i32 plot_requests;       // packed plot requests of PLOT
  i32 save_code;           // SAVE: 1 DATA, 10 SOLUTION, 100 OUTPUT, summed
  i32 summary_items;       // 3-bit fields from the MSB
  i32 summary_loadings;    // 1 loadings, 2 combinations, 3 both, 0 neither given
  i32 summary_mode;        // 1 while the summary tables print
  i32 summary_combination_count;
  i32 tabulate_current;    // TABULATE selection of the loading being printed
  i32 messages_on;         // progress and timing lines
  i32 page_length;         // listing lines per page
  i32 page_eject_off;      // 1 = no page ejects
  i32 problem_open;        // 1 while a problem is being read
  i32 sort_results;
  i32 per_unit_area;       // current support/load clause says PER UNIT AREA
  i32 per_unit_area_used;  // any clause said PER UNIT AREA
  i32 nodal_per_unit_area;
  i32 inclined_supports;   // 1 once any TH angle is given
  i32 print_decimals[6];   // length, force, moment, rotation, stress, strain; -1 default
  i32 spare[23];           // words 38-60
  i32 kept[4];             // words 61-64: not touched per problem; word 61 the
                           // member eccentricity axes (-1 GLOBAL, else LOCAL), which
                           // stay as last given for later problems of the run
};
static_assert(sizeof(One) == 64 * 4);

// `two`: derived sizes, 24 words.
struct Two {
  i32 structure_code;           // member type when set, else element type
  i32 submatrix_words;          // d*d + 1 (changed by the ordering)
  i32 block_words;              // d*d
  i32 packed_block_length;
  i32 packed_member_length;
  i32 member_row_length;
  i32 member_force_row_length;
  i32 load_row_length;
  i32 largest_node;
  i32 largest_element;
  i32 largest_member;
  i32 end_vector_length;        // 2d
  i32 member_matrix_words;      // (2d)*(2d)
  i32 stress_row_length;
  i32 stress_components;
  // Sizes computed when the control section closes.
  i32 load_row_length2;         // 2 x load_row_length
  i32 transform_words;          // 36 with 3 coordinates per node, else 9
  i32 node_freedoms;            // freedoms x nodes
  i32 member_freedoms;          // freedoms x members
  i32 element_freedoms;         // freedoms x elements
  i32 member_force_length;      // end_vector_length x loadings
  i32 element_row_length;       // 64-bit values in an element row
  i32 transform_words2;         // 36 with 3 coordinates per node, else 9
  i32 spare;                    // word 24
};
static_assert(sizeof(Two) == 24 * 4);

// Values of `seg.section_state`: the section whose data cards the input
// language expects.  The node print list shares its value with ENVELOPE;
// `seg.print_list_state` tells them apart.
enum SectionState : i32 {
  section_control = 1, section_nodes, section_element_incidences, section_member_incidences,
  section_unopened,  // 5: no command opens it; its cards go to the stiffness reader
  section_releases, section_nodal_loads, section_element_loads, section_member_loads, section_member_distortions,
  section_supports, section_element_properties, section_member_properties, section_combinations,
  section_envelopes, section_member_print_list, section_element_print_list,
  section_node_print_list = section_envelopes,
  section_loading_opened = 999,  // LOADING given, no load section yet
};
static_assert(section_member_properties == 13 && section_element_print_list == 17);

// `seg`: section state of the input language, 244 words.
// The LOADING, COMBINATION or ENVELOPE case whose end record is still due.
enum OpenCase : i32 { case_none = 0, case_loading = 1, case_combination = 2, case_envelope = 3 };

struct Seg {
  i32 section_given[5];  // 1 TYPE, 2 node coordinates, 3 element incidences, 4 member incidences, 5 spare; -99 not given
  i32 section_state;     // word 6: a SectionState
  i32 loading_number;    // word 7
  i32 prescribed;
  i32 element_properties;
  i32 body_forces;
  i32 element_row_length;
  i32 print_list_state;  // word 12: the state PRINT NODES, MEMBERS or ELEMENTS opened (its list takes no data cards)
  i32 open_case;         // word 13: the case an end record must close (an OpenCase)
  i32 w14_220[207];      // words 14-220, cleared per problem
  i32 w221_222[2];       // words 221-222, kept
  i32 tabulate_items;    // word 223
  i32 w224_244[21];      // words 224-244, cleared per problem
};
static_assert(sizeof(Seg) == 244 * 4);

// `space1`: per-card and per-clause scratch of the data readers, and the
// values in force that persist from card to card within a section.
struct Space1 {
  i32 card_error_marked;  // marker line printed for the current card
  i32 items_defined;      // items defined in the open section
  i32 partition_start;    // first internal number OFFSET copies
  i32 body_forces;        // body-forces flag of the open loading
  i32 property_form;      // members: 0 none, 1 prismatic, 2 tapered
  i32 current_end;        // members: 1 START, 2 END
  i32 spare_i[2];
  double temperature_change;      // of the open loading
  double properties_in_force[4];  // TEMP, E, U, T
  double body_forces_in_force[3]; // BFX, BFY, BFZ
  double section_sets[2][6];      // members: start and end AX AY AZ IX IY IZ
  double eccentricities[6];       // members: XEC1 YEC1 ZEC1 XEC2 YEC2 ZEC2
  double spare_d[4];
};

// `onea`: 64-bit float scales and thresholds.
struct Onea {
  double value[10];           // cleared per problem
  double reaction_threshold;  // value 11: PRINT REACTIONS
  double spare[9];
};

// `countr`: 8 words.
struct Countr {
  i32 print_list_count[3];     // words 1-3: PRINT NODES, MEMBERS, ELEMENTS
  i32 direction_restrained[3]; // words 4-6: X, Y, Z fixed or sprung anywhere
  i32 w7;
  i32 w8;
};
static_assert(sizeof(Countr) == 8 * 4);

// `irstrt`: word 1 restart code (0 normal, 1 RESTART, 99 results only),
// word 2 the solver's restart position.
struct Irstrt {
  i32 restart_code;
  i32 restart_position;
};

// `ccparm` and `ccpar1`: PARAMS switches, POOL, and the option list.
struct Ccparm {
  i32 solve_switch;       // 1 Y, -1 N, 0 not given
  i32 plot_switches[6];   // PRPLOT, CCPLOT, ASPLOT, SYPLOT, XYPLOT, HPPLOT
  i32 pool_words;         // PARAMS POOL (octal), 0 when absent
  i32 w9;                 // "the following word"
  char option_list[20][10];  // 20 option slots of 10 characters (the last ones stand for ccpar1)
  i32 switch_value(int index) const { return index == 1 ? solve_switch : plot_switches[index - 2]; }
  i32& switch_ref(int index) { return index == 1 ? solve_switch : plot_switches[index - 2]; }
};

// `intcom`: 18 option switch words; word 1 interactive, 2 DEBUG, ...
struct Intcom {
  i32 word[18];
  i32& interactive() { return word[0]; }
  i32& debug() { return word[1]; }
};

// `iofile`: ten 20-character logical file names: 1 OUTPUT, 2 INPUT, 3 PLOTFL,
// 4 TAPE8, 5 SAVSTS, 6 SCRFL6, 7 SCRFL7, 8 TERMIN, 9 TERMOT, 10 SYSOUT.
struct Iofile {
  char name[10][20];
  std::string_view entry(int k) const { return {name[k - 1], 20}; }
};

// `lenwd`: word geometry.
struct Lenwd {
  i32 bits_per_word;
  i32 bits_per_char;
  i32 chars_per_word;
  i32 field_width;
};

// `order2`: second-order request: word 1 target (loading, or -combination),
// 2 cycles requested (negative: tolerance in percent), 3 cycle running,
// 4 the largest translation of the target after the last cycle, 5 maximum
// cycles under a tolerance.
struct Order2 {
  i32 target;
  i32 cycles;
  i32 cycle;
  float largest_translation;
  i32 max_cycles;
};
// `orders`: the second-order target name printed in page headers.
struct Orders {
  char name[20];
};

// `unit`: UNITS length word then force word (5 characters each).
struct Unit {
  char length[5];
  char force[5];
};

// `title`: the HEADING card (1-80) and the JOB card (81-160).
struct Title {
  char text[160];
  std::string_view heading_card() const { return {text, 80}; }
  std::string_view job_card() const { return {text + 80, 80}; }
};

// `line`: listing page state.
struct Line {
  i32 line_count;
  i32 page_number;
};

// `prline`: the page header line of the listing.
struct Prline {
  char text[127];
};

// `xdate`: date and time texts of the page header (pdate and ixtime forms).
struct Xdate {
  char date[10];
  char time[10];
};

// `aenplt`: echo switches, the results-file switch and the plot arrow sizes.
struct Aenplt {
  i32 input_echo;  // 1 = cards and input data echoed
  i32 load_echo;   // 1 = applied loads echoed by the result phase
  i32 env_file;    // results-file switch (never set in this system)
  i32 env_records_due;  // 1 until the first member-force envelope of a run wrote its records
  double arrow_size[5];
};

// `pltcor`: plot table (words 1-20 saved with the state).
struct Pltcor {
  i32 w[10];         // words 1-10
  i32 plot_count;    // at most 5
  i32 numbering;     // suppression bits of the perspective being read
  i32 spare[8];      // words 13-20
  double size[5];
  double plane_value[5];
};

// `pltid`: the loadings whose arrows each plot draws (a bit per loading,
// most significant first, two words per plot) and whether ARROW was given.
struct Pltid {
  i32 arrow_loadings[10];
  i32 arrows_on;
  i32 spare;
};

// `ihdwch`: hardware switches; word 2 the hardware plot switch (never set
// in this system).
struct Ihdwch {
  i32 w1;
  i32 hardware_plot;
};

// `time`: value 10 = the problem start in seconds of the day; value p + 1 =
// elapsed seconds at the end of phase p; value 1 belongs to the saved state.
struct Time {
  double value[18];
  double& at(int k) { return value[k - 1]; }
};

// `max`: maxima of the ordering and the block store.
struct Max {
  i32 w[5];
  i32 spare[3];
};

// `tape`: record-stream counters (words 1-9 used).
struct Tape {
  i32 position33;  // word 1
  i32 position45;  // word 2
  i32 end33;       // word 3
  i32 end45;       // word 4
  i32 w5_8[4];
  i32 loads_open;  // word 9: 1 while LOADS.ZZZ is open
};
static_assert(sizeof(Tape) == 9 * 4);

// Per-problem scratch records of the readers (cleared at each HEADING).
struct Beta {
  double alpha;
  double point[3];
  i32 from_kind;
  i32 from_node;
  i32 member;
  i32 same_plane;
};
// The member clause values of the member readers that live beside the
// values in force of `space1` (form, current end, section sets, E, U, TEMP):
// the beta angle in radians, the centroid and depth
// of the shape built so far, the pipe's bore and wall, the TYPM value.
struct MemberClauses {
  double beta_angle;
  double centroid;
  double depth;
  double pipe_dia;
  double pipe_wall;
  double typm;
};
struct Prop {
  MemberClauses clauses;
  i32 w[262 - sizeof(MemberClauses) / 4];
};
static_assert(sizeof(Prop) == 262 * 4);
struct Seg1a {
  i32 coordinate_system;  // 1 cartesian, 2 cylindrical, 3 spherical
  i32 arc_axis;
  double origin[3];
  double arc_rotation[9];
};
struct Spacng {
  i32 kind;
  i32 list_count;
  double ratio;
  double first;
  double increment;
  double list[100];
};
struct Ndtote {
  i32 w[4];
};

// `igblk`: axes of the load sections: load and distortion axes 0 none
// given, 1 GLOBAL, 2 LOCAL (negative: PROJECTED); element axes 1 GLOBAL,
// 2 LOCAL.
struct Igblk {
  i32 load_axes;
  i32 distortion_axes;
  i32 element_axes;
  i32 element_default_axes;
};

// `vformt`: the record format of a formatted READ file.
struct Vformt {
  char text[68];
};

// `unit1`: the UNITS factors (length, force).  They last for the program
// run: a problem without UNITS keeps the factors of the last UNITS command.
struct Unit1 {
  double length_factor;
  double force_factor;
};

// `aenblk`: the TOTAL CASES value of NUMBER OF LOADINGS (0 when absent), and
// the run's mark of message 54.
struct Aenblk {
  i32 total_cases;
  i32 elmtfc_warned;  // 1 once message 54 was given in this run
  i32 spare[2];
};

extern One one;
extern Two two;
extern Seg seg;
extern Space1 space1;
extern Onea onea;
extern Countr countr;
extern Irstrt irstrt;
extern Ccparm ccparm;
extern Intcom intcom;
extern Iofile iofile;
extern Lenwd lenwd;
extern Order2 order2;
extern Orders orders;
extern Unit unit;
extern Title title;
extern Line line;
extern Prline prline;
extern Xdate xdate;
extern Aenplt aenplt;
extern Pltcor pltcor;
extern Pltid pltid;
extern Ihdwch ihdwch;
extern Time time;
extern Max max;
extern Tape tape;
extern Beta beta;
extern Prop prop;
extern Seg1a seg1a;
extern Spacng spacng;
extern Ndtote ndtote;
extern Igblk igblk;
extern Vformt vformt;
extern Unit1 unit1;
extern Aenblk aenblk;

// The matrix kit's only work storage (engine/solver/matrix.hpp).
struct Matrwk {
  double work[90];
  i32 pivot_count[30];
  i32 pivot[30][2];  // (row, column) of each elimination step
};
extern Matrwk matrwk;

// Record lifetimes (see the top of this file).
void reset_for_run();
void reset_for_problem(std::string_view heading_card);
void reset_for_validation();
// Every validation clears the envelope-file switch (aenplt.env_file), and
// no card of the input language sets it, so no run writes ZELK.ENV.  A test
// that needs the file from a whole run holds the request here: validation
// then sets the switch instead of clearing it.  The hold lives outside the
// records, so reset_for_run leaves it alone; the test releases it.
void hold_envelope_file(bool on);

// Set a blank-padded character field from a text.
template <std::size_t N>
void set_text(char (&field)[N], std::string_view s) {
  const std::size_t n = s.size() < N ? s.size() : N;
  std::memcpy(field, s.data(), n);
  std::memset(field + n, ' ', N - n);
}

}  // namespace vk::engine
