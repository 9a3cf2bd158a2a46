// The main reinforcement of the design sections and the bar diameter
// chooser.  Bar data does not enter the frame analysis: these dialogs never
// mark it out of date.
#pragma once

namespace vk {

// "Section reinforcement (Number of bars, bar diameter)": for each of the
// first 25 design sections the bar count and diameter of the inside and
// outside faces with the spacing they give (on the cover the checks take
// for the section: the leg cover on a leg), and the tools that set every
// section at once or raise the counts to the minimum steel rule.  reset 0
// (the menu) saves the job on OK; reset 1 (the dimension notice, whose
// dialog saves afterwards) does not, and lets the minimum rule lower counts
// too.  Closing the dialog puts every diameter and count back as they were
// when it opened.
void inputbardiam(int reset);

// "Bar diameter": the ten standard sizes (8 to 36 mm, the one within 0.1 mm
// of diameter on) and "User specified", which asks for a size.  ok 1 with
// the chosen diameter after OK; ok 0 and diameter unchanged otherwise.
void selectdiameter(float& diameter, int& ok);

// The spacing (mm) of n bars of diameter db across a unit of length L (m)
// with the cover (mm) at both ends: nearest integer of
// (1000 L - 2 cover - db) / (n - 1); 0 for one bar or none.
int bar_spacing(float length, float cover, float db, int n);

// The bar count that meets the minimum steel rule on a face of overall
// depth D (m): the larger of L x the minimum steel area (mm2/m) and
// 0.002 x (1000 L) x (1000 D), over the area of one bar of db (mm), plus one.
int minimum_bar_count(float length, float min_steel_area, float depth, float db);

}  // namespace vk
