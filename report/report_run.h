// The report job (--report): the board's figures from the totals files and
// the activity log, written to standard output or to --output.
//
// It only reads, and takes no lock of any kind: not the node lock, not a
// sharing lock on any file. That is safe because the storage files are
// only ever replaced whole and the log only appended to, and it keeps a
// launch or a bulletin run from ever meeting the report as a conflict.
// The one file it writes is --output, replaced whole.
#pragma once

#include <string>

#include "report/figures.h"
#include "run/run.h"

namespace vk {

// The figures of the report run.command.report asks for, from the board
// that run.config names, as of run.clock's today. Throws Fault, with
// run.pending_error saying what to do, when a totals file cannot be read
// or the period holds no day.
ReportFigures gather_report(Run& run);

// The bytes of the figures in the format asked for.
std::string format_report(const ReportFigures& figures, ReportFormat format,
                          std::string_view colour_codes);

// Gathers, formats and writes the report. Throws Fault as gather_report
// does, and when the output cannot be written.
void report_run(Run& run);

}  // namespace vk
