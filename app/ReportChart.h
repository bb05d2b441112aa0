#pragma once
// The balance report's summary as a picture, drawn offscreen with the game's own UI renderer and fonts:
// on the left the win rate per difficulty as bars with their 95 % interval (Wilson score) as whiskers, on
// the right how many waves each difficulty's runs cleared (the share of its runs, grouped by the count).
#include <string>

#include "app/RunReport.h"

// False, with the reason on stderr, when the picture cannot be drawn or written.
bool DrawReportChart(const ReportSummary& summary, const std::string& pngPath);
