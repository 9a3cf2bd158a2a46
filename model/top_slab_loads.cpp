#include "model/top_slab_loads.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK_CELLS_AVX2 1
#endif

#include "job/impacts.hpp"
#include "model/cell_powers.hpp"
#include "model/deck_loads.hpp"
#include "model/vehicle_positions.hpp"
#include "model/vehicle_reader.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"

namespace vk {

namespace {

// Start and end of slab member m along the span: the first member starts
// at 0.
void slab_member(int m, int unit_type, float& a, float& b) {
  a = m == vesnum.side_end(2) ? 0.0f : side_position(2, m, unit_type);
  b = side_position(2, m + 1, unit_type);
}

// Pieces closer than this (m) touch.
constexpr float kTouch = 0.0005f;

void write_buffer(Deck& deck, const CardBuffer& b) {
  if (!(b.member != 0 && b.intensity != 0.0f && b.end - b.start >= kLeastCardLength)) return;
  // A patch is loaded to where it ends: to the member's end when it reaches
  // it.
  const float to = member_end(b.member);
  trapezoid_card(deck, b.member, b.intensity, b.intensity, b.start, b.end >= to - kTouch ? to : b.end);
}

// The lateral and along-span geometry of the Boussinesq search.
struct CellGrid {
  float c, x0, dy, y0;
};

CellGrid cell_grid() {
  const float c = 0.02f * getpre.slab_span;
  const float dy = vesrel.unit_length * 0.16666667f;
  return {c, c / 2.0f, dy, dy / 2.0f};
}

// What the wheels far from the unit can put on a cell.  Every wheel loads
// every cell, but by a power of its distance: a wheel at least R from
// every point of the cell grid (along and across the unit) adds at most
// its load's kernel at R, and a position at which every wheel is that far
// puts no more on any cell than the whole vehicle's load at R.  Such a
// position can change no search result once what the search has found is
// larger than that, and is passed over; the radius is taken for twice the
// sum it bounds, and every distance short by a margin far beyond the
// rounding of the floats that compute it.
class FarBound {
 public:
  explicit FarBound(const CellGrid& grid) : grid_(grid) {
    const auto& g = getpre;
    const float H = g.fill_depth;
    usable_ = std::isfinite(H) && H > 0.0f && std::isfinite(g.wheel_factor) && g.wheel_factor >= 0.0f &&
              std::isfinite(grid.c) && grid.c > 0.0f && std::isfinite(grid.dy) && !full_position_sweep();
    double total = 0.0;
    for (int j = 1; j <= g.axle_count && usable_; ++j)
      for (int w = 1; w <= g.wheel_count; ++w) {
        const float P = g.wheel_load(w, j);
        const float offset = g.wheel_offset(w, j);
        if (!(std::isfinite(P) && P >= 0.0f && std::isfinite(offset))) usable_ = false;
        total += static_cast<double>(P) * g.wheel_factor;
      }
    boussinesq_ = vesint.serviceability == 1 || vesint.design_standard == 1;
    const double h = H;
    // 0.2 times the five lateral points, times the kernel's numerator.
    numerator_ = boussinesq_ ? total * 3.0 * h * h * h / 6.28 : total * 4.671 * std::pow(h, 4.671) / 6.28;
    usable_ = usable_ && std::isfinite(numerator_);
  }

  // The distance beyond which every wheel together loads no cell as much
  // as `cells`; infinite when none is known.
  double radius(double cells) const {
    if (!usable_ || !(cells > 0.0)) return kFar;
    const double q = 2.0 * numerator_ / cells;
    const double r = 1.01 * (boussinesq_ ? std::pow(q, 0.2) : std::pow(q, 1.0 / 6.671));
    return std::isfinite(r) ? r : kFar;
  }

  // The lateral steps m (1 to ny) at lead position X at which a wheel may
  // lie within `radius` of the grid, as ranges; lateral step m puts the
  // first wheel at -wset + (m - 1) 2 inc.
  std::vector<std::pair<int, int>> near_steps(float X, double radius, float wset, float inc, int ny) const {
    std::vector<std::pair<int, int>> out;
    if (!std::isfinite(radius)) {
      out.emplace_back(1, ny);
      return out;
    }
    const auto& g = getpre;
    const double first = grid_.x0, last = grid_.x0 + 49.0 * static_cast<double>(grid_.c);
    const double across_lo = grid_.y0, across_hi = grid_.y0 + 4.0 * static_cast<double>(grid_.dy);
    const double step = 2.0 * static_cast<double>(inc);
    for (int j = 1; j <= g.axle_count; ++j) {
      const double s = g.axle_spacing(j), p = static_cast<double>(X) - s;
      const double d = p < first ? first - p : p > last ? p - last : 0.0;
      const double along =
          0.99 * d - 1.0e-5 * (std::fabs(static_cast<double>(X)) + std::fabs(s) + std::fabs(last) + 1.0);
      if (along >= radius) continue;
      const double reach = std::sqrt(radius * radius - std::max(along, 0.0) * std::max(along, 0.0));
      for (int w = 1; w <= g.wheel_count; ++w) {
        const double offset = g.wheel_offset(w, j);
        const double slack = 1.0e-4 * (std::fabs(offset) + std::fabs(static_cast<double>(wset)) + std::fabs(across_hi) +
                                       std::fabs(across_lo) + 1.0);
        // The first wheel's lateral positions that bring this wheel within
        // reach of the points across the unit.
        const double lo = across_lo - offset - reach - slack, hi = across_hi - offset + reach + slack;
        const double m_lo = std::floor((lo + wset) / step) - 1.0, m_hi = std::ceil((hi + wset) / step) + 3.0;
        if (m_hi < 1.0 || m_lo > static_cast<double>(ny)) continue;
        out.emplace_back(static_cast<int>(std::max(m_lo, 1.0)), static_cast<int>(std::min(m_hi, static_cast<double>(ny))));
      }
    }
    std::sort(out.begin(), out.end());
    // Ranges that overlap or touch made one.
    std::vector<std::pair<int, int>> merged;
    for (const auto& r : out)
      if (!merged.empty() && r.first <= merged.back().second + 1) merged.back().second = std::max(merged.back().second, r.second);
      else merged.push_back(r);
    return merged;
  }

  // The largest of the three criteria cells of at most w on the span give:
  // a fixed-end moment and a span moment below w L^2, an end shear below
  // w L, by far.
  static double criteria_factor(float span) {
    const double L = std::fabs(static_cast<double>(span));
    return 4.0 * (L * L + L + 1.0);
  }
  static constexpr double kFar = std::numeric_limits<double>::infinity();

 private:
  CellGrid grid_;
  bool usable_ = false, boussinesq_ = true;
  double numerator_ = 0.0;
};

// The power law's r^2 raised to its exponent for a row of cells: pow is
// the costliest part of a cell's sum, and the searches meet the same
// powers again and again (at one lead position the along distances stand
// still while the vehicle steps across, and a lateral step that equals a
// spacing of the lateral points gives a wheel the squared distance another
// had the step before).  The powers of an axle's fifty r^2 = along^2 + h^2
// + d^2 are kept by the axle and the bits of d^2 while what fixes the
// along terms (the lead X, the cell grid, the fill, the axle offsets)
// stays bit for bit the same, and forgotten when any of it changes: pow of
// the same float is the same float, so a kept power is the one pow gives.
// The rows a position lacks are worked together (power_law_powers over
// all of them at once: a row of fifty alone leaves a vector of sixteen
// mostly idle, and each call its own pass of the few left to std::pow).
class PowerMemo {
 public:
  PowerMemo()
      : keys_(kSlots), generation_of_(kSlots), row_of_(kSlots), rows_(static_cast<std::size_t>(kMostRows) * 50) {}

  // What fixes the along terms for the next powers.
  void along_from(float X, float c, float x0, float h2, const float* spacing, int na) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    bool same = na == na_ && bits(X) == bits(X_) && bits(c) == bits(c_) && bits(x0) == bits(x0_) && bits(h2) == bits(h2_);
    for (int j = 0; same && j < na; ++j) same = bits(spacing[j]) == bits(spacing_[static_cast<std::size_t>(j)]);
    if (same && used_ < kMostKept) return;
    na_ = na;
    X_ = X;
    c_ = c;
    x0_ = x0;
    h2_ = h2;
    std::copy(spacing, spacing + na, spacing_.begin());
    clear();
  }
  void forget() {
    na_ = -1;
    clear();
  }
  // The rows of one position, in two steps: `row` names the row of
  // pow(along[i] + d2, 3.3355f) for the fifty cells (axle j's along terms
  // as along_from fixes them), kept or to be worked; `work` works those
  // to be worked, all together; then `at` gives each row named since the
  // last work, until the next call of row.
  std::uint32_t row(int j, float d2, const float* along) {
    if (made_) {
      overflow_.clear();
      made_ = false;
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(j)) << 32) | std::bit_cast<std::uint32_t>(d2);
    // Open addressing, slots of another generation empty; at most half
    // the slots taken, so that a search for an empty one ends.
    std::size_t at = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 50) & (kSlots - 1);
    while (generation_of_[at] == generation_) {
      if (keys_[at] == key) return row_of_[at];
      at = (at + 1) & (kSlots - 1);
    }
    float* p;
    std::uint32_t named;
    if (used_ >= kMostRows) {
      // Past what is kept, worked for this position alone.
      named = kOverflow | static_cast<std::uint32_t>(overflow_.size() / 50);
      overflow_.resize(overflow_.size() + 50);
      p = &overflow_[overflow_.size() - 50];
    } else {
      named = used_++;
      generation_of_[at] = generation_;
      keys_[at] = key;
      row_of_[at] = named;
      p = &rows_[static_cast<std::size_t>(named) * 50];
    }
    for (int i = 0; i < 50; ++i) p[i] = along[i] + d2;
    return named;
  }
  void work() {
    if (worked_ < used_) power_law_powers(&rows_[worked_ * 50], &rows_[worked_ * 50], static_cast<int>((used_ - worked_) * 50));
    worked_ = used_;
    if (!overflow_.empty()) power_law_powers(overflow_.data(), overflow_.data(), static_cast<int>(overflow_.size()));
    made_ = true;
  }
  const float* at(std::uint32_t named) const {
    return named & kOverflow ? &overflow_[static_cast<std::size_t>(named & ~kOverflow) * 50]
                             : &rows_[static_cast<std::size_t>(named) * 50];
  }

 private:
  void clear() {
    used_ = worked_ = 0;
    overflow_.clear();
    if (++generation_ == 0) {
      std::fill(generation_of_.begin(), generation_of_.end(), 0u);
      generation_ = 1;
    }
  }
  static constexpr std::size_t kSlots = 16384;
  static constexpr std::uint32_t kMostKept = 4096, kMostRows = kSlots / 2, kOverflow = 0x80000000u;
  int na_ = -1;
  float X_ = 0.0f, c_ = 0.0f, x0_ = 0.0f, h2_ = 0.0f;
  std::array<float, 50> spacing_{};
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> generation_of_, row_of_;
  std::uint32_t generation_ = 1;
  // The kept rows, fifty floats each, the first `worked_` worked; the
  // rows past those kept.
  std::vector<float> rows_;
  std::uint32_t used_ = 0, worked_ = 0;
  std::vector<float> overflow_;
  bool made_ = false;
};

PowerMemo& power_memo() {
  thread_local PowerMemo memo;
  return memo;
}

// The cells of the positions getceb has worked, by every input it reads
// bit for bit (its arguments, the kernel in use, the fill, the vehicle as
// factored, offsets and all): the searches come back to positions they
// have worked (a loading searched again for another pass of the deck or
// another run of the road, criteria refined from the same step), and the
// same inputs give the same cells.  The vehicle's part of the inputs is
// kept once, by a number.  Past kMostKept positions the positions are
// forgotten at once, past kMostVehicles vehicles everything.
class CellMemo {
 public:
  using Position = std::array<std::uint32_t, 7>;

  // The inputs of getceb at (Y, X, c, x0, dy, y0) as the memo knows them;
  // the vehicle's part numbered (a new number for a vehicle not yet
  // kept, kept with it).
  Position inputs(float Y, float X, float c, float x0, float dy, float y0) {
    const auto& g = getpre;
    vehicle_.clear();
    const int na = std::clamp(g.axle_count, 0, 50), nt = std::clamp(g.wheel_count, 0, 20);
    const auto put = [&](float v) { vehicle_.push_back(std::bit_cast<std::uint32_t>(v)); };
    vehicle_.push_back(static_cast<std::uint32_t>(g.axle_count));
    vehicle_.push_back(static_cast<std::uint32_t>(g.wheel_count));
    vehicle_.push_back(vesint.serviceability == 1 || vesint.design_standard == 1 ? 1u : 0u);
    for (const float v : {g.fill_depth, g.fill_square, g.wheel_factor}) put(v);
    for (int j = 1; j <= na; ++j) {
      put(g.axle_spacing(j));
      for (int w = 1; w <= nt; ++w) {
        put(g.wheel_offset(w, j));
        put(g.wheel_load(w, j));
      }
    }
    if (vehicles_.size() >= kMostVehicles || next_ == std::numeric_limits<std::uint32_t>::max()) {
      forget();
      next_ = 0;
    }
    const auto [at, made] = vehicles_.try_emplace(vehicle_, next_);
    if (made) ++next_;
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return {at->second, bits(Y), bits(X), bits(c), bits(x0), bits(dy), bits(y0)};
  }
  const std::array<float, 50>* find(const Position& key) const {
    const auto at = kept_.find(key);
    return at == kept_.end() ? nullptr : &at->second;
  }
  void keep(const Position& key, const std::array<float, 50>& cells) {
    if (kept_.size() >= kMostKept) kept_.clear();
    kept_.emplace(key, cells);
  }
  void forget() {
    vehicles_.clear();
    kept_.clear();
  }

 private:
  struct Hash {
    template <typename Key>
    std::size_t operator()(const Key& key) const {
      std::uint64_t h = 0x9e3779b97f4a7c15ull;
      for (const std::uint32_t v : key) h = (h ^ v) * 0x100000001b3ull;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  static constexpr std::size_t kMostKept = 32768, kMostVehicles = 1024;
  std::vector<std::uint32_t> vehicle_;
  // Numbers are never given twice while any position kept may hold one.
  std::uint32_t next_ = 0;
  std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, Hash> vehicles_;
  std::unordered_map<Position, std::array<float, 50>, Hash> kept_;
};

CellMemo& cell_memo() {
  thread_local CellMemo memo;
  return memo;
}

#if defined(VK_CELLS_AVX2)
// The Boussinesq kernel's sums of CellSums::all eight cells at a time
// (the cells in lanes of 56, the last six unused): every lane's sum,
// products, square root and quotient round as the single float operations
// do, in the same order.  AVX2 without FMA, so that no product and sum are
// ever contracted into one rounding.
__attribute__((target("avx2"))) void kernel_sums_avx2(const float* along, const float* lateral2, const float* load,
                                                      int na, int nt, float h3, float* sum) {
  constexpr int kLanes = 56;
  __m256 acc[kLanes / 8];
  for (int v = 0; v < kLanes / 8; ++v) acc[v] = _mm256_setzero_ps();
  const __m256 two_pi = _mm256_set1_ps(6.28318f);
  for (int k = 0; k < 5; ++k) {
    const float* l2 = lateral2 + k * na * nt;
    for (int j = 0; j < na; ++j) {
      const float* a = along + j * kLanes;
      const float* P = load + j * nt;
      const float* d2 = l2 + j * nt;
      for (int w = 0; w < nt; ++w) {
        if (P[w] == 0.0f) continue;
        const __m256 numerator = _mm256_set1_ps(3.0f * P[w] * h3);
        const __m256 across = _mm256_set1_ps(d2[w]);
        for (int v = 0; v < kLanes / 8; ++v) {
          const __m256 r2 = _mm256_add_ps(_mm256_loadu_ps(a + 8 * v), across);
          const __m256 kernel = _mm256_mul_ps(_mm256_mul_ps(r2, r2), _mm256_sqrt_ps(r2));
          acc[v] = _mm256_add_ps(acc[v], _mm256_div_ps(numerator, _mm256_mul_ps(two_pi, kernel)));
        }
      }
    }
  }
  for (int v = 0; v < kLanes / 8; ++v) _mm256_storeu_ps(sum + 8 * v, acc[v]);
}

// sum[i] += numerator / (6.28318f * powers[i]) for the fifty cells, eight
// at a time, each lane rounding as the single float operations do.
__attribute__((target("avx2"))) void add_power_terms_avx2(const float* powers, float numerator, float* sum) {
  const __m256 two_pi = _mm256_set1_ps(6.28318f), n = _mm256_set1_ps(numerator);
  int i = 0;
  for (; i + 8 <= 50; i += 8)
    _mm256_storeu_ps(sum + i, _mm256_add_ps(_mm256_loadu_ps(sum + i),
                                            _mm256_div_ps(n, _mm256_mul_ps(two_pi, _mm256_loadu_ps(powers + i)))));
  for (; i < 50; ++i) sum[i] += numerator / (6.28318f * powers[i]);
}

bool cells_avx2() {
  static const bool ok = __builtin_cpu_supports("avx2");
  return ok;
}
#endif

// getceb's sums cell by cell: what does not change along the span laid
// out once for lateral position Y (the factored wheel loads and, per
// lateral point, each wheel's squared lateral distance), and any cell's
// pressure at lead X from it.  getceb is every cell of it, so a cell
// worked alone is getceb's own, bit for bit.
class CellSums {
 public:
  CellSums(float Y, float c, float x0, float dy, float y0) : c_(c), x0_(x0) {
    const auto& g = getpre;
    na_ = g.axle_count;
    nt_ = g.wheel_count;
    const float H = g.fill_depth;
    h2_ = g.fill_square;
    boussinesq_ = vesint.serviceability == 1 || vesint.design_standard == 1;
    h3_ = H * H * H;
    h4671_ = std::pow(H, 4.671f);
    int n = 0;
    for (int j = 1; j <= na_; ++j)
      for (int w = 1; w <= nt_; ++w) load_[static_cast<std::size_t>(n++)] = g.wheel_load(w, j) * g.wheel_factor;
    n_ = n;
    for (int k = 0; k < 5; ++k) {
      const float yk = y0 + static_cast<float>(k) * dy;
      std::size_t m = static_cast<std::size_t>(k * n);
      for (int j = 1; j <= na_; ++j)
        for (int w = 1; w <= nt_; ++w) {
          const float d = yk - Y - g.wheel_offset(w, j);
          lateral2_[m++] = d * d;
        }
    }
    for (int j = 1; j <= na_; ++j) spacing_[static_cast<std::size_t>(j - 1)] = g.axle_spacing(j);
  }

  // Every cell's pressure with the lead at X into out[0..49]: the cells'
  // sums kept side by side, each taking its terms in cell's order, so
  // each is cell's own bit for bit (the same operations on the same
  // floats, in the same order per cell).
  void all(float X, float* out) const {
#if defined(VK_CELLS_AVX2)
    if (boussinesq_ && cells_avx2()) {
      // Axle j's at cell i: [j * 56 + i], the lanes past the cells a
      // harmless positive value.
      std::array<float, 50 * 56> along56;
      for (int j = 0; j < na_; ++j) {
        const float s = spacing_[static_cast<std::size_t>(j)];
        float* a = &along56[static_cast<std::size_t>(j * 56)];
        for (int i = 0; i < 50; ++i) {
          const float xi = x0_ + static_cast<float>(i) * c_;
          const float dx = xi - X + s;
          a[i] = dx * dx + h2_;
        }
        for (int i = 50; i < 56; ++i) a[i] = 1.0f;
      }
      alignas(32) std::array<float, 56> sum56;
      kernel_sums_avx2(along56.data(), lateral2_.data(), load_.data(), na_, nt_, h3_, sum56.data());
      for (int i = 0; i < 50; ++i) out[i] = 0.2f * sum56[static_cast<std::size_t>(i)];
      return;
    }
#endif
    std::array<float, 50 * 50> along;  // axle j's at cell i: [j * 50 + i]
    for (int j = 0; j < na_; ++j) {
      const float s = spacing_[static_cast<std::size_t>(j)];
      for (int i = 0; i < 50; ++i) {
        const float xi = x0_ + static_cast<float>(i) * c_;
        const float dx = xi - X + s;
        along[static_cast<std::size_t>(j * 50 + i)] = dx * dx + h2_;
      }
    }
    std::array<float, 50> sum{}, kernel;
    PowerMemo& known = power_memo();
    // The power law's rows of powers, each term's in the sums' order,
    // named first and worked together.
    std::array<std::uint32_t, 5 * 50 * 20> row_of_term;
    int terms = 0;
    if (!boussinesq_) {
      known.along_from(X, c_, x0_, h2_, spacing_.data(), na_);
      for (int k = 0; k < 5; ++k) {
        const float* l2 = &lateral2_[static_cast<std::size_t>(k * n_)];
        for (int j = 0; j < na_; ++j) {
          const float* a = &along[static_cast<std::size_t>(j * 50)];
          const float* P = &load_[static_cast<std::size_t>(j * nt_)];
          for (int w = 0; w < nt_; ++w)
            if (P[w] != 0.0f) row_of_term[static_cast<std::size_t>(terms++)] = known.row(j, l2[j * nt_ + w], a);
        }
      }
      known.work();
      terms = 0;
    }
    for (int k = 0; k < 5; ++k) {
      const float* l2 = &lateral2_[static_cast<std::size_t>(k * n_)];
      for (int j = 0; j < na_; ++j) {
        const float* a = &along[static_cast<std::size_t>(j * 50)];
        const float* P = &load_[static_cast<std::size_t>(j * nt_)];
        const float* d2 = l2 + j * nt_;
        for (int w = 0; w < nt_; ++w) {
          if (P[w] == 0.0f) continue;
          const float d = d2[w];
          if (boussinesq_) {
            const float numerator = 3.0f * P[w] * h3_;
            int i = 0;
#if defined(__SSE__)
            // Four cells at a time: each lane's sum, products and square
            // root round as the single float operations do.
            const __m128 across = _mm_set1_ps(d);
            for (; i + 4 <= 50; i += 4) {
              const __m128 r2 = _mm_add_ps(_mm_loadu_ps(a + i), across);
              _mm_storeu_ps(&kernel[static_cast<std::size_t>(i)], _mm_mul_ps(_mm_mul_ps(r2, r2), _mm_sqrt_ps(r2)));
            }
#endif
            for (; i < 50; ++i) {
              const float r2 = a[i] + d;
              kernel[static_cast<std::size_t>(i)] = r2 * r2 * std::sqrt(r2);
            }
            for (int i = 0; i < 50; ++i)
              sum[static_cast<std::size_t>(i)] += numerator / (6.28318f * kernel[static_cast<std::size_t>(i)]);
          } else {
            const float numerator = 4.671f * P[w] * h4671_;
            const float* powers = known.at(row_of_term[static_cast<std::size_t>(terms++)]);
#if defined(VK_CELLS_AVX2)
            if (cells_avx2()) {
              add_power_terms_avx2(powers, numerator, sum.data());
              continue;
            }
#endif
            for (int i = 0; i < 50; ++i) sum[static_cast<std::size_t>(i)] += numerator / (6.28318f * powers[i]);
          }
        }
      }
    }
    for (int i = 0; i < 50; ++i) out[i] = 0.2f * sum[static_cast<std::size_t>(i)];
  }

  // Cell i's pressure with the lead at X.  The power law's terms take
  // their powers together, then are summed in the same order.
  float cell(int i, float X) const {
    std::array<float, 50> along;
    const float xi = x0_ + static_cast<float>(i - 1) * c_;
    for (int j = 1; j <= na_; ++j) {
      const float dx = xi - X + spacing_[static_cast<std::size_t>(j - 1)];
      along[static_cast<std::size_t>(j - 1)] = dx * dx + h2_;
    }
    // Every term's load and squared distance, in the sums' order.
    const auto terms = [&](auto visit) {
      for (int k = 0; k < 5; ++k) {
        const float* l2 = &lateral2_[static_cast<std::size_t>(k * n_)];
        for (int j = 0; j < na_; ++j) {
          const float a = along[static_cast<std::size_t>(j)];
          const float* P = &load_[static_cast<std::size_t>(j * nt_)];
          const float* d2 = l2 + j * nt_;
          for (int w = 0; w < nt_; ++w)
            if (P[w] != 0.0f) visit(P[w], a + d2[w]);
        }
      }
    };
    float sum = 0.0f;
    if (boussinesq_) {
      terms([&](float P, float r2) { sum += 3.0f * P * h3_ / (6.28318f * (r2 * r2 * std::sqrt(r2))); });
      return 0.2f * sum;
    }
    std::array<float, 5 * 50 * 20> powers;
    int n = 0;
    terms([&](float, float r2) { powers[static_cast<std::size_t>(n++)] = r2; });
    power_law_powers(powers.data(), powers.data(), n);
    n = 0;
    terms([&](float P, float) { sum += 4.671f * P * h4671_ / (6.28318f * powers[static_cast<std::size_t>(n++)]); });
    return 0.2f * sum;
  }

 private:
  float c_, x0_;
  int na_ = 0, nt_ = 0, n_ = 0;
  float h2_ = 0.0f, h3_ = 0.0f, h4671_ = 0.0f;
  bool boussinesq_ = true;
  std::array<float, 50 * 20> load_;
  std::array<float, 5 * 50 * 20> lateral2_;
  std::array<float, 50> spacing_;
};

// t^-e bounded from above for t >= 1 by its value at a node at or below t:
// the nodes (1 + s / 256) 2^E, s = 0 to 255 (a node within 0.4 % of t),
// read off t's exponent and first eight mantissa bits, up to 2^64.
class PowerTable {
 public:
  explicit PowerTable(double e) : e_(e), nodes_(kOctaves * 256), last_(std::pow(std::ldexp(1.0, kOctaves), -e)) {
    for (std::uint64_t E = 0; E < kOctaves; ++E)
      for (int s = 0; s < 256; ++s)
        nodes_[static_cast<std::size_t>(E * 256 + s)] = std::pow(std::ldexp(1.0 + s / 256.0, static_cast<int>(E)), -e);
  }
  // (For t >= 1 the bits above the mantissa's first eight, less 1023
  // octaves, are the node's number E 256 + s.)
  double at_most(double t) const {
    if (!(t >= 1.0)) return std::pow(t, -e_);
    const std::uint64_t at = (std::bit_cast<std::uint64_t>(t) >> 44) - (std::uint64_t{1023} << 8);
    return nodes_[static_cast<std::size_t>(std::min(at, kNodes - 1))];
  }
  // t^-e bounded from below for t >= 1: its value at the next node above t
  // (2^64 the node past the last, 0 beyond).
  double at_least(double t) const {
    if (!(t >= 1.0)) return std::pow(t, -e_);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(t);
    const std::uint64_t n = ((bits >> 52) - 1023) * 256 + ((bits >> 44) & 0xff) + 1;
    return n < nodes_.size() ? nodes_[static_cast<std::size_t>(n)] : n == nodes_.size() ? last_ : 0.0;
  }
  // t^-e from above, far closer: the chord between the nodes at or below
  // and above t.  t^-e is convex, so its chord lies on or above it; the
  // chord over a node's 0.4 % stands at most e (e + 1) / 8 (1/256)^2
  // (under 3e-5 for e up to 3.4) above the curve.  t is the lower node
  // plus `frac` of the nodes' spacing, exactly: its mantissa's bits below
  // the eight that name the node.  The node past the last is 2^64, a
  // further node of the table.
  double chord_above(double t) const {
    if (!(t >= 1.0)) return std::pow(t, -e_);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(t);
    const std::uint64_t at = (bits >> 44) - (std::uint64_t{1023} << 8);
    if (at >= kNodes) return nodes_[kNodes - 1];
    const double frac = static_cast<double>(bits & ((std::uint64_t{1} << 44) - 1)) * 0x1p-44;
    const double below = nodes_[static_cast<std::size_t>(at)], above = at + 1 < kNodes ? nodes_[static_cast<std::size_t>(at) + 1] : last_;
    return below + (above - below) * frac;
  }
  // The nodes and the value at the node past the last, for chord_above
  // worked eight at a time (chords_avx512).
  const double* nodes() const { return nodes_.data(); }
  double last() const { return last_; }

  static constexpr std::uint64_t kOctaves = 64, kNodes = kOctaves * 256;

 private:
  double e_;
  std::vector<double> nodes_;
  double last_;
};

const PowerTable& power_table(double e) {
  static const PowerTable boussinesq(2.5), power_law(3.3355);
  return e == 2.5 ? boussinesq : power_law;
}

// The power law's exponent exactly as getceb raises r^2 to it.
const PowerTable& power_law_table() {
  static const PowerTable table(static_cast<double>(3.3355f));
  return table;
}

#if defined(VK_CELLS_AVX2)
// sum[b] = the sum over j < na of factor[j stride + b] spread[j row +
// level[j stride + b]] for b < 8, each lane in the order of j.
__attribute__((target("avx512f"))) void spread_sums_avx512(const double* spread, const double* factor, const int* level,
                                                         int na, int stride, int row, double* sum) {
  __m512d acc = _mm512_setzero_pd();
  for (int j = 0; j < na; ++j) {
    const __m512i at = _mm512_add_epi64(
        _mm512_maskz_cvtepi32_epi64(0xff, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(level + j * stride))),
        _mm512_set1_epi64(static_cast<long long>(j) * row));
    acc = _mm512_add_pd(acc, _mm512_mul_pd(_mm512_loadu_pd(factor + j * stride), _mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xff, at, spread, 8)));
  }
  _mm512_storeu_pd(sum, acc);
}

bool chords_avx512() {
  static const bool ok = __builtin_cpu_supports("avx512f");
  return ok;
}

// table.chord_above(t) for eight t at or over 1, each lane working the
// very double operations of chord_above in the same order (the 44 bits
// under a node's mantissa bits made a double exactly, as the conversion
// does).
__attribute__((target("avx512f"), always_inline)) inline __m512d chord8(const PowerTable& table, __m512d t) {
  const double* nodes = table.nodes();
  constexpr std::uint64_t count = PowerTable::kNodes;
  const __m512d final_node = _mm512_set1_pd(nodes[count - 1]);
  const __m512i n = _mm512_set1_epi64(static_cast<long long>(count));
  const __m512i bits = _mm512_castpd_si512(t);
  const __m512i at = _mm512_sub_epi64(_mm512_maskz_srli_epi64(0xff, bits, 44),
                                      _mm512_set1_epi64(static_cast<long long>(std::uint64_t{1023} << 8)));
  const __mmask8 inside = _mm512_cmp_epu64_mask(at, n, _MM_CMPINT_LT);
  const __m512d two52 = _mm512_set1_pd(0x1p52);
  const __m512i low = _mm512_and_si512(bits, _mm512_set1_epi64(static_cast<long long>((std::uint64_t{1} << 44) - 1)));
  const __m512d frac = _mm512_mul_pd(
      _mm512_sub_pd(_mm512_castsi512_pd(_mm512_or_si512(low, _mm512_castpd_si512(two52))), two52), _mm512_set1_pd(0x1p-44));
  const __m512d below = _mm512_mask_i64gather_pd(final_node, inside, at, nodes, 8);
  const __m512i next = _mm512_add_epi64(at, _mm512_set1_epi64(1));
  const __m512d above =
      _mm512_mask_i64gather_pd(_mm512_set1_pd(table.last()), _mm512_cmp_epu64_mask(next, n, _MM_CMPINT_LT), next, nodes, 8);
  const __m512d chord = _mm512_add_pd(below, _mm512_mul_pd(_mm512_sub_pd(above, below), frac));
  return _mm512_mask_blend_pd(inside, final_node, chord);
}

// An axle's wheels' sums of chords at the five lateral points: five[w] =
// (c0 + c1) + (c2 + c3) + c4, c_k = table.chord_above(base + across[w 5 +
// k]), for w < nt, as axle_sum works them, the chords eight at a time over
// the wheels' lateral points side by side; false (five untouched) where a
// t is under 1 (never).
__attribute__((target("avx512f"))) bool wheel_fives_avx512(const PowerTable& table, const double* across, int nt,
                                                         double base, double* five) {
  const __m512d one = _mm512_set1_pd(1.0), b = _mm512_set1_pd(base);
  const int n = 5 * nt;
  alignas(64) std::array<double, 5 * 20 + 8> c;
  for (int i = 0; i < n; i += 8) {
    const __mmask8 live = static_cast<__mmask8>(n - i >= 8 ? 0xff : (1u << (n - i)) - 1u);
    const __m512d t = _mm512_add_pd(b, _mm512_maskz_loadu_pd(live, across + i));
    if ((_mm512_cmp_pd_mask(t, one, _CMP_GE_OQ) & live) != live) return false;
    _mm512_store_pd(&c[static_cast<std::size_t>(i)], chord8(table, _mm512_mask_blend_pd(live, one, t)));
  }
  for (int w = 0; w < nt; ++w) {
    const double* k = &c[static_cast<std::size_t>(w * 5)];
    five[w] = (k[0] + k[1]) + (k[2] + k[3]) + k[4];
  }
  return true;
}

// For the s = 1 + a[i stride], i < n, eight at a time: factor[i stride] =
// table.chord_above(s) and level[i stride] = the first level at or above s
// as CellBound::level_of finds it (s = 2^E m; the level 16 E + q, q the
// first with octave[q] >= m from first[m's first eight bits] on; `levels`
// from E >= levels / 16 on), each lane as the plain code works it; the
// count done returned (the rest, and any eight with an s under 1, for
// the plain loop).
__attribute__((target("avx512f"))) int factors_levels_avx512(const PowerTable& table, const int* first,
                                                           const double* octave, int levels, const double* a,
                                                           int stride, int n, double* factor, int* level) {
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512i step = _mm512_set_epi64(7LL * stride, 6LL * stride, 5LL * stride, 4LL * stride, 3LL * stride,
                                        2LL * stride, 1LL * stride, 0);
  const __m512i unit = _mm512_set1_epi64(1), top = _mm512_set1_epi64(levels);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const double* from = a + static_cast<std::ptrdiff_t>(i) * stride;
    const __m512d s = _mm512_add_pd(one, _mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xff, step, from, 8));
    if (_mm512_cmp_pd_mask(s, one, _CMP_GE_OQ) != 0xff) return i;
    const __m512d f = chord8(table, s);
    const __m512i bits = _mm512_castpd_si512(s);
    const __m512i E = _mm512_sub_epi64(_mm512_maskz_srli_epi64(0xff, bits, 52), _mm512_set1_epi64(1023));
    const __mmask8 big = _mm512_cmp_epu64_mask(E, _mm512_set1_epi64(levels / 16), _MM_CMPINT_NLT);
    const __m512d m = _mm512_castsi512_pd(_mm512_or_si512(
        _mm512_and_si512(bits, _mm512_set1_epi64(static_cast<long long>((std::uint64_t{1} << 52) - 1))),
        _mm512_set1_epi64(static_cast<long long>(std::uint64_t{1023} << 52))));
    const __m512i byte = _mm512_and_si512(_mm512_maskz_srli_epi64(0xff, bits, 44), _mm512_set1_epi64(0xff));
    __m512i q = _mm512_maskz_cvtepi32_epi64(0xff, _mm512_mask_i64gather_epi32(_mm256_setzero_si256(), 0xff, byte, first, 4));
    for (;;) {
      const __mmask8 below = _mm512_cmp_pd_mask(_mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xff, q, octave, 8), m, _CMP_LT_OQ);
      if (below == 0) break;
      q = _mm512_mask_add_epi64(q, below, q, unit);
    }
    const __m512i lv = _mm512_mask_blend_epi64(
        big, _mm512_maskz_min_epi64(0xff, _mm512_add_epi64(_mm512_maskz_slli_epi64(0xff, E, 4), q), top), top);
    alignas(64) std::array<double, 8> fs;
    alignas(64) std::array<long long, 8> ls;
    _mm512_store_pd(fs.data(), f);
    _mm512_store_si512(ls.data(), lv);
    for (int k = 0; k < 8; ++k) {
      factor[static_cast<std::ptrdiff_t>(i + k) * stride] = fs[static_cast<std::size_t>(k)];
      level[static_cast<std::ptrdiff_t>(i + k) * stride] = static_cast<int>(ls[static_cast<std::size_t>(k)]);
    }
  }
  return i;
}

__attribute__((target("avx512f"))) int chords_avx512(const PowerTable& table, const double* l, const double* inv,
                                                   int levels, double* out) {
  const __m512d one = _mm512_set1_pd(1.0);
  int r = 0;
  for (; r + 8 <= levels; r += 8) {
    const __m512d v = _mm512_loadu_pd(inv + r);
    __m512d sum = _mm512_setzero_pd();
    for (int k = 0; k < 5; ++k) {
      const __m512d t = _mm512_add_pd(one, _mm512_mul_pd(_mm512_set1_pd(l[k]), v));
      if (_mm512_cmp_pd_mask(t, one, _CMP_GE_OQ) != 0xff) return r;
      sum = _mm512_add_pd(sum, chord8(table, t));
    }
    _mm512_storeu_pd(out + r, sum);
  }
  return r;
}
#endif

// Bounds of the cell pressures getceb gives, for the deck's search, by
// blocks of five cells along the span and by cell, from above and below
// (level_blocks and level_cells).  Formed once the search has made the
// offsets cumulative.
class BlockBound {
 public:
  static constexpr int kBlocks = 10;

  explicit BlockBound(const CellGrid& grid)
      : boussinesq_(vesint.serviceability == 1 || vesint.design_standard == 1),
        table_(power_table(boussinesq_ ? 2.5 : 3.3355)) {
    const auto& g = getpre;
    const double H = g.fill_depth;
    na_ = g.axle_count;
    nt_ = g.wheel_count;
    usable_ = std::isfinite(H) && H > 0.0 && std::isfinite(g.wheel_factor) && g.wheel_factor >= 0.0f && na_ >= 1 &&
              na_ <= 50 && nt_ >= 1 && nt_ <= 20;
    if (!usable_) return;
    h2_ = H * H;
    const double numerator = boussinesq_ ? 3.0 * H * H * H / 6.28318 : 4.671 * std::pow(H, 4.671) / 6.28318;
    scale_ = 1.01 * 0.2 * numerator / std::pow(h2_, boussinesq_ ? 2.5 : 3.3355);
    for (int i = 0; i < 50; ++i) centre_[static_cast<std::size_t>(i)] = grid.x0 + static_cast<float>(i) * grid.c;
    for (int k = 0; k < 5; ++k) across_[static_cast<std::size_t>(k)] = grid.y0 + static_cast<float>(k) * grid.dy;
    load_.resize(static_cast<std::size_t>(na_ * nt_));
    for (int j = 1; j <= na_; ++j) {
      usable_ = usable_ && std::isfinite(g.axle_spacing(j));
      for (int w = 1; w <= nt_; ++w) {
        const double p = static_cast<double>(g.wheel_load(w, j)) * g.wheel_factor;
        usable_ = usable_ && std::isfinite(p) && p >= 0.0 && std::isfinite(g.wheel_offset(w, j));
        load_[static_cast<std::size_t>((j - 1) * nt_ + w - 1)] = p;
      }
    }
    usable_ = usable_ && std::isfinite(scale_) && scale_ > 0.0;
    block2_.resize(static_cast<std::size_t>(na_ * kBlocks));
    far2_.resize(block2_.size());
    near_factor_.resize(block2_.size());
    far_factor_.resize(block2_.size());
    near_level_.resize(block2_.size());
    far_level_.resize(block2_.size());
    const std::size_t cells = static_cast<std::size_t>(na_) * 50;
    cell_most_.resize(cells);
    cell_least_.resize(cells);
    cell_above_.resize(cells);
    cell_below_.resize(cells);
  }
  bool usable() const { return usable_; }

  // The lead position X the blocks are bounded for, with each axle's
  // along factors and levels of level_blocks and level_cells.
  void lead(float X) {
    const auto& g = getpre;
    for (int j = 0; j < na_; ++j)
      for (int b = 0; b < kBlocks; ++b) {
        const double p = static_cast<double>(X) - g.axle_spacing(j + 1);
        const double lo = centre_[static_cast<std::size_t>(b * 5)], hi = centre_[static_cast<std::size_t>(b * 5 + 4)];
        const double d = p < lo ? lo - p : p > hi ? p - hi : 0.0;
        const std::size_t at = static_cast<std::size_t>(j * kBlocks + b);
        block2_[at] = d * d / h2_;
        const double far = std::max(std::fabs(lo - p), std::fabs(hi - p));
        far2_[at] = far * far / h2_;
        const double near_t = 1.0 + block2_[at], far_t = 1.0 + far2_[at];
        near_factor_[at] = table_.at_most(near_t);
        near_level_[at] = level_above(near_t);
        far_factor_[at] = table_.at_least(far_t);
        far_level_[at] = level_below(far_t);
      }
    for (int j = 0; j < na_; ++j) {
      const double p = static_cast<double>(X) - g.axle_spacing(j + 1);
      for (std::size_t i = 0; i < 50; ++i) {
        const double d = centre_[i] - p;
        const double t = 1.0 + d * d / h2_;
        const std::size_t at = static_cast<std::size_t>(j) * 50 + i;
        cell_most_[at] = table_.at_most(t);
        cell_above_[at] = level_above(t);
        cell_least_[at] = table_.at_least(t);
        cell_below_[at] = level_below(t);
      }
    }
  }

  // Per block, from above and below, cheaply for every step: a wheel's
  // kernel t^-e, t = 1 + a + l (a the squared distance along the span to a
  // cell, l across to a lateral point, both over H^2), bounded by a
  // product of an along factor and an across one.  For a level s >= 1 + a,
  // (1 + a)(1 + l / s) <= 1 + a + l, so t^-e <= (1 + a)^-e (1 + l / s)^-e;
  // for a level s <= 1 + a, 1 + a + l <= (1 + a)(1 + l / s), so t^-e >=
  // (1 + a)^-e (1 + l / s)^-e.  A block takes its cells' least a from
  // above and their greatest from below (lead()).  The across factors,
  // summed over each axle's wheels and the five lateral points at every
  // level, are tabled once for each lateral position Y; the levels are
  // 2^(r/16) to 2^8, past which the across factor is taken as 1 from
  // above and at the last level from below.  Each factor is taken from the
  // table at or above (below) it, and the whole 1 % high (2 % low), far
  // beyond the rounding of the floats that compute the cells.
  void level_blocks(float Y, std::array<double, kBlocks>& most, std::array<double, kBlocks>& least) {
    const LateralRow& row = lateral_row(Y);
    most.fill(0.0);
    least.fill(0.0);
    for (int j = 0; j < na_; ++j) {
      const double* hi = &row.hi[static_cast<std::size_t>(j * (kLevels + 1))];
      const double* lo = &row.lo[static_cast<std::size_t>(j * kLevels)];
      for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(j * kBlocks + b);
        most[static_cast<std::size_t>(b)] += near_factor_[at] * hi[near_level_[at]];
        least[static_cast<std::size_t>(b)] += far_factor_[at] * lo[far_level_[at]];
      }
    }
    for (double& v : most) v = std::isfinite(v * scale_) ? v * scale_ : std::numeric_limits<double>::infinity();
    for (double& v : least) v = std::isfinite(v * scale_) ? v * scale_ * 0.98 / 1.01 : 0.0;
  }

  // The same per cell: each axle's along factor at the cell's centre (a
  // block of one cell, its nearest and farthest the same).
  void level_cells(float Y, std::array<double, 50>& most, std::array<double, 50>& least) {
    const LateralRow& row = lateral_row(Y);
    most.fill(0.0);
    least.fill(0.0);
    for (int j = 0; j < na_; ++j) {
      const double* hi = &row.hi[static_cast<std::size_t>(j * (kLevels + 1))];
      const double* lo = &row.lo[static_cast<std::size_t>(j * kLevels)];
      for (std::size_t i = 0; i < 50; ++i) {
        const std::size_t at = static_cast<std::size_t>(j) * 50 + i;
        most[i] += cell_most_[at] * hi[cell_above_[at]];
        least[i] += cell_least_[at] * lo[cell_below_[at]];
      }
    }
    for (double& v : most) v = std::isfinite(v * scale_) ? v * scale_ : std::numeric_limits<double>::infinity();
    for (double& v : least) v = std::isfinite(v * scale_) ? v * scale_ * 0.98 / 1.01 : 0.0;
  }

 private:
  // Wheel w of axle j (from 0) with the first wheel at lateral position
  // Y: its squared distances across to the five lateral points over H^2.
  void across_squares(float Y, int j, int w, double (&l2)[5]) const {
    const double q = static_cast<double>(Y) + getpre.wheel_offset(w + 1, j + 1);
    for (int k = 0; k < 5; ++k) {
      const double d = across_[static_cast<std::size_t>(k)] - q;
      l2[k] = d * d / h2_;
    }
  }

  bool boussinesq_;
  const PowerTable& table_;
  bool usable_ = false;
  int na_ = 0, nt_ = 0;
  double h2_ = 1.0, scale_ = 0.0;
  std::array<double, 50> centre_{};
  std::array<double, 5> across_{};
  std::vector<double> load_, block2_, far2_;
  // Per axle and block (cell) at the lead: the along factors from above
  // and below and their levels.
  std::vector<double> near_factor_, far_factor_, cell_most_, cell_least_;
  std::vector<std::size_t> near_level_, far_level_, cell_above_, cell_below_;

  // Levels of level_blocks.
  static constexpr int kLevels = 128;
  static const std::array<double, kLevels>& levels() {
    static const std::array<double, kLevels> l = [] {
      std::array<double, kLevels> v{};
      for (int r = 0; r < kLevels; ++r) v[static_cast<std::size_t>(r)] = std::exp2(r / 16.0);
      return v;
    }();
    return l;
  }
  // A level near s >= 1, from its exponent and first eight mantissa bits
  // (2^(q/16) for the first q at or above the bits' value); the searches
  // below start from it and step to the exact level.
  static int level_near(double s) {
    static const std::array<int, 256> first = [] {
      std::array<int, 256> f{};
      for (int t = 0; t < 256; ++t) {
        int q = 0;
        while (std::exp2(q / 16.0) < 1.0 + t / 256.0) ++q;
        f[static_cast<std::size_t>(t)] = q;
      }
      return f;
    }();
    if (!(s >= 1.0)) return 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    const std::uint64_t E = (bits >> 52) - 1023;
    if (E >= kLevels / 16) return kLevels;
    return std::min(static_cast<int>(E) * 16 + first[static_cast<std::size_t>((bits >> 44) & 0xff)], kLevels);
  }
  // The first level at or above s (kLevels past the last).
  static std::size_t level_above(double s) {
    const auto& l = levels();
    int r = level_near(s);
    while (r < kLevels && l[static_cast<std::size_t>(r)] < s) ++r;
    while (r > 0 && !(l[static_cast<std::size_t>(r - 1)] < s)) --r;
    return static_cast<std::size_t>(r);
  }
  // The last level at or below s >= 1.
  static std::size_t level_below(double s) {
    const auto& l = levels();
    int r = level_near(s);  // then the first level above s, less one
    while (r < kLevels && !(s < l[static_cast<std::size_t>(r)])) ++r;
    while (r > 0 && s < l[static_cast<std::size_t>(r - 1)]) --r;
    return static_cast<std::size_t>(r) - 1;
  }
  // Per axle and level, the sums over its wheels and the five lateral
  // points of P (1 + l / s)^-e from above (the last, past the levels, 5 P)
  // and from below, for one lateral position.
  struct LateralRow {
    std::vector<double> hi, lo;
  };
  const LateralRow& lateral_row(float Y) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(Y);
    const auto hit = rows_.find(key);
    if (hit != rows_.end()) return hit->second;
    const auto& l = levels();
    LateralRow row;
    row.hi.assign(static_cast<std::size_t>(na_ * (kLevels + 1)), 0.0);
    row.lo.assign(static_cast<std::size_t>(na_ * kLevels), 0.0);
    // A wheel's sums over the lateral points depend on its offset alone:
    // made once for each offset (the axles of a vehicle mostly share them).
    struct Spread {
      std::uint32_t offset;
      std::array<double, kLevels> up, down;
    };
    std::vector<Spread> made;
    for (int j = 0; j < na_; ++j)
      for (int w = 0; w < nt_; ++w) {
        const double p = load_[static_cast<std::size_t>(j * nt_ + w)];
        if (p == 0.0) continue;
        const std::uint32_t offset = std::bit_cast<std::uint32_t>(getpre.wheel_offset(w + 1, j + 1));
        auto at = std::find_if(made.begin(), made.end(), [&](const Spread& m) { return m.offset == offset; });
        if (at == made.end()) {
          Spread& m = made.emplace_back();
          m.offset = offset;
          double l2[5];
          across_squares(Y, j, w, l2);
          for (std::size_t r = 0; r < static_cast<std::size_t>(kLevels); ++r) {
            double up = 0.0, down = 0.0;
            for (int k = 0; k < 5; ++k) {
              const double t = 1.0 + l2[k] / l[r];
              up += table_.at_most(t);
              down += table_.at_least(t);
            }
            m.up[r] = up;
            m.down[r] = down;
          }
          at = made.end() - 1;
        }
        double* hi = &row.hi[static_cast<std::size_t>(j * (kLevels + 1))];
        double* lo = &row.lo[static_cast<std::size_t>(j * kLevels)];
        for (std::size_t r = 0; r < static_cast<std::size_t>(kLevels); ++r) {
          hi[r] += p * at->up[r];
          lo[r] += p * at->down[r];
        }
        hi[kLevels] += 5.0 * p;
      }
    return rows_.emplace(key, std::move(row)).first->second;
  }
  std::unordered_map<std::uint32_t, LateralRow> rows_;
};

// Makes the axle offsets and the wheels' lateral positions cumulative and
// runs every (lead, lateral) position of the search; `matters()` gives the
// cell load below which no cell can change what the search has found (0
// while any can), and the positions at which every wheel is too far to
// load a cell that much are passed over (the last position is always run,
// so that the cell loads it leaves are those of a full search).
template <typename Visit, typename Matters, typename Skip>
void boussinesq_positions(Visit visit, Matters matters, Skip skip) {
  auto& g = getpre;
  g.vehicle_length = cumulate_axle_offsets();
  for (int j = 1; j <= g.axle_count; ++j)
    for (int w = 2; w <= g.wheel_count; ++w) g.wheel_offset(w, j) += g.wheel_offset(w - 1, j);
  g.fill_square = g.fill_depth * g.fill_depth;
  const CellGrid grid = cell_grid();
  const FarBound bound(grid);
  const float inc = g.increment, wset = g.wheel_set_width;
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f);
  const int ny = static_cast<int>((vesrel.unit_length + wset) / (2.0f * inc) + 1.0f);
  // Whether the cell loads getceb left are the last position's.
  bool at_last = false;
  // A position `skip` passes over is one whose visit would change nothing.
  const auto run = [&](int i, int m) {
    const float x = static_cast<float>(i - 1) * inc, y = -wset + static_cast<float>(m - 1) * 2.0f * inc;
    if (skip(x, y)) return;
    getceb(y, x, grid.c, grid.x0, grid.dy, grid.y0);
    at_last = i == nx && m == ny;
    visit(x, y);
  };
  for (int i = 1; i <= nx; ++i) {
    const float x = static_cast<float>(i - 1) * inc;
    // Step by step while nothing is known to be out of reach, then the
    // steps within reach of what the search has found.
    int m = 1;
    while (m <= ny && !std::isfinite(bound.radius(matters()))) run(i, m++);
    if (m > ny) continue;
    for (const auto& [from, to] : bound.near_steps(x, bound.radius(matters()), wset, inc, ny))
      for (int k = std::max(from, m); k <= to; ++k) run(i, k);
  }
  // The last position leaves the cell loads of a full search.
  if (nx >= 1 && ny >= 1) {
    const auto steps = bound.near_steps(static_cast<float>(nx - 1) * inc, bound.radius(matters()), wset, inc, ny);
    if (steps.empty() || steps.back().second != ny) run(nx, ny);
    if (!at_last)
      getceb(-wset + static_cast<float>(ny - 1) * 2.0f * inc, static_cast<float>(nx - 1) * inc, grid.c, grid.x0,
             grid.dy, grid.y0);
  }
}

// A compass search from (x, y) with the search's step `inc`: the four
// positions a half step away along the span and a step across the unit
// (half the lateral step), moving to any at which `value_at(x, y, best)`
// is larger than the best, twice at most a step size, the steps halved
// until under 1 cm; `best` is left the largest found, and its position
// returned.
template <typename ValueAt>
std::pair<float, float> compass(float x, float y, float& best, float inc, ValueAt value_at) {
  const auto& g = getpre;
  const float x_last = static_cast<float>(static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f) - 1) * inc;
  const float y_first = -g.wheel_set_width, y_last = vesrel.unit_length;
  for (float hx = inc / 2.0f, hy = inc; hx >= 0.005f; hx /= 2.0f, hy /= 2.0f) {
    for (int pass = 0; pass < 2; ++pass) {
      bool moved = false;
      for (const auto& [dx, dy] : {std::pair{hx, 0.0f}, {-hx, 0.0f}, {0.0f, hy}, {0.0f, -hy}}) {
        const float xt = x + dx, yt = y + dy;
        if (!(xt >= 0.0f && xt <= x_last && yt >= y_first && yt <= y_last)) continue;
        const float v = value_at(xt, yt, best);
        if (v > best) {
          x = xt;
          y = yt;
          best = v;
          moved = true;
        }
      }
      if (!moved) break;
    }
  }
  return {x, y};
}

// The lateral positions at which a wheel stands over one of the cells'
// lateral points, ascending, each once.
std::vector<float> wheel_over_point_laterals() {
  const auto& g = getpre;
  const CellGrid grid = cell_grid();
  std::vector<float> out;
  for (int k = 0; k < 5; ++k) {
    const float yk = grid.y0 + static_cast<float>(k) * grid.dy;
    for (int j = 1; j <= g.axle_count; ++j)
      for (int w = 1; w <= g.wheel_count; ++w)
        if (g.wheel_load(w, j) != 0.0f) out.push_back(yk - g.wheel_offset(w, j));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The largest value (a cell pressure, a criterion of the deck) refined
// from the best step at (x, y): its compass search, then one from each
// lateral position at the lead it reached where a wheel stands over a
// lateral point and the value is larger than the largest refined so far.  Under shallow fill the
// pressure peaks under a wheel over each lateral point, and across a
// narrow unit those peaks stand closer than the steps across (a fifth of a
// metre on a unit 1.2 m long, the steps 0.4 m apart): the compass search's
// first move across jumps past the peaks beside the step, and it climbs
// the peak nearest where it lands, not the highest (W80 on that unit under
// 0.3 m of fill: from the best step at Y 0.4 m to the peak over the
// lateral point at 0.7 m, 1.5 % under the one at 0.5 m; on a unit 2.5 m
// long under the least fill its cells take, 0.417 m, the best step stood
// 15 % under the highest peak, 0.56 m across from it, and its compass
// search 7.6 %).  Each value from `value_at(x, y, now)` (a lateral position's
// from `first_at`), at least `now` worked exactly (a position moves a
// search only when larger than its best, and a lateral position starts
// one only when larger than the largest).
template <typename ValueAt, typename FirstAt>
void refine_largest(float x, float y, float& best, float inc, ValueAt value_at, FirstAt first_at) {
  const float lead = compass(x, y, best, inc, value_at).first;
  const float y_first = -getpre.wheel_set_width, y_last = vesrel.unit_length;
  for (const float across : wheel_over_point_laterals()) {
    if (!(across >= y_first && across <= y_last)) continue;
    float v = first_at(lead, across, best);
    if (v > best) {
      compass(lead, across, v, inc, value_at);
      best = std::max(best, v);
    }
  }
}

// The compass search with `value` of the cell loads getceb leaves at each
// position, from (x, y) and then from the lateral positions where a wheel
// stands over a lateral point (refine_largest); `value(x, y)` sees each
// position worked.  A position for which `known(x, y, now, lateral)` gives
// a value is not worked (`lateral` for a lateral position's first): `known`
// answers only for a position whose working would change nothing (its
// value that of the position worked, or at most `now` where that is).
template <typename Value, typename Known>
void refine_peak(float x, float y, float best, float inc, Value value, Known known) {
  const CellGrid grid = cell_grid();
  const auto worked = [&](float xt, float yt) {
    getceb(yt, xt, grid.c, grid.x0, grid.dy, grid.y0);
    return value(xt, yt);
  };
  refine_largest(
      x, y, best, inc,
      [&](float xt, float yt, float now) {
        const std::optional<float> v = known(xt, yt, now, false);
        return v ? *v : worked(xt, yt);
      },
      [&](float xt, float yt, float now) {
        const std::optional<float> v = known(xt, yt, now, true);
        return v ? *v : worked(xt, yt);
      });
}

// The sections' criteria bounded by bounds of the cell pressures.  A
// criterion is a sum over the cells of the cell's pressure (never
// negative: every wheel's kernel is positive) times the action a unit
// intensity on the cell gives at a point, taken at the larger of its two
// points (the section and its mirror), as a sagging moment, a hogging one
// or a shear of either sign.  So a sagging moment is at most the sum over
// the cells of the pressure's bound times the positive part of the unit
// moment, a hogging one the negative part, a shear the part of its sign
// (at the mirror, of the other); per block of five cells, the block's
// bound times the sum of its cells' parts.  Times the unit length
// (pressure to intensity).
struct SectionParts {
  using Points = std::array<double, 2 * (max_slab_sections + max_frame_points)>;
  // The sums of the positive and negative parts of the moment and the
  // shear at each point.
  struct Parts {
    Points m_pos{}, m_neg{}, q_pos{}, q_neg{};
    void add(const Points& m, const Points& q, int points) {
      for (std::size_t u = 0; u < static_cast<std::size_t>(points); ++u) {
        m_pos[u] += std::max(m[u], 0.0);
        m_neg[u] += std::max(-m[u], 0.0);
        q_pos[u] += std::max(q[u], 0.0);
        q_neg[u] += std::max(-q[u], 0.0);
      }
    }
  };
  int points = 0;
  std::array<Parts, 50> cell{};
  std::array<Parts, BlockBound::kBlocks> block{};
  Parts total;

  SectionParts() {
    const float c = 0.02f * getpre.slab_span;
    for (int i = 1; i <= 50; ++i) {
      Points m{}, q{};
      points = section_cell_unit_actions(i, c, m.data(), q.data());
      cell[static_cast<std::size_t>(i - 1)].add(m, q, points);
      block[static_cast<std::size_t>((i - 1) / 5)].add(m, q, points);
      total.add(m, q, points);
    }
    for (int i = 1; i <= 50; ++i) {
      const std::array<double, 4> f = cell_fixed_actions(i, c);
      fixed_cell[static_cast<std::size_t>(i - 1)].add(f);
      fixed_block[static_cast<std::size_t>((i - 1) / 5)].add(f);
    }
    sections = std::clamp(getpre.section_count, 0, max_slab_sections);
    // Asked at every step of the search, for every criterion.
    for (int k = 0; k < points / 2 * section_criteria; ++k)
      most_per_unit[static_cast<std::size_t>(k)] = most<1>(k, {1.0}, {total});
  }
  // Criterion k at most under a unit pressure on every cell.
  std::array<double, section_criteria * (max_slab_sections + max_frame_points)> most_per_unit{};
  // The positive and negative parts of the fixed span's end actions of a
  // unit pressure, by cell and by block, for the points of the legs and
  // base.
  struct FixedParts {
    std::array<double, 4> pos{}, neg{};
    void add(const std::array<double, 4>& f) {
      for (std::size_t j = 0; j < 4; ++j) {
        pos[j] += std::max(f[j], 0.0);
        neg[j] += std::max(-f[j], 0.0);
      }
    }
  };
  std::array<FixedParts, 50> fixed_cell{};
  std::array<FixedParts, BlockBound::kBlocks> fixed_block{};
  int sections = 0;

  // For criterion k of a point of the legs or base (none other), a bound
  // at least bound() gives, from bounds of the fixed span's end actions
  // alone: each between the pressures' least (its positive parts) and most
  // (its negative parts), as bound() takes them, and the point's rows at
  // the worse end of each (with a margin for the rounding of the sums).
  // Four sums for every point, where bound() sums over the cells for each:
  // asked first, and bound() only where it does not hold.
  struct FixedRange {
    std::array<double, 4> hi{}, lo{};
  };
  template <std::size_t N>
  static FixedRange fixed_range(const std::array<double, N>& most_p, const std::array<double, N>& least_p,
                                const std::array<FixedParts, N>& parts) {
    FixedRange r;
    for (std::size_t i = 0; i < N; ++i)
      for (std::size_t j = 0; j < 4; ++j) {
        r.hi[j] += most_p[i] * parts[i].pos[j] - 0.99 * least_p[i] * parts[i].neg[j];
        r.lo[j] += 0.99 * least_p[i] * parts[i].pos[j] - most_p[i] * parts[i].neg[j];
      }
    return r;
  }
  double frame_box(int k, const FixedRange& range, float unit_length) const {
    const auto& hi = range.hi;
    const auto& lo = range.lo;
    const int item = k / section_criteria - sections + 1, c = k % section_criteria;
    const double sign = c == 0 || c == 1 ? 1.0 : -1.0;
    const int first = shear_criterion(c) ? 5 : 1;
    double v = 0.0, slack = 0.0;
    for (const int o : {0, 8}) {
      double a = 0.0;
      for (int j = 0; j < 4; ++j) {
        const double r = sign * static_cast<double>(getpre.frame_point_rows(o + first + j, item));
        const std::size_t u = static_cast<std::size_t>(j);
        a += std::max(r * hi[u], r * lo[u]);
        slack += std::fabs(r) * std::max(std::fabs(hi[u]), std::fabs(lo[u]));
      }
      v = std::max(v, a);
    }
    return 1.01 * (v + 1.0e-9 * slack) * std::fabs(static_cast<double>(unit_length));
  }

  // At most criterion k under pressures of at most weight[n] on the cells
  // of parts[n].
  template <std::size_t N>
  double most(int k, const std::array<double, N>& weight, const std::array<Parts, N>& parts) const {
    return within_parts(k, weight, std::array<double, N>{}, parts);
  }

  // The least cell pressure that can change criterion k: below it on every
  // cell the criterion is under its threshold (1 % short, beyond the
  // rounding of the sums).
  double cell_threshold(int k, float threshold, float unit_length) const {
    const double per = most_per_unit[static_cast<std::size_t>(k)] * std::fabs(static_cast<double>(unit_length));
    return per > 0.0 ? 0.99 * static_cast<double>(threshold) / per : std::numeric_limits<double>::infinity();
  }

  // At least criterion k with the pressure on the cells of parts[n]
  // between least[n] and most[n]: the positive parts at the most, the
  // negative at the least (1 % high, and the least's share of the negative
  // parts 1 % short).
  template <std::size_t N>
  double bound(int k, const std::array<double, N>& most_p, const std::array<double, N>& least_p,
               const std::array<Parts, N>& parts, float unit_length) const {
    return 1.01 * within_parts(k, most_p, least_p, parts) * std::fabs(static_cast<double>(unit_length));
  }

  // At least criterion k with the pressure on the cells of parts[n]
  // between least[n] and most[n], before the margin and the unit length.
  template <std::size_t N>
  double within_parts(int k, const std::array<double, N>& most_p, const std::array<double, N>& least_p,
                      const std::array<Parts, N>& parts) const {
    const int s = k / section_criteria, c = k % section_criteria;
    double v = 0.0;
    for (const int pt : {s, points / 2 + s}) {
      const std::size_t u = static_cast<std::size_t>(pt);
      // The shear at the mirror counts with its sign turned.
      const bool upward = (c == 0) == (pt == s);
      double a = 0.0;
      for (std::size_t i = 0; i < N; ++i) {
        const Parts& p = parts[i];
        if (shear_criterion(c)) {
          a += upward ? most_p[i] * p.q_pos[u] - 0.99 * least_p[i] * p.q_neg[u]
                      : most_p[i] * p.q_neg[u] - 0.99 * least_p[i] * p.q_pos[u];
        } else if (c == 1) {
          a += most_p[i] * p.m_pos[u] - 0.99 * least_p[i] * p.m_neg[u];
        } else {
          a += most_p[i] * p.m_neg[u] - 0.99 * least_p[i] * p.m_pos[u];
        }
      }
      v = std::max(v, a);
    }
    return v;
  }

};

// A compass search for the sections' criteria, as compass for one: from
// every position at which a criterion changed since the sections' last mark
// (begin_changes), the four positions a half step along and a step across,
// every criterion taking any at which it is larger, the steps halved until
// under 1 cm.
void sections_compass(SectionCells& sections, float inc) {
  const auto& g = getpre;
  const float x_last = static_cast<float>(static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f) - 1) * inc;
  const float y_first = -g.wheel_set_width, y_last = vesrel.unit_length;
  for (float hx = inc / 2.0f, hy = inc; hx >= 0.005f; hx /= 2.0f, hy /= 2.0f) {
    for (int pass = 0; pass < 2; ++pass) {
      bool moved = false;
      for (const auto& [x, y] : sections.positions())
        for (const auto& [dx, dy] : {std::pair{hx, 0.0f}, {-hx, 0.0f}, {0.0f, hy}, {0.0f, -hy}}) {
          const float xt = x + dx, yt = y + dy;
          if (!(xt >= 0.0f && xt <= x_last && yt >= y_first && yt <= y_last)) continue;
          bool changed = false;
          sections.at(xt, yt, &changed);
          moved = changed || moved;
        }
      if (!moved) break;
    }
  }
}

// The sections' criteria refined as refine_largest refines one: their
// compass search from every position changed in this loading, then, at
// the lead of each position it reached, each lateral position where a
// wheel stands over a lateral point, and a compass search from the
// positions those changed.  A section's actions peak under shallow fill
// with a wheel over a lateral point as the span's criteria do, the peaks
// across a narrow unit closer than the compass's first move across (W80
// on a unit 2.5 m long under 0.5 m of fill: a section's shear 1.5 %
// under its highest peak; on a unit 1.8 m long under the least fill
// 1.3 %).  A lateral position `idle(lead, across, -1, 0)` shows can change
// nothing is passed over.
template <typename Idle>
void refine_sections(SectionCells& sections, float inc, Idle idle) {
  sections_compass(sections, inc);
  std::vector<float> leads;
  for (const auto& at : sections.positions())
    if (std::find(leads.begin(), leads.end(), at[0]) == leads.end()) leads.push_back(at[0]);
  if (leads.empty()) return;
  const float y_first = -getpre.wheel_set_width, y_last = vesrel.unit_length;
  const std::vector<float> laterals = wheel_over_point_laterals();
  sections.begin_changes();
  bool changed = false;
  for (const float lead : leads)
    for (const float across : laterals) {
      if (!(across >= y_first && across <= y_last) || idle(lead, across, -1, 0.0f)) continue;
      bool now = false;
      sections.at(lead, across, &now);
      changed = now || changed;
    }
  if (changed) sections_compass(sections, inc);
}

// The loading's other peaks of each section criterion climbed as
// refine_largest climbs one, each try a position worked once a loading
// (SectionCells::at) and offered to every criterion.  Two peaks of a
// criterion may stand a couple of steps apart, the one under the better
// step the lower: T44 on a unit 1.0 m long under the least fill its cells
// take, the sagging moment at a section 0.1 m from the support was climbed
// from its best step to 0.5375 where its peak beside it reaches 0.6564.
// A runner's lateral try that `idle(x, y, k, best)` shows can change
// nothing is passed over.
template <typename Idle>
void climb_runners(SectionCells& sections, float inc, const std::vector<float>& stepped, Idle idle) {
  std::vector<std::array<float, 2>> climbed = sections.primary_starts();
  for (const SectionCells::Start& start : sections.runner_starts(stepped)) {
    // A start within a step of one climbed already (along, or across at
    // the steps' spacing) is left: the climbs from neighbouring steps
    // cover the same ground.
    const auto near = [&](const std::array<float, 2>& c) {
      return std::fabs(c[0] - start.x) <= 1.01f * inc && std::fabs(c[1] - start.y) <= 2.01f * inc;
    };
    if (std::any_of(climbed.begin(), climbed.end(), near)) continue;
    climbed.push_back({start.x, start.y});
    const std::size_t k = static_cast<std::size_t>(start.k);
    const auto at = [&](float x, float y, float) { return sections.at(x, y)[k]; };
    float best = start.value;
    const auto first_at = [&](float x, float y, float now) {
      return idle(x, y, start.k, now) ? now : sections.at(x, y)[k];
    };
    refine_largest(start.x, start.y, best, inc, at, first_at);
  }
}

}  // namespace

SectionCells::SectionCells() {
  const auto& g = getpre;
  count_ = search_criteria_count();
  intensity_scale_ = vesrel.unit_length;
  if (!(g.slab_span > 0.0f && std::isfinite(g.slab_span) && std::isfinite(intensity_scale_) && intensity_scale_ > 0.0f))
    count_ = 0;
}

namespace {
// Shear (of either sign) or moment.
std::size_t kind_of(int k) { return shear_criterion(k % section_criteria) ? 0 : 1; }
}  // namespace

float SectionCells::threshold(int k) const {
  const std::size_t u = static_cast<std::size_t>(k);
  const float floor = kFloor * largest_[kind_of(k)];
  return found_[u] ? std::max(value_[u], floor) : floor;
}

bool SectionCells::offer(float x, float y) {
  std::array<float, kMost> v{};
  return take(x, y, v);
}

bool SectionCells::take(float x, float y, std::array<float, kMost>& v) {
  if (count_ == 0) return false;
  std::array<float, 50> w{};
  for (int i = 1; i <= 50; ++i) w[static_cast<std::size_t>(i - 1)] = getpre.cell_load(i) * intensity_scale_;
  section_actions_cells(w.data(), 0.02f * getpre.slab_span, v.data());
  for (int k = 0; k < count_; ++k)
    if (std::isfinite(v[static_cast<std::size_t>(k)]))
      largest_[kind_of(k)] = std::max(largest_[kind_of(k)], v[static_cast<std::size_t>(k)]);
  bool changed = false;
  for (int k = 0; k < count_; ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (!(v[u] > 0.0f && std::isfinite(v[u]) && v[u] > threshold(k))) continue;
    value_[u] = v[u];
    x_[u] = x;
    y_[u] = y;
    found_[u] = true;
    changed_[u] = true;
    for (int i = 1; i <= 50; ++i) cells_[u][static_cast<std::size_t>(i - 1)] = getpre.cell_load(i);
    changed = true;
  }
  return changed;
}

void SectionCells::begin_changes() { changed_.fill(false); }

void SectionCells::begin_loading() {
  peak_count_.fill(0);
  worked_.clear();
  worked_values_.clear();
}

bool SectionCells::offer_step(float x, float y, float inc) {
  if (count_ == 0) return false;
  // What a step must exceed before it changes anything.
  std::array<float, kMost> cut{};
  for (int k = 0; k < count_; ++k) cut[static_cast<std::size_t>(k)] = step_threshold(k);
  std::array<float, kMost> v{};
  const bool changed = take(x, y, v);
  for (int k = 0; k < count_; ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (!(v[u] > 0.0f && std::isfinite(v[u]) && v[u] > cut[u])) continue;
    Peak* const kept = peaks_[u].data();
    int& n = peak_count_[u];
    Peak* same = nullptr;
    for (int j = 0; j < n && !same; ++j)
      if (std::fabs(kept[j].x - x) < 1.5f * inc && std::fabs(kept[j].y - y) < 3.0f * inc) same = &kept[j];
    if (same) {
      if (v[u] > same->value) *same = {v[u], x, y};
    } else if (n < kPeaks) {
      kept[n++] = {v[u], x, y};
    } else {
      Peak* least = std::min_element(kept, kept + n, [](const Peak& l, const Peak& r) { return l.value < r.value; });
      if (v[u] > least->value) *least = {v[u], x, y};
    }
  }
  return changed;
}

void SectionCells::end_steps() {
  stepped_changed_ = changed_;
  stepped_x_ = x_;
  stepped_y_ = y_;
}

std::vector<SectionCells::Start> SectionCells::runner_starts(const std::vector<float>& stepped) const {
  std::vector<Start> out;
  for (int k = 0; k < count_ && static_cast<std::size_t>(k) < stepped.size(); ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    for (int j = 0; j < peak_count_[u]; ++j) {
      const Peak& p = peaks_[u][static_cast<std::size_t>(j)];
      if (!(p.value >= kPeakShare * stepped[u])) continue;
      if (stepped_changed_[u] && p.x == stepped_x_[u] && p.y == stepped_y_[u]) continue;
      out.push_back({k, p.value, p.x, p.y});
    }
  }
  return out;
}

std::vector<std::array<float, 2>> SectionCells::primary_starts() const {
  std::vector<std::array<float, 2>> out;
  for (int k = 0; k < count_; ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (stepped_changed_[u]) out.push_back({stepped_x_[u], stepped_y_[u]});
  }
  return out;
}

const float* SectionCells::at(float x, float y, bool* changed) {
  const std::uint64_t key =
      (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) << 32) | std::bit_cast<std::uint32_t>(y);
  const std::size_t n = static_cast<std::size_t>(count_);
  if (const auto hit = worked_.find(key); hit != worked_.end()) {
    if (changed) *changed = false;
    return worked_values_.data() + hit->second * n;
  }
  const CellGrid grid = cell_grid();
  getceb(y, x, grid.c, grid.x0, grid.dy, grid.y0);
  std::array<float, kMost> v{};
  const bool now = take(x, y, v);
  if (changed) *changed = now;
  const std::size_t index = worked_.size();
  worked_.emplace(key, index);
  worked_values_.insert(worked_values_.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  return worked_values_.data() + index * n;
}

std::vector<std::array<float, 2>> SectionCells::positions() const {
  std::vector<std::array<float, 2>> out;
  for (int k = 0; k < count_; ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (!changed_[u] || value_[u] < kFloor * largest_[kind_of(k)]) continue;
    const std::array<float, 2> at{x_[u], y_[u]};
    if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
  }
  return out;
}

void SectionCells::store() const {
  const float c = 0.02f * getpre.slab_span;
  const auto values_of = [&](int p) {
    SectionValues v{};
    section_actions_cells(getpre.critical_position(p).data(), c, v.data());
    return v;
  };
  std::vector<SectionValues> written;
  if (count_ > 0)
    for (int p = 1; p <= 3; ++p) written.push_back(values_of(p));
  store_section_positions(
      count_, std::move(written),
      [&](int k) {
        const std::size_t u = static_cast<std::size_t>(k);
        return found_[u] && value_[u] >= kFloor * largest_[kind_of(k)] ? value_[u] : 0.0f;
      },
      // As bsqput stores the cells of positions 1 to 3.
      [&](int p, int k) {
        for (int i = 1; i <= 50; ++i)
          getpre.critical_position(p)(i) = cells_[static_cast<std::size_t>(k)][static_cast<std::size_t>(i - 1)] * intensity_scale_;
      },
      [&](int p, int) { return values_of(p); });
}

void complod(Deck& deck, int member, float intensity, float start, float end, CardBuffer& buffer, bool flush) {
  if (flush) {
    if (buffer.filled) write_buffer(deck, buffer);
    buffer = CardBuffer{};
    return;
  }
  if (buffer.filled && member == buffer.member && intensity == buffer.intensity) {
    if (std::fabs(start - buffer.end) <= kTouch) {
      buffer.end = end;
      return;
    }
    if (std::fabs(end - buffer.start) <= kTouch) {
      buffer.start = start;
      return;
    }
  }
  if (buffer.filled) write_buffer(deck, buffer);
  buffer = CardBuffer{member, intensity, start, end, true};
}

void getceb(float Y, float X, float c, float x0, float dy, float y0) {
  CellMemo& memo = cell_memo();
  const CellMemo::Position key = memo.inputs(Y, X, c, x0, dy, y0);
  std::array<float, 50> cells;
  if (const auto* known = memo.find(key)) {
    cells = *known;
  } else {
    const CellSums sums(Y, c, x0, dy, y0);
    sums.all(X, cells.data());
    memo.keep(key, cells);
  }
  for (int i = 1; i <= 50; ++i) getpre.cell_load(i) = cells[static_cast<std::size_t>(i - 1)];
}

void bsqput(int p) {
  for (int i = 1; i <= 50; ++i) getpre.critical_position(p)(i) = getpre.cell_load(i) * vesrel.unit_length;
}

void lodbsq() {
  CriterionBests best;
  SectionCells sections;
  lodbsq(best, sections);
  sections.store();
}

void lodbsq(CriterionBests& best, SectionCells& sections) {
  sections.begin_changes();
  sections.begin_loading();
  // Per criterion the best steps of this loading at distinct peaks: a step
  // within a step and a half (along and across) of a kept one is the same
  // peak and replaces it when larger.
  struct Peak {
    float value, x, y;
  };
  constexpr std::size_t kPeaks = 3;
  std::array<std::vector<Peak>, 3> peaks;
  const float inc = getpre.increment;
  const auto offer = [&](float x) {
    float v[3] = {0, 0, 0};
    cheres(v[0], v[1], v[2]);
    const int changed = best.offer(v[0], v[1], v[2], x);
    for (int p = 1; p <= 3; ++p)
      if (changed & (1 << (p - 1))) bsqput(p);
    return std::array<float, 3>{v[0], v[1], v[2]};
  };
  const auto keep = [&](float x, float y, const std::array<float, 3>& v) {
    for (std::size_t p = 0; p < 3; ++p) {
      auto& kept = peaks[p];
      auto same = std::find_if(kept.begin(), kept.end(), [&](const Peak& k) {
        return std::fabs(k.x - x) < 1.5f * inc && std::fabs(k.y - y) < 3.0f * inc;
      });
      if (same != kept.end()) {
        if (v[p] > same->value) *same = {v[p], x, y};
      } else if (kept.size() < kPeaks) {
        kept.push_back({v[p], x, y});
      } else {
        auto least = std::min_element(kept.begin(), kept.end(), [](const Peak& l, const Peak& r) { return l.value < r.value; });
        if (v[p] > least->value) *least = {v[p], x, y};
      }
    }
  };
  // A step changes nothing the search keeps when no criterion there can
  // exceed the least of its kept peaks (nor so its best) and the step is
  // no kept peak's: every list of peaks full, the step far from each kept
  // one, and each criterion's bound at most its least kept value.  The
  // criteria are sums over the cells of each cell's load times its unit
  // parts (cheres), so the cells' bounds (by block or by cell) times the
  // summed parts bound them.  Such a step is passed over: the search keeps
  // exactly what it keeps when it visits the step.
  std::optional<BlockBound> bound;
  std::unique_ptr<SectionParts> section_parts;
  if (sections.count() > 0) section_parts = std::make_unique<SectionParts>();
  struct BlockParts {
    double m1 = 0, m2 = 0, q1 = 0, q2 = 0;
    std::array<double, 49> moment{};
  };
  std::array<BlockParts, BlockBound::kBlocks> parts{};
  std::array<BlockParts, 50> cell_parts{};
  float bound_x = std::numeric_limits<float>::quiet_NaN();
  // Whether at (x, y), by the bounds, each span criterion p stays at most
  // span_limit(p) (when `span` asks it), no section's criterion j can pass
  // threshold_of(j), and criterion k (of the sections, when k >= 0) stays
  // at most `above`.
  const auto bounded = [&](float x, float y, bool span, const auto& span_limit, const auto& threshold_of, int k = -1,
                           double above = 0.0) {
    if (!bound) {
      bound.emplace(cell_grid());
      for (int i = 1; i <= 50; ++i) {
        float m1 = 0, m2 = 0, q1 = 0, q2 = 0;
        std::array<float, 49> moment{};
        cell_unit_parts(i, getpre.slab_span, m1, m2, q1, q2, moment);
        BlockParts& one = cell_parts[static_cast<std::size_t>(i - 1)];
        one.m1 = std::fabs(m1);
        one.m2 = std::fabs(m2);
        one.q1 = std::fabs(q1);
        one.q2 = std::fabs(q2);
        for (std::size_t k = 0; k < 49; ++k) one.moment[k] = std::fabs(moment[k]);
        BlockParts& b = parts[static_cast<std::size_t>((i - 1) / 5)];
        b.m1 += std::fabs(m1);
        b.m2 += std::fabs(m2);
        b.q1 += std::fabs(q1);
        b.q2 += std::fabs(q2);
        for (std::size_t k = 0; k < 49; ++k) b.moment[k] += std::fabs(moment[k]);
      }
    }
    if (!bound->usable()) return false;
    if (!(x == bound_x)) {
      bound->lead(x);
      bound_x = x;
    }
    // Whether the span's criteria under bounds from above by block (or by
    // cell) stay at most their least kept peaks.
    const auto span_within = [&]<std::size_t N>(const std::array<double, N>& ub_blocks,
                                                const std::array<BlockParts, N>& by) {
      const auto at_most_least = [&](std::size_t p, double ub) { return ub <= span_limit(p); };
      // The end moments and shears first (four sums), the span's moments
      // only when those stay within.
      double m1 = 0, m2 = 0, q1 = 0, q2 = 0;
      for (std::size_t b = 0; b < N; ++b) {
        m1 += ub_blocks[b] * by[b].m1;
        m2 += ub_blocks[b] * by[b].m2;
        q1 += ub_blocks[b] * by[b].q1;
        q2 += ub_blocks[b] * by[b].q2;
      }
      if (!at_most_least(0, 1.01 * std::max(m1, m2)) || !at_most_least(2, 1.01 * std::max(q1, q2))) return false;
      std::array<double, 49> moment{};
      for (std::size_t b = 0; b < N; ++b)
        for (std::size_t k = 0; k < 49; ++k) moment[k] += ub_blocks[b] * by[b].moment[k];
      return at_most_least(1, 1.01 * *std::max_element(moment.begin(), moment.end()));
    };
    const float ul = vesrel.unit_length;
    // Whether no section's criterion can pass its threshold; a point of
    // the legs or base asks its cheaper bound first.
    const int slab_criteria = section_parts ? section_parts->sections * section_criteria : 0;
    // Every criterion first asks the bound of the largest pressure on every
    // cell, which is at least the others.
    const auto within = [&](double most_pressure, const auto& box_of, const auto& bound_of) {
      if (k >= 0 && !(bound_of(k) <= above)) return false;
      const double most_per_unit = 1.01 * (1.0 + 1.0e-9) * most_pressure * std::fabs(static_cast<double>(ul));
      for (int j = 0; j < sections.count(); ++j) {
        const double threshold = threshold_of(j);
        if (most_per_unit * section_parts->most_per_unit[static_cast<std::size_t>(j)] <= threshold) continue;
        if (j >= slab_criteria && box_of(j) <= threshold) continue;
        if (!(bound_of(j) <= threshold)) return false;
      }
      return true;
    };
    // The blocks' bounds first (cheapest), then the cells' (nearer).
    {
      std::array<double, BlockBound::kBlocks> most{}, least{};
      bound->level_blocks(y, most, least);
      const auto range =
          section_parts ? SectionParts::fixed_range(most, least, section_parts->fixed_block) : SectionParts::FixedRange{};
      if ((!span || span_within(most, parts)) &&
          within(*std::max_element(most.begin(), most.end()),
                 [&](int j) { return section_parts->frame_box(j, range, ul); },
                 [&](int j) { return section_parts->bound(j, most, least, section_parts->block, ul); }))
        return true;
    }
    {
      std::array<double, 50> most{}, least{};
      bound->level_cells(y, most, least);
      const auto range =
          section_parts ? SectionParts::fixed_range(most, least, section_parts->fixed_cell) : SectionParts::FixedRange{};
      if ((!span || span_within(most, cell_parts)) &&
          within(*std::max_element(most.begin(), most.end()),
                 [&](int j) { return section_parts->frame_box(j, range, ul); },
                 [&](int j) { return section_parts->bound(j, most, least, section_parts->cell, ul); }))
        return true;
    }
    // Bounds from the kernel's table wheel by wheel (a table reading a
    // term) pass over few of the positions the levels cannot, and cost a
    // good part of working the position: it is worked.
    return false;
  };
  const auto skip = [&](float x, float y) {
    if (best.first || full_position_sweep()) return false;
    for (const auto& kept : peaks) {
      if (kept.size() < kPeaks) return false;
      for (const Peak& k : kept)
        if (std::fabs(k.x - x) < 1.5f * inc && std::fabs(k.y - y) < 3.0f * inc) return false;
    }
    // Each criterion at most the least of its kept peaks, that one at most
    // its best.
    return bounded(
        x, y, true,
        [&](std::size_t p) {
          const auto least = std::min_element(peaks[p].begin(), peaks[p].end(),
                                              [](const Peak& l, const Peak& r) { return l.value < r.value; });
          return least->value <= best.value[p] ? static_cast<double>(least->value)
                                               : -std::numeric_limits<double>::infinity();
        },
        // A step may change a section's kept peaks past 95 % of its
        // threshold.
        [&](int j) { return static_cast<double>(sections.step_threshold(j)); });
  };
  boussinesq_positions(
      [&](float x, float y) {
        keep(x, y, offer(x));
        sections.offer_step(x, y, inc);
      },
      // A criterion changes only on a value strictly larger than its best
      // (a section's, than its threshold).
      [&] {
        if (best.first) return 0.0;
        const double least = std::min({best.value[0], best.value[1], best.value[2]});
        double cells = static_cast<double>(least) / FarBound::criteria_factor(getpre.slab_span);
        for (int k = 0; k < sections.count(); ++k)
          cells = std::min(cells, section_parts->cell_threshold(k, sections.step_threshold(k), vesrel.unit_length));
        return std::max(cells, 0.0);
      },
      skip);
  // The steps, 0.2 m along the span and twice that across the unit in the
  // shipped files, miss the peaks between them: under shallow fill a
  // wheel's pressure falls off within a step, and a criterion's best step
  // was found up to 2.5 % short of the peak.  Each kept peak within 5 % of
  // its criterion's best is refined from its step (refine_peak).  The cell
  // loads the search leaves are kept.
  sections.end_steps();
  if (!(inc > 0.0f && std::isfinite(inc))) return;
  std::vector<float> sections_stepped(static_cast<std::size_t>(sections.count()));
  for (int k = 0; k < sections.count(); ++k) sections_stepped[static_cast<std::size_t>(k)] = sections.threshold(k);
  // Against the steps' bests: a criterion refined first can raise
  // another's best past its own kept peaks' share, and the peak that would
  // have climbed highest was left unrefined.
  const auto cells = getpre.cell_load;
  float stepped[3];
  std::copy_n(best.value, 3, stepped);
  // The positions the criteria's refinements have worked, with the span's
  // criteria there.  The criteria's compass searches meet the same
  // positions again (each from its start, the criteria of one peak from
  // the same step; a move and the step back); offered again, a position's
  // cells are the same and change nothing (the bests and the sections'
  // criteria move only on a strictly larger value), so a repeat takes its
  // criterion from here.  Not under the full sweep, which the tests hold
  // this search against.
  const bool remember = !full_position_sweep();
  // After the steps a section's criterion changes only past its threshold
  // (its kept peaks are the steps').
  const auto threshold = [&](int j) { return static_cast<double>(sections.threshold(j)); };
  std::unordered_map<std::uint64_t, std::array<float, 3>> worked;
  const auto position_key = [](float x, float y) {
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) << 32 | std::bit_cast<std::uint32_t>(y);
  };
  for (std::size_t p = 0; p < 3; ++p)
    for (const Peak& start : peaks[p])
      if (start.value >= 0.95f * stepped[p])
        refine_peak(
            start.x, start.y, start.value, inc,
            [&](float x, float y) {
              sections.offer(x, y);
              const std::array<float, 3> v = offer(x);
              if (remember) worked.emplace(position_key(x, y), v);
              return v[p];
            },
            [&](float x, float y, float now, bool lateral) -> std::optional<float> {
              if (!remember) return std::nullopt;
              const auto at = worked.find(position_key(x, y));
              if (at != worked.end()) return at->second[p];
              // A lateral position's first, mostly far under the peak,
              // its row of the bounds one of a few: passed over when no
              // criterion there can exceed its best (this one, `now`) nor
              // any section's its threshold.
              if (lateral && !best.first &&
                  bounded(
                      x, y, true,
                      [&](std::size_t q) {
                        return static_cast<double>(q == p ? std::min(now, best.value[q]) : best.value[q]);
                      },
                      threshold))
                return now;
              return std::nullopt;
            });
  // A lateral try (the joint search's, k -1, or a runner's of criterion k)
  // at which bounds of the cell pressures, by block then by cell, show
  // that no criterion can pass its threshold and criterion k cannot pass
  // `above` (where the runner's climb would start again) changes nothing:
  // it is passed over, so the plain search and this give the same bit for
  // bit.
  const auto idle = [&](float x, float y, int k, float above) {
    if (!section_parts || full_position_sweep()) return false;
    return bounded(
        x, y, false, [](std::size_t) { return 0.0; }, threshold, k, static_cast<double>(above));
  };
  refine_sections(sections, inc, idle);
  climb_runners(sections, inc, sections_stepped, idle);
  getpre.cell_load = cells;
}

namespace {

// What a profile search reads, bit for bit: the vehicle as read and
// factored, the fill, the grid and the kernel in use.
std::vector<std::uint32_t> profile_search_inputs() {
  const auto& g = getpre;
  std::vector<std::uint32_t> key;
  const auto put = [&](float v) { key.push_back(std::bit_cast<std::uint32_t>(v)); };
  key.push_back(static_cast<std::uint32_t>(g.axle_count));
  key.push_back(static_cast<std::uint32_t>(g.wheel_count));
  key.push_back(vesint.serviceability == 1 || vesint.design_standard == 1 ? 1u : 0u);
  key.push_back(full_position_sweep() ? 1u : 0u);
  for (const float v : {g.fill_depth, g.wheel_factor, g.increment, g.wheel_set_width, g.slab_span, vesrel.unit_length})
    put(v);
  for (int j = 1; j <= std::clamp(g.axle_count, 0, 50); ++j) {
    put(g.axle_spacing(j));
    for (int w = 1; w <= std::clamp(g.wheel_count, 0, 20); ++w) {
      put(g.wheel_offset(w, j));
      put(g.wheel_load(w, j));
    }
  }
  return key;
}

// A profile search's outcome: the largest pressure and the cell loads it
// leaves.
struct ProfileSearchResult {
  float largest = 0.0f;
  Array1<float, 50> cells;
};

// The searches already made.  The traffic profiles search the same vehicle
// at the same levels more than once in a road (a file that is also a
// sibling of another, the profiles formed again for the deck), and a
// search with inputs equal bit for bit gives the same result.
std::vector<std::pair<std::vector<std::uint32_t>, ProfileSearchResult>>& profile_searches() {
  static std::vector<std::pair<std::vector<std::uint32_t>, ProfileSearchResult>> made;
  return made;
}

void profile_search(float& largest);

}  // namespace

void forget_profile_searches() {
  profile_searches().clear();
  cell_memo().forget();
  power_memo().forget();
}

void profilelodbsq(float& largest) {
  auto key = profile_search_inputs();
  auto& made = profile_searches();
  const auto hit = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == key; });
  if (hit != made.end()) {
    // The searched state as the search leaves it: axle and wheel offsets
    // cumulative, the fill squared, the cell loads of its last position.
    auto& g = getpre;
    g.vehicle_length = cumulate_axle_offsets();
    for (int j = 1; j <= g.axle_count; ++j)
      for (int w = 2; w <= g.wheel_count; ++w) g.wheel_offset(w, j) += g.wheel_offset(w - 1, j);
    g.fill_square = g.fill_depth * g.fill_depth;
    g.cell_load = hit->second.cells;
    largest = hit->second.largest;
    return;
  }
  profile_search(largest);
  constexpr std::size_t kKept = 1024;
  if (made.size() >= kKept) made.erase(made.begin());
  made.push_back({std::move(key), {largest, getpre.cell_load}});
}

namespace {

// The largest of the cell pressures getceb leaves.
float most_cell() {
  float m = 0.0f;
  for (int i = 1; i <= 50; ++i) m = std::max(m, getpre.cell_load(i));
  return m;
}

// Upper bounds of the cell pressures getceb gives, from a whole lead row
// down to one cell, for the profile search (the vehicle's offsets made
// cumulative).  A cell's pressure is 0.2 times the sum over the five
// lateral points, the axles and the wheels of P C t^-e, t = r^2 / H^2 =
// 1 + (along^2 + across^2) / H^2 (C the kernel's constant over H^2e); a
// bound takes each wheel at its least t over what it covers (the cells
// of a block, the lateral points) and t^-e from the table's chord above
// it, worked in double from the very floats getceb starts from.
//
// What getceb's floats can add to that real value is bounded by
// `factor_`, from the search's own magnitudes (u = 2^-24): the along
// distance xi - X + s is formed with an error of at most 2.01 u A (A the
// sum of the three's largest magnitudes over the search), the across one
// likewise with B, and as 2 |d| / (d^2 + H^2) <= 1 / H, r^2 comes out
// within rho = 2.01 u (A + B) / H + that squared + 6 u of its real
// value (five roundings, the two squares, the fill squared and two sums,
// taken as six with their products with the distances' errors, rho being
// kept under 1e-3); the kernel, r^-2e in r^2 within rho, is then at most
// (1 - rho)^-e high; the constants, powers, products and the quotient of
// a term round at most 20 times (pow taken at two units in the last
// place); the n terms summed in float at most n - 1 times and the 0.2
// once; one more for the roundings in divisors (1 / (1 - u) over 1 + u).
// Terms are non-negative, so every rounding is relative to the true
// partial sums.  factor_ = (1 - rho)^-e (1 + u)^(n + 21) (1 + n 2^-40),
// the last for the bound's own double arithmetic (some units of 2^-53 a
// term); 1e-30 added for floats under the normal range (each operation
// there off by at most 2^-150).  M1600 in four lanes under 1.6 m of fill:
// factor_ 1.00005.  Unusable (every bound infinite) where rho or the factor
// would not be small, or a float of getceb could overflow.
class CellBound {
 public:
  static constexpr int kBlocks = 10;
  // Levels s_r = 2^(r / 16), each octave's the first's scaled: 2^(1/16)
  // apart (4.4 %), up to 2^6 (past it, K(1 + a) is under 1e-6).
  static constexpr int kLevels = 96;
  static constexpr double kFar = 3.0;

  CellBound(const CellGrid& grid, float x_reach, float y_reach)
      : boussinesq_(vesint.serviceability == 1 || vesint.design_standard == 1),
        table_(boussinesq_ ? power_table(2.5) : power_law_table()) {
    const auto& g = getpre;
    na_ = g.axle_count;
    nt_ = g.wheel_count;
    const float Hf = g.fill_depth;
    const double H = Hf;
    usable_ = std::isfinite(H) && H > 0.0 && na_ >= 1 && na_ <= 50 && nt_ >= 1 && nt_ <= 20 &&
              std::isfinite(x_reach) && std::isfinite(y_reach);
    if (!usable_) return;
    e_ = boussinesq_ ? 2.5 : static_cast<double>(3.3355f);
    inv_h2_ = 1.0 / (H * H);
    // P C t^-e = P (numerator) / (6.28318f r^2e), r^2 = H^2 t.
    const double numerator = boussinesq_ ? 3.0 * H * H * H : static_cast<double>(4.671f) * std::pow(H, static_cast<double>(4.671f));
    coef_ = static_cast<double>(0.2f) * numerator / (static_cast<double>(6.28318f) * std::pow(H * H, e_));
    double largest_x = 0.0, largest_y = 0.0, largest_s = 0.0, largest_o = 0.0, largest_p = 0.0;
    for (int i = 0; i < 50; ++i) {
      x_[static_cast<std::size_t>(i)] = grid.x0 + static_cast<float>(i) * grid.c;
      largest_x = std::max(largest_x, std::fabs(static_cast<double>(x_[static_cast<std::size_t>(i)])));
    }
    for (int k = 0; k < 5; ++k) {
      y_[static_cast<std::size_t>(k)] = grid.y0 + static_cast<float>(k) * grid.dy;
      largest_y = std::max(largest_y, std::fabs(static_cast<double>(y_[static_cast<std::size_t>(k)])));
    }
    load_.resize(static_cast<std::size_t>(na_ * nt_));
    offset_.resize(load_.size());
    axle_load_.assign(static_cast<std::size_t>(na_), 0.0);
    spacing_.resize(static_cast<std::size_t>(na_));
    for (int j = 1; j <= na_; ++j) {
      spacing_[static_cast<std::size_t>(j - 1)] = g.axle_spacing(j);
      largest_s = std::max(largest_s, std::fabs(static_cast<double>(g.axle_spacing(j))));
      for (int w = 1; w <= nt_; ++w) {
        // The factored load as getceb rounds it.
        const float P = g.wheel_load(w, j) * g.wheel_factor;
        const std::size_t at = static_cast<std::size_t>((j - 1) * nt_ + w - 1);
        load_[at] = P;
        offset_[at] = g.wheel_offset(w, j);
        axle_load_[static_cast<std::size_t>(j - 1)] += P;
        largest_o = std::max(largest_o, std::fabs(static_cast<double>(g.wheel_offset(w, j))));
        largest_p = std::max(largest_p, static_cast<double>(P));
        usable_ = usable_ && std::isfinite(P) && P >= 0.0f && std::isfinite(g.wheel_offset(w, j));
      }
      usable_ = usable_ && std::isfinite(g.axle_spacing(j));
    }
    const double u = 0x1p-24;
    const double A = largest_x + std::fabs(static_cast<double>(x_reach)) + largest_s;
    const double B = largest_y + std::fabs(static_cast<double>(y_reach)) + largest_o;
    const double q = 2.01 * u * (A + B) / H;
    const double rho = q + q * q + 6.0 * u;
    const double n = 5.0 * na_ * nt_;
    factor_ = std::pow(1.0 - rho, -e_) * std::pow(1.0 + u, n + 21.0) * (1.0 + n * 0x1p-40);
    // getceb's numerator and its powers of H stay well inside the floats.
    const double h = std::max(H, 1.0);
    usable_ = usable_ && rho < 1.0e-3 && std::isfinite(factor_) && factor_ < 1.01 && std::isfinite(coef_) &&
              coef_ > 0.0 && largest_p * 5.0 * h * h * h * h * h < 1.0e30 && H >= 1.0e-3;
    block_.resize(static_cast<std::size_t>(na_ * kBlocks));
    along_.resize(static_cast<std::size_t>(na_ * 50));
    across_.resize(static_cast<std::size_t>(5 * na_ * nt_));
    nearest_.resize(static_cast<std::size_t>(na_ * nt_));
  }
  bool usable() const { return usable_; }

  // The lead position X the bounds are for: each axle's t - 1 along the
  // span to each cell and its least over each block of five cells.  A
  // function of X alone (the vehicle, the grid and the lateral table
  // staying the same), kept while X stays the same bit for bit: the
  // refinement asks a lead for several lateral positions in turn.
  void lead(float X) {
    if (!usable_) return;
    if (lead_made_ && std::bit_cast<std::uint32_t>(X) == std::bit_cast<std::uint32_t>(lead_x_)) return;
    lead_made_ = true;
    lead_x_ = X;
    cell_made_.fill(false);
    for (int j = 0; j < na_; ++j) {
      const double p = static_cast<double>(X) - spacing_[static_cast<std::size_t>(j)];
      for (int i = 0; i < 50; ++i) {
        const double d = x_[static_cast<std::size_t>(i)] - p;
        along_[static_cast<std::size_t>(j * 50 + i)] = d * d * inv_h2_;
      }
      for (int b = 0; b < kBlocks; ++b) {
        const double* a = &along_[static_cast<std::size_t>(j * 50 + b * 5)];
        block_[static_cast<std::size_t>(j * kBlocks + b)] = std::min({a[0], a[1], a[2], a[3], a[4]});
      }
    }
    if (steps_ == 0) return;
    std::size_t done = 0;
#if defined(VK_CELLS_AVX2)
    if (chords_avx512())
      done = static_cast<std::size_t>(factors_levels_avx512(table_, first_.data(), octave_.data(), kLevels, block_.data(), 1,
                                                            static_cast<int>(block_.size()), block_factor_.data(),
                                                            block_level_.data()));
#endif
    for (std::size_t at = done; at < block_.size(); ++at) {
      const double s = 1.0 + block_[at];
      block_factor_[at] = table_.chord_above(s);
      block_level_[at] = level_of(s);
    }
  }

  // Per lateral step m (0 to the count less 1, at lateral position Y[m]),
  // each axle's wheels summed over the five lateral points with the
  // across t - 1 shrunk by each level s_r: sum P (t_r)^-e, t_r = 1 + l /
  // s_r, and the largest over the steps.  With an axle's least along
  // t - 1 over a block, a, at most s_r - 1, (1 + a) (1 + l / s_r) = 1 + a
  // + l (1 + a) / s_r is at most 1 + a + l, so that t^-e at any cell of
  // the block is at most (1 + a)^-e times (t_r)^-e: the block's bound is
  // the sum over the axles of the two factors' product.  The last level
  // past the table takes no lateral distance (t_r = 1).  Not made (the
  // steps bounded by nearest lateral points instead) where the table
  // would cost more than it saves.
  void steps_lateral(const std::vector<float>& Y) {
    if (!usable_) return;
    const std::size_t n = load_.size(), nt = static_cast<std::size_t>(nt_);
    // Axles whose wheels stand alike across (the same offsets) share the
    // wheels' sums over the lateral points.
    std::vector<int> like(static_cast<std::size_t>(na_));
    int kinds = 0;
    for (int j = 0; j < na_; ++j) {
      like[static_cast<std::size_t>(j)] = j;
      for (int e = 0; e < j; ++e)
        if (like[static_cast<std::size_t>(e)] == e &&
            std::equal(offset_.begin() + e * nt_, offset_.begin() + (e + 1) * nt_, offset_.begin() + j * nt_)) {
          like[static_cast<std::size_t>(j)] = e;
          break;
        }
      if (like[static_cast<std::size_t>(j)] == j) ++kinds;
    }
    const double cost = static_cast<double>(Y.size()) * (static_cast<double>(kinds) * nt * 5.0 + static_cast<double>(n)) * kLevels;
    if (Y.empty() || cost > 4.0e6) return;
    steps_ = static_cast<int>(Y.size());
    for (int q = 0; q < 16; ++q) octave_[static_cast<std::size_t>(q)] = std::exp2(q / 16.0);
    octave_[16] = 2.0;
    for (int r = 0; r < kLevels; ++r) {
      level_[static_cast<std::size_t>(r)] = std::ldexp(octave_[static_cast<std::size_t>(r % 16)], r / 16);
      inv_level_[static_cast<std::size_t>(r)] = 1.0 / level_[static_cast<std::size_t>(r)];
    }
    for (int t = 0; t < 256; ++t) {
      int q = 0;
      while (octave_[static_cast<std::size_t>(q)] < 1.0 + t / 256.0) ++q;
      first_[static_cast<std::size_t>(t)] = q;
    }
    spread_.assign(Y.size() * static_cast<std::size_t>(na_) * (kLevels + 1), 0.0);
    spread_most_.assign(static_cast<std::size_t>(na_) * (kLevels + 1), 0.0);
    block_factor_.assign(block_.size(), 0.0);
    block_level_.assign(block_.size(), 0);
    lead_made_ = false;
    like_ = std::move(like);
    // Axles alike across that carry the same wheel loads have the same
    // row, bit for bit (the same sums of the same terms): made once.
    same_row_.assign(static_cast<std::size_t>(na_), 0);
    for (int j = 0; j < na_; ++j) {
      same_row_[static_cast<std::size_t>(j)] = j;
      for (int e = 0; e < j; ++e)
        if (same_row_[static_cast<std::size_t>(e)] == e && like_[static_cast<std::size_t>(e)] == like_[static_cast<std::size_t>(j)] &&
            std::equal(load_.begin() + e * nt_, load_.begin() + (e + 1) * nt_, load_.begin() + j * nt_,
                       [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); })) {
          same_row_[static_cast<std::size_t>(j)] = e;
          break;
        }
    }
    wheel_.assign(static_cast<std::size_t>(na_) * nt * kLevels, 0.0);
    step_of_.clear();
    for (std::size_t m = 0; m < Y.size(); ++m) {
      double* out = &spread_[m * static_cast<std::size_t>(na_) * (kLevels + 1)];
      spread_row(Y[m], out);
      for (std::size_t at = 0; at < spread_most_.size(); ++at) spread_most_[at] = std::max(spread_most_[at], out[at]);
      step_of_.emplace(std::bit_cast<std::uint32_t>(Y[m]), static_cast<int>(m));
    }
  }

  // One lateral position's row of the table (na (kLevels + 1) values into
  // out); leaves lateral(Y) made.
  void spread_row(float Y, double* out) {
    const std::size_t nt = static_cast<std::size_t>(nt_);
    lateral(Y);
    // Per wheel of each kind of axle and level: the sum over the lateral
    // points of (t_r)^-e.
    for (int j = 0; j < na_; ++j) {
      if (like_[static_cast<std::size_t>(j)] != j) continue;
      for (std::size_t w = 0; w < nt; ++w) {
        const double* l = &across_[(static_cast<std::size_t>(j) * nt + w) * 5];
        double* out = &wheel_[(static_cast<std::size_t>(j) * nt + w) * kLevels];
        int r = 0;
#if defined(VK_CELLS_AVX2)
        if (chords_avx512()) r = chords_avx512(table_, l, inv_level_.data(), kLevels, out);
#endif
        for (; r < kLevels; ++r) {
          const double inv = inv_level_[static_cast<std::size_t>(r)];
          double sum = 0.0;
          for (int k = 0; k < 5; ++k) sum += table_.chord_above(1.0 + l[k] * inv);
          out[r] = sum;
        }
      }
    }
    // Each level's sum over the wheels in the wheels' order, all levels
    // side by side.
    for (int j = 0; j < na_; ++j) {
      double* row = out + static_cast<std::size_t>(j) * (kLevels + 1);
      const int same = same_row_[static_cast<std::size_t>(j)];
      if (same != j) {
        const double* made = out + static_cast<std::size_t>(same) * (kLevels + 1);
        std::copy(made, made + kLevels + 1, row);
        continue;
      }
      const float* P = &load_[static_cast<std::size_t>(j * nt_)];
      const double* f = &wheel_[static_cast<std::size_t>(like_[static_cast<std::size_t>(j)]) * nt * kLevels];
      std::fill(row, row + kLevels, 0.0);
      for (std::size_t w = 0; w < nt; ++w) {
        if (P[w] == 0.0f) continue;
        const double p = P[w];
        const double* fw = f + w * kLevels;
        for (int r = 0; r < kLevels; ++r) row[r] += p * fw[r];
      }
      row[kLevels] = 5.0 * axle_load_[static_cast<std::size_t>(j)];
    }
  }
  // The row of lateral step m (from 0) of steps_lateral.
  const double* step_row(int m) const { return &spread_[static_cast<std::size_t>(m) * static_cast<std::size_t>(na_) * (kLevels + 1)]; }
  // A row for any lateral position Y (lateral(Y) made each time): a
  // step's own row, or one made once for each Y asked (the refinement
  // comes back to its lateral positions as it moves along the span); a
  // row is a function of Y alone, bit for bit, the vehicle staying the
  // same throughout the search.
  const double* row_at(float Y) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(Y);
    if (const auto step = step_of_.find(key); step != step_of_.end()) {
      lateral(Y);
      return step_row(step->second);
    }
    if (const auto made = rows_at_.find(key); made != rows_at_.end()) {
      lateral(Y);
      return made->second.data();
    }
    if (rows_at_.size() >= kMostRows) rows_at_.clear();
    std::vector<double>& row = rows_at_[key];
    row.resize(static_cast<std::size_t>(na_) * (kLevels + 1));
    spread_row(Y, row.data());
    return row.data();
  }
  bool has_steps_lateral() const { return steps_ > 0; }

  // The first level at or above s >= 1 (kLevels past the last): s = 2^E
  // m, level 16 E + q the first with 2^(q / 16) >= m; q at least the first
  // at or above m's first eight bits' value, and at most two further.
  int level_of(double s) const {
    if (!(s >= 1.0)) return 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    const std::uint64_t E = (bits >> 52) - 1023;
    if (E >= kLevels / 16) return kLevels;
    const double m = std::bit_cast<double>((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    int q = first_[static_cast<std::size_t>((bits >> 44) & 0xff)];
    while (octave_[static_cast<std::size_t>(q)] < m) ++q;
    return std::min(static_cast<int>(E) * 16 + q, kLevels);
  }

  // Each axle's along factor and level by cell at the current lead, for
  // coarse_cell and cell_step: made for a cell when first asked (and
  // forgotten when the lead changes).
  void lead_cells() {
    if (steps_ == 0) return;
    cell_factor_.resize(along_.size());
    cell_level_.resize(along_.size());
  }
  void make_cell(int i) {
    if (cell_made_[static_cast<std::size_t>(i - 1)]) return;
    int done = 0;
#if defined(VK_CELLS_AVX2)
    if (chords_avx512())
      done = factors_levels_avx512(table_, first_.data(), octave_.data(), kLevels, &along_[static_cast<std::size_t>(i - 1)], 50,
                                   na_, &cell_factor_[static_cast<std::size_t>(i - 1)], &cell_level_[static_cast<std::size_t>(i - 1)]);
#endif
    for (int j = done; j < na_; ++j) {
      const std::size_t at = static_cast<std::size_t>(j * 50 + i - 1);
      const double s = 1.0 + along_[at];
      cell_factor_[at] = table_.chord_above(s);
      cell_level_[at] = level_of(s);
    }
    cell_made_[static_cast<std::size_t>(i - 1)] = true;
  }
  // At least cell i's pressure (1 to 50) at the lateral position of
  // `spread` (a row of the table) and the current lead (lead_cells made),
  // as coarse_step bounds a block's.
  double coarse_cell(const double* spread, int i) {
    make_cell(i);
    double sum = 0.0;
    for (int j = 0; j < na_; ++j) {
      const std::size_t at = static_cast<std::size_t>(j * 50 + i - 1);
      sum += cell_factor_[at] * spread[static_cast<std::size_t>(j) * (kLevels + 1) + static_cast<std::size_t>(cell_level_[at])];
    }
    return scaled(sum);
  }

  // Per block, at least its cells' pressures at lateral step m (of
  // steps_lateral) and the current lead; the largest of them returned.
  double coarse_step(const double* spread, std::array<double, kBlocks>& out) const { return by_spread(spread, out); }
  // The same at any lateral step: the current lead's row.
  double row_steps() const {
    std::array<double, kBlocks> out{};
    return by_spread(spread_most_.data(), out);
  }

  // At least every cell pressure at the lead position, wherever the
  // vehicle stands across (each wheel at no lateral distance).
  double row() const {
    if (!usable_) return kInfinite;
    double most = 0.0;
    for (int b = 0; b < kBlocks; ++b) {
      double sum = 0.0;
      for (int j = 0; j < na_; ++j)
        sum += axle_load_[static_cast<std::size_t>(j)] * table_.chord_above(1.0 + block_[static_cast<std::size_t>(j * kBlocks + b)]);
      most = std::max(most, sum);
    }
    return scaled(5.0 * most);
  }

  // The lateral position Y (the first wheel's): each wheel's t - 1 across
  // to each lateral point and its least over the five.
  void lateral(float Y) {
    if (!usable_) return;
    const std::size_t n = load_.size();
    for (std::size_t m = 0; m < n; ++m) {
      const double q = static_cast<double>(Y) + offset_[m];
      double least = kInfinite;
      for (int k = 0; k < 5; ++k) {
        const double d = y_[static_cast<std::size_t>(k)] - q;
        const double l = d * d * inv_h2_;
        across_[m * 5 + static_cast<std::size_t>(k)] = l;
        least = std::min(least, l);
      }
      nearest_[m] = least;
    }
  }

  // Per block, at least its cells' pressures with every wheel at its
  // nearest lateral point; the largest of them returned.
  double coarse(std::array<double, kBlocks>& out) const {
    return per_block(out, [&](int b) {
      double sum = 0.0;
      for (int j = 0; j < na_; ++j) {
        const double base = 1.0 + block_[static_cast<std::size_t>(j * kBlocks + b)];
        const float* P = &load_[static_cast<std::size_t>(j * nt_)];
        const double* l = &nearest_[static_cast<std::size_t>(j * nt_)];
        for (int w = 0; w < nt_; ++w)
          if (P[w] != 0.0f) sum += static_cast<double>(P[w]) * table_.chord_above(base + l[w]);
      }
      return 5.0 * sum;
    });
  }

  // At least the pressure of each cell of block b (its cells' least along
  // distances, the five lateral points each).
  double block(int b) const { return sum_over(&block_[0] + b, kBlocks); }

  // At least cell i's pressure (1 to 50).
  double cell(int i) const { return sum_over(&along_[0] + (i - 1), 50); }

  // The same at lateral step m (of steps_lateral, lead_cells made), the
  // axles far from the cell (t - 1 along over kFar) taken as coarse_cell
  // takes them.
  double cell_step(const double* spread, int i) {
    if (!usable_) return kInfinite;
    make_cell(i);
    double sum = 0.0;
    for (int j = 0; j < na_; ++j) {
      const std::size_t at = static_cast<std::size_t>(j * 50 + i - 1);
      const double a = along_[at];
      if (a > kFar) {
        sum += cell_factor_[at] * spread[static_cast<std::size_t>(j) * (kLevels + 1) + static_cast<std::size_t>(cell_level_[at])];
        continue;
      }
      sum += axle_sum(j, 1.0 + a);
    }
    return scaled(sum);
  }

 private:
  double by_spread(const double* spread, std::array<double, kBlocks>& out) const {
#if defined(VK_CELLS_AVX2)
    if (usable_ && chords_avx512()) {
      // The first eight blocks' sums side by side, each lane's in the
      // axles' order as the plain sum takes them.
      alignas(64) std::array<double, 8> first;
      spread_sums_avx512(spread, block_factor_.data(), block_level_.data(), na_, kBlocks, kLevels + 1, first.data());
      return per_block(out, [&](int b) {
        if (b < 8) return first[static_cast<std::size_t>(b)];
        double sum = 0.0;
        for (int j = 0; j < na_; ++j) {
          const std::size_t at = static_cast<std::size_t>(j * kBlocks + b);
          sum += block_factor_[at] * spread[static_cast<std::size_t>(j) * (kLevels + 1) + static_cast<std::size_t>(block_level_[at])];
        }
        return sum;
      });
    }
#endif
    return per_block(out, [&](int b) {
      double sum = 0.0;
      for (int j = 0; j < na_; ++j) {
        const std::size_t at = static_cast<std::size_t>(j * kBlocks + b);
        sum += block_factor_[at] * spread[static_cast<std::size_t>(j) * (kLevels + 1) + static_cast<std::size_t>(block_level_[at])];
      }
      return sum;
    });
  }
  // Each block's bound, scaled from `sum_of(b)`, and the largest of them
  // (every one infinite when no bound is known).
  template <typename Sum>
  double per_block(std::array<double, kBlocks>& out, Sum sum_of) const {
    if (!usable_) {
      out.fill(kInfinite);
      return kInfinite;
    }
    double most = 0.0;
    for (int b = 0; b < kBlocks; ++b) {
      out[static_cast<std::size_t>(b)] = scaled(sum_of(b));
      most = std::max(most, out[static_cast<std::size_t>(b)]);
    }
    return most;
  }

  // The bound with axle j's t - 1 along the span at along[j * stride].
  double sum_over(const double* along, int stride) const {
    if (!usable_) return kInfinite;
    double sum = 0.0;
    for (int j = 0; j < na_; ++j) sum += axle_sum(j, 1.0 + along[j * stride]);
    return scaled(sum);
  }
  // Axle j's wheels with 1 + t - 1 along at `base`: the sum of each load
  // times its kernels' chords at the five lateral points.
  double axle_sum(int j, double base) const {
    double sum = 0.0;
    const std::size_t first = static_cast<std::size_t>(j * nt_);
#if defined(VK_CELLS_AVX2)
    std::array<double, 24> fives;
    if (chords_avx512() && wheel_fives_avx512(table_, &across_[first * 5], nt_, base, fives.data())) {
      for (std::size_t m = first; m < first + static_cast<std::size_t>(nt_); ++m)
        if (load_[m] != 0.0f) sum += static_cast<double>(load_[m]) * fives[m - first];
      return sum;
    }
#endif
    for (std::size_t m = first; m < first + static_cast<std::size_t>(nt_); ++m) {
      if (load_[m] == 0.0f) continue;
      const double* l = &across_[m * 5];
      const double five = (table_.chord_above(base + l[0]) + table_.chord_above(base + l[1])) +
                          (table_.chord_above(base + l[2]) + table_.chord_above(base + l[3])) +
                          table_.chord_above(base + l[4]);
      sum += static_cast<double>(load_[m]) * five;
    }
    return sum;
  }
  double scaled(double sum) const {
    const double v = factor_ * coef_ * sum + 1.0e-30;
    return std::isfinite(v) ? v : kInfinite;
  }
  static constexpr double kInfinite = std::numeric_limits<double>::infinity();

  bool boussinesq_;
  const PowerTable& table_;
  bool usable_ = false;
  int na_ = 0, nt_ = 0;
  double e_ = 2.5, inv_h2_ = 1.0, coef_ = 0.0, factor_ = 1.0;
  std::array<float, 50> x_{};
  std::array<float, 5> y_{};
  std::vector<float> load_, offset_, spacing_;
  std::vector<double> axle_load_, block_, along_, across_, nearest_;
  // The steps' lateral table (steps_lateral) and, per lead, each axle's
  // along factor and level by block.
  std::array<double, kLevels> level_{}, inv_level_{};
  std::array<double, 17> octave_{};
  std::array<int, 256> first_{};
  int steps_ = 0;
  std::vector<double> spread_, spread_most_, block_factor_, cell_factor_, wheel_;
  std::vector<int> like_, same_row_;
  // The steps' rows by their lateral positions' bits, and the rows made
  // for other lateral positions (row_at).
  static constexpr std::size_t kMostRows = 512;
  std::unordered_map<std::uint32_t, int> step_of_;
  std::unordered_map<std::uint32_t, std::vector<double>> rows_at_;
  std::vector<int> block_level_, cell_level_;
  std::array<bool, 50> cell_made_{};
  float lead_x_ = 0.0f;
  bool lead_made_ = false;
};

// The profile search's positions and what is known of them: the grid of
// steps (lead x = (i - 1) inc, lateral step m as boussinesq_positions
// takes them) and the largest cell pressure at any position, worked only
// for the cells whose bound reaches what matters.
class ProfileSteps {
 public:
  ProfileSteps(const CellGrid& grid, float x_reach, float y_reach) : grid_(grid), bound_(grid, x_reach, y_reach) {}

  CellBound& bound() { return bound_; }

  // The largest cell pressure (at least 0, as most_cell gives it) at lead
  // X, lateral Y where it reaches `floor`; where it cannot, some value
  // under `floor`.  bound_.lead(X) and bound_.lateral(Y) already made.
  // `row` is Y's row of the lateral table when the bound has one and
  // lead_cells made, else null.
  float most_from(float X, float Y, float floor, const std::array<double, CellBound::kBlocks>& coarse,
                  const double* row = nullptr) {
    float most = 0.0f;
    // A cell under the larger of `floor` and the largest found cannot
    // change the largest that matters.
    const auto matters = [&](double ub) { return !(ub < std::max(floor, most)); };
    for (int b = 0; b < CellBound::kBlocks; ++b) {
      if (!matters(coarse[static_cast<std::size_t>(b)]) || (row == nullptr && !matters(bound_.block(b)))) continue;
      for (int i = b * 5 + 1; i <= b * 5 + 5; ++i) {
        if (row != nullptr ? !matters(bound_.coarse_cell(row, i)) || !matters(bound_.cell_step(row, i)) : !matters(bound_.cell(i)))
          continue;
        most = std::max(most, sums_at(Y).cell(i, X));
      }
    }
    return most;
  }
  // most_at for a position far from those asked before: first the blocks'
  // bounds with each wheel at its nearest lateral point, which pass over
  // most such positions at a fraction of the cost of Y's row of the
  // lateral table.
  float most_far(float X, float Y, float floor) {
    bound_.lead(X);
    bound_.lateral(Y);
    std::array<double, CellBound::kBlocks> coarse{};
    if (bound_.coarse(coarse) < floor) return 0.0f;
    return most_at(X, Y, floor);
  }
  float most_at(float X, float Y, float floor) {
    bound_.lead(X);
    std::array<double, CellBound::kBlocks> coarse{};
    if (bound_.has_steps_lateral()) {
      const double* row = bound_.row_at(Y);
      if (bound_.coarse_step(row, coarse) < floor) return 0.0f;
      bound_.lead_cells();
      return most_from(X, Y, floor, coarse, row);
    }
    bound_.lateral(Y);
    if (bound_.coarse(coarse) < floor) return 0.0f;
    return most_from(X, Y, floor, coarse);
  }

 private:
  // getceb's sums for lateral position Y, laid out once for the last Y
  // asked: the search works the cells of a lateral position at many leads
  // (the vehicle as searched stays the same throughout).
  const CellSums& sums_at(float Y) {
    if (!(sums_ && std::bit_cast<std::uint32_t>(Y) == std::bit_cast<std::uint32_t>(sums_y_))) {
      sums_.emplace(Y, grid_.c, grid_.x0, grid_.dy, grid_.y0);
      sums_y_ = Y;
    }
    return *sums_;
  }

  CellGrid grid_;
  CellBound bound_;
  std::optional<CellSums> sums_;
  float sums_y_ = 0.0f;
};

// The profile search's steps, worked only where a bound on the largest
// cell pressure reaches what has been found: rows of steps (one lead
// position) first, with every wheel at no lateral distance; then a row's
// steps, each wheel at its nearest lateral point, block by block; then a
// step's blocks, then their cells with the five lateral points each, and
// getceb's own sums for the cells left (CellBound gives the bounds and
// why they hold).  A cell whose bound is under the largest found cannot
// be, nor tie, the largest, so the largest of the cells worked is the
// plain search's at every step that reaches it, and on a tie the first
// step in the plain search's order is kept: the result is the plain
// search's bit for bit.  Leaves the cell loads of the last step, as the
// plain search does.  False, with getpre untouched, when the vehicle
// gives no finite bound.
bool bounded_largest(float& largest, float& at_x, float& at_y, std::optional<ProfileSteps>& search) {
  auto& g = getpre;
  const float H = g.fill_depth, inc = g.increment, wset = g.wheel_set_width;
  const int na = g.axle_count, nt = g.wheel_count;
  if (full_position_sweep() || !(std::isfinite(H) && H > 0.0f) || !(std::isfinite(inc) && inc > 0.0f) ||
      !std::isfinite(wset) || !(std::isfinite(g.wheel_factor) && g.wheel_factor >= 0.0f) || na < 1 || na > 50 ||
      nt < 1 || nt > 20 || !(std::isfinite(g.slab_span) && g.slab_span > 0.0f) || !std::isfinite(vesrel.unit_length))
    return false;
  for (int j = 1; j <= na; ++j) {
    if (!std::isfinite(g.axle_spacing(j))) return false;
    for (int w = 1; w <= nt; ++w)
      if (!(std::isfinite(g.wheel_load(w, j)) && g.wheel_load(w, j) >= 0.0f && std::isfinite(g.wheel_offset(w, j))))
        return false;
  }
  // The vehicle's length as cumulate_axle_offsets sums it, and the steps.
  float length = g.axle_spacing(1);
  for (int j = 2; j <= na; ++j) length += g.axle_spacing(j);
  const double nx_real = (static_cast<double>(g.slab_span) + length) / inc + 1.0;
  const double ny_real = (static_cast<double>(vesrel.unit_length) + wset) / (2.0 * inc) + 1.0;
  if (!(nx_real >= 1.0 && ny_real >= 1.0 && nx_real * ny_real < 5.0e7)) return false;
  // As boussinesq_positions makes them.
  g.vehicle_length = cumulate_axle_offsets();
  for (int j = 1; j <= na; ++j)
    for (int w = 2; w <= nt; ++w) g.wheel_offset(w, j) += g.wheel_offset(w - 1, j);
  g.fill_square = H * H;
  const CellGrid grid = cell_grid();
  const int nx = static_cast<int>((g.slab_span + g.vehicle_length) / inc + 1.0f);
  const int ny = static_cast<int>((vesrel.unit_length + wset) / (2.0f * inc) + 1.0f);
  const auto lead = [&](int i) { return static_cast<float>(i - 1) * inc; };
  const auto lateral = [&](int m) { return -wset + static_cast<float>(m - 1) * 2.0f * inc; };
  largest = 0.0f;
  if (nx < 1 || ny < 1) return true;
  // Every position the search and its refinement take: leads 0 to the
  // last step and a step beyond, lateral positions from -wset to the unit
  // length and two lateral steps beyond.
  const float x_reach = std::fabs(lead(nx)) + 2.0f * inc, y_reach = std::max(std::fabs(wset), std::fabs(vesrel.unit_length)) +
                                                                      std::fabs(lateral(ny)) + 4.0f * inc;
  search.emplace(grid, x_reach, y_reach);
  CellBound& bound = search->bound();
  {
    std::vector<float> across;
    for (int m = 1; m <= ny; ++m) across.push_back(lateral(m));
    bound.steps_lateral(across);
  }
  const bool by_steps = bound.has_steps_lateral();
  std::vector<std::pair<double, int>> rows;
  rows.reserve(static_cast<std::size_t>(nx));
  for (int i = 1; i <= nx; ++i) {
    bound.lead(lead(i));
    rows.emplace_back(by_steps ? bound.row_steps() : bound.row(), i);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
  long best = -1;  // the best step's index in the plain search's order
  std::vector<std::pair<double, int>> steps;
  // Each step's blocks' bounds at the row's lead, kept from the steps'
  // ordering for the steps worked.
  std::vector<std::array<double, CellBound::kBlocks>> coarse(static_cast<std::size_t>(ny));
  for (const auto& [row_bound, i] : rows) {
    if (row_bound < largest) break;
    bound.lead(lead(i));
    bound.lead_cells();
    steps.clear();
    for (int m = 1; m <= ny; ++m) {
      auto& blocks = coarse[static_cast<std::size_t>(m - 1)];
      if (by_steps) {
        steps.emplace_back(bound.coarse_step(bound.step_row(m - 1), blocks), m);
      } else {
        bound.lateral(lateral(m));
        steps.emplace_back(bound.coarse(blocks), m);
      }
    }
    std::stable_sort(steps.begin(), steps.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    for (const auto& [step_bound, m] : steps) {
      if (step_bound < largest) break;
      const float x = lead(i), y = lateral(m);
      bound.lateral(y);
      const float v = search->most_from(x, y, largest, coarse[static_cast<std::size_t>(m - 1)],
                                        by_steps ? bound.step_row(m - 1) : nullptr);
      const long index = static_cast<long>(i - 1) * ny + (m - 1);
      if (v > largest || (v == largest && best >= 0 && index < best)) {
        largest = v;
        best = index;
        at_x = x;
        at_y = y;
      }
    }
  }
  getceb(lateral(ny), lead(nx), grid.c, grid.x0, grid.dy, grid.y0);
  return true;
}

void profile_search(float& largest) {
  largest = 0.0f;
  const auto most = [] { return most_cell(); };
  float at_x = 0.0f, at_y = 0.0f;
  std::optional<ProfileSteps> search;
  const bool bounded = bounded_largest(largest, at_x, at_y, search);
  if (!bounded) {
    boussinesq_positions(
        [&](float x, float y) {
          const float m = most();
          if (m > largest) {
            largest = m;
            at_x = x;
            at_y = y;
          }
        },
        [&] { return static_cast<double>(largest); }, [](float, float) { return false; });
  }
  // The largest pressure peaks between the steps too (under a wheel under
  // shallow fill): refined as the deck's criteria are.
  const float inc = getpre.increment;
  if (!(largest > 0.0f && inc > 0.0f && std::isfinite(inc))) return;
  if (search) {
    refine_largest(
        at_x, at_y, largest, inc, [&](float xt, float yt, float now) { return search->most_at(xt, yt, now); },
        [&](float xt, float yt, float now) { return search->most_far(xt, yt, now); });
    return;
  }
  const auto cells = getpre.cell_load;
  const CellGrid grid = cell_grid();
  const auto at = [&](float xt, float yt, float) {
    getceb(yt, xt, grid.c, grid.x0, grid.dy, grid.y0);
    return most();
  };
  refine_largest(at_x, at_y, largest, inc, at, at);
  getpre.cell_load = cells;
}

}  // namespace

void lodqve(Deck& deck, int p, float factor, int unit_type, int vehicle_kind, float impact) {
  const int ut = std::abs(unit_type);
  const auto& g = getpre;
  CardBuffer buffer;
  float unused = 0.0f;
  impacts(unused, vehicle_kind, g.fill_depth);
  deck.line("* Impact Factor " + Deck::f(impact, 5, 3, "impact factor"));
  const float X = g.critical_position(p)(1);
  deck.line("* Lead Wheel at " + Deck::f(X, 6, 2, "lead wheel position"));
  deck.text("* Modified Axle Loads and spacings");
  for (int j = 1; j <= g.axle_count; ++j)
    deck.text("* " + std::to_string(j) + " " + Deck::free(g.axle_load(j), "axle load") + " " +
              Deck::free(g.axle_spacing(j), "axle offset"));
  for (int j = 1; j <= g.axle_count; ++j) {
    const float h = g.spread_length(j) / 2.0f;
    const float ps = X - g.axle_spacing(j) - h, pe = X - g.axle_spacing(j) + h;
    const float w = -(factor * g.axle_load(j));
    for (int m = vesnum.side_end(2); m <= vesnum.side_end(3) - 1; ++m) {
      float a = 0, b = 0;
      slab_member(m, ut, a, b);
      if (!(a < pe && ps < b)) continue;
      const float len = b - a, s = std::max(ps - a, 0.0f), e = std::min(pe - a, len);
      if (e - s >= kLeastCardLength) complod(deck, m, w, s, e, buffer, false);
    }
  }
  complod(deck, 0, 0.0f, 0.0f, 0.0f, buffer, true);
}

void lodqvb(Deck& deck, int p, float factor, int unit_type, float impact) {
  if (getpre.spread_mode == 2) {
    deck.text("* Fill too thin for Boussinesq cells: wheels spread by the pyramid rule");
    lodqve(deck, p, factor, unit_type, 1, impact);
    return;
  }
  const int ut = std::abs(unit_type);
  deck.line("* Impact Factor " + Deck::f(impact, 5, 3, "impact factor"));
  const float c = 0.02f * vesnum.side_dist(vesnum.side_end(3));
  // One uniform card per cell piece; touching pieces of equal intensity on
  // one member share a card.
  for (int m = vesnum.side_end(2); m <= vesnum.side_end(3) - 1; ++m) {
    float a = 0, b = 0;
    slab_member(m, ut, a, b);
    const float len = b - a;
    bool open = false;
    float w0 = 0, s0 = 0, e0 = 0;
    auto write = [&] {
      if (!open) return;
      // A card reaching the member's end is loaded to it.
      if (e0 - s0 >= kLeastCardLength) trapezoid_card(deck, m, w0, w0, s0, e0 >= len ? member_end(m) : e0);
      open = false;
    };
    for (int i = 1; i <= 50; ++i) {
      const float q = getpre.critical_position(p)(i);
      if (q == 0.0f) continue;
      const float s = std::max(static_cast<float>(i - 1) * c - a, 0.0f);
      if (!(s < len)) continue;
      const float e = std::min(static_cast<float>(i) * c - a, len);
      if (!(e - s >= kLeastCardLength)) continue;
      const float w = -q * factor;
      if (open && w == w0 && std::fabs(s - e0) <= kTouch) {
        e0 = e;
        continue;
      }
      write();
      open = true;
      w0 = w;
      s0 = s;
      e0 = e;
    }
    write();
  }
}

}  // namespace vk
