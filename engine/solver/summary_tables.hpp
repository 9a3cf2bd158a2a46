// The summary tables: after the per-loading tables, for every node or
// member one line per basic loading and per stored combination, grouped
// under the item, so that all loadings of one item compare at a glance.
// SUMMARY selects the tables (3-bit fields: 1 displacements, 4 reactions,
// 5 member forces; 2 and 3 the element tables) and the lines (basic
// loadings, combinations or both).
#pragma once

#include <functional>
#include <vector>

#include "engine/solver/result_tables.hpp"

namespace vk::engine {

struct SummaryRun {
  ResultArrays& arrays;
  ResultPage& page;
  TableShape shape;
  int items = 0;         // one.summary_items
  int loadings = 0;      // one.summary_loadings: 1 basic, 2 combinations, 3 or 0 both
  int combinations = 0;  // stored combinations
  // The factors of stored combination k (one per basic loading).
  std::function<std::vector<double>(int)> combination_factors;
};

// The n values of loading k (mode other than 2), or of stored combination k
// formed from the basic loadings with `factors` (mode 2), from a row of n
// values per basic loading.
void r4comb(const std::vector<double>& row, int n, double* target, int k, int mode,
            const std::vector<double>& factors);

// The heading lines of a summary table kind (as the per-loading kinds:
// structure code + 10 displacements, + 40 reactions, 31-34 member forces).
std::vector<std::string> summary_heading(int kind);

// The summary tables in their order; the page is in summary mode meanwhile.
void r4summ(SummaryRun& run);

}  // namespace vk::engine
