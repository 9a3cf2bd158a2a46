// The program's own steps of the analysis road.
#include <filesystem>
#include <string>

#include "engine/zelk.hpp"
#include "job/files.hpp"
#include "job/impacts.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/leg_profiles.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "results/road.hpp"
#include "shell/messages.hpp"

namespace vk {

RoadSteps program_road_steps() {
  RoadSteps s;
  // Every read takes the job as the work file holds it; the run is dated
  // today, as the main screen dates a command it starts.
  s.baslod = [](int pass, int multifill) {
    if (!baslod(pass, multifill)) return false;
    set_run_date();
    return true;
  };
  // Each value within its range, and the unit they make one that can be
  // numbered without folding a member back over itself.
  s.check_job = [] {
    std::string bad = first_value_out_of_range();
    if (bad.empty()) bad = unit_shape_problem();
    return bad;
  };
  s.build_model = [] {
    // A node count the model cannot take is met by every road of a command
    // (a design run has a road a check): said once a command.
    if (const std::string problem = model_limits_problem(); !problem.empty()) {
      faultmessage("Frame model", problem);
      return false;
    }
    return setnum(vesint.unit_type) && setcam(vesint.unit_type) && setpro(vesint.unit_type);
  };
  s.dynamicprofile = [](float depth) {
    int cancel = 0;
    dynamicprofile(depth, cancel);
    return cancel == 0;
  };
  s.setzelk = [](float depth) { return setzelk(vesint.unit_type, depth); };
  s.loading_order = [] { return deck_loading_order(); };
  s.zelk = [] {
    EngineOutcome e;
    // Without PARAMS the engine would make an empty one and stop on a
    // deck of no name.
    const std::string params = kind_path("PARAMS", kind_work);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(params, ec)) {
      e.status = "PARAMS is missing from the working directory " + absolute_path(kind_path(".", kind_work));
      return e;
    }
    const ZelkOutcome out = zelk();
    e.normal = out.normal;
    // The run is over: the status bar names the job again (a stop's text
    // stays, it says why the run ended).
    if (out.normal) show_job_status();
    // The status text without its time stamp (" ---hh:mm:ss  --- "); a
    // stop text that is the status text itself is said once.
    std::string status = out.status;
    if (status.size() >= 18 && status.compare(0, 4, " ---") == 0 && status.compare(13, 5, " --- ") == 0)
      status.erase(0, 18);
    e.status = out.stop_text.empty() || status.find(out.stop_text) != std::string::npos
                   ? status
                   : status + "; " + out.stop_text;
    // The stop's own reason (a full disk, a file that cannot be opened).
    if (!out.normal && !out.reason.empty() && e.status.find(out.reason) == std::string::npos)
      e.status += "; " + out.reason;
    return e;
  };
  s.impact = [](float depth) {
    float factor = 0.0f;
    impacts(factor, 1, depth);
    return factor;
  };
  s.postdepths = [] {
    Profile11 levels;
    postdepths(levels);
    std::array<float, 12> out{};
    for (int i = 1; i <= 11; ++i) out[static_cast<std::size_t>(i)] = levels(i);
    return out;
  };
  return s;
}

}  // namespace vk
