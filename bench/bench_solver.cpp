// The stiffness solution on regular frames: node ordering, assembly,
// load vectors and the block elimination timed apart, and the same
// assembled system (supports included) factored and solved by Eigen's
// SimplicialLDLT with AMD ordering.  The counters report the fill of both
// factors (off-diagonal nonzeros of L).
#include <benchmark/benchmark.h>

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "engine/control/loading_records.hpp"
#include "engine/solver/equation_solver.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/load_vectors.hpp"
#include "tests/engine/frame_support.hpp"

namespace {

using namespace vk::engine;

// A plane-frame grid of cols x rows nodes (pinned along the bottom), or a
// space-frame grid of cols x rows x layers nodes, with a load at every node.
test::Frame grid(int cols, int rows, int layers = 1) {
  const bool space = layers > 1;
  test::Frame m;
  m.member_type = space ? member_space_frame : member_plane_frame;
  m.dimension = space ? 3 : 2;
  const int d = m.dof();
  const int n = cols * rows * layers;
  m.node_count = n;
  m.loading_count = 2;
  m.support_codes.assign(static_cast<std::size_t>(n), 0);
  m.fixed_node_flags.assign(static_cast<std::size_t>(n), 0);
  auto id = [&](int c, int r, int k) { return (k * rows + r) * cols + c + 1; };
  auto xyz = [&](int i) {
    const int c = (i - 1) % cols, r = ((i - 1) / cols) % rows, k = (i - 1) / (cols * rows);
    return std::array<double, 3>{c * 3.0, r * 2.5, k * 4.0};
  };
  auto member = [&](int a, int b) {
    MemberRow row;
    row.number = m.member_count() + 1;
    row.node_a = a, row.node_b = b, row.kind = 1, row.e = 3.0e7, row.g = 1.2e7;
    const auto pa = xyz(a), pb = xyz(b);
    row.x[0] = pa[0], row.x[1] = pb[0], row.y[0] = pa[1], row.y[1] = pb[1], row.z[0] = pa[2], row.z[1] = pb[2];
    for (double* s : {row.end_a, row.end_b}) s[0] = 0.12, s[3] = 2.0e-3, s[4] = 1.6e-3, s[5] = 1.6e-3;
    row.length = std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                           (pb[2] - pa[2]) * (pb[2] - pa[2]));
    m.members.push_back(row);
    m.member_releases.push_back(0);
    m.external_member.push_back(row.number);
  };
  for (int k = 0; k < layers; ++k)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (c + 1 < cols) member(id(c, r, k), id(c + 1, r, k));
        if (r + 1 < rows) member(id(c, r, k), id(c, r + 1, k));
        if (k + 1 < layers) member(id(c, r, k), id(c, r, k + 1));
      }
  for (int i = 1; i <= n; ++i) m.external_node.push_back(i);
  for (int k = 0; k < layers; ++k)
    for (int c = 0; c < cols; ++c)
      m.support_codes[static_cast<std::size_t>(id(c, 0, k) - 1)] = space ? (32 | 16 | 8) : (32 | 16 | 7);
  for (int l = 1; l <= 2; ++l) {
    LoadingRecord h;
    h.set_word(1, kLoadingTitle);
    m.loadings.push_back(h);
    m.loadings.push_back(LoadingRecord{});
    m.loadings.push_back(LoadingRecord{});
    for (int i = 1; i <= n; ++i) {
      double v[6] = {l == 1 ? 1.0 : 0.0, -2.0, 0.1, 0, 0, 0};
      (void)d;
      m.loadings.push_back(nodal_record(i, 0, v));
    }
    m.loadings.push_back(end_record(0, 0, 0, 0.0));
  }
  return m;
}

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
  mvinit(0, 0, 0, 0);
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
    benchmark::DoNotOptimize(s.ordering.node_position.data());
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

void BM_EigenLdltAmd(benchmark::State& state) {
  const Prepared p = prepare(grid_of(state));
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
  Eigen::SparseMatrix<double> a(n, n);
  a.setFromTriplets(t.begin(), t.end());
  Eigen::MatrixXd rhs(n, p.model.loading_count);
  std::vector<double> row(static_cast<std::size_t>(s.load_row_length));
  for (int k = 1; k <= st.positions(); ++k) {
    s.read_load_row(k, row.data());
    for (int l = 0; l < p.model.loading_count; ++l)
      for (int j = 0; j < d; ++j) rhs((k - 1) * d + j, l) = row[static_cast<std::size_t>(l * d + j)];
  }
  double fill = 0.0;
  for (auto _ : state) {
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> ldlt;
    ldlt.compute(a);
    Eigen::MatrixXd x = ldlt.solve(rhs);
    benchmark::DoNotOptimize(x.data());
    fill = static_cast<double>(ldlt.matrixL().nestedExpression().nonZeros());
  }
  state.counters["fill"] = fill;
}
BENCHMARK(BM_EigenLdltAmd)->Apply(args);

}  // namespace
