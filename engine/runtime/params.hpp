// The parameter file PARAMS, the engine's file opener, the start-up stop,
// the banner and the input-listing page header.
#pragma once

#include <string>
#include <string_view>

namespace vk::engine {

// Read PARAMS (channel 15, working directory; created empty when missing).
void qvntcd();
// Next non-blank PARAMS line: kind 0 keyword line, 1 plain line, -1 end.
void qvgtpa(std::string& keyword7, std::string& value20, int& kind);
// Position (1..n) of a 7-character word in a table of 7-character entries.
int qvomp7(std::string_view word, const std::string_view* table, int n);
// Store one option word in slot `count` and advance count.
void qvpars(std::string_view word, int& count);
// Octal POOL value; a character outside 0-7 is a PARAMS stop.
void qvoctp(std::string_view value20, int& result);

// Refuse PARAMS naming one file for two of the engine's files (the deck,
// the listing, the plot file, PARAMS itself and the scratch files), as the
// opener resolves the names: a listing written over the deck destroys it.
// Called before anything is opened for writing (by qvntcd before it makes
// ITERATES.SCR, and by qvinit before the deck and the listing); a clash is
// a PARAMS stop naming both keywords.
void qvsame();

// Open a channel: status "OLD" (must exist), "UNK" (created when missing),
// "SCR" (scratch, opened like UNK and rewound when already open), form "FOR"
// or "UNF"; the 20-character name is resolved for the file kind.  A deck
// that cannot be opened is the "INPUT FILE MAY NOT EXIST" stop.
// `truncate` empties the file (the listing is created or overwritten).
void qvopen(int channel, std::string_view name20, std::string_view status, std::string_view form, int kind,
            bool truncate = false);
// ZELK.ENV on channel 5 (direct access, created when missing, kept when it
// exists); a failure to open it is the open stop.
void open_envelope_file();
// Forget the status and form of the previous call (every run starts afresh).
void qvopen_reset();
// Fatal start-up stop: status line, trace file c.trb, qvendx, stop.
// `reason` is the line a person can act on when the message alone is not
// it (the file and the system's reason of a failed open).
[[noreturn]] void qvnerr(std::string_view message60, std::string_view reason = {});

void qvbann();
void v7lupd();

}  // namespace vk::engine
