// The job's identification lines, which head every sheet and report.
#pragma once

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

// The identification of the job (the JobID command, option 0, and every
// new job): get_jobident over the job's lines with today's date and the
// project type, then the job saved.  The analysis is not marked.
void getjobident(int option);

// "JOB IDENTIFICATION": project title, job, designer and two comments
// (lines 1, 2, 3, 5 and 6 of texts; 4, 7 and 8 are not touched) in edit
// fields of 80 characters, and the sentence of the installation (0
// highway, 1 single track rail, any other multi-track rail).  "Clear"
// blanks the five lines and shows the dialog again; any other ending (OK,
// Enter, closing) copies the fields as the dialog last showed them into
// the lines.  option and date change nothing shown.
void get_jobident(Array1<Ftext<80>, 8>& texts, int option, const Ftext<11>& date, int installation);

}  // namespace vk
