#include "engine/control/messages.hpp"

#include <array>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/control/cards.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {
namespace {

// The table, indexed by the absolute message number.  The spelling is the
// system's own and is kept exactly (NEMERIC, SPECIFICATN, LOADNGS ...).
const std::array<const char*, kMessageCount> kMessages = {
    "EXPECTED INTEGER - NUMBER HAS FRACTIONAL PART",  // 1
    "UNDEFINED NUMBER IS USED",  // 2
    "NON-NUMERIC ERROR",  // 3
    "NUMERIC ERROR",  // 4
    "PARAMETER NOT AS EXPECTED OR INSUFFICIENT PARAMS",  // 5
    "INSUFFICIENT PARAMETERS",  // 6
    "RANGE OF \"TO\" AND \"STEP\" ILLEGAL",  // 7
    "CONTINUATION MARK (-) FOLLOWED BY PARAMETERS",  // 8
    "ILLEGAL PARAMETER",  // 9
    "NUMBER USED IS OUT OF ALLOWABLE RANGE",  // 10
    "ERROR IN STATEMENT SPECIFICATION",  // 11
    "COMMAND NOT AS EXPECTED",  // 12
    "TOO MANY PARAMETERS - EXTRA ONES IGNORED",  // 13
    "EXPECTED NEMERIC PARAMETER  -  NOT FOUND",  // 14
    "EXPECTED ALPHA PARAMETER  -  NOT FOUND",  // 15
    "REDUNDANT DEFINITION - ALREADY SPECIFIED",  // 16
    "THIS CARD MUST COME AFTER NUMBERS ARE DEFINED",  // 17
    "STRUCTURE NOT SUPPORTED FOR ALL TRANSLATION",  // 18
    "VALUE SPECIFIED IS INVALID",  // 19
    "DATA STATEMENT OUT OF PLACE",  // 20
    "FIRST CARD MUST BE HEADING CARD",  // 21
    "FOLLOWING CARDS NOT VALIDATED - LOOK FOR HEADING",  // 22
    "HEADING CARD FOUND - VALIDATION CONTINUES",  // 23
    "INPUT CONTROL CARDS INCOMPLETE",  // 24
    "NUMBER OF NODES CARD MISSING",  // 25
    "NUMBER OF ELEMENTS CARD MISSING",  // 26
    "NUMBER OF MEMBERS CARD MISSING",  // 27
    "NUMBER OF LOADINGS CARD MISSING",  // 28
    "TYPE SPECIFICATION MISSING OR INCOMPLETE",  // 29
    "INVALID COMBINATION OF TYPES",  // 30
    "NUMBER OF NODES NOT AS SPECIFIED",  // 31
    "NUMBER OF ELEMENTS NOT AS SPECIFIED",  // 32
    "NUMBER OF MEMBERS NOT AS SPECIFIED",  // 33
    "NUMBER OF LOADINGS NOT AS SPECIFIED",  // 34
    "COMMAND ILLEGAL FOR STRUCTURE TYPE",  // 35
    "LIST LENGTH EXCEEDS PROGRAM OR SPECIFICATION LIMIT",  // 36
    "NODE PREVIOUSLY DEFINED",  // 37
    "ELEMENT PREVIOUSLY DEFINED",  // 38
    "MEMBER PREVIOUSLY DEFINED",  // 39
    "",  // 40
    "RELEASE SPECIFICATN ILLEGAL OR PREVIOUSLY DEFINED",  // 41
    "INVALID SPECIFICATION OF MEMBER DISTORTION",  // 42
    "START AND END COORDINATES OF MEMBER ARE IDENTICAL",  // 43
    "PT. GIVEN LIES ON LOCAL X AXIS",  // 44
    "NO \"BETA FROM\" CLAUSE AFTER \"SAME PLANE\" CLAUSE",  // 45
    "KEY WORD OR ESSENTIAL MEMBER PROPERTY ABSENT",  // 46
    "",  // 47
    "ELEMENT TYPE UNDEFINED - CARD NOT VALIDATED",  // 48
    "WRONG NUMBER OF NODES FOR ELEMENT TYPE",  // 49
    "SPECIFICATION OF RECTANGLE IN ERROR",  // 50
    "SPECIFICATION OF ELEMENT IN ERROR, VOLUME ZERO",  // 51
    "SPECIFICATION OF BODY FORCE IN ERROR",  // 52
    "THICKNESS MEANINGLESS WITH THIS SHAPE - IGNORED",  // 53
    "LOADNGS LIMITED TO 1500/DOF IF PARAMS=ELMTFCE",  // 54
    "SUPPORT PREVIOUSLY DEFINED",  // 55
    "CONDITION OF SUPPORTS FOR LIST OF NODES DIFFER",  // 56
    "INVALID SUPPORT FOR THIS TYPE",  // 57
    "START OF MEMBER LOAD GT OR EQ ( >= ) END OF LOAD",  // 58
    "NO. OF LOADGS LIMITED TO 3000/DOF (500 TYPE UNKN.)",  // 59
    "NUMBER OF LOADINGS LIMITED TO 8 WITH ISOPAR. ELT.",  // 60
    "LOADG DATA TYPE UNKNOWN  (SEARCH FOR NEXT LOADING)",  // 61
    "MEMBER LOADS NOT ALLOWED ON TRUSS STRUCTURES",  // 62
    "PRECRIBED DISPLACEMTS ON INCL SUPPORT NOT ALLOWED",  // 63
    "LOAD ON MEMBER OUTSIDE SPAN OF MEMBER",  // 64
    "SUPPORT CONDITION WILL NOT ALLOW THIS LOAD",  // 65
    "NODAL LOAD OR DISPT INVALID FOR THIS DEG OF FRDM",  // 66
    "ONLY 5 PLOTS ALLOWED; EXTRAS IGNORED",  // 67
    "PLOT MESH SPECIFICATION IN ERROR",  // 68
    "NON-FATAL ERROR IN TABULATE COMMAND",  // 69
    "THIS FEATURE NOT YET AVAILABLE",  // 70
    "PROBLEM SHOULD TERMINATE ON A FINISH CARD",  // 71
    "NOT SI UNITS, RECORD IGNORED",  // 72
    "SECTION NOT ON FILE OR ILLEGAL PARAMETER",  // 73
};

// Set once the first message of the program run has been echoed on the
// console; no problem or run resets it.
bool g_first_message_echoed = false;

}  // namespace

std::string message_text(int n) {
  const int a = n < 0 ? -n : n;
  if (a >= 1 && a <= kMessageCount) return kMessages[static_cast<std::size_t>(a - 1)];
  return "MESSAGE" + fio::i(a, 6) + " NOT IN MESSAGE TABLE";
}

std::string marker_line(int column) {
  std::string m(80, '*');
  for (int c = column - 1; c <= column + 1; ++c)
    if (c >= 1 && c <= 80) m[static_cast<std::size_t>(c - 1)] = ' ';
  if (column >= 1 && column <= 80) m[static_cast<std::size_t>(column - 1)] = '\'';
  return "  " + m;
}

std::string message_line(int n, int column) {
  return fio::x(10) + padded(message_text(n), 50) + " (LAST COL SCANNED=" + fio::i(column, 2) + ")";
}

std::string limit_line(int limit) {
  return "  ***** ERROR LIMIT OF" + fio::i(limit, 4) + " REACHED, JOB ABORTED *****";
}

std::string jerrms_line(int kind, int value) {
  const std::string v = fio::i(value, 6);
  switch (kind) {
    case 2: return fio::x(10) + "NODE NUMBER " + v + " HAS BEEN DEFINED BEFORE";
    case 3: return fio::x(10) + "NODE NUMBER " + v + " IS NOT LINKED TO OTHER NODES";
    case 4: return fio::x(10) + "NUMBER OF NODES FOUND =" + v;
    case 5: return fio::x(10) + "NUMBER OF ELEMENTS FOUND =" + v;
    case 6: return fio::x(10) + "NUMBER OF MEMBERS FOUND =" + v;
    case 7: return fio::x(10) + "NUMBER OF LOADINGS FOUND =" + v;
    default: return "  " + std::string(80, '*');
  }
}

void reset_first_message_echo() { g_first_message_echoed = false; }

void jerror(int code) {
  if (code >= 0) {
    one.job_status = 1;
    ++one.error_count;
  } else {
    ++one.warning_count;
  }
  const int column = pckqz1.column - 2;
  const std::string marker = marker_line(column);
  if (space1.card_error_marked == 0) {
    jcline(1);
    listing_line(marker);
    space1.card_error_marked = 1;
  }
  jcline(1);
  listing_line(message_line(code, column));

  if (!g_first_message_echoed) {
    g_first_message_echoed = true;
    console_line(std::string(pckqz.card, static_cast<std::size_t>(pckqz1.card_length)));
    console_line(marker.substr(0, 78));
    console_line(fio::x(5) + padded(message_text(code), 50) + " (INPUT LINE = " + fio::i(pckqz1.line_number, 5) +
                 ")");
    interact();
  }

  if (one.error_count >= one.error_limit) {
    const std::string limit = limit_line(one.error_limit);
    listing_line(limit);
    console_line(limit);
    qvendx();
    interact();
    engine_stop(limit);
  }
}

void jerrms(int kind, int value) {
  jcline(1);
  listing_line(jerrms_line(kind, value));
  if (kind == 2) {
    one.job_status = 1;
    ++one.error_count;
  } else if (kind == 3) {
    ++one.warning_count;
  }
}

}  // namespace vk::engine
