#include "design/check_cells.hpp"

#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"

namespace vk {

namespace {

bool fails(float value, float limit, PairKind kind) {
  const float v = std::fabs(value);
  const float l = std::fabs(limit);
  return kind == PairKind::area ? v < l : v > l;
}

std::string integer6(float v) {
  if (!std::isfinite(v) || std::fabs(v) >= 1.0e7f) return "******";
  return fio::i(std::lround(v), 6);
}

std::string pair_text(const std::string& value6, const std::string& limit6) {
  std::string limit(trimmed(limit6));
  limit.resize(6, ' ');
  return value6 + " / " + limit;
}

}  // namespace

Cell fatigon_cell(float value, float limit) {
  return Cell{fio::f(value, 6, 1), !(std::fabs(value) < std::fabs(limit))};
}

Cell crkigoni_cell(float value, float limit, PairKind kind) {
  return Cell{pair_text(integer6(value), integer6(limit)), fails(value, limit, kind)};
}

Cell crkigon_cell(float value, float limit, PairKind kind) {
  return Cell{pair_text(fio::f(value, 6, 1), fio::f(limit, 6, 1)), fails(value, limit, kind)};
}

std::string row_node_text(int node) { return "  " + fio::i(node, 4) + " "; }

std::string concrete_limit_text(float fc_max) { return "Max. Perm Conc. = " + fio::f(fc_max, 5, 2) + " Mpa"; }

std::string steel_limit_text(const std::string& vehicle4, float range) {
  std::string name = vehicle4;
  name.resize(4, ' ');
  return name + " Max. Perm Steel = " + fio::f(range, 5, 1) + " MPa";
}

}  // namespace vk
