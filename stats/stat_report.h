// The statistics reports of the /A and /B bulletins: the callers report from
// VK-USER.STR and the doors report from VK-MENU.STR, framed in 58 columns.
// Everything here builds lines from values; bulletin_run writes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/count.h"
#include "run/text.h"

namespace vk {

// The four texts every report line is dressed with, fixed once per run.
struct OutputCodes {
  std::string prefix;  // before the frame of every framed line
  std::string suffix;  // after the frame
  std::string clear;   // the clear-screen code opening a report
  std::string pause;   // the pause code closing a report
  // Whether the doors report in the stat file and bulletin opens with the
  // clear code too (the callers report always does).
  bool clear_doors_report = true;
};

// The codes for the switch (PlainText::Yes for /A), the "Use WC! @ Codes"
// setting and the colour codes setting: /A plain, "Y" @-codes, "N" ANSI,
// anything else no codes at all.
OutputCodes output_codes(PlainText plain, std::string_view at_codes, std::string_view colour_codes);

// Ten blanks, the prefix, "│", the text centred in 58 columns (an odd pad
// puts the odd share on the left), "│", the suffix. Throws Fault for a text
// longer than 58 characters.
std::string framed_line(std::string_view text, const OutputCodes& codes);
// "╒═...═╕" and "╘═...═╛" after ten blanks and the prefix, then the suffix.
std::string top_frame_line(const OutputCodes& codes);
std::string bottom_frame_line(const OutputCodes& codes);
// One ranked record: the name cut or padded to 25 columns and the count
// text right-aligned in 6 (its last six characters when longer).
std::string record_line(std::string_view name, std::string_view count_text,
                        const OutputCodes& codes);

// A number as the totals lines write it: one blank (the sign place) and the
// decimal digits, or "-" and the digits.
std::string total_text(const Count& value);

enum class ReportPart { Callers, Doors };

// The lines of one report: `stat_lines` go to the stat file and the
// bulletin, `screen_lines` to VK-USER.SCR or VK-GAME.SCR.
struct Report {
  std::vector<std::string> stat_lines;
  std::vector<std::string> screen_lines;
};

// Builds the report of a sorted storage file from its first line (the date
// counting runs from) and its records in file order. The "Since" line and
// the total are cut to the frame's 58 columns. The sysop's own record
// (trimmed names compared exactly) takes no rank and is not listed; the
// totals count every record. `on_record` runs once per record.
Report build_report(ReportPart part, std::string_view since,
                    const std::vector<std::string>& records, std::string_view sysop_name,
                    const OutputCodes& codes, const std::function<void()>& on_record = nullptr);

}  // namespace vk
