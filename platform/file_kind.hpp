// The kinds of file: each kind has its own directory, named in the system
// file (job/files.hpp resolves a name of a kind to its host path).  The
// codes stand here, below every floor that names a kind, the engine's
// included.
#pragma once

namespace vk {

enum FileKind : int {
  kind_program = 1,   // program data, help pages, section library
  kind_vehicles = 2,  // vehicle library
  kind_settings = 3,  // settings and lists, engine scratch files
  kind_work = 4,      // working directory: work file, engine files, reports
  kind_jobs = 5,      // the user's job directory, recent-job list
};

}  // namespace vk
