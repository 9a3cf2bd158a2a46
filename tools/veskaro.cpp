// veskaro: the windowed program, in the current directory (its start-in
// directory).  On a display when DISPLAY is set, else headless (README).
#include "tools/ts_main.hpp"

int main() { return vk::shell::ts_main(); }
