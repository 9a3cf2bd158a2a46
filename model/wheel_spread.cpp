#include "model/wheel_spread.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "records/getpre.hpp"
#include "records/job.hpp"

namespace vk {

void getwon(float& n) {
  const auto& g = getpre;
  const float L = vesrel.unit_length, w = g.pad_width_1;
  const int nt = g.wheel_count;
  if (nt < 2) {
    n = std::min(L / w, 1.0f);
    return;
  }
  n = 0.0f;
  for (int s = 1; s <= nt - 1; ++s) {
    float width = w, count = 0.0f;
    for (int k = s; k <= nt; ++k) {
      if (k > s) width += g.wheel_spacing(k);
      if (width < L) {
        count += 1.0f;
        continue;
      }
      if (width - w < L) count += (w - (width - L)) / w;
      break;
    }
    n = std::max(n, count);
  }
}

void assemblepadz(const Array1<float, 50>& spacing, int na, const Array1<float, 50>& pad_length,
                  Array1<float, 50>& pad_start, Array1<float, 50>& pad_span, float d) {
  float c = 0.0f;
  for (int j = 1; j <= na; ++j) {
    c += spacing(j);
    pad_start(j) = c - d / 2.0f - pad_length(j) / 2.0f;
    pad_span(j) = pad_length(j) + d;
  }
}

void padzgroup(const Array1<float, 50>& pad_start, const Array1<float, 50>& pad_span, int na,
               const Array1<float, 50>& load, int& groups, Array1<float, 50>& group_start,
               Array1<float, 50>& group_end, Array1<float, 50>& group_load) {
  groups = 1;
  group_start(1) = pad_start(1);
  group_end(1) = pad_start(1) + pad_span(1);
  group_load(1) = load(1);
  for (int j = 2; j <= na; ++j) {
    if (pad_start(j) < group_end(groups)) {
      group_load(groups) += load(j);
      group_end(groups) = pad_start(j) + pad_span(j);
    } else {
      ++groups;
      group_start(groups) = pad_start(j);
      group_end(groups) = pad_start(j) + pad_span(j);
      group_load(groups) = load(j);
    }
  }
}

namespace {

// The most of an axle's load that a stretch of length L across the unit
// takes from its spread patches, as a fraction of the axle's load.  The
// wheels (offsets 2 to nt from the one before, patches s wide) make groups
// of touching patches, each spreading its share uniformly over its width;
// a group takes its share times the part of its width on the stretch.  The
// sum over the groups is linear between the stretch positions at which an
// end of the stretch meets an end of a group, so the largest is at one of
// them.  `shares`: each wheel's share of the axle (null: 1/nt each).
float groups_on_unit(int nt, const Array2<float, 20, 50>& offsets, int j, float s, float L, const float* shares) {
  struct Group {
    float start, end, share;
  };
  Group groups[20];
  int n = 0;
  float centre = 0.0f;
  for (int w = 1; w <= nt; ++w) {
    const float share = shares != nullptr ? shares[w - 1] : 1.0f / static_cast<float>(nt);
    if (w > 1) centre += offsets(w, j);
    if (w > 1 && offsets(w, j) <= s) {
      groups[n - 1].end = centre + s / 2.0f;
      groups[n - 1].share += share;
    } else {
      groups[n++] = {centre - s / 2.0f, centre + s / 2.0f, share};
    }
  }
  const auto on = [&](float a) {
    float sum = 0.0f;
    for (int g = 0; g < n; ++g) {
      const float part = std::min(a + L, groups[g].end) - std::max(a, groups[g].start);
      if (part > 0.0f) sum += groups[g].share * part / (groups[g].end - groups[g].start);
    }
    return sum;
  };
  float best = 0.0f;
  for (int g = 0; g < n; ++g)
    for (const float a : {groups[g].start, groups[g].end - L, groups[g].start - L, groups[g].end})
      best = std::max(best, on(a));
  return best;
}

// Above this, the stretch's own sum replaces the largest group's rule: the
// two agree wherever no other group reaches the stretch, and are then kept
// as the rule gives them.
constexpr float kMoreOnUnit = 1.0f + 1.0e-5f;

}  // namespace

void reconwr(int& na, int nt, Array1<float, 50>& load, Array1<float, 50>& spacing,
             const Array2<float, 20, 50>& offsets, float H, Array1<float, 50>& spread, float L, float k,
             const Array1<float, 50>& pad_width, const Array1<float, 50>& pad_length, const float* shares) {
  const float d = k * H;
  if (na == 1 && nt == 1) {
    // One wheel: its pad spread by d each way, pad width + d across (of
    // which the unit length takes at most L) and pad length + d along the
    // span, as a wheel of a larger vehicle spreads.
    const float s = d + pad_width(1), along = d + pad_length(1);
    spread(1) = along;
    load(1) = (s <= L ? load(1) : load(1) * L / s) / along;
    return;
  }
  // Across the unit, with unequal shares: the run of touching patches that
  // puts the most on the unit length.  Where no patches touch and the
  // wheels stand closer than L, the rule counts g wheels onto the unit;
  // those wheels carry their own lanes' shares, at most the g heaviest:
  // the lead lane's share for each of them would put more on the unit
  // than the axle puts on the road (a 100 m unit under four lanes of
  // M1600: 8 x 60 kN where the lanes' wheels make 312 kN).
  std::vector<float> heaviest;
  if (shares != nullptr) {
    heaviest.assign(shares, shares + nt);
    std::sort(heaviest.begin(), heaviest.end(), std::greater<float>());
  }
  const auto heaviest_g = [&](float g) {
    float sum = 0.0f;
    for (int w = 0; w < nt && g > 0.0f; ++w, g -= 1.0f) sum += heaviest[static_cast<std::size_t>(w)] * std::min(g, 1.0f);
    return sum;
  };
  for (int j = 1; shares != nullptr && j <= na; ++j) {
    const float sj = d + pad_width(j);
    float smallest = 0.0f;
    for (int w = 2; w <= nt; ++w) smallest = w == 2 ? offsets(w, j) : std::min(smallest, offsets(w, j));
    const bool touching = nt > 1 && smallest <= sj;
    float best = 0.0f;
    int w = 1;
    while (w <= nt) {
      int n = 1;
      float b = sj, share = shares[w - 1];
      while (w + n <= nt && offsets(w + n, j) <= sj) {
        b += offsets(w + n, j);
        share += shares[w + n - 1];
        ++n;
      }
      float g = 1.0f;
      if (!touching && nt > 1 && smallest < L) g = std::min((L - smallest + sj) / sj, static_cast<float>(nt));
      best = std::max(best, g > 1.0f ? heaviest_g(g) * std::min(L, b) / b : share * std::min(L, b) / b);
      w += n;
    }
    const float stretch = groups_on_unit(nt, offsets, j, sj, L, shares);
    load(j) *= stretch > best * kMoreOnUnit ? stretch : best;
  }
  // Across the unit: the largest group of touching patches of each axle.
  for (int j = 1; shares == nullptr && j <= na; ++j) {
    const float sj = d + pad_width(j);
    int best_n = 1, cur_n = 1;
    float best_b = sj, cur_b = sj, smallest = 0.0f;
    bool have_smallest = false;
    for (int w = 2; w <= nt; ++w) {
      const float off = offsets(w, j);
      if (!have_smallest || off < smallest) smallest = off;
      have_smallest = true;
      if (off <= sj) {
        ++cur_n;
        cur_b += off;
      } else {
        cur_n = 1;
        cur_b = sj;
      }
      if (cur_n > best_n) {
        best_n = cur_n;
        best_b = cur_b;
      }
    }
    const float e = std::min(L, best_b);
    float gj = 1.0f;
    if (best_n == 1 && nt > 1 && smallest < L) gj = std::min((L - smallest + sj) / sj, static_cast<float>(nt));
    // Every other group within the unit length adds its part: the stretch
    // of the unit length across the wheels that takes the most.
    const float rule = static_cast<float>(best_n) * gj * e / (static_cast<float>(nt) * best_b);
    const float stretch = nt > 1 ? groups_on_unit(nt, offsets, j, sj, L, nullptr) : 0.0f;
    if (stretch > rule * kMoreOnUnit)
      load(j) *= stretch;
    else
      load(j) = static_cast<float>(best_n) * load(j) * gj * e / (static_cast<float>(nt) * best_b);
  }
  // Along the span.
  if (na == 1) {
    spread(1) = d + pad_length(1);
    load(1) = load(1) / (d + pad_length(1));
    return;
  }
  Array1<float, 50> start, span, gs, ge, gl;
  assemblepadz(spacing, na, pad_length, start, span, d);
  int groups = 0;
  padzgroup(start, span, na, load, groups, gs, ge, gl);
  float previous_centre = 0.0f;
  for (int g = 1; g <= groups; ++g) {
    spread(g) = ge(g) - gs(g);
    load(g) = gl(g) / spread(g);
    const float centre = (gs(g) + ge(g)) / 2.0f;
    spacing(g) = g == 1 ? centre : centre - previous_centre;
    previous_centre = centre;
  }
  na = groups;
}

}  // namespace vk
