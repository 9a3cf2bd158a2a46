// One-dimensional arrays indexed from 1 (or from a given lower bound), as
// the job records and the engine index them: the rank-1 name of the one
// array template (arrayn.hpp).  a(i) and a[i] are bounds-checked and throw
// outside Lo..Lo + N - 1.
#pragma once

#include "base/arrayn.hpp"

namespace vk {

template <typename T, int N, int Lo = 1>
using Array1 = IndexedArray<T, Lo, N>;

static_assert(sizeof(Array1<int, 7>) == 7 * sizeof(int));

}  // namespace vk
