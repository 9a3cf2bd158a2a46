// The results that a multiple-fill run keeps per fill depth.
//
// The record veslop is split in two: its settings (multifill_flag,
// fill_lowest, fill_highest, fill_increment) travel with the job and live
// with the job records (job/records.hpp), which are copied whole while a job
// is read; the stores below are large and belong to the analysis runs, so
// they are a record of their own, veslop_stores, never copied.
#pragma once

#include <vector>

#include "records/job.hpp"
#include "records/qvdatas.hpp"

namespace vk {

inline constexpr int fill_slots = 10;

struct VeslopStores {
  // Depths analysed so far in the current run (1 to 10); the only bound
  // that the fill-depth envelopes use.
  int fill_count = 0;
  // The depth of each fill slot analysed (m), as the run took it.
  float fill_depth[fill_slots] = {};

  // Group A per fill depth.
  CaseGroup<case_slots> fill_store[fill_slots];
  // The stage, earth and traffic groups per fill depth.
  struct Groups {
    CaseGroup<cons_slots> cons;
    CaseGroup<earth_slots> earth;
    CaseGroup<traffic_slots> traffic;
  } fill_store_groups[fill_slots];
  // Running envelope of envelopes over the fill depths.
  MultiEnv fill_multienv;
  // A combined design's passes per fill depth (allocated only by a
  // multiple-fill run of a combined design).
  std::vector<PassStore> fill_passes;
};

inline VeslopStores veslop_stores;

}  // namespace vk
