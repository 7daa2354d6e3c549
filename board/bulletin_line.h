// The lines of the statistics bulletins: framed in 58 columns after ten
// blanks, dressed with the output codes of the run. The bulletin run and
// the report's ANSI bulletin build their lines from these.
#pragma once

#include <string>
#include <string_view>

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

// The columns between the two sides of a framed line.
inline constexpr int kBulletinInner = 58;

// `text` cut or padded on the left to `width` columns: its last `width`
// characters when longer.
std::string right_aligned(std::string_view text, size_t width);

}  // namespace vk
