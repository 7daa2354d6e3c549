/*
 * Builds the bulletin lines: each starts with ten blanks and the run's prefix and ends with its
 * suffix, so the codes chosen once by output_codes dress every frame rule, framed text and record
 * line alike. Rules and record lines both span the 58 inner columns between two side bars.
 */
#include "board/bulletin_line.h"

#include "run/screen.h"

namespace vk {

namespace {

constexpr unsigned char kSide = 179;  // │
const std::string kIndent(10, ' ');
const std::string kEsc = "\x1b";

std::string frame_line(unsigned char left, unsigned char right, const OutputCodes& codes) {
  return kIndent + codes.prefix + static_cast<char>(left) +
         std::string(kBulletinInner, static_cast<char>(205)) + static_cast<char>(right) +
         codes.suffix;
}

}  // namespace

// Cuts from the front and keeps the last characters: "1234567" in 6 gives "234567", while "42"
// gives four blanks and then "42".
std::string right_aligned(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

OutputCodes output_codes(PlainText plain, std::string_view at_codes,
                         std::string_view colour_codes) {
  // The plain switch is tested first, so /A ignores both settings and never gets a pause code.
  if (plain == PlainText::Yes) return {"", "", kEsc + "[2J", "", false};
  if (at_codes == "Y") {
    ColourPair halves = colours_from_setting(colour_codes, ColourOutput::AtCodes);
    return {halves.first + halves.second, "@07@", "@CLS@", "@PAUSE@", true};
  }
  if (at_codes == "N") {
    ColourPair ansi = colours_from_setting(colour_codes, ColourOutput::Ansi);
    return {ansi.first, kEsc + "[0;1m", kEsc + "[2J", "", false};
  }
  return {"", "", "", "", true};
}

std::string framed_line(std::string_view text, const OutputCodes& codes) {
  return kIndent + codes.prefix + frame_centre(text, kSide, kSide, kBulletinInner + 2) +
         codes.suffix;
}

std::string top_frame_line(const OutputCodes& codes) {
  return frame_line(213, 184, codes);
}

std::string bottom_frame_line(const OutputCodes& codes) {
  return frame_line(212, 190, codes);
}

std::string record_line(std::string_view name, std::string_view count_text,
                        const OutputCodes& codes) {
  // The inner width adds up to kBulletinInner: 10 blanks, 25 of name, 7 blanks, 6 of count and 10
  // blanks make 58.
  return kIndent + codes.prefix + static_cast<char>(kSide) + kIndent + fit(name, 25) +
         std::string(7, ' ') + right_aligned(count_text, 6) + kIndent + static_cast<char>(kSide) +
         codes.suffix;
}

std::string total_text(const Count& value) {
  // The sign place: a blank for a count, as BASIC prints a number.
  return value < Count() ? value.text() : " " + value.text();
}

}  // namespace vk
