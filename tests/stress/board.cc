/*
 * Builds a generated board on disk for the whole-program tools. make_board writes a VK-MENU.CFG
 * with one directory line per node, creates empty DISP and BULL directories, writes a LiveCat menu
 * image and header line for each of the two menus from board_doors, and writes a DOOR.SYS per node
 * naming caller_of(node). write_file creates missing parent directories first, so files can be
 * written in any order.
 */
#include "tests/stress/board.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vk::stress {

namespace {

// resize also cuts longer strings, so each entry takes exactly n bytes.
std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// LiveCat menu image: records of a 44-byte left and a 34-byte right entry.
std::string menu_image(const std::vector<std::string>& entries) {
  std::string image;
  // Entries are paired into 78-byte records; five entries give three records, the last right half
  // filled with "[ ] ..".
  for (size_t i = 0; i < entries.size(); i += 2) {
    image += pad(entries[i], 44);
    image += pad(i + 1 < entries.size() ? entries[i + 1] : "[ ] ..", 34);
  }
  return image;
}

// The description overwrites from offset 10, one byte into the 20 spaces after " Game "; a
// description longer than 19 bytes runs into the Usage column.
std::string column_title(const std::string& description) {
  const char d = static_cast<char>(196);
  std::string line;
  line += static_cast<char>(214);
  line += d;
  line += " Game ";
  line += d;
  line += std::string(20, ' ');
  line += std::string(5, d) + " Usage " + std::string(3, d) + " Last Player " + std::string(6, d) +
          " Date " + d + " Time " + d;
  line += static_cast<char>(183);
  line.replace(10, description.size(), description);
  return line;
}

}  // namespace

const std::vector<Door>& board_doors() {
  // Built once; the menu and letter of each door are the arguments a launch uses to pick it.
  static const std::vector<Door> doors = {
      {"GAMES", 'A', "Dragon Quest"}, {"GAMES", 'B', "Star Trader"}, {"GAMES", 'C', "Mine Sweeper"},
      {"GAMES", 'D', "Lunar Lander"}, {"CARDS", 'A', "Poker Night"}, {"CARDS", 'B', "Blackjack"},
      {"CARDS", 'C', "Solitaire"},
  };
  return doors;
}

std::string caller_of(int node) {
  static const char* const names[] = {"ANN ARBOR", "BOB BAKER",  "CY CLONE",  "DEE DUNN",
                                      "EVE EVANS", "FAY FIELD",  "GUS GRANT", "HAL HILL",
                                      "IDA IRWIN", "JON JONES",  "KAY KING",  "LEO LANE",
                                      "MAE MOORE", "NED NORRIS", "OLA OWEN"};
  // kNamed is 15, the number of names above.
  constexpr int kNamed = sizeof names / sizeof names[0];
  // Every node has a caller of its own, so counts can be told apart by node.
  if (node >= 1 && node <= kNamed) return names[node - 1];
  // Nodes past 15 reuse a name with the node number added: node 16 gives "ANN ARBOR 16", node 30
  // "OLA OWEN 30".
  return std::string(names[(node - 1 + kNamed) % kNamed]) + " " + std::to_string(node);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_drop_file(const std::string& root, int node, const std::string& caller) {
  std::string sys;
  for (int line = 1; line <= 52; ++line)
    sys += (line == 1    ? "COM1:"
            : line == 10 ? caller
            : line == 36 ? "alias"
                         : "0") +
           std::string("\r\n");
  write_file(root + "/NODE" + std::to_string(node) + "/DOOR.SYS", sys);
}

void make_board(const std::string& root, int nodes) {
  // The node lines follow these 15 fixed lines; three nodes give C:\NODE1 to C:\NODE3 and twelve
  // empty lines, 30 lines in all, while 20 nodes give 35.
  std::vector<std::string> cfg = {"Tobin Kestrelby",
                                  "Stress Harbor",
                                  "",
                                  "2,1",
                                  "C:\\DISP\\HELLO1.BBS",
                                  "C:\\DISP\\HELLO1.ASC",
                                  "",
                                  "",
                                  "N",
                                  "N",
                                  "C:\\LIVECAT",
                                  "C:\\BULL\\WCPRO.BBS",
                                  "C:\\BULL\\BULL12.BBS",
                                  "C:\\BULL\\BULL50.BBS",
                                  "JOHN DOE"};
  // Fifteen node lines as the editor writes them, more for a larger board.
  for (int n = 1; n <= std::max(15, nodes); ++n)
    cfg.push_back(n <= nodes ? "C:\\NODE" + std::to_string(n) : "");
  std::string text;
  for (const std::string& line : cfg) text += line + "\r\n";
  write_file(root + "/VK-MENU.CFG", text);
  // Created empty: the configuration names files in them, but nothing here writes those files.
  std::filesystem::create_directories(root + "/DISP");
  std::filesystem::create_directories(root + "/BULL");

  for (const char* menu : {"GAMES", "CARDS"}) {
    // GAMES gets four doors plus three fixed entries, seven in all, so four records; CARDS gets
    // six, so three records.
    std::vector<std::string> entries;
    for (const Door& d : board_doors())
      if (d.menu == menu) entries.push_back(std::string("[") + d.letter + "] .. " + d.name);
    entries.push_back("[ ] ..");
    entries.push_back("[X] .. eXit Back to BBS");
    entries.push_back("[Z] .. Change Menus");
    write_file(root + "/LIVECAT/" + menu + ".IMG", menu_image(entries));
    write_file(root + "/LIVECAT/" + menu + ".HDR", column_title(menu) + "\r\n");
  }
  // Drop files exist only for nodes 1 to nodes, matching the node lines of the configuration.
  for (int n = 1; n <= nodes; ++n) write_drop_file(root, n, caller_of(n));
}

}  // namespace vk::stress
