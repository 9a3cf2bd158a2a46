#include "results/multifill_pressure.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "job/fill_depths.hpp"
#include "model/loading_order.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"

namespace vk {

namespace {

constexpr int kRows = 23, kCancel = 22, kEarthHeading = 1, kTrafficHeading = 9;

// The text with each "xxx.x" replaced by the run's lowest and highest
// fill depth, squeezed.
Ftext<45> with_fill_range(std::string text) {
  for (const float depth : {veslop.fill_lowest, veslop.fill_highest}) {
    const std::size_t at = text.find("xxx.x");
    if (at != std::string::npos) text.replace(at, 5, fio::f(depth, 5, 1));
  }
  Ftext<45> t(text);
  cstrbla45(t.data());
  return t;
}

// The construction layers listed: none without construction loading, and
// never more than the six rows each group has.
int layer_rows() {
  if (!construction_plan().on) return 0;
  return std::clamp(vesint.construction_layers + 1, 0, 6);
}

void fill_rows() {
  cadgetst3(cadprs.prompt.data(), kRows);
  cadgetst3(cadprs.answer.data(), kRows);
  for (int r = 1; r <= kRows; ++r) cadprs.type(r) = row_type::centred_wide_button;
  cadprs.prompt(kEarthHeading) = "Horizontal earth pressure options :";
  cadprs.type(kEarthHeading) = row_type::centred_note;
  cadprs.prompt(2) = with_fill_range("In service (fill= xxx.xm to xxx.xm)");
  const int n = vesint.construction_layers;
  for (int L = 1; L <= layer_rows(); ++L) {
    assemcon(cadprs.prompt(2 + L), L, n);
    assemcon(cadprs.prompt(15 + L), L, n);
  }
  cadprs.prompt(kTrafficHeading) = "Horizontal traffic pressure options:";
  cadprs.type(kTrafficHeading) = row_type::centred_note;
  const char* traffic[] = {"W80 (fill= xxx.xm to xxx.xm)",           "A16 (fill= xxx.xm to xxx.xm)",
                           "T44 (fill= xxx.xm to xxx.xm)",           "HLP/User/Rail (fill= xxx.xm to xxx.xm)",
                           "M1600 loading (fill= xxx.xm to xxx.xm)", "S1600 loading (fill= xxx.xm to xxx.xm)"};
  for (int k = 0; k < 6; ++k) cadprs.prompt(10 + k) = with_fill_range(traffic[k]);
  cadprs.prompt(kCancel) = "Cancel";
  cadprs.type(kCancel) = row_type::small_button;
}

// Local case 14 := profile s of a group: its five maxima and, at every
// result point, both entries of moment and shear and the axial force.
template <int K>
void into_case_14(const CaseGroup<K>& g, int s) {
  auto& c = qvdatas.cases;
  for (int m = 1; m <= 5; ++m) c.maxima(14, m) = g.maxima(s, m);
  for_each_carried(qvdatas, [&](int i) {
    c.axial(i, 14) = g.axial(i, s);
    c.axial_least(i, 14) = g.axial_least(i, s);
    for (int j = 1; j <= 2; ++j) {
      c.moment(j, i, 14) = g.moment(j, i, s);
      c.shear(j, i, 14) = g.shear(j, i, s);
    }
  });
}

// Row r of the filled rows taken.
bool take_row(int r, Ftext<40>& caption) {
  if (r < 1 || r >= kCancel || r == kEarthHeading || r == kTrafficHeading || cadprs.prompt(r).is_blank()) return false;
  const std::string text(cadprs.prompt(r).view());
  if (r < kTrafficHeading) {
    into_case_14(qvdatas.earth_cases, r - 1);
    caption = "Earth : " + text.substr(0, 32);
  } else {
    into_case_14(qvdatas.traffic_cases, r == 10 ? 11 : r == 11 ? 12 : r - 11);
    caption = "Traffic : " + text.substr(0, 30);
  }
  return true;
}

}  // namespace

void assemcon(Ftext<45>& caption, int L, int n) {
  if (L == 1) {
    caption = "Construction layer zero fill";
    return;
  }
  std::array<float, 10> depths{};
  int m = 0;
  fillowset(depths, m);
  const float share = static_cast<float>(L - 1) / static_cast<float>(std::max(1, n));
  std::string text;
  bool started = false, skipped = false;
  for (int j = 1; j <= m; ++j) {
    const float x = share * depths[static_cast<std::size_t>(j - 1)];
    if (j <= 3 || j == m) {
      if (x == 0.0f) continue;
      const std::string value = fio::f(x, 5, 1);
      if (!started) {
        text += "Const. Lay " + fio::i(L, 1) + " (" + value + ";";
        started = true;
      } else {
        text += " " + value + ";";
      }
    } else if (!skipped) {
      text += " ...";
      skipped = true;
    }
  }
  // No fill over the layer at any depth of the run: a caption that says so.
  if (!started) text = "Const. Lay " + fio::i(L, 1) + " (  0.0;";
  Ftext<80> t(text);
  const int last = strip(t.data(), 80);
  t.data()[last - 1] = ')';
  cstrbla(t.data());
  caption = t.sub(1, 45);
}

Ftext<45> multifill_pressure_row(int r) {
  fill_rows();
  return r >= 1 && r <= kRows ? cadprs.prompt(r) : Ftext<45>();
}

bool selecthorim_row(int r, Ftext<40>& caption) {
  fill_rows();
  return take_row(r, caption);
}

void selecthorim(int& done, Ftext<40>& caption) {
  fill_rows();
  const int r = qvpgetinp(cadprs.prompt.data(), cadprs.answer.data(), kRows, cadprs.type.data(), 140,
                          "Select AS1597 earth pressure option");
  done = take_row(r, caption) ? 1 : 0;
}

}  // namespace vk
