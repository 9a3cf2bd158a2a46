// Envelope selections of the job and the preselected sets.
//
// The job remembers seven selections of envelopes (vesint.envelope_set).
// At every read of a job they are cleared and filled from the preselection
// files of the project type, which come with the installation and live in
// the working directory (file kind 4); the work file's own selections then
// overwrite them where it holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"
#include "records/job.hpp"

namespace vk {

// The four preselection files, by analysis type and project type.
const char* envelope_preselect_file(int serviceability, int rail_flag);

// The preselected sets of one file: each set's button text and its list
// of envelope positions (the 120-character record), at most 10.
struct PreselectSets {
  std::vector<Ftext<80>> texts;
  std::vector<std::string> lists;
  std::vector<int> list_lines;  // the line of each list in the file
  std::string fault;  // why the file could not be read, when it could not
};
// Reads the file (working directory): false, with the fault and no sets,
// when it is missing or cannot be read to the last set it promises.
bool read_preselect_sets(const char* file, PreselectSets& sets);

// list := 0, then the numbers of the comma-terminated fields of text, in
// order (at most 70).  False when a field is not one integer.
bool getcombs(std::string_view text, Array1<int, 70>& list);
// flags(1..m) := 0, then flags(v) := 1 for every number v of text (v not
// 0).  False when a field is not an integer or v lies outside 1..m.
bool getgetcombs(std::string_view text, int* flags, int m);

// Clear all seven selections.
void zeroions();
void zeroions(EnvelopeSets& sets);

// Fill the selections from the preselection files of the project type:
// ultimate set 1 gives the bending-and-shear and the most recent ultimate
// selections; service sets 1-5 the most recent service, crack width,
// reinforcement stress, fatigue and crack control selections.  A missing
// or damaged file is reported and leaves its selections empty; false then.
bool presetions();
bool presetions(EnvelopeSets& sets, int rail_flag);

}  // namespace vk
