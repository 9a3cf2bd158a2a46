// veskaro-road: the Results command's road, without dialogs.
//
//   veskaro-road --setup DIR [highway|railway] [--data DATA] [--replace]
//       lays DIR out as the start-in directory of an installation from the
//       installation data (VESKARO.SYS and the directories it names, PARAMS,
//       the envelope and design-data files, the settings files, the help
//       pages and the tutorial the build made) and makes the default design
//       data of the project type the work file, as a new job does.  A DIR
//       that already holds a work file is refused and left untouched,
//       unless --replace is given;
//   veskaro-road DIR [--case K]
//       runs the analysis road on the work file there, as the Results
//       command does: every pass of a combined design and every fill depth
//       of a multiple-fill job, each time building the frame model, writing
//       the deck VESKTEMP.ZEL, running the engine and reading the listing
//       back; then writes report.csv (every result point) of local load
//       case K (1-13 or 17-25; default 1, dead load) into the user's job
//       directory.  One run at a time in a directory: a second is refused
//       and touches nothing.  A run that writes no report.csv removes one
//       left by an earlier run.
//   veskaro-road DIR [--case K] --report
//       the same, then the summary report command as the menu runs it,
//       without a browser: "Summary Output Report.htm" in the working
//       directory from the template there, and its path printed;
//   veskaro-road DIR --case 15 --envelope N|all
//   veskaro-road DIR --case 16 --envelope N|all
//       the Results command's envelope path: the analysis type is set
//       (ultimate for 15, serviceability for 16) and kept in the work
//       file, the road runs, and the stored envelope N of the range (1-70
//       ultimate; 1-30 serviceability, that is envelope 70 + N) is formed
//       into local case 15; "all" forms the envelope of the envelopes of the
//       job's most recent selection of the range.  report.csv then holds
//       case 15 at every result point under the title "Ultimate envelope
//       [ N]", "Service  envelope [ N]" or "Envelope of envelopes".  The
//       combination caption is printed, and for "all" the list of the
//       envelopes taken.  An envelope the job does not define (its slot
//       marked Spare, or taking no load case that enters an envelope with
//       a factor other than 0), a selection that takes none,
//       and case 21 (formed only while an envelope is formed) are refused
//       before anything is written;
//   veskaro-road DIR --case 8 --stage U [--stage-factors F1,F2,F3,F4,F5,F6]
//       the construction command's path: the road, construction stage U
//       as the stage chooser numbers it (1 at no fill, N + 1 at the full
//       fill of N layers) with its five sub-cases copied into local cases
//       2-6, then the construction panel accepted as it first shows (its
//       values kept for the run), or with the factors of its six cases
//       (dead load, fill, earth pressure, vehicle 1, vehicle 2, horizontal
//       pressure) typed, a factor of 0 leaving its case unticked; the stage
//       envelope is formed into local case 15 and report.csv holds it
//       under the title "Construction Loading" with the stage named on its
//       extra line;
//   veskaro-road DIR --case 14 --pressure R
//       the AS1597 pressure chooser's row R (2 in service, 3-8 the
//       construction layers, 10 W80, 11 A160, 12 T44, 13 HLP/User/Rail,
//       14 M1600, 15 S1600, 16-21 the construction layers' traffic) copied
//       into local case 14 after the road, single or multiple fills;
//       report.csv holds case 14 with the row named on its extra line.  A
//       row the chooser does not offer for the job is refused;
//   veskaro-road DIR --auto-bars bending|fatigue|crack-control
//       that check as design-all runs it (the stored selection and
//       parameters), then its automatic design as the follow-up menu's
//       "Auto-select number of bars" does, the sheet again and the work
//       file written as the menu's Exit writes it: the bars chosen are
//       said with the work file's changes, and the faces no bars of the
//       table that can be built bring to pass are named; then every design
//       check at once on the bars chosen, as --design runs them, whose
//       closing line and exit status are the command's;
//   veskaro-road DIR --envelope-descriptions
//       writes envelope-descriptions.txt (the job's load cases, stored
//       envelopes and selections) into the working directory;
//   veskaro-road DIR --design
//       runs every design check on the work file there, as "Print design
//       reports" does without its panel: bending, shear, crack width,
//       reinforcement stress, fatigue (steel and concrete stress), fatigue
//       (concrete shear) and crack control, each over the whole analysis
//       road and the envelopes of its stored selection, each rewriting its
//       report file in the working directory; one line per check;
//   ... --csv
//       added to any of the runs above (--setup and
//       --envelope-descriptions apart), as their last step: the export to
//       Excel after its panel and file dialog, "tovra.csv" in the user's
//       job directory from result case 15 (after --design or --report
//       the bending and shear checks' envelope, formed again; after an
//       --envelope road that envelope; otherwise zero as at start-up);
//   veskaro-road DIR JOB-COMMAND... [analysis options]
//       the File menu's job commands on the installation in DIR, without
//       their dialogs, in the order given and before any analysis option
//       (without one, nothing else runs); each prints the job's path and
//       the file name the status bar shows:
//         --new highway|single-rail|multi-rail
//             a new job from the default design data of that project
//             type, its identification accepted as it stands (which
//             writes the work file);
//         --open FILE          Open with FILE chosen in the file dialog;
//         --open-recent N      Open a file last used, item N of the list;
//         --save               Save (an untitled job has no name to take);
//         --save-as FILE [--replace]
//                              Save As with FILE typed into the dialog,
//                              which adds ".ves" to a name without an
//                              extension (and the command ".VES" to a
//                              name ending otherwise); a file of the name
//                              saved to is refused, naming it, unless
//                              --replace answers the dialog's question;
//         --version            the About box's rows (and the
//                              installation lines of VESKARO.VSN);
//       a relative FILE is taken from the job directory (file kind 5),
//       where the dialogs start;
//   veskaro-road --version
//       the About box of the installation in the current directory;
//   veskaro-road --help
//       the usage and the local load cases with their titles.
//
// After --design or --report: one line per design section without bars,
// one line per check and section whose values the reports mark as failing,
// then "N sections fail" or "all sections pass" ("all sections pass" only
// when every member group of the unit, top slab, legs and base slab, holds
// a design section and carries no moment at another node over what its
// sections' bars give there, on a base slab modelled on enough nodes; such
// a group, or the base's count, is named and the exit status is 3); and
// after a command that runs the design checks (--design, --report,
// --auto-bars), every change it made to the work file.
//
// Exit codes: 0 analysed and report.csv written (or DIR laid out, or
// every design check reported its sections and none fails, or every job
// command done); 1 a step failed or was refused (a job file missing,
// unreadable or not writable), a design check ended early or found no design
// sections, a report written lacks values it was asked for, or a damaged
// installation file was met (the message says which), or a job was saved
// but its recent-job list was not written; 2 bad command line;
// 3 every step done, but a design section fails a check, a member group
// of the unit holds no design section or carries a moment or shear at no
// design section over what its sections' bars give (a service moment there
// at or over the crack width or steel stress limit), or the base slab is
// modelled on too few nodes.  A command that exits with 1 leaves the work file byte for
// byte as it found it (a job saved whose list was not written apart), and
// none runs without the lock of its working directory.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <system_error>

#include "base/fortran.hpp"
#include "base/kept_file.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/bar_choice.hpp"
#include "design/csv_export.hpp"
#include "design/design_all.hpp"
#include "design/design_command.hpp"
#include "design/findings.hpp"
#include "design/service_checks.hpp"
#include "design/sheets.hpp"
#include "design/report/summary_report.hpp"
#include "design/summary_steps.hpp"
#include "job/files.hpp"
#include "job/fill_depths.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/version.hpp"
#include "job/workfile.hpp"
#include "job/workfile_changes.hpp"
#include "model/design_groups.hpp"
#include "model/setzelk.hpp"
#include "platform/host.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "design/report/envelope_descriptions.hpp"
#include "results/choosers.hpp"
#include "results/envelope_editor.hpp"
#include "results/envelopes.hpp"
#include "results/program_hooks.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "shell/analysis_type.hpp"
#include "pictures/hooks.hpp"
#include "shell/services.hpp"

namespace fs = std::filesystem;

namespace {

// A number written whole, as typed into a factor field.
std::optional<double> parse_factor(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "veskaro-road: %s\n", what.c_str());
  return 1;
}

constexpr const char* usage_text =
    "usage: veskaro-road --setup DIR [highway|railway] [--data DATA] [--replace]\n"
    "       veskaro-road DIR [--case K] [--report]   (K = 1-13 or 17-25; default 1)\n"
    "       veskaro-road DIR --design [--report] [--csv]\n"
    "       (--csv after any of these writes tovra.csv of case 15; after the checks, of their bending and shear envelope)\n"
    "       veskaro-road DIR --case 15|16 --envelope N|all [--report]   (N = 1-70 for 15, 1-30 for 16)\n"
    "       veskaro-road DIR --case 8 --stage U [--stage-factors F1,...,F6]   (U = 1-6)\n"
    "       veskaro-road DIR --case 14 --pressure R   (R a row of the pressure chooser)\n"
    "       veskaro-road DIR --auto-bars bending|fatigue|crack-control\n"
    "       veskaro-road DIR --envelope-descriptions\n"
    "       veskaro-road DIR JOB-COMMAND... [any of the above after DIR]\n"
    "       (JOB-COMMAND: --new highway|single-rail|multi-rail, --open FILE, --open-recent N,\n"
    "        --save, --save-as FILE [--replace], --version)\n"
    "       veskaro-road --version\n"
    "       veskaro-road --help\n";

int usage(const std::string& why = {}) {
  if (!why.empty()) std::fprintf(stderr, "veskaro-road: %s\n", why.c_str());
  std::fprintf(stderr, "%s", usage_text);
  return 2;
}

bool case_offered(int k) { return (k >= 1 && k <= 13) || (k >= 17 && k <= 25); }

int help() {
  std::printf("%s\nLocal load cases K of --case:\n", usage_text);
  for (int k = 1; k <= 25; ++k) {
    if (!case_offered(k)) continue;
    const std::string title(vk::result_title(k).rtrim());
    std::printf("  %2d  %s\n", k,
                title.empty() ? "(formed only while an envelope is formed: no results in a run)" : title.c_str());
  }
  std::printf("  15  Ultimate envelope (with --envelope)\n  16  Service  envelope (with --envelope)\n"
              "   8  Construction stage envelope (with --stage)\n  14  AS1597 pressure profile (with --pressure)\n"
              "Exit status: 0 done; 1 a step failed (the message says which); 2 bad command line;\n"
              "3 done, but a design section fails a check, a part of the unit (top slab, leg, base slab)\n"
              "  holds no design section, a moment or shear at no design section over what its sections'\n"
              "  bars give (or a service moment there at or over the job's crack width or steel stress\n"
              "  limit), or the base slab is modelled on too few nodes (--design, --report, --auto-bars).\n");
  return 0;
}

// The job setting that keeps case k from being shown, as a person would
// change it.
std::string excluding_setting(int k) {
  if (k == 3 || k == 6)
    return "the job's design standard is " + std::to_string(vk::vesint.design_standard) +
           "; the case needs 1 (AUSTROADS 1992)";
  if (k == 8) return "the job has no construction loading (its construction fill layer thickness is 0)";
  return "the job does not provide it";
}

// The work file a directory holds, as its system file names it (or in the
// directory itself without one), and the working directory (file kind 4)
// the road locks there; empty when there is none.
struct Installation {
  std::string work_file;
  std::string working_directory;
};
Installation installed_in(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  const fs::path here = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) return {};
  vk::headless_ui().echo = false;  // a directory without a system file is no fault here
  vk::file_kinds().reset();
  const std::string path = vk::kind_path("veskaro.dat", vk::kind_work);
  const std::string working = vk::kind_path(".", vk::kind_work);
  vk::headless_ui().echo = true;
  Installation found;
  if (!path.empty() && fs::exists(path, ec)) found.work_file = vk::absolute_path(path);
  if (!working.empty() && fs::is_directory(working, ec)) found.working_directory = vk::absolute_path(working);
  vk::file_kinds().reset();
  fs::current_path(here, ec);
  return found;
}

// The work file as a command found it, put back when the command fails:
// a command that is refused or fails (exit status 1) leaves the work file
// as it was, whatever its steps wrote on the way (a check's save of the
// analysis type, the critical locations placed for a job then refused, a
// new job made before a damaged installation file was met).  Taken while
// the command holds the job's directory, so that nothing else writes the
// file meanwhile.
class WorkFileKept {
 public:
  WorkFileKept() : WorkFileKept(vk::kind_path("veskaro.dat", vk::kind_work)) {}
  // The command may change directory before it ends.
  explicit WorkFileKept(const std::string& path) : file_(path.empty() ? path : vk::absolute_path(path)) {}
  WorkFileKept(const WorkFileKept&) = delete;
  WorkFileKept& operator=(const WorkFileKept&) = delete;
  // A command ended by a panel only a person could answer fails too.
  ~WorkFileKept() {
    if (std::uncaught_exceptions() > unwinding_) put_back();
  }

  // The command's exit status; with 1 (or 2: analysis options refused
  // after job commands that ran) the work file is put back first.
  int settle(int status) {
    if (status == 1 || status == 2) put_back();
    return status;
  }
  void put_back() {
    const vk::KeptFile::PutBack back = file_.put_back();
    const std::string path = vk::absolute_path(file_.path());
    switch (back.back) {
      case vk::KeptFile::Back::unchanged: break;
      case vk::KeptFile::Back::removed:
        std::printf("veskaro-road: the work file %s this command made was removed again\n", path.c_str());
        break;
      case vk::KeptFile::Back::restored:
        std::printf("veskaro-road: the work file %s was put back as it stood before this command\n", path.c_str());
        break;
      case vk::KeptFile::Back::failed:
        std::printf("veskaro-road: the work file %s could not be put back as it stood before this command (%s)\n",
                    path.c_str(), back.reason.c_str());
        break;
    }
  }

 private:
  vk::KeptFile file_;
  int unwinding_ = std::uncaught_exceptions();
};

// Moves every file of `from` into `to` (made where missing), each renamed
// over the file of its name; false with `why` at the first that cannot be.
bool move_into(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    why = "cannot create " + to.string() + ": " + ec.message();
    return false;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory(ec) && !fs::is_symlink(e.path(), ec)) {
      if (!move_into(e.path(), target, why)) return false;
      continue;
    }
    fs::rename(e.path(), target, ec);
    if (ec) {
      why = "cannot move " + e.path().filename().string() + " into " + to.string() + ": " + ec.message();
      return false;
    }
  }
  if (ec) why = "cannot read " + from.string() + ": " + ec.message();
  return !ec;
}

// A file of the layout in `stage` whose name DIR already holds with other
// contents (a file of the user's own, a README.md, say), or empty: laid
// out, it would be replaced unasked.
std::string held_otherwise(const fs::path& stage, const fs::path& dir) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(stage, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path there = dir / fs::relative(it->path(), stage, ec);
    std::error_code there_ec;
    if (!fs::exists(fs::symlink_status(there, there_ec))) continue;
    std::string mine, theirs;
    if (!fs::is_regular_file(fs::symlink_status(there, there_ec)) || !vk::read_whole_file(there.string(), theirs) ||
        !vk::read_whole_file(it->path().string(), mine) || mine != theirs)
      return there.string();
  }
  return ec ? dir.string() + " (" + ec.message() + ")" : std::string();
}

// The installation laid out in `stage`: the data copied, the directories
// of the file kinds made, the default job of the type as the work file.
// Empty when done, else why not.
std::string lay_out(const fs::path& stage, const std::string& type, const fs::path& data) {
  std::error_code ec;
  fs::copy(data, stage, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return "cannot copy the installation data: " + ec.message();
  // What the build makes of the data (the tutorial from its text source)
  // goes with it; the source itself is not installation data.
  const fs::path built = VK_BUILT_DATA_DIR;
  if (fs::is_directory(built, ec)) {
    fs::copy(built, stage, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + built.string() + ": " + ec.message();
  }
  fs::remove(stage / "helpfiles" / "Veskaro-Tutorial.txt", ec);
  fs::current_path(stage, ec);
  if (ec) return "cannot enter " + stage.string() + ": " + ec.message();
  vk::file_kinds().reset();
  vk::file_kinds().load();
  if (!vk::file_kinds().system_file_ok()) return "VESKARO.SYS could not be read";
  // The directories of the file kinds, as the system file names them.
  for (int kind = 1; kind <= 5; ++kind) {
    fs::create_directories(fs::path(vk::kind_path(".", kind)), ec);
    if (ec) return "cannot make the directory of file kind " + std::to_string(kind) + ": " + ec.message();
  }
  const std::string templ = type == "railway" ? "Default_Design_Data_Railway.def" : "Default_Design_Data_Highway.def";
  const std::string from = vk::kind_path(templ, vk::kind_work);
  if (!fs::exists(from)) return "the default design data " + templ + " is missing";
  if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work))) return "cannot make the work file from " + templ;
  return {};
}

// Lays the installation out in a directory beside DIR and moves it into
// place only once it is whole: a failure (a full disk) leaves DIR as it
// was, or absent, and removes the directory beside.
int setup(const fs::path& dir, const std::string& type, const fs::path& data, bool replace) {
  std::error_code ec;
  if (!fs::is_directory(data)) return fail("installation data not found in " + data.string());
  // DIR becomes a start-in directory, whose path the program keeps: one it
  // cannot keep is refused naming it.  The layout is made in a directory
  // beside it first, under a shorter name where DIR's path is long, so
  // that the directory beside is never the one refused.
  if (const std::string why = vk::unstorable_path(dir.string(), 255); !why.empty())
    return fail(vk::shown_name(dir.string()) + " was not laid out: it cannot be a start-in directory: " + why +
                "; nothing was changed");
  const fs::path parent = dir.parent_path();
  std::string pattern = (parent / ("." + dir.filename().string() + ".setup-XXXXXX")).string();
  if (!vk::unstorable_path(pattern, 255).empty()) pattern = (parent / ".XXXXXX").string();
  if (const std::string why = vk::unstorable_path(pattern, 255); !why.empty())
    return fail(dir.string() + " was not laid out: it is laid out first in a directory beside it, whose path would be " +
                std::to_string(pattern.size()) +
                " characters long, and a path kept by this program holds at most 255 characters; nothing was "
                "changed.  Give it a name of at least 7 characters, or a shorter path");
  const Installation there = installed_in(dir);
  if (!replace && !there.work_file.empty())
    return fail(dir.string() + " already holds a job (" + there.work_file +
                "); nothing was changed.  Add --replace to lay it out afresh with the default job.");
  // The job there may be open: a road or a window holds the directory it
  // works in while it runs, and would save its job over the new one.
  std::optional<vk::DirectoryLock> lock;
  if (!there.working_directory.empty()) {
    lock.emplace(there.working_directory);
    if (lock->refused())
      return fail(dir.string() + " was not laid out: its job is in use (an analysis or a window holds " +
                  there.working_directory + "); nothing was changed.  Try again when it has finished.");
    if (!lock->failure().empty())
      return fail(dir.string() + " was not laid out: its job may be in use, and " + lock->failure() +
                  "; nothing was changed.");
  }
  // A layout that fails half way leaves the job there as it was.
  std::optional<WorkFileKept> kept;
  if (!there.work_file.empty()) kept.emplace(there.work_file);
  fs::create_directories(parent, ec);
  if (ec) return fail("cannot create " + parent.string() + ": " + ec.message());
  if (::mkdtemp(pattern.data()) == nullptr)
    return fail("cannot create a directory beside " + dir.string() + ": " + std::strerror(errno));
  const fs::path stage = pattern;
  // Made private; it becomes DIR, so it takes the mode a new directory has.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(stage.c_str(), 0777 & ~mask);
  const fs::path here = fs::current_path(ec);
  std::string why = lay_out(stage, type, data);
  fs::current_path(here.empty() ? parent : here, ec);
  vk::file_kinds().reset();
  if (why.empty()) {
    // A new directory takes the whole layout in one rename; an existing
    // one takes it file by file, each renamed over its old copy.
    if (!fs::exists(dir)) {
      fs::rename(stage, dir, ec);
      if (ec) why = "cannot move the layout into place: " + ec.message();
    } else if (const std::string other = replace ? std::string() : held_otherwise(stage, dir); !other.empty()) {
      // Only --replace lays an installation out over files it would change.
      why = "it already holds " + other +
            ", which the installation's file of that name would replace; nothing was changed.  Add --replace to "
            "lay it out over such files";
    } else {
      move_into(stage, dir, why);
    }
  }
  fs::remove_all(stage, ec);
  if (!why.empty()) {
    const int status = fail(dir.string() + " was not laid out: " + why);
    return kept ? kept->settle(status) : status;
  }
  std::printf("veskaro-road: %s laid out with the %s default job\n", dir.string().c_str(), type.c_str());
  return 0;
}

// The envelope asked for with --envelope: a number within the range of the
// case, or 0 for "all"; the construction stage (--stage, with the factors
// typed into its panel) and the pressure chooser's row (--pressure).
struct EnvelopeAsk {
  bool given = false;
  int number = 0;  // 0: all (asked for by name only)
  bool by_number = false;
  int stage = 0;
  bool stage_given = false;
  bool factors_typed = false;
  vk::EnvelopeFactors typed;
  int pressure = 0;
  bool pressure_given = false;
};

// Why case k (with the envelope asked for) would have no results in this
// run, or empty: report.csv would hold zeros under it.  Case 21 is formed
// only while an envelope is formed; an envelope the job does not define
// (its slot marked Spare, or taking no load case that enters an envelope
// with a factor other than 0) forms nothing.
std::string without_results(int k, const EnvelopeAsk& ask) {
  if (k == 21)
    return "case 21 (horizontal pressure of the HLP, user and rail vehicles) has no results in a run: it is "
           "formed only while an envelope is formed";
  if (!ask.given) return {};
  const int offset = k == 16 ? 70 : 0;
  const std::string kind = k == 16 ? "serviceability" : "ultimate";
  if (ask.number != 0) {
    const int e = offset + ask.number;
    if (vk::envelope_defined(e)) return {};
    return kind + " envelope " + std::to_string(ask.number) + " (stored envelope " + std::to_string(e) +
           ") is not defined in this job: " +
           (vk::zelkgenstr.envelope_spare(e) ? "its slot is marked Spare"
                                              : "it takes no load case that enters an envelope with a factor "
                                                "other than 0");
  }
  int n = 0;
  vk::Array1<int, 70> flags;
  vk::recent_selection(n, flags, k == 16 ? 1 : 0);
  for (int m = 1; m <= n; ++m)
    if (flags(m) == 1 && vk::envelope_defined(offset + m)) return {};
  return "the job's most recent selection of " + kind + " envelopes takes no envelope the job defines";
}

// Form the envelope asked for into local case 15, as the Results command
// does after the road with choice 1 (one stored envelope) or choice 3 (the
// envelope of the most recent selection).  False when it was refused.
bool form_envelope(int k, const EnvelopeAsk& ask) {
  const int offset = k == 16 ? 70 : 0;
  vk::EnvelopeSelection selection;
  int choice = vk::choice_select;
  int number = offset + ask.number;
  if (ask.number == 0) {
    choice = vk::choice_all;
    number = offset + 1;
    int n = 0;
    vk::Array1<int, 70> flags;
    vk::recent_selection(n, flags);  // the check list opens on it and OK keeps it
    selection = vk::selection_of(flags, n);
    vk::result_title(k) = "Envelope of envelopes";
  } else {
    vk::set_envelope_title(k, ask.number);
  }
  int ok = 0, vehicle = 0;
  vk::CaseFlags flags;
  vk::CaseFactors factors;
  vk::Ftext<180> caption;
  vk::ultimates(ok, flags, factors, vk::in_service_layer, vehicle, vk::title_results, caption, number, choice, k,
                selection);
  if (ok == 0) return false;
  std::printf("veskaro-road: combination: %s\n", std::string(caption.rtrim()).c_str());
  if (choice == vk::choice_all)
    std::printf("veskaro-road: envelopes taken: %s\n", std::string(vk::vesstr.envelope_title.rtrim()).c_str());
  return true;
}

// Why the stage or pressure row asked for is not one the job's chooser
// offers, or empty.
std::string not_offered(int k, const EnvelopeAsk& ask) {
  if (k == 8 && vk::construction_stage_row(ask.stage).is_blank())
    return "the construction chooser offers stages 1 to " +
           std::to_string(std::clamp(vk::vesint.construction_layers + 1, 0, 6)) + " for this job (" +
           std::to_string(vk::vesint.construction_layers) + " construction layers), not stage " +
           std::to_string(ask.stage);
  if (k == 14) {
    const vk::Ftext<45> row = vk::pressure_chooser_row(ask.pressure);
    const bool heading = ask.pressure == 1 || ask.pressure == 9;
    if (row.is_blank() || heading || ask.pressure >= 22)
      return "row " + std::to_string(ask.pressure) + " of the pressure chooser is " +
             (heading ? "a heading" : ask.pressure >= 22 ? "its Cancel" : "not shown for this job") +
             "; its profiles are rows 2-8 (earth) and 10-21 (traffic) where shown";
  }
  return {};
}

// The stage chosen as the chooser does, then its envelope with the
// construction panel accepted; the combination printed.
bool form_stage_envelope(const EnvelopeAsk& ask, vk::Ftext<40>& extra) {
  if (!vk::selectconstr_row(ask.stage, extra)) return false;
  vk::EnvelopeFlags flags;
  vk::EnvelopeFactors factors;
  int ok = 0, vehicle = 0;
  vk::Ftext<80> title;
  vk::ultimate_accepted(ok, flags, factors, ask.stage, vehicle, title, ask.factors_typed ? &ask.typed : nullptr);
  if (ok == 0) return false;
  std::printf("veskaro-road: %s: ", std::string(extra.rtrim()).c_str());
  const char* const names[6] = {"DL", "FILL", "HEP", vehicle == 1 ? "CONST" : "T44", "W80", "LLS"};
  bool any = false;
  for (int c = 1; c <= 6; ++c) {
    if (flags(c) == 0) continue;
    std::printf("%s%s %s", any ? ", " : "", vk::fio::shortest(factors(c)).c_str(), names[c - 1]);
    any = true;
  }
  std::printf("%s (%s)\n", any ? "" : "no case taken", std::string(title.rtrim()).c_str());
  return true;
}

// Why a command may not run without the lock of `directory`, or empty when
// it holds it: another program holds it, or it cannot be taken at all (a
// directory that cannot be opened for reading): a run without it could
// overwrite another's files unseen.
std::string lock_refusal(const vk::DirectoryLock& lock, const std::string& directory, const std::string& what) {
  if (lock.refused())
    return "this job is open in another VESKARO: a window holds it, or another " + what + " is running in " +
           directory;
  if (!lock.failure().empty())
    return "one command at a time may work on a job, but " + lock.failure() + ", so this one cannot hold it";
  return {};
}

// The command's directory entered, and the engine's directory held for the
// whole command: a second run there must not write the deck, remove the
// listing or the files of this one.  The work file as found there is
// kept, to be put back should the command fail.
class CommandDirectory {
 public:
  explicit CommandDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec) {
      refusal_ = "cannot enter " + dir.string() + ": " + ec.message();
      return;
    }
    vk::file_kinds().reset();
    const std::string engine = vk::absolute_path(vk::kind_path(".", vk::kind_work));
    lock_.emplace(engine);
    if (const std::string why = lock_refusal(*lock_, engine, "analysis"); !why.empty()) {
      refusal_ = why + "; this run was not started and changed nothing";
      return;
    }
    kept_.emplace();
  }
  // Why the command cannot run here, or empty.
  const std::string& refusal() const { return refusal_; }
  // The command's exit status, the work file put back when it is 1.
  int settle(int status) {
    if (kept_) kept_->settle(status);
    return status;
  }

 private:
  std::string refusal_;
  std::optional<vk::DirectoryLock> lock_;
  std::optional<WorkFileKept> kept_;
};

// The work file as a command that runs the design checks found it, and at
// the end every change the command made to it (a check sets the analysis
// type; the model adds design sections at the critical locations, which
// the next save keeps).  A file the command never replaced (the same file,
// size and times of change) is neither read again nor compared.
class WorkFileWatch {
 public:
  WorkFileWatch() : path_(vk::kind_path("veskaro.dat", vk::kind_work)) {
    vk::read_whole_file(path_, before_);
    stamped_ = ::stat(path_.c_str(), &stamp_) == 0;
  }
  WorkFileWatch(const WorkFileWatch&) = delete;
  WorkFileWatch& operator=(const WorkFileWatch&) = delete;
  // Every command that ends with a status other than 1 says its changes
  // (say); one that fails, early or by an exception, has them undone and
  // says none.
  ~WorkFileWatch() = default;
  void say() {
    if (said_) return;
    said_ = true;
    if (untouched()) return;
    std::string after;
    vk::read_whole_file(path_, after);
    const std::vector<std::string> changes = vk::work_file_changes(before_, after);
    if (changes.empty()) return;
    std::printf("veskaro-road: this command changed the work file %s:\n", vk::absolute_path(path_).c_str());
    for (const std::string& c : changes) std::printf("veskaro-road:   %s\n", c.c_str());
  }

 private:
  // The file is the one found at the start, not written since: every
  // save replaces the file by another (a new identity), and a write in
  // place changes its time of change.
  bool untouched() const {
    struct stat now {};
    if (!stamped_ || ::stat(path_.c_str(), &now) != 0) return false;
    return now.st_dev == stamp_.st_dev && now.st_ino == stamp_.st_ino && now.st_size == stamp_.st_size &&
           now.st_mtim.tv_sec == stamp_.st_mtim.tv_sec && now.st_mtim.tv_nsec == stamp_.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == stamp_.st_ctim.tv_sec && now.st_ctim.tv_nsec == stamp_.st_ctim.tv_nsec;
  }

  std::string path_;
  std::string before_;
  struct stat stamp_ {};
  bool stamped_ = false;
  bool said_ = false;
};

// What the design checks of a command (--design, and the report's run of
// them) did, for the end of the command.
struct ChecksDone {
  bool ran = false;
  bool all_reported = true;
  std::array<bool, vk::design_all_steps> written{};

  void take(const vk::DesignAllResult& r) {
    if (!r.ran) return;
    ran = true;
    all_reported = all_reported && r.all_reported();
    for (int k = 0; k < vk::design_all_steps; ++k) written[k] = written[k] || r.findings[k].report_written;
  }
};

// The report files of the checks that reported their sections but could
// not write them ("the bending report, the shear report were"), or empty.
std::string unwritten_reports(const ChecksDone& done) {
  std::string out;
  for (int k = 1; k <= vk::design_all_steps; ++k)
    if (!done.written[k - 1]) out += (out.empty() ? "the " : ", the ") + vk::design_all_step_name(k) + " report";
  if (!out.empty()) out += out.find(", ") == std::string::npos ? " was" : " were";
  return out;
}

// The exit status of a command that ran the design checks: 1 when a step
// failed (`status`), a check did not report its sections or a report it
// did was not written, else 3 when a section fails, else 0.
int checks_status(int status, const ChecksDone& done) {
  if (status == 0 && done.all_reported && !unwritten_reports(done).empty()) status = 1;
  if (status != 0 || !done.all_reported) return 1;
  const vk::DesignAllResult& last = vk::last_designall();
  const bool passes = last.failing_sections().empty() && last.unchecked.empty() && !last.moment_not_covered() &&
                      !last.shear_not_covered() && !last.service_not_covered();
  return passes ? 0 : 3;
}

// The end of a command that ran the design checks: a report file no check
// of this command wrote is removed (it would look like this run's), then
// the findings of the checks run last; the exit status as checks_status.
int checks_verdict(int status, const ChecksDone& done) {
  for (int k = 1; k <= vk::design_all_steps; ++k) {
    if (done.written[k - 1]) continue;
    const std::string path = vk::kind_path(vk::design_all_report_file(k), vk::kind_work);
    std::error_code ec;
    if (fs::remove(path, ec))
      std::printf("veskaro-road: %s: the earlier %s was removed, since this run did not write it\n",
                  vk::design_all_step_name(k).c_str(), vk::absolute_path(path).c_str());
  }
  const vk::DesignAllResult& last = vk::last_designall();
  // So is a construction stages report this run did not write: a job
  // without construction layers (or whose stages were not checked) would
  // otherwise keep the stages of the job it was before.
  if (last.ran && (last.stages.empty() || !last.stages.front().findings.report_written)) {
    const std::string path = vk::kind_path(vk::construction_report_name, vk::kind_work);
    std::error_code ec;
    if (fs::remove(path, ec))
      std::printf("veskaro-road: construction stages: the earlier %s was removed, since this run did not write it\n",
                  vk::absolute_path(path).c_str());
  }
  for (const std::string& line : vk::design_findings_lines(last)) std::printf("veskaro-road: %s\n", line.c_str());
  const int verdict = checks_status(status, done);
  if (status == 0 && done.all_reported && !unwritten_reports(done).empty()) status = 1;
  if (status != 0 && done.all_reported)
    std::printf("veskaro-road: %s: the design is not shown to pass\n",
                unwritten_reports(done).empty() ? "a file of this command was not written (see above)"
                                                : (unwritten_reports(done) + " not written").c_str());
  return verdict;
}

// A damaged installation file (or another fault said once) leaves the
// command's result incomplete.
// A multiple-fill range the road cannot analyse whole: refused before the
// command sets the analysis type or writes anything (the road's own check
// would meet it only after a check had rewritten the work file).
std::string unanalysable_range() {
  const std::string why = vk::multifill_range_fault();
  return why.empty() ? why : why + "; nothing was analysed or written";
}

int with_faults(int status) { return status != 1 && !vk::command_faults().empty() ? 1 : status; }

// An earlier file of a name this run would have written and did not must
// not look like this run's: removed, or said where it cannot be.  The
// text to add to the run's message, or empty when there was none.
std::string earlier_removed(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return {};
  if (fs::remove(path, ec)) return "the earlier " + vk::absolute_path(path) + " was removed";
  return "the earlier " + vk::absolute_path(path) + " could not be removed (" + ec.message() +
         "): it is not this run's";
}

// The files a command that runs the design checks writes: each check's
// report and the construction stages' report, with --report the summary
// report, with --csv the export.
std::vector<std::string> design_outputs(bool report, bool csv) {
  std::vector<std::string> out;
  for (int k = 1; k <= vk::design_all_steps; ++k)
    out.push_back(vk::kind_path(vk::design_all_report_file(k), vk::kind_work));
  out.push_back(vk::kind_path(vk::construction_report_name, vk::kind_work));
  if (report) out.push_back(vk::kind_path(std::string(vk::kSummaryReportOutput), vk::kind_work));
  if (csv) out.push_back(vk::kind_path(std::string(vk::kCsvDefaultName), vk::kind_jobs));
  return out;
}

// A command that failed before it wrote its files: the earlier files of
// their names removed, each said.
void remove_earlier(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (const std::string said = earlier_removed(path); !said.empty())
      std::printf("veskaro-road: %s, since this run did not write it\n", said.c_str());
}

// A command that fails before its checks ran: its message, then the
// earlier files of the names it would have written removed.
int failed_before_writing(const std::string& what, const std::vector<std::string>& outputs) {
  const int status = fail(what);
  remove_earlier(outputs);
  return status;
}

// The last steps a run may add: the summary report, then the export.  A
// report already written from checks the command ran comes as `written`.
int after_steps(bool report, bool csv, const std::string* written = nullptr) {
  int status = 0;
  // An export asked for and not written must not leave an earlier one to
  // look like this run's.
  const std::string csv_path = vk::kind_path(std::string(vk::kCsvDefaultName), vk::kind_jobs);
  const auto csv_not_written = [&](std::string text) {
    std::error_code ec;
    if (csv && !csv_path.empty() && fs::remove(csv_path, ec))
      text += "; the earlier " + vk::absolute_path(csv_path) + " was removed";
    return fail(text);
  };
  if (report) {
    const std::string html = written ? *written : vk::htmreport(false);
    if (html.empty()) {
      // An earlier report must not look like the result of this run.
      const std::string old = vk::kind_path(std::string(vk::kSummaryReportOutput), vk::kind_work);
      std::error_code ec;
      std::string text = "the summary report was not written";
      if (!old.empty() && fs::remove(old, ec)) text += "; the earlier " + vk::absolute_path(old) + " was removed";
      if (csv) text += "; tovra.csv was not written";
      return csv_not_written(text);
    }
    std::printf("veskaro-road: summary report written to %s\n", vk::absolute_path(html).c_str());
    if (!vk::summary_report_lacks().empty())
      status = fail("the summary report lacks values it was asked for (see the message)");
  }
  if (csv) {
    // After the design checks case 15 holds the last check's envelope
    // (crack control's, a serviceability one): the export's table sets
    // moments and shears beside the bending and shear capacities, so it
    // takes the envelope of the bending and shear checks, whose reports
    // show the same values.
    if ((report || written != nullptr) && !vk::form_check_envelope(vk::DesignCheck::shear))
      return csv_not_written("tovra.csv was not written: the bending and shear checks' envelope could not be formed");
    if (csv_path.empty() || !vk::write_csv_file(csv_path)) return csv_not_written("tovra.csv was not written");
    std::printf("veskaro-road: case 15 exported to %s\n", vk::absolute_path(csv_path).c_str());
  }
  return status;
}

int road_in(CommandDirectory& held, int k, const EnvelopeAsk& ask, bool report, bool export_csv) {
  // Only a road that runs the design checks (--report) is watched.
  std::optional<WorkFileWatch> watch;
  if (report) watch.emplace();
  const std::string csv = vk::kind_path("report.csv", vk::kind_jobs);
  // An earlier report.csv must not look like the result of this run.
  // So must the files of its further steps, should it fail before them.
  std::vector<std::string> further;
  if (report || export_csv) further = design_outputs(report, export_csv);
  if (!report && export_csv) further = {further.back()};
  const auto failed = [&](const std::string& what) {
    std::string text = what;
    if (const std::string said = earlier_removed(csv); !said.empty()) text += "; " + said;
    return failed_before_writing(text, further);
  };
  if (!vk::baslod(0, 0)) return failed("the work file could not be read");
  if (const std::string why = unanalysable_range(); !why.empty()) return failed(why);
  if (const std::string why = without_results(k, ask); !why.empty()) return failed(why + "; nothing was written");
  // The envelopes are analysed under their own analysis type, which the job
  // keeps.
  if (ask.given && !vk::setanalysisflag(k == 16 ? 1 : 0))
    return failed("the analysis type could not be saved in the work file");
  if (!vk::results_selection_ok(k))
    return failed("case " + std::to_string(k) + " (" + std::string(vk::result_title(k).rtrim()) +
                  ") cannot be shown for this job: " + excluding_setting(k));
  if (const std::string why = not_offered(k, ask); !why.empty()) return failed(why + "; nothing was written");
  if (!vk::analysis_road(vk::program_road_steps())) return failed("the analysis stopped; nothing was written");
  // The loadings the last deck held (each vehicle's further positions
  // included); the model built again after the run counts its fixed ones.
  const int loadings = vk::deck_loading_order().empty() ? vk::qvdatas.loading_count
                                                        : static_cast<int>(vk::deck_loading_order().size());
  std::printf("veskaro-road: analysed %s: %d nodes, %d members, %d loadings per run",
              vk::absolute_path(vk::listing_path()).c_str(), vk::qvdatas.node_count, vk::qvdatas.member_count,
              loadings);
  if (vk::veslop.multifill_flag == 1) std::printf(", %d fill depths", vk::veslop_stores.fill_count);
  if (std::abs(vk::vesint.design_type) == 4) std::printf(", 3 passes each");
  std::printf(", %s limit state\n", vk::vesint.serviceability == 1 ? "serviceability" : "ultimate");
  if (ask.given && !form_envelope(k, ask)) return failed("the envelope was not formed; nothing was written");
  // The construction command shows, and saves, the stage envelope in case
  // 15; the pressure command case 14.  Each names its choice on the extra
  // line.
  vk::Ftext<40> extra;
  int shown = k;
  if (k == 8) {
    if (!form_stage_envelope(ask, extra)) return failed("the stage envelope was not formed; nothing was written");
    shown = vk::envelope_case;
  }
  if (k == 14) {
    vk::selecthori_row(ask.pressure, extra);
    std::printf("veskaro-road: pressure profile: %s\n", std::string(extra.rtrim()).c_str());
  }
  const vk::Replaced written = vk::replace_file(csv, [&](std::ostream& out) {
    vk::savereportdata(out, shown, vk::result_title(k), extra, csv, 1);
    return true;
  });
  if (!written) return failed("cannot write " + vk::absolute_path(csv) + ": " + written.reason);
  std::printf("veskaro-road: case %d (%s) written to %s\n", k, std::string(vk::result_title(k).rtrim()).c_str(),
              vk::absolute_path(csv).c_str());
  const int status = after_steps(report, export_csv);
  if (!report) return with_faults(status);
  ChecksDone done;
  done.take(vk::last_designall());
  // A failed command's changes to the work file are undone before they
  // would be said.
  held.settle(with_faults(done.ran ? checks_status(status, done) : status));
  watch->say();
  // The report's checks did not run (its value list is missing): nothing
  // to say of them.
  return with_faults(done.ran ? checks_verdict(status, done) : status);
}

// The report file a check's line names: its path when this run wrote it,
// else that there is none (a file of that name left by an earlier run is
// removed, and the path would present it as this run's).
std::string report_named(const std::string& file, bool written) {
  if (!written) return "no report file written";
  return vk::absolute_path(vk::kind_path(file, vk::kind_work));
}

// One line per design check of a design-all run: how it ended and its
// report file.
void say_checks(const vk::DesignAllResult& r, ChecksDone& done) {
  for (int k = 1; k <= vk::design_all_steps; ++k) {
    const char* how = "its sections reported";
    if (r.ends[k - 1] == vk::CheckEnd::no_sections) how = "no design sections";
    if (r.ends[k - 1] == vk::CheckEnd::ended) how = "ended early (see the messages)";
    if (r.ends[k - 1] != vk::CheckEnd::ended && !r.findings[k - 1].report_written)
      how = "its report was not written (see the messages)";
    std::printf("veskaro-road: %s: %s (%s limit state); %s\n", vk::design_all_step_name(k).c_str(), how,
                r.serviceability[k - 1] == 1 ? "serviceability" : "ultimate",
                report_named(vk::design_all_report_file(k), r.findings[k - 1].report_written).c_str());
  }
  done.take(r);
}

int road(const fs::path& dir, int k, const EnvelopeAsk& ask, bool report, bool export_csv) {
  CommandDirectory held(dir);
  if (!held.refusal().empty()) return fail(held.refusal());
  return held.settle(road_in(held, k, ask, report, export_csv));
}

// Every design check in turn, as design-all runs them.
int design_all_in(CommandDirectory& held, bool report, bool csv) {
  WorkFileWatch watch;
  if (!vk::baslod(0, 0))
    return with_faults(failed_before_writing("the work file could not be read", design_outputs(report, csv)));
  if (const std::string why = unanalysable_range(); !why.empty())
    return with_faults(failed_before_writing(why, design_outputs(report, csv)));
  ChecksDone done;
  const auto checked = [&](const vk::DesignAllResult& r) { say_checks(r, done); };
  // With --report the checks run once, for their report files and the
  // summary report alike.
  std::string html;
  if (report)
    html = vk::designall_with_report(checked);
  else
    checked(vk::designall(1));
  const int after = after_steps(report, csv, &html);
  held.settle(with_faults(checks_status(after, done)));
  watch.say();
  return with_faults(checks_verdict(after, done));
}

// A command ended by a panel that only a person could answer (a vehicle
// file missing, met by a check's road) wrote none of its files: no earlier
// file of their names may stand for this run's.
template <class Command>
int removing_earlier_when_ended(const std::vector<std::string>& outputs, Command command) {
  try {
    return command();
  } catch (const vk::NeedsPerson&) {
    remove_earlier(outputs);
    throw;
  }
}

int design_all(const fs::path& dir, bool report, bool csv) {
  CommandDirectory held(dir);
  if (!held.refusal().empty()) return fail(held.refusal());
  return removing_earlier_when_ended(design_outputs(report, csv),
                                     [&] { return held.settle(design_all_in(held, report, csv)); });
}

// Every design section's bars, by node and face.
std::vector<float> design_bars() {
  std::vector<float> bars;
  for (int node = 1; node <= 200; ++node)
    for (int face = 1; face <= 2; ++face) {
      bars.push_back(static_cast<float>(vk::vesint.bar_count(face, node)));
      bars.push_back(vk::vesint.bar_diameter(face, node));
    }
  return bars;
}

// One check, its automatic design and Exit, as the follow-up menu runs
// them; then the whole design's verdict: every design check run at once on
// the bars chosen, as --design runs them, whose closing line and exit
// status are the command's.
int automatic_design_in(CommandDirectory& held, const std::string& which) {
  WorkFileWatch watch;
  // Its check's report, then every check's as --design writes them.
  if (!vk::baslod(0, 0))
    return with_faults(failed_before_writing("the work file could not be read", design_outputs(false, false)));
  if (const std::string why = unanalysable_range(); !why.empty())
    return with_faults(failed_before_writing(why, design_outputs(false, false)));
  vk::CheckEnd end = vk::CheckEnd::ended;
  std::string file;
  // A critical section stands an effective depth from its support face,
  // and a larger bar lessens the depth: the model then places that node
  // nearer the corner, where the moment the bars were chosen for may have
  // grown (a railway crown's leg, 64 N10 chosen at -249.8 kNm on 140.5 mm,
  // stood on 140 mm at -250.2 kNm against 249.9).  The check and its
  // automatic design run again on the model the bars chosen make, until a
  // run changes no bars; its findings are the command's.
  constexpr int kAutoRuns = 5;
  for (int run = 1;; ++run) {
    const std::vector<float> before = design_bars();
    vk::start_sheet_findings();
    vk::start_bar_shortfalls();
    if (which == "bending") {
      const vk::DesignOutcome out = vk::design_auto_bars(vk::program_road_steps());
      end = !out.drawn ? vk::CheckEnd::ended : out.sections > 0 ? vk::CheckEnd::reported : vk::CheckEnd::no_sections;
      file = vk::bending_report_name;
    } else if (which == "fatigue") {
      end = vk::fatigue_auto_bars();
      file = "Fatigue-Report.txt";
    } else {
      end = vk::crack_control_auto_bars();
      file = "Crack-Control-Report.txt";
    }
    if (end != vk::CheckEnd::reported || !vk::command_faults().empty() || design_bars() == before ||
        run == kAutoRuns)
      break;
  }
  const vk::SheetFindings findings = vk::sheet_findings();
  const std::vector<std::string> shortfalls = vk::bar_shortfalls();
  const char* how = end == vk::CheckEnd::reported      ? "its bars chosen and its sections reported"
                    : end == vk::CheckEnd::no_sections ? "no design sections"
                                                       : "ended early (see the messages)";
  std::printf("veskaro-road: %s: %s (%s limit state); %s\n", which.c_str(), how,
              vk::vesint.serviceability == 1 ? "serviceability" : "ultimate",
              report_named(file, findings.report_written).c_str());
  for (const std::string& line : shortfalls) std::printf("veskaro-road: %s: %s\n", which.c_str(), line.c_str());
  // A failed command's changes to the work file are undone before they
  // would be said; its report not written fails it too: no record of the
  // design stands.
  const bool failed = end != vk::CheckEnd::reported || !vk::command_faults().empty() || !findings.report_written;
  if (failed) held.settle(1);
  for (const std::string& line : vk::failure_lines(which, findings)) std::printf("veskaro-road: %s\n", line.c_str());
  if (failed) {
    if (end == vk::CheckEnd::reported && !findings.report_written)
      std::printf("veskaro-road: the %s report was not written: the design is not shown to pass\n", which.c_str());
    // No earlier report stands for this run's: the check's own, unless it
    // wrote it, and the other checks', which it never reached.
    std::vector<std::string> earlier = design_outputs(false, false);
    if (findings.report_written)
      std::erase(earlier, vk::kind_path(file, vk::kind_work));
    remove_earlier(earlier);
    watch.say();
    return 1;
  }
  std::printf("veskaro-road: %s: %zu section%s fail%s its own check; the whole design, as --design checks it at "
              "once with the bars chosen:\n",
              which.c_str(), findings.failures.size(), findings.failures.size() == 1 ? "" : "s",
              findings.failures.size() == 1 ? "s" : "");
  ChecksDone done;
  const vk::DesignVerdict verdict = vk::whole_design_verdict();
  say_checks(verdict.result, done);
  watch.say();
  int status = checks_verdict(0, done);
  // (The faces named above fail their check; said again should the checks
  // not find it.)
  if (status == 0 && !verdict.passes) {
    std::printf("veskaro-road: the automatic design could not give every face bars that pass (see above): the "
                "design is not shown to pass\n");
    status = 3;
  }
  return with_faults(status);
}

int automatic_design(const fs::path& dir, const std::string& which) {
  CommandDirectory held(dir);
  if (!held.refusal().empty()) return fail(held.refusal());
  return removing_earlier_when_ended(design_outputs(false, false),
                                     [&] { return held.settle(automatic_design_in(held, which)); });
}

// envdescout (2) with the save dialog cancelled: the descriptions file is
// left in the working directory.
int descriptions_file(const fs::path& dir) {
  CommandDirectory held(dir);
  if (!held.refusal().empty()) return fail(held.refusal());
  const std::string path = vk::kind_path("envelope-descriptions.txt", vk::kind_work);
  if (!vk::baslod(0, 0)) return failed_before_writing("the work file could not be read", {path});
  vk::set_run_date();
  if (!vk::envdescout(2)) return fail("cannot write " + vk::absolute_path(path));
  std::printf("veskaro-road: envelope descriptions written to %s\n", vk::absolute_path(path).c_str());
  // Written from selections a damaged installation file left empty: not
  // done as asked, as every other command says of it.
  return with_faults(0);
}


// ---- the job commands ---------------------------------------------------------------------------

// One job command of the command line and its argument.
struct JobStep {
  std::string option;
  std::string value;
};

// The dialogs of the menu's job commands, answered as the command line
// says (each answer taken once); everything else as the headless port.
class CommandLineUi : public vk::HeadlessUi {
 public:
  std::optional<std::string> file;  // the file dialog's choice
  int recent = 0;                   // the recent-job list's item
  int project = -1;                 // the project type of a new job
  bool replace = false;             // "Replace it?" answered Yes (--replace)

  bool file_dialog(vk::FileDialogCall& call) override {
    if (!file) return vk::HeadlessUi::file_dialog(call);
    call.name = *file;
    file.reset();
    return true;
  }
  int pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) override {
    if (recent == 0) return vk::HeadlessUi::pop_menu(ids, captions, side);
    const int a = recent;
    recent = 0;
    return a;
  }
  bool yes_no(std::string_view caption, std::string_view text, bool default_yes) override {
    if (replace && caption == "Save As") {
      log.push_back("QUESTION " + std::string(caption) + ": " + std::string(text) + " [Yes, --replace]");
      return true;
    }
    return vk::HeadlessUi::yes_no(caption, text, default_yes);
  }
  int panel(vk::PanelCall& call) override {
    if (project < 0 || call.title != "Creating a new job") return vk::HeadlessUi::panel(call);
    // Rows 2-4: highway, single line rail, multi-line rail.
    for (int k = 0; k < 3; ++k) call.values[static_cast<std::size_t>(1 + k)].assign(k == project ? 1 : 0, '1');
    project = -1;
    // Its OK (the panel's last row is the answer to Escape).
    const auto ok = std::find_if(call.prompts.begin(), call.prompts.end(),
                                 [](const std::string& p) { return vk::rtrim(p) == "OK"; });
    return ok == call.prompts.end() ? call.n : static_cast<int>(ok - call.prompts.begin()) + 1;
  }
};

int project_type(const std::string& name) {
  return name == "highway" ? 0 : name == "single-rail" ? 1 : name == "multi-rail" ? 2 : -1;
}

// A file named on the command line as the dialogs take it: a relative
// name from the job directory, where they start.
std::string in_job_directory(const std::string& file) {
  if (fs::path(file).is_absolute()) return file;
  return vk::absolute_path(vk::kind_path(file, vk::kind_jobs));
}

void print_about() {
  for (const std::string& row : vk::about_rows()) std::printf("%s\n", row.c_str());
}

// The file Save As writes for the name given: the command adds ".VES" to
// a name that ends otherwise, unless it names the work file.
std::string save_target(const std::string& named) {
  if (named.ends_with(".VES") || named.ends_with(".ves")) return named;
  if (vk::same_file(named, vk::kind_path("veskaro.dat", vk::kind_work))) return named;
  return named + ".VES";
}

int job_commands_in(const fs::path& dir, const std::vector<JobStep>& steps, bool replace, bool& saved_unlisted);

// The job commands, then (when all were done) `then`, the analysis options
// after them, all while the job's directory is held.
int job_commands(const fs::path& dir, const std::vector<JobStep>& steps, bool replace,
                 const std::function<int()>& then) {
  std::error_code ec;
  fs::current_path(dir, ec);
  if (ec) return fail("cannot enter " + dir.string() + ": " + ec.message());
  vk::file_kinds().reset();
  vk::file_kinds().load();
  const std::string work_dir = vk::absolute_path(vk::kind_path(".", vk::kind_work));
  const vk::DirectoryLock lock(work_dir);
  if (const std::string why = lock_refusal(lock, work_dir, "command"); !why.empty())
    return fail(why + "; nothing was done");
  // A command line that fails leaves the work file as it found it; but a
  // job saved stands, though its recent-job list was not written.
  WorkFileKept kept;
  bool saved_unlisted = false;
  int status = job_commands_in(dir, steps, replace, saved_unlisted);
  if (status == 0) status = then();
  return saved_unlisted ? status : kept.settle(status);
}

int job_commands_in(const fs::path& dir, const std::vector<JobStep>& steps, bool replace, bool& saved_unlisted) {
  CommandLineUi port;
  port.echo = true;
  struct Installed {
    explicit Installed(vk::UiPort* p) : previous(vk::set_ui(p)) {}
    ~Installed() { vk::set_ui(previous); }
    vk::UiPort* previous;
  } installed(&port);
  bool job_held = false;
  // The commands that save work on the job in memory: the work file's,
  // read and shown as the window's Reload shows it before any command
  // (the run date set, the model built, its critical locations' nodes
  // made design sections), so that a save writes the job the window's
  // would, and the job file is the one its next open and save give again.
  const auto hold_job = [&] {
    if (!job_held) {
      job_held = vk::baslod(0, 0);
      if (job_held) vk::startveskaro();
    }
    return job_held;
  };
  for (const JobStep& step : steps) {
    const std::size_t said = port.log.size();
    const std::size_t faults = vk::command_faults().size();
    bool done = true;
    std::string failed;
    if (step.option == "--version") {
      print_about();
      continue;
    }
    // Without the system file no job file can be found where it goes: a
    // job would be made from, or saved into, the start-in directory.
    if (!vk::file_kinds().system_file_ok())
      return fail(step.option + ": VESKARO.SYS in " + dir.string() +
                  " is missing or cannot be used (see the message); nothing was done");
    if (step.option == "--new") {
      port.project = project_type(step.value);
      // The identification accepted as it stands saves the new job.
      done = vk::resetveskaroraw();
      if (vk::command_faults().size() > faults)
        return fail(step.option + ": a damaged installation file was met: " + vk::command_faults()[faults]);
      // A work file that cannot be written is said by the save itself.
      done = done && vk::baslodsave();
      if (done) vk::startveskaro();
      failed = "no new job was made";
    } else if (step.option == "--open") {
      port.file = in_job_directory(step.value);
      const bool work = vk::same_file(*port.file, vk::kind_path("veskaro.dat", vk::kind_work));
      done = vk::getnewveskarofile(1);
      failed = vk::shown_name(step.value) + (work ? " is the work file itself: there is nothing to open" : " was not opened");
    } else if (step.option == "--open-recent") {
      const auto n = vk::fio::parse_int(step.value);
      port.recent = n && *n > 0 ? *n : -1;
      done = n && vk::getnewveskarofile(2);
      // A job the list holds whose file is gone or cannot be read is
      // named as such: "there is no recent job 1" with one listed would
      // contradict the list.
      const std::vector<std::string> listed = vk::recent_jobs();
      failed = n && *n >= 1 && *n <= static_cast<int>(listed.size())
                   ? "recent job " + step.value + " (\"" + std::string(vk::rtrim(listed[static_cast<std::size_t>(*n - 1)])) +
                         "\") was not opened"
                   : "there is no recent job " + step.value + " (" + std::to_string(listed.size()) + " listed)";
    } else if (step.option == "--save") {
      done = hold_job() && !vk::untitled_job(vk::zelkgenstr.job_path.view()) && vk::saveveskarofile(0);
      failed = job_held && vk::untitled_job(vk::zelkgenstr.job_path.view())
                   ? "the job is untitled: give it a name with --save-as"
                   : "the job was not saved";
    } else {  // --save-as
      // The save dialog adds its default extension to a name typed
      // without one.
      std::string typed = step.value;
      // A name that names no file is refused before the dialog's
      // extension would make one of it (".ves" of nothing).
      if (const std::string why = vk::names_no_job_file(typed); !why.empty())
        return fail(step.option + ": \"" + vk::shown_name(typed) + "\" names no job file: " + why +
                    "; nothing was saved");
      if (fs::path(typed).filename().string().find('.') == std::string::npos) typed += ".ves";
      const std::string named = in_job_directory(typed);
      const std::string target = save_target(named);
      // The dialog asks before it replaces a file; the command line
      // answers only with --replace.  The work file is the job's own.
      std::error_code exists_ec;
      if (!replace && fs::exists(fs::symlink_status(target, exists_ec)) &&
          !vk::same_file(target, vk::kind_path("veskaro.dat", vk::kind_work)))
        return fail(step.option + ": " + target + " already exists; nothing was saved.  Add --replace to replace it.");
      port.file = named;
      port.replace = replace;
      done = hold_job() && vk::saveveskarofile(1);
      port.replace = false;
      failed = "the job was not saved as " + vk::shown_name(step.value);
    }
    if (!done) return fail(step.option + ": " + failed + (port.log.size() > said ? " (see the message)" : ""));
    // A damaged installation file met on the way (the envelope defaults of
    // a new job, the preselection files of a job read): not done as asked.
    if (vk::command_faults().size() > faults)
      return fail(step.option + ": a damaged installation file was met: " + vk::command_faults()[faults]);
    job_held = true;
    const std::string path(vk::zelkgenstr.job_path.rtrim());
    std::printf("veskaro-road: %s: job %s, shown as \"%s\"\n", step.option.c_str(), path.c_str(),
                vk::job_file_base(path).c_str());
    // The job was saved, but the list of jobs last used does not name it:
    // the command did not all it was asked.
    if ((step.option == "--save" || step.option == "--save-as") && !vk::recent_list_fault().empty()) {
      saved_unlisted = true;
      return fail(step.option + ": the job was saved as " + path + ", but the recent-job list was not: " +
                  vk::recent_list_fault());
    }
  }
  return 0;
}

}  // namespace

namespace {
int analysis_main(int argc, char** argv);

int road_main(int argc, char** argv) {
  vk::headless_ui().echo = true;
  vk::install_program_hooks();
  vk::install_picture_hooks();
  vk::install_summary_report_steps();
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return help();
  if (argc == 2 && std::string(argv[1]) == "--version") {
    print_about();
    return 0;
  }
  // A directory named by nothing is no directory: it cannot be made
  // absolute, and no job lies there.
  if (argc >= 2 && argv[1][0] == '\0') return usage("DIR is empty: name the installation's directory");
  // The job commands after DIR come out of the arguments, in their order;
  // the analysis options left run after them.
  std::vector<JobStep> steps;
  bool replace = false;
  if (argc >= 3 && argv[1][0] != '-') {
    int kept = 2;
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--replace") {
        replace = true;
        continue;
      }
      const bool with_value = a == "--new" || a == "--open" || a == "--open-recent" || a == "--save-as";
      if (with_value) {
        if (i + 1 >= argc) return usage(a + " needs " + (a == "--new" ? "a project type" : a == "--open-recent" ? "a number" : "a file"));
        if (a == "--new" && project_type(argv[i + 1]) < 0)
          return usage("--new takes highway, single-rail or multi-rail, not \"" + std::string(argv[i + 1]) + "\"");
        if (a == "--open-recent" && !vk::fio::parse_int(argv[i + 1]))
          return usage("--open-recent needs a number, not \"" + std::string(argv[i + 1]) + "\"");
        steps.push_back({a, argv[i + 1]});
        ++i;
      } else if (a == "--save" || a == "--version") {
        steps.push_back({a, {}});
      } else {
        argv[kept++] = argv[i];
      }
    }
    argc = kept;
    if (replace && std::none_of(steps.begin(), steps.end(), [](const JobStep& s) { return s.option == "--save-as"; }))
      return usage("--replace goes with --save-as (or --setup)");
  }
  if (steps.empty()) return analysis_main(argc, argv);
  const fs::path start = fs::current_path();
  // The analysis options run after the job commands, within the same
  // hold of the job's directory.
  return job_commands(fs::absolute(argv[1]).lexically_normal(), steps, replace, [&] {
    if (argc == 2) return 0;
    // The analysis options take DIR as it was given.
    fs::current_path(start);
    vk::file_kinds().reset();
    return analysis_main(argc, argv);
  });
}

// The analysis options of a command line (the job commands taken out).
int analysis_main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--setup") {
    std::string type = "highway";
    fs::path data = VK_DATA_DIR;
    bool replace = false;
    if (argv[2][0] == '\0') return usage("--setup needs a directory, not \"\"");
    // Each setting once: given twice, only its last would be laid out.
    bool typed = false, data_given = false;
    for (int i = 3; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "highway" || a == "railway") {
        if (typed) return usage("the project type is given twice (" + type + ", " + a + ")");
        typed = true;
        type = a;
      } else if (a == "--data") {
        if (i + 1 >= argc) return usage("--data needs a directory");
        if (data_given) return usage("--data is given twice");
        data_given = true;
        data = argv[++i];
      } else if (a == "--replace") {
        replace = true;
      } else {
        return usage("unknown argument " + a);
      }
    }
    // DIR named with a slash at its end is the directory itself.
    fs::path dir = fs::absolute(argv[2]).lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path() && dir != dir.root_path()) dir = dir.parent_path();
    return setup(dir, type, fs::absolute(data).lexically_normal(), replace);
  }
  // --report and --csv anywhere after DIR add their steps to the run.
  int twice = 0;
  const auto take_flag = [&](const char* flag) {
    bool taken = false;
    for (int i = 2; i < argc;) {
      if (std::string(argv[i]) != flag) {
        ++i;
        continue;
      }
      if (taken) ++twice;
      taken = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
    }
    return taken;
  };
  const bool report = take_flag("--report");
  if (twice > 0) return usage("--report is given twice");
  const bool csv = take_flag("--csv");
  if (twice > 0) return usage("--csv is given twice");
  if (argc >= 2 && argv[1][0] != '-') {
    int k = 1;
    EnvelopeAsk ask;
    bool descriptions = false;
    bool design = false;
    std::string auto_bars;
    // An option given twice would leave only its last value: refused.
    std::vector<std::string> given;
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (a.starts_with("--")) {
        if (std::find(given.begin(), given.end(), a) != given.end()) return usage(a + " is given twice");
        given.push_back(a);
      }
      // An option whose value is missing is named as such, not as unknown.
      if (i + 1 >= argc) {
        if (a == "--case" || a == "--stage" || a == "--pressure") return usage(a + " needs a number");
        if (a == "--envelope") return usage("--envelope needs a number or all");
        if (a == "--auto-bars") return usage("--auto-bars needs bending, fatigue or crack-control");
        if (a == "--stage-factors") return usage("--stage-factors needs six factors from 0 to 1000 separated by commas");
      }
      if (a == "--envelope-descriptions") {
        descriptions = true;
      } else if (a == "--design") {
        design = true;
      } else if (a == "--auto-bars" && i + 1 < argc) {
        auto_bars = argv[++i];
        if (auto_bars != "bending" && auto_bars != "fatigue" && auto_bars != "crack-control")
          return usage("--auto-bars takes bending, fatigue or crack-control, not \"" + auto_bars + "\"");
      } else if (a == "--stage-factors" && i + 1 < argc) {
        const std::string v = argv[++i];
        int count = 0;
        std::size_t from = 0;
        for (;;) {
          const std::size_t comma = v.find(',', from);
          const auto f = parse_factor(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
          if (!f || !std::isfinite(*f) || *f < 0.0 || *f > 1000.0 || count == 6)
            return usage("--stage-factors takes six factors from 0 to 1000 separated by commas, not \"" + v + "\"");
          ask.typed(++count) = static_cast<float>(*f);
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
        if (count != 6)
          return usage("--stage-factors takes six factors from 0 to 1000 separated by commas, not \"" + v + "\"");
        ask.factors_typed = true;
      } else if ((a == "--stage" || a == "--pressure") && i + 1 < argc) {
        const std::string v = argv[++i];
        const auto n = vk::fio::parse_int(v);
        if (!n) return usage(a + " needs a number, not \"" + v + "\"");
        (a == "--stage" ? ask.stage : ask.pressure) = *n;
        (a == "--stage" ? ask.stage_given : ask.pressure_given) = true;
      } else if ((a == "--case" || a == "--envelope") && i + 1 < argc) {
        const std::string v = argv[++i];
        if (a == "--envelope" && v == "all") {
          ask.given = true;
          ask.number = 0;
          continue;
        }
        const auto n = vk::fio::parse_int(v);
        if (!n) return usage(a + " needs a number" + (a == "--envelope" ? " or all" : "") + ", not \"" + v + "\"");
        if (a == "--case")
          k = *n;
        else {
          ask.given = true;
          ask.number = *n;
          ask.by_number = true;
        }
      } else {
        return usage("unknown argument " + a);
      }
    }
    if (design) {
      if (argc != 3) return usage("--design takes no other option");
      return design_all(fs::absolute(argv[1]).lexically_normal(), report, csv);
    }
    if (!auto_bars.empty()) {
      if (argc != 4 || report || csv) return usage("--auto-bars takes no other option");
      return automatic_design(fs::absolute(argv[1]).lexically_normal(), auto_bars);
    }
    // A number given is kept to its case whatever it is: 0 too would
    // otherwise pass unseen as "not given".
    if (ask.stage_given && k != 8) return usage("--stage goes with --case 8");
    if (ask.factors_typed && !ask.stage_given) return usage("--stage-factors goes with --stage");
    if (ask.pressure_given && k != 14) return usage("--pressure goes with --case 14");
    if (descriptions) {
      if (argc != 3 || report || csv) return usage("--envelope-descriptions takes no other option");
      return descriptions_file(fs::absolute(argv[1]).lexically_normal());
    }
    if (k == 15 || k == 16) {
      if (!ask.given) return usage("case " + std::to_string(k) + " needs --envelope N or --envelope all");
      const int top = k == 15 ? 70 : 30;
      if (ask.by_number && (ask.number < 1 || ask.number > top))
        return usage("case " + std::to_string(k) + " has envelopes 1 to " + std::to_string(top) + ", not " +
                     std::to_string(ask.number));
    } else if (ask.given) {
      return usage("--envelope goes with --case 15 or 16");
    } else if (k == 8 && (ask.stage < 1 || ask.stage > 6)) {
      return usage(!ask.stage_given ? "case 8 needs --stage U, the construction stage to show (1-6)"
                                  : "--stage takes a construction stage 1 to 6, not " + std::to_string(ask.stage));
    } else if (k == 14 && (ask.pressure < 1 || ask.pressure > 23)) {
      return usage(!ask.pressure_given ? "case 14 needs --pressure R, the row of the pressure chooser to show"
                                     : "--pressure takes a row of the pressure chooser, 1 to 23, not " +
                                           std::to_string(ask.pressure));
    } else if (k != 8 && k != 14 && !case_offered(k)) {
      return usage("there is no local load case " + std::to_string(k) + "; --help lists them");
    }
    return road(fs::absolute(argv[1]).lexically_normal(), k, ask, report, csv);
  }
  return usage();
}
}  // namespace

// A panel that only a person could answer ends the run with its message.
int main(int argc, char** argv) {
  try {
    return road_main(argc, argv);
  } catch (const vk::NeedsPerson& e) {
    std::fprintf(stderr, "veskaro-road: %s\n", e.what());
    return 1;
  }
}
