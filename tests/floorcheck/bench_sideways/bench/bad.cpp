#include "tools/scene/scene.hpp"  // a benchmark reaching into a program
