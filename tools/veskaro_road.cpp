// veskaro-road: the Results command's road, without dialogs.
//
//   veskaro-road --setup DIR [highway|railway] [--data DATA]
//       lays DIR out as the start-in directory of an installation from the
//       installation data (VESKARO.SYS and the directories it names, PARAMS,
//       the envelope and design-data files) and makes the default design
//       data of the project type the work file, as a new job does;
//   veskaro-road DIR [--case K]
//       runs the analysis road on the work file there, as the Results
//       command does: every pass of a combined design and every fill depth
//       of a multiple-fill job, each time building the frame model, writing
//       the deck VESKTEMP.ZEL, running the engine and reading the listing
//       back; then writes report.csv (every result point) of local load
//       case K (1-13 or 17-25; default 1, dead load) into the user's job
//       directory.
//
// Exit codes: 0 analysed and report.csv written; 1 a step failed (the
// message says which); 2 bad command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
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

int usage() {
  std::fprintf(stderr,
               "usage: veskaro-road --setup DIR [highway|railway] [--data DATA]\n"
               "       veskaro-road DIR [--case K]   (K = 1-13 or 17-25)\n");
  return 2;
}

int setup(const fs::path& dir, const std::string& type, const fs::path& data) {
  std::error_code ec;
  if (!fs::is_directory(data)) return fail("installation data not found in " + data.string());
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
  const std::string from = vk::kind_path(templ, vk::kind_work);
  if (!fs::exists(from)) return fail("the default design data " + from + " is missing");
  if (!vk::copyfile(from, vk::kind_path("veskaro.dat", vk::kind_work)))
    return fail("cannot make the work file from " + from);
  std::printf("veskaro-road: %s laid out with the %s default job\n", dir.string().c_str(), type.c_str());
  return 0;
}

int road(const fs::path& dir, int k) {
  std::error_code ec;
  fs::current_path(dir, ec);
  if (ec) return fail("cannot enter " + dir.string() + ": " + ec.message());
  vk::file_kinds().reset();
  if (!vk::baslod(0, 0)) return fail("the work file could not be read");
  if (!vk::results_selection_ok(k)) return fail("case " + std::to_string(k) + " cannot be shown for this job");
  if (!vk::analysis_road(vk::program_road_steps())) return fail("the analysis stopped; nothing was written");
  std::printf("veskaro-road: analysed %s: %d nodes, %d members, %d loadings per run", vk::listing_path().c_str(),
              vk::qvdatas.node_count, vk::qvdatas.member_count, vk::qvdatas.loading_count);
  if (vk::veslop.multifill_flag == 1) std::printf(", %d fill depths", vk::veslop_stores.fill_count);
  if (std::abs(vk::vesint.design_type) == 4) std::printf(", 3 passes each");
  std::printf("\n");
  const std::string csv = vk::kind_path("report.csv", vk::kind_jobs);
  const vk::Replaced written = vk::replace_file(csv, [&](std::ostream& out) {
    vk::savereportdata(out, k, vk::result_title(k), vk::Ftext<40>(), csv, 1);
    return true;
  });
  if (!written) return fail("cannot write " + csv + ": " + written.reason);
  std::printf("veskaro-road: case %d (%s) written to %s\n", k, std::string(vk::result_title(k).rtrim()).c_str(),
              csv.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vk::headless_ui().echo = true;
  vk::install_program_hooks();
  if (argc >= 3 && std::string(argv[1]) == "--setup") {
    std::string type = "highway";
    fs::path data = VK_DATA_DIR;
    for (int i = 3; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "highway" || a == "railway")
        type = a;
      else if (a == "--data" && i + 1 < argc)
        data = argv[++i];
      else
        return usage();
    }
    return setup(fs::absolute(argv[2]), type, fs::absolute(data));
  }
  if ((argc == 2 || argc == 4) && argv[1][0] != '-') {
    int k = 1;
    if (argc == 4) {
      if (std::string(argv[2]) != "--case") return usage();
      const auto v = vk::fio::parse_int(argv[3]);
      // Cases 14 to 16 need the pressure chooser and the envelopes.
      if (!v || *v < 1 || *v > 25 || (*v >= 14 && *v <= 16)) return usage();
      k = *v;
    }
    return road(fs::absolute(argv[1]), k);
  }
  return usage();
}
