// Fuzz driver: the envelope files through their readers.  Each input is
// taken as the envelope defaults file of the highway project type (read
// by enveldefault 7) and as both of its preselection files (read by
// read_preselect_sets and by presetions into the job's selections).
//
// A file is refused with a message naming it and its line, leaving the
// stored envelopes as they were, or it is read into values inside their
// ranges: flags single digits, factors within the file's F7.3, a spare
// slot empty; selections of 0 and 1 only, at most ten preselected sets.
// No read changes a file on the disk.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_preselect.hpp"
#include "shell/messages.hpp"
#include "tests/fuzz/fuzz_failure.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") { vk::fuzz::fail("envelopes", what, detail); }

struct Baseline {
  vk::test::TempDir dir;
  vk::JobImage job;
  Baseline() {
    vk::headless_ui().echo = false;
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    if (!vk::baslod(0, 0)) fail("the default job does not read");
    if (vk::vesint.rail_flag != 0) fail("the default highway job is not a highway job");
    job = vk::JobImage::current();
  }
};

const char* const kFiles[] = {"envelopes_highway.def", "envelope_preselect_ultimate_highway.def",
                              "envelope_preselect_service_highway.def"};

// The file named with the line at fault (an empty file: that it is empty).
bool said_with_line(const char* file) {
  for (const std::string& m : vk::headless_ui().log)
    if (m.find(file) != std::string::npos &&
        (m.find("line ") != std::string::npos || m.find("the file is empty") != std::string::npos))
      return true;
  return false;
}

void defaults_read(const std::string&) {
  vk::headless_ui().log.clear();
  vk::begin_command();
  const vk::JobImage before = vk::JobImage::current();
  if (!vk::enveldefault(7)) {
    if (!(vk::JobImage::current() == before)) fail("a refused defaults file changed the job");
    if (!said_with_line(kFiles[0])) fail("a refused defaults file was not named with its line");
    return;
  }
  for (int e = 1; e <= 100; ++e) {
    const bool spare = vk::zelkgenstr.envelope_name(e) == "Spare";
    for (int c = 1; c <= 30; ++c) {
      const int flag = vk::vesint.envelope_case_flag(c, e);
      const float factor = vk::vesint.envelope_case_factor(c, e);
      if (flag < 0 || flag > 9) fail("a flag read is not a single digit", std::to_string(flag));
      if (!std::isfinite(factor) || !vk::envelope_factor_fits(factor))
        fail("a factor read does not fit the file", std::to_string(factor));
      if (spare && (flag != 0 || factor != 0.0f)) fail("a spare slot holds a case");
    }
  }
}

void preselect_read(const std::string& text) {
  for (int service = 0; service <= 1; ++service) {
    vk::PreselectSets sets;
    const char* file = vk::envelope_preselect_file(service, 0);
    if (!vk::read_preselect_sets(file, sets)) {
      if (sets.fault.find(file) == std::string::npos || sets.fault.find("line ") == std::string::npos)
        fail("a refused preselection file was not named with its line", sets.fault);
      if (!sets.texts.empty() || !sets.lists.empty()) fail("a refused preselection file left sets");
      continue;
    }
    if (sets.texts.size() > 10 || sets.lists.size() != sets.texts.size() ||
        sets.list_lines.size() != sets.texts.size())
      fail("the preselected sets do not match");
    for (const std::string& l : sets.lists)
      if (l.size() > 120) fail("a preselected list is longer than its record");
    if (text.empty()) fail("an empty preselection file was read");
  }
  vk::headless_ui().log.clear();
  vk::begin_command();
  vk::EnvelopeSets got;
  for (int k = 1; k <= vk::EnvelopeSets::set_count; ++k)
    for (int m = 1; m <= vk::EnvelopeSets::size(k); ++m) got.flag(k, m) = 7;
  const bool ok = vk::presetions(got, 0);
  for (int k = 1; k <= vk::EnvelopeSets::set_count; ++k)
    for (int m = 1; m <= vk::EnvelopeSets::size(k); ++m)
      if (got.flag(k, m) != 0 && got.flag(k, m) != 1) fail("a selection holds a flag other than 0 and 1");
  if (!ok && !said_with_line(kFiles[1]) && !said_with_line(kFiles[2]))
    fail("a refused preselection file was not named with its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Baseline base;
  vk::fuzz::current_input() = std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* f : kFiles) base.dir.write(f, text);
  base.job.install();
  defaults_read(text);
  preselect_read(text);
  for (const char* f : kFiles)
    if (base.dir.read(f) != text) fail("a read changed the file on the disk", f);
  base.job.install();
  return 0;
}
