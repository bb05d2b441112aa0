// `cmake --install` of the built tree into a scratch prefix: the standard layout, files the desktop's own
// validators accept, and a game that still finds its assets once the prefix has moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunCommand;

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so it
// shows up as a failed search in the caller.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the text between the key and the end of its line in CMake's cache, so a line ending in
// STATIC=1.4.0 gives 1.4.0. The key includes :STATIC= so that entries such as
// CMAKE_PROJECT_VERSION_MAJOR do not match. Without the key the result is empty.
std::string ProjectVersion() {
  const std::string cache = ReadText(fs::path(SATCHEL_BINARY_DIR) / "CMakeCache.txt");
  const std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
  const size_t at = cache.find(key);
  if (at == std::string::npos) return {};
  return cache.substr(at + key.size(), cache.find('\n', at) - at - key.size());
}

// The one desktop entry installed; its name is the application's id.
std::string InstalledAppId(const fs::path& prefix) {
  std::vector<std::string> ids;
  for (const auto& entry : fs::directory_iterator(prefix / "share/applications"))
    if (entry.path().extension() == ".desktop") ids.push_back(entry.path().stem().string());
  // No entry and several entries both give an empty id, which SetUp reports as a failure.
  return ids.size() == 1 ? ids.front() : std::string();
}

// Each test gets an installation of its own, made by SetUp in a scratch directory. A failed
// assertion in SetUp keeps the test body from running, so the tests may rely on an id that is not
// empty.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const GameRun install =
        RunCommand("cmake --install " SATCHEL_BINARY_DIR " --prefix '" + prefix.string() + "'");
    ASSERT_EQ(install.exitCode, 0) << install.output;
    id = InstalledAppId(prefix);
    ASSERT_FALSE(id.empty()) << "one desktop entry";
  }
  // Must stay declared before prefix, whose initializer uses it.
  testing_support::TempDirectory temp;
  fs::path prefix = temp / "usr";
  std::string id;
};

TEST_F(InstallTest, PutsEveryFileInTheStandardLayout) {
  EXPECT_EQ(std::count(id.begin(), id.end(), '.'), 2) << id << " is a reverse-DNS id";
  for (const std::string& file : std::vector<std::string>{
           "bin/satchel-siege", "share/satchel-siege/JSON/generalData.json",
           "share/satchel-siege/Fonts/DefaultFont.ttf",
           "share/satchel-siege/Sprites/WarriorSprites/warrior_bow_common.svg",
           "share/satchel-siege/Scenes/InventorySandbox.json", "share/applications/" + id + ".desktop",
           "share/metainfo/" + id + ".metainfo.xml", "share/icons/hicolor/scalable/apps/" + id + ".svg",
           "share/icons/hicolor/256x256/apps/" + id + ".png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_TRUE((fs::status(prefix / "bin/satchel-siege").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  // The directory's name promises 256 x 256, so the size is read from the image itself.
  const GameRun png =
      RunCommand("file '" + (prefix / ("share/icons/hicolor/256x256/apps/" + id + ".png")).string() + "'");
  EXPECT_NE(png.output.find("PNG image data, 256 x 256"), std::string::npos) << png.output;

  const std::string metainfo = ReadText(prefix / ("share/metainfo/" + id + ".metainfo.xml"));
  // The closing quote is part of the search, so version 1.4 is not satisfied by a release 1.4.1.
  EXPECT_NE(metainfo.find("<release version=\"" + ProjectVersion() + "\""), std::string::npos)
      << "the release is the project's version " << ProjectVersion();
  EXPECT_NE(metainfo.find("CC-BY-3.0"), std::string::npos) << "the icons' licence";
  EXPECT_NE(metainfo.find("/backpack.png</image>"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(fs::path(SATCHEL_BINARY_DIR) / "screenshots/backpack.png"))
      << "the build draws the screenshot the metainfo names";
  EXPECT_NE(
      ReadText(prefix / ("share/applications/" + id + ".desktop")).find("Categories=Game;StrategyGame;"),
      std::string::npos);
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
  const GameRun desktop = RunCommand("desktop-file-validate '" +
                                     (prefix / ("share/applications/" + id + ".desktop")).string() + "'");
  EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "") << "no warnings either";
  // With --no-net the validator does not try to reach the links in the file, so the test needs no
  // network.
  const GameRun metainfo = RunCommand("appstreamcli validate --no-net '" +
                                      (prefix / ("share/metainfo/" + id + ".metainfo.xml")).string() + "'");
  EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
}

TEST_F(InstallTest, TheInstalledGameFindsItsAssetsAfterThePrefixMoves) {
  const fs::path moved = temp / "elsewhere/opt";
  // The rename needs the target's parent to exist. Moving the tree, unlike copying it, leaves
  // nothing at the installed path, so a game that looked there for its assets would not find them.
  fs::create_directories(moved.parent_path());
  fs::rename(prefix, moved);
  const fs::path screenshot = temp / "x.png";
  const GameRun run =
      RunCommand("'" + (moved / "bin/satchel-siege").string() + "' --headless --frames 1 --data-dir '" +
                 (temp / "data").string() + "' --screenshot '" + screenshot.string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // file_size throws on a missing file; taking 0 instead lets the check fail with the game's
  // output.
  EXPECT_GT(fs::exists(screenshot) ? fs::file_size(screenshot) : 0, 1000u) << run.output;
  EXPECT_EQ(run.output.find("not found"), std::string::npos) << "every sprite and font found: " << run.output;
}

}  // namespace
