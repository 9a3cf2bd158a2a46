// The stiffness solution on regular frames: node ordering, assembly,
// load vectors and the block elimination timed apart, and the same
// assembled system (supports included) factored and solved by Eigen's
// SimplicialLDLT with AMD ordering.  The counters report the fill of both
// factors (off-diagonal nonzeros of L).  BM_LikeForLike times the two
// like-for-like pairs interleaved in each iteration: our ordering + factor +
// solve against Eigen's analyze + factor + solve, and our factor + solve
// against Eigen's factor + solve.
#include <benchmark/benchmark.h>

#include <chrono>

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "bench/grid_frames.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/load_vectors.hpp"
#include "tests/engine/frame_support.hpp"

namespace {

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

// Off-diagonal nonzeros of our block factor.
double block_fill(const FrameSolution& s) {
  const double d = s.store.dof();
  return static_cast<double>(s.ordering.block_count) * d * d + s.store.positions() * d * (d - 1) / 2;
}

void args(benchmark::internal::Benchmark* b) {
  b->Args({40, 25, 1})->Args({50, 50, 1})->Args({80, 50, 1})->Args({80, 80, 1})->Args({10, 10, 10});
  b->Unit(benchmark::kMillisecond);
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
  for (int k = 1; k <= st.positions(); ++k) {
    st.read_diagonal(k, dg);
    for (int j = 0; j < d; ++j)
      for (int i = j; i < d; ++i)
        if (dg[i + d * j] != 0.0) t.emplace_back((k - 1) * d + i, (k - 1) * d + j, dg[i + d * j]);
  }
  st.each_block([&](int k, int c, const double* b) {
    for (int j = 0; j < d; ++j)
      for (int i = 0; i < d; ++i)
        if (b[i + d * j] != 0.0) t.emplace_back((c - 1) * d + j, (k - 1) * d + i, b[i + d * j]);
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

// Both pairs in every iteration, ours then Eigen's, on the same matrix; the
// iteration time is ours (ordering + factor + solve), the counters give the
// parts in ms and the two ratios (ours / Eigen), with the fill of both.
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
}
BENCHMARK(BM_LikeForLike)->Apply(args)->UseManualTime();

}  // namespace
