#include "results/road.hpp"
#include "platform/host.hpp"
