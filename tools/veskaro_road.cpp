// veskaro-road: the Results command's road, without dialogs.
//
//   veskaro-road --setup DIR [highway|railway] [--data DATA] [--replace]
//       lays DIR out as the start-in directory of an installation from the
//       installation data (VESKARO.SYS and the directories it names, PARAMS,
//       the envelope and design-data files) and makes the default design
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
//   veskaro-road --help
//       the usage and the local load cases with their titles.
//
// Exit codes: 0 analysed and report.csv written (or DIR laid out); 1 a
// step failed (the message says which); 2 bad command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "design/report/summary_report.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/program_hooks.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "shell/services.hpp"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& what) {
  std::fprintf(stderr, "veskaro-road: %s\n", what.c_str());
  return 1;
}

constexpr const char* usage_text =
    "usage: veskaro-road --setup DIR [highway|railway] [--data DATA] [--replace]\n"
    "       veskaro-road DIR [--case K] [--report]   (K = 1-13 or 17-25; default 1)\n"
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
    std::printf("  %2d  %s\n", k, title.empty() ? "(formed later: no results yet)" : title.c_str());
  }
  std::printf("Cases 14 to 16 need the pressure chooser and the envelopes, not built yet.\n"
              "Exit status: 0 done; 1 a step failed (the message says which); 2 bad command line.\n");
  return 0;
}

// The job setting that keeps case k from being shown, as a person would
// change it.
std::string excluding_setting(int k) {
  if (k == 3 || k == 6)
    return "the job's design standard (vesint.design_standard) is " + std::to_string(vk::vesint.design_standard) +
           "; the case needs 1 (AUSTROADS 1992)";
  if (k == 8) return "the job has no construction loading (vesrel.construction_layer_thickness is 0)";
  return "the job does not provide it";
}

// The work file a directory holds, as its system file names it (or in the
// directory itself without one); empty when there is none.
std::string existing_work_file(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  const fs::path here = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) return {};
  vk::headless_ui().echo = false;  // a directory without a system file is no fault here
  vk::file_kinds().reset();
  const std::string path = vk::kind_path("veskaro.dat", vk::kind_work);
  vk::headless_ui().echo = true;
  const std::string found = !path.empty() && fs::exists(path, ec) ? vk::absolute_path(path) : std::string();
  vk::file_kinds().reset();
  fs::current_path(here, ec);
  return found;
}

int setup(const fs::path& dir, const std::string& type, const fs::path& data, bool replace) {
  std::error_code ec;
  if (!fs::is_directory(data)) return fail("installation data not found in " + data.string());
  if (!replace) {
    const std::string work = existing_work_file(dir);
    if (!work.empty())
      return fail(dir.string() + " already holds a job (" + work +
                  "); nothing was changed.  Add --replace to lay it out afresh with the default job.");
  }
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
  fs::copy(data, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return fail("cannot copy the installation data into " + dir.string() + ": " + ec.message());
  fs::current_path(dir, ec);
  if (ec) return fail("cannot enter " + dir.string() + ": " + ec.message());
  vk::file_kinds().reset();
  vk::file_kinds().load();
  if (!vk::file_kinds().system_file_ok()) return fail("VESKARO.SYS in " + dir.string() + " could not be read");
  // The directories of the file kinds, as the system file names them.
  for (int kind = 1; kind <= 5; ++kind) {
    const std::string kdir = vk::kind_path(".", kind);
    fs::create_directories(fs::path(kdir), ec);
  }
  const std::string templ = type == "railway" ? "Default_Design_Data_Railway.def" : "Default_Design_Data_Highway.def";
  const std::string from = vk::absolute_path(vk::kind_path(templ, vk::kind_work));
  if (!fs::exists(from)) return fail("the default design data " + from + " is missing");
  if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work)))
    return fail("cannot make the work file from " + from);
  std::printf("veskaro-road: %s laid out with the %s default job\n", dir.string().c_str(), type.c_str());
  return 0;
}

int road(const fs::path& dir, int k, bool report) {
  std::error_code ec;
  fs::current_path(dir, ec);
  if (ec) return fail("cannot enter " + dir.string() + ": " + ec.message());
  vk::file_kinds().reset();
  // The whole command holds the engine's directory: a second run there
  // must not write the deck, remove the listing or report.csv of this one.
  const std::string engine_dir = vk::absolute_path(vk::kind_path(".", vk::kind_work));
  const vk::DirectoryLock lock(engine_dir);
  if (lock.refused())
    return fail("another analysis is running in " + engine_dir + "; this run was not started and changed nothing");
  const std::string csv = vk::kind_path("report.csv", vk::kind_jobs);
  // An earlier report.csv must not look like the result of this run.
  const auto failed = [&](const std::string& what) {
    std::string text = what;
    if (fs::remove(csv, ec)) text += "; the earlier " + vk::absolute_path(csv) + " was removed";
    return fail(text);
  };
  if (!vk::baslod(0, 0)) return failed("the work file could not be read");
  if (!vk::results_selection_ok(k))
    return failed("case " + std::to_string(k) + " (" + std::string(vk::result_title(k).rtrim()) +
                  ") cannot be shown for this job: " + excluding_setting(k));
  if (!vk::analysis_road(vk::program_road_steps())) return failed("the analysis stopped; nothing was written");
  std::printf("veskaro-road: analysed %s: %d nodes, %d members, %d loadings per run",
              vk::absolute_path(vk::listing_path()).c_str(), vk::qvdatas.node_count, vk::qvdatas.member_count,
              vk::qvdatas.loading_count);
  if (vk::veslop.multifill_flag == 1) std::printf(", %d fill depths", vk::veslop_stores.fill_count);
  if (std::abs(vk::vesint.design_type) == 4) std::printf(", 3 passes each");
  std::printf("\n");
  const vk::Replaced written = vk::replace_file(csv, [&](std::ostream& out) {
    vk::savereportdata(out, k, vk::result_title(k), vk::Ftext<40>(), csv, 1);
    return true;
  });
  if (!written) return failed("cannot write " + vk::absolute_path(csv) + ": " + written.reason);
  std::printf("veskaro-road: case %d (%s) written to %s\n", k, std::string(vk::result_title(k).rtrim()).c_str(),
              vk::absolute_path(csv).c_str());
  if (report) {
    const std::string html = vk::htmreport(false);
    if (html.empty()) return fail("the summary report was not written");
    std::printf("veskaro-road: summary report written to %s\n", vk::absolute_path(html).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vk::headless_ui().echo = true;
  vk::install_program_hooks();
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return help();
  if (argc >= 3 && std::string(argv[1]) == "--setup") {
    std::string type = "highway";
    fs::path data = VK_DATA_DIR;
    bool replace = false;
    for (int i = 3; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "highway" || a == "railway")
        type = a;
      else if (a == "--data" && i + 1 < argc)
        data = argv[++i];
      else if (a == "--replace")
        replace = true;
      else
        return usage("unknown argument " + a);
    }
    return setup(fs::absolute(argv[2]).lexically_normal(), type, fs::absolute(data).lexically_normal(), replace);
  }
  // --report anywhere after DIR adds the summary report to the road.
  bool report = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) != "--report") continue;
    report = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  if ((argc == 2 || argc == 4) && argv[1][0] != '-') {
    int k = 1;
    if (argc == 4) {
      if (std::string(argv[2]) != "--case") return usage("unknown argument " + std::string(argv[2]));
      const auto v = vk::fio::parse_int(argv[3]);
      if (!v) return usage(std::string("--case needs a number, not \"") + argv[3] + "\"");
      if (*v >= 14 && *v <= 16)
        return usage("case " + std::to_string(*v) +
                     " needs the pressure chooser and the envelopes, which are not built yet");
      if (!case_offered(*v))
        return usage("there is no local load case " + std::to_string(*v) + "; --help lists them");
      k = *v;
    }
    return road(fs::absolute(argv[1]).lexically_normal(), k, report);
  }
  return usage();
}
