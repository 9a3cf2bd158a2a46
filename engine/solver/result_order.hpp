// The order in which the result tables visit nodes and members: the print
// list when there is one, ascending external numbers after SORT, else
// internal order.  Shared by the per-loading, envelope and summary tables.
#pragma once

#include <functional>

#include "engine/runtime/number_maps.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_tables.hpp"

namespace vk::engine {

// Visits the nodes (or members) a table prints: ascending external numbers
// after SORT, else internal order or the print list; fn(internal, external).
template <class Fn>
void each_entity(int count, bool sorted, int print_count, const std::function<int(int)>& print_entry, int largest,
                 const std::function<int(int)>& internal_of, const std::function<int(int)>& external_of, Fn fn) {
  if (print_count >= 0) {
    for (int i = 1; i <= print_count; ++i) {
      const int internal = print_entry(i);
      fn(internal, external_of(internal));
    }
    return;
  }
  if (sorted) {
    int printed = 0;
    for (int k = 1; k <= largest && printed < count; ++k) {
      const int internal = internal_of(k);
      if (!NumberMap::defined_internal(internal) || internal <= 0) continue;
      ++printed;
      fn(internal, k);
    }
    return;
  }
  for (int i = 1; i <= count; ++i) fn(i, external_of(i));
}

template <class Fn>
void each_node(ResultArrays& a, bool sorted, Fn fn) {
  each_entity(
      a.node_count(), sorted, a.node_print_count(), [&](int i) { return a.node_print_entry(i); }, a.largest_node(),
      [&](int k) { return a.internal_node(k); }, [&](int i) { return a.external_node(i); }, fn);
}

template <class Fn>
void each_member(ResultArrays& a, bool sorted, Fn fn) {
  each_entity(
      a.member_count(), sorted, a.member_print_count(), [&](int i) { return a.member_print_entry(i); },
      a.largest_member(), [&](int k) { return a.internal_member(k); }, [&](int i) { return a.external_member(i); },
      fn);
}

template <class Fn>
void each_element(ElementResults& e, bool sorted, Fn fn) {
  each_entity(
      e.element_count(), sorted, e.element_print_count(), [&](int i) { return e.element_print_entry(i); },
      e.largest_element(), [&](int k) { return e.internal_element(k); }, [&](int i) { return e.external_element(i); },
      fn);
}

inline int rows_of(int count, int print_count) { return print_count >= 0 ? print_count : count; }

}  // namespace vk::engine
