// The vehicle editor: Loadings > Edit an existing vehicle and Create a new
// vehicle.  A vehicle file is shown in one wide panel (its description and
// counts, buttons for its arrays, Save, Save As, Exit, Clear, the pads and
// the locomotive flag), with a panel of its own for each array.  Every
// value a panel takes is held to the ranges the analysis reader holds a
// file to (VehicleEditorRanges, model/vehicle_file.hpp), and a record the
// reader would refuse is never saved.  The editor touches no job.
#pragma once

#include <string_view>

#include "base/array1.hpp"
#include "model/vehicle_file.hpp"

namespace vk {

// The main panel's rows, in the caller's numbering the panel answers
// with.  Closing the panel answers its last row, which is not shown, and
// leaves as Exit does.
namespace vehicle_row {
enum : int {
  description = 1,
  vehicles,
  axles,
  wheels,
  increment,
  lane_factors,
  axle_spacings,
  axle_loads,
  wheel_spacings,
  separations,
  save,
  save_as,
  exit,
  clear,
  service_pads,
  locomotive,
  ultimate_pads,
  closed,
};
}  // namespace vehicle_row

// mode 1 (Edit an existing vehicle): the open-file dialog ("*.lod", the
// vehicle directory), then the editor on the file chosen, again and again
// until the dialog is cancelled.  mode 0 (Create a new vehicle): the
// editor once on the empty record.
void editvesvehicle(int mode);

// The main panel on v until Exit or the panel is closed, neither of which
// saves; mode 1 reads v.file first (opencvehicle).  Before each showing a
// count of 0 shows as 1 vehicle, 2 axles, 2 wheels and an increment of 0
// as 1.0.
void editcvehicle(VehicleRecord& v, int mode);

// The empty record: every array 0; lane factors 0.4 and separations 1.2 m
// for vehicles 1 to 6; the file "sample.lod" in the vehicle directory; the
// description "Sample vehicle file"; special impact 0.4.
void zerocvehicle(VehicleRecord& v);

// One wheel-spacing panel titled `title`: values[0] is the offset of the
// axle's first wheel from the front wheel of axle 1 ("Reference offset",
// shown for an axle other than 1 and for ALL; axle 1's is always 0),
// values[1 .. count - 1] the spacings of wheel k to k + 1.  Shown until
// every value is in range; accepted false (values untouched) when closed.
void editdarray(std::string_view title, float* values, int count, int axle, bool all, bool& accepted);

// The axle selection panels: selection = the axle chosen, axles + 1 for
// ALL, -1 when the panel was closed.  getaxle shows each axle's wheel
// spacings in brackets, getpads its pad width and length.
void getaxle(int& selection, const VehicleRecord& v);
void getpads(int& selection, int axles, const Array1<float, 100>& widths, const Array1<float, 100>& lengths);

// The pad panel of axle `selection` (axles + 1: every axle): width and
// length, each 0.1 to 3.0 m; accepted when OK took them.
void editpads(int selection, int axles, Array1<float, 100>& widths, Array1<float, 100>& lengths, bool& accepted);

// The editor's own record, which the commands work on.
VehicleRecord& vehicle_editor_record();

}  // namespace vk
