// One design section as the fatigue and crack-control checks see it: its
// thickness, the effective depth of each face, the job's materials and each
// face's bars.  The checks' calculations take it as plain input, so each is
// a function of explicit values; the sheets fill it from the job.
#pragma once

namespace vk {

struct FaceBars {
  int count = 0;           // bars across the unit length
  float diameter = 0;      // db, mm
};

struct SectionFaces {
  float thickness = 0;       // D, mm
  float depth_outside = 0;   // d of the outside face, mm
  float depth_inside = 0;    // d of the inside face, mm
  float unit_length = 0;     // L, m
  float cover = 0;           // mm
  float concrete_grade = 0;  // f'c, MPa
  float steel_grade = 0;     // fsy, MPa
  FaceBars outside;
  FaceBars inside;
};

// The faces with bars b put on one of them (1 outside, 2 inside), its
// effective depth the thickness less the cover and half a bar.
inline SectionFaces with_face_bars(SectionFaces f, int face, FaceBars b) {
  const float depth = f.thickness - (0.5f * b.diameter + f.cover);
  if (face == 1) {
    f.outside = b;
    f.depth_outside = depth;
  } else {
    f.inside = b;
    f.depth_inside = depth;
  }
  return f;
}

// The section actions of a node in a result case: the inside face takes
// the largest sagging moment, the outside face the largest hogging one
// (kNm over the unit length); with either goes the largest axial tension
// the case holds there (kN over the unit length, its least axial force
// where that is a tension; 0 where it is a compression, which the bars of
// a face are never credited with).
struct SectionMoments {
  float inside = 0;   // M+ = max(0, Mmin, Mmax)
  float outside = 0;  // M- = min(0, Mmin, Mmax)
  float tension = 0;  // max(0, -N least)
  // Whether the tension may be taken to occur with the moments.  Not where
  // it is the least axial force over several fill depths or passes of a
  // combined design: one depth's tension then meets another's moment, and
  // a tension that eases the concrete's stress is not credited there
  // (case_moments, workingfati).
  bool tension_with_moments = true;
};
// The spacing (mm) of a face's bars, the one the crack width and crack
// control checks take: n bars of diameter db across the unit length L (m)
// with the cover c at each end have their centres (1000 L - 2c - db) /
// (n - 1) apart.  A lone bar has no neighbour in its own unit: the nearest
// bar is the same bar of the next unit laid beside it, a unit length away,
// so its spacing is 1000 L (taking 0 for it, the limits on the spacing
// never saw a face of one bar across the whole unit).  No bars: 0.
inline float bar_spacing(int count, float diameter, float unit_length, float cover) {
  if (count > 1) return (1000.0f * unit_length - 2.0f * cover - diameter) / static_cast<float>(count - 1);
  return count == 1 ? 1000.0f * unit_length : 0.0f;
}

inline SectionMoments section_moments(float m_min, float m_max) {
  SectionMoments m;
  m.inside = m_min > m_max ? m_min : m_max;
  if (m.inside < 0) m.inside = 0;
  m.outside = m_min < m_max ? m_min : m_max;
  if (m.outside > 0) m.outside = 0;
  return m;
}

}  // namespace vk
