// The developer keys are there only in runs started with --debug.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace {

// Starts the real game once without the flag and once with it, then looks for the tool's object in
// the state each run dumped.
TEST(DebugKeysTest, OnlyADebugRunGainsTheTierUpTool) {
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    // Made anew for each pass, so the debug run cannot find the plain run's data or dump.
    const testing_support::TempDirectory temp;
    const std::filesystem::path dump = temp / "dump.json";
    const testing_support::GameRun run =
        testing_support::RunGame(std::string("--headless --frames 2 --data-dir ") + (temp / "data").string() +
                                 " --dump-state " + dump.string() + (debug ? " --debug" : ""));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = testing_support::ReadJson(dump);
    const nlohmann::json* tool = testing_support::FindObject(state, "/DebugKeys");
    EXPECT_EQ(tool != nullptr, debug);
    // Null in the plain run, and also after a failed EXPECT_EQ, which does not stop the test.
    if (tool) {
      EXPECT_NE(testing_support::FindComponent(*tool, "ChangeWarriorsToUpperTierController"), nullptr);
    }
  }
}

}  // namespace
