#include "results/multienv.hpp"

#include <algorithm>

#include "job/session.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"

namespace vk {

namespace {

void zero(MultiEnv& m) {
  m.moment.fill(0.0f);
  m.shear.fill(0.0f);
  m.axial.fill(0.0f);
  m.maxima.fill(0.0f);
  m.axial_least.fill(0.0f);
  m.posted = 0;
}

// Keep the extremes of case 15 in store; gov(kind, j, i) gives the
// governing number of a value that is taken (kind 0 moment, 1 shear, 2
// axial, 3 maxima with j the maximum).  The least axial force is the least
// over the envelopes posted.
template <typename Gov>
void post(MultiEnv& store, Gov gov) {
  auto& q = qvdatas;
  for (int m = 1; m <= 5; ++m) {
    if (q.cases.maxima(envelope_case, m) > store.maxima(1, m)) {
      store.maxima(1, m) = q.cases.maxima(envelope_case, m);
      store.maxima(2, m) = gov(3, m, 0);
    }
  }
  for_each_carried(q, [&](int i) {
    const float least = q.cases.axial_least(i, envelope_case);
    store.axial_least(i) = store.posted == 0 ? least : std::min(store.axial_least(i), least);
    if (q.case_axial()(i, envelope_case) > store.axial(i, 1)) {
      store.axial(i, 1) = q.case_axial()(i, envelope_case);
      store.axial(i, 2) = gov(2, 0, i);
    }
    const auto pair = [&](int kind, const ArrayN<float, 2, max_points, case_slots>& c,
                          ArrayN<float, 2, max_points, 2>& s) {
      if (c(1, i, envelope_case) < s(1, i, 1)) {
        s(1, i, 1) = c(1, i, envelope_case);
        s(1, i, 2) = gov(kind, 1, i);
      }
      if (c(2, i, envelope_case) > s(2, i, 1)) {
        s(2, i, 1) = c(2, i, envelope_case);
        s(2, i, 2) = gov(kind, 2, i);
      }
    };
    pair(0, q.case_moment(), store.moment);
    pair(1, q.case_shear(), store.shear);
  });
  ++store.posted;
}

// Case 15 := the values of a store.
void transfer(const MultiEnv& store) {
  results_formed();
  auto& q = qvdatas;
  for (int m = 1; m <= 5; ++m) q.cases.maxima(envelope_case, m) = store.maxima(1, m);
  for_each_carried(q, [&](int i) {
    q.case_axial()(i, envelope_case) = store.axial(i, 1);
    q.cases.axial_least(i, envelope_case) = store.axial_least(i);
    for (int j = 1; j <= 2; ++j) {
      q.case_moment()(j, i, envelope_case) = store.moment(j, i, 1);
      q.case_shear()(j, i, envelope_case) = store.shear(j, i, 1);
    }
  });
}

}  // namespace

void zeromultienv() { zero(qvdatas.multi_env); }

void postmultienv(int e) {
  const auto gov = static_cast<float>(e);
  post(qvdatas.multi_env, [gov](int, int, int) { return gov; });
}

void transfermultienv() { transfer(qvdatas.multi_env); }

void zeromultienvfill() { zero(veslop_stores.fill_multienv); }

void postmultienvfill() {
  post(veslop_stores.fill_multienv, [](int kind, int j, int i) {
    const MultiEnv& now = qvdatas.multi_env;  // a global: nothing to capture
    switch (kind) {
      case 0: return now.moment(j, i, 2);
      case 1: return now.shear(j, i, 2);
      case 2: return now.axial(i, 2);
      default: return now.maxima(2, j);
    }
  });
}

void transfermultifill() {
  auto& q = qvdatas;
  const MultiEnv& fill = veslop_stores.fill_multienv;
  transfer(fill);
  for_each_carried(q, [&](int i) {
    q.multi_env.axial(i, 2) = fill.axial(i, 2);
    for (int j = 1; j <= 2; ++j) {
      q.multi_env.moment(j, i, 2) = fill.moment(j, i, 2);
      q.multi_env.shear(j, i, 2) = fill.shear(j, i, 2);
    }
  });
}

}  // namespace vk
