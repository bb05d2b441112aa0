#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/Components.h"
#include "game/presentation/DeactivateSelfObject.h"
#include "tests/support/SceneFixture.h"

namespace {

class DeactivateSelfObjectTest : public testing_support::SceneFixture {
 protected:
  DeactivateSelfObjectTest() {
    panel = Create("Panel");
    child = Create("Label", panel);
    deactivator = panel->AddComponent<DeactivateSelfObject>();
  }
  engine::GameObject* panel = nullptr;
  engine::GameObject* child = nullptr;
  DeactivateSelfObject* deactivator = nullptr;
};

// As an animation event would call it at the end of a clip: a delayed call switches the object (and its
// children with it) off when it is due, not before.
TEST_F(DeactivateSelfObjectTest, ADelayedCallSwitchesTheObjectOffWhenDue) {
  deactivator->Invoke(&DeactivateSelfObject::deactivateMe, 0.5f);
  StepFrames(29);
  EXPECT_TRUE(panel->activeSelf());
  StepFrames(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(DeactivateSelfObjectTest, ButtonsReachItByName) {
  RegisterGameComponents();
  ASSERT_TRUE(deactivator->CallMethod("deactivateMe"));
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
