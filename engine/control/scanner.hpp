// The card scanner: one item of an 80-column card image.
//
// A pure function of the card, its effective length, the column to start at
// and the two changeable characters, so the whole free-format grammar can be
// checked by tables.  The card reader (cards.hpp) keeps the state between
// calls and turns rejected items into numbered messages.
#pragma once

#include <string_view>

#include "base/ftext.hpp"

namespace vk::engine {

// Item types the scanner returns.
enum ItemType : int {
  item_word = 1,
  item_number = 2,
  item_bad_number = 3,    // malformed number
  item_bad_word = 4,      // a character outside every class
  item_end = 5,           // terminator or end of the card
  item_continuation = 6,  // a lone "-"
  item_delimiter = 7,
};

struct ScanItem {
  int type = item_end;
  int token_start = 0;  // first column of the item
  int token_end = 0;    // last column of the item
  int next_column = 1;  // where the next scan starts
  Ftext<20> word;       // the word's first 20 characters (type 1)
  double number = 0.0;  // the value (type 2)
  // A number whose value overflowed to infinity (or a huge exponent on a
  // non-zero mantissa): it reads as a number but must never be used.
  bool overflow = false;
};

// Scans one item of card(1..card_length) starting at column.  card must hold
// at least card_length characters (an 80-character card image).
ScanItem scan_item(std::string_view card, int card_length, int column, char delimiter = ';',
                   char terminator = '*');

// Effective length of a card: 4 x the number of 4-column groups up to and
// including the last group holding a non-blank character; 0 for a blank card.
int card_effective_length(std::string_view card80);

}  // namespace vk::engine
