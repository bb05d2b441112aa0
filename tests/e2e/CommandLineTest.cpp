// Runs the real executable as a player or a tool would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::WriteJson;

namespace {

// Gives each test its own copy of the source assets in a temporary folder, so documents can be
// broken or replaced without touching the originals. The data folder is placed there too, which
// keeps settings and logs of one run away from the others.
class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    fs::copy(fs::path(SATCHEL_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  }
  testing_support::TempDirectory temp;
  // Built from temp, so it must stay declared after it; both are ready before the constructor body
  // copies into the folder.
  fs::path assets = temp / "assets";
};

TEST_F(CommandLineTest, ShippedDataPassesTheCheckSilently) {
  const GameRun run = RunGame("--validate-data --assets " + assets.string());
  EXPECT_EQ(run.exitCode, 0);
  // Any output at all counts as a complaint, so a passing check has to print nothing.
  EXPECT_EQ(run.output, "");
}

TEST_F(CommandLineTest, DataCheckNamesAWaveOutOfSequenceAndAMissingCatalogueRecord) {
  nlohmann::json spawns = ReadJson(assets / "JSON/enemySpawnData.json");
  auto& waves = spawns["Worlds"]["World_1"]["Waves"];
  // Renaming Wave_3 to Wave_12 causes two faults at once: a gap at 3, and a wave that does not
  // follow on from the ones before it.
  waves["Wave_12"] = waves["Wave_3"];
  waves.erase("Wave_3");
  WriteJson(assets / "JSON/enemySpawnData.json", spawns);
  nlohmann::json items = ReadJson(assets / "JSON/itemsData.json");
  auto& records = items["items"];
  // remove_if only moves the kept records to the front; erase then cuts off what is left at the
  // end.
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const nlohmann::json& item) { return item["id_s"] == "warrior_bow_rare"; }),
                records.end());
  WriteJson(assets / "JSON/itemsData.json", items);

  const GameRun run = RunGame("--validate-data --assets " + assets.string());
  EXPECT_NE(run.exitCode, 0);
  // Each line names the file under the assets folder and the line and column of the key.
  const std::string file = (assets / "JSON").string();
  // A missing wave has no key of its own to point at, so the position is that of the "Waves" key
  // around it, one column left of the waves themselves. The numbers belong to the text as
  // WriteJson lays it out, not to the shipped file.
  EXPECT_NE(run.output.find(file + "/enemySpawnData.json:8:4: Worlds/World_1/Waves/Wave_3: missing"),
            std::string::npos)
      << run.output;
  // The line is left open because it depends on how much text the waves before it take up; only
  // the column is fixed.
  EXPECT_THAT(run.output,
              ::testing::ContainsRegex(
                  R"(/enemySpawnData\.json:[0-9]+:5: Worlds/World_1/Waves/Wave_12: out of sequence)"));
  EXPECT_NE(run.output.find(file + "/itemsData.json:2:2: items: no record with id_s \"warrior_bow_rare\""),
            std::string::npos)
      << run.output;
}

TEST_F(CommandLineTest, StartUpStopsOnAnInvalidDocumentNamingThePosition) {
  std::ofstream(assets / "JSON/generalData.json") << "{\n  \"Gameplay\": {\n    \"StartFood\": ,\n  }\n}\n";
  const GameRun run = RunGame("--headless --frames 1 --assets " + assets.string() + " --data-dir " +
                              (temp / "data").string());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find((assets / "JSON/generalData.json").string() + ": "), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("JSON at line 3, column"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, DocumentsTooDeepOrWithNumbersPastTheRangeFailTheCheckNamingThePosition) {
  // In the first text 1e400 fills columns 28 to 32 and the error stands just after it, at 33. In
  // the second the lists start at column 14 inside an object that is already level 1, so the 64th
  // bracket is level 65, at column 14 + 63 = 77.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"Gameplay\": {\"StartFood\": 1e400}}", "line 1, column 33: number overflow parsing '1e400'"},
      {"{\"Gameplay\": " + std::string(80, '[') + std::string(80, ']') + "}",
       "line 1, column 77: nesting deeper than 64 levels"},
  };
  for (const auto& [text, position] : cases) {
    std::ofstream(assets / "JSON/generalData.json") << text;
    // The check and a normal start must both refuse the document with the same message and exit
    // code.
    for (const char* mode : {"--validate-data", "--headless --frames 1"}) {
      SCOPED_TRACE(mode);
      const GameRun run = RunGame(std::string(mode) + " --assets " + assets.string() + " --data-dir " +
                                  (temp / "data").string());
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.output.find("JSON/generalData.json: not valid JSON at " + position), std::string::npos)
          << run.output;
    }
  }
}

TEST_F(CommandLineTest, AScreenshotOnAFullDiskIsAFailureNotAScreenshotWritten) {
  fs::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes/Tiny.json") << R"({"objects": [{"name": "Root"}]})";
  // On Linux /dev/full opens normally but fails each write for lack of space, so the error can
  // only be noticed while writing or flushing, not when the file is opened.
  const GameRun run = RunGame("--headless --frames 2 --scene Scenes/Tiny --screenshot /dev/full --assets " +
                              assets.string() + " --data-dir " + (temp / "data").string());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(run.output.find("Screenshot written"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("cannot write screenshot \"/dev/full\""), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, HeadlessSceneRunWritesTheStateDump) {
  fs::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes/Tiny.json")
      << R"({"objects": [{"name": "Root", "tag": "Player", "transform": {"position": [1, 2]},
                          "children": [{"name": "Child", "active": false}]}]})";
  const fs::path dump = temp / "dump.json";
  const GameRun run =
      RunGame("--headless --frames 3 --seed 1 --scene Scenes/Tiny --assets " + assets.string() +
              " --data-dir " + (temp / "data").string() + " --dump-state " + dump.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json state = ReadJson(dump);
  // The inactive child is dumped as well, after its parent, in one flat list where the path shows
  // the nesting.
  ASSERT_EQ(state["objects"].size(), 2u);
  EXPECT_EQ(state["objects"][0]["path"], "/Root");
  EXPECT_EQ(state["objects"][0]["tag"], "Player");
  // The scene gives only x and y; z is filled in as 0.
  EXPECT_EQ(state["objects"][0]["components"][0]["position"], (nlohmann::json{1.0, 2.0, 0.0}));
  EXPECT_EQ(state["objects"][1]["path"], "/Root/Child");
  EXPECT_EQ(state["objects"][1]["active"], false);
  EXPECT_TRUE(state["settings"].is_object());
  EXPECT_TRUE(state["analytics"].is_array());
  EXPECT_TRUE(fs::exists(temp / "data/settings.db"));
}

// A run without a window has no quit event: SIGTERM (or Ctrl-C's SIGINT) ends it after its frame, and it
// closes as at its last frame, its state dump written, rather than playing on until it is killed.
TEST_F(CommandLineTest, ASignalEndsAHeadlessRunWhichClosesAsAtItsLastFrame) {
  const fs::path dump = temp / "dump.json";
  // The frame count is far too high to be reached in the test's time, so only the signal can end
  // the run.
  const std::string game = std::string(SATCHEL_BINARY_DIR) +
                           "/satchel-siege --headless --frames 100000000 --assets " + assets.string() +
                           " --data-dir " + (temp / "data").string() + " --dump-state " + dump.string();
  // The game runs in the background under timeout, which kills it after 60 seconds should it
  // ignore the signal. $! is the process id of timeout, which passes TERM on to the game and
  // returns the game's exit code. The pause lets the game start up first, and the code is echoed
  // because the subshell's own status would be that of its last command.
  const GameRun run = testing_support::RunCommand("(timeout -s KILL 60 " + game +
                                                  " & game=$!; sleep 1; kill -TERM $game; wait $game; "
                                                  "echo \"exit=$?\")");
  EXPECT_THAT(run.output, testing::HasSubstr("Stopped by a signal after"));
  EXPECT_THAT(run.output, testing::HasSubstr("exit=0"));
  EXPECT_TRUE(ReadJson(dump)["objects"].is_array());
}

TEST_F(CommandLineTest, ScriptedClicksAndADragShowInTheStateDump) {
  const fs::path dump = temp / "dump.json";
  const fs::path script = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/scripts/sandbox-clicks-and-drag.json";
  // The built assets hold the sprites and fonts the sandbox draws with.
  const GameRun run =
      RunGame("--headless --scene Scenes/Sandbox --assets " + std::string(SATCHEL_BINARY_DIR) +
              "/assets --data-dir " + (temp / "data").string() + " --script " + script.string() +
              " --dump-state " + dump.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json state = ReadJson(dump);
  const nlohmann::json* button = FindObject(state, "/Canvas/Button");
  // A lookup that finds nothing gives null, so the test has to stop here rather than read through
  // it.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*FindComponent(*button, "ClickCounter"))["clicks"], 2);
  const nlohmann::json* picture = FindObject(state, "/Canvas/DragMe");
  ASSERT_NE(picture, nullptr);
  const nlohmann::json& rect = *FindComponent(*picture, "RectTransform");
  // Dropped where the drag ended: the canvas point (540, 700) is the centre column, 260 below the middle.
  EXPECT_NEAR(rect["anchoredPosition"][0].get<double>(), 0, 2.0) << rect.dump();
  EXPECT_NEAR(rect["anchoredPosition"][1].get<double>(), -260, 2.0) << rect.dump();
}

TEST_F(CommandLineTest, ScreenSizeSetsTheSizeOfTheFrameDrawnWithoutAWindow) {
  fs::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes/Tiny.json") << R"({"objects": [{"name": "Root"}]})";
  const fs::path png = temp / "small.png";
  const std::string common = "--headless --frames 1 --scene Scenes/Tiny --assets " + assets.string() +
                             " --data-dir " + (temp / "data").string();
  // No window exists to take a size from, so the screenshot is the evidence that the option
  // reached the drawn frame.
  const GameRun run = RunGame(common + " --screen-size 400x700 --screenshot " + png.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The PNG header's width and height, big-endian, at bytes 16 and 20.
  std::ifstream in(png, std::ios::binary);
  std::string header(24, '\0');
  in.read(header.data(), 24);
  // Each byte is made unsigned before shifting, since a plain char above 127 may be negative and
  // would spoil the higher bits. For 400 the bytes are 0, 0, 1 and 144: 256 + 144.
  auto number = [&](size_t at) {
    return (static_cast<unsigned char>(header[at]) << 24) |
           (static_cast<unsigned char>(header[at + 1]) << 16) |
           (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
  };
  EXPECT_EQ(number(16), 400);
  EXPECT_EQ(number(20), 700);

  // In turn: no height, a zero width, an empty height, a negative width and a third number. Each
  // must stop the run with a message that shows the expected form.
  for (const char* bad : {"400", "0x700", "400x", "-400x700", "400x700x2"}) {
    SCOPED_TRACE(bad);
    const GameRun refused = RunGame(common + " --screen-size " + bad);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("WIDTHxHEIGHT"), std::string::npos) << refused.output;
  }
}

}  // namespace
