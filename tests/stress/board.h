// A generated board for the whole-program tools: a configuration for a
// number of nodes, two menus of LiveCat menu images with header lines, and
// a drop file per node.
#pragma once

#include <string>
#include <vector>

namespace vk::stress {

struct Door {
  std::string menu;
  char letter;
  std::string name;
};

// The doors of the generated menus GAMES and CARDS.
const std::vector<Door>& board_doors();

// The caller the drop file of `node` names, a different one for every node.
std::string caller_of(int node);

// Writes the board under `root` (the host directory of drive C:).
void make_board(const std::string& root, int nodes);

// Writes a DOOR.SYS naming `caller` into the node's directory.
void write_drop_file(const std::string& root, int node, const std::string& caller);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace vk::stress
