// Figures set in columns, for the report's formats of fixed-width text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// The text followed by blanks up to `width` characters, or cut to them.
std::string left_in(std::string_view text, std::size_t width);
// The text after blanks up to `width` characters; never cut, so a number
// wider than its column still shows every digit.
std::string right_in(std::string_view text, std::size_t width);
std::string right_in(std::int64_t number, std::size_t width);
// A count text of a totals file as a number: the text itself when it is
// plain digits, else as Count reads it ("007" is 7, "2.50" is 2.5, a text
// that is no number 0).
std::string count_number(std::string_view count_text);

// `value` of `most` as a row of up to `width` marks: at least one for any
// value above 0, none for 0.
std::string bar(std::int64_t value, std::int64_t most, std::size_t width, char mark);

}  // namespace vk
