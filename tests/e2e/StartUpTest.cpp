// What a player meets when starting the game from a terminal: no window without a display, a quiet terminal
// with the trace in the log file, one version number.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/GlobalVars.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunGame;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets environment variables for the runs of one test and puts the old values back.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class StartUpTest : public ::testing::Test {
 protected:
  std::string Common() const {
    return fmt::format("--assets {}/assets --data-dir {}", SATCHEL_BINARY_DIR, data.string());
  }
  testing_support::TempDirectory temp;
  fs::path data = temp / "data";
};

// SDL falls back to a driver that draws to nowhere when no display answers; the game must not run a window
// nobody sees. The frame count bounds the run should it open one anyway.
TEST_F(StartUpTest, WithoutAReachableDisplayTheGameStopsAtOnceAndSaysWhatToDo) {
  struct Case {
    const char* display;
    const char* reason;
  };
  for (const Case& c : {Case{nullptr, "no display is set"}, Case{":97", "does not answer (DISPLAY=:97)"}}) {
    ScopedEnvironment environment;
    environment.Set("DISPLAY", c.display);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    environment.Set("SDL_VIDEODRIVER", nullptr);
    const GameRun run = RunGame("--frames 600 " + Common());
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("run with --headless"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(data / "settings.db")) << "nothing is loaded or stored without a window";
  }
}

TEST_F(StartUpTest, TheTerminalShowsWarningsAndUpWhileTheLogFileKeepsTheGamesInfoLines) {
  const std::string script =
      " --headless --seed 5 --scene Scenes/InventorySandbox --script " SATCHEL_SOURCE_DIR
      "/tests/e2e/scripts/inventory-roll-and-merge.json ";
  const GameRun quiet = RunGame(script + Common());
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
  const std::string log = ReadText(data / "satchel-siege.log");
  EXPECT_NE(log.find("[info] Merging items"), std::string::npos) << log;
  EXPECT_NE(log.find("[info] OnRollClicked"), std::string::npos) << log;

  for (const char* option : {"--verbose", "--log-level info", "--log-level INFO"}) {
    const GameRun verbose = RunGame(script + option + " " + Common());
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("[info] Merging items"), std::string::npos) << option << verbose.output;
  }
  EXPECT_NE(RunGame("--log-level chatty " + Common()).exitCode, 0);
}

TEST_F(StartUpTest, VersionIsTheProjectsOneNumber) {
  const GameRun run = RunGame("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, BrindlewoodGames::GlobalVars::appVersion + "\n");
  EXPECT_EQ(BrindlewoodGames::GlobalVars::appVersion, SATCHEL_VERSION);
}

}  // namespace
