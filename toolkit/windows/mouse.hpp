// Mouse events and drags of a toolkit window: a window asks for events by a
// mask; the window procedure hands its mouse messages to `mouse_message`,
// which reports them to the window's mouse procedure, confirms a drag once
// the mouse has moved the system's drag distance, draws the rubber-band
// rectangle or line in XOR while it lasts, and reports a click for a press
// that never became a drag.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/win/win.hpp"

namespace vk::ts {

// Mask bits (one per event).
constexpr std::uint32_t kMouseLeftDown = 0x1, kMouseLeftUp = 0x2, kMouseLeftDouble = 0x4, kMouseMiddleDown = 0x8,
                        kMouseMiddleUp = 0x10, kMouseMiddleDouble = 0x20, kMouseRightDown = 0x40,
                        kMouseRightUp = 0x80, kMouseRightDouble = 0x100, kMouseLeftClick = 0x200,
                        kMouseMiddleClick = 0x400, kMouseRightClick = 0x800, kMouseMove = 0x1000,
                        kMouseLeftRectangle = 0x8000, kMouseLeftLine = 0x10000, kMouseLeftMark = 0x20000,
                        kMouseLeftEndPoint = 0x40000, kMouseRightRectangle = 0x80000, kMouseRightLine = 0x100000,
                        kMouseRightMark = 0x200000, kMouseRightEndPoint = 0x400000,
                        kMouseLeftMovingRectangle = 0x800000, kMouseRightMovingRectangle = 0x1000000;

// What the window's mouse procedure receives, all of it by reference.
struct MouseEvent {
  int event = 0;
  std::array<int, 2> point{}, end{};
  vk::win::HWND entity;
  std::array<int, 4> rectangle{};
  int keys = 0;
};
using MouseEventProcedure = std::function<void(MouseEvent&)>;

void capture_mouse_events(vk::win::HWND window, MouseEventProcedure procedure, std::uint32_t mask,
                          std::uint32_t drag_cursor = 0, int* stat = nullptr);
void release_mouse_events(vk::win::HWND window, int* stat = nullptr);
// True when the message was a mouse message of a window that asked for
// mouse events (the window procedure's hook).
bool mouse_message(vk::win::HWND window, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);
void ReportMouseEvent(vk::win::HWND window, int keys, std::array<int, 2> point, int event);
// Stops a drag; with release, gives the capture back and removes the
// drawn figure.
void CancelCapture(bool release);
// How many windows asked for mouse moves.
int mouse_watch_count();
void reset_mouse_state();

}  // namespace vk::ts
