// The stiffness solution on regular frames: node ordering, assembly,
// load vectors and the block elimination timed apart, and the same
// assembled system (supports included) factored and solved by Eigen's
// SimplicialLDLT with AMD ordering and, where the build found it, by
// CHOLMOD's supernodal Cholesky.  BM_LikeForLike times the like-for-like
// pairs interleaved in each iteration: our ordering + factor + solve
// against each reference's analyze + factor + solve, and our factor + solve
// against Eigen's factor + solve.
//
// Fair terms for all sides:
// - Memory equally warm.  Our pool is allocated once; the references'
//   factors are allocated afresh in every iteration.  glibc would hand
//   large freed blocks back to the system and fault them in again on the
//   next allocation, so the allocator is told to keep what is freed
//   (no separate mapping per large block, no trimming of the heap).
// - The same pattern.  The references get every entry our block store
//   holds: the lower triangle of each diagonal block and every entry of
//   each off-diagonal block, the exact zeros inside the blocks included,
//   since our elimination works on them too.
// - One thread each.  Debian's CHOLMOD asks for four OpenMP threads in its
//   supernodal factor whatever the caller says; only a thread limit in the
//   environment, read when the OpenMP runtime starts, holds it to one, so
//   the program starts itself again with OMP_THREAD_LIMIT=1 (and
//   OPENBLAS_NUM_THREADS=1 for a threaded BLAS) when they are not set.
// - Medians: every benchmark runs three repetitions whatever the size, and
//   reports their median.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <limits>

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "bench/grid_frames.hpp"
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

struct Prepared {
  FrameModel model;
  FrameSolution assembled;  // ordered, stiffness and loads formed
};

// The stores live in the pool (the default 2,000,000 words; larger
// problems page through ZELK.PLT in a scratch directory).
void pool() { static test::SolverPool p; }

// A fresh problem: a new pool and paging file, with the frame stored in it
// as the readers store a problem.
FrameModel fresh_pool(const test::Frame& f) {
  pool();
  mvinit(0, 0);
  return test::store(f);
}

// A fresh ordering (which lays the store out afresh).
FrameModel ordered(const test::Frame& f, FrameSolution& s) {
  const FrameModel m = fresh_pool(f);
  s = FrameSolution{};
  order(m, s);
  return m;
}

Prepared prepare(const test::Frame& f) {
  Prepared p{fresh_pool(f), {}};
  order(p.model, p.assembled);
  k0stif(p.model, p.assembled);
  frmrhs(p.model, p.assembled);
  return p;
}

test::Frame grid_of(const benchmark::State& state) {
  return grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}

// The fill figures, each the number of entries below the diagonal that the
// factor stores (the unit or pivot diagonal left out):
// - ours ("fill"): every entry of every off-diagonal block of the
//   eliminated store (its blocks after the ordering's fill-in, exact zeros
//   inside them included) and the strict lower triangle of each diagonal
//   block;
// - Eigen's ("eig_fill"): the nonzeros of its L, over the same pattern
//   (explicit zeros kept) and its own AMD ordering;
// - CHOLMOD's ("chol_fill"): the entries of L its symbolic analysis counts
//   (Common.lnz) less the diagonal; its supernodes store more than that
//   (their dense blocks padded with zeros), which "chol_stored" gives.
double block_fill(const FrameSolution& s) {
  const double d = s.store.dof();
  return static_cast<double>(s.ordering.block_count) * d * d + s.store.positions() * d * (d - 1) / 2;
}

void args(benchmark::internal::Benchmark* b) {
  b->Args({40, 25, 1})->Args({50, 50, 1})->Args({80, 50, 1})->Args({80, 80, 1})->Args({10, 10, 10})->Args({12, 12, 12});
  b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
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
BENCHMARK(BM_Ordering)->Apply(args);

void BM_Assembly(benchmark::State& state) {
  const test::Frame f = grid_of(state);
  FrameSolution s;
  for (auto _ : state) {
    state.PauseTiming();
    const FrameModel m = ordered(f, s);
    state.ResumeTiming();
    k0stif(m, s);
    frmrhs(m, s);
    benchmark::DoNotOptimize(s.load_row_length);
  }
}
BENCHMARK(BM_Assembly)->Apply(args);

void BM_Solve(benchmark::State& state) {
  const test::Frame f = grid_of(state);
  double fill = 0.0;
  {
    const Prepared p = prepare(f);
    fill = block_fill(p.assembled);
  }
  FrameSolution s;
  for (auto _ : state) {
    state.PauseTiming();
    const FrameModel m = ordered(f, s);
    k0stif(m, s);
    frmrhs(m, s);
    state.ResumeTiming();
    solve(m, s);
    benchmark::DoNotOptimize(s.load_row_length);
  }
  state.counters["fill"] = fill;
}
BENCHMARK(BM_Solve)->Apply(args);

// The assembled system (supports included) and its loads as Eigen takes them.
struct EigenSystem {
  Eigen::SparseMatrix<double> a;
  Eigen::MatrixXd rhs;
};

EigenSystem eigen_system(const Prepared& p) {
  FrameSolution s = p.assembled;
  supprt(p.model, s);  // the same penalties on the same assembled system
  const BlockStore& st = s.store;
  const int d = st.dof();
  const int n = st.positions() * d;
  std::vector<Eigen::Triplet<double>> t;
  double dg[36];
  // Every entry the store holds, zero or not (the same pattern ours works on).
  for (int k = 1; k <= st.positions(); ++k) {
    st.read_diagonal(k, dg);
    for (int j = 0; j < d; ++j)
      for (int i = j; i < d; ++i) t.emplace_back((k - 1) * d + i, (k - 1) * d + j, dg[i + d * j]);
  }
  st.each_block([&](int k, int c, const double* b) {
    for (int j = 0; j < d; ++j)
      for (int i = 0; i < d; ++i) t.emplace_back((c - 1) * d + j, (k - 1) * d + i, b[i + d * j]);
  });
  EigenSystem e{Eigen::SparseMatrix<double>(n, n), Eigen::MatrixXd(n, p.model.loading_count)};
  e.a.setFromTriplets(t.begin(), t.end());
  std::vector<double> row(static_cast<std::size_t>(s.load_row_length));
  for (int k = 1; k <= st.positions(); ++k) {
    s.read_load_row(k, row.data());
    for (int l = 0; l < p.model.loading_count; ++l)
      for (int j = 0; j < d; ++j) e.rhs((k - 1) * d + j, l) = row[static_cast<std::size_t>(l * d + j)];
  }
  return e;
}

using Ldlt = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>>;

#ifdef VK_HAVE_CHOLMOD
// CHOLMOD's supernodal Cholesky (its own choice of ordering) on the same
// lower triangle and loads.
class Cholmod {
 public:
  explicit Cholmod(const EigenSystem& e) {
    cholmod_start(&c_);
    c_.supernodal = CHOLMOD_SUPERNODAL;
    const Eigen::SparseMatrix<double> lower = e.a.triangularView<Eigen::Lower>();
    a_ = cholmod_allocate_sparse(lower.rows(), lower.cols(), lower.nonZeros(), 1, 1, -1, CHOLMOD_REAL, &c_);
    std::copy(lower.outerIndexPtr(), lower.outerIndexPtr() + lower.cols() + 1, static_cast<int*>(a_->p));
    std::copy(lower.innerIndexPtr(), lower.innerIndexPtr() + lower.nonZeros(), static_cast<int*>(a_->i));
    std::copy(lower.valuePtr(), lower.valuePtr() + lower.nonZeros(), static_cast<double*>(a_->x));
    b_ = cholmod_allocate_dense(e.rhs.rows(), e.rhs.cols(), e.rhs.rows(), CHOLMOD_REAL, &c_);
    std::copy(e.rhs.data(), e.rhs.data() + e.rhs.size(), static_cast<double*>(b_->x));
  }
  ~Cholmod() {
    cholmod_free_dense(&b_, &c_);
    cholmod_free_sparse(&a_, &c_);
    cholmod_finish(&c_);
  }
  Cholmod(const Cholmod&) = delete;
  Cholmod& operator=(const Cholmod&) = delete;

  // Analyze (the ordering and the symbolic factor); then factor and solve
  // (false when the factor failed).
  void analyze() { f_ = cholmod_analyze(a_, &c_); }
  bool factor_solve() {
    const bool ok = cholmod_factorize(a_, f_, &c_) != 0 && c_.status == CHOLMOD_OK;
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, f_, b_, &c_);
    benchmark::DoNotOptimize(x->x);
    cholmod_free_dense(&x, &c_);
    return ok && f_->is_super != 0;
  }
  double fill() const { return c_.lnz - static_cast<double>(a_->nrow); }
  double stored() const { return static_cast<double>(f_->xsize); }
  void release() { cholmod_free_factor(&f_, &c_); }

 private:
  cholmod_common c_{};
  cholmod_sparse* a_ = nullptr;
  cholmod_dense* b_ = nullptr;
  cholmod_factor* f_ = nullptr;
};

void BM_CholmodSupernodal(benchmark::State& state) {
  const EigenSystem e = eigen_system(prepare(grid_of(state)));
  Cholmod ch(e);
  double fill = 0.0, stored = 0.0, analyze = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ch.analyze();
    analyze += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ch.factor_solve()) {
      state.SkipWithError("CHOLMOD did not factor the system supernodally");
      ch.release();
      return;
    }
    fill = ch.fill(), stored = ch.stored();
    ch.release();
  }
  state.counters["chol_fill"] = fill;
  state.counters["chol_stored"] = stored;
  state.counters["chol_analyze_ms"] = analyze / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CholmodSupernodal)->Apply(args);
#endif

void BM_EigenLdltAmd(benchmark::State& state) {
  const EigenSystem e = eigen_system(prepare(grid_of(state)));
  double fill = 0.0;
  for (auto _ : state) {
    Ldlt ldlt;
    ldlt.compute(e.a);
    Eigen::MatrixXd x = ldlt.solve(e.rhs);
    benchmark::DoNotOptimize(x.data());
    fill = static_cast<double>(ldlt.matrixL().nestedExpression().nonZeros());
  }
  state.counters["fill"] = fill;
}
BENCHMARK(BM_EigenLdltAmd)->Apply(args);

// Every side in every iteration, ours then Eigen's (then CHOLMOD's), on the
// same matrix; the iteration time is ours (ordering + factor + solve), the
// counters give the parts in ms and the ratios (ours / reference), with the
// fill of each.
void BM_LikeForLike(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const test::Frame f = grid_of(state);
  double our_fill = 0.0;
  EigenSystem e;
  {
    const Prepared p = prepare(f);
    our_fill = block_fill(p.assembled);
    e = eigen_system(p);
  }
  double ordering = 0, factor_solve = 0, analyze = 0, eigen_factor_solve = 0, eigen_fill = 0;
#ifdef VK_HAVE_CHOLMOD
  Cholmod ch(e);
  double cholmod_analyze = 0, cholmod_factor_solve = 0, cholmod_fill = 0, cholmod_stored = 0;
#endif
  FrameSolution s;
  for (auto _ : state) {
    const FrameModel m = fresh_pool(f);
    s = FrameSolution{};
    const auto t0 = clock::now();
    order(m, s);
    const auto t1 = clock::now();
    k0stif(m, s);
    frmrhs(m, s);
    const auto t2 = clock::now();
    solve(m, s);
    const auto t3 = clock::now();
    benchmark::DoNotOptimize(s.load_row_length);
    Ldlt ldlt;
    ldlt.analyzePattern(e.a);
    const auto t4 = clock::now();
    ldlt.factorize(e.a);
    Eigen::MatrixXd x = ldlt.solve(e.rhs);
    const auto t5 = clock::now();
    benchmark::DoNotOptimize(x.data());
    eigen_fill = static_cast<double>(ldlt.matrixL().nestedExpression().nonZeros());
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    ordering += ms(t0, t1), factor_solve += ms(t2, t3), analyze += ms(t3, t4), eigen_factor_solve += ms(t4, t5);
#ifdef VK_HAVE_CHOLMOD
    const auto t6 = clock::now();
    ch.analyze();
    const auto t7 = clock::now();
    const bool ok = ch.factor_solve();
    cholmod_analyze += ms(t6, t7), cholmod_factor_solve += ms(t7, clock::now());
    cholmod_fill = ch.fill(), cholmod_stored = ch.stored();
    ch.release();
    if (!ok) {
      state.SkipWithError("CHOLMOD did not factor the system supernodally");
      return;
    }
#endif
    state.SetIterationTime((ms(t0, t1) + ms(t2, t3)) / 1000.0);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["order_ms"] = ordering / it;
  state.counters["fs_ms"] = factor_solve / it;
  state.counters["eig_analyze_ms"] = analyze / it;
  state.counters["eig_fs_ms"] = eigen_factor_solve / it;
  state.counters["total_ratio"] = (ordering + factor_solve) / (analyze + eigen_factor_solve);
  state.counters["fs_ratio"] = factor_solve / eigen_factor_solve;
  state.counters["fill"] = our_fill;
  state.counters["eig_fill"] = eigen_fill;
  state.counters["nodes"] = f.node_count;
#ifdef VK_HAVE_CHOLMOD
  state.counters["chol_analyze_ms"] = cholmod_analyze / it;
  state.counters["chol_fs_ms"] = cholmod_factor_solve / it;
  state.counters["chol_ratio"] = (ordering + factor_solve) / (cholmod_analyze + cholmod_factor_solve);
  state.counters["chol_fs_ratio"] = factor_solve / cholmod_factor_solve;
  state.counters["chol_fill"] = cholmod_fill;
  state.counters["chol_stored"] = cholmod_stored;
#endif
}
BENCHMARK(BM_LikeForLike)->Apply(args)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
#ifdef VK_HAVE_CHOLMOD
  if (std::getenv("OMP_THREAD_LIMIT") == nullptr) {
    setenv("OMP_THREAD_LIMIT", "1", 1);
    if (std::getenv("OPENBLAS_NUM_THREADS") == nullptr) setenv("OPENBLAS_NUM_THREADS", "1", 1);
    execv("/proc/self/exe", argv);  // returns only when it failed: then run as we are
  }
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
