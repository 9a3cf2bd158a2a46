/*
 * Holds the main window's menu as one constant table and copies it into the toolkit's menu
 * records. tab_main_menu goes through the table once and writes each row to the record whose
 * number it carries: a separator, a submenu or a command with its code. A submenu is a span over
 * other records of the same array, so the array has to stay in place for as long as those spans
 * are used. The codes are those the dispatcher looks up when an item is picked, which makes them
 * the link between this tree and the handlers.
 */
#include "program/menu_tree.hpp"

#include <span>

#include "program/command_codes.hpp"
#include "program/dispatcher.hpp"
#include "program/template_toolkit.hpp"

namespace vk {
namespace {

// One record: its caption (none for a separator), its command id or its
// submenu (the first record of the slice and their count), and its
// status-bar help text.
struct Row {
  // Counted from 1. This number, not the row's place in kRows, decides which record is written, so
  // it must be unique: two rows with the same number would write one record twice and leave
  // another unfilled.
  int record;
  // As usual in Windows menus, & marks the next letter as the access key and && stands for a
  // single & on screen, as in "Diagram colours && styles". A null caption is what makes a row a
  // separator.
  const char* caption;
  // Used when count is 0; rows with a submenu hold 0 here and it is never passed on. A code may
  // serve several items: cmd::summary_report stands in records 29, 117 and 123, which therefore
  // run the same command.
  int id;
  // A count above 0 turns the row into a submenu. The slice runs from first to first + count - 1
  // and its separators count too: Settings has first 32 and count 8, so it covers records 32 to
  // 39, including the separators 35 and 38.
  int first, count;
  // Null in a separator row, for which tab_main_menu passes an empty text instead.
  const char* help;
};

// A separator record.
constexpr Row sep(int record) { return Row{record, nullptr, 0, 0, 0, nullptr}; }

// The records of one submenu must be consecutive, since a slice has just a start and a length. A
// new item in the middle therefore shifts all that follows: one more File item after record 22
// moves the old 23 to 24 and so on, raises File's count from 16 to 17 and the first of each later
// slice by one (Settings from 32 to 33). The 128 of the assertion below and of the record array
// grow as well. Slices need not follow the menu's nesting: Analysis covers 118 to 123, while its
// Graphs and Reports entries point back to 49 to 75 and 76 to 102.
constexpr Row kRows[] = {
    // The menu bar.
    {1, "&File", 0, 16, 16, "File functions"},
    {2, "&JobID", cmd::job_id, 0, 0, "Change Job Name, comments etc..."},
    {3, "&Model", cmd::model, 0, 0, "Change general information"},
    {4, "&Dimensions", cmd::dimensions, 0, 0, "Change unit dimensions"},
    {5, "&Section", cmd::section, 0, 0, "Change section information"},
    {6, "&Material", cmd::material, 0, 0, "Change material information"},
    {7, "&Reinforcement", 0, 47, 2, "Change reinforcement"},
    {8, "&Fill", cmd::fill, 0, 0, "Change fill properties"},
    {9, "&Loadings", 0, 40, 4, "Change loading information"},
    {10, "&Impact", 0, 44, 3, "Specify dynamic impact factor"},
    {11, "&Analysis", 0, 118, 6, "Start solution and display results graphically or reports"},
    {12, "&Design", 0, 103, 15, "Check design based on most recent load envelope"},
    {13, "&Drafting", cmd::drafting, 0, 0, "Produce drawing of Veskaro"},
    {14, "&Settings", 0, 32, 8, "Change settings, drawing attributes and program defaults"},
    {15, "&Help", 0, 126, 3, "Help options"},
    // File.
    {16, "&New Job...", cmd::new_job, 0, 0, "Start a new job (abandon the current model and begin another)"},
    {17, "&Open an existing file", cmd::open_job, 0, 0, "Open an existing model file stored on a floppy or hard drive"},
    {18, "Open a file &last used", cmd::open_recent_job, 0, 0,
     "Select a file from a list of up to 10 previously saved files"},
    sep(19),
    {20, "&Save all model data", cmd::save_job, 0, 0, "Save the current model to disk using the existing file name"},
    {21, "S&ave model data as...", cmd::save_job_as, 0, 0, "Save the entire current model under a new name"},
    {22, "Save envelope descriptions", cmd::save_envelope_descriptions, 0, 0, "Save the envelope descriptions"},
    sep(23),
    {24, "Export to Excel (csv)", cmd::export_csv, 0, 0,
     "Save the current model data in a format suitable to read by Excel"},
    sep(25),
    {26, "&Print all data on screen", cmd::print_input, 0, 0, "Print the Input Data page"},
    {27, "Print envelope descriptions", cmd::print_envelope_descriptions, 0, 0,
     "Print the design envelope descriptions"},
    sep(28),
    {29, "View && print Summary Report", cmd::summary_report, 0, 0, "View the design summary report as an HTML file"},
    sep(30),
    {31, "E&xit", kExitCommand, 0, 0, "Exit the program"},
    // Settings.
    {32, "Window colours", cmd::window_colours, 0, 0,
     "Change the colours of the drawing area, display boxes, lower prompt, linestyle box, dialog box and dialog text)"},
    {33, "Diagram colours && styles", cmd::diagram_styles, 0, 0, "Assign line styles to drawing attributes"},
    {34, "Line style attributes", cmd::line_style_attributes, 0, 0,
     "Change the attributes of line styles (colour, thickness, solid, dashed)"},
    sep(35),
    {36, "Save settings", cmd::save_settings, 0, 0,
     "Save colours and other default drawing attributes (either as a normal set or an alternate set)"},
    {37, "Retrieve settings", cmd::retrieve_settings, 0, 0,
     "Retrieve colours and other default drawing attributes from either the normal set or the alternate set"},
    sep(38),
    {39, "Session Options", cmd::session_options, 0, 0, "Preset session options"},
    // Loadings.
    {40, "Loading Options", cmd::loading_options, 0, 0, "Specify general loads"},
    {41, "Test Loads", cmd::test_loads, 0, 0, "Define test loads"},
    {42, "Edit an existing vehicle", cmd::edit_vehicle, 0, 0, "Modify and copy vehicle definition files"},
    {43, "Create a new vehicle", cmd::new_vehicle, 0, 0, "Create a new vehicle definition files"},
    // Impact.
    {44, "&Moving loads - Standard", cmd::impact_standard, 0, 0,
     "Specify impact factor for standard road traffic moving loads"},
    {45, "&Moving loads - HLP/User/Rail", cmd::impact_user, 0, 0, "Specify impact factor for HLP/User moving loads"},
    {46, "&Distributed (lane) loads", cmd::impact_lane, 0, 0,
     "Specify impact factor for distributed loads (e.g. lane component of M1600)"},
    // Reinforcement.
    {47, "&Main", cmd::main_reinforcement, 0, 0, "Change / specify main reinforcement"},
    {48, "&Miscellaneous", cmd::misc_reinforcement, 0, 0,
     "Change / specify distribution reinforcement and minimum lap length"},
    // Analysis > Graphs.
    {49, "Dead Load", cmd::graph_dead_load, 0, 0, "Self weight"},
    {50, "Fill on top", cmd::graph_fill, 0, 0, "Fill on top slab"},
    {51, "Horizontal earth pressure", cmd::graph_earth_pressure, 0, 0, "Australian bridge code earth pressure"},
    {52, "T44 (including impact)", cmd::graph_t44, 0, 0, "T44 envelope"},
    {53, "W80 (including impact)", cmd::graph_w80, 0, 0, "W80 envelope"},
    {54, "A160 (including impact)", cmd::graph_a160, 0, 0, "A160 envelope"},
    {55, "A.B.C.D. live load surcharge", cmd::graph_live_load_surcharge, 0, 0, "Live load surcharge"},
    {56, "HLP / user / Rail vehicle", cmd::graph_vehicle, 0, 0, "Heavy load platform or user specified vehicle"},
    {57, "Construction", cmd::graph_construction, 0, 0, "Construction loading"},
    {58, "Compaction", cmd::graph_compaction, 0, 0, "Compaction loading"},
    {59, "Transportation", cmd::graph_transportation, 0, 0, "Transportation loading"},
    {60, "Test loads", cmd::graph_test_loads, 0, 0, "Test loadings"},
    {61, "Australian M1600", cmd::graph_m1600, 0, 0, "Australian Bridge Code M1600"},
    {62, "Australian S1600", cmd::graph_s1600, 0, 0, "Australian Bridge Code S1600"},
    {63, "AS1597 Horiz. earth pressure", cmd::graph_as1597_earth_pressure, 0, 0, "AS1597 earth pressures"},
    sep(64),
    {65, "A.B.C.D HEP left", cmd::graph_hep_left, 0, 0, "ABCD Horizontal Earth Pressure on left leg"},
    {66, "A.B.C.D HEP right", cmd::graph_hep_right, 0, 0, "ABCD Horizontal Earth Pressure on right leg"},
    {67, "A.B.C.D LLS left", cmd::graph_lls_left, 0, 0, "ABCD Live Load Surcharge on left leg"},
    {68, "A.B.C.D LLS right", cmd::graph_lls_right, 0, 0, "ABCD Live Load Surcharge on right leg"},
    sep(69),
    {70, "HLP / User / Rail vehicle #2", cmd::graph_vehicle2, 0, 0, "User specified vehicle #2"},
    {71, "HLP / User / Rail vehicle #3", cmd::graph_vehicle3, 0, 0, "User specified vehicle #3"},
    {72, "Rail vehicle Table G4", cmd::graph_rail_g4, 0, 0, "Rail vehicle from table G4"},
    sep(73),
    {74, "Ultimate envelope", cmd::graph_ultimate_envelope, 0, 0, "Display a load envelope with ultimate factors"},
    {75, "Serviceability envelope", cmd::graph_serviceability_envelope, 0, 0,
     "Display a load envelope with serviceability factors"},
    // Analysis > Reports.
    {76, "Dead Load", cmd::report_dead_load, 0, 0, "Self weight"},
    {77, "Fill on top", cmd::report_fill, 0, 0, "Fill on top slab"},
    {78, "Horizontal earth pressure", cmd::report_earth_pressure, 0, 0, "Australian bridge code earth pressure"},
    {79, "T44 (including impact)", cmd::report_t44, 0, 0, "T44 envelope"},
    {80, "W80 (including impact)", cmd::report_w80, 0, 0, "W80 envelope"},
    {81, "A160 (including impact)", cmd::report_a160, 0, 0, "A160 envelope"},
    {82, "A.B.C.D. live load surcharge", cmd::report_live_load_surcharge, 0, 0, "Live load surcharge"},
    {83, "HLP / user / Rail vehicle", cmd::report_vehicle, 0, 0, "Heavy load platform or user specified vehicle"},
    {84, "Construction", cmd::report_construction, 0, 0, "Construction loading"},
    {85, "Compaction", cmd::report_compaction, 0, 0, "Compaction loading"},
    {86, "Transportation", cmd::report_transportation, 0, 0, "Transportation loading"},
    {87, "Test loads", cmd::report_test_loads, 0, 0, "Test loadings"},
    {88, "Australian M1600", cmd::report_m1600, 0, 0, "Australian Bridge Code M1600"},
    {89, "Australian S1600", cmd::report_s1600, 0, 0, "Australian Bridge Code S1600"},
    {90, "AS1597 Horiz. earth pressure", cmd::report_as1597_earth_pressure, 0, 0, "AS1597 earth pressures"},
    sep(91),
    {92, "A.B.C.D HEP left", cmd::report_hep_left, 0, 0, "ABCD Horizontal Earth Pressure on left leg"},
    {93, "A.B.C.D HEP right", cmd::report_hep_right, 0, 0, "ABCD Horizontal Earth Pressure on right leg"},
    {94, "A.B.C.D LLS left", cmd::report_lls_left, 0, 0, "ABCD Live Load Surcharge on left leg"},
    {95, "A.B.C.D LLS right", cmd::report_lls_right, 0, 0, "ABCD Live Load Surcharge on right leg"},
    sep(96),
    {97, "HLP / User / Rail vehicle #2", cmd::report_vehicle2, 0, 0, "User specified vehicle #2"},
    {98, "HLP / User / Rail vehicle #3", cmd::report_vehicle3, 0, 0, "User specified vehicle #3"},
    {99, "Rail vehicle Table G4", cmd::report_rail_g4, 0, 0, "Rail vehicle from table G4"},
    sep(100),
    {101, "Ultimate envelope", cmd::report_ultimate_envelope, 0, 0, "Specify a load envelope with ultimate factors"},
    {102, "Serviceability envelope", cmd::report_serviceability_envelope, 0, 0,
     "Specify a load envelope with serviceability"},
    // Design.
    {103, "Capacity reduction factors", cmd::capacity_factors, 0, 0, "Enter capacity reduction factors"},
    {104, "Fatigue check parameters", cmd::fatigue_parameters, 0, 0, "Steel/concrete stress fatigue parameters"},
    sep(105),
    {106, "&Check bending", cmd::check_bending, 0, 0, "Check design for bending"},
    {107, "&Check shear", cmd::check_shear, 0, 0, "Check design for shear"},
    {108, "&Check crack widths", cmd::check_crack_widths, 0, 0, "Check crack widths"},
    {109, "&Check reo. stress", cmd::check_reo_stress, 0, 0, "Check reinforcement stress (elastic)"},
    sep(110),
    {111, "&Check fatigue (AS1597.2 2013) - steel/concrete stress", cmd::fatigue_stress, 0, 0,
     "Check fatigue (AS1597.2 2013) - steel/concrete stress"},
    {112, "&Check fatigue (AS1597.2 2013) - concrete shear", cmd::fatigue_shear, 0, 0,
     "Check fatigue (AS1597.2 2013) - concrete shear"},
    sep(113),
    {114, "&Crack control (AS3600 Cl9.4)", cmd::crack_control, 0, 0, "Check crack control (AS3600)"},
    sep(115),
    {116, "Print design reports", cmd::design_reports, 0, 0, "Cycle through all design checks"},
    {117, "View && print Summary Report", cmd::summary_report, 0, 0, "View the design summary report as an HTML file"},
    // Analysis.
    {118, "Analysis type flag", 0, 124, 2, "Set analysis type for AS1597"},
    sep(119),
    {120, "&Graphs", 0, 49, 27, "Start solution and display results graphically"},
    {121, "&Reports", 0, 76, 27, "Start solution and produce reports"},
    {122, "Display detailed results", cmd::detailed_results, 0, 0, "Display the results of the analysis"},
    {123, "View && print Summary Report", cmd::summary_report, 0, 0, "View the design summary report as an HTML file"},
    // Analysis > Analysis type flag.
    {124, "AS1597 Ultimate", cmd::ultimate_analysis, 0, 0,
     "Set factors to suit an Ultimate type of analysis as per AS1597"},
    {125, "AS1597 Serviceability", cmd::serviceability_analysis, 0, 0,
     "Set factors to suit a Serviceability type of Analysis as per AS1597"},
    // Help.
    {126, "&User Guide", cmd::user_guide, 0, 0, "Display User Guide"},
    {127, "&Tutorial", cmd::tutorial, 0, 0, "Tutorial"},
    {128, "&About", cmd::about, 0, 0, "Display information about VESKARO"},
};
// Checks the number of rows and nothing more. That the record numbers run from 1 to 128 without
// repeats, and that each first and count match the rows they mean, has to be kept by hand when the
// table is edited.
static_assert(std::size(kRows) == 128, "one row per menu record");

// The same value as the Windows menu flag MF_SEPARATOR. It goes into the item's flags, and
// separator rows are the ones that get it; the other rows leave the flags at their default.
constexpr int kSeparator = 0x800;

}  // namespace

// Works purely from kRows, so the menu's shape is changed in the table and not here. The three
// kinds of row are told apart by two tests in order: a null caption means a separator, then a
// count above 0 a submenu, and what remains is a command.
void tab_main_menu() {
  // A reference, because the submenu spans built below take the addresses of these records; a
  // local copy would leave them dangling once the function returns.
  Array1<tessel::MenuItem, 128>& m = template_toolkit.menu_items;
  // The order of the rows does not matter. Record 1 (File) is given its span over records 16 to 31
  // before those are filled, which works because the span holds their place and number, not their
  // contents.
  for (const Row& r : kRows) {
    // Fresh arguments for each row, so that the submenu of one row or the flag of a separator
    // cannot carry over into the next.
    tessel::MenuItemArgs a;
    // This test has to come first: a separator also has a count of 0 and would otherwise pass for
    // a command with the code 0 and null texts.
    if (r.caption == nullptr) {
      a.text = "";
      a.help = "";
      a.flags = kSeparator;
    } else {
      a.text = r.caption;
      a.help = r.help;
      // Either the span or the code is set, never both. For Graphs the span starts at m(49) and
      // has 27 records, ending with 75, "Serviceability envelope"; the next record, 76, already
      // belongs to Reports. A count one too large would show the first item of the following menu
      // at the end of this one.
      if (r.count > 0) a.submenu = std::span<tessel::MenuItem>(&m(r.first), static_cast<std::size_t>(r.count));
      else a.id = r.id;
    }
    // The record number goes through Array1's indexing from 1, so 128 is the last valid one; the
    // rows' numbers are used as they stand, with no check here.
    tessel::set_menu_item(m(r.record), a);
  }
}

}  // namespace vk
