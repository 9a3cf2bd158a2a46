#include "results/envelope_defaults.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

const char* envelope_defaults_file(int rail_flag) {
  return rail_flag == 0 ? "envelopes_highway.def" : "envelopes_railway.def";
}

namespace {

struct Slots {
  Array1<Ftext<80>, 100> name;
  Array2<int, 30, 100> flag;
  Array2<float, 30, 100> factor;
};

}  // namespace

namespace {

// Read the 100 slots; false (after a message naming the file and line)
// when the file cannot be read to its end, and the slots are unchanged.
// Read for a new job, a damaged file is an installation fault: the
// command that met it is not done as asked.
bool read_slots(const char* file, const std::string& path, bool installation = false) {
  std::ifstream stream(path, std::ios::binary);
  WorkFileReader in(stream, path);
  auto got = std::make_unique<Slots>();
  try {
    in.skip();
    for (int e = 1; e <= 100; ++e) {
      in.set_field("envelope " + std::to_string(e));
      in.text(got->name(e));
      std::vector<FieldRef> flags, factors;
      for (int c = 1; c <= 30; ++c) {
        flags.emplace_back(got->flag(c, e));
        factors.emplace_back(got->factor(c, e));
      }
      // Each refused on the line it stands on.
      in.record(flags);
      for (int c = 1; c <= 30; ++c)
        if (got->flag(c, e) < 0 || got->flag(c, e) > 9)
          in.fail_on(in.value_line(c - 1), "envelope " + std::to_string(e) + " has a flag that is not a single digit",
                     false);
      in.record(factors);
      for (int c = 1; c <= 30; ++c)
        if (!envelope_factor_fits(got->factor(c, e)))
          in.fail_on(in.value_line(c - 1),
                     "envelope " + std::to_string(e) + " has a load factor outside -99.999 to 999.999", false);
        else
          got->factor(c, e) = envelope_factor_kept(got->factor(c, e));
      if (got->name(e) == "Spare")
        for (int c = 1; c <= 30; ++c) {
          got->flag(c, e) = 0;
          got->factor(c, e) = 0.0f;
        }
    }
  } catch (const WorkFileError& e) {
    // The path as it opens from anywhere: a command may have changed into
    // the start-in directory.
    const std::string text = absolute_path(path) + ", " + e.located() + ".  The stored envelopes are left as they were.";
    if (installation) faultmessage(file, text);
    else errormessage(file, text);
    return false;
  }
  zelkgenstr.envelope_name = got->name;
  vesint.envelope_case_flag = got->flag;
  vesint.envelope_case_factor = got->factor;
  return true;
}

}  // namespace

void write_envelope_defaults(std::ostream& out) {
  out << " Stored envelopes (x100)\n";
  const int from[] = {1, 14, 27}, to[] = {13, 26, 30};
  for (int e = 1; e <= 100; ++e) {
    out << zelkgenstr.envelope_name(e).view() << '\n';
    for (int g = 0; g < 3; ++g) {
      for (int k = from[g]; k <= to[g]; ++k) out << ' ' << fio::i(vesint.envelope_case_flag(k, e), 1);
      out << '\n';
    }
    for (int g = 0; g < 3; ++g) {
      for (int k = from[g]; k <= to[g]; ++k) out << ' ' << fio::f(vesint.envelope_case_factor(k, e), 7, 3);
      out << '\n';
    }
  }
}

bool enveldefault(int mode) {
  const char* file = envelope_defaults_file(vesint.rail_flag);
  const std::string path = kind_path(file, kind_work);
  std::error_code ec;
  const bool exists = !path.empty() && std::filesystem::is_regular_file(path, ec);
  switch (mode) {
    case 5:
      if (!exists) {
        errormessage("Opening default envelope definition file", "ERROR - definitions file not yet created");
        return false;
      }
      if (!jyesno("Overwrite current settings", "No", "Open default envelope definitions")) return false;
      return read_slots(file, path);
    case 6: {
      if (exists && !jyesno("Overwrite current defaults", "No", "Save as default envelope definitions")) return false;
      // Values the file's columns cannot hold are refused before anything
      // is written.
      for (int e = 1; e <= 100; ++e)
        for (int k = 1; k <= 30; ++k) {
          const int flag = vesint.envelope_case_flag(k, e);
          if (flag < 0 || flag > 9 || !envelope_factor_fits(vesint.envelope_case_factor(k, e))) {
            errormessage("Save as default envelope definitions",
                         "Envelope " + std::to_string(e) + ", load case " + std::to_string(k) +
                             ": the flag or the load factor does not fit the defaults file.  " + path +
                             " was not written.");
            return false;
          }
        }
      const Replaced written = replace_file(path, [](std::ostream& out) {
        write_envelope_defaults(out);
        return true;
      });
      if (!written) {
        errormessage("Save as default envelope definitions",
                     "Cannot write " + path + ": " + written.reason +
                         (written.in_place ? "." : ".  The file was left as it was."));
        return false;
      }
      return true;
    }
    case 7:
      return exists && read_slots(file, path, true);
    default:
      return false;
  }
}

}  // namespace vk
