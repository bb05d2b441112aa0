/*
 * Checks how a press moves a button's labels and changes its sprite, and how a release undoes
 * both. The fixture puts the image, the button and the mover on one object, with the labels as its
 * children. The tests send pointer events straight to the mover, and after switching the button's
 * interactable flag they step a frame before they look at the sprite.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ButtonPressMover.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

class ButtonPressMoverTest : public testing_support::SceneFixture {
 protected:
  // A button with three labels at x = 1, 2, 3; only the first two have a pressed position.
  ButtonPressMoverTest() {
    engine::GameObject* object = Create("Button");
    object->AddComponent<engine::RectTransform>();
    image = object->AddComponent<engine::Image>();
    button = object->AddComponent<engine::Button>();
    mover = object->AddComponent<ButtonPressMover>();
    mover->button = button;
    mover->defaultSprite = "Sprites/UI/button";
    mover->pressedSprite = "Sprites/UI/button_pressed";
    mover->disabledSprite = "Sprites/UI/button_disabled";
    for (int i = 0; i < 3; ++i) {
      labels[i] = Create("Label", object)->transform();
      labels[i]->SetLocalPosition({static_cast<float>(i + 1), 0, 0});
      mover->objectsToMove.push_back(labels[i]->gameObject());
    }
    // Targets pair with objectsToMove by index and are positions, not offsets: the first label
    // goes from (1, 0, 0) to (1, -5, 0).
    mover->targetLocalPositions = {{1, -5, 0}, {2, -5, 0}};
    StepFrames(1);
  }

  void Press() { mover->OnPointerDown(pointer); }
  void Release() { mover->OnPointerUp(pointer); }

  engine::PointerEventData pointer;
  engine::Image* image = nullptr;
  engine::Button* button = nullptr;
  ButtonPressMover* mover = nullptr;
  engine::Transform* labels[3] = {};
};

TEST_F(ButtonPressMoverTest, PressShiftsOnlyTheObjectsThatHaveATargetAndReleaseReturnsThem) {
  EXPECT_EQ(image->sprite(), "Sprites/UI/button");
  Press();
  EXPECT_EQ(image->sprite(), "Sprites/UI/button_pressed");
  EXPECT_EQ(labels[0]->localPosition(), Vec3(1, -5, 0));
  EXPECT_EQ(labels[1]->localPosition(), Vec3(2, -5, 0));
  EXPECT_EQ(labels[2]->localPosition(), Vec3(3, 0, 0));
  Release();
  EXPECT_EQ(image->sprite(), "Sprites/UI/button");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(labels[i]->localPosition(), Vec3(i + 1.0f, 0, 0));
}

TEST_F(ButtonPressMoverTest, DisabledWhileHeldKeepsTheShiftUntilRelease) {
  Press();
  button->interactable = false;
  StepFrames(1);
  EXPECT_EQ(image->sprite(), "Sprites/UI/button_disabled");
  EXPECT_EQ(labels[0]->localPosition(), Vec3(1, -5, 0));
  // The release puts the label back although the button is disabled; the sprite stays the disabled
  // one until the button is interactable again and a frame has run.
  Release();
  EXPECT_EQ(image->sprite(), "Sprites/UI/button_disabled");
  EXPECT_EQ(labels[0]->localPosition(), Vec3(1, 0, 0));
  button->interactable = true;
  StepFrames(1);
  EXPECT_EQ(image->sprite(), "Sprites/UI/button");
}

TEST_F(ButtonPressMoverTest, APressOnADisabledButtonStillShiftsWithTheDisabledSprite) {
  button->interactable = false;
  StepFrames(1);
  Press();
  Press();  // a second down while held changes nothing
  EXPECT_EQ(image->sprite(), "Sprites/UI/button_disabled");
  EXPECT_EQ(labels[1]->localPosition(), Vec3(2, -5, 0));
  // Had the second press stored the shifted place as the resting one, this release would leave the
  // label at y = -5 instead of 0.
  Release();
  EXPECT_EQ(labels[1]->localPosition(), Vec3(2, 0, 0));
}

}  // namespace
