// The configuration reader on any file: fewer than 15 lines is a fault;
// otherwise every setting is its line stored as the line's number says, every
// further line is a node path, node entries past the last line keep what they
// held, and what the editor would write from it reads back the same.
#include <algorithm>
#include <string>

#include "config/config_file.h"
#include "fuzz/fuzz_target.h"
#include "launch/drop_file.h"
#include "platform/fault.h"

namespace {

using vk::fuzz::blanks_off;
using vk::fuzz::capitals;
using vk::fuzz::require;

std::vector<const std::string*> settings(const vk::Config& c) {
  return {&c.sysop_name,   &c.bbs_name,    &c.reserved,      &c.colour_codes, &c.ansi_hello1,
          &c.ascii_hello1, &c.ansi_hello2, &c.ascii_hello2,  &c.at_codes,     &c.alias_flag,
          &c.livecat_dir,  &c.stat_file,   &c.bulletin_file, &c.log_bulletin, &c.sysop_alias};
}

// Line n (from 1) as it is stored.
std::string stored(const std::string& line, int n) {
  if (n <= 3) return blanks_off(capitals(line));
  if (n == 11) return capitals(line);
  return blanks_off(line);
}

// A configuration whose every value tells whether the reader replaced it.
vk::Config earlier_configuration() {
  vk::Config config;
  config.sysop_name = "EARLIER";
  for (size_t n = 0; n < config.node_paths.size(); ++n)
    config.node_paths[n] = "EARLIER" + std::to_string(n);
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = vk::text_lines(vk::fuzz::input_text(data, size));
  vk::Config config = earlier_configuration();
  const size_t earlier_nodes = config.node_paths.size();
  try {
    vk::parse_configuration(lines, config);
  } catch (const vk::Fault&) {
    require(lines.size() < 15, "only a file of fewer than 15 lines is refused");
    return 0;
  }
  require(lines.size() >= 15, "a file of fewer than 15 lines is refused");

  std::vector<const std::string*> values = settings(config);
  for (int n = 1; n <= 15; ++n)
    require(*values[n - 1] == stored(lines[n - 1], n), "each setting is its line, stored by rule");

  size_t nodes = lines.size() - 15;
  require(config.node_paths.size() == std::max(earlier_nodes, nodes + 1),
          "the node table grows only to hold every node line");
  require(config.node_paths[0].empty(), "node entry 0 is empty");
  for (size_t k = 1; k < config.node_paths.size(); ++k) {
    if (k <= nodes)
      require(config.node_paths[k] == blanks_off(lines[14 + k]), "node path k is line 15 + k");
    else
      require(config.node_paths[k] == "EARLIER" + std::to_string(k),
              "a node past the last line keeps its path");
  }

  // What the editor writes is read back as it was, with the LiveCat
  // directory's blanks at its ends gone (the editor trims every line).
  std::vector<std::string> written = vk::configuration_lines(config);
  require(written.size() == 30, "the editor writes 30 lines");
  vk::Config again;
  vk::parse_configuration(written, again);
  std::vector<const std::string*> read_back = settings(again);
  for (int n = 1; n <= 15; ++n)
    require(*read_back[n - 1] == blanks_off(*values[n - 1]), "written settings read back");
  for (size_t k = 1; k <= 15; ++k)
    require(again.node_paths[k] == config.node_paths[k], "written node paths read back");
  return 0;
}
