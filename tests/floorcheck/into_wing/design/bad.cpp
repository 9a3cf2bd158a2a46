#include "toolkit/tessel.hpp"  // the domain reaching into the windowing wing
