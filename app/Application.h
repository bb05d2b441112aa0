#pragma once
// Sets the game up from the command line and runs it: assets, data directory, settings store, analytics, the
// data check, the scene and the frame loop.
#include "app/Options.h"

int RunApplication(const Options& options);
// The data check over the documents under the assets root; prints each problem. Returns the exit code.
int ValidateData();
