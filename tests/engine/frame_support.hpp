#pragma once
// A small builder of frame problems for the solution tests: nodes with
// coordinates, prismatic or tapered members, supports, springs, couplings
// and loadings, stored in the pool and the record streams as the readers
// store them.

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/solver/frame_model.hpp"
#include "engine/solver/frame_solution.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine::test {

// A frame problem as a test describes it, numbered internally from 1: the
// solution's plain settings and the problem's data.  `store` puts the data
// where the readers put a problem: the pool arrays and record streams 33
// and 45.
struct Frame : FrameModel {
  std::vector<int> external_node;    // internal -> external node number
  std::vector<int> external_member;  // internal -> external member number
  std::vector<MemberRow> members;
  std::vector<std::uint32_t> member_releases;
  std::vector<std::optional<MemberOffsets>> member_offsets;  // empty or one per member
  std::vector<std::array<double, 6>> member_body_forces;      // empty or one per member
  std::vector<double> body_force_vector;                      // d per node; empty when absent
  std::vector<int> support_codes;                             // 6-bit code per node
  std::vector<int> fixed_node_flags;                          // 1 = every freedom fixed
  std::vector<NodeAxes> node_axes;                            // empty or one per node
  std::vector<SpringRecord> springs;
  std::vector<std::vector<std::uint32_t>> node_couplings;     // empty or one list per node
  std::vector<LoadingRecord> loadings;                        // title records included

  int member_count() const { return static_cast<int>(members.size()); }
};

// `fixed_node_flags` (37), one word per node, as the support readers
// leave it (released).
inline void store_fixed_node_flags(const std::vector<int>& fixed) {
  const int n = static_cast<int>(fixed.size());
  mveras(cn::fixed_node_flags, 0);
  mvdefn(cn::fixed_node_flags, n, 0);
  for (int i = 1; i <= n; ++i) mvput(fixed[static_cast<std::size_t>(i - 1)], cn::fixed_node_flags, 0, i);
  mvrele(cn::fixed_node_flags, 0);
}

// `node_axes` (101), one secondary per node with axes: word 1 the mask,
// word 2 zero, then the d x d rotation.
inline void store_node_axes(const std::vector<NodeAxes>& axes, int d) {
  const int n = static_cast<int>(axes.size());
  mveras(cn::node_axes, 0);
  mvdef0(cn::node_axes, n, 0);
  for (int i = 1; i <= n; ++i) {
    const NodeAxes& ax = axes[static_cast<std::size_t>(i - 1)];
    if (!ax.present) continue;
    std::vector<i32> w(static_cast<std::size_t>(2 + 2 * d * d), 0);
    w[0] = ax.mask;
    std::memcpy(&w[2], ax.t.data(), sizeof(double) * static_cast<std::size_t>(d * d));
    mvdfsd(cn::node_axes, i, w.data(), static_cast<int>(w.size()));
  }
  mvrele(cn::node_axes, 0);
}

// Stores the frame in the current pool and streams as the readers do
// (member rows with their integers in the first word of a value, offsets
// and node axes as flag words before their values, coupling entries as
// raw words, springs on stream 33, loading records through LOADS.ZZZ into
// stream 45), and returns the problem the solution phases work on.
inline FrameModel store(const Frame& f) {
  const int n = f.node_count;
  const int mc = f.member_count();
  const int d = f.dof();
  one.node_count = n;
  one.member_count = mc;
  one.loading_count = f.loading_count;
  one.member_type = f.member_type;
  one.element_type = f.element_type;
  one.dof_per_node = d;
  one.dimension = f.dimension;
  trt33();
  trt45();
  if (n > 0) {
    mvdefn(cn::node_numbers, n, 0);
    for (int i = 1; i <= n; ++i)
      mvput(f.external_node.empty() ? i : f.external_node[static_cast<std::size_t>(i - 1)], cn::node_numbers, 0, i);
    // One byte per node, four to a word.
    std::vector<i32> codes(static_cast<std::size_t>((n + 3) / 4), 0);
    for (int i = 1; i <= n; ++i) putcha(codes.data(), i, f.support_codes.empty() ? 0 : f.support_codes[static_cast<std::size_t>(i - 1)]);
    mvdfsd(cn::support_codes, 0, codes.data(), static_cast<int>(codes.size()));
    store_fixed_node_flags(f.fixed_node_flags.empty() ? std::vector<int>(static_cast<std::size_t>(n), 0) : f.fixed_node_flags);
  }
  if (mc > 0) {
    mvdefn(cn::member_external_numbers, mc, 0);
    mvdefn(cn::member_releases, mc, 0);
    mvdfbk(cn::member_rows, 34, mc);
    for (int k = 1; k <= mc; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      i32 words[68];
      f.members[i].to_words(words);
      mvbkio(cn::member_rows, k, words, 34, mc, 2);
      mvput(f.external_member.empty() ? k : f.external_member[i], cn::member_external_numbers, 0, k);
      mvput(static_cast<i32>(f.member_releases.empty() ? 0u : f.member_releases[i]), cn::member_releases, 0, k);
    }
  }
  if (!f.member_offsets.empty()) {
    mvdef0(cn::member_eccentricities, mc, 0);
    for (int k = 1; k <= mc; ++k) {
      const auto& off = f.member_offsets[static_cast<std::size_t>(k - 1)];
      if (!off) continue;
      std::vector<i32> w(static_cast<std::size_t>(4 * d * d + 14), 0);
      w[0] = off->global_axes ? -1 : 1;
      std::memcpy(&w[2], off->a_a, sizeof off->a_a);
      std::memcpy(&w[8], off->a_b, sizeof off->a_b);
      mvdfsd(cn::member_eccentricities, k, w.data(), static_cast<int>(w.size()));
    }
  }
  if (!f.member_body_forces.empty()) {
    mvdfbk(cn::member_body_forces, d, mc);
    for (int k = 1; k <= mc; ++k) {
      double b[6];
      for (int j = 0; j < d; ++j) b[j] = f.member_body_forces[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)];
      mvbkio(cn::member_body_forces, k, b, d, mc, 2);
    }
  }
  // The member readers make the body-force vector with the first body force.
  if (!f.body_force_vector.empty() || !f.member_body_forces.empty()) {
    mvdefn(cn::body_force_vector, 2 * d * n, 0);
    for (int k = 1; k <= d * n && !f.body_force_vector.empty(); ++k)
      vmput(f.body_force_vector[static_cast<std::size_t>(k - 1)], cn::body_force_vector, 0, k);
  }
  if (!f.node_axes.empty()) store_node_axes(f.node_axes, d);
  for (const SpringRecord& s : f.springs) {
    one.per_unit_area = s.per_unit_area;
    tw33(s.node, s.k.data());
  }
  trw33();
  if (!f.node_couplings.empty()) {
    mvdef0(cn::node_couplings, n, 0);
    for (int i = 1; i <= n; ++i) {
      const auto& list = f.node_couplings[static_cast<std::size_t>(i - 1)];
      if (list.empty()) continue;
      mvdefn(cn::node_couplings, static_cast<int>(list.size()), i);
      for (std::size_t e = 0; e < list.size(); ++e)
        mvput(static_cast<i32>(list[e]), cn::node_couplings, i, static_cast<int>(e) + 1);
    }
    mvrele(cn::node_couplings, 0);
  }
  for (const LoadingRecord& r : f.loadings) tw45(r.w[0], r.w[1], &r.w[2], &r.w[4]);
  if (!f.loadings.empty()) tup45();
  trw45();

  // The readers leave every array released.
  for (int h : {cn::node_numbers, cn::support_codes, cn::fixed_node_flags, cn::member_external_numbers,
                cn::member_releases, cn::member_rows, cn::member_eccentricities, cn::member_body_forces,
                cn::body_force_vector, cn::node_axes})
    mvrele(h, 0);
  FrameModel m = f;
  m.member_total = mc;
  return m;
}

struct FrameBuilder {
  Frame m;
  std::vector<std::array<double, 3>> xyz;
  std::vector<std::vector<LoadingRecord>> loads;

  FrameBuilder(int nodes, int loadings, int type = member_plane_frame) {
    m.member_type = type;
    m.dimension = (type == member_space_frame || type == member_space_truss) ? 3 : 2;
    m.node_count = nodes;
    m.loading_count = loadings;
    xyz.assign(static_cast<std::size_t>(nodes), {0, 0, 0});
    m.support_codes.assign(static_cast<std::size_t>(nodes), 0);
    m.fixed_node_flags.assign(static_cast<std::size_t>(nodes), 0);
    for (int i = 1; i <= nodes; ++i) m.external_node.push_back(i);
    loads.resize(static_cast<std::size_t>(loadings));
  }

  void node(int i, double x, double y, double z = 0.0) { xyz[static_cast<std::size_t>(i - 1)] = {x, y, z}; }

  int member(int a, int b, double e, double area, double iz, std::uint32_t releases = 0) {
    MemberRow r;
    r.number = m.member_count() + 1;
    r.node_a = a, r.node_b = b, r.kind = 1;
    r.e = e, r.g = e / 2.5;
    const auto& pa = xyz[static_cast<std::size_t>(a - 1)];
    const auto& pb = xyz[static_cast<std::size_t>(b - 1)];
    r.x[0] = pa[0], r.x[1] = pb[0], r.y[0] = pa[1], r.y[1] = pb[1], r.z[0] = pa[2], r.z[1] = pb[2];
    for (double* s : {r.end_a, r.end_b}) s[0] = area, s[3] = iz, s[4] = iz, s[5] = iz;
    r.length = std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                         (pb[2] - pa[2]) * (pb[2] - pa[2]));
    m.members.push_back(r);
    m.member_releases.push_back(releases);
    m.external_member.push_back(r.number);
    return r.number;
  }

  // Support words of a plane frame: "XS", "YS", "RZS" (positions 1, 2, 3).
  void restrain(int i, bool x, bool y, bool rz) {
    int code = (x ? 32 : 0) | (y ? 16 : 0) | (rz ? 8 : 0);
    if (code != 0) code |= 7;
    m.support_codes[static_cast<std::size_t>(i - 1)] = code;
    if (code == 63) m.fixed_node_flags[static_cast<std::size_t>(i - 1)] = 1;
  }
  void fix(int i) { restrain(i, true, true, true); }

  void spring(int i, double kx, double ky, double kr) {
    SpringRecord s;
    s.node = i;
    s.k = {kx, ky, kr, 0, 0, 0};
    m.springs.push_back(s);
  }

  void couple(int a, int b, std::uint32_t freedom_bits) {
    if (m.node_couplings.empty()) m.node_couplings.resize(static_cast<std::size_t>(m.node_count));
    m.node_couplings[static_cast<std::size_t>(a - 1)].push_back(static_cast<std::uint32_t>(b) | freedom_bits);
    m.node_couplings[static_cast<std::size_t>(b - 1)].push_back(static_cast<std::uint32_t>(a) | freedom_bits);
  }

  void add(int loading, const LoadingRecord& r) { loads[static_cast<std::size_t>(loading - 1)].push_back(r); }

  // Record stream 45: per loading its header, two title records, the
  // load records and the end record.
  Frame build() {
    Frame out = m;
    out.loadings.clear();
    int number = 0;
    for (const auto& l : loads) {
      LoadingRecord header;
      header.set_word(1, kLoadingTitle);
      header.set_word(2, ++number);
      out.loadings.push_back(header);
      out.loadings.push_back(LoadingRecord{});
      out.loadings.push_back(LoadingRecord{});
      out.loadings.insert(out.loadings.end(), l.begin(), l.end());
      out.loadings.push_back(end_record(0, 0, 0, 0.0));
    }
    return out;
  }
};

inline LoadingRecord nodal_load(int node, const std::array<double, 6>& v, bool prescribed = false) {
  return nodal_record(node, prescribed ? 1 : 0, v.data());
}

inline LoadingRecord member_load(int member, int kind, int direction, int shape, double w1, double w2, double la,
                                 double lb, bool global = false) {
  MemberLoad ml;
  ml.member = member, ml.global = global, ml.kind = kind, ml.direction = direction, ml.shape = shape;
  ml.w = w1, ml.wb = w2, ml.la = la, ml.lb = lb;
  return ml.record();
}

// Release bits of a plane-frame member word: freedom i of 1..6.
inline std::uint32_t released(int i) { return 1u << (32 - i); }
// Coupled-freedom bits: freedom t of 1..6.
inline std::uint32_t coupled(int t) { return 1u << (32 - t); }

// The pool the solution keeps its stores in: a start-in directory with its
// system file (ZELK.PLT goes to kind 4) and a fresh pool of `total` words
// (0: the default size; a small one makes the stores page).
class SolverPool {
 public:
  explicit SolverPool(int total = 0) {
    dir_.write_system_file();
    pool_reset_for_run();
    mvinit(total, 0);
  }
  ~SolverPool() {
    vmretn();
    close_all_channels();
  }
  SolverPool(const SolverPool&) = delete;
  SolverPool& operator=(const SolverPool&) = delete;

 private:
  ::vk::test::TempDir dir_;
};

// What a solution leaves, copied out of its pool so that it outlives it
// (and can be compared with another solution's): the same accessors as
// FrameSolution.
struct Solved {
  int job_status = 0;
  int stop_code = 0;
  std::vector<std::string> listing;
  std::vector<std::string> status;
  std::vector<bool> springs;
  int d = 0;
  int nl = 0;
  std::vector<double> x;  // per node, d L
  std::vector<double> r;  // per node, d L
  std::vector<double> f;  // per member, 2 d L

  double displacement(int node, int l, int j) const {
    return x[static_cast<std::size_t>((node - 1) * d * nl + (l - 1) * d + j - 1)];
  }
  double reaction(int node, int l, int j) const {
    return r[static_cast<std::size_t>((node - 1) * d * nl + (l - 1) * d + j - 1)];
  }
  double end_force(int member, int l, int c) const {
    return f[static_cast<std::size_t>((member - 1) * 2 * d * nl + (l - 1) * 2 * d + c - 1)];
  }
};

inline Solved snapshot(const FrameModel& model, FrameSolution s) {
  Solved out;
  out.job_status = s.job_status;
  out.stop_code = s.stop_code;
  out.listing = s.listing;
  out.status = s.status;
  out.springs = s.springs;
  out.d = model.dof();
  out.nl = model.loading_count;
  if (s.job_status != 0 || s.stop_code != 0 || s.load_row_length == 0) return out;
  for (int i = 1; i <= model.node_count; ++i)
    for (int l = 1; l <= out.nl; ++l)
      for (int j = 1; j <= out.d; ++j) {
        out.x.push_back(s.displacement(i, l, j));
        out.r.push_back(s.reaction(i, l, j));
      }
  for (int m = 1; m <= model.member_count(); ++m)
    for (int l = 1; l <= out.nl; ++l)
      for (int c = 1; c <= 2 * out.d; ++c) out.f.push_back(s.end_force(m, l, c));
  return out;
}

// The whole solution in a pool of its own.
inline Solved solved(const Frame& frame, int pool_total = 0) {
  SolverPool pool(pool_total);
  const FrameModel model = store(frame);
  return snapshot(model, solve_frame(model));
}

}  // namespace vk::engine::test
