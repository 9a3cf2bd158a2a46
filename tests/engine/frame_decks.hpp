// Whole decks run through zelk for the frame data tests: a deck of named
// cards (so that variants replace or add single cards), the listing of the
// run with its numbered messages, and stream 45 as the readers left it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/messages.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/zelk.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {

// The deck as the writer lays it out (cards keyed by a name so that the
// variants below can replace or add single cards).
struct Deck {
  std::vector<std::pair<std::string, std::string>> cards;

  void replace(const std::string& key, const std::string& card) {
    for (auto& c : cards)
      if (c.first == key) c.second = card;
  }
  void insert_after(const std::string& key, const std::string& card) {
    for (std::size_t i = 0; i < cards.size(); ++i)
      if (cards[i].first == key) {
        cards.insert(cards.begin() + static_cast<long>(i) + 1, {"+", card});
        return;
      }
  }
  std::string text() const {
    std::string s;
    for (const auto& c : cards)
      if (c.second != "<none>") s += c.second + "\n";
    return s;
  }
};

struct DeckRun {
  ZelkOutcome outcome;
  std::vector<std::string> listing;

  // Lines of numbered messages (errors and warnings) on the listing.
  std::vector<int> messages() const {
    std::vector<int> out;
    for (const std::string& l : listing) {
      // The problem's own messages: those before its totals line.
      if (l.rfind("  *****", 0) == 0 && l.find("ERROR(S)/") != std::string::npos) break;
      if (l.find("(LAST COL SCANNED=") == std::string::npos) continue;
      for (int n = 1; n <= 73; ++n) {
        if (n == 40 || n == 47) continue;
        if (l == message_line(n, column_of(l))) out.push_back(n);
      }
    }
    return out;
  }
  bool has(const std::string& line) const {
    return std::find(listing.begin(), listing.end(), line) != listing.end();
  }
  bool contains(const std::string& part) const {
    for (const std::string& l : listing)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static int column_of(const std::string& l) {
    const std::size_t p = l.find("(LAST COL SCANNED=");
    return std::atoi(l.c_str() + p + 18);
  }
};

class FrameDeck : public ::testing::Test {
 protected:
  test::TempDir dir;

  void SetUp() override { dir.write_system_file(); }

  DeckRun run(const Deck& deck, bool solve = false) {
    dir.write("kind4/PARAMS", std::string("INPUT = DECK.ZEL\nOUTPUT = DECK.OUT\n") +
                                  (solve ? "" : "SOLVE = N\n"));
    dir.write("kind4/DECK.ZEL", deck.text());
    DeckRun r;
    r.outcome = vk::zelk();
    std::istringstream in(dir.read("kind4/DECK.OUT"));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      while (!l.empty() && l.back() == ' ') l.pop_back();
      r.listing.push_back(l);
    }
    return r;
  }
};

// Stream 45 after a validated problem.
inline std::vector<LoadingRecord> loading_stream() { return loading_records45(); }

}  // namespace vk::engine
