#include "stats/busy.h"

namespace vk {

namespace {

constexpr std::string_view kCycle[] = {"", "/", "-", "\\", "|"};
// What each state shows, six columns wide so the empty step leaves no mark.
constexpr std::string_view kShown[] = {"Busy  ", "Busy /", "Busy -", "Busy \\", "Busy |"};
constexpr int kSteps = sizeof kCycle / sizeof kCycle[0];
constexpr int kRow = 1, kCol = 73;

}  // namespace

void BusyIndicator::advance() {
  if (ended_) {
    blank();
    return;
  }
  step_ = (step_ + 1) % kSteps;
  screen_.set_colour(15, 0);
  screen_.locate(kRow, kCol);
  screen_.print_line(kShown[step_]);
}

void BusyIndicator::end() {
  ended_ = true;
  blank();
}

void BusyIndicator::blank() {
  screen_.set_colour(15, 0);
  screen_.locate(kRow, kCol);
  screen_.print_line("       ");
}

std::string_view BusyIndicator::state() const {
  return ended_ ? "END" : kCycle[step_];
}

}  // namespace vk
