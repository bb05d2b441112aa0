// The backpack's sounds as a player's hand calls them up, and the sound list behind every effect the game
// names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/EngineComponents.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/Components.h"
#include "game/data/GameSounds.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Routes the current SoundPlayer into a recording output, so a test can read which effects were
// asked for, and in what order, without a sound device. Components are registered before any scene
// is loaded, and the input and event systems are created up front for the script's clicks and
// drags to act through.
class BackpackSoundsTest : public testing_support::SceneFixture {
 protected:
  BackpackSoundsTest() : player(&output, nullptr) {
    SoundPlayer::SetCurrent(&player);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    scene().GetSystem<InputSystem>();
    scene().GetSystem<EventSystem>();
  }
  void Play(const char* scriptText) {
    std::string error;
    std::optional<ScriptRunner> script = ScriptRunner::Parse(scriptText, "test", error);
    ASSERT_TRUE(script) << error;
    // The script acts before each tick, so its input is seen by that same frame. The cap of 2000
    // frames keeps a script that never finishes from hanging the test, and the extra frames at the
    // end let late effects arrive.
    for (int frame = 0; !script->Finished() && frame < 2000; ++frame) {
      script->BeforeFrame(scene(), nullptr);
      scene().Tick(testing_support::kStep);
    }
    EXPECT_EQ(script->failures(), 0);
    StepFrames(5);
  }
  // Declared before the player, which takes its address, so it is built first and destroyed last.
  RecordingAudio output;
  SoundPlayer player;
};

TEST_F(BackpackSoundsTest, AScriptedRunPlaysRollPickUpTurnDropAndMergeInOrder) {
  // The script names "Common Bow" in both slots by path, so the roll has to come out the same on
  // each run.
  Random::InitState(5);
  ASSERT_TRUE(SceneFile::Load(scene(), "Scenes/InventorySandbox"));
  // Roll; carry a bow into the grid turning it twice on the way; drop the second, equal bow onto it.
  Play(R"({"steps": [
    {"waitFrames": 3},
    {"click": {"path": "/Canvas/RollButton"}},
    {"waitFrames": 20},
    {"drag": {"from": {"path": "/Canvas/Side/Slot0/Common Bow"}, "to": {"canvas": [390, 1190]}, "frames": 12,
              "release": false}},
    {"key": "R"}, {"waitFrames": 2}, {"key": "R"}, {"waitFrames": 2},
    {"release": {}},
    {"waitFrames": 5},
    {"drag": {"from": {"path": "/Canvas/Side/Slot1/Common Bow"}, "to": {"canvas": [390, 1190]}, "frames": 12}},
    {"waitFrames": 10}
  ]})");
  // Both bows are released over the same canvas point: the first lands in the grid as a drop, the
  // second meets its equal and merges instead.
  EXPECT_EQ(
      output.Effects(),
      (std::vector<std::string>{GameSounds::kRoll, GameSounds::kPickUp, GameSounds::kTurn, GameSounds::kTurn,
                                GameSounds::kDrop, GameSounds::kPickUp, GameSounds::kMerge}));
}

TEST(GameSoundsTest, TheSoundListMakesEveryEffectTheGameNames) {
  const nlohmann::json list = testing_support::ReadJson(SATCHEL_SOURCE_DIR "/assets/Sounds/sounds.json");
  std::set<std::string> listed;
  for (const auto& [sound, parameters] : list["sounds"].items()) listed.insert(sound);
  const std::set<std::string> named(std::begin(GameSounds::kAll), std::end(GameSounds::kAll));
  // Equality works both ways: a named effect without a recipe fails, and so does a recipe that no
  // name uses.
  EXPECT_EQ(listed, named);

  // A build that reached the package registry made every one of them.
  if (!fs::exists(SATCHEL_BINARY_DIR "/sound-generator/node_modules/jsfxr"))
    GTEST_SKIP() << "the sound generator was not installed (no package registry): the build is silent";
  for (const std::string& sound : named) {
    const fs::path file = fs::path(SATCHEL_BINARY_DIR) / "assets" / (sound + ".wav");
    // Asking the size of a missing file throws, so absence counts as 0 bytes and fails like a
    // nearly empty file.
    EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u) << file;
  }
}

}  // namespace
