/*
 * Builds one statistics report as two line lists. stat_lines goes to the stat file and bulletin;
 * screen_lines goes to the screen file. Frame, heading and total lines go to both lists, while
 * some lines belong to only one. Records are ranked by rank_records, and the rank decides which
 * list a record line joins. Texts taken from the storage file are cut to kBulletinInner before
 * framing, because framed_line rejects wider text.
 */
#include "stats/stat_report.h"

#include "board/totals_order.h"
#include "run/run.h"

namespace vk {

namespace {

// A text made from what a storage file holds, which may be edited by hand:
// shown cut to the frame rather than failing every later report.
std::string cut_to_frame(std::string_view text) {
  // Any wider text would make framed_line throw Fault, as the tests show for 59 columns.
  return std::string(text.substr(0, kBulletinInner));
}

}  // namespace

Report build_report(ReportPart part, std::string_view since,
                    const std::vector<std::string>& records, std::string_view sysop_name,
                    const OutputCodes& codes, const std::function<void()>& on_record) {
  const bool callers = part == ReportPart::Callers;
  Report report;
  auto both = [&report](const std::string& line) {
    report.stat_lines.push_back(line);
    report.screen_lines.push_back(line);
  };

  // The stat lines of the doors report open with the clear code only when the codes ask for it;
  // the screen lines always do.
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

  // Records whose trimmed name equals the trimmed sysop name exactly come back with rank 0.
  const RankedTotals ranked = rank_records(records, sysop_name);
  for (const RankedRecord& record : ranked.records) {
    // The hook runs before the rank-0 skip, so it fires once for every record.
    if (on_record) on_record();
    if (record.rank == 0) continue;
    const std::string line = record_line(record.name, record.count, codes);
    // The callers stat list keeps only the top 10, while the doors stat list keeps every ranked
    // record.
    if (!callers || record.rank <= 10) report.stat_lines.push_back(line);
    if (record.rank <= 10) report.screen_lines.push_back(line);
  }

  both(framed_line(" ", codes));
  both(framed_line(cut_to_frame("Total Live Doors Entered = " + total_text(ranked.sum)), codes));
  const std::string count_label =
      callers ? "Total Live Door Users = " : "Total Actively Played Games = ";
  // The record count goes through Count::read so it gets the same sign place as the sum.
  both(framed_line(count_label + total_text(Count::read(std::to_string(records.size()))), codes));
  report.stat_lines.push_back(framed_line("  ", codes));
  both(bottom_frame_line(codes));
  both(codes.pause);
  return report;
}

}  // namespace vk
