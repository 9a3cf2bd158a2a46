// The engine's fatal stop and the small run services every part of the
// engine may call.
//
// A fatal stop anywhere in the engine first writes what it must (status
// line, listing, console or trace), then throws EngineStop; only the run
// sequence (zelk) catches it, closes the engine's files (every channel is an
// RAII handle) and returns the outcome to its caller.
#pragma once

#include <string>
#include <string_view>

namespace vk::engine {

// Thrown by every fatal stop.  Only zelk (and tests) catch it.  It is not a
// std::exception on purpose: no generic handler may swallow a stop.
struct EngineStop {
  std::string text;  // the stop message (" ERROR TRACE-BACK", a qvnerr text ...)
  int code = 0;      // the stop code ("1010" -> 1010), 0 when the stop has none
  std::string reason;  // one line a person can act on, when the text alone is not it
};

// Throw the stop.  The caller has already written its message and closed
// what it must (qvendx and so on), exactly as the stop site requires.
[[noreturn]] void engine_stop(std::string_view text, int code = 0, std::string_view reason = {});

// The stop of a failed write: the file (its logical name) and the system's
// reason (errno) on the status line, the listing (while it can still be
// written), the console and the trace file; then qvendx and the stop.
[[noreturn]] void qvwerr(std::string_view file, int error);

// Engine defaults, the end of a run, and the three empty hooks.
void qvdata();
void qvendx();
void bureau();
void qvstat();
void qvsta2();

}  // namespace vk::engine
