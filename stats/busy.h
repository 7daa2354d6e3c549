// The busy indicator: a small spinner at row 1, column 73 that the sort and
// the bulletins turn while they work, so the sysop sees the run is alive.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace vk {

class BusyIndicator {
 public:
  // Starts in the empty state; nothing is drawn until the first advance().
  explicit BusyIndicator(Screen& screen) : screen_(screen) {}

  // Moves one step along empty, "/", "-", "\", "|", empty ... and shows
  // "Busy " with the new state, bright white on black. Once ended, blanks
  // the indicator again instead.
  void advance();
  // Blanks columns 73 to 79 of row 1; the indicator stays ended.
  void end();
  // The state as the screen shows it after "Busy ": "", "/", "-", "\", "|",
  // or "END" once ended.
  std::string_view state() const;
  bool ended() const { return ended_; }

 private:
  void blank();
  Screen& screen_;
  int step_ = 0;  // index into the cycle; 0 is the empty state
  bool ended_ = false;
};

}  // namespace vk
