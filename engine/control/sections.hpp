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

// Closes the open section: its count checks, and its arrays released.
void v0enda();
// Closes an open loading with its end record (loading_number then -999).
void v0end1();
// flag = 1 (with a message each) unless TYPE and the NUMBER OF counts it needs are given.
void v0ckcc(int& flag);
// v0cks1, then the node's coordinates into incidence_list at `position`.
void v0ckst(int& position, int map_code, int node);
// External `number` through `map_code` into incidence_list.node[position]; position = 0 when refused.
void v0cks1(int& position, int map_code, int number);
// defined = 1 when external `number` has an internal number in `map_code`.
void v0cks2(int& defined, int map_code, int number);
// A new node at incidence position p, midway between positions a and b, numbered `node`.
void v0cks3(int p, int a, int b, int node);
// A list into `card_list` (list_place its first word); a statement end with limit >= 0 is message 6.
ListEnd v0glst(int mode, int& list_place, int highest, int& count, int map_code, int limit);
// An optional PER UNIT AREA after the current word: per_unit_area = 1 when given (plates only).
void v0pua(int& per_unit_area, int& failed);
// Defines array `code` of n words, each `value`.
void v0sarr(int value, int n, int code);

// The current incidence list of the element and member readers: internal
// node numbers and their coordinates by position (up to 21 nodes).
struct IncidenceList {
  int node[21];
  double x[21], y[21], z[21];
};
extern IncidenceList incidence_list;

// Largest count NUMBER OF accepts for nodes, elements and members, and the
// largest LARGEST: every array a deck sizes by them stays within 32,767
// words, the numbers' own bound (a node numbered past it could not be
// indexed), though the pool holds arrays up to kMaxArrayWords.
int count_limit(int noun);  // 1 nodes, 2 elements, 3 members
constexpr int kLargestLimit = 32767;

}  // namespace vk::engine
