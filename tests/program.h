// Runs the real vk-menu binary as a node would, for whole-program tests.
#pragma once

#include <string>
#include <vector>

namespace vk::testing {

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output: the run's transcript
};

struct ProgramOptions {
  std::string cwd;               // the run's current directory
  std::vector<std::string> env;  // extra NAME=VALUE settings
  std::string faketime;          // e.g. "@2026-07-04 21:15:00 x50"; empty: real clock
  std::string input;             // bytes fed to standard input
};

// Runs VK_BINARY with the given arguments and waits for it.
ProgramRun run_vk(const std::vector<std::string>& args, const ProgramOptions& options);

// The path of the binary under test.
std::string vk_binary();
// The preloaded clock library of the faketime package.
std::string faketime_library();

}  // namespace vk::testing
