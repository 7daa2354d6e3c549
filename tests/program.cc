/*
 * Gives the path of the binary under test, finds the faketime clock library, and runs the binary
 * through the captured runner while keeping only its exit status and standard output.
 */
#include "tests/program.h"

#include <unistd.h>

#include <stdexcept>

#include "tests/program_stderr.h"

namespace vk::testing {

std::string vk_binary() {
  return VK_BINARY;
}

std::string faketime_library() {
  // The first readable path in this list wins; if none is readable, the function throws.
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/faketime/libfaketime.so.1"})
    if (::access(path, R_OK) == 0) return path;
  throw std::runtime_error("libfaketime is missing: install the Debian package faketime");
}

ProgramRun run_vk(const std::vector<std::string>& args, const ProgramOptions& options) {
  // The run gets no wrapper and a 120-second limit, and its standard error and timeout flag are
  // dropped.
  CapturedRun run = run_vk_captured(args, {options, {}, 120});
  return {run.exit_code, run.output};
}

}  // namespace vk::testing
