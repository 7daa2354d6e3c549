// Test fixture of the configuration tests: a scratch board directory that is
// both drive C: and the current directory, a silent console, a fake clock and
// a scripted keyboard, and the keys a sysop types to change a field row.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "run/run.h"

namespace vk {

// A configuration as a sysop writes it by hand: mixed case, blanks at the
// ends of lines, a 40-character path and 20 nodes.
inline std::vector<std::string> hand_made_configuration() {
  std::vector<std::string> lines = {"Ann Sysop",
                                    "Harbor Lights BBS",
                                    "reserved Line",
                                    " 3,4 ",
                                    "C:\\WC30\\DISP\\Hello9N.bbs",
                                    "",
                                    "",
                                    "",
                                    "Y",
                                    "n",
                                    "c:\\livecat  ",
                                    "C:\\WILDCAT\\STATISTICS\\DISPLAYS\\WCPRO.BBS",
                                    "C:\\Bull\\Bull12.bbs",
                                    "C:\\BULL\\BULL50.BBS",
                                    "Johnny"};
  for (int node = 1; node <= 20; ++node) lines.push_back("C:\\Nodes\\Node" + std::to_string(node));
  return lines;
}

class ScratchBoard : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(testing::TempDir()) /
            ("vk-config-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "LIVECAT");
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    if (const char* drive = getenv("VKMENU_DRIVE_C")) previous_drive_ = drive;
    setenv("VKMENU_DRIVE_C", root_.c_str(), 1);
  }

  void TearDown() override {
    std::filesystem::current_path(previous_dir_);
    if (previous_drive_)
      setenv("VKMENU_DRIVE_C", previous_drive_->c_str(), 1);
    else
      unsetenv("VKMENU_DRIVE_C");
    std::filesystem::remove_all(root_);
  }

  vk::Run& start(std::string_view tail) {
    run_ = std::make_unique<vk::Run>(console_, clock_, tail);
    return *run_;
  }

  void write_file(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream out(root_ / relative, std::ios::binary);
    out << bytes;
  }
  std::string read_file(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& relative) const {
    return std::filesystem::exists(root_ / relative);
  }
  static std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  }
  // The characters of a screen row from `left` to `right`.
  std::string cells(int row, int left, int right) const {
    return console_.row_text(row).substr(left - 1, right - left + 1);
  }

  // Keys that replace the value of the field row `rows_down` rows below the
  // top of an area whose rows offer `width` usable columns: Home, Down to
  // the row, the text, then Delete over the rest of the row.
  void retype(int rows_down, std::string_view text, int width = 35) {
    keyboard_.press(keys::kHome).press(keys::kDown, rows_down);
    keyboard_.type(text);
    keyboard_.press(keys::kDel, width - static_cast<int>(text.size()));
  }
  // Tab, then the answer to the question and Enter.
  void confirm(std::string_view answer) {
    keyboard_.press(keys::kTab).type(answer).press(keys::kEnter);
  }

  std::filesystem::path root_;
  Console console_{ConsoleOutput::Silent};
  FakeClock clock_{DateTime{1995, 6, 1, 12, 0, 0}};
  std::unique_ptr<vk::Run> run_;
  ScriptedKeyboard keyboard_{console_};

 private:
  std::filesystem::path previous_dir_;
  std::optional<std::string> previous_drive_;
};

}  // namespace vk
