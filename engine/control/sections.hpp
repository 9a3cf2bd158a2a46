// Section commands (NODE, ELEMENT, MEMBER, READ, SECTION) and the services
// every data reader shares: closing a section with its count checks,
// number-map checks, lists into the pool, mid-side nodes, PER UNIT AREA and
// array filling.
#pragma once

#include <string_view>

#include "engine/control/cards.hpp"

namespace vk::engine {

// The section commands; flag = 1 when the control commands are incomplete
// (the caller then looks for the next HEADING).
void vnode(int& flag);
void velmnt(int& flag);
void vmmbr(int& flag);
void vread(int section_state);
void vsectn();
void vopnsc(std::string_view name20, int& count);

void v0enda();
void v0end1();
void v0ckcc(int& flag);
void v0ckst(int& position, int map_code, int node);
void v0cks1(int& position, int map_code, int number);
void v0cks2(int& defined, int map_code, int number);
void v0cks3(int p, int a, int b, int node);
ListEnd v0glst(int mode, int& list_place, int highest, int& count, int map_code, int limit);
void v0pua(int& per_unit_area, int& failed);
void v0sarr(int value, int n, int code);

// The current incidence list of the element and member readers: internal
// node numbers and their coordinates by position (up to 21 nodes).
struct IncidenceList {
  int node[21];
  double x[21], y[21], z[21];
};
extern IncidenceList incidence_list;

// Largest count NUMBER OF accepts for nodes, elements and members, and the
// largest LARGEST: every array sized by them must fit the pool's length
// field (32,767 words).
int count_limit(int noun);  // 1 nodes, 2 elements, 3 members
constexpr int kLargestLimit = 32767;

}  // namespace vk::engine
