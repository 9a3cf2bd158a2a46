// The analysis road: re-read the job, build the frame model, write the
// engine deck, run the engine, read the listing back; once per pass of a
// combined design and per fill depth of a multiple-fill run, keeping the
// extremes over passes and depths.  The Results, Reports and Design
// commands run it before they form an envelope; the fatigue and
// crack-control checks run it again.
//
// The steps that belong to other parts of the program (the job reader, the
// model build, the deck writer, the engine) are reached through RoadSteps,
// so the road runs the same with the program's own steps and with a test's.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "results/listing_reader.hpp"
#include "results/local_cases.hpp"

namespace vk {

// What an engine run ended with: a normal end, or a stop with the engine's
// status text.
struct EngineOutcome {
  bool normal = false;
  std::string status;
};

struct RoadSteps {
  // baslod(pass, multifill): re-read the job from the work file; false when
  // it could not be read (the reader has said why).
  std::function<bool(int pass, int multifill)> baslod;
  // The job's values against their ranges (job/ranges.hpp), before any
  // model is built: the refusal to show, or empty.  Optional.
  std::function<std::string()> check_job;
  // setnum, setcam, setpro with vesint.unit_type; false when refused.
  std::function<bool()> build_model;
  // The pressure profiles of the run under its fill depth; false when
  // cancelled.
  std::function<bool(float depth)> dynamicprofile;
  // Write the deck VESKTEMP.ZEL under the run's fill depth; false when it
  // could not be written.
  std::function<bool(float depth)> setzelk;
  // The loadings of the deck just written, in its order (the deck writer's
  // record of them).  Optional: without it the loading order of the job's
  // construction plan, which the deck must then announce.
  std::function<std::vector<LoadingSlot>()> loading_order;
  // Run the engine once on the deck.
  std::function<EngineOutcome()> zelk;
  // Impact factor of the standard vehicles at a fill depth.
  std::function<float(float depth)> impact;
  // The 11 profile levels of a leg, top first (levels[1..11]).
  std::function<std::array<float, 12>()> postdepths;
  // The caption of the box of a listing that cannot be read: the title of
  // the graph or sheet the command was to show, its text then beginning
  // "Error during read"; empty: "Error during read" is the caption.
  std::string read_caption;
};

// The program's own steps.  A step whose part is not in this build stops
// the road with a message saying so.
RoadSteps program_road_steps();

// The listing's host path (VESKTEMP.OUT in the working directory).
std::string listing_path();

// Read the listing of the run just made under the fill depth `depth` into
// anal and qvdatas (re-reading the job and rebuilding the model first).
// False, after an error box, when the listing is missing or does not hold
// what the deck asked for.
bool vesset(const RoadSteps& steps, int pass, int multifill, float depth);

// Run the road.  Each run's fill depth (the job's own, or one of a
// multiple-fill job) is handed to the steps; the job records keep the job's
// depth throughout.  False when the command must end here: a message has
// been shown (or the profile computation was cancelled), the job records
// hold the job as the work file has it, and no result of the run may be
// used.
bool analysis_road(const RoadSteps& steps);

// The job values the listing reader superposes with, from the job records,
// for a run under the fill depth `depth`.
AnalyseJob analyse_job(const RoadSteps& steps, float depth);

}  // namespace vk
