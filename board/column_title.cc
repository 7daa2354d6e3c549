/*
 * Assembles the 78-column heading from its pieces, then writes up to 19 description characters
 * over the blanks from column 11.
 */
#include "board/column_title.h"

namespace vk {

namespace {

constexpr char kRule = '\xC4';  // ─

std::string rule(size_t n) {
  return std::string(n, kRule);
}

}  // namespace

std::string column_title_line(std::string_view description) {
  std::string line = "\xD6" + rule(1) + " Game " + rule(1) + std::string(20, ' ') + rule(5) +
                     " Usage " + rule(3) + " Last Player " + rule(6) + " Date " + rule(1) +
                     " Time " + rule(1) + "\xB7";
  // Replacing exactly as many bytes as are inserted keeps the line at 78, and 19 characters from
  // index 10 end at column 29.
  line.replace(kDescriptionColumn - 1, description.substr(0, kDescriptionWidth).size(),
               description.substr(0, kDescriptionWidth));
  return line;
}

}  // namespace vk
