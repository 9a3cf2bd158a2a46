// Two-dimensional arrays indexed from 1, stored column by column as the job
// records and their files lay them out: the rank-2 name of the one array
// template (arrayn.hpp).  a(i, j) and a(i + 1, j) are neighbours, so a
// profile or an envelope column is one contiguous run (`column(j)`).
#pragma once

#include "base/arrayn.hpp"

namespace vk {

template <typename T, int N1, int N2>
using Array2 = IndexedArray<T, 1, N1, N2>;

static_assert(sizeof(Array2<float, 11, 7>) == 77 * sizeof(float));

}  // namespace vk
