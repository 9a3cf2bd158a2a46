// Posting job and result values into the report store.
//
// The design sheets post their rows as numbered key families while the
// summary report is being built (vesint.html_mode = 1): row r of a stem
// is the key stem + two digits ("V*SM07").  A stem has at most 6
// characters, so every numbered key fits the 8 characters a key counts
// on; rows above 99 are never posted, since their key would name no row.
// Values are posted raw (job and result units); the value list decides
// the display.  Nothing is cleared first: rows beyond n keep what an
// earlier report posted.  A red flag, once set, stays until the next
// report clears them all.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The highest row a numbered key can name.
inline constexpr int kMaxPostedRow = 99;

// How a value fails against the limit of its row: `above` when its
// magnitude exceeds the limit's (an action over its capacity, a stress
// over its permitted value: red in the summary report, postarrayreared),
// `below` when it falls short of it (an area under its minimum,
// postarrayrearedmin).  A value equal to its limit passes both.
// `at_or_over` when its magnitude reaches the limit's: a crack width or
// reinforcement stress at or over the job's limit, which its sheet
// highlights (postarrayrearedat).
enum class LimitRule { above, below, at_or_over };
bool fails_limit(float value, float limit, LimitRule rule);

// stem + two-digit row ("Node" 3 -> "Node03").
std::string numbered_key(std::string_view stem, int row);

// values[0 .. n-1] as rows 1 .. n, only in HTML mode.
void postarrayrea(std::string_view stem, const float* values, int n);
// The same; the row's red flag is set when |value| > |limit|.
void postarrayreared(std::string_view stem, const float* values, int n, const float* limits);
// The same; the red flag when |value| < |limit|.
void postarrayrearedmin(std::string_view stem, const float* values, int n, const float* limits);
// The same; the red flag when |value| >= |limit|.
void postarrayrearedat(std::string_view stem, const float* values, int n, const float* limits);
// Whole numbers, held as REAL.
void postarrayint(std::string_view stem, const int* values, int n);
// The red flag of row `row` of an array already posted, for a value that
// fails by another rule than its own limit (a face whose neutral axis is
// too deep, whatever its capacity).
void mark_red(std::string_view stem, int row);

// Rows 1 .. 99 of a stem print "not checked" in this report, whatever
// the store holds (its check ended before it posted them), in either HTML
// mode.
void mark_rows_not_checked(std::string_view stem);

// "Node"01 .. "Node"99 := 0, whatever the HTML mode: the bending rows'
// template loop ends at the right count.
void zeronodei();

// The job summary: identification texts, geometry, materials, loading
// options and the fatigue texts (read back from what the fatigue check
// posted in the same report).  Called once per report, after the checks.
void set_string_parameters();

}  // namespace vk
