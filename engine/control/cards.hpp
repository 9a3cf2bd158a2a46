// The card reader: cards of the deck, their echo, items checked against
// what the caller expects, lists and ranges of numbers, the page line count.
//
// Every input reader of the engine works through these routines and sees
// the card only through the current word and the last number.  Rejected
// items are numbered messages (messages.hpp) under the card; the caller gets
// failed = 1 and normally abandons the card.
#pragma once

#include <string>
#include <string_view>

#include "engine/control/scanner.hpp"
#include "engine/runtime/number_maps.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/timing.hpp"  // jcline, used with every card echo

namespace vk::engine {

// `pckqz`: the current card (upper-cased) and the last word read.
struct Pckqz {
  char card[80];
  char word[20];
  std::string_view card_view() const { return {card, 80}; }
  std::string_view word_view() const { return {word, 20}; }
};

// `pckqz1`: the scanner state.
struct Pckqz1 {
  i32 column;           // next column to scan
  i32 token_start;      // first column of the last item
  i32 token_end;        // last column of the last item
  i32 card_length;      // effective length of the card (a multiple of 4)
  double number;        // the last number
  i32 integer;          // the last number as an integer (jckint); -9999 after a failure
  i32 statement_ended;  // 1 when the last statement ended at "$"
  i32 saved_column;     // column to return to when a look-ahead item is given back
  i32 line_number;      // cards read from the deck
};

extern Pckqz pckqz;
extern Pckqz1 pckqz1;

// Kinds of item a caller asks jgtpar for.
enum ItemKind : int {
  kind_any = 0,
  kind_number = 1,
  kind_integer = -1,
  kind_word = 2,
  kind_optional_number = 3,
  kind_optional_integer = -3,
  kind_optional_word = 4,
};


void jstdel(char delimiter);
void jstend(char terminator);
// Next card without echo; the end of the deck ends the run (fatal stop).
void jnwcd1();
// Next card, echoed.
void jnwcrd();
int jlenrc();
void jprcrd();
int jpckup();
void jgtpar(int& type, int kind, int& failed);
int jckint();
int jcompa(const std::string_view* table, int first, int last, int n = 4);
// 1 when the current word begins with word4's first 4 characters (with
// all of a shorter word4).
inline int jcomp4(std::string_view word4) {
  word4 = word4.substr(0, 4);
  return std::string_view(pckqz.word, word4.size()) == word4 ? 1 : 0;
}
// The current word's first 4 characters.
std::string_view current_key();

// How a list of numbers ended: at the end of the statement, at a word that
// is not part of the list (it stays current for the caller), or refused
// with a message.
enum class ListEnd : int { statement_ended = -1, word_current = 0, failed = 1 };

// A list of numbers into pool array `list_code` (one word per entry, its
// length the capacity), see the card reader's list rules.
ListEnd jgtlst(int mode, int list_code, int highest, int& count, int map_code, int largest);
void jchkto(int range_start, int& range_end, int& step, int extra_count, int* extras, int largest,
            int& failed);

// The upper-cased card image of a deck line: columns beyond 80 dropped,
// shorter lines blank-padded.
std::string card_image(std::string_view line);
// The same image written into card80 (80 characters) without a string of
// its own: the card reader's path for every card of the deck.
void set_card_image(std::string_view line, char* card80);

}  // namespace vk::engine
