#include "design/check_session.hpp"

#include <string>

#include "base/text.hpp"
#include "design/bar_choice.hpp"
#include "design/check_sheet.hpp"
#include "design/design_all.hpp"
#include "design/findings.hpp"
#include "design/page.hpp"
#include "design/report/report_printer.hpp"
#include "design/report/report_viewers.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/design_groups.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/choosers.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_dialogs.hpp"
#include "results/envelope_editor.hpp"
#include "results/envelopes.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

int range_size(const CheckSession& s) { return s.first == 1 ? 70 : 30; }

// The selection of the check list as ultimates takes it.
bool chosen_set(const CheckSession& s, bool person, EnvelopeSelection& selection) {
  const int n = range_size(s);
  Array1<int, 70> flags;
  int ok = 0;
  if (s.before_set) s.before_set();
  if (person) {
    int choice = 0;
    envelope_sel_all(&zelkgenstr.envelope_name(s.first), n, choice, flags, s.set_kind, s.set_title);
    ok = choice == 1 ? 1 : 0;
  } else {
    int size = 0;
    envelope_sel_all_dia(size, ok, flags, s.set_kind);
  }
  if (s.after_set) s.after_set();
  selection = selection_of(flags, n);
  return ok == 1;
}

// The envelope step: false when the check ends here (the main screen is
// redrawn only when nothing could be formed).
bool form_envelope(const CheckSession& s, bool person, FormedEnvelope& formed, int& choice) {
  EnvelopeSelection selection;
  int number = s.first;
  if (!person) {
    choice = choice_all;
    if (!chosen_set(s, false, selection)) return false;
  } else {
    for (;;) {
      envelope_sel(&zelkgenstr.envelope_name(s.first), range_size(s), *s.position, choice, s.envelope_title);
      number = s.first - 1 + *s.position;
      if (choice == choice_edit) {
        editenvelope(number);
        continue;
      }
      if (choice == choice_open_defaults || choice == choice_save_defaults) {
        enveldefault(choice);
        continue;
      }
      if (choice == choice_all) {
        if (!chosen_set(s, true, selection)) return false;
        break;
      }
      if (choice == choice_select) break;
      return false;
    }
  }
  int ok = 0;
  if (check_envelope_takes_loads(number, choice, selection))
    ultimates(ok, formed.case_flags, formed.factors, in_service_layer, formed.vehicle_flag, title_design, formed.title,
              number, choice, envelope_case, selection);
  if (ok == 1) return true;
  startveskaro();
  return false;
}

// The sheet with its combination line, on the screen or a printout.
int draw(const CheckSession& s, const FormedEnvelope& formed, int choice, bool auto_select) {
  const int rows = s.sheet(auto_select);
  placecombinrep(&formed.case_flags(1), &formed.factors(1), formed.vehicle_flag, 25, formed.title, choice);
  return rows;
}

CheckEnd ended_by(int rows) { return rows > 0 ? CheckEnd::reported : CheckEnd::no_sections; }

}  // namespace

namespace {

// What a sheet leaves unchecked, as the notice says it: the member groups
// without a design section (a sentence of their own), then one line each
// for a coarse base, the stages, the user vehicles and the moments,
// shears and service values at no design section over their limits.
struct Unchecked {
  std::string groups;
  std::vector<std::string> lines;
};

Unchecked unchecked_parts(const std::vector<UncoveredMoment>& moments, bool stages_checked,
                          const std::vector<UncoveredShear>& shears, const std::vector<UncoveredService>& services,
                          bool vehicles) {
  Unchecked u;
  if (const std::string groups = as_sentence(groups_without_design_section_text()); !groups.empty())
    u.groups = groups + ": that part of the unit is not checked, and the design is not shown to pass. Add a design "
                        "section there with \"Select sections for design\" in the Section dialog.";
  if (const std::string coarse = coarse_base_text(); !coarse.empty())
    u.lines.push_back(coarse + ": its moments may come out low, and the design is not shown to pass.");
  if (const std::string stages = stages_checked ? std::string() : construction_stages_line(); !stages.empty())
    u.lines.push_back(stages + ".");
  if (const std::string unchecked = vehicles ? user_vehicles_unchecked() : std::string(); !unchecked.empty())
    u.lines.push_back(unchecked + ": the design is not shown to pass.");
  for (const UncoveredMoment& m : moments)
    if (m.exceeds()) u.lines.push_back(uncovered_moment_line(m) + ".");
  for (const UncoveredShear& v : shears)
    if (v.exceeds()) u.lines.push_back(uncovered_shear_line(v) + ".");
  for (const UncoveredService& v : services)
    if (v.exceeds()) u.lines.push_back(uncovered_service_line(v) + ".");
  return u;
}

// On a printed sheet, what the notice said on the screen: in the highlight
// pen, in the band at the left below the sheet's notes and above the unit
// where the follow-up menu stands on the screen (down to 6.35 of the
// page's 8.5 units), as many lines as the band holds.
void print_unchecked(const Unchecked& u) {
  std::vector<std::string> lines;
  std::vector<std::string> sentences;
  if (!u.groups.empty()) sentences.push_back(u.groups);
  for (const std::string& line : u.lines) sentences.push_back(as_sentence(line));
  for (const std::string& sentence : sentences)
    for (std::string& piece : wrapped_at_blanks(sentence, 48)) lines.push_back(std::move(piece));
  constexpr float kTop = 6.2f, kStep = 0.17f, kLowest = 3.7f;
  const std::size_t room = static_cast<std::size_t>((kTop - kLowest) / kStep) + 1;
  if (lines.size() > room) {
    lines.resize(room);
    lines.back() = "... (more in the notice on the screen)";
  }
  float y = kTop;
  for (const std::string& line : lines) {
    VK_CHECK_SERVICE(placetextyh)(line, 0.1f, y);
    y -= kStep;
  }
}

}  // namespace

void tell_unchecked_groups(const std::vector<UncoveredMoment>& moments, bool stages_checked,
                           const std::vector<UncoveredShear>& shears,
                           const std::vector<UncoveredService>& services, bool vehicles) {
  const Unchecked u = unchecked_parts(moments, stages_checked, shears, services, vehicles);
  if (!u.groups.empty()) infomessage(kUncheckedCaption, u.groups);
  std::string text;
  // One sentence a line, each opening with its capital.
  for (const std::string& line : u.lines) text += (text.empty() ? "" : "\n") + as_sentence(line);
  if (text.empty()) return;
  infomessage(kUncheckedCaption, text);
}

namespace {
// Every design check run at once on the bars the automatic design chose,
// as --auto-bars ends: its failing lines and closing line in one box, so
// the window's verdict is the command line's.
void tell_whole_design_verdict() {
  const DesignVerdict v = whole_design_verdict();
  tell_design_verdict("Design after Auto-select", v.lines, v.passes);
}

// The check's report viewer, whose Print ends with the lines of the
// sections its sheet found failing: the report holds the workings only.
// The follow-up menu numbers the checks as the printer numbers their
// reports.
// A report the sheet could not write (a full disk) is not shown: the file
// there, if any, is an earlier run's, and would be taken for this one's.
void view_report(const CheckSession& s) {
  if (!sheet_findings().report_written) {
    const std::string_view file = report_file_name(s.check);
    errormessage("Report not written",
                 (file.empty() ? std::string("The report") : absolute_path(kind_path(file, kind_work))) +
                     " was not written when this check was drawn (see the message then), so there is no report "
                     "of it to view or print.");
    return;
  }
  for (int k = 1; k <= design_all_steps; ++k)
    if (design_all_print_kind(k) == s.check) {
      viewreport(s.check, failure_lines(design_all_step_name(k), sheet_findings()));
      return;
    }
  s.view_report();
}
}  // namespace

CheckEnd run_check_session(const CheckSession& s, Attendance how) {
  const bool person = how == Attendance::person;
  int kept = 1;
  CheckSession session = s;
  if (session.position == nullptr) session.position = &kept;
  // The automatic design, then Exit.
  const int script[] = {4, 5};
  int scripted = 0;

  FormedEnvelope formed;
  int choice = choice_select;
  if (!form_envelope(session, person, formed, choice)) return CheckEnd::ended;
  bool auto_select = false;
  int rows = 0;
  bool told = false;
  // An automatic design ran in this session: the whole design's verdict is
  // said when it ends, as the command line says it after --auto-bars.
  bool chose_any = false;
  // Every session starts on its first sheet.
  shown_sheet() = 0;
  bool chose_bars = false;
  for (;;) {
    startdrawing();
    rows = draw(session, formed, choice, auto_select);
    auto_select = false;
    enddrawing();
    // The faces the automatic design could not give bars that can be
    // built and pass, said once the sheet shows the bars it chose.
    if (person && chose_bars && !bar_shortfalls().empty()) {
      std::string text;
      for (const std::string& line : bar_shortfalls()) text += (text.empty() ? "" : "\n") + line;
      infomessage("Bars not found", as_sentence(text) + ".");
    }
    // A part of the unit without a design section is checked nowhere on
    // the sheet, and a moment or shear at no design section may exceed
    // what the bars give: said after the sheet is first shown, and again whenever
    // new bars or a new envelope change what the sheet found.
    if (person && (!told || chose_bars)) {
      told = true;
      // The bending and shear checks' stored selection is the one the road
      // holds a user vehicle against.
      tell_unchecked_groups(sheet_findings().moments, false, sheet_findings().shears, sheet_findings().services,
                            s.check == 1 || s.check == 2);
    }
    chose_bars = false;
    bool redraw = false;
    while (!redraw) {
      int option = 0;
      if (person)
        designoption(s.check, option, sheets_for(rows));
      else
        option = scripted < 2 ? script[scripted++] : 5;
      if (option == 1) {
        int ok = 0;
        print_result(1, ok);
        if (ok == 1) {
          // Every sheet of the check, one a page.
          const int shown = shown_sheet();
          const int sheets = sheets_for(rows);
          for (int p = 0; p < sheets; ++p) {
            if (p > 0) {
              drawborder();
              ejectpage();
            }
            shown_sheet() = p;
            draw(session, formed, choice, false);
            // The page leaves the screen's notice behind: what the sheet
            // does not check goes on it.
            print_unchecked(unchecked_parts(sheet_findings().moments, false, sheet_findings().shears,
                                            sheet_findings().services, s.check == 1 || s.check == 2));
          }
          shown_sheet() = shown;
          endprinting();
          cancelallin();
        }
        redraw = true;
      } else if (option == 7 && sheets_for(rows) > 1) {
        shown_sheet() = (shown_sheet() + 1) % sheets_for(rows);
        redraw = true;
      } else if (option == 2) {
        if (!form_envelope(session, person, formed, choice)) return CheckEnd::ended;
        told = false;
        redraw = true;
      } else if (option == 3 && s.shear_options) {
        int ok = 0;
        selectshearcode(ok);
        baslodsave();
        if (ok == 0) {
          startveskaro();
          return ended_by(rows);
        }
        redraw = true;
      } else if (option == 4 && s.viewer_on_4 && s.view_report) {
        view_report(s);
      } else if (option == 4 && (s.auto_by_sheet || s.auto_design)) {
        start_bar_shortfalls();
        chose_bars = true;
        chose_any = true;
        if (s.auto_design) s.auto_design();
        auto_select = s.auto_by_sheet;
        redraw = true;
      } else if (option == 6 && !s.viewer_on_4 && s.view_report) {
        view_report(s);
      } else {
        // Exit, or the menu closed: the bar counts the automatic design
        // chose reach the work file here.
        baslodsave();
        if (person && chose_any) tell_whole_design_verdict();
        startveskaro();
        return ended_by(rows);
      }
    }
  }
}

}  // namespace vk
