// The counts of the storage files. A count is a decimal text with no limit
// to its length, so it is read, compared, added and counted on exactly, digit
// by digit: a double holds fifteen digits, and a count past them would rank
// with its neighbours, sum wrongly and, written back, lose its last digits.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Count {
 public:
  // 0.
  Count() = default;

  // The number the text begins with, as leading_number() reads it (leading
  // blanks, an optional sign, digits, an optional fraction; 0 when there is
  // none), held exactly.
  static Count read(std::string_view text);

  bool is_whole() const { return fraction_.empty(); }

  // The count as a machine number when it is whole and has at most 18
  // digits (every count a board really holds); nothing otherwise. Long
  // lists compare and add these, and keep the exact path for the rest.
  std::optional<std::int64_t> small_whole() const;
  // What read(text).small_whole() gives, read straight from the text
  // without building the count: long lists read their counts through here.
  static std::optional<std::int64_t> small_whole_of(std::string_view text);

  // The decimal text: "-" for a count below 0, the whole digits ("0" when
  // there are none), then "." and the fraction when there is one. No
  // blanks, no leading or trailing zeros, never an exponent.
  std::string text() const;

  Count& operator+=(const Count& other);

  // The nearest whole number; a half goes to the even neighbour.
  Count rounded() const;

  std::strong_ordering operator<=>(const Count& other) const;
  bool operator==(const Count& other) const = default;

 private:
  bool negative_ = false;  // never set for 0
  std::string whole_;      // digits before the point, no leading zeros
  std::string fraction_;   // digits after the point, no trailing zeros
};

// The count text of a record after one more launch. A whole count grows by
// exactly one at any length ("99999999999999999999" gives
// "100000000000000000000"); a count with a fraction is counted as a double
// and written by count_text() ("2.5" gives "3.5"); a text that is no number
// reads as 0 and gives "1".
std::string counted_text(std::string_view count);

}  // namespace vk
