// The program's own steps of the analysis road.
#include "engine/zelk.hpp"
#include "job/impacts.hpp"
#include "job/workfile.hpp"
#include "model/leg_profiles.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "records/job.hpp"
#include "results/road.hpp"

namespace vk {

RoadSteps program_road_steps() {
  RoadSteps s;
  s.baslod = [](int pass, int multifill) { return baslod(pass, multifill); };
  s.build_model = [] { return setnum(vesint.unit_type) && setcam(vesint.unit_type) && setpro(vesint.unit_type); };
  s.dynamicprofile = [] {
    int cancel = 0;
    dynamicprofile(cancel);
    return cancel == 0;
  };
  s.setzelk = [] { return setzelk(vesint.unit_type); };
  s.zelk = [] {
    const ZelkOutcome out = zelk();
    EngineOutcome e;
    e.normal = out.normal;
    e.status = out.stop_text.empty() ? out.status : out.status + "; " + out.stop_text;
    // The stop's own reason (a full disk, a file that cannot be opened).
    if (!out.normal && !out.reason.empty()) e.status += "; " + out.reason;
    return e;
  };
  // The impact factor follows the fill depth held in the job records.
  s.impact = [](float depth) {
    const float saved = vesrel.fill_depth;
    vesrel.fill_depth = depth;
    float factor = 0.0f;
    impacts(factor, 1);
    vesrel.fill_depth = saved;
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
