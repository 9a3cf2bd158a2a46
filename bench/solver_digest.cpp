// A digest of everything the solution of the benchmark problems leaves:
// displacements, reactions and member end forces (every bit), the listing
// and status lines, the pool's paging counters and the bytes of ZELK.PLT.
// A change meant only to make the solver faster must leave it unchanged:
// run it before and after and compare the lines.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/grid_frames.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/solver/frame_solution.hpp"
#include "job/files.hpp"
#include "tests/engine/frame_support.hpp"

namespace {

using namespace vk::engine;

// FNV-1a over bytes.
struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void add(const std::vector<double>& v) { add(v.data(), sizeof(double) * v.size()); }
  void add(const std::vector<std::string>& v) {
    for (const std::string& s : v) add(s.data(), s.size() + 1);
  }
};

void run(const char* name, int cols, int rows, int layers, int pool_total) {
  test::SolverPool pool(pool_total);
  const FrameModel model = test::store(bench::grid(cols, rows, layers));
  const FrameSolution sol = solve_frame(model);
  const test::Solved out = test::snapshot(model, sol);
  Digest answer;
  answer.add(&out.job_status, sizeof out.job_status);
  answer.add(out.x);
  answer.add(out.r);
  answer.add(out.f);
  Digest lines;
  lines.add(out.listing);
  lines.add(out.status);
  const std::int32_t counters[5] = {mvcont.reads, mvcont.writes, mvcont.rewrites, mvcont.reorganisations,
                                    mvcont.next_record};
  Digest file;
  flush_paging();  // the file as the pool leaves it, writes held back included
  std::ifstream in(vk::kind_path("ZELK.PLT", vk::kind_work), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  file.add(bytes.data(), bytes.size());
  std::printf("%-22s answer %016llx lines %016llx paging %d %d %d %d %d file %zu bytes %016llx\n", name,
              static_cast<unsigned long long>(answer.h), static_cast<unsigned long long>(lines.h), counters[0],
              counters[1], counters[2], counters[3], counters[4], bytes.size(),
              static_cast<unsigned long long>(file.h));
}

}  // namespace

// Every problem; with a name (40x25, 80x80, 10x10x10, "40x25 small pool")
// that problem alone, as an instruction count or a peak of memory wants it.
int main(int argc, char** argv) {
  const struct {
    const char* name;
    int cols, rows, layers, pool_total;
  } problems[] = {{"40x25", 40, 25, 1, 0},
                  {"80x80", 80, 80, 1, 0},
                  {"10x10x10", 10, 10, 10, 0},
                  {"40x25 small pool", 40, 25, 1, 200000}};
  for (const auto& p : problems)
    if (argc < 2 || std::strcmp(argv[1], p.name) == 0) run(p.name, p.cols, p.rows, p.layers, p.pool_total);
  return 0;
}
