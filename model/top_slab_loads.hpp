// A vehicle's spread wheels as member loads on the top slab: pyramid
// patches of uniform intensity, and Boussinesq (or power-law) cell
// pressures found at 50 cells along the span for every vehicle position.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/deck.hpp"
#include "model/vehicle_positions.hpp"
#include "records/getpre.hpp"

namespace vk {

// The one card held back by complod, to be joined with a touching piece of
// the same intensity on the same member.
struct CardBuffer {
  int member = 0;
  float intensity = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  bool filled = false;
};

// Buffered writer of uniform trapezoidal cards: a piece on the buffered
// member with the buffered intensity that touches the buffered piece joins
// it; any other piece first writes the buffer.  flush writes the buffer.
void complod(Deck& deck, int member, float intensity, float start, float end, CardBuffer& buffer, bool flush);

// Spread wheel loads of criterion p as trapezoidal cards.
void lodqve(Deck& deck, int p, float factor, int unit_type, int vehicle_kind, float impact);
// Boussinesq cells, with the impact comment; a vehicle read at zero fill
// was spread by the pyramid rule and is written as its patches.
void lodqvb(Deck& deck, int p, float factor, int unit_type, float impact);

// What the Boussinesq search finds for the top slab's sections
// (getpre.section_at, each with its mirror) over the loadings of one
// vehicle: per criterion (shear, sagging, hogging of each section) the
// largest value, its position and its cell pressures.  A value counts when
// it exceeds the criterion's best and the floor, a hundredth of the
// largest value of its kind (shear, moment) found: a section's action
// smaller than that is of no weight beside the vehicle's actions elsewhere
// on the slab, and the floor lets the search pass over the positions far
// from the unit as it does for the span's criteria.
class SectionCells {
 public:
  static constexpr int kMost = section_criteria * (max_slab_sections + max_frame_points);
  static constexpr float kFloor = 0.01f;
  static constexpr float kPeakShare = 0.95f;
  static constexpr int kPeaks = 3;
  SectionCells();
  int count() const { return count_; }
  // The cell loads getceb left, for the vehicle at lateral position y and
  // lead x; true when a criterion changed.
  bool offer(float x, float y);
  // A loading's search starts: its kept peaks and worked positions are
  // forgotten.
  void begin_loading();
  // A step of the search, as offer, keeping besides each criterion's
  // distinct peaks among the steps (kPeaks at most, a step a step and a
  // half along or three steps `inc` across from a kept one being another
  // peak, as the span's criteria keep theirs): a step over kPeakShare of
  // the criterion's threshold (step_threshold) and its kept peaks.
  bool offer_step(float x, float y, float inc);
  // The value a step must exceed to change anything kept for criterion k:
  // kPeakShare of its threshold.
  float step_threshold(int k) const { return kPeakShare * threshold(k); }
  // Criterion k's values at (x, y), worked once a loading (getceb's cells
  // and offer) and remembered by position.
  // `changed` (where given) is set when a criterion changed.
  const float* at(float x, float y, bool* changed = nullptr);
  // The kept peaks of the loading to climb besides those the joint compass
  // search starts from: every kept peak within kPeakShare of its
  // criterion's threshold after the steps (`stepped`), other than the
  // criterion's best step where it changed in this loading.
  struct Start {
    int k;
    float value, x, y;
  };
  std::vector<Start> runner_starts(const std::vector<float>& stepped) const;
  // The best steps the joint compass search starts from (those changed in
  // the loading's steps).
  std::vector<std::array<float, 2>> primary_starts() const;
  // Marks a start (of a loading, of its refinement's lateral tries):
  // positions() gives the criteria changed from here on.
  void begin_changes();
  // The value criterion k (from 0) must exceed to change.
  float threshold(int k) const;
  // The positions of the criteria changed since begin_changes and not under
  // the floor, each once.
  std::vector<std::array<float, 2>> positions() const;
  // Positions 4 on, into getpre: for each criterion in turn (sections in
  // order, then shear, sagging, hogging) its cells, unless a position
  // already written (positions 1 to 3, or an earlier one here) gives the
  // section within section_covered of its best, or its best is under the
  // floor.
  void store() const;

 private:
  int count_ = 0;
  float intensity_scale_ = 0.0f;  // cell pressure to kN/m: the unit length
  float largest_[2] = {0, 0};     // the largest shear, moment found
  std::array<float, kMost> value_{}, x_{}, y_{};
  std::array<bool, kMost> found_{}, changed_{};
  std::array<std::array<float, 50>, kMost> cells_{};
  struct Peak {
    float value, x, y;
  };
  std::array<std::array<Peak, kPeaks>, kMost> peaks_{};
  std::array<int, kMost> peak_count_{};
  // The loading's best steps (changed_ after the steps, x_, y_ then).
  std::array<bool, kMost> stepped_changed_{};
  std::array<float, kMost> stepped_x_{}, stepped_y_{};
  // The positions worked in the loading's refinement and their values.
  std::unordered_map<std::uint64_t, std::size_t> worked_;
  std::vector<float> worked_values_;
  // offer, with the criteria's values at the position into v.
  bool take(float x, float y, std::array<float, kMost>& v);

 public:
  // Marks the end of the steps: the best steps that changed are the joint
  // compass search's starts, and no runner's.
  void end_steps();
};

// Boussinesq search over every lead and lateral position; the worst cell
// pressures per criterion go to getpre.critical_position (kN/m), those of
// the slab's sections to positions 4 on.
void lodbsq();
// The same search continued from the bests of an earlier one (another
// loading of the same vehicle): a criterion's cells change only where this
// loading gives a strictly larger value.  The sections' positions are
// stored by sections.store() once every loading is searched.
struct CriterionBests;
void lodbsq(CriterionBests& best, SectionCells& sections);
// Cell pressures (kPa) of the vehicle at lateral position Y, lead X, into
// getpre.cell_load: Boussinesq for serviceability analyses and AUSTROADS
// jobs, the power law otherwise; each wheel load times getpre.wheel_factor.
void getceb(float Y, float X, float c, float x0, float dy, float y0);
// critical_position(p)(i) := cell_load(i) x unit length.
void bsqput(int p);
// The largest cell pressure (kPa) over every position of the search; a
// search whose inputs equal an earlier one's bit for bit takes its result.
void profilelodbsq(float& largest);
// Forgets the searches made and the cell pressures kept (a benchmark
// timing a road from nothing).
void forget_profile_searches();

}  // namespace vk
