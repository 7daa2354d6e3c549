#include "menu/colouring.h"

#include "board/column_title.h"
#include "menu/footer.h"

namespace vk {

namespace {

// Columns (from 1) of an odd menu line and whether each takes the text colour.
struct Piece {
  size_t first, last;
  bool text;
};

constexpr Piece kPieces[] = {
    {1, 1, false},   {2, 33, true},  {34, 34, false}, {35, 40, true},
    {41, 41, false}, {42, 77, true}, {78, 78, false},
};

std::string columns(std::string_view line, size_t first, size_t last) {
  if (first > line.size()) return "";
  return std::string(line.substr(first - 1, last - first + 1));
}

std::string two_colour_line(std::string_view line, const ColourPair& colours) {
  std::string out;
  for (const Piece& piece : kPieces)
    out += (piece.text ? colours.second : colours.first) + columns(line, piece.first, piece.last);
  return out;
}

}  // namespace

std::string bracket_colouring(std::string_view line, const ColourPair& colours) {
  std::string out;
  for (char c : line) {
    if (c == ']') out += colours.first;
    out += c;
    if (c == '[') out += colours.second;
  }
  return out;
}

std::vector<std::string> colouring_pass(const std::vector<std::string>& plain,
                                        const ColourPair& colours) {
  std::vector<std::string> out;
  auto next = plain.begin();
  if (next != plain.end()) out.push_back(colours.second + *next++);

  // Header lines up to and including the column-title line.
  while (next != plain.end()) {
    const std::string& line = *next++;
    out.push_back(colours.first + line);
    if (line.find(kColumnTitleMark) != std::string::npos) break;
  }

  for (long count = 1; next != plain.end(); ++count) {
    const std::string& line = *next++;
    if (line.find(kFooterMark) != std::string::npos) {
      // The frame colour of the line before is still in force.
      out.push_back(bracket_colouring(line, colours));
      break;
    }
    out.push_back(count % 2 == 1 ? two_colour_line(line, colours) : colours.first + line);
  }

  out.push_back(std::string(kColourPictureEnd));
  return out;
}

}  // namespace vk
