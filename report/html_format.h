// The report as one self-contained HTML page for the board's web server:
// no outside resource (styles inline, no script, no font or picture to
// fetch), readable on a phone and a desktop.
#pragma once

#include <string>

#include "report/figures.h"

namespace vk {

// The page, in UTF-8.
std::string html_report(const ReportFigures& figures);

// A CP437 text as HTML text: UTF-8, with & < > " ' escaped.
std::string html_text(std::string_view cp437);

}  // namespace vk
