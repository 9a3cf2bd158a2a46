#include "results/result_titles.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "base/fortran.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

std::array<Ftext<30>, 30> make_titles() {
  const char* const t[30] = {"Dead Load",
                             "Fill (DL soil on top)",
                             "AUST Code EP (Hor Earth Pres)",
                             "T44 Vehicle (Inc. Impact)",
                             "W80 Vehicle (Inc. Impact)",
                             "AUST Code Live Load Surcharge",
                             "HLP/User Vehicle (Inc. Impact)",
                             "Construction Loading",
                             "Compaction Loading",
                             "Transportation Loading",
                             "Test Loads",
                             "M16 Loading (Inc. Impact)",
                             "S16 Loading (Inc. Impact)",
                             "AS1597 Horizontal pressures",
                             "Load envelope",
                             "Load envelope",
                             "ABCD EP on left leg",
                             "ABCD EP on right leg",
                             "ABCD LLS on left leg",
                             "ABCD LLS on right leg",
                             "",
                             "HLP/User/Rail Vehicle #2",
                             "HLP/User/Rail Vehicle #3",
                             "AS1597 Table G4",
                             "A160 Loading (Inc. Impact)",
                             "test",
                             "test",
                             "test",
                             "test",
                             "test"};
  std::array<Ftext<30>, 30> a;
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = t[i];
  return a;
}

std::array<Ftext<30>, 30> titles = make_titles();

}  // namespace

Ftext<30>& result_title(int k) {
  if (k < 1 || k > 30) throw std::out_of_range("result title " + std::to_string(k) + " outside 1..30");
  return titles[static_cast<std::size_t>(k - 1)];
}

void set_envelope_title(int k, int number) {
  result_title(k) = std::string(k == 16 ? "Service  envelope [" : "Ultimate envelope [") + fio::i(number, 2) + "]";
}

bool results_selection_ok(int k) {
  const char* why = nullptr;
  if ((k == 3 || k == 6) && vesint.design_standard != 1) why = "Design standard not set to Australian Code";
  else if (k == 14 && vesint.design_standard == 1) why = "Design standard not set to AS1597";
  else if (k == 8 && vesrel.construction_layer_thickness() == 0.0f) why = "Model not analysed for construction loading";
  if (why == nullptr) return true;
  errormessage("Invalid selection", why);
  return false;
}

}  // namespace vk
