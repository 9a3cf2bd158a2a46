#include "results/road.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "job/fill_depths.hpp"
#include "job/session.hpp"
#include "model/loading_order.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/veslop.hpp"
#include "records/vesnum.hpp"
#include "results/stores.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr const char* listing_name = "VESKTEMP.OUT";

void read_failure(const std::string& caption, const std::string& why) {
  const std::string where = absolute_path(listing_path()) + ": " + why;
  if (caption.empty())
    errormessage("Error during read", where);
  else
    errormessage(caption, "Error during read: " + where);
}

// The unit's kind for the reader: a pin-jointed box reads as an open frame.
int reader_kind() { return vesint.unit() == UnitType::pin_jointed_box ? 1 : vesint.unit_type; }

}  // namespace

Frame current_frame() {
  Frame f;
  f.n = qvdatas.node_count;
  f.m = qvdatas.member_count;
  f.nn = qvdatas.result_node_count;
  for (int k = 1; k <= 5; ++k) f.se[static_cast<std::size_t>(k)] = vesnum.side_end(k);
  f.x.assign(static_cast<std::size_t>(f.n) + 1, 0.0f);
  f.y.assign(static_cast<std::size_t>(f.n) + 1, 0.0f);
  for (int i = 1; i <= f.n; ++i) {
    f.x[static_cast<std::size_t>(i)] = qvdatas.node_xy(1, i);
    f.y[static_cast<std::size_t>(i)] = qvdatas.node_xy(2, i);
  }
  f.interior = qvdatas.interior;
  f.point_forces = qvdatas.leg_point_forces;
  return f;
}

std::string listing_path() { return kind_path(listing_name, 4); }

AnalyseJob analyse_job(const RoadSteps& steps, float depth) {
  AnalyseJob j;
  j.design_standard = vesint.design_standard;
  j.design_type = vesint.design_type;
  j.alternate_unit = vesint.alternate_unit;
  j.pin_jointed = vesint.unit() == UnitType::pin_jointed_box;
  j.held_at_top = j.pin_jointed || vesnum.sway_restrained == 1;
  j.construction = construction_plan();
  j.fill_depth = depth;
  j.fill_density = vesrel.fill_density;
  j.unit_length = vesrel.unit_length;
  j.height = vesrel.height;
  j.top_slab_mm = vesrel.top_slab_thickness;
  j.base_slab_mm = vesrel.base_slab_thickness;
  j.ko = vesrel.earth_pressure_coefficient;
  j.surcharge_depth = vesrel.basic_case_factor(3);
  j.lateral_compaction = vesrel.lateral_compaction;
  j.left_fraction = vesrel.earth_pressure_factor(1);
  j.lls_max_fill = vesrel.lls_max_fill;
  j.lls_constant_fill = vesrel.lls_constant_fill;
  j.lls_cutoff = vesrel.lls_cutoff;
  j.levels = steps.postdepths();
  j.impact = steps.impact;
  return j;
}

bool vesset(const RoadSteps& steps, int pass, int multifill, float depth) {
  if (!steps.baslod(pass, multifill) || !steps.build_model()) return false;
  const std::string path = listing_path();
  FileText text;
  if (!read_whole_file(path, text)) {
    read_failure(steps.read_caption, "the engine wrote no listing");
    return false;
  }
  const Frame f = current_frame();
  const std::vector<LoadingSlot> order =
      steps.loading_order ? steps.loading_order() : engine_listing_order(construction_plan());
  const int loadings = static_cast<int>(order.size());
  if (!steps.loading_order && qvdatas.loading_count != loadings) {
    read_failure(steps.read_caption, "the deck announced " + std::to_string(qvdatas.loading_count) + " loadings, the reader expects " +
                 std::to_string(loadings));
    return false;
  }
  // The tables are checked whole before anything is stored; the pass that
  // checks them keeps their numbers for the reading that follows.
  Listing lst(text.view(), path);
  std::string why;
  if (!lst.check_tables(f, loadings, why)) {
    read_failure(steps.read_caption, why);
    return false;
  }
  if (!analyse(lst, f, reader_kind(), analyse_job(steps, depth), order)) {
    read_failure(steps.read_caption, lst.failure());
    return false;
  }
  return true;
}

bool analysis_road(const RoadSteps& steps) {
  // One road at a time in the engine's directory: a second one would
  // overwrite the deck and remove the listing the first is about to read.
  const std::string dir = kind_path(".", 4);
  const DirectoryLock lock(dir);
  if (lock.refused()) {
    errormessage("Analysis not started", "Another analysis is running in " + absolute_path(dir) +
                                             "; this one was not started and changed nothing there.");
    return false;
  }
  if (!lock.failure().empty()) {
    errormessage("Analysis not started", "Only one analysis at a time may work in a directory, but " + lock.failure() +
                                             "; this one was not started and changed nothing there.");
    return false;
  }
  // The job's input files are read once for all its passes and depths.
  const JobReads job_reads;
  // Case 21 and the stage sub-cases are formed later or only in part: no
  // earlier job or run may show through them.
  clear_carried_cases();
  // Combined until this run's passes are (a run of another type of design
  // leaves no pass of an earlier run to be taken for its own).
  qvdatas.passes_combined = false;
  qvdatas.concurrent.formed = false;
  const int multifill = veslop.multifill_flag == 1 ? 1 : 0;
  if (multifill) {
    veslop_stores.fill_count = 0;
    zeromultifill();
  }
  float depth = veslop.fill_lowest;
  // Leave the job as the work file has it: a pass number in the type of
  // design must not outlive the road.
  const auto give_up = [&](bool reread = true) {
    note_road_failed();
    if (reread) steps.baslod(0, 0);
    return false;
  };
  for (;;) {
    int pass = std::abs(vesint.design_type) == 4 ? 1 : 0;
    for (;;) {
      if (!steps.baslod(pass, 0)) return give_up(false);  // the reader kept the job as it was
      if (steps.check_job) {
        const std::string bad = steps.check_job();
        if (!bad.empty()) {
          // Met again by every pass and every check of the command: said once.
          faultmessage("Job not analysed", bad + ".  Nothing was analysed.");
          return give_up();
        }
      }
      const float run_depth = multifill ? depth : vesrel.fill_depth;
      if (multifill) {
        veslop_stores.fill_count += 1;
        veslop_stores.fill_depth[veslop_stores.fill_count - 1] = run_depth;
      }
      if (!steps.build_model()) return give_up();
      if (!steps.dynamicprofile(run_depth)) return give_up();
      if (!steps.setzelk(run_depth)) return give_up();
      // A listing of an earlier run must never be read for this one.
      std::error_code ec;
      std::filesystem::remove(listing_path(), ec);
      const EngineOutcome outcome = steps.zelk();
      if (!outcome.normal) {
        std::string text = "The engine stopped: \"" + outcome.status + "\"\nNo results were read";
        // A stop on a write to the listing itself leaves a listing cut
        // short of the reason: it is named as such, never as saying why.
        const auto upper = [](std::string t) {
          std::transform(t.begin(), t.end(), t.begin(), upper_case);
          return t;
        };
        const std::string listing_file = std::filesystem::path(listing_path()).filename().string();
        const bool listing_unwritten =
            upper(outcome.status).find("WRITE ERROR ON " + upper(listing_file)) != std::string::npos;
        if (std::filesystem::exists(listing_path(), ec))
          text += "; the listing " + absolute_path(listing_path()) +
                  (listing_unwritten ? " could not be written whole" : " says why");
        errormessage("Analysis stopped", text + ".");
        return give_up();
      }
      if (!vesset(steps, pass, multifill, run_depth)) return give_up();
      if (pass == 0) break;
      posttogax(pass);
      pass += 1;
      if (pass > 3) {
        getfromgax();
        if (!steps.baslod(0, multifill)) return give_up();
        break;
      }
      if (multifill) veslop_stores.fill_count -= 1;
    }
    if (!multifill) break;
    if (veslop.fill_highest <= depth || veslop_stores.fill_count == fill_slots) {
      posttofills(veslop_stores.fill_count);
      if (!steps.baslod(0, 0)) return give_up();
      maxilodfills();
      break;
    }
    depth = next_fill_depth(depth);
    posttofills(veslop_stores.fill_count);
  }
  return true;
}

}  // namespace vk
