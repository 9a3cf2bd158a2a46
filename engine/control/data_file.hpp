// Records of the data file named on a READ card (channel 9).
//
// The file is read as the READ card says:
//  - formatted with the card's FORMAT text, e.g. READ NODES.DAT FORM (I5,2F10.4);
//  - free format (blank- or comma-separated values, a record may span
//    lines) when that text begins with an asterisk: READ NODES.DAT FORM *;
//  - unformatted without FORM.  An unformatted record is a sequential
//    record as Fortran compilers of the gfortran family write it: a 4-byte
//    byte count, the values, and the same byte count again; integers are
//    32-bit, reals 64-bit, little-endian.  A record longer than the values
//    asked for is read in part (the rest is skipped, as a Fortran READ
//    does); a shorter one is an error.
//
// A record that cannot be read is reported in the listing, with message 4
// for a number that does not read, 5 for an unformatted record that is
// short or broken, 11 for a FORMAT text that is not valid or does not suit
// the values; the reader then stops.  The end of the file ends the reading
// quietly: the count checks of the section report what is missing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <span>

#include "base/fortran.hpp"

namespace vk::engine {

class DataFileRecords {
 public:
  // mode 0 unformatted, otherwise formatted with the READ card's text.
  explicit DataFileRecords(int mode);

  // False when the FORMAT text was refused (message 11 given).
  bool usable() const { return usable_; }

  enum class Result { ok, end, failed };
  // The next record: its integers, then its reals.
  Result next(std::span<int> ints, std::span<double> reals);
  // The next record of integers whose last leading value says how many
  // follow it: `lead` values, then that many more (as many as `ints`
  // holds; a count beyond it reads only those).
  Result next_counted(std::span<int> ints, std::size_t lead);

 private:
  Result next_unformatted(std::span<int> ints, std::span<double> reals);
  Result read_formatted(std::span<int> ints, std::span<double> reals, const std::function<bool(std::string&)>& source);

  int mode_ = 0;
  bool free_ = false;
  bool usable_ = true;
  std::optional<fio::Format> format_;
};

}  // namespace vk::engine
