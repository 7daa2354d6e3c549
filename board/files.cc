/*
 * Appends the lowercase extension for each MenuFile kind to the menu name; for example, "GAMES"
 * with Header gives "GAMES.hdr".
 */
#include "board/files.h"

namespace vk {

std::string menu_file_name(std::string_view menu_name, MenuFile file) {
  std::string_view extension;
  switch (file) {
    case MenuFile::Image:
      extension = ".img";
      break;
    case MenuFile::Storage:
      extension = ".str";
      break;
    case MenuFile::Header:
      extension = ".hdr";
      break;
    case MenuFile::PlainPicture:
      extension = ".asc";
      break;
    case MenuFile::ColourPicture:
      extension = ".scr";
      break;
  }
  return std::string(menu_name) + std::string(extension);
}

}  // namespace vk
