#include "engine/solver/ordering.hpp"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VK_ORDERING_WIDE_FILL 1
#endif

#include "base/fortran.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/member_stiffness.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {

namespace {

inline std::uint32_t bit_of(int j) { return 1u << (31 - (j - 1) % 32); }
inline int word_of(int j) { return (j - 1) / 32; }

// Set bits of a word.  Where the target has a population count instruction
// std::popcount becomes that one instruction; elsewhere it is a call into
// the compiler's runtime, so the same count is done in place, a few shifts
// and masks, which the compiler inlines.
inline int bit_count(std::uint32_t v) {
#if defined(__POPCNT__) || defined(__aarch64__) || defined(_M_ARM64)
  return std::popcount(v);
#else
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((v * 0x01010101u) >> 24);
#endif
}

// Fill-in of one neighbour's row: every bit of `row` (the eliminated node's
// neighbours) that `bits` lacks is set in it; returns how many were.  The
// plain form visits only the words of `row` with bits (`set_words`); the
// wide form, where the processor has the instructions, runs over all the
// words from the first to the last of them, eight at a time, and sets the
// same bits (a word of `row` without bits changes nothing).
int fill_plain(const std::uint32_t* row, std::uint32_t* bits, const std::vector<int>& set_words) {
  int added = 0;
  for (const int word : set_words) {
    const std::uint32_t fresh = row[word] & ~bits[word];
    if (fresh == 0) continue;
    added += bit_count(fresh);
    bits[word] |= fresh;
  }
  return added;
}

#ifdef VK_ORDERING_WIDE_FILL
__attribute__((target("avx2,popcnt"))) int fill_wide(const std::uint32_t* row, std::uint32_t* bits, int first,
                                                       int last) {
  int added = 0;
  int k = first;
  for (; k + 8 <= last + 1; k += 8) {
    const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + k));
    const __m256i fresh = _mm256_andnot_si256(b, r);
    if (_mm256_testz_si256(fresh, fresh)) continue;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits + k), _mm256_or_si256(b, r));
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), fresh);
    added += static_cast<int>(_mm_popcnt_u64(lanes[0]) + _mm_popcnt_u64(lanes[1]) + _mm_popcnt_u64(lanes[2]) +
                              _mm_popcnt_u64(lanes[3]));
  }
  for (; k <= last; ++k) {
    const std::uint32_t fresh = row[k] & ~bits[k];
    added += _mm_popcnt_u32(fresh);
    bits[k] |= fresh;
  }
  return added;
}

bool wide_fill() {
  static const bool ok = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return ok;
}
#endif

bool g_wide_fill_allowed = true;

}  // namespace

using ordering_cn::adjacency_rows;
using ordering_cn::node_degree;

NodeGraph::NodeGraph(int node_count, const std::vector<int>& fixed_node_flags)
    : n_(node_count),
      fixed_(fixed_node_flags),
      rows_(adjacency_rows, node_count, node_count > 0 ? (node_count - 1) / 32 + 1 : 1) {
  fixed_.resize(static_cast<std::size_t>(n_), 0);
}

void NodeGraph::o1smap(const int* nodes, int count) {
  // The words the listed nodes' bits go to.
  int first = rows_.words(), last = -1;
  for (int j = 0; j < count; ++j) {
    const int b = nodes[j];
    if (fixed_[static_cast<std::size_t>(b - 1)] == 1) continue;
    first = std::min(first, word_of(b));
    last = std::max(last, word_of(b));
  }
  for (int i = 0; i < count; ++i) {
    const int a = nodes[i];
    if (fixed_[static_cast<std::size_t>(a - 1)] == 1) continue;
    std::uint32_t* const bits = rows_.change(a);
    for (int j = 0; j < count; ++j) {
      const int b = nodes[j];
      if (fixed_[static_cast<std::size_t>(b - 1)] == 1) continue;
      bits[word_of(b)] |= bit_of(b);
    }
    rows_.use(a, first, last);
  }
}

bool NodeGraph::test(int i, int j) const {
  const std::uint32_t w = static_cast<std::uint32_t>(mvget(adjacency_rows, i, word_of(j) + 1));
  return (w & bit_of(j)) != 0;
}

void allow_wide_fill(bool on) { g_wide_fill_allowed = on; }

int o1cbit(std::uint32_t word, int positions[32]) {
  int count = 0;
  while (word != 0) {
    const int lead = std::countl_zero(word);
    positions[count++] = lead + 1;
    word &= ~(1u << (31 - lead));
  }
  return count;
}

namespace {

// The degrees of `node_degree` (41) mirrored in a tournament tree over the
// node numbers (leaf j = node j's entry, inner node = least of its two
// children), so that the search below never rescans: the first or last
// node of degree at most L is one walk down the tree, and a change of
// degree one walk up.  Every change made to node_degree is made here too.
class DegreeTree {
 public:
  explicit DegreeTree(int n) : size_(1) {
    while (size_ < n) size_ *= 2;
    tree_.assign(static_cast<std::size_t>(2 * size_), kNone);
  }
  int operator[](int j) const { return tree_[static_cast<std::size_t>(size_ + j - 1)]; }
  void set(int j, int degree) {
    std::size_t t = static_cast<std::size_t>(size_ + j - 1);
    tree_[t] = degree;
    for (t /= 2; t >= 1; t /= 2) {
      const int least = std::min(tree_[2 * t], tree_[2 * t + 1]);
      if (tree_[t] == least) break;  // nothing above changes
      tree_[t] = least;
    }
  }
  void add(int j, int change) { set(j, (*this)[j] + change); }
  int least() const { return tree_[1]; }
  // The lowest (`first`) or highest numbered node whose degree is at most
  // `limit`; 0 if there is none.
  int find(int limit, bool first) const {
    if (tree_[1] > limit) return 0;
    std::size_t t = 1;
    while (t < static_cast<std::size_t>(size_)) {
      const std::size_t a = first ? 2 * t : 2 * t + 1;
      t = tree_[a] <= limit ? a : (first ? 2 * t + 1 : 2 * t);
    }
    return static_cast<int>(t) - size_ + 1;
  }

 private:
  static constexpr int kNone = 1 << 30;  // leaves past the last node
  int size_;
  std::vector<int> tree_;
};

// The next node to eliminate: a listed neighbour of the last eliminated
// node when it is no worse than that node was, else the node a scan over
// all nodes in ascending order takes: the first node of degree 0 or of
// degree at most `last` at once; failing those, among several of degree 1
// the last one (a scan keeps replacing it unless it may stop), else the
// first of least degree if that is below the listed neighbour's.
void o1fmin(const DegreeTree& degree, int last, const std::vector<int>& list, int& node, int& best) {
  best = degree_search_start;
  node = 0;
  if (!list.empty()) {
    node = list[0];
    best = degree[node];
    for (std::size_t i = 1; i < list.size(); ++i) {
      const int c = degree[list[i]];
      if (c < best) best = c, node = list[i];
    }
    if (best <= last) return;
  }
  const int stop = std::max(last, 0);
  if (const int j = degree.find(stop, true); j != 0) {
    node = j, best = degree[j];
    return;
  }
  const int least = degree.least();
  if (least == 1) {
    node = degree.find(1, false), best = 1;
  } else if (least < best) {
    node = degree.find(least, true), best = least;
  }
}

}  // namespace

namespace {

// Bit row i in hand: at least its used words in `row`.
void row_in_hand(const PoolRows& rows, int i, std::vector<std::uint32_t>& row) {
  const std::uint32_t* bits = rows.read(i, row.data());
  const int first = rows.first_used(i), last = rows.last_used(i);
  if (bits != row.data() && first <= last) std::copy(bits + first, bits + last + 1, row.begin() + first);
}

// Degrees: reads adjacency_rows (39); leaves node_degree (41), each node's
// set bits, its own included; erases the node_degree of any earlier graph.
void count_degrees(const PoolRows& rows, std::vector<std::uint32_t>& row) {
  const int n = rows.count();
  mveras(node_degree, 0);
  mvdefn(node_degree, n > 0 ? n : 1, 0);
  for (int i = 1; i <= n; ++i) {
    const int first = rows.first_used(i), last = rows.last_used(i);
    const std::uint32_t* bits = rows.read(i, row.data());
    int c = 0;
    for (int k = first; k <= last; ++k) c += bit_count(bits[k]);
    mvput(c, node_degree, 0, i);
  }
}

// Elimination: reads adjacency_rows and node_degree (filled in, degrees marked); leaves
// elimination_order (21) and ORDERZZ.TMP's lists; erases earlier 21 and node_position (23).
void eliminate_nodes(PoolRows& rows, std::vector<std::uint32_t>& row, EngineFile& scratch) {
  const int n = rows.count();
  mveras(cn::elimination_order, 0);
  mveras(cn::node_position, 0);
  if (n > 0) mvdefn(cn::elimination_order, n, 0);
  DegreeTree degree(n);
  if (n > 0) {
    const I32Span entry = pool_i32(node_degree, 0, false);
    for (int j = 1; j <= n; ++j) degree.set(j, entry(j));
  }
#ifdef VK_ORDERING_WIDE_FILL
  const bool wide = g_wide_fill_allowed && wide_fill();
#endif
  std::vector<int> list;
  std::vector<int> set_words;  // the words of p's row with a bit set, ascending
  std::vector<i32> record;
  int last = 0;
  for (int k = 1; k <= n; ++k) {
    int p = 0;
    int g = 0;
    // node_degree made present as the search has always done, which keeps
    // the pool's paging as it was.
    (void)pool_i32(node_degree, 0, false);
    o1fmin(degree, last, list, p, g);
    last = g;
    if (g > 1) {
      // p's row in hand, without p itself: the neighbours and the fill-in
      // every one of them must get.
      const int row_first = rows.first_used(p), row_last = rows.last_used(p);
      row_in_hand(rows, p, row);
      row[static_cast<std::size_t>(word_of(p))] &= ~bit_of(p);
      list.clear();
      set_words.clear();
      int pos[32];
      for (int word = row_first; word <= row_last; ++word) {
        const std::uint32_t v = row[static_cast<std::size_t>(word)];
        if (v == 0) continue;
        set_words.push_back(word);
        const int c = o1cbit(v, pos);
        for (int t = 0; t < c; ++t) list.push_back(word * 32 + pos[t]);
      }
      if (!list.empty()) {
        record.assign(list.begin(), list.end());
        scratch.write_words(record.data(), record.size());
        // Each neighbour loses p and gains every other neighbour it lacks
        // (fill-in); its degree stays the number of its set bits.
        const int fill_first = set_words.front(), fill_last = set_words.back();
        for (int q : list) {
          std::uint32_t* const bits = rows.change(q);
          bits[word_of(p)] &= ~bit_of(p);
          // Only the words where p's row has bits can gain any.
#ifdef VK_ORDERING_WIDE_FILL
          const int added = wide ? fill_wide(row.data(), bits, fill_first, fill_last)
                                 : fill_plain(row.data(), bits, set_words);
#else
          const int added = fill_plain(row.data(), bits, set_words);
#endif
          rows.use(q, fill_first, fill_last);
          vmiptx(added - 1, node_degree, 0, q);
          degree.add(q, added - 1);
        }
      }
    }
    vmiptx(eliminated_mark, node_degree, 0, p);
    degree.add(p, eliminated_mark);
    mvput(p, cn::elimination_order, 0, k);
  }
}

// Positions: reads elimination_order (21); leaves node_position (23), its
// inverse; erases nothing.
void place_positions(int n) {
  if (n <= 0) return;
  mvdefn(cn::node_position, n, 0);
  const I32Span order = pool_i32(cn::elimination_order, 0, false);
  const I32Span position = pool_i32(cn::node_position);
  for (int k = 1; k <= n; ++k) position(order(k)) = k;
}

// Rows of up to this many blocks have their columns put in order by rank.
constexpr int kRankedRow = 16;

// Row layout: reads ORDERZZ.TMP, elimination_order, node_degree, node_position; leaves
// the rows of offdiagonal_store (3) with their columns; erases nothing.
void lay_out_rows(NodeOrdering& out, int n, EngineFile& scratch) {
  // Each row read back from the scratch file: neighbours to positions,
  // ascending, the last negated; the row goes to the pool released (it may
  // go straight to the paging file).
  const int sw = out.submatrix_words;
  std::vector<i32> record;
  std::vector<i32> slots;
  std::vector<int> cols;
  std::vector<std::uint64_t> marks(static_cast<std::size_t>(n / 64 + 1), 0);
  // The order and the degrees read as mvget reads them, in place while
  // they stay where they were.
  const OrderingArray order_of(cn::elimination_order);
  const OrderingArray degree_of(node_degree);
  for (int k = 1; k <= n; ++k) {
    const int node = order_of[static_cast<std::size_t>(k - 1)];
    const int m = degree_of[static_cast<std::size_t>(node - 1)] - eliminated_row_base;
    const long long words = static_cast<long long>(m) * sw;
    if (words <= 0) continue;
    record.resize(static_cast<std::size_t>(m));
    if (!scratch.read_words(record.data(), record.size())) throw AbnormalEnd("ORDERZZ.TMP ends before its rows");
    cols.resize(static_cast<std::size_t>(m));
    int sum = 0;
    {
      // Degrees and positions read where they lie, until the row is
      // defined.  The degrees first: after the AMAP dump they are released
      // and may have to come back, making room; the positions stay in use
      // throughout, so making them present moves nothing.
      const int degree = pool_i32(node_degree, 0, false).first_word() - 1;
      const int position = pool_i32(cn::node_position, 0, false).first_word() - 1;
      for (int t = 0; t < m; ++t) {
        const int q = record[static_cast<std::size_t>(t)];
        cols[static_cast<std::size_t>(t)] = pool_word(position + q);
        sum += pool_word(degree + q) - eliminated_row_base;
      }
    }
    out.max.max_active_blocks = std::max(out.max.max_active_blocks, sum);
    out.max.max_active_words = std::max(out.max.max_active_words, sum * sw + m + 1);
    slots.assign(static_cast<std::size_t>(words), 0);
    if (m <= kRankedRow) {
      // The positions are distinct: each goes to the slot its rank names
      // (no comparison decides a branch).
      for (int t = 0; t < m; ++t) {
        const int c = cols[static_cast<std::size_t>(t)];
        int rank = 0;
        for (int u = 0; u < m; ++u) rank += cols[static_cast<std::size_t>(u)] < c ? 1 : 0;
        slots[static_cast<std::size_t>(rank * sw)] = c;
      }
    } else {
      // A longer row: its positions marked in a bit set over all positions,
      // then taken from it in ascending order (the marks cleared again).
      int low = n, high = 0;
      for (const int c : cols) {
        marks[static_cast<std::size_t>(c / 64)] |= std::uint64_t{1} << (c % 64);
        low = std::min(low, c), high = std::max(high, c);
      }
      int t = 0;
      for (int word = low / 64; word <= high / 64; ++word) {
        std::uint64_t v = marks[static_cast<std::size_t>(word)];
        marks[static_cast<std::size_t>(word)] = 0;
        for (; v != 0; v &= v - 1) slots[static_cast<std::size_t>(t++ * sw)] = word * 64 + std::countr_zero(v);
      }
    }
    slots[static_cast<std::size_t>((m - 1) * sw)] *= -1;
    mvdfsd(store_cn::offdiagonal_store, -k, slots.data(), static_cast<int>(words));
    out.block_count += m;
  }
}

}  // namespace

NodeOrdering order_graph(NodeGraph& graph, int d, bool amap) {
  NodeOrdering out;
  const int n = graph.node_count();
  const int w = graph.words();
  out.submatrix_words = 2 * d * d + 1;
  EngineFile& scratch = channel(ch_order);
  qvopen(ch_order, "ORDERZZ.TMP", "SCR", "UNF", kind_settings, true);
  scratch.rewind();

  std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
  count_degrees(graph.rows(), row);
  eliminate_nodes(graph.rows(), row, scratch);
  place_positions(n);

  mveras(store_cn::offdiagonal_store, 0);
  if (n > 0) {
    mvdef0(store_cn::offdiagonal_store, n, 0);
    const I32Span degree = pool_i32(node_degree, 0, false);
    for (int j = 1; j <= n; ++j)
      out.max.max_row_blocks = std::max(out.max.max_row_blocks, degree(j) - eliminated_row_base);
  }
  if (amap && n > 0) {
    mvdump("JRENUM", cn::elimination_order, 0, 0);
    mvdump("LEN   ", node_degree, 0, 0);
    for (int i = 1; i <= n; ++i) mvdump("AMAP  ", adjacency_rows, i, 0);
  }
  out.max.max_row_words = out.max.max_row_blocks * out.submatrix_words + 1;
  mveras(adjacency_rows, 0);
  scratch.rewind();

  // A row longer than a pool array stops the job before any row is laid out.
  if (static_cast<long long>(out.max.max_row_blocks) * out.submatrix_words > max_store_row_words) {
    out.ok = false;
    out.listing = {"", "", "  MORE THAN" + fio::i(max_store_row_words, 7) + " WORDS IN A ROW OF THE STIFFNESS STORE",
                   "  JOB TOO BIG, RUN ABORTED"};
    return out;
  }
  lay_out_rows(out, n, scratch);
  mveras(node_degree, 0);
  if (n > 0) {
    mvrele(store_cn::offdiagonal_store, 0);
    mvrele(cn::node_position, 0);
    mvrele(cn::elimination_order, 0);
  }
  return out;
}

std::vector<int> OrderingArray::values() const {
  std::vector<int> v(size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = (*this)[i];
  return v;
}

}  // namespace vk::engine
