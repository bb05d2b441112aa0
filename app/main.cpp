/*
 * Parses the options, then runs the application unless parsing already yields an exit code.
 */
#include "app/Application.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  Options options;
  if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
  return RunApplication(options);
}
