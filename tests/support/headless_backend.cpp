// Every test program runs under the headless backend unless its
// environment names another: a developer's DISPLAY never opens windows
// in the middle of a test run.
#include <cstdlib>

namespace {
const bool headless = [] {
  ::setenv("TESSEL_BACKEND", "headless", 0);
  return true;
}();
}  // namespace
