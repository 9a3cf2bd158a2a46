#include "engine/solver/second_order.hpp"

#include <cmath>
#include <cstdint>

#include "base/fortran.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/solver/dense.hpp"

namespace vk::engine {


double r1subs(int target, const std::vector<double>& factor, ResultArrays& a, int dimension, bool space,
              IterateFile& file) {
  double largest = 0.0;
  const int d = a.dof();
  const int loading = target < 0 ? -target : target;
  std::vector<double> row;
  std::vector<double> slot(static_cast<std::size_t>(d), 0.0);
  for (int i = 1; i <= a.node_count(); ++i) {
    a.displacement_row(i, row);
    if (target < 0) {
      r1comb(row, d, factor, slot.data());
    } else {
      for (int j = 0; j < d; ++j)
        slot[static_cast<std::size_t>(j)] = dense::ColMajor{row.data(), d}(j, loading - 1);
    }
    IterateRecord rec;
    file.read(i, dimension, rec);
    rec.translation[0] = slot[0];
    rec.translation[1] = slot[1];
    rec.translation[2] = space ? slot[2] : 0.0;
    for (double t : rec.translation) largest = std::max(largest, std::fabs(t));
    file.write(i, dimension, rec);
  }
  return largest;
}

std::vector<std::string> cycle_decision(int& cycles, int cycle, int max_cycles, double largest, double& measure) {
  std::vector<std::string> status;
  if (cycles >= 0) {
    status.push_back("MAXIMUM RESUBSTITUTED NODE DISPLACEMENT = " + fio::f(largest, 10, 4));
    return status;
  }
  const int tolerance = -cycles;
  if (largest == 0.0 || cycle >= max_cycles) {
    cycles = cycle;
  } else {
    const double change = std::fabs(largest - measure) / largest;
    if (measure != 0.0)
      status.push_back("DISPLACEMENT INCREASE = " + fio::i(static_cast<long long>(change * 100.0), 3) + " %");
    if (change < tolerance / 100.0) {
      status.push_back("END CYCLE - DISPLACEMENT WITHIN " + fio::i(tolerance, 2) + " %");
      cycles = cycle;
    }
  }
  measure = largest;
  return status;
}

}  // namespace vk::engine
