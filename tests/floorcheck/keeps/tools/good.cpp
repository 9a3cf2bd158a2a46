#include "toolkit/tessel.hpp"
#include "design/design_command.hpp"
