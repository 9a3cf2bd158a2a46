// Program version and build date, the installation lines of the version
// file, and the About box.
#pragma once

#include <string>
#include <vector>

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

// mode 1 stores version and date; any other mode fetches them.
void putversion(Ftext<5>& version, int mode, Ftext<10>& date);
// The i-th About-box heading (1 or 2).
void gethed(int i, Ftext<21>& heading);

// The installation lines of the optional version file VESKARO.VSN in the
// start-in directory: its first nine lines, each cut to 54 characters
// with tabs as blanks; all blank without the file.  Line 1 is the client
// the summary report names.
struct Vsn {
  Array1<Ftext<54>, 9> line;
};
extern Vsn vsn;
// Reads the version file into vsn.  Done with the first read of the
// system file, from the same directory, once a run.
void read_version_file();

// The About box's rows as it shows them: the version, a blank row, the
// build date, then the installation lines up to the last that is not
// blank (after a blank row).
std::vector<std::string> about_rows();
// The About box.
void copyright();

}  // namespace vk
