// Replaying a recording of 20,000 drawing calls (lines and texts) into a
// 1280 x 1024 window, against drawing the same calls directly.  Goal: the
// replay within 1.25 times the direct drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace {

using namespace vk;

constexpr int kCalls = 20000;

struct Call {
  bool text = false;
  float x = 0, y = 0, from_x = 0, from_y = 0;  // lines: portions of the window
  int pixel_x = 0, pixel_y = 0;                // texts: pixels
  std::string label;
};

// The same calls every run: a fixed linear congruential sequence.
std::vector<Call> make_calls() {
  std::vector<Call> calls;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kCalls; ++i) {
    Call c;
    c.text = (i % 2) == 1;
    if (c.text) {
      c.pixel_x = static_cast<int>(next() * 1200);
      c.pixel_y = static_cast<int>(next() * 1000);
      char buf[32];
      std::snprintf(buf, sizeof buf, "Node %d", i);
      c.label = buf;
    } else {
      c.from_x = next();
      c.from_y = next();
      c.x = next();
      c.y = next();
    }
    calls.push_back(c);
  }
  return calls;
}

void draw(ts::Ups& ups, const std::vector<Call>& calls) {
  for (const Call& c : calls) {
    if (c.text) {
      ts::WriteTextArgs t;
      t.pixel_x = c.pixel_x;
      t.pixel_y = c.pixel_y;
      ts::write_text(ups, c.label, t);
    } else {
      ts::LineArgs l;
      l.from_x = c.from_x;
      l.from_y = c.from_y;
      l.x = c.x;
      l.y = c.y;
      ts::draw_line(ups, l);
    }
  }
}

struct Scene {
  Scene() {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    win::reset_platform();
    ts::reset_toolkit_lower();
    tessel::reset_module();
    ts::set_self_diagnose(0);
    tessel::WindowArgs a;
    a.title = "Replay";
    a.pixel_width = 1280;
    a.pixel_height = 1024;
    a.x = 0;
    a.y = 0;
    window = tessel::create_window(a);
    calls = make_calls();
    ts::Ups rec;
    ts::start_autopaint(window, 0, rec);
    draw(rec, calls);
    ts::end_autopaint(rec);
    record = ts::get_autopaint_struct(rec);
    win::GetClientRect(window, client);
    dc = win::GetDC(window);
  }
  ts::Ups context() const {
    ts::Ups u = ts::context_on_dc(dc, client);
    u.window = window.id;
    return u;
  }
  win::HWND window;
  win::HDC dc;
  win::RECT client;
  std::vector<Call> calls;
  ts::AutopaintRecord* record = nullptr;
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_DirectDrawing(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    ts::Ups u = s.context();
    draw(u, s.calls);
    ts::TerminateUPS(u);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_DirectDrawing)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state) {
  Scene& s = scene();
  if (s.record == nullptr || s.record->used == 0) {
    state.SkipWithError("no recording");
    return;
  }
  for (auto _ : state) {
    ts::Ups u = s.context();
    ts::replay(u, *s.record);
    ts::TerminateUPS(u);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  state.counters["recording_bytes"] = s.record->used;
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);

}  // namespace
