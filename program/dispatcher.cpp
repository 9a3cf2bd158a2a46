#include "program/dispatcher.hpp"

#include "base/kept_file.hpp"
#include "design/csv_export.hpp"
#include "design/design_all.hpp"
#include "design/design_command.hpp"
#include "design/service_checks.hpp"
#include "design/report/envelope_descriptions.hpp"
#include "design/report/summary_report.hpp"
#include "design/summary_steps.hpp"
#include "input_dialogs/dimensions.hpp"
#include "input_dialogs/fill.hpp"
#include "input_dialogs/impact_dialogs.hpp"
#include "input_dialogs/job_ident.hpp"
#include "input_dialogs/loading_options.hpp"
#include "input_dialogs/materials.hpp"
#include "input_dialogs/misc_reinforcement.hpp"
#include "input_dialogs/model_information.hpp"
#include "input_dialogs/reinforcement.hpp"
#include "input_dialogs/sections.hpp"
#include "input_dialogs/session_options.hpp"
#include "input_dialogs/test_loads.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/settings.hpp"
#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "platform/host.hpp"
#include "shell/analysis_type.hpp"
#include "shell/messages.hpp"
#include "pictures/drafting.hpp"
#include "program/command_codes.hpp"
#include "program/line_styles_dialog.hpp"
#include "program/run_commands.hpp"
#include "program/ts_main.hpp"
#include "program/vehicle_editor.hpp"
#include "shell/services.hpp"
#include "shell/template_module.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/services.hpp"

namespace vk {
namespace {

// File > New Job: the question first; the analysis is marked and the main
// screen redrawn whatever the answer.
void new_job_command() {
  int answer = 0;
  questionover(answer);
  if (answer == -1) new_job();
}

// File > Open and Open a file last used put the job chosen in the work
// file's place: changes its job file does not hold are offered for saving
// first, as on leaving the program (Yes saves, No drops them, Cancel or a
// save not done opens nothing).
void open_job_command(int mode) {
  if (!shutdown_check()) return;
  getnewveskarofile(mode);
}

}  // namespace

const std::vector<Command>& command_table() {
  // code, last code, name, handler, argument, mustanal, redraw
  static const std::vector<Command> table = {
      {cmd::new_job, cmd::new_job, "new_job", [](int) { new_job_command(); }, 0, true, true},
      {cmd::open_job, cmd::open_recent_job, "getnewveskarofile", [](int a) { open_job_command(a); }, 1 - cmd::open_job,
       true, true},
      {cmd::save_job, cmd::save_job_as, "saveveskarofile", [](int a) { saveveskarofile(a); }, -cmd::save_job, false,
       false},
      {cmd::window_colours, cmd::window_colours, "backgroundcolours", [](int) { backgroundcolours(); }, 0, false,
       false},
      {cmd::save_settings, cmd::save_settings, "savesettings", [](int a) { savesettings(a); }, 0, false, false},
      {cmd::retrieve_settings, cmd::retrieve_settings, "retrievesettings", [](int a) { retrievesettings(a); }, 0, false,
       false},
      {cmd::line_style_attributes, cmd::line_style_attributes, "setpens", [](int) { setpens(); }, 0, false, true},
      {cmd::job_id, cmd::job_id, "getjobident", [](int a) { getjobident(a); }, 0, false, true},
      {cmd::model, cmd::model, "getgeneral", [](int) { getgeneral(); }, 0, false, true},
      {cmd::dimensions, cmd::dimensions, "getgeometry", [](int) { getgeometry(); }, 0, false, true},
      {cmd::section, cmd::section, "getsection", [](int) { getsection(); }, 0, false, true},
      {cmd::material, cmd::material, "getmaterial", [](int) { getmaterial(); }, 0, false, true},
      {cmd::loading_options, cmd::loading_options, "getloading", [](int) { getloading(); }, 0, false, true},
      {cmd::print_input, cmd::print_input, "print_input", [](int a) { print_input(a); }, 1, false, false},
      {cmd::diagram_styles, cmd::diagram_styles, "drawingstyles", [](int) { drawingstyles(); }, 0, false, true},
      {cmd::impact_standard, cmd::impact_standard, "getmiscdyn1", [](int) { getmiscdyn1(); }, 0, false, true},
      {cmd::live_load_surcharge, cmd::live_load_surcharge, "getmisclls", [](int) { getmisclls(); }, 0, false, true},
      {cmd::test_loads, cmd::test_loads, "getmisctld", [](int) { getmisctld(); }, 0, false, true},
      {cmd::graph_dead_load, cmd::graph_serviceability_envelope, "results", [](int a) { results(a); },
       1 - cmd::graph_dead_load, false, false},
      {cmd::impact_lane, cmd::impact_lane, "getmiscdyn2", [](int) { getmiscdyn2(); }, 0, false, true},
      {cmd::edit_vehicle, cmd::edit_vehicle, "editvesvehicle", [](int a) { editvesvehicle(a); }, 1, false, false},
      {cmd::new_vehicle, cmd::new_vehicle, "editvesvehicle", [](int a) { editvesvehicle(a); }, 0, false, false},
      // The factors dialog leaves the save to its command.
      {cmd::capacity_factors, cmd::capacity_factors, "getfactors",
       [](int) {
         getfactors();
         baslodsave();
       },
       0, false, false},
      {cmd::export_csv, cmd::export_csv, "saveincsv", [](int) { saveincsv(); }, 0, false, false},
      {cmd::impact_user, cmd::impact_user, "getmiscdyn3", [](int) { getmiscdyn3(); }, 0, false, true},
      {cmd::fatigue_stress, cmd::fatigue_stress, "fatiguecheck", [](int a) { fatiguecheck(a); }, 0, false, false},
      {cmd::crack_control, cmd::crack_control, "crackcontrol", [](int a) { crackcontrol(a); }, 0, false, false},
      {cmd::fatigue_shear, cmd::fatigue_shear, "fatiguecheckultimate", [](int a) { fatiguecheckultimate(a); }, 0, false,
       false},
      {cmd::graph_hep_left, cmd::graph_a160, "results", [](int a) { results(a); }, 17 - cmd::graph_hep_left, false,
       false},
      {cmd::report_dead_load, cmd::report_a160, "reports", [](int a) { reports(a); }, 1 - cmd::report_dead_load, false,
       false},
      {cmd::detailed_results, cmd::detailed_results, "displayoutput", [](int) { displayoutput(); }, 0, false, false},
      {cmd::summary_report, cmd::summary_report, "htmreport", [](int) { summary_report_command(); }, 0, false, false},
      {cmd::print_envelope_descriptions, cmd::save_envelope_descriptions, "envdescout", [](int a) { envdescout(a); },
       1 - cmd::print_envelope_descriptions, false, false},
      {cmd::fatigue_parameters, cmd::fatigue_parameters, "fatiguecheck", [](int a) { fatiguecheck(a); }, 2, false,
       false},
      {cmd::fill, cmd::fill, "getfill", [](int) { getfill(); }, 0, false, true},
      {cmd::session_options, cmd::session_options, "sessionoptions", [](int) { sessionoptions(); }, 0, false, true},
      {cmd::check_bending, cmd::check_shear, "design", [](int a) { design(a, 0); }, 1 - cmd::check_bending, false,
       false},
      {cmd::main_reinforcement, cmd::main_reinforcement, "inputbardiam", [](int a) { inputbardiam(a); }, 0, false,
       true},
      {cmd::check_crack_widths, cmd::check_reo_stress, "design", [](int a) { design(a, 0); },
       3 - cmd::check_crack_widths, false, false},
      {cmd::drafting, cmd::drafting, "draftingmodule", [](int) { pictures::draftingmodule(); }, 0, false, false},
      {cmd::misc_reinforcement, cmd::misc_reinforcement, "inputdistrib", [](int) { inputdistrib(); }, 0, false, true},
      {cmd::user_guide, cmd::about, "helpoptions", [](int a) { helpoptions(a); }, 1 - cmd::user_guide, false, false},
      {cmd::ultimate_analysis, cmd::serviceability_analysis, "setanalysisflag", [](int a) { setanalysisflag(a); },
       -cmd::ultimate_analysis, false, false},
      {cmd::design_reports, cmd::design_reports, "designall", [](int a) { designall(a, true, true); }, 1, false, false},
  };
  return table;
}

const Command* find_command(const std::vector<Command>& table, int code) {
  for (const Command& c : table)
    if (code >= c.first && code <= c.last) return &c;
  return nullptr;
}

Dispatcher& program_dispatcher() {
  static Dispatcher d{command_table(), [] { mustanal(); }, [] { startveskaro(); }, [] { ts::beep(); }};
  return d;
}

bool dispatch(Dispatcher& d, int code, vk::win::HWND, std::uintptr_t wparam, std::intptr_t) {
  static bool running = false;
  if (code == kKeyDown) {
    template_module.last_key = static_cast<int>(wparam);
    return true;
  }
  if (code == kViewerTimer) {
    if (!running) report_late_viewers();
    return true;
  }
  const bool command = code < kFirstToolkitCode || code == kExitCommand;
  if (!command) return false;
  // Handlers are not re-entrant (one drawing context, one panel): a
  // command let through by a running handler is refused.
  if (running) {
    if (d.beep) d.beep();
    return true;
  }
  if (code == kExitCommand) return false;
  const Command* c = find_command(d.table, code);
  if (c == nullptr) {
    template_module.message_result = ui().message("default", "Command not yet implemented", 0);
    return true;
  }
  struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
  } guard;
  // A fault said once per command may be said again by the next one.
  begin_command();
  report_late_viewers();
  {
    // A command whose analysis gave up leaves the work file as it found
    // it, whatever its steps saved on the way (the analysis type a check
    // or a results command sets, the date, the critical locations as the
    // model placed them), and the job in memory as the file has it.
    // (No installation read yet, no work file to keep: the file kinds are
    // read by the program's start, not here.)
    const long failures = road_failures();
    const KeptFile work(file_kinds().system_file_read() ? kind_path("veskaro.dat", kind_work) : std::string());
    c->handler(c->first == c->last ? c->argument : c->argument + code);
    if (road_failures() != failures) {
      const KeptFile::PutBack back = work.put_back();
      if (back.back == KeptFile::Back::failed)
        errormessage("Work file not put back", "The work file " + absolute_path(work.path()) +
                                                   " could not be put back as it stood before this command: " +
                                                   back.reason + ".");
      if (back.back == KeptFile::Back::restored) {
        baslod(0, 0);
        set_analysis_status();
      }
    }
  }
  if (c->mustanal && d.mustanal) d.mustanal();
  if (c->redraw && d.redraw) d.redraw();
  return true;
}

bool ts_control(int code, vk::win::HWND window, std::uintptr_t wparam, std::intptr_t lparam) {
  return dispatch(program_dispatcher(), code, window, wparam, lparam);
}

bool new_job() {
  tessel::module().item_gap = 8;
  if (!resetveskaroraw()) return false;
  // The job identification (getjobident(0)) is the JobID command's
  // handler.
  if (const Command* id = find_command(command_table(), cmd::job_id)) id->handler(id->argument);
  return true;
}

}  // namespace vk
