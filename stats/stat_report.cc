#include "stats/stat_report.h"

#include <optional>

#include "board/totals_record.h"
#include "run/run.h"
#include "run/screen.h"

namespace vk {

namespace {

constexpr unsigned char kSide = 179;  // │
constexpr int kInner = 58;            // columns between the two sides
const std::string kIndent(10, ' ');
const std::string kEsc = "\x1b";

std::string frame_line(unsigned char left, unsigned char right, const OutputCodes& codes) {
  return kIndent + codes.prefix + static_cast<char>(left) +
         std::string(kInner, static_cast<char>(205)) + static_cast<char>(right) + codes.suffix;
}

// A text made from what a storage file holds, which may be edited by hand:
// shown cut to the frame rather than failing every later report.
std::string cut_to_frame(std::string_view text) {
  return std::string(text.substr(0, kInner));
}

std::string right_aligned(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace

OutputCodes output_codes(PlainText plain, std::string_view at_codes,
                         std::string_view colour_codes) {
  if (plain == PlainText::Yes) return {"", "", kEsc + "[2J", "", false};
  if (at_codes == "Y") {
    ColourPair halves = colours_from_setting(colour_codes, ColourOutput::AtCodes);
    return {halves.first + halves.second, "@07@", "@CLS@", "@PAUSE@", true};
  }
  if (at_codes == "N") {
    ColourPair ansi = colours_from_setting(colour_codes, ColourOutput::Ansi);
    return {ansi.first, kEsc + "[0;1m", kEsc + "[2J", "", false};
  }
  return {"", "", "", "", true};
}

std::string framed_line(std::string_view text, const OutputCodes& codes) {
  return kIndent + codes.prefix + frame_centre(text, kSide, kSide, kInner + 2) + codes.suffix;
}

std::string top_frame_line(const OutputCodes& codes) {
  return frame_line(213, 184, codes);
}

std::string bottom_frame_line(const OutputCodes& codes) {
  return frame_line(212, 190, codes);
}

std::string record_line(std::string_view name, std::string_view count_text,
                        const OutputCodes& codes) {
  return kIndent + codes.prefix + static_cast<char>(kSide) + kIndent + fit(name, 25) +
         std::string(7, ' ') + right_aligned(count_text, 6) + kIndent + static_cast<char>(kSide) +
         codes.suffix;
}

std::string total_text(const Count& value) {
  // The sign place: a blank for a count, as BASIC prints a number.
  return value < Count() ? value.text() : " " + value.text();
}

Report build_report(ReportPart part, std::string_view since,
                    const std::vector<std::string>& records, std::string_view sysop_name,
                    const OutputCodes& codes, const std::function<void()>& on_record) {
  const bool callers = part == ReportPart::Callers;
  Report report;
  auto both = [&report](const std::string& line) {
    report.stat_lines.push_back(line);
    report.screen_lines.push_back(line);
  };

  if (callers || codes.clear_doors_report) report.stat_lines.push_back(codes.clear);
  report.screen_lines.push_back(codes.clear);
  both(top_frame_line(codes));
  both(framed_line("Velotrak Menu V" + std::string(kVersionText), codes));
  both(framed_line("LIVE DOOR USAGE REPORT", codes));
  both(framed_line(cut_to_frame("Since " + std::string(since)), codes));
  if (callers) {
    both(framed_line("Top 10 Game Players               Times Played", codes));
  } else {
    report.stat_lines.push_back(framed_line("Live Door Game                 Times Played", codes));
    report.screen_lines.push_back(
        framed_line("Top 10 Door Games              Times Played", codes));
  }
  report.stat_lines.push_back(framed_line(" ", codes));

  // The sum is kept whole, as the counts are; a hand-edited fraction rounds.
  Count sum;
  long rank = 0;
  const std::string sysop = trim(sysop_name);
  for (const std::string& record : records) {
    if (on_record) on_record();
    const std::optional<TotalsRecord> parsed = TotalsRecord::parse(record);
    // A line without a comma has no count to read: listed with an empty count.
    const std::string name = parsed ? parsed->shown_name() : trim(record);
    const std::string count = parsed ? parsed->count_text() : "";
    sum += Count::read(count);
    sum = sum.rounded();
    if (trim(name) == sysop) continue;
    ++rank;
    const std::string line = record_line(name, count, codes);
    if (!callers || rank <= 10) report.stat_lines.push_back(line);
    if (rank <= 10) report.screen_lines.push_back(line);
  }

  both(framed_line(" ", codes));
  both(framed_line(cut_to_frame("Total Live Doors Entered = " + total_text(sum)), codes));
  const std::string count_label =
      callers ? "Total Live Door Users = " : "Total Actively Played Games = ";
  both(framed_line(count_label + total_text(Count::read(std::to_string(records.size()))), codes));
  report.stat_lines.push_back(framed_line("  ", codes));
  both(bottom_frame_line(codes));
  both(codes.pause);
  return report;
}

}  // namespace vk
