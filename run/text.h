// The text routines the storage files and the outputs share: trimming and
// fitting, BASIC's reading of numbers, the comma split of the colour codes
// setting and its translation into ANSI sequences or halves of the host's
// @-colour codes.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// Blanks (only the blank character) removed at both ends.
std::string trim(std::string_view s);
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);
// Letters a-z made capitals; every other byte kept.
std::string upper(std::string_view s);
// Pads with blanks or cuts to exactly n characters.
std::string fit(std::string_view s, size_t n);
// The number the text begins with, as BASIC's VAL reads it: leading blanks
// skipped, optional sign, digits, optional fraction; 0 when there is none.
double leading_number(std::string_view s);
// A count written in decimal digits without blanks: no fraction when whole,
// else fifteen significant digits; never an exponent form, at any size.
std::string count_text(double value);

struct CommaFields {
  std::string first;  // up to and including the first comma, trimmed
  std::string rest;   // after the comma, trimmed
};

// Splits at the first comma. Returns false, leaving `out` as it was, when the
// line holds no comma.
bool comma_split(std::string_view line, CommaFields& out);

struct ColourPair {
  std::string first;
  std::string second;
};

enum class ColourOutput { Ansi, AtCodes };
enum class PlainText { No, Yes };  // Yes for the /A bulletin job: no colour at all

// Translates the two fields of the colour codes setting (`c1` as the comma
// split leaves it, still ending in its comma). With PlainText::Yes returns the
// two numbers untranslated.
ColourPair translate_colours(std::string_view c1, std::string_view c2, ColourOutput output,
                             PlainText plain = PlainText::No);

// Splits the colour codes setting ("2,1") and translates it. A setting
// without a comma leaves both fields empty, which take the first table row.
ColourPair colours_from_setting(std::string_view setting, ColourOutput output,
                                PlainText plain = PlainText::No);

}  // namespace vk
