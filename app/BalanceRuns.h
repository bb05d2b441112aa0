#pragma once
// Headless balance runs: --runs N seeded runs played by the built-in player, each in a child process of
// this executable (the engine's state is process-wide) with a fresh store in a temporary folder, or with
// --campaign one after another in one store. --jobs J keeps J children playing at once; the records are
// merged in seed order, so the report does not depend on J. A progress bar goes to stderr; the report
// (app/RunReport.h) to --report, its chart to --report-chart, and the summary to stdout. Several
// --difficulty values play the same seeds at each. Ctrl-C (or SIGTERM) stops the children, removes the
// temporary folder and writes no report (exit 130).
// Exit code: 0 when every run finished, 1 when one did not (its record says "unfinished"), 2 on bad usage.
#include <string>

#include "app/RunRecord.h"

struct Options;

int RunBalance(const Options& options);

// How a child tells the parent that its run reached the cap on game time.
constexpr int kRunReachedCapExitCode = 3;

// The child's side: its one record, written where the parent asked (--run-record).
bool WriteRunRecord(const std::string& path, const RunRecord& record);
