#include "dialogs/tables.hpp"

namespace vk {

Cadprs cadprs;
Panels panels;
PanelsWide panelsw;
PanelGeometry panel;
PanelGeometry panelw;

void cadgetst3(Ftext<45>* rows, int n) {
  for (int k = 0; k < n; ++k) rows[k].blank();
}

void cadgetst3w(Ftext<85>* rows, int n) {
  for (int k = 0; k < n; ++k) rows[k].blank();
}

void cadgetst4(Ftext<45>* rows, int n, std::string_view code) {
  const std::string_view first = code.substr(0, code.empty() ? 0 : 1);
  for (int k = 0; k < n; ++k) rows[k] = first;
}

}  // namespace vk
