// The pen path of a structure drawing: the links between nodes (one per
// member, one per element edge, weighted 10000 per member and 1 per edge)
// and the strokes that draw every link exactly once, lifting the pen as
// little as the walk allows.  The strokes are kept in the pool (pen
// strokes, blocks of 80) for the plot step to save with the engine state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vk::engine {

struct Stroke {
  int from = 0;
  int to = 0;
  int weight = 0;
  bool operator==(const Stroke&) const = default;
};

// The node links of a problem while the path is built.
class PlotLinks {
 public:
  static constexpr int kMostLinks = 120;  // distinct links into one node

  explicit PlotLinks(int nodes);
  // Adds `weight` to the link a-b in both nodes' lists; false when a list
  // would take a 121st link (nothing is added then).
  bool add(int a, int b, int weight);
  // The weight of the link a-b (0: none), and the distinct links of a node.
  int weight(int a, int b) const;
  int links(int a) const;
  // The walk: from node 1, the first unvisited link of the current node
  // after the other; at a node with none left, the pen lifts to the first
  // neighbour that still has a link and draws that link; then the lowest
  // node with links left starts again.  Every link is drawn exactly once.
  std::vector<Stroke> pen_path();
  // Node a's list as the pool lays it out: pairs (linked node, weight),
  // visited links negated, free pairs zero, in steps of 12 words.
  std::vector<std::int32_t> list_words(int a) const;

 private:
  struct Pair {
    int node = 0;  // negative once visited
    int weight = 0;
  };
  // The first unvisited link of a node, marked visited at both ends; 0 when
  // none is left (the count is then negated).
  int take(int node, int& weight);

  std::vector<std::vector<Pair>> lists_;
  std::vector<int> count_;
};

// The node pairs an element adds: solids (element type 5) of 4, 6, 8 and 20
// nodes by their edges, any other element the closed ring of its nodes.
std::vector<std::array<int, 2>> element_links(int element_type, const std::vector<int>& nodes);

// The strokes into the pool's pen strokes (codename 85: 100 slots of
// blocks of 240 words, 80 strokes each, in path order; a closing block of
// 10 zero words when the last block is exactly full).  A path beyond
// 100 blocks is the pool's stop.
void store_strokes(const std::vector<Stroke>& strokes);

// Pen moves to the application's plot routine when the hardware plot
// switch is on: a pen-up move (pen code 3) and a pen-down draw (pen code
// 2).  Nothing calls them.
void umove(float x, float y);
void upen(float x, float y);

}  // namespace vk::engine
