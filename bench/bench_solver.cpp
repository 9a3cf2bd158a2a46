// The stiffness solution on regular frames against Eigen's SimplicialLDLT
// and, where the build found it, CHOLMOD's supernodal Cholesky, on these
// terms (BM_Fair; the others time our phases apart):
//
// - The same matrix, as assembled.  The references get the stiffness the
//   members assemble, supports included as our solver imposes them, taken
//   before our ordering's layout enters it: only the blocks of node pairs
//   that share a member (and the diagonal blocks), in the original node
//   numbering, never the fill-in blocks our ordering lays out.  Each
//   reference gets it in two forms: the blocks, every entry of each d x d
//   block kept (exact zeros included, as our elimination works on them),
//   and the scalar matrix (exact zeros left out).
// - Each side orders inside its timed region: ours the node ordering and
//   the elimination with the back-substitution (not the assembly, which
//   the references are spared); Eigen AMD, its factor and its solve;
//   CHOLMOD its default ordering in cholmod_analyze, its factor and its
//   solve.
// - CPU time of the process (clock_gettime CLOCK_PROCESS_CPUTIME_ID), one
//   warm-up round, then at least five timed rounds; every side once a
//   round, the side that goes first rotating from round to round; each
//   side's median over the rounds.
// - One thread each.  Debian's CHOLMOD asks for several OpenMP threads
//   whatever the caller says and OpenBLAS starts a thread per core; only
//   limits in the environment, read when those runtimes start, hold them
//   to one, so the program starts itself again with OMP_THREAD_LIMIT=1 and
//   OPENBLAS_NUM_THREADS=1 when they are not set.  CHOLMOD runs on the
//   BLAS the system links (the label names OpenBLAS when it is that one;
//   the README's test command installs libopenblas-dev).
// - Memory equally warm: our pool is allocated once; the references'
//   factors afresh every round, with glibc told to keep what is freed.
// - Fill per side: ours every entry of every off-diagonal block of the
//   eliminated store plus the strict lower triangles of the diagonal
//   blocks; Eigen's the nonzeros of its L; CHOLMOD's the entries of L its
//   analysis counts (lnz) less the diagonal.
//
// The counters: medians in ms per side, the ratios (ours / reference, below
// 1 ours is faster), the fill of each side, our pool's paging reads and
// writes through ZELK.PLT in a round, and the largest difference of
// our displacements from Eigen's on the block form, relative to the
// largest displacement (a second solution of the same matrix).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "bench/grid_frames.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/load_vectors.hpp"
#include "tests/engine/frame_support.hpp"

#ifdef VK_HAVE_CHOLMOD
#include <cholmod.h>
#endif

namespace {

// Freed memory stays in the process for every side (see above).
[[maybe_unused]] const bool memory_kept = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  return true;
}();

using namespace vk::engine;
using bench::grid;

constexpr int kRounds = 5;

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The BLAS the process runs on, as far as it tells.
std::string blas_name() {
  using Config = char* (*)();
  if (const auto config = reinterpret_cast<Config>(dlsym(RTLD_DEFAULT, "openblas_get_config")))
    return std::string("OpenBLAS ") + config();
  return "reference BLAS";
}

// The stores live in the pool (grown to what the problem needs).
void pool() { static test::SolverPool p; }

// A fresh problem: a new pool and paging file, with the frame stored in it
// as the readers store a problem.
FrameModel fresh_pool(const test::Frame& f) {
  pool();
  mvinit(0, 0);
  return test::store(f);
}

test::Frame grid_of(const benchmark::State& state) {
  return grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}

double block_fill(const FrameSolution& s) {
  const double d = s.store.dof();
  return static_cast<double>(s.ordering.block_count) * d * d + s.store.positions() * d * (d - 1) / 2;
}

void args(benchmark::internal::Benchmark* b) {
  b->Args({40, 25, 1})->Args({50, 50, 1})->Args({80, 50, 1})->Args({80, 80, 1})->Args({10, 10, 10})->Args({12, 12, 12});
  b->Unit(benchmark::kMillisecond);
}

// Our phases apart (CPU time, medians of five).
void parts(benchmark::internal::Benchmark* b) {
  args(b);
  b->MeasureProcessCPUTime()->Repetitions(kRounds)->ReportAggregatesOnly(true);
}

void BM_Ordering(benchmark::State& state) {
  const test::Frame f = grid_of(state);
  for (auto _ : state) {
    state.PauseTiming();
    const FrameModel m = fresh_pool(f);
    state.ResumeTiming();
    FrameSolution s;
    order(m, s);
    benchmark::DoNotOptimize(s.ordering.block_count);
  }
  state.counters["nodes"] = f.node_count;
}
BENCHMARK(BM_Ordering)->Apply(parts);

void BM_Assembly(benchmark::State& state) {
  const test::Frame f = grid_of(state);
  for (auto _ : state) {
    state.PauseTiming();
    const FrameModel m = fresh_pool(f);
    FrameSolution s;
    order(m, s);
    state.ResumeTiming();
    k0stif(m, s);
    frmrhs(m, s);
    benchmark::DoNotOptimize(s.load_row_length);
  }
}
BENCHMARK(BM_Assembly)->Apply(parts);

// The assembled system as the references get it (original numbering,
// lower triangle stored both ways by Eigen's symmetric view).
struct System {
  Eigen::SparseMatrix<double> blocks;  // every entry of every stored block
  Eigen::SparseMatrix<double> scalar;  // the same without exact zeros
  Eigen::MatrixXd rhs;
  double our_fill = 0;
};

// Our ordering, assembly, loads and supports on a fresh pool; the blocks
// of the store that a member (or the diagonal) gives, mapped back to node
// numbers.  Blocks of fill-in are exactly zero before the elimination; one
// that is not would make the comparison unfair, and stops the benchmark.
System assembled_system(const test::Frame& f) {
  const FrameModel m = fresh_pool(f);
  FrameSolution s;
  order(m, s);
  k0stif(m, s);
  frmrhs(m, s);
  supprt(m, s);
  const BlockStore& st = s.store;
  const int d = st.dof();
  const int n = st.positions() * d;
  std::vector<int> node_at(static_cast<std::size_t>(st.positions()));
  for (int k = 1; k <= st.positions(); ++k)
    node_at[static_cast<std::size_t>(k - 1)] = s.ordering.elimination_order[static_cast<std::size_t>(k - 1)];
  std::set<std::pair<int, int>> linked;
  for (const MemberRow& r : f.members) linked.insert(std::minmax(r.node_a, r.node_b));
  std::vector<Eigen::Triplet<double>> t;
  double dg[36];
  for (int k = 1; k <= st.positions(); ++k) {
    st.read_diagonal(k, dg);
    const int base = (node_at[static_cast<std::size_t>(k - 1)] - 1) * d;
    for (int j = 0; j < d; ++j)
      for (int i = j; i < d; ++i) t.emplace_back(base + i, base + j, dg[i + d * j]);
  }
  st.each_block([&](int k, int c, const double* b) {
    const int a = node_at[static_cast<std::size_t>(k - 1)], z = node_at[static_cast<std::size_t>(c - 1)];
    if (!linked.contains(std::minmax(a, z))) {
      for (int i = 0; i < d * d; ++i)
        if (b[i] != 0.0) throw std::logic_error("a fill-in block holds stiffness before the elimination");
      return;
    }
    // Row freedoms of position k, columns of position c: the lower
    // triangle holds the larger node's freedoms as rows.
    for (int j = 0; j < d; ++j)
      for (int i = 0; i < d; ++i) {
        const int r = (a - 1) * d + i, col = (z - 1) * d + j;
        t.emplace_back(std::max(r, col), std::min(r, col), b[i + d * j]);
      }
  });
  System sys;
  sys.blocks = Eigen::SparseMatrix<double>(n, n);
  sys.blocks.setFromTriplets(t.begin(), t.end());
  sys.scalar = sys.blocks.pruned(0.0, 0.0);
  sys.scalar.makeCompressed();
  sys.rhs = Eigen::MatrixXd(n, m.loading_count);
  std::vector<double> row(static_cast<std::size_t>(s.load_row_length));
  for (int k = 1; k <= st.positions(); ++k) {
    s.read_load_row(k, row.data());
    const int base = (node_at[static_cast<std::size_t>(k - 1)] - 1) * d;
    for (int l = 0; l < m.loading_count; ++l)
      for (int j = 0; j < d; ++j) sys.rhs(base + j, l) = row[static_cast<std::size_t>(l * d + j)];
  }
  return sys;
}

using Ldlt = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>>;

#ifdef VK_HAVE_CHOLMOD
// CHOLMOD's supernodal Cholesky with its default ordering on a lower
// triangle and the loads.
class Cholmod {
 public:
  Cholmod(const Eigen::SparseMatrix<double>& a, const Eigen::MatrixXd& rhs) {
    cholmod_start(&c_);
    c_.supernodal = CHOLMOD_SUPERNODAL;
    a_ = cholmod_allocate_sparse(a.rows(), a.cols(), a.nonZeros(), 1, 1, -1, CHOLMOD_REAL, &c_);
    std::copy(a.outerIndexPtr(), a.outerIndexPtr() + a.cols() + 1, static_cast<int*>(a_->p));
    std::copy(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros(), static_cast<int*>(a_->i));
    std::copy(a.valuePtr(), a.valuePtr() + a.nonZeros(), static_cast<double*>(a_->x));
    b_ = cholmod_allocate_dense(rhs.rows(), rhs.cols(), rhs.rows(), CHOLMOD_REAL, &c_);
    std::copy(rhs.data(), rhs.data() + rhs.size(), static_cast<double*>(b_->x));
  }
  ~Cholmod() {
    cholmod_free_dense(&b_, &c_);
    cholmod_free_sparse(&a_, &c_);
    cholmod_finish(&c_);
  }
  Cholmod(const Cholmod&) = delete;
  Cholmod& operator=(const Cholmod&) = delete;

  // Analyze, factor, solve; false when the factor failed or was not
  // supernodal.
  bool run() {
    cholmod_factor* f = cholmod_analyze(a_, &c_);
    const bool ok = cholmod_factorize(a_, f, &c_) != 0 && c_.status == CHOLMOD_OK && f->is_super != 0;
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, f, b_, &c_);
    benchmark::DoNotOptimize(x->x);
    cholmod_free_dense(&x, &c_);
    cholmod_free_factor(&f, &c_);
    return ok;
  }
  double fill() const { return c_.lnz - static_cast<double>(a_->nrow); }

 private:
  cholmod_common c_{};
  cholmod_sparse* a_ = nullptr;
  cholmod_dense* b_ = nullptr;
};
#endif

// One side of the comparison: a name, what a round runs (returning its
// CPU ms), and its times.
struct Side {
  std::string name;
  std::function<double()> run;
  std::vector<double> ms;
};

// The comparison; with_eigen false leaves out Eigen's sides (too slow to
// repeat past a few thousand 3-D nodes) and CHOLMOD's scalar side.
void fair(benchmark::State& state, bool with_eigen) {
  const test::Frame f = grid_of(state);
  const int d = f.dof();
  System sys = assembled_system(f);
  const Eigen::SparseMatrix<double> lower_blocks = sys.blocks.triangularView<Eigen::Lower>();
  const Eigen::SparseMatrix<double> lower_scalar = sys.scalar.triangularView<Eigen::Lower>();

  double our_fill = 0;
  double page_reads = 0, page_writes = 0;
  std::vector<double> order_ms, fs_ms;
  Eigen::MatrixXd ours(sys.rhs.rows(), sys.rhs.cols());
  auto our_round = [&] {
    const FrameModel m = fresh_pool(f);
    FrameSolution s;
    const double t0 = cpu_ms();
    order(m, s);
    const double t1 = cpu_ms();
    k0stif(m, s);
    frmrhs(m, s);
    const double t2 = cpu_ms();
    solve(m, s);
    const double t3 = cpu_ms();
    order_ms.push_back(t1 - t0);
    fs_ms.push_back(t3 - t2);
    our_fill = block_fill(s);
    page_reads = mvcont.reads;
    page_writes = mvcont.writes;
    std::vector<double> row(static_cast<std::size_t>(s.load_row_length));
    for (int k = 1; k <= s.store.positions(); ++k) {
      s.read_load_row(k, row.data());
      const int base = (s.ordering.elimination_order[static_cast<std::size_t>(k - 1)] - 1) * d;
      for (int l = 0; l < ours.cols(); ++l)
        for (int j = 0; j < d; ++j) ours(base + j, l) = row[static_cast<std::size_t>(l * d + j)];
    }
    return (t1 - t0) + (t3 - t2);
  };
  double eig_fill_blocks = 0, eig_fill_scalar = 0;
  Eigen::MatrixXd eig_x;
  auto eigen_round = [&](const Eigen::SparseMatrix<double>& a, double& fill, bool keep) {
    const double t0 = cpu_ms();
    Ldlt ldlt;
    ldlt.compute(a);
    Eigen::MatrixXd x = ldlt.solve(sys.rhs);
    benchmark::DoNotOptimize(x.data());
    const double t1 = cpu_ms();
    fill = static_cast<double>(ldlt.matrixL().nestedExpression().nonZeros());
    if (keep) eig_x = std::move(x);
    return t1 - t0;
  };
  std::vector<Side> sides;
  sides.push_back({"ours", our_round, {}});
  if (with_eigen) {
    sides.push_back({"eig_blocks", [&] { return eigen_round(sys.blocks, eig_fill_blocks, true); }, {}});
    sides.push_back({"eig_scalar", [&] { return eigen_round(sys.scalar, eig_fill_scalar, false); }, {}});
  }
#ifdef VK_HAVE_CHOLMOD
  Cholmod chol_blocks(lower_blocks, sys.rhs), chol_scalar(lower_scalar, sys.rhs);
  bool chol_ok = true;
  auto cholmod_round = [&](Cholmod& c) {
    const double t0 = cpu_ms();
    chol_ok = c.run() && chol_ok;
    return cpu_ms() - t0;
  };
  sides.push_back({"chol_blocks", [&] { return cholmod_round(chol_blocks); }, {}});
  if (with_eigen) sides.push_back({"chol_scalar", [&] { return cholmod_round(chol_scalar); }, {}});
#endif

  for (auto _ : state) {
    for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
      for (std::size_t i = 0; i < sides.size(); ++i) {
        Side& side = sides[(i + static_cast<std::size_t>(round)) % sides.size()];
        const double ms = side.run();
        if (round > 0) side.ms.push_back(ms);
      }
    }
    state.SetIterationTime(median(sides[0].ms) / 1000.0);
  }
#ifdef VK_HAVE_CHOLMOD
  if (!chol_ok) state.SkipWithError("CHOLMOD did not factor the system supernodally");
#endif
  order_ms.erase(order_ms.begin()), fs_ms.erase(fs_ms.begin());  // the warm-up
  const double our_ms = median(sides[0].ms);
  state.counters["nodes"] = f.node_count;
  state.counters["order_ms"] = median(order_ms);
  state.counters["fs_ms"] = median(fs_ms);
  state.counters["fill"] = our_fill;
  state.counters["page_reads"] = page_reads;
  state.counters["page_writes"] = page_writes;
  for (std::size_t i = 1; i < sides.size(); ++i) {
    const double ms = median(sides[i].ms);
    state.counters[sides[i].name + "_ms"] = ms;
    state.counters[sides[i].name + "_ratio"] = our_ms / ms;
  }
#ifdef VK_HAVE_CHOLMOD
  state.counters["chol_blocks_fill"] = chol_blocks.fill();
#endif
  state.SetLabel(blas_name());
  if (!with_eigen) return;
  state.counters["eig_blocks_fill"] = eig_fill_blocks;
  state.counters["eig_scalar_fill"] = eig_fill_scalar;
#ifdef VK_HAVE_CHOLMOD
  state.counters["chol_scalar_fill"] = chol_scalar.fill();
#endif
  const double scale = eig_x.cwiseAbs().maxCoeff();
  state.counters["x_rel_diff"] = scale > 0 ? (ours - eig_x).cwiseAbs().maxCoeff() / scale : 0.0;
}

void BM_Fair(benchmark::State& state) { fair(state, true); }
// Past the node ordering's old bound of 6,400 nodes as well: 25,600 nodes,
// our store paging through ZELK.PLT past the pool's cap.
BENCHMARK(BM_Fair)->Apply(args)->Args({160, 160, 1})->Iterations(1)->UseManualTime();

// The growth of our time with the size of 3-D frames, 1,000 to 8,000 nodes,
// beside CHOLMOD's on the block form, on the same terms (Eigen left out).
void BM_Growth(benchmark::State& state) { fair(state, false); }
BENCHMARK(BM_Growth)
    ->Args({10, 10, 10})
    ->Args({12, 12, 12})
    ->Args({14, 14, 14})
    ->Args({16, 16, 16})
    ->Args({20, 20, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("OMP_THREAD_LIMIT") == nullptr || std::getenv("OPENBLAS_NUM_THREADS") == nullptr) {
    setenv("OMP_THREAD_LIMIT", "1", 0);
    setenv("OPENBLAS_NUM_THREADS", "1", 0);
    execv("/proc/self/exe", argv);  // returns only when it failed: then run as we are
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
