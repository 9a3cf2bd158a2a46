// Finish checks: the FINISH command checks the whole problem, completes the
// derived input data and reports the error and warning totals; after
// PRINT DATA it prints the input data pages.
#pragma once

#include "engine/control/cards.hpp"
#include "engine/control/readers.hpp"

namespace vk::engine {

void v5fini();
// The internal-to-external map of `count` words from the external-to-
// internal one.
void v5sntl(NumberMap external_map, int internal_map, int count);
void v5sinc();
void v5knda();

// The input data pages.
void v5prhd(int kind, int mode);
void v5prnd();
void v5prmm();
void v5prel();

}  // namespace vk::engine
