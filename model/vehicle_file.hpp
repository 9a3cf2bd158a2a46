// Vehicle files (.lod): the editor's vehicle record, the writer and the
// editor's reader, and the parse of a file's lines that the analysis reader
// shares.  The format, line by line: the description; the vehicles side by
// side in the group; their accompanying lane factors; the increment and
// the mean lane factor; axles and wheels over the group; per axle the group
// load and the spacing; the pads and wheel spacings of axle 1; the
// separations; the wheel loads; then an optional part with the wheel
// spacings and pads of every further axle, the locomotive flag, the
// ultimate pads and the special dynamic load allowance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/array1.hpp"
#include "base/array2.hpp"
#include "base/ftext.hpp"
#include "job/small_panels.hpp"

namespace vk {

// The editor's working copy of one vehicle (per vehicle of the group).
struct VehicleRecord {
  Ftext<255> file;
  Ftext<80> description;
  int vehicles = 0;  // nv, side by side
  int axles = 0;     // na
  Array1<float, 100> axle_loads;     // kN, one vehicle
  Array1<float, 100> axle_spacings;  // m, axle j behind axle j - 1
  int wheels = 0;                    // nw, per axle of one vehicle
  Array1<float, 100> wheel_spacings_1;  // m, axle 1 (element 1 the reference offset 0)
  float increment = 0.0f;               // m
  float pad_width = 0.0f;               // m, axle 1
  float pad_length = 0.0f;
  Array1<float, 100> lane_factors;
  Array1<float, 100> separations;  // m, from the previous vehicle (the first 0)
  // Wheel spacing w of axle j (element 1: offset of the first wheel from
  // the front wheel of axle 1).
  Array2<float, 100, 100> wheel_spacings;
  Array1<float, 100> pad_widths;  // m, service, per axle
  Array1<float, 100> pad_lengths;
  Array2<float, 100, 100> wheel_loads;  // kN, wheel w of axle j
  int locomotive = 0;                   // 1: a railway locomotive
  Array1<float, 100> ult_pad_widths;    // m, ultimate, per axle
  Array1<float, 100> ult_pad_lengths;
  float special_impact = 0.4f;
};

// The text savecvehicle writes for a record, every line ending in "\n".
// Empty (with why in `refusal`) for a record no file can hold: fewer than
// one vehicle, axle or wheel, more than 100 axles or 100 wheels per axle
// over the group.
std::string vehicle_file_text(const VehicleRecord& v, std::string* refusal = nullptr);

// Writes the record's file.  save_mode 0 Save (asks before overwriting an
// existing file; a blank name behaves as Save As), other Save As (the
// save-file dialog in the vehicle directory).  The chosen name is kept in
// v.file.  A record the analysis reader would refuse is said in the box
// "Vehicle not saved" before any question or dialog, and nothing is
// written.  True when the file was written.
bool savecvehicle(VehicleRecord& v, int save_mode);

// Why the analysis would refuse the file the record makes, at the reader or
// at the deck (an axle further behind the first than the deck's position
// field allows), as the user reads it ("Pad width of axle 1 is 0; it must
// lie in 0.1 to 3"), or empty when it would take it.
std::string vehicle_record_refusal(const VehicleRecord& v);

// Reads v.file into the record for the editor.  A missing file blanks the
// description and changes nothing else; an unreadable one is reported,
// naming the file and line, and changes nothing.
void opencvehicle(VehicleRecord& v);

// A vehicle file's values as they stand in it, before any reader's
// interpretation.  The optional part is kept as far as it could be read.
struct VehicleFileData {
  std::string description;
  int vehicles = 0;
  std::vector<float> lane_factors;
  float increment = 0.0f;
  float lane_reduction = 0.0f;
  int axles = 0;
  int wheels_total = 0;                  // nt over the group
  std::vector<float> group_axle_loads;   // kN, the whole group
  std::vector<float> axle_spacings;      // m
  float pad_width = 0.0f, pad_length = 0.0f;
  std::vector<float> wheel_spacings_1;   // nt values
  std::vector<float> separations;        // nv values
  std::vector<std::vector<float>> wheel_loads;  // per axle, nt values

  // Optional part: how far it was read.
  int offsets_read = 0;  // the last axle (from 2) whose nt wheel spacings were read
  std::vector<std::vector<float>> wheel_spacings;  // per axle from 2, nt values
  int pads_read = 0;  // the last axle (from 2) whose pads were read
  std::vector<float> pad_widths, pad_lengths;      // per axle from 2
  bool flag_read = false;
  int locomotive = 0;
  int ult_read = 0;  // the last axle whose ultimate pads were read
  std::vector<float> ult_pad_widths, ult_pad_lengths;
  bool special_read = false;
  float special_impact = 0.0f;
};

// The ranges the vehicle editor's panels allow, and so the analysis
// reader: its counts, the increment, every value of its array panels
// (lane factors, axle loads and spacings, wheel spacings, separations: 0
// to value_max, the bound of editcarray; a wheel set's reference offset
// -value_max to value_max), the pads.  More than one vehicle side by side
// take at most two wheels per axle each.
struct VehicleEditorRanges {
  static constexpr int max_vehicles = 6;
  static constexpr int max_axles = 20;
  static constexpr int max_wheels = 20;
  static constexpr int max_wheels_side_by_side = 2;
  static constexpr double increment_min = 0.1, increment_max = 1.0;
  static constexpr double value_max = kArrayValueMax;
  static constexpr double pad_min = 0.1, pad_max = 3.0;
  // The editor only: the axles within this of the first (m).  The deck
  // writes the lead wheel's position (at most the vehicle's length and the
  // unit's span, which its width of up to 100 m, legs and fillets keep
  // below about 103 m) in F6.2, at most 999.99 m.
  static constexpr double vehicle_length_max = 850.0;
};

// What a parse holds a file to: the editor's reader only to the room of
// its record (at most 100 vehicles, axles and wheels over the group; the
// editor's panels then check what it shows), the analysis reader to the
// editor's ranges, so that no file loads the unit with a vehicle that the
// editor could not have made.
enum class VehicleLimits { record, editor };

// A value a parse found outside its range: the field, the value as the
// file gives it and the range's ends.
struct VehicleValueFault {
  std::string field, value, low, high;
};

// Parses a vehicle file's text.  False when the mandatory part cannot be
// read or a value read is outside the limits, with `error` naming the line
// and the field ("line 11: spacing of axle 1 -50 is outside 0 to 1000000")
// and, for a value outside its range, `fault` (when given) its parts;
// the optional part ends quietly at its first line that cannot be read.
bool parse_vehicle_file(const std::string& text, VehicleFileData& out, std::string& error, VehicleLimits limits,
                        VehicleValueFault* fault = nullptr);

}  // namespace vk

namespace vk {

// Whether the job defines user vehicle v (2 or 3): its file is named and
// is not the null vehicle ("Null_vehicle.lod", no load) that a job without
// one holds.  Local cases 22 and 23 of an undefined vehicle carry nothing.
bool user_vehicle_defined(int v);

}  // namespace vk
