// The usage history bulletin: the newest launches of the activity log
// VELOTRAK.LOG, newest first, framed for the board's log bulletin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"
#include "run/text.h"

namespace vk {

// Fewer records than this make no bulletin; at most kHistoryRows are shown.
inline constexpr std::int64_t kHistoryMinimum = 6;
inline constexpr std::int64_t kHistoryRows = 200;

// The output codes of the history bulletin.
struct HistoryCodes {
  std::string first_line;
  std::string prefix;        // before every line after the first
  std::string frame_suffix;  // after every frame row
  // True for @-codes: the bottom frame carries the prefix and no line of
  // ten blanks follows it.
  bool prefixed_closing = false;
};

// /A (PlainText::Yes) plain, else "Y" @-codes, else ANSI.
HistoryCodes history_codes(PlainText plain, std::string_view at_codes,
                           std::string_view colour_codes);

// The bulletin's lines from log records newest first (each as read from the
// log, up to 80 bytes), the date (MM-DD-YYYY) and time (HH:MM) of the run.
std::vector<std::string> history_bulletin_lines(const std::vector<std::string>& records,
                                                std::string_view date, std::string_view time,
                                                const HistoryCodes& codes);

// Writes the usage history bulletin to the log bulletin path of the
// configuration when the log holds more than five records; the log is only
// read (a missing log is created empty). Throws Fault on a log that cannot
// be read or a working file that cannot be written.
void usage_history_bulletin(Run& run, PlainText plain);

}  // namespace vk
