// Lines into a 400 x 200 bitmap whose ends lie ever farther off it, up to
// the ends of int: the cost follows the pixels on the bitmap, not the
// length of the line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>

#include "platform/win/win.hpp"

namespace {

using namespace vk::win;

void far_line(benchmark::State& state) {
  reset_platform();
  const HDC dc = CreateCompatibleDC({});
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 400, 200);
  SelectObject(dc, bitmap);
  const long long reach = state.range(0);
  // Slope 1/2 through the middle of the bitmap, out to the reach both ways.
  const int x0 = static_cast<int>(200 - reach), y0 = static_cast<int>(100 - reach / 2);
  const int x1 = static_cast<int>(std::min<long long>(200 + reach, INT_MAX)), y1 = static_cast<int>(100 + reach / 2);
  for (auto _ : state) {
    MoveToEx(dc, x0, y0, nullptr);
    benchmark::DoNotOptimize(LineTo(dc, x1, y1));
  }
  DeleteDC(dc);
  DeleteObject(bitmap);
  reset_platform();
}
BENCHMARK(far_line)->Arg(300)->Arg(100000)->Arg(100000000)->Arg(2147483448LL);

}  // namespace
