// A scratch board directory for tests that touch the disk: drive C: is
// mapped onto it and the current directory is its root while it lives.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vk::testing {

class ScratchDrive {
 public:
  ScratchDrive() {
    char tmpl[] = "/tmp/vk-test-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    char buf[4096];
    old_cwd_ = ::getcwd(buf, sizeof buf) ? buf : "/";
    if (const char* old = std::getenv("VKMENU_DRIVE_C")) old_drive_ = old, had_drive_ = true;
    ::setenv("VKMENU_DRIVE_C", root_.c_str(), 1);
    std::filesystem::current_path(root_);
  }
  ~ScratchDrive() {
    std::filesystem::current_path(old_cwd_);
    if (had_drive_)
      ::setenv("VKMENU_DRIVE_C", old_drive_.c_str(), 1);
    else
      ::unsetenv("VKMENU_DRIVE_C");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  const std::string& root() const { return root_; }
  std::string host(const std::string& relative) const { return root_ + "/" + relative; }

  void mkdir(const std::string& relative) const {
    std::filesystem::create_directories(host(relative));
  }
  void write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = host(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(host(relative)); }

 private:
  std::string root_, old_cwd_, old_drive_;
  bool had_drive_ = false;
};

// The bytes of a drop file of tests/fixtures/dropfiles, made from the
// published layouts.
inline std::string drop_file_fixture(const std::string& name) {
  std::ifstream in(std::string(VK_SOURCE_DIR "/tests/fixtures/dropfiles/") + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace vk::testing
