#include "results/stores.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/session.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/listing_reader.hpp"

namespace vk {

namespace {

// Points the stores carry: 1 to NN, the repeat point of a closed unit and
// the legs' interior points after it.
int last_point() { return std::min(std::max(qvdatas.result_node_count + 1, carried_last(qvdatas)), max_points); }

// Visit every stored element of a group over the carried points: f(dst,
// src, kind) with kind 0 for a minimum entry, 1 for a maximum entry, 2 for
// an axial force, 3 for a slot maximum and 4 for the least axial force
// with its sign.
template <int K, typename F>
void each_element(CaseGroup<K>& dst, const CaseGroup<K>& src, F f) {
  const int last = last_point();
  for (int k = 1; k <= K; ++k) {
    for (int i = 1; i <= last; ++i) {
      f(dst.moment(1, i, k), src.moment(1, i, k), 0);
      f(dst.moment(2, i, k), src.moment(2, i, k), 1);
      f(dst.shear(1, i, k), src.shear(1, i, k), 0);
      f(dst.shear(2, i, k), src.shear(2, i, k), 1);
      f(dst.axial(i, k), src.axial(i, k), 2);
      f(dst.axial_least(i, k), src.axial_least(i, k), 4);
    }
    for (int m = 1; m <= 5; ++m) f(dst.maxima(k, m), src.maxima(k, m), 3);
  }
}

template <int K>
void copy_group(CaseGroup<K>& dst, const CaseGroup<K>& src) {
  each_element(dst, src, [](float& d, float s, int) { d = s; });
}

// Envelope over passes: smallest minimum and least axial force, largest
// of everything else.
template <int K>
void merge_pass(CaseGroup<K>& dst, const CaseGroup<K>& src) {
  each_element(dst, src,
               [](float& d, float s, int kind) { d = kind == 0 || kind == 4 ? std::min(d, s) : std::max(d, s); });
}

// Envelope over fill depths: group A's maxima keep the larger value, the
// least axial force the lesser, every other element the value of larger
// magnitude with its sign.
template <int K>
void merge_fill(CaseGroup<K>& dst, const CaseGroup<K>& src, bool larger_maxima) {
  each_element(dst, src, [larger_maxima](float& d, float s, int kind) {
    if (kind == 3 && larger_maxima) d = std::max(d, s);
    else if (kind == 4) d = std::min(d, s);
    else multixam(d, s);
  });
}

void copy_multi(MultiEnv& dst, const MultiEnv& src) {
  const int last = last_point();
  dst.posted = src.posted;
  for (int i = 1; i <= last; ++i) dst.axial_least(i) = src.axial_least(i);
  for (int l = 1; l <= 2; ++l) {
    for (int i = 1; i <= last; ++i) {
      dst.axial(i, l) = src.axial(i, l);
      for (int j = 1; j <= 2; ++j) {
        dst.moment(j, i, l) = src.moment(j, i, l);
        dst.shear(j, i, l) = src.shear(j, i, l);
      }
    }
  }
}

// Take a pass's value (and its governing envelope) when it is more extreme.
void take_multi(ArrayN<float, 2, max_points, 2>& dst, const ArrayN<float, 2, max_points, 2>& src, int i) {
  if (src(1, i, 1) < dst(1, i, 1)) {
    dst(1, i, 1) = src(1, i, 1);
    dst(1, i, 2) = src(1, i, 2);
  }
  if (src(2, i, 1) > dst(2, i, 1)) {
    dst(2, i, 1) = src(2, i, 1);
    dst(2, i, 2) = src(2, i, 2);
  }
}

// dst := the mirror image of src about the unit's centre line: each
// point takes the values where its mirror image stands (its mirror point's,
// or between two points where the nodes are not mirror images of one
// another), moments and axial forces as they are, shears reversed (the
// minimum from the maximum negated).  A point no image lands on keeps
// src's own.
template <int K>
void mirror_group(CaseGroup<K>& dst, const CaseGroup<K>& src, const std::vector<MirrorSource>& from) {
  copy_group(dst, src);
  const int last = std::min(last_point(), static_cast<int>(from.size()) - 1);
  for (int k = 1; k <= K; ++k) {
    for (int i = 1; i <= last; ++i) {
      const MirrorSource& p = from[static_cast<std::size_t>(i)];
      if (p.a == 0) continue;
      const auto at = [&](auto& a, int row) {
        return (1.0f - p.w) * a(row, p.a, k) + p.w * a(row, p.b, k);
      };
      const auto shear = [&](int row) { return p.shear_from != 0 ? src.shear(row, p.shear_from, k) : at(src.shear, row); };
      dst.moment(1, i, k) = at(src.moment, 1);
      dst.moment(2, i, k) = at(src.moment, 2);
      dst.shear(1, i, k) = -shear(2);
      dst.shear(2, i, k) = -shear(1);
      const int axial_from = p.shear_from;
      dst.axial(i, k) = axial_from != 0 ? src.axial(axial_from, k)
                                        : (1.0f - p.w) * src.axial(p.a, k) + p.w * src.axial(p.b, k);
      dst.axial_least(i, k) = axial_from != 0
                                  ? src.axial_least(axial_from, k)
                                  : (1.0f - p.w) * src.axial_least(p.a, k) + p.w * src.axial_least(p.b, k);
    }
  }
}

void mirror_multi(MultiEnv& dst, const MultiEnv& src, const std::vector<MirrorSource>& from) {
  copy_multi(dst, src);
  const int last = std::min(last_point(), static_cast<int>(from.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    const MirrorSource& p = from[static_cast<std::size_t>(i)];
    if (p.a == 0) continue;
    // Values where the image stands; the governing envelope that of the
    // nearer point.
    const int near = p.w <= 0.5f ? p.a : p.b;
    const int shear_at = p.shear_from != 0 ? p.shear_from : near;
    const auto value = [&](const auto& a, int row) { return (1.0f - p.w) * a(row, p.a, 1) + p.w * a(row, p.b, 1); };
    const auto shear_value = [&](int row) {
      return p.shear_from != 0 ? src.shear(row, p.shear_from, 1) : value(src.shear, row);
    };
    dst.axial(i, 1) = p.shear_from != 0 ? src.axial(p.shear_from, 1)
                                        : (1.0f - p.w) * src.axial(p.a, 1) + p.w * src.axial(p.b, 1);
    dst.axial(i, 2) = src.axial(shear_at, 2);
    dst.axial_least(i) = p.shear_from != 0 ? src.axial_least(p.shear_from)
                                           : (1.0f - p.w) * src.axial_least(p.a) + p.w * src.axial_least(p.b);
    dst.moment(1, i, 1) = value(src.moment, 1);
    dst.moment(2, i, 1) = value(src.moment, 2);
    dst.moment(1, i, 2) = src.moment(1, near, 2);
    dst.moment(2, i, 2) = src.moment(2, near, 2);
    // Values reversed, the governing envelopes with them.
    dst.shear(1, i, 1) = -shear_value(2);
    dst.shear(2, i, 1) = -shear_value(1);
    dst.shear(1, i, 2) = src.shear(2, shear_at, 2);
    dst.shear(2, i, 2) = src.shear(1, shear_at, 2);
  }
}

}  // namespace

void multimax(float src, float& dst) {
  if (std::fabs(src) > std::fabs(dst)) dst = src;
}

void multixam(float& dst, float src) {
  if (std::fabs(src) > std::fabs(dst)) dst = src;
}

void posttogax(int pass) {
  auto& q = qvdatas;
  auto& p = q.pass_store;
  const int s = pass - 1;
  copy_group(p.cases[s], q.cases);
  copy_multi(p.multi_env[s], q.multi_env);
  copy_group(p.earth[s], q.earth_cases);
  copy_group(p.traffic[s], q.traffic_cases);
  p.cons.resize(pass_slots);
  copy_group(p.cons[static_cast<std::size_t>(s)], q.cons_cases);
  // The external unit stands at either end of a row: its mirror image is
  // kept as a pass of its own.  Without a model to mirror it is kept as
  // it is.
  if (pass == 2) {
    const std::vector<MirrorSource> from =
        mirror_sources(current_frame(), vesint.unit_type == 4 ? 1 : vesint.unit_type);
    const int m = mirrored_external_slot;
    mirror_group(p.cases[m], p.cases[s], from);
    mirror_multi(p.multi_env[m], p.multi_env[s], from);
    mirror_group(p.earth[m], p.earth[s], from);
    mirror_group(p.traffic[m], p.traffic[s], from);
    mirror_group(p.cons[static_cast<std::size_t>(m)], p.cons[static_cast<std::size_t>(s)], from);
  }
}

void getfromgax() {
  results_formed();
  auto& q = qvdatas;
  auto& p = q.pass_store;
  copy_group(q.cases, p.cases[0]);
  copy_group(q.earth_cases, p.earth[0]);
  copy_group(q.traffic_cases, p.traffic[0]);
  copy_multi(q.multi_env, p.multi_env[0]);
  const int last = last_point();
  for (int s = 1; s < pass_slots; ++s) {
    merge_pass(q.cases, p.cases[s]);
    merge_pass(q.earth_cases, p.earth[s]);
    merge_pass(q.traffic_cases, p.traffic[s]);
    const MultiEnv& src = p.multi_env[s];
    for (int i = 1; i <= last; ++i) {
      if (src.axial(i, 1) > q.multi_env.axial(i, 1)) {
        q.multi_env.axial(i, 1) = src.axial(i, 1);
        q.multi_env.axial(i, 2) = src.axial(i, 2);
      }
      q.multi_env.axial_least(i) = std::min(q.multi_env.axial_least(i), src.axial_least(i));
      take_multi(q.multi_env.moment, src.moment, i);
      take_multi(q.multi_env.shear, src.shear, i);
    }
  }
  q.passes_combined = true;
}

void zeromultifill() {
  const int last = last_point();
  for (auto& g : veslop_stores.fill_store) {
    g.maxima.fill(0.0f);
    for (int k = 1; k <= case_slots; ++k) {
      for (int i = 1; i <= last; ++i) {
        g.axial(i, k) = 0.0f;
        g.axial_least(i, k) = 0.0f;
        for (int j = 1; j <= 2; ++j) {
          g.moment(j, i, k) = 0.0f;
          g.shear(j, i, k) = 0.0f;
        }
      }
    }
  }
}

void posttofills(int f) {
  auto& q = qvdatas;
  auto& g = veslop_stores.fill_store_groups[f - 1];
  copy_group(veslop_stores.fill_store[f - 1], q.cases);
  copy_group(g.cons, q.cons_cases);
  copy_group(g.earth, q.earth_cases);
  copy_group(g.traffic, q.traffic_cases);
  // A combined design's envelopes are formed per pass too: each depth's
  // passes are kept with it.
  if (q.passes_combined) {
    auto& passes = veslop_stores.fill_passes;
    if (passes.size() < static_cast<std::size_t>(f)) passes.resize(static_cast<std::size_t>(f));
    passes[static_cast<std::size_t>(f - 1)] = q.pass_store;
  }
}

void getfromfill(int f) {
  auto& q = qvdatas;
  const auto& g = veslop_stores.fill_store_groups[f - 1];
  copy_group(q.cases, veslop_stores.fill_store[f - 1]);
  copy_group(q.cons_cases, g.cons);
  copy_group(q.earth_cases, g.earth);
  copy_group(q.traffic_cases, g.traffic);
}

void maxilodfills() {
  results_formed();
  auto& q = qvdatas;
  getfromfill(1);
  for (int f = 2; f <= veslop_stores.fill_count; ++f) {
    const auto& g = veslop_stores.fill_store_groups[f - 1];
    merge_fill(q.cases, veslop_stores.fill_store[f - 1], true);
    merge_fill(q.cons_cases, g.cons, false);
    merge_fill(q.earth_cases, g.earth, false);
    merge_fill(q.traffic_cases, g.traffic, false);
  }
}

}  // namespace vk
