#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/InventoryCommon.h"
#include "game/presentation/UIBackground.h"
#include "tests/support/SceneFixture.h"

using engine::Cursor;
using engine::CursorLockMode;

namespace {

class CharacterScreenTest : public testing_support::SceneFixture {
 protected:
  static constexpr engine::Color kOn{0, 0, 0, 0.6f};
  static constexpr engine::Color kOff{0, 0, 0, 0};

  // A closed panel with its fading background beside it (so the fade runs on while the panel is hidden).
  CharacterScreen* MakeScreen() {
    engine::GameObject* holder = Create("CharacterScreenHolder");
    engine::GameObject* background = Create("Background", holder);
    background->AddComponent<engine::RectTransform>();
    backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->color = kOff;
    auto* fade = background->AddComponent<UIBackground>();
    fade->onColor = kOn;
    fade->offColor = kOff;
    fade->animationDuration = 0.1f;
    engine::GameObject* panel = Create("Panel", holder);
    panel->AddComponent<engine::RectTransform>();
    auto* screen = panel->AddComponent<CharacterScreen>();
    screen->SetUiBackground(fade);
    panel->SetActive(false);
    StepFrames(1);
    return screen;
  }

  engine::Image* backgroundImage = nullptr;
};

TEST_F(CharacterScreenTest, OpeningShowsThePanelFreesThePointerAndFadesTheBackgroundIn) {
  CharacterScreen* screen = MakeScreen();
  screen->ToggleOpen();
  StepFrames(10);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  EXPECT_TRUE(InventoryCommon::lockedControls);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(backgroundImage->color, kOn);
}

// Closing asks for the pointer locked and hidden; in a window that would take the mouse from the player,
// so the request is recorded and the pointer stays free and shown.
TEST_F(CharacterScreenTest, ToggledTwiceItIsClosedAgainWithThePointerLockRecordedButThePointerFree) {
  CharacterScreen* screen = MakeScreen();
  screen->ToggleOpen();
  StepFrames(2);
  screen->ToggleOpen();
  StepFrames(10);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_FALSE(InventoryCommon::lockedControls);
  EXPECT_TRUE(InventoryCommon::cursorLocked);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(backgroundImage->color, kOff);
}

TEST_F(CharacterScreenTest, APanelActiveFromTheStartCountsAsOpen) {
  engine::GameObject* panel = Create("Panel");
  auto* screen = panel->AddComponent<CharacterScreen>();
  StepFrames(1);
  EXPECT_TRUE(screen->IsOpen());
  screen->ToggleOpen();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
