// The coloured menu picture that LiveCat shows to callers with ANSI
// terminals, made from the plain picture: the banner in the text colour, the
// frame in the frame colour, and every other menu line with its key, name,
// count and description in the text colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/text.h"

namespace vk {

// The first line of a coloured picture: clear screen, then bright white.
inline constexpr std::string_view kColourPictureStart = "\x1b[2J \x1b[0;1m";
// The last line: back to bright white.
inline constexpr std::string_view kColourPictureEnd = "\x1b[0;1m";

// `line` with colours.second after every "[" and colours.first before every "]".
std::string bracket_colouring(std::string_view line, const ColourPair& colours);

// The coloured picture after its first line, for the lines of the plain
// picture; colours.first is the frame colour and colours.second the text
// colour. The banner, the lines up to the column-title line, the menu lines
// up to the footer line (odd ones cut into coloured columns, even ones in
// the frame colour), the footer with its keys coloured, and the end line.
// Lines after the footer are left out. A picture without a column-title
// line or without a footer line is coloured as far as it goes.
std::vector<std::string> colouring_pass(const std::vector<std::string>& plain,
                                        const ColourPair& colours);

}  // namespace vk
