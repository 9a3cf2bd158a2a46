/*
 * Turns members and elements into a de-duplicated graph of node-to-node links, then orders those
 * links as pen strokes and stores them in the pool. plslnk drives it: it reads the rows, feeds
 * each pair of nodes to PlotLinks, takes the pen path and hands it to store_strokes. Node numbers
 * count from 1 while the vectors count from 0. The path marks a link as drawn by negating the
 * neighbour's number in both ends' lists, so all links must be added before the path is taken.
 */
#include "engine/solver/plot_links.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/host_hooks.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/solver/phases.hpp"

namespace vk::engine {

PlotLinks::PlotLinks(int nodes)
    : lists_(static_cast<std::size_t>(nodes)), count_(static_cast<std::size_t>(nodes), 0) {}

// A repeated pair only adds to its weight, so a full list still accepts a neighbour it already
// holds. False means that neither list was changed. The node numbers are not range-checked here;
// plslnk filters them first.
bool PlotLinks::add(int a, int b, int weight) {
  // Both ends must have room before either list changes.
  for (const auto& [n, other] : {std::array<int, 2>{a, b}, std::array<int, 2>{b, a}}) {
    const auto& l = lists_[static_cast<std::size_t>(n - 1)];
    bool known = false;
    for (const Pair& p : l) known = known || p.node == other;
    if (!known && static_cast<int>(l.size()) >= kMostLinks) return false;
  }
  for (const auto& [n, other] : {std::array<int, 2>{a, b}, std::array<int, 2>{b, a}}) {
    auto& l = lists_[static_cast<std::size_t>(n - 1)];
    Pair* at = nullptr;
    for (Pair& p : l)
      if (p.node == other) at = &p;
    if (at == nullptr) {
      l.push_back(Pair{other, 0});
      // Taken after push_back, since growth may move the pairs.
      at = &l.back();
      ++count_[static_cast<std::size_t>(n - 1)];
    }
    at->weight += weight;
  }
  return true;
}

// Matches either sign, so the weight can be read before and after the path has marked the link.
int PlotLinks::weight(int a, int b) const {
  for (const Pair& p : lists_[static_cast<std::size_t>(a - 1)])
    if (p.node == b || p.node == -b) return p.weight;
  return 0;
}

std::vector<std::int32_t> PlotLinks::list_words(int a) const {
  const auto& l = lists_[static_cast<std::size_t>(a - 1)];
  // Rounded up to whole groups of six pairs, with one group as the minimum: 7 links give (7 + 5) /
  // 6 = 2 groups, or 24 words, the unused ones zero.
  std::vector<std::int32_t> w(std::max<std::size_t>(1, (l.size() + 5) / 6) * 12, 0);
  for (std::size_t i = 0; i < l.size(); ++i) {
    w[2 * i] = l[i].node;
    w[2 * i + 1] = l[i].weight;
  }
  return w;
}

int PlotLinks::links(int a) const { return static_cast<int>(lists_[static_cast<std::size_t>(a - 1)].size()); }

// Draws the first unused link of the node and returns its other end, or 0 when none is left. The
// count does not fall with each link; it stays positive until a scan finds nothing, then turns
// negative so that later calls return at once.
int PlotLinks::take(int node, int& weight) {
  int& count = count_[static_cast<std::size_t>(node - 1)];
  if (count <= 0) return 0;
  for (Pair& p : lists_[static_cast<std::size_t>(node - 1)]) {
    if (p.node <= 0) continue;
    const int b = p.node;
    p.node = -b;
    for (Pair& q : lists_[static_cast<std::size_t>(b - 1)])
      if (q.node == node) {
        q.node = -node;
        break;
      }
    weight = p.weight;
    return b;
  }
  count = -count;
  return 0;
}

// Greedy walk that yields each link once. It follows unused links from node to node, and when
// stuck restarts at the lowest node whose count is still positive. A second call would return no
// strokes.
std::vector<Stroke> PlotLinks::pen_path() {
  std::vector<Stroke> strokes;
  const int n = static_cast<int>(lists_.size());
  int start = n >= 1 ? 1 : 0;
  while (start != 0) {
    int current = start;
    for (;;) {
      int w = 0;
      const int next = take(current, w);
      if (next != 0) {
        strokes.push_back({current, next, w});
        current = next;
        continue;
      }
      // No link left here: the pen lifts to the first neighbour that still
      // has one, and draws that link.
      bool lifted = false;
      // Drawn neighbours carry a minus sign, hence the absolute value. With node 1 joined to 2, 3
      // and 4, the path draws 1-2, sticks at 2, goes back through 1 for 1-3, and likewise for 1-4.
      for (const Pair& p : lists_[static_cast<std::size_t>(current - 1)]) {
        const int c = p.node < 0 ? -p.node : p.node;
        const int d = take(c, w);
        if (d == 0) continue;
        strokes.push_back({c, d, w});
        current = d;
        lifted = true;
        break;
      }
      if (lifted) continue;
      count_[static_cast<std::size_t>(current - 1)] = 0;
      break;
    }
    start = 0;
    for (int a = 1; a <= n; ++a)
      if (count_[static_cast<std::size_t>(a - 1)] > 0) {
        start = a;
        break;
      }
  }
  return strokes;
}

// Type 5 is matched by node count to a fixed edge pattern; other cases become a closed polygon.
// With two nodes the polygon gives 1-2 and 2-1, which add merges into one link of weight 2.
std::vector<std::array<int, 2>> element_links(int element_type, const std::vector<int>& nodes) {
  std::vector<std::array<int, 2>> out;
  const int k = static_cast<int>(nodes.size());
  auto node = [&](int q) { return nodes[static_cast<std::size_t>(q - 1)]; };
  auto ring = [&](std::initializer_list<int> qs) {
    const std::vector<int> v(qs);
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back({node(v[i]), node(v[(i + 1) % v.size()])});
  };
  auto edge = [&](int a, int b) { out.push_back({node(a), node(b)}); };
  if (element_type == 5 && k == 20) {
    ring({1, 2, 3, 4, 5, 6, 7, 8});
    ring({13, 14, 15, 16, 17, 18, 19, 20});
    for (const auto& [a, b, c] : {std::array<int, 3>{1, 9, 13}, {3, 10, 15}, {5, 11, 17}, {7, 12, 19}}) {
      edge(a, b);
      edge(b, c);
    }
  } else if (element_type == 5 && k == 4) {
    ring({1, 2, 3, 4});
    edge(1, 3);
    edge(2, 4);
  } else if (element_type == 5 && k == 6) {
    ring({1, 2, 3});
    ring({4, 5, 6});
    edge(1, 4), edge(2, 5), edge(3, 6);
  } else if (element_type == 5 && k == 8) {
    ring({1, 2, 3, 4});
    ring({5, 6, 7, 8});
    edge(1, 5), edge(2, 6), edge(3, 7), edge(4, 8);
  } else {
    for (int q = 1; q <= k; ++q) edge(q, q % k + 1);
  }
  return out;
}

void store_strokes(const std::vector<Stroke>& strokes) {
  constexpr int kSlots = 100, kBlockWords = 240;
  mvdef0(cn::plot_strokes, kSlots, 0);
  int block = 0;
  int position = kBlockWords + 1;  // past the end: the first stroke opens block 1
  for (const Stroke& s : strokes) {
    if (position > kBlockWords - 2) {
      if (block > 0) mvrele(cn::plot_strokes, block);
      ++block;
      mvdefn(cn::plot_strokes, kBlockWords, block);
      position = 1;
    }
    mvput(s.from, cn::plot_strokes, block, position);
    mvput(s.to, cn::plot_strokes, block, position + 1);
    mvput(s.weight, cn::plot_strokes, block, position + 2);
    position += 3;
  }
  // At least three words stay free after the last stroke: 79 strokes end at position 238 and fit,
  // while 80 fill the block to 240 and bring in a short extra one.
  if (block > 0 && position > kBlockWords - 2) {
    mvrele(cn::plot_strokes, block);
    ++block;
    mvdefn(cn::plot_strokes, 10, block);
  }
  for (int b = 1; b <= block; ++b) mvrele(cn::plot_strokes, b);
  mvrele(cn::plot_strokes, 0);
}

void umove(float x, float y) {
  if (ihdwch.hardware_plot != 0) draw_plot(x, y, 3);
}

void upen(float x, float y) {
  if (ihdwch.hardware_plot != 0) draw_plot(x, y, 2);
}

namespace {

[[noreturn]] void plot_stop(const std::vector<std::string>& lines, const std::string& status, const std::string& text,
                            int code) {
  for (const std::string& l : lines) listing_line(l);
  if (!status.empty()) remark(status);
  qvendx();
  interact();
  engine_stop(text, code);
}

}  // namespace

void plslnk() {
  const int n = one.node_count;
  if (n >= 1500)
    plot_stop({"", "  *** THE SYSTEM AT PRESENT CAN ONLY PLOT STRUCTURES WITH LESS THAN 1500 NODES; NO PLOT-TAPE PRODUCED ***"},
              "CANNOT PLOT >1500 NODES", "CANNOT PLOT >1500 NODES", 71);
  // Strokes already in the pool are kept, not rebuilt.
  if (mvpoin(cn::plot_strokes) != 0) return;
  PlotLinks links(n);
  auto link = [&](int a, int b, int weight) {
    if (a < 1 || a > n || b < 1 || b > n) return;
    if (!links.add(a, b, weight))
      plot_stop({"", " ***** PROGRAM ABORTS IN PLSSIC, CANNOT HANDLE", "       MORE THAN 120 LINKS GOING INTO 1 NODE"}, "",
                "PROGRAM ABORTS IN PLSSIC", 0);
  };
  if (one.member_count != 0 && mvpoin(cn::member_rows) != 0) {
    for (int m = 1; m <= one.member_count; ++m) {
      i32 words[68];
      mvbkio(cn::member_rows, -m, words, 34, one.member_count, 1);
      // Members weigh 10000 and element edges 1, so the sum keeps both counts apart while edges
      // stay below 10000: one member along two element edges gives 10002.
      link(words[2], words[4], 10000);
    }
    mvrele(cn::member_rows, 0);
  }
  if (one.element_count != 0 && mvpoin(cn::element_rows) != 0) {
    const int row = two.element_row_length;
    std::vector<i32> words(static_cast<std::size_t>(2 * row));
    for (int e = 1; e <= one.element_count; ++e) {
      mvbkio(cn::element_rows, -e, words.data(), row, one.element_count, 1);
      const int k = words[2];
      std::vector<int> nodes;
      for (int q = 1; q <= k; ++q) {
        // Slots count from 1 and span two words, so slot s starts at word 2s - 2. With dimension 2
        // the nodes lie in slots 11, 14, 17, that is words 20, 26, 32.
        const int slot = 11 + (q - 1) * (one.dimension + 1);
        if (2 * slot - 2 < static_cast<int>(words.size())) nodes.push_back(words[static_cast<std::size_t>(2 * slot - 2)]);
      }
      for (const auto& [a, b] : element_links(one.element_type, nodes)) link(a, b, 1);
    }
    mvrele(cn::element_rows, 0);
  }
  store_strokes(links.pen_path());
  if (iparam("ICN", 3) != 0) {
    // The links and strokes through the pool dump: every node's list as
    // the path left it, then every stroke block.
    mvdef0(cn::plot_links, n, 0);
    for (int a = 1; a <= n; ++a) {
      const std::vector<i32> w = links.list_words(a);
      mvdfsd(cn::plot_links, a, w.data(), static_cast<int>(w.size()));
      mvrele(cn::plot_links, a);
    }
    for (int a = 1; a <= n; ++a) mvdump("ICN   ", cn::plot_links, a, 0);
    for (int b = 1; b <= 100 && mvscdf(cn::plot_strokes, b) != 0; ++b) mvdump("INDL  ", cn::plot_strokes, b, 0);
    mveras(cn::plot_links, 0);
  }
}

}  // namespace vk::engine
