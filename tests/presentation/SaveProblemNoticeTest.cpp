/*
 * Makes the settings store fail for real and checks that the notice appears once, carries its
 * message and hides again by itself. The canvas is created before the notice is installed, and the
 * test first makes sure that the notice was given a parent.
 */
#include "game/presentation/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include "engine/data/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

class SaveProblemNoticeTest : public testing_support::SceneFixture {
 protected:
  SaveProblemNoticeTest() : store(dir.Path()) {
    engine::SettingsStore::SetCurrent(&store);
    Create("Canvas")->AddComponent<engine::Canvas>();
    notice = SaveProblemNotice::Install(scene());
  }

  testing_support::TempDirectory dir;
  engine::SettingsStore store;
  SaveProblemNotice* notice = nullptr;
};

}  // namespace

TEST_F(SaveProblemNoticeTest, ShowsOnceWhenSavingStopsThenGoesAway) {
  ASSERT_NE(notice->gameObject()->transform()->parent(), nullptr);
  StepFrames(10);
  EXPECT_FALSE(notice->IsShowing());

  engine::Log::SetEcho(false);
  // A directory now takes the database's name, so the next write cannot open it as a file. Log
  // echo is off meanwhile, because the failure is expected.
  fs::rename(dir / "settings.db", dir / "moved.db");
  fs::create_directory(dir / "settings.db");
  store.SetInt("TowerLevel", 4);
  engine::Log::SetEcho(true);
  ASSERT_FALSE(store.IsSaving());

  StepFrames(1);
  ASSERT_TRUE(notice->IsShowing());
  EXPECT_EQ(notice->label->text, SaveProblemNotice::kMessage);
  // The wait is counted in frames at 60 a second, with 5 spare.
  EXPECT_TRUE(
      StepUntil([&] { return !notice->IsShowing(); }, static_cast<int>(notice->visibleSeconds * 60) + 5));
  store.SetInt("TowerLevel", 5);
  StepFrames(30);
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_EQ(store.GetInt("TowerLevel"), 5);
}
