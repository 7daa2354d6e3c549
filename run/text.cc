/*
 * Provides small string helpers used by the storage files and the outputs, plus the colour
 * translation. comma_split() cuts the colour codes setting into two fields, find_colour() looks
 * each field up in a fixed table, and translate_colours() returns either escape sequences or the
 * two halves of an @-code. Number reading and writing are paired: count_text() writes only forms
 * that leading_number() reads back as the same value.
 */
#include "run/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vk {

std::string trim_left(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  // Input that is empty or all blanks gives an empty string.
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string trim_right(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string trim(std::string_view s) {
  return trim_left(trim_right(s));
}

std::string upper(std::string_view s) {
  std::string out(s);
  // Bytes outside a-z, including those above 127, are left as they are.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string fit(std::string_view s, size_t n) {
  std::string out(s.substr(0, n));
  // resize pads only when s was shorter; a longer s has already been cut to n by substr.
  out.resize(n, ' ');
  return out;
}

double leading_number(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // A sign with no digit after it still reads as 0, because `any` stays false.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double value = 0;
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i++] - '0');
    any = true;
  }
  // No exponent is read: "1e5" stops at the e and gives 1.
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    // Each fraction digit is added at its place value, so "2.5" gives 2 + 5 × 0.1.
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) {
      value += (s[i] - '0') * scale;
      any = true;
    }
  }
  if (!any) return 0;
  return negative ? -value : value;
}

std::string count_text(double value) {
  // Always plain digits: leading_number() reads an exponent form as its
  // mantissa, so "1e+18" would count on from 1.
  int decimals = 0;
  // Whole values, infinities and NaN keep decimals at 0.
  if (std::isfinite(value) && std::nearbyint(value) != value) {
    // Fifteen significant digits, all a double holds.
    int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Integer digits plus decimals make 15. For 3.5 the magnitude is 0, giving 14 decimals. Any
    // value of 1e15 or more gets 0 decimals, and %.0f rounds the fraction away.
    decimals = std::max(0, 14 - magnitude);
  }
  value += 0.0;  // no "-0"
  // The first call only measures; the second writes, with size + 1 leaving room for the
  // terminating null.
  int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  // Zeros are stripped only when decimals were printed, so "3.50000000000000" becomes "3.5" but a
  // whole "100" keeps its zeros.
  if (decimals > 0) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

bool comma_split(std::string_view line, CommaFields& out) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  // The first field keeps its comma. Because only its first character is used later, the comma
  // counts only when nothing stands before it.
  out.first = trim(line.substr(0, comma + 1));
  out.rest = trim(line.substr(comma + 1));
  return true;
}

namespace {

struct ColourRow {
  const char* number;
  const char* ansi;  // after ESC
  const char* first_half;
  const char* second_half;
};

constexpr ColourRow kColourTable[] = {
    {"1", "[0;1m", "@7", "F@"}, {"2", "[33m", "@6", "E@"},   {"3", "[35m", "@3", "B@"},
    {"4", "[31m", "@4", "C@"},  {"5", "[36m", "@1", "9@"},   {"6", "[32m", "@2", "A@"},
    {"7", "[34m", "@1", "1@"},  {"8", "[0;31m", "@4", "4@"}, {"9", "[0;32m", "@2", "2@"},
};

const ColourRow* find_colour(const std::string& value) {
  for (const ColourRow& row : kColourTable) {
    if (value == row.number) return &row;
    // Only the first row also catches any value that leading_number() reads as 0: empty, "0", "x"
    // or a lone ",". Every other row needs an exact match.
    if (&row == &kColourTable[0] && leading_number(value) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

ColourPair translate_colours(std::string_view c1, std::string_view c2, ColourOutput output,
                             PlainText plain) {
  // Only the first character of the first field counts, so "25," becomes "2".
  ColourPair result{trim(c1).substr(0, 1), trim(c2)};
  if (plain == PlainText::Yes) return result;
  std::string first_half, second_half;
  if (const ColourRow* row = find_colour(result.first)) {
    result.first = std::string("\x1b") + row->ansi;
    first_half = row->first_half;
  }
  if (const ColourRow* row = find_colour(result.second)) {
    result.second = std::string("\x1b") + row->ansi;
    second_half = row->second_half;
  }
  // The @-code pair takes the first half from the first field's row and the second half from the
  // second field's row. An unmatched field gives an empty half here, while Ansi output keeps its
  // number.
  if (output == ColourOutput::AtCodes) return {first_half, second_half};
  return result;
}

ColourPair colours_from_setting(std::string_view setting, ColourOutput output, PlainText plain) {
  CommaFields fields;
  comma_split(setting, fields);
  return translate_colours(fields.first, fields.rest, output, plain);
}

}  // namespace vk
