#include "program/run_commands.hpp"

#include <string>

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "design/report/report_viewers.hpp"
#include "design/check_sheet.hpp"
#include "design/page.hpp"
#include "design/report_page.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/choosers.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_dialogs.hpp"
#include "results/envelope_editor.hpp"
#include "results/envelopes.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "shell/analysis_type.hpp"
#include "pictures/result_diagrams.hpp"
#include "shell/services.hpp"

namespace vk {

DisplaySelections& display_selections() {
  static DisplaySelections s;
  return s;
}

namespace {

// What one command shows: the case drawn (15 for an envelope or a stage),
// its title, the envelope's flags, factors, vehicle flag and caption for
// the combination line, over how many cases, and the extra text naming a
// profile or stage.
struct Shown {
  int k = 0;
  int drawn = 0;
  int choice = choice_select;
  CaseFlags flags;
  CaseFactors factors;
  int vehicle_flag = 0;
  int cases = 25;
  Ftext<180> caption;
  Ftext<40> extra;
  bool combination() const { return k == 8 || k == 15 || k == 16; }
  // The construction command shows the stage envelope under its own title.
  const Ftext<30>& title() const { return result_title(k == 8 ? 8 : drawn); }
};

// How a step of the command ended.
enum class Step { go_on, leave_quietly, leave };

// The road under the command's title; a cancelled profile computation
// leaves without the main screen redrawn.
Step road(const Shown& s) {
  RoadSteps steps = program_road_steps();
  steps.read_caption = std::string(result_title(s.k).rtrim());
  bool cancelled = false;
  const auto profile = steps.dynamicprofile;
  steps.dynamicprofile = [&](float depth) {
    const bool ok = profile(depth);
    cancelled = !ok;
    return ok;
  };
  if (analysis_road(steps)) return Step::go_on;
  return cancelled ? Step::leave_quietly : Step::leave;
}

// The one-of-n choices of the two ranges, kept for the run.
int& envelope_position(int k) {
  static int ultimate = 1, service = 1;
  return k == 16 ? service : ultimate;
}

// The selection loop's choice of an envelope (15, 16), a pressure profile
// (14) or a construction stage (8), formed or copied into the case drawn.
Step choose(Shown& s, const char* where) {
  s.drawn = s.k;
  if (s.k == 14) {
    int ok = 0;
    selecthori(ok, s.extra);
    return ok == 1 ? Step::go_on : Step::leave_quietly;
  }
  if (s.k == 8) {
    int stage = 0;
    selectconstr(stage, s.extra);
    if (stage == 0) return Step::leave_quietly;
    int ok = 0;
    EnvelopeFlags flags;
    EnvelopeFactors factors;
    Ftext<80> title;
    ultimate(ok, flags, factors, stage, s.vehicle_flag, title, 1);
    if (ok == 0) return Step::leave;
    for (int c = 1; c <= 25; ++c) {
      s.flags(c) = flags(c);
      s.factors(c) = factors(c);
    }
    s.caption = title.view();
    s.drawn = envelope_case;
    s.choice = choice_select;
    s.cases = 6;
    return Step::go_on;
  }
  if (s.k != 15 && s.k != 16) return Step::go_on;
  const int offset = s.k == 16 ? 70 : 0;
  const int n = s.k == 16 ? 30 : 70;
  const Ftext<80>* names = &zelkgenstr.envelope_name(offset + 1);
  int& position = envelope_position(s.k);
  EnvelopeSelection selection;
  for (;;) {
    envelope_sel(names, n, position, s.choice, where);
    if (s.choice == choice_edit) {
      editenvelope(position + offset);
      continue;
    }
    if (s.choice == choice_open_defaults || s.choice == choice_save_defaults) {
      enveldefault(s.choice);
      continue;
    }
    if (s.choice == choice_select) {
      set_envelope_title(s.k, position);
      break;
    }
    if (s.choice == choice_all) {
      result_title(s.k) = "Envelope of envelopes";
      Array1<int, 70> flags;
      int ok = 0;
      envelope_sel_allo(names, n, ok, flags, 1, "Select combinations to include");
      if (ok != 1) return Step::leave_quietly;
      selection = selection_of(flags, n);
      break;
    }
    return Step::leave_quietly;
  }
  int ok = 0;
  ultimates(ok, s.flags, s.factors, in_service_layer, s.vehicle_flag, title_results, s.caption, offset + position,
            s.choice, s.k, selection);
  s.cases = 25;
  return ok == 1 ? Step::go_on : Step::leave;
}

// The graph or report page with its combination line.
void draw_graph(const Shown& s) {
  const DisplaySelections& d = display_selections();
  pictures::drawresultbase(s.drawn, s.title(), {}, {}, s.extra, d.moment, d.shear, d.ratio, d.axial,
                           s.choice == choice_all ? d.critical : 0);
  if (s.combination()) placecombin(&s.flags(1), &s.factors(1), s.vehicle_flag, s.cases, s.caption, s.choice);
}

void draw_page(const Shown& s) {
  drawreport(s.drawn, s.title(), s.extra);
  if (s.combination())
    placecombinrep(&s.flags(1), &s.factors(1), s.vehicle_flag, s.cases, s.caption, s.choice, kReportHeadDrop);
}

// The picture once more on a printed page.
void print(const Shown& s, void (*picture)(const Shown&)) {
  int ok = 0;
  print_result(1, ok);
  if (ok != 1) return;
  picture(s);
  endprinting();
  cancelallin();
}

// Every sheet of the report page, one a page.
void print_sheets(const Shown& s, int sheets) {
  int ok = 0;
  print_result(1, ok);
  if (ok != 1) return;
  const int shown = shown_sheet();
  for (int p = 0; p < sheets; ++p) {
    if (p > 0) {
      drawborder();
      ejectpage();
    }
    shown_sheet() = p;
    draw_page(s);
  }
  shown_sheet() = shown;
  endprinting();
  cancelallin();
}

void end(Step how) {
  if (how == Step::leave) startveskaro();
}

// The checks before any run; the road.
Step start(int k) {
  if (k == 15) setanalysisflag(0);
  if (k == 16) setanalysisflag(1);
  if (!results_selection_ok(k)) return Step::leave;
  Shown s;
  s.k = k;
  return road(s);
}

}  // namespace

void results(int k) {
  Step how = start(k);
  if (how != Step::go_on) return end(how);
  Shown s;
  s.k = k;
  for (;;) {
    if ((how = choose(s, "in the results")) != Step::go_on) return end(how);
    bool choose_again = false;
    while (!choose_again) {
      DisplaySelections& d = display_selections();
      int ok = 0;
      selectdisplay(d.moment, d.shear, d.ratio, d.axial, ok, s.choice, d.critical);
      if (ok == 0) return end(Step::leave);
      startdrawing();
      {
        // No value under the option panel that follows.
        const pictures::GraphPanelArea panel;
        draw_graph(s);
      }
      enddrawing();
      bool redisplay = false;
      while (!redisplay && !choose_again) {
        int option = 0;
        resrepoption(k, option, 1);
        switch (option) {
          case 1: print(s, draw_graph); break;
          case 2: redisplay = true; break;
          case 3: choose_again = true; break;
          case 4:
          case 5:
            savereport(s.drawn, s.title(), s.extra, option == 5 ? 1 : 0);
            redisplay = true;
            break;
          default: return end(Step::leave);
        }
      }
    }
  }
}

void reports(int k) {
  Step how = start(k);
  if (how != Step::go_on) return end(how);
  Shown s;
  s.k = k;
  for (;;) {
    if ((how = choose(s, "in the report")) != Step::go_on) return end(how);
    // The page's sections, 20 a sheet: Next sheet shows the next in turn.
    shown_sheet() = 0;
    const int sheets = sheets_for(report_page_sections());
    int option = 0;
    const ReportPanelPlace place = report_panel_place();
    for (;;) {
      startdrawing();
      draw_page(s);
      enddrawing();
      resrepoption(k, option, 0, sheets, place.right, place.top);
      if (option != 2 || sheets <= 1) break;
      shown_sheet() = (shown_sheet() + 1) % sheets;
    }
    switch (option) {
      case 1: print_sheets(s, sheets); break;
      case 3: break;
      case 4:
      case 5:
        savereport(s.drawn, s.title(), s.extra, option == 5 ? 1 : 0);
        break;
      default: return end(Step::leave);
    }
  }
}

void displayoutput() {
  const RoadSteps steps = program_road_steps();
  {
    // The engine's directory is this command's while the engine runs.
    const std::string dir = kind_path(".", kind_work);
    const DirectoryLock lock(dir);
    if (lock.refused()) {
      errormessage("Analysis not started", "Another analysis is running in " + absolute_path(dir) +
                                               "; this one was not started and changed nothing there.");
      return;
    }
    if (!lock.failure().empty()) {
      errormessage("Analysis not started", "Only one analysis at a time may work in a directory, but " +
                                               lock.failure() + "; this one was not started and changed nothing there.");
      return;
    }
    if (!steps.baslod(0, 0)) return startveskaro();
    // The job every other analysis refuses is not run here either: a value
    // out of its range, or fillets that fold a member back over itself,
    // would have the engine's listing of no unit shown as the results.
    if (const std::string bad = steps.check_job ? steps.check_job() : std::string(); !bad.empty()) {
      faultmessage("Job not analysed", bad + ".  Nothing was analysed.");
      return startveskaro();
    }
    if (!steps.build_model()) return startveskaro();
    if (!steps.dynamicprofile(vesrel.fill_depth)) return;
    if (!steps.setzelk(vesrel.fill_depth)) return startveskaro();
    steps.zelk();
  }
  scrollmessage("Veskaro analysis results", listing_path());
  infodisplay();
  startveskaro();
}

}  // namespace vk
