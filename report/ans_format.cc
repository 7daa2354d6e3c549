/*
 * Builds the callers' bulletin from the period's figures as two framed boxes, top doors and then
 * top players, which share the span line. row() sets rank, name and counts in fixed columns within
 * the frame's inner width, and report_box wraps titles, heading, rows and totals in frame lines in
 * that order. The frame uses the setting's codes, while rows take the setting's ANSI colour prefix
 * instead. Every line goes through add(), which ends it with CR LF.
 */
#include "report/ans_format.h"

#include "board/bulletin_line.h"
#include "platform/clock.h"
#include "report/columns.h"
#include "run/run.h"

namespace vk {

namespace {

// MM-DD-YYYY, as the board's own files write a date.
std::string board_date(std::int64_t day) {
  return date_of_day(day).date_mmddyyyy();
}

// A name as callers' terminals may show it: a control character (an escape
// would start a sequence of its own) becomes a blank, as launches store it.
std::string shown(std::string_view name) {
  std::string text(name);
  // Bytes 128 and above are kept, so code page 437 letters still show.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

// Rank, name and counts in the 58 columns between the frame's sides.
std::string row(std::string_view rank, std::string_view name, std::string_view launches,
                std::string_view callers) {
  // Columns: 4 blanks, rank right-aligned in 3, then ". " or two blanks when there is no rank, the
  // name fitted to 25, two blanks, launches in 8, two blanks, callers in 7. That makes 53 columns,
  // which fit() then pads to kBulletinInner.
  std::string text = std::string(4, ' ') + right_aligned(rank, 3) + (rank.empty() ? "  " : ". ") +
                     fit(shown(name), 25) + "  " + right_aligned(launches, 8) + "  " +
                     right_aligned(callers, 7);
  return fit(text, kBulletinInner);
}

std::string heading(std::string_view name_title, std::string_view callers_title) {
  // The same columns as row(), with "#" where the rank goes.
  std::string text = std::string(4, ' ') + right_aligned("#", 3) + "  " + fit(name_title, 25) +
                     "  " + right_aligned("Launches", 8) + "  " + right_aligned(callers_title, 7);
  return fit(text, kBulletinInner);
}

void add(std::string& out, const std::string& line) {
  out += line;
  out += "\r\n";
}

// One framed report: titles, a heading, the ranked rows, the totals.
void report_box(std::string& out, const OutputCodes& frame, const OutputCodes& rows,
                std::string_view title, const std::string& span, const std::string& head,
                const std::vector<std::string>& ranked, const std::vector<std::string>& totals) {
  add(out, top_frame_line(frame));
  add(out, framed_line("Velotrak Menu V" + std::string(kVersionText), frame));
  add(out, framed_line(title, frame));
  add(out, framed_line(span, frame));
  add(out, framed_line(" ", frame));
  add(out, framed_line(head, frame));
  add(out, framed_line(" ", frame));
  for (const std::string& r : ranked) add(out, framed_line(r, rows));
  // An empty list still gets a row, so no heading stands over nothing.
  if (ranked.empty()) add(out, framed_line("No launches in these days", rows));
  add(out, framed_line(" ", frame));
  for (const std::string& t : totals) add(out, framed_line(t, frame));
  add(out, bottom_frame_line(frame));
  // Each box ends with the frame's pause code on a line of its own.
  add(out, frame.pause);
}

}  // namespace

std::string ans_report(const ReportFigures& f, std::string_view colour_codes) {
  const OutputCodes frame = output_codes(PlainText::No, "N", colour_codes);
  OutputCodes rows = frame;
  // Rows take the setting's second colour, as ANSI codes.
  rows.prefix = colours_from_setting(colour_codes, ColourOutput::Ansi).second;
  const PeriodFigures& p = f.period;
  // One day reads "(1 day)", seven "(7 days)".
  const std::string span = board_date(p.period.first) + " to " + board_date(p.period.last) + " (" +
                           std::to_string(p.period.days()) +
                           (p.period.days() == 1 ? " day)" : " days)");

  std::vector<std::string> doors, callers;
  for (const DoorFigures& d : p.top_doors)
    doors.push_back(
        row(std::to_string(d.rank), d.name, std::to_string(d.launches), std::to_string(d.callers)));
  for (const CallerFigures& c : p.top_callers)
    callers.push_back(row(std::to_string(c.rank), c.name, std::to_string(c.launches), ""));

  std::string out;
  // The clear-screen code comes first, before both boxes.
  add(out, frame.clear);
  report_box(out, frame, rows, "TOP DOORS", span, heading("Door Game", "Callers"), doors,
             {"Total Live Doors Entered = " + total_text(Count::read(std::to_string(p.launches))),
              "Different Doors Played = " + total_text(Count::read(std::to_string(p.doors)))});
  report_box(out, frame, rows, "TOP PLAYERS", span, heading("Player", ""), callers,
             {"Different Players = " + total_text(Count::read(std::to_string(p.callers)))});
  return out;
}

}  // namespace vk
