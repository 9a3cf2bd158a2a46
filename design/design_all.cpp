#include "design/design_all.hpp"

#include "design/check_services.hpp"
#include "design/report/value_store.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// caption_key: the text key the step's envelope caption is posted under
// (none for shear and concrete-shear fatigue).
struct Step {
  const char* wait_text;
  const char* name;
  const char* file;
  const char* caption_key;
};
constexpr Step kSteps[design_all_steps] = {
    {"Processing design report", "bending", "Bending-Report.txt", "MVenv$"},
    {"Processing shear report", "shear", "Shear-Report.txt", nullptr},
    {"Processing crack width report", "crack width", "Crack-Width-Report.txt", "Cwenv$"},
    {"Processing reo stress report", "reinforcement stress", "Reo-Stress-Report.txt", "Reoenv$"},
    {"Processing fatigue (steel) report", "fatigue (steel/concrete stress)", "Fatigue-Report.txt", "Ftgenv$"},
    {"Processing fatigue (shear) report", "fatigue (concrete shear)", "Fatigue-Report-Shear.txt", nullptr},
    {"Processing crack control report", "crack control", "Crack-Control-Report.txt", "Cconenv$"},
};

}  // namespace

bool DesignAllResult::all_reported() const {
  for (CheckEnd e : ends)
    if (e != CheckEnd::reported) return false;
  return true;
}

std::string design_all_step_name(int k) { return kSteps[k - 1].name; }
std::string design_all_report_file(int k) { return kSteps[k - 1].file; }

DesignAllResult designall(int mode) {
  DesignAllResult r;
  for (int k = 1; k <= design_all_steps; ++k) {
    if (k == 1)
      waitmessagetext(kSteps[0].wait_text);
    else
      updatewaitmessagetext(kSteps[k - 1].wait_text);
    if (mode == 0 && k > 1) vesint.html_mode = 1;
    switch (k) {
      case 1: case 2: case 3: case 4: r.ends[k - 1] = VK_CHECK_SERVICE(design)(k); break;
      case 5: r.ends[k - 1] = fatiguecheck(1); break;
      case 6: r.ends[k - 1] = fatiguecheckultimate(1); break;
      default: r.ends[k - 1] = crackcontrol(1); break;
    }
    // The caption of the envelope formed last, in either mode (the store
    // keeps its first 85 characters).
    if (kSteps[k - 1].caption_key) tputigsp(kSteps[k - 1].caption_key, vesstr.envelope_title.view());
  }
  waitmessageoff();
  return r;
}

}  // namespace vk
