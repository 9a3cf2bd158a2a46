#include "design/report/envelope_descriptions.hpp"

#include <string>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/report/header_texts.hpp"
#include "design/report/report_printer.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr const char* file_name = "envelope-descriptions.txt";

// The load case names of this file; 14 to 16 blank and skipped.
const char* const case_names[25] = {"[DL]   - Dead Load",
                                    "[FILL] - Fill (DL soil on top)",
                                    "[HEP or EP1597]- Horiz. earth pressure",
                                    "[T44]  - T44 Vehicle (Inc. Impact)",
                                    "[W80]  - W80 Vehicle (Inc. Impact)",
                                    "[LLS]  - Horizontal traffic pressure",
                                    "[UserV]- HLP/User/Rail Vehicle (Inc. I)",
                                    "[CONST]- Construction Loading",
                                    "[COMP] - Compaction Loading",
                                    "[TRANS]- Transportation Loading",
                                    "[TSTLD]- Test Loads",
                                    "[M1600]- M1600 Loading (Inc. Impact)",
                                    "[S1600]- S1600 Loading (Inc. Impact)",
                                    "",
                                    "",
                                    "",
                                    "[HEP L]- ABCD EP on left leg",
                                    "[HEP R]- ABCD EP on right leg",
                                    "[LLS L]- ABCD LLS on left leg",
                                    "[LLS R]- ABCD LLS on right leg",
                                    "[UserH]- Horiz pressure HLP/User/Rail",
                                    "[User2]- HLP/User/RAIL vehicle #2",
                                    "[User3]- HLP/User/Rail vehicle #3",
                                    "[TabG4]- AS1597 table G4",
                                    "[A160] - A160 Loading (Inc. Impact)"};

Ftext<255> g_last_name(file_name);

}  // namespace

void write_envelope_descriptions(std::ostream& out, bool saved) {
  const auto line = [&](const std::string& s) { out << ' ' << s << '\n'; };
  const auto empty = [&] { out << '\n'; };
  const auto& g = zelkgenstr;
  empty();
  if (saved) {
    line("ENVELOPE DESCRIPTIONS DATA");
    empty();
  }
  const std::string values[10] = {g.project_title().str(), g.job_title().str(), g.run_date().str(),
                                  std::string(shown_job_path(g.job_path.view()).substr(0, 80)), g.comment1().str(), g.comment2().str(),
                                  g.designer().str(), vesstr.save_date.str(),
                                  padded(design_standard_header(vesint.design_standard), 9),
                                  padded(design_type_header(vesint.design_type, "ALL"), 8)};
  const char* const labels[10] = {"Project : ", "Job : ", "Run Date : ", "File : ", "Comment : ",
                                  "Comment : ", "Designer : ", "Save Date : ", "Design Standard : ",
                                  "Design Type : "};
  for (int n = 0; n < 10; ++n) {
    const std::string label = labels[n];
    line((saved ? std::string(18 - label.size(), ' ') + label : label) + values[n]);
  }
  const auto section = [&](const char* heading) {
    empty();
    line(heading);
    empty();
  };
  section("Basic load cases");
  for (const char* name : case_names)
    if (name[0] != '\0') line(padded(name, 45));
  const auto stored = [&](int from, int to) {
    for (int e = from; e <= to; ++e)
      if (!g.envelope_spare(e)) line(g.envelope_name(e).str());
  };
  section("Basic ultimate load combinations");
  stored(1, 70);
  section("Basic serviceability load combinations");
  stored(71, 100);
  const struct {
    const char* heading;
    int set;
  } uses[] = {{"Combinations used for bending&shear design", 1},
              {"Combinations used for crack width design", 2},
              {"Combinations used for resostress design", 3},
              {"Combinations used for fatigue design", 4},
              {"Combinations used for crack control design", 5},
              {"Combinations used in most recent ultimate analysis", 6},
              {"Combinations used in most recent serv. analysis", 7}};
  for (const auto& u : uses) {
    section(u.heading);
    const int n = EnvelopeSets::size(u.set);
    const int offset = n == 70 ? 0 : 70;
    for (int m = 1; m <= n; ++m)
      if (vesint.envelope_set.flag(u.set, m) == 1) line(g.envelope_name(offset + m).str());
  }
  empty();
  line("END OF DATA ****************************************");
}

bool envdescout(int mode) {
  const std::string path = kind_path(file_name, kind_work);
  const Replaced written = replace_file(path, [&](std::ostream& out) {
    write_envelope_descriptions(out, mode == 2);
    return true;
  });
  if (!written) {
    errormessage("Envelope descriptions", "Could not write " + absolute_path(path) + ": " + written.reason);
    return false;
  }
  if (mode != 2) {
    printviewreport(8);
    return true;
  }
  Ftext<255> name = g_last_name;
  int ok = 0;
  get_output_file(name, "*.txt", ok, zelkgenstr.kind_dir(5).view());
  if (ok != 1 || name.is_blank()) return true;
  if (copyfile(path, host_path(std::string(name.rtrim())))) g_last_name = name;
  return true;
}

}  // namespace vk
