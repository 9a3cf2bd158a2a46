#include "results/envelope_preselect.hpp"

#include <algorithm>
#include <fstream>
#include <string>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "shell/services.hpp"

namespace vk {

const char* envelope_preselect_file(int serviceability, int rail_flag) {
  if (serviceability == 0)
    return rail_flag == 0 ? "envelope_preselect_ultimate_highway.def" : "envelope_preselect_ultimate_railway.def";
  return rail_flag == 0 ? "envelope_preselect_service_highway.def" : "envelope_preselect_service_railway.def";
}

bool getcombs(std::string_view text, Array1<int, 70>& list) {
  list.fill(0);
  int count = 0;
  std::size_t start = 0;
  for (std::size_t p = 0; p < text.size() && count < 70; ++p) {
    if (text[p] != ',') continue;
    const std::string_view field = text.substr(start, p - start);
    start = p + 1;
    ++count;
    // Each field is one free-format integer; a blank field is a null value.
    // (A field holds no line end: read in place as from a stream.)
    fio::ListReader r(field);
    int v = 0;
    if (field.find_first_not_of(' ') != std::string_view::npos && !r.read_ints({&v})) return false;
    list(count) = v;
  }
  return true;
}

bool getgetcombs(std::string_view text, int* flags, int m) {
  for (int k = 0; k < m; ++k) flags[k] = 0;
  Array1<int, 70> list;
  if (!getcombs(text, list)) return false;
  for (int v : list) {
    if (v == 0) continue;
    if (v < 1 || v > m) return false;
    flags[v - 1] = 1;
  }
  return true;
}

void zeroions(EnvelopeSets& sets) { sets.clear(); }

void zeroions() { zeroions(vesint.envelope_set); }

bool read_preselect_sets(const char* file, PreselectSets& sets) {
  sets = PreselectSets{};
  const std::string path = kind_path(file, kind_work);
  std::string bytes;
  if (!read_job_file(path, bytes)) {
    sets.fault = "The envelope preselection file " + absolute_path(path) + " could not be opened";
    return false;
  }
  fio::ListReader r{std::string_view(bytes)};
  std::string line;
  int s = 0;
  // At the line read last, or (`lacking`) at the line the file lacks.
  auto bad = [&](const std::string& what, bool lacking = false) {
    sets.fault = "The envelope preselection file " + absolute_path(path) + ", line " +
                 std::to_string(r.line_number() + (lacking ? 1 : 0)) + ": " + what;
    sets.texts.clear();
    sets.lists.clear();
    sets.list_lines.clear();
    return false;
  };
  if (!r.line(line)) return bad("the file is empty", true);
  if (!r.read_ints({&s})) return bad("the number of sets cannot be read");
  const int count = std::min(s, 10);
  for (int k = 1; k <= count; ++k) {
    std::string text;
    if (!r.line(text) || !r.line(line)) return bad("the file ends before set " + std::to_string(k), true);
    if (line.size() > 120) line.resize(120);
    sets.texts.emplace_back(text);
    sets.lists.push_back(line);
    sets.list_lines.push_back(r.line_number());
  }
  return true;
}

namespace {

// Read the lists of the first `want` sets of one preselection file into
// the given selections (each of m flags); a set the file lacks stays empty.
bool read_preselect(const char* file, int* const* targets, int want, int m) {
  // Read at every read of a job: a damaged file is said once per command.
  PreselectSets sets;
  if (!read_preselect_sets(file, sets)) {
    faultmessage(file, sets.fault + "; its envelope selections are left empty.");
    return false;
  }
  for (int k = 1; k <= std::min(want, static_cast<int>(sets.lists.size())); ++k) {
    if (getgetcombs(sets.lists[static_cast<std::size_t>(k - 1)], targets[k - 1], m)) continue;
    faultmessage(file, "The envelope preselection file " + absolute_path(kind_path(file, kind_work)) + ", line " +
                           std::to_string(sets.list_lines[static_cast<std::size_t>(k - 1)]) +
                           ": envelope list of set " + std::to_string(k) + " is not a list of envelopes 1 to " +
                           std::to_string(m) + "; its envelope selections are left empty.");
    return false;
  }
  return true;
}

}  // namespace

bool presetions(EnvelopeSets& sets, int rail_flag) {
  // Read into a scratch copy so that a damaged file leaves its selections
  // empty rather than half filled.
  EnvelopeSets got;
  int* ultimate[] = {got.bending_shear.data()};
  bool ok = read_preselect(envelope_preselect_file(0, rail_flag), ultimate, 1, 70);
  if (!ok) got.bending_shear.fill(0);
  sets.bending_shear = got.bending_shear;
  sets.recent_ultimate = got.bending_shear;
  int* service[] = {got.recent_service.data(), got.crack_width.data(), got.reinforcement_stress.data(),
                    got.fatigue.data(), got.crack_control.data()};
  if (!read_preselect(envelope_preselect_file(1, rail_flag), service, 5, 30)) {
    ok = false;
    for (int k = 2; k <= 5; ++k)
      for (int m = 1; m <= 30; ++m) got.flag(k, m) = 0;
    got.recent_service.fill(0);
  }
  sets.recent_service = got.recent_service;
  sets.crack_width = got.crack_width;
  sets.reinforcement_stress = got.reinforcement_stress;
  sets.fatigue = got.fatigue;
  sets.crack_control = got.crack_control;
  return ok;
}

bool presetions() { return presetions(vesint.envelope_set, vesint.rail_flag); }

}  // namespace vk
