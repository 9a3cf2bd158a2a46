#include "results/envelope_defaults.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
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

void enveldefault(int mode) {
  if (mode != 7) return;
  const char* file = envelope_defaults_file(vesint.rail_flag);
  const std::string path = kind_path(file, kind_work);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  std::ifstream stream(path, std::ios::binary);
  WorkFileReader in(stream, path);
  auto got = std::make_unique<Slots>();
  try {
    in.skip();
    for (int e = 1; e <= 100; ++e) {
      in.text(got->name(e));
      std::vector<FieldRef> flags, factors;
      for (int c = 1; c <= 30; ++c) {
        flags.emplace_back(got->flag(c, e));
        factors.emplace_back(got->factor(c, e));
      }
      in.record(flags);
      in.record(factors);
      for (int c = 1; c <= 30; ++c) {
        if (got->flag(c, e) < 0 || got->flag(c, e) > 9)
          in.fail("envelope " + std::to_string(e) + " has a flag that is not a single digit", false);
        if (!envelope_factor_fits(got->factor(c, e)))
          in.fail("envelope " + std::to_string(e) + " has a load factor outside -99.999 to 999.999", false);
      }
      if (got->name(e) == "Spare")
        for (int c = 1; c <= 30; ++c) {
          got->flag(c, e) = 0;
          got->factor(c, e) = 0.0f;
        }
    }
  } catch (const WorkFileError& e) {
    errormessage(file, path + ", line " + std::to_string(e.line) + ": " + e.what +
                           ".  The stored envelopes are left as they were.");
    return;
  }
  zelkgenstr.envelope_name = got->name;
  vesint.envelope_case_flag = got->flag;
  vesint.envelope_case_factor = got->factor;
}

}  // namespace vk
