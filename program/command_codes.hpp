// The menu command codes, named once: the menu tree (menu_tree.cpp) gives
// each command record its code and the dispatcher (dispatcher.cpp) runs the
// handler of a code; File > Exit is the toolkit's own close command
// (kExitCommand, dispatcher.hpp).  Graphs and Reports run one handler over
// a range of codes, whose offset in the range is the handler's argument.
#pragma once

namespace vk::cmd {

inline constexpr int new_job = 1;                           // File > New Job
inline constexpr int open_job = 2;                          // File > Open an existing file
inline constexpr int open_recent_job = 3;                   // File > Open a file last used
inline constexpr int save_job = 4;                          // File > Save all model data
inline constexpr int save_job_as = 5;                       // File > Save model data as
inline constexpr int window_colours = 6;                    // Settings > Window colours
inline constexpr int save_settings = 7;                     // Settings > Save settings
inline constexpr int retrieve_settings = 8;                 // Settings > Retrieve settings
inline constexpr int line_style_attributes = 9;             // Settings > Line style attributes
inline constexpr int job_id = 10;                           // JobID
inline constexpr int model = 11;                            // Model
inline constexpr int dimensions = 12;                       // Dimensions
inline constexpr int section = 13;                          // Section
inline constexpr int material = 14;                         // Material
inline constexpr int loading_options = 15;                  // Loadings > Loading Options
inline constexpr int print_input = 18;                      // File > Print all data on screen
inline constexpr int diagram_styles = 19;                   // Settings > Diagram colours and styles
inline constexpr int impact_standard = 20;                  // Impact > Moving loads - Standard
inline constexpr int live_load_surcharge = 21;              // the live load surcharge dialog (no menu record)
inline constexpr int test_loads = 22;                       // Loadings > Test Loads
inline constexpr int graph_dead_load = 23;                  // Analysis > Graphs > Dead Load: results 1
inline constexpr int graph_fill = 24;                       // Graphs > Fill on top
inline constexpr int graph_earth_pressure = 25;             // Graphs > Horizontal earth pressure
inline constexpr int graph_t44 = 26;                        // Graphs > T44
inline constexpr int graph_w80 = 27;                        // Graphs > W80
inline constexpr int graph_live_load_surcharge = 28;        // Graphs > A.B.C.D. live load surcharge
inline constexpr int graph_vehicle = 29;                    // Graphs > HLP / user / Rail vehicle
inline constexpr int graph_construction = 30;               // Graphs > Construction
inline constexpr int graph_compaction = 31;                 // Graphs > Compaction
inline constexpr int graph_transportation = 32;             // Graphs > Transportation
inline constexpr int graph_test_loads = 33;                 // Graphs > Test loads
inline constexpr int graph_m1600 = 34;                      // Graphs > Australian M1600
inline constexpr int graph_s1600 = 35;                      // Graphs > Australian S1600
inline constexpr int graph_as1597_earth_pressure = 36;      // Graphs > AS1597 Horiz. earth pressure
inline constexpr int graph_ultimate_envelope = 37;          // Graphs > Ultimate envelope
inline constexpr int graph_serviceability_envelope = 38;    // Graphs > Serviceability envelope: results 16
inline constexpr int impact_lane = 40;                      // Impact > Distributed (lane) loads
inline constexpr int edit_vehicle = 41;                     // Loadings > Edit an existing vehicle
inline constexpr int new_vehicle = 42;                      // Loadings > Create a new vehicle
inline constexpr int capacity_factors = 43;                 // Design > Capacity reduction factors
inline constexpr int export_csv = 44;                       // File > Export to Excel (csv)
inline constexpr int impact_user = 45;                      // Impact > Moving loads - HLP/User/Rail
inline constexpr int fatigue_stress = 46;                   // Design > Check fatigue - steel/concrete stress
inline constexpr int crack_control = 47;                    // Design > Crack control
inline constexpr int fatigue_shear = 48;                    // Design > Check fatigue - concrete shear
inline constexpr int graph_hep_left = 86;                   // Graphs > A.B.C.D HEP left: results 17
inline constexpr int graph_hep_right = 87;                  // Graphs > A.B.C.D HEP right
inline constexpr int graph_lls_left = 88;                   // Graphs > A.B.C.D LLS left
inline constexpr int graph_lls_right = 89;                  // Graphs > A.B.C.D LLS right
inline constexpr int graph_spare = 90;                         // results 21, in the range without a menu record
inline constexpr int graph_vehicle2 = 91;                   // Graphs > HLP / User / Rail vehicle #2
inline constexpr int graph_vehicle3 = 92;                   // Graphs > HLP / User / Rail vehicle #3
inline constexpr int graph_rail_g4 = 93;                    // Graphs > Rail vehicle Table G4
inline constexpr int graph_a160 = 94;                       // Graphs > A160: results 25
inline constexpr int report_dead_load = 138;                // Analysis > Reports > Dead Load: reports 1
inline constexpr int report_fill = 139;                     // Reports > Fill on top
inline constexpr int report_earth_pressure = 140;           // Reports > Horizontal earth pressure
inline constexpr int report_t44 = 141;                      // Reports > T44
inline constexpr int report_w80 = 142;                      // Reports > W80
inline constexpr int report_live_load_surcharge = 143;      // Reports > A.B.C.D. live load surcharge
inline constexpr int report_vehicle = 144;                  // Reports > HLP / user / Rail vehicle
inline constexpr int report_construction = 145;             // Reports > Construction
inline constexpr int report_compaction = 146;               // Reports > Compaction
inline constexpr int report_transportation = 147;           // Reports > Transportation
inline constexpr int report_test_loads = 148;               // Reports > Test loads
inline constexpr int report_m1600 = 149;                    // Reports > Australian M1600
inline constexpr int report_s1600 = 150;                    // Reports > Australian S1600
inline constexpr int report_as1597_earth_pressure = 151;    // Reports > AS1597 Horiz. earth pressure
inline constexpr int report_ultimate_envelope = 152;        // Reports > Ultimate envelope
inline constexpr int report_serviceability_envelope = 153;  // Reports > Serviceability envelope
inline constexpr int report_hep_left = 154;                 // Reports > A.B.C.D HEP left
inline constexpr int report_hep_right = 155;                // Reports > A.B.C.D HEP right
inline constexpr int report_lls_left = 156;                 // Reports > A.B.C.D LLS left
inline constexpr int report_lls_right = 157;                // Reports > A.B.C.D LLS right
inline constexpr int report_spare = 158;                       // reports 21, in the range without a menu record
inline constexpr int report_vehicle2 = 159;                 // Reports > HLP / User / Rail vehicle #2
inline constexpr int report_vehicle3 = 160;                 // Reports > HLP / User / Rail vehicle #3
inline constexpr int report_rail_g4 = 161;                  // Reports > Rail vehicle Table G4
inline constexpr int report_a160 = 162;                     // Reports > A160: reports 25
inline constexpr int detailed_results = 163;                // Analysis > Display detailed results
inline constexpr int summary_report = 164;                  // View and print Summary Report
inline constexpr int print_envelope_descriptions = 165;     // File > Print envelope descriptions
inline constexpr int save_envelope_descriptions = 166;      // File > Save envelope descriptions
inline constexpr int fatigue_parameters = 167;              // Design > Fatigue check parameters
inline constexpr int fill = 253;                            // Fill
inline constexpr int session_options = 254;                 // Settings > Session Options
inline constexpr int check_bending = 255;                   // Design > Check bending
inline constexpr int check_shear = 256;                     // Design > Check shear
inline constexpr int main_reinforcement = 257;              // Reinforcement > Main
inline constexpr int check_crack_widths = 258;              // Design > Check crack widths
inline constexpr int check_reo_stress = 259;                // Design > Check reo. stress
inline constexpr int drafting = 260;                        // Drafting
inline constexpr int misc_reinforcement = 261;              // Reinforcement > Miscellaneous
inline constexpr int user_guide = 262;                      // Help > User Guide
inline constexpr int tutorial = 263;                        // Help > Tutorial
inline constexpr int about = 264;                           // Help > About
inline constexpr int ultimate_analysis = 265;               // Analysis type flag > AS1597 Ultimate
inline constexpr int serviceability_analysis = 266;         // Analysis type flag > AS1597 Serviceability
inline constexpr int design_reports = 267;                  // Design > Print design reports

}  // namespace vk::cmd
