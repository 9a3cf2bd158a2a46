// What the tests of the rules at no design section on a leg's interior
// points share: the model built afresh for the job records, the job's
// design sections replaced by a few with given bars, and the ultimate
// envelope of envelopes formed as the design forms it.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "design/sections.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "results/envelopes.hpp"

namespace vk::test {

struct Bars {
  int count;
  float diameter;
};

// The model built afresh for the job records as they stand.
inline void build_model() {
  int ut = vesint.unit_type;
  ASSERT_TRUE(setnum(ut));
  ASSERT_TRUE(setcam(ut));
  ASSERT_TRUE(setpro(ut));
}

// The job's design sections replaced by `sections`, each with the same
// bars on both faces, and no critical section anywhere.
inline void sections_at(const std::map<int, Bars>& sections) {
  for (int node = 1; node <= 200; ++node) {
    vesint.design_section(node) = 0;
    vesint.critical_section(node) = 0;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = 0;
      vesint.bar_diameter(face, node) = 0.0f;
    }
  }
  for (const auto& [node, b] : sections) {
    vesint.design_section(node) = 1;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = b.count;
      vesint.bar_diameter(face, node) = b.diameter;
    }
  }
}

// The job's recent ultimate selection formed into case 15, as the design
// forms it; 1 when formed.
inline int form_ultimate_selection() {
  int n = 0;
  Array1<int, 70> chosen;
  recent_selection(n, chosen, 0);
  int formed = 0, vehicle = 0;
  CaseFlags flags;
  CaseFactors factors;
  Ftext<180> title;
  ultimates(formed, flags, factors, in_service_layer, vehicle, title_design, title, 1, choice_all, envelope_case,
            selection_of(chosen, n));
  return formed;
}

}  // namespace vk::test
