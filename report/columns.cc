/*
 * Sets text and numbers in fixed-width columns and draws bars in proportion to a largest value.
 */
#include "report/columns.h"

#include <algorithm>
#include <cmath>

#include "run/count.h"
#include "run/text.h"

namespace vk {

std::string left_in(std::string_view text, std::size_t width) {
  return fit(text, width);
}

std::string right_in(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string right_in(std::int64_t number, std::size_t width) {
  return right_in(std::to_string(number), width);
}

std::string count_number(std::string_view text) {
  // Plain means digits with no leading zero, "0" itself allowed; anything else, such as "007",
  // goes through Count.
  const bool plain = !text.empty() && (text.size() == 1 || text[0] != '0') &&
                     text.find_first_not_of("0123456789") == std::string_view::npos;
  return plain ? std::string(text) : Count::read(text).text();
}

std::string bar(std::int64_t value, std::int64_t most, std::size_t width, char mark) {
  if (value <= 0 || most <= 0) return "";
  // The rounded share of width: 3 of 8 at width 10 is 30/8 = 3.75, which gives 4 marks. The clamp
  // gives a tiny value one mark and keeps a value above `most` within width.
  const auto marks = static_cast<std::size_t>(std::llround(
      static_cast<double>(value) * static_cast<double>(width) / static_cast<double>(most)));
  return std::string(std::clamp<std::size_t>(marks, 1, width), mark);
}

}  // namespace vk
