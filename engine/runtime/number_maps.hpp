#pragma once
// The external-to-internal number maps in the pool, read by the input
// language and by the result tables alike.

#include "engine/runtime/pool.hpp"

namespace vk::engine {

constexpr int kUndefinedNumber = 99999;

// An external-to-internal number map in the pool (`node_index`,
// `element_index`, `member_index`): an external number without an internal
// one holds kUndefinedNumber.  Every read goes to the pool.  The one home of
// "is this number defined".
struct NumberMap {
  int code;
  // Whether `value`, already read from a map, is an internal number.
  static constexpr bool defined_internal(int value) { return value != kUndefinedNumber; }
  // The largest external number the map covers.
  int largest() const { return mvlgt(code, 0); }
  // The internal number of external `n`; kUndefinedNumber when it has none.
  int internal(int n) const { return mvget(code, 0, n); }
  bool defined(int n) const { return defined_internal(internal(n)); }
  // Defines the map for external numbers 1..largest, none of them defined.
  void clear(int largest) const {
    mvdefn(code, largest, 0);
    for (int i = 1; i <= largest; ++i) mvput(kUndefinedNumber, code, 0, i);
  }
};
inline constexpr NumberMap node_map{cn::node_index};
inline constexpr NumberMap element_map{cn::element_index};
inline constexpr NumberMap member_map{cn::member_index};

}  // namespace vk::engine
