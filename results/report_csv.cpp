#include "results/report_csv.hpp"

#include <algorithm>
#include <fstream>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

std::string quoted(std::string_view s) { return " \"" + std::string(s) + "\""; }

std::string number(float v) { return fio::shortest(v); }

}  // namespace

std::string report_date_time() {
  const ClockTime t = now_clock();
  return date_dd_mon_yy(t) + "     " + time_hh_mm_ss(t);
}

void saveheading(std::ostream& out) {
  out << " Section,Moment(-ve)(kNm),Moment(+ve)(kNm),Shear(-ve)(kN),Shear(+ve)(kN)\n";
}

void savesummary(std::ostream& out, const Ftext<30>& title, int c, const Ftext<40>& extra) {
  auto& q = qvdatas;
  if (!title.is_blank()) out << quoted(title.view()) << "\n";
  out << quoted("Horizontal deflection = " + fio::f(q.case_hdefl(c), 5, 1) + "(mm) ") << "\n";
  out << quoted("Vertical deflection   = " + fio::f(q.case_vdefl(c), 5, 1) + "(mm) ") << "\n";
  out << quoted("Axial force           = " + fio::f(q.case_axial_max(c), 6, 1) + "(kN)") << "\n";
  // The loads of a run differ by its limit state (the spread of the wheel
  // loads, a user vehicle's own load): the file says which it holds.
  out << quoted(std::string("Limit state           = ") +
                (vesint.serviceability == 1 ? "Serviceability" : "Ultimate"))
      << "\n";
  if (!extra.is_blank()) out << quoted(extra.view()) << "\n";
}

bool savereportdata(std::ostream& out, int k, const Ftext<30>& title, const Ftext<40>& extra,
                    std::string_view name, int all) {
  auto& q = qvdatas;
  // The serviceability envelope is formed in slot 15, where the display
  // draws it from; every other case is written from its own slot, so the
  // numbers are those of the case on display (a local case 17 to 25 is
  // never written from the envelope's slot under its own title).
  const int c = k == 16 ? 15 : std::clamp(k, 1, case_slots);
  const int nn = q.result_node_count;
  // Design sections are model nodes; the repeat point of a ring never is.
  const auto section = [](int i) { return i <= vesint.design_section.upper && vesint.design_section(i) == 1; };
  int sections = 0;
  for (int i = 1; i <= nn; ++i)
    if (section(i)) ++sections;
  if (all == 0 && sections == 0) {
    infomessage(title.view(), "No sections for design specified");
    return false;
  }
  out << quoted(report_date_time()) << "\n";
  out << quoted(zelkgenstr.project_title().trimmed()) << "\n";
  out << quoted(zelkgenstr.job_title().trimmed()) << "\n";
  out << quoted(std::string_view(name).substr(0, std::string_view(name).find_last_not_of(' ') + 1)) << "\n";
  savesummary(out, title, c, extra);
  saveheading(out);
  for (int i = 1; i <= nn; ++i) {
    if (all == 0 && !section(i)) continue;
    out << " " << i << "," << number(q.case_moment()(1, i, c)) << "," << number(q.case_moment()(2, i, c)) << ","
        << number(q.case_shear()(1, i, c)) << "," << number(q.case_shear()(2, i, c)) << "\n";
  }
  return true;
}

void savereport(int k, const Ftext<30>& title, const Ftext<40>& extra, int all) {
  Ftext<255> name("report.csv");
  int ok = 0;
  get_output_file(name, "*.csv", ok, zelkgenstr.kind_dir(5).view());
  if (ok != 1 || name.is_blank()) return;
  const std::string stored(name.rtrim());
  const std::string path = host_path(stored);
  // Written beside the file and renamed over it: a failed write leaves
  // the report that was there.  A report without design sections (after
  // its message) writes nothing.
  bool composed = false, wrote = false;
  const Replaced r = replace_file(path, [&](std::ostream& out) {
    composed = true;
    wrote = savereportdata(out, k, title, extra, stored, all);
    return wrote;
  });
  if (!r && (wrote || !composed)) {
    errormessage("Results file", "Could not write " + stored + ": " + r.reason);
    return;
  }
  if (wrote) infomessage(name.view().substr(0, 80), "Data saved to file");
}

}  // namespace vk
