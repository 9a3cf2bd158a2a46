// The value cells of the fatigue and crack-control sheets: each cell's text
// and whether it is drawn in the highlight pen.
#pragma once

#include <string>

namespace vk {

struct Cell {
  std::string text;
  bool highlight = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// fatigon: the value F6.1, highlighted unless |value| < |limit| (a value at
// its limit is highlighted).  A limit without bound never highlights.
Cell fatigon_cell(float value, float limit);

// The kind of a crack-control pair: areas fail below their limit, spacings
// and stresses above it (a value at its limit passes).
enum class PairKind { area, spacing_or_stress };

// crkigoni (integers, I6 rounded to the nearest) and crkigon (F6.1): the
// 15-character "value / limit" text, the value right-justified in columns
// 1-6 and the limit left-justified in columns 10-15.
Cell crkigoni_cell(float value, float limit, PairKind kind);
Cell crkigon_cell(float value, float limit, PairKind kind);

// The node number of a row: two blanks, I4 and a blank.
std::string row_node_text(int node);

// "Max. Perm Conc. = xx.xx Mpa" and its steel counterparts, "xxxx Max. Perm
// Steel = xxx.x MPa" with the vehicle's name in the first four characters.
std::string concrete_limit_text(float fc_max);
std::string steel_limit_text(const std::string& vehicle4, float range);

}  // namespace vk
