// The job's materials and capacity reduction factors.
#pragma once

namespace vk {

// "Material properties": concrete density and grade, the subgrade modulus
// (U units and boxes only), the cover (the slabs') and the leg cover (the
// legs'), steel grade, minimum steel area and the serviceability limits.
// Cancel reads the work file back.
void getmaterial();

// "Capacity reduction factors" for moment and the four shear codes (0.1 to
// 1).  It does not save the job: the menu command does.  Cancel puts the
// five factors back as they were when the dialog opened, so that the save
// that follows writes the job unchanged.
void getfactors();

}  // namespace vk
