// The inventory sandbox played through scripted pointer input only, checked from the state dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::RunGame;

namespace {

// With this seed the first roll puts two common bows into the first two side slots and a common catapult
// into the third; the scripts name the bows by their slots, so a different roll fails the run.
constexpr const char* kSeed = "5";

class InventorySandboxTest : public ::testing::Test {
 protected:
  GameRun Play(const std::string& scriptName) {
    const fs::path script = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/scripts" / scriptName;
    // The built assets hold the sprites and fonts the scene draws with.
    return RunGame(std::string("--headless --seed ") + kSeed + " --scene Scenes/InventorySandbox --assets " +
                       SATCHEL_BINARY_DIR + "/assets --data-dir " + (temp / "data").string() + " --script " +
                       script.string() + " --dump-state " + dump.string(),
                   temp.Path());
  }

  const nlohmann::json& Component(const std::string& path, const std::string& type) {
    const nlohmann::json* object = FindObject(state, path);
    if (object == nullptr) throw std::runtime_error(path + " is not in the dump");
    const nlohmann::json* component = FindComponent(*object, type);
    if (component == nullptr) throw std::runtime_error(path + " has no " + type);
    return *component;
  }
  std::string Label(const std::string& path) { return Component(path, "Text")["text"]; }
  bool Active(const std::string& path) { return (*FindObject(state, path))["active"]; }

  testing_support::TempDirectory temp;
  fs::path dump = temp / "dump.json";
  nlohmann::json state;
};

TEST_F(InventorySandboxTest, RollDragInAndMergeTwoEqualItemsShowsTheNextTierTheTotalsAndTheFoodPaid) {
  const GameRun run = Play("inventory-roll-and-merge.json");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Info lines go to the log file in the data directory, not the terminal.
  std::ifstream log(temp / "data/satchel-siege.log");
  const std::string logText{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(logText.find("[info] Merging items"), std::string::npos) << logText;
  state = ReadJson(dump);

  // The two common bows became one rare bow at the cell the first was dropped on; the catapult stayed out.
  const nlohmann::json& grid = Component("/Canvas/Grid", "Inventory");
  ASSERT_EQ(grid["items"], nlohmann::json::array({"/Canvas/Grid/Rare Bow"})) << grid.dump();
  const nlohmann::json& merged = Component("/Canvas/Grid/Rare Bow", "InventoryItem");
  const nlohmann::json catalogue = ReadJson(fs::path(SATCHEL_SOURCE_DIR) / "assets/JSON/itemsData.json");
  const auto record =
      std::find_if(catalogue["items"].begin(), catalogue["items"].end(),
                   [](const nlohmann::json& item) { return item["id_s"] == "warrior_bow_rare"; });
  ASSERT_NE(record, catalogue["items"].end());
  EXPECT_EQ(merged["id_i"], (*record)["id_i"]);
  EXPECT_EQ(merged["positionx"], 1);
  EXPECT_EQ(merged["positiony"], 1);
  EXPECT_EQ(FindObject(state, "/Canvas/Side/Slot0/Common Bow"), nullptr);
  EXPECT_EQ(FindObject(state, "/Canvas/Side/Slot1/Common Bow"), nullptr);
  EXPECT_NE(FindObject(state, "/Canvas/Side/Slot2/Common Catapult"), nullptr);

  // Totals of the rare bow alone, with no change pending after the release.
  const nlohmann::json warriors = ReadJson(fs::path(SATCHEL_SOURCE_DIR) / "assets/JSON/warriorsData.json");
  EXPECT_EQ(Label("/Canvas/Totals/Damage/Value"),
            std::to_string(warriors["warrior_bow_rare"]["Stats"]["attackDamage"].get<int>()));
  EXPECT_EQ(Label("/Canvas/Totals/Health/Value"), "0");
  EXPECT_EQ(Label("/Canvas/Totals/Shield/Value"), "0");
  for (const char* total : {"Damage", "Health", "Shield"})
    EXPECT_FALSE(Active(std::string("/Canvas/Totals/") + total + "/Change")) << total;

  // One paid roll: the scene's 40 food less the shipped price, in the manager and on the counter.
  const nlohmann::json general = ReadJson(fs::path(SATCHEL_SOURCE_DIR) / "assets/JSON/generalData.json");
  const int price = general["Gameplay"]["RollFoodCost"].get<int>();
  ASSERT_LT(price, 40);
  EXPECT_EQ(Component("/GameManager", "GameManagerController")["_currentFood"], 40 - price);
  EXPECT_EQ(Label("/Canvas/Food/Label"), std::to_string(40 - price));
  EXPECT_EQ(Label("/Canvas/RollButton/Price"), std::to_string(price));
}

TEST_F(InventorySandboxTest, ScreenshotsTakenWhileHoldingAreWrittenAsPng) {
  const GameRun run = Play("inventory-mid-drag.json");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : {"held-over-free-cells.png", "held-over-equal-item.png"}) {
    std::ifstream png(temp / name, std::ios::binary);
    ASSERT_TRUE(png) << name;
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << name;
  }
  // Both holds ended in a merge, as in the unheld run.
  state = ReadJson(dump);
  EXPECT_EQ(Component("/Canvas/Grid", "Inventory")["items"],
            nlohmann::json::array({"/Canvas/Grid/Rare Bow"}));
}

TEST_F(InventorySandboxTest, TheCharacterScreenTogglesOnEAndIAndOnItsControl) {
  // Opened by E, closed by the control (the call reaches the hidden panel), opened again by I: any one of
  // the three failing leaves it closed.
  const GameRun run = Play("inventory-character-screen.json");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  state = ReadJson(dump);
  EXPECT_EQ(Component("/Canvas/CharacterScreen/Panel", "CharacterScreen")["isOpen"], true);
  EXPECT_TRUE(Active("/Canvas/CharacterScreen/Panel"));
}

}  // namespace
