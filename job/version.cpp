#include "job/version.hpp"

#include <algorithm>
#include <fstream>

#include "base/fortran.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"

namespace vk {
namespace {
Ftext<5> g_version("2.101");
Ftext<10> g_date("05/05/2017");
}  // namespace

Vsn vsn;

void putversion(Ftext<5>& version, int mode, Ftext<10>& date) {
  if (mode == 1) {
    g_version = version;
    g_date = date;
  } else {
    version = g_version;
    date = g_date;
  }
}

void gethed(int i, Ftext<21>& heading) {
  heading = (i == 1) ? "Version Number      :" : "Executable Date     :";
}

void read_version_file() {
  for (Ftext<54>& l : vsn.line) l.blank();
  const std::string dir(zelkgenstr.startin_dir.rtrim());
  std::ifstream in(host_path(dir.empty() ? "VESKARO.VSN" : dir + "/VESKARO.VSN"), std::ios::binary);
  std::string text;
  for (int k = 1; k <= 9 && std::getline(in, text); ++k) {
    fio::chomp_cr(text);
    std::replace(text.begin(), text.end(), '\t', ' ');
    vsn.line(k) = text;
  }
}

std::vector<std::string> about_rows() {
  // The version file is read with the system file, once a run.
  if (!file_kinds().system_file_read()) file_kinds().load();
  Ftext<5> version;
  Ftext<10> date;
  putversion(version, 0, date);
  Ftext<21> h1, h2;
  gethed(1, h1);
  gethed(2, h2);
  std::vector<std::string> rows{std::string(h1.view()) + " " + std::string(version.view()), "",
                                std::string(h2.view()) + " " + std::string(date.view())};
  int last = 0;
  for (int k = 1; k <= 9; ++k)
    if (!vsn.line(k).is_blank()) last = k;
  if (last > 0) rows.emplace_back();
  for (int k = 1; k <= last; ++k) rows.emplace_back(vsn.line(k).rtrim());
  return rows;
}

namespace {

template <int W, class Run>
void show_about(const std::vector<std::string>& rows, int width, Run run) {
  const std::size_t n = rows.size() + 1;
  std::vector<Ftext<W>> prompt(n), value(n), type(n);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // A blank prompt would leave the row out: "~" keeps it as a gap.
    prompt[k] = rows[k].empty() ? std::string("~") : rows[k];
    type[k] = row_type::arial_note;
  }
  prompt.back() = "OK";
  type.back() = row_type::small_button;
  run(prompt.data(), value.data(), static_cast<int>(n), type.data(), width, "VESKARO");
}

}  // namespace

void copyright() {
  const std::vector<std::string> rows = about_rows();
  // Installation lines are wider than a row panel's rows.
  if (rows.size() > 3)
    show_about<85>(rows, 300, [](auto... a) { return qvpgetinpw(a...); });
  else
    show_about<45>(rows, 200, [](auto... a) { return qvpgetinp(a...); });
}

}  // namespace vk
