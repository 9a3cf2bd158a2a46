// The seam between the platform's core and a backend that shows its
// windows on a real display.  The headless backend has no object here
// (`backend()` is null) and runs exactly as it always has; a display
// backend is told of every top-level window's life and takes over the wait
// for input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"

namespace vk::win::detail {

struct Platform;

class Backend {
 public:
  virtual ~Backend() = default;
  // Top-level windows: shown (SW_ command), hidden, about to be destroyed,
  // moved or sized by the program, retitled, made the active window.
  virtual void shown(HWND window, int command) = 0;
  virtual void hidden(HWND window) = 0;
  virtual void destroyed(HWND window) = 0;
  virtual void moved(HWND window) = 0;
  virtual void retitled(HWND window) = 0;
  virtual void activated(HWND window) = 0;
  // A loop found nothing to take: the backend shows what was drawn, waits
  // for input or the next timer and posts what came.  False when the
  // input script has a step to take first.
  virtual bool wait(HWND filter) = 0;
  // A loop peeks without waiting: input that has arrived is posted.
  virtual void pump() = 0;
  // The clipboard's text (CF_TEXT) as the display shares it: set takes the
  // selection; get answers only when another program owns it.
  virtual void clipboard_set(std::string_view text) = 0;
  virtual std::optional<std::string> clipboard_get() = 0;
};

// The running backend, null under the headless one.
Backend* backend();
// Chooses the backend from TESSEL_BACKEND and DISPLAY (x11 when DISPLAY is
// set and TESSEL_BACKEND names none) and starts it; a display that cannot
// be opened ends the run with "tessel: cannot open display", exit code 2.
void start_backend(Platform& p);
// Ends the running backend (reset_platform).
void stop_backend();

// What a backend needs of the core's input handling (win_core.cpp): the
// window that takes keys, and the deepest visible child under a client
// point of a window (the point becomes that child's client coordinates).
HWND key_target();
HWND child_at(HWND window, POINT& point);

}  // namespace vk::win::detail
