#include "job/version.hpp"

#include "dialogs/panels.hpp"

namespace vk {
namespace {
Ftext<5> g_version("2.101");
Ftext<10> g_date("05/05/2017");
}  // namespace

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

void copyright() {
  Ftext<5> version;
  Ftext<10> date;
  putversion(version, 0, date);
  Ftext<21> h1, h2;
  gethed(1, h1);
  gethed(2, h2);
  Ftext<45> prompt[4], value[4], type[4];
  prompt[0] = std::string(h1.view()) + " " + std::string(version.view());
  prompt[1] = "~";
  prompt[2] = std::string(h2.view()) + " " + std::string(date.view());
  prompt[3] = "OK";
  type[0] = type[1] = type[2] = "43";
  type[3] = "12";
  qvpgetinp(prompt, value, 4, type, 200, "VESKARO");
}

}  // namespace vk
