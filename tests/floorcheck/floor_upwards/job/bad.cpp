#include "model/setnum.hpp"  // a lower floor reaching up
