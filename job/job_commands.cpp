#include "job/job_commands.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Copies the file onto the work file and reads it; when it cannot be read
// the work file gets its old bytes back, so a file that is not a job never
// costs the last one.
bool load_as_work_file(const std::string& from) {
  const std::string work = kind_path("veskaro.dat", kind_work);
  std::string before;
  const bool had = read_whole_file(work, before);
  if (!copyfile(from, work)) return false;
  if (baslod(0, 0)) return true;
  if (had) replace_file(work, before);
  else std::filesystem::remove(work);
  return false;
}

}  // namespace

bool resetveskaroraw() {
  vesint.rail_flag = 0;
  Ftext<45> prompt[7] = {"Select the Project Type",
                         "Highway",
                         "Single line rail",
                         "Multi-line rail",
                         "The Project Type is set for each new job and",
                         "cannot be changed after it is selected.",
                         "OK"};
  Ftext<45> value[7] = {"", "1", "", "", "", "", ""};
  Ftext<45> type[7] = {"35", "34", "34", "34", "7", "7", "12"};
  qvpgetinp(prompt, value, 7, type, 200, "Creating a new job");
  const int project = value[1].trimmed() == "1" ? 0 : value[2].trimmed() == "1" ? 1 : 2;

  const std::string templ =
      kind_path(project == 0 ? "Default_Design_Data_Highway.def" : "Default_Design_Data_Railway.def", kind_work);
  if (!exists(templ)) {
    errormessage("New job", "The default design data " + templ + " cannot be found.  The job is as it was.");
    return false;
  }
  vesint.rail_flag = project;
  if (!load_as_work_file(templ)) return false;
  if (project != 0) {
    vesrel.spread_factor_ultimate = vesrel.spread_factor;
    vesrel.spread_ultimate_second = 0.0f;
  }
  Ftext<11> today;
  setdate(today);
  zelkgenstr.run_date() = today.view();
  // The project type chosen, whatever the template holds.
  vesint.rail_flag = project;
  return true;
}

void getnewveskarofilev6(int mode, Ftext<255>& name, int& ok) {
  for (;;) {
    if (mode == 2) {
      ok = 1;
    } else {
      masfil.user_file.blank();
      get_input_file(name, "*.ves", ok, zelkgenstr.kind_dir(kind_jobs).view());
    }
    if (ok != 1 || name.is_blank()) {
      ok = 0;
      return;
    }
    const std::string path = host_path(name.rtrim());
    if (!exists(path)) {
      errormessage("Could not find file", name.view().substr(0, 80));
      if (mode == 2) {
        ok = 0;
        return;
      }
      continue;
    }
    const std::string work = kind_path("veskaro.dat", kind_work);
    std::error_code ec;
    if (std::filesystem::equivalent(path, work, ec)) {
      ok = 0;  // the work file itself: nothing to load
      return;
    }
    if (!load_as_work_file(path)) {
      ok = 0;
      return;
    }
    // The job is the file opened, not the path written inside it.
    zelkgenstr.job_path = absolute_path(path);
    baslodsave();
    startveskaro();
    ok = 1;
    return;
  }
}

int allpensblack() {
  static int memory = 2;  // Colour preselected the first time
  Ftext<45> prompt[3] = {"Black only", "Colour", "OK"};
  Ftext<45> value[3] = {memory == 1 ? "1" : "", memory == 1 ? "" : "1", ""};
  Ftext<45> type[3] = {"5", "5", "12"};
  qvpgetinp(prompt, value, 3, type, 200, "Select print colour");
  memory = value[0].trimmed() == "1" ? 1 : 2;
  return memory == 1 ? 1 : 0;
}

}  // namespace vk
