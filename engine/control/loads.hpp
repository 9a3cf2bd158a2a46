// Load data: the LOADING card and the commands that qualify a loading, the
// nodal-load section headers, COMBINATION and ENVELOPE with their data
// cards, and the loading records they write.
#pragma once

#include "engine/control/readers.hpp"
#include "engine/runtime/loading_records.hpp"

namespace vk::engine {

// Look ahead over the rest of the card: 0 no word, 1 its last word is
// `word4`, 2 its last word is another word (or a malformed one, or a
// continuation mark).  The scanner is left where it was.
void v3ccrd(int& result, const char* word4);
// The rest of the card may hold only a comment: each item is warning 13.
void v3feoc(int& failed);
void v3aaaa();

// Append one loading record to the temporary loading file.
void write_loading_record(const LoadingRecord& r);
// The end record (code 2) of the open loading, combination or envelope.
void write_loading_end();
// Closes the open case with its one end record (at the next case header
// and at the end of the loadings); nothing when no case is open.
void close_open_case();

}  // namespace vk::engine
