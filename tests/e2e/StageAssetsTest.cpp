// The build's copy of the assets mirrors the repository's folder and keeps what the art step made there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StageAssetsTest, DeletedFilesGoFromTheCopyChangedOnesAreCopiedAndGeneratedArtStays) {
  testing_support::TempDirectory temp;
  const fs::path source = temp / "assets";
  const fs::path staged = temp / "build-assets";
  fs::create_directories(source / "JSON");
  fs::create_directories(source / "Sprites");
  std::ofstream(source / "JSON/generalData.json") << R"({"new": true})";
  std::ofstream(source / "Sprites/icons.json") << R"({"sprites": {"Sprites/Coin": {"icon": "coins"}}})";
  // What an earlier build left: an old copy, a file since deleted from the source, and the art step's output.
  fs::create_directories(staged / "JSON");
  fs::create_directories(staged / "Sprites");
  fs::create_directories(staged / "Fonts");
  std::ofstream(staged / "JSON/generalData.json") << R"({"old": true})";
  std::ofstream(staged / "JSON/removedData.json") << "{}";
  std::ofstream(staged / "Sprites/Coin.svg") << "<svg/>";
  std::ofstream(staged / "Sprites/Dropped.svg") << "<svg/>";  // no longer in the sprite list
  std::ofstream(staged / "Fonts/DefaultFont.ttf") << "font";

  const std::string command = "cmake -DSOURCE=" + source.string() + " -DDESTINATION=" + staged.string() +
                              " -DSPRITE_LIST=" + (source / "Sprites/icons.json").string() +
                              " -DFONTS=DefaultFont.ttf,ChinaFont.ttc -P " SATCHEL_SOURCE_DIR
                              "/cmake/StageAssets.cmake > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_EQ(ReadText(staged / "JSON/generalData.json"), R"({"new": true})");
  EXPECT_TRUE(fs::exists(staged / "Sprites/icons.json"));
  EXPECT_FALSE(fs::exists(staged / "JSON/removedData.json"));
  EXPECT_FALSE(fs::exists(staged / "Sprites/Dropped.svg"));
  EXPECT_TRUE(fs::exists(staged / "Sprites/Coin.svg"));
  EXPECT_TRUE(fs::exists(staged / "Fonts/DefaultFont.ttf"));
}

}  // namespace
