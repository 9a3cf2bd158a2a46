#include "bench/grid_frames.hpp"  // a program beside the benchmarks, one floor
