#include "program/ts_main.hpp"  // the pictures reaching up into the program
