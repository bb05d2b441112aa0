/*
 * Tests the pool that hands out instances of a template and switches them off after a lifetime.
 * The fixture writes a small template file, points the resource root at it and gives the pool a
 * lifetime of one second. A request first looks for a free instance in creation order and creates
 * one only if there is none; time is then moved on in frames to let lifetimes end. Other tests
 * cover instances switched off or destroyed from outside, and templates that lack the wanted
 * component or don't exist.
 */
#include "game/foundation/ItemPool.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace BrindlewoodGames;
using engine::GameObject;

namespace {

// The template file names this type as text, so it needs a type name and must be registered before
// the pool loads the template.
class Sparkle : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Sparkle";
  const char* TypeName() const override { return kTypeName; }
};
// Left out of the template on purpose, so that asking for it takes the missing component path.
class Glow : public engine::Component {};

class ItemPoolTest : public testing_support::SceneFixture {
 protected:
  ItemPoolTest() {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<Sparkle>();
    std::filesystem::create_directories(assets / "Prefabs");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the pool reads it.
    std::ofstream(assets / "Prefabs/Heal.json")
        << R"({"name": "Heal", "transform": {"position": [2, 3, 0]}, "components": [{"type": "Sparkle"}]})";
    engine::Resources::SetRoot(assets.Path());
    poolObject = Create("Pool");
    // Away from the origin, so a test can tell the template's own x of 2 from one shifted by the
    // pool to 12.
    poolObject->transform()->SetPosition({10, 0, 0});
    pool = poolObject->AddComponent<ItemPool>();
    pool->Prefab = "Prefabs/Heal";
    pool->InstanceLifetime = 1.0f;
  }
  ~ItemPoolTest() override { engine::Resources::SetRoot({}); }

  GameObject* HandOut() {
    Sparkle* sparkle = pool->GetFreeInstance<Sparkle>();
    return sparkle ? sparkle->gameObject() : nullptr;
  }
  // Adding a half rounds to the nearest frame: 0.7 s becomes 42 frames and 1.1 s becomes 66.
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  testing_support::TempDirectory assets;
  GameObject* poolObject = nullptr;
  ItemPool* pool = nullptr;
};

TEST_F(ItemPoolTest, CreatesOnlyWhenNoInstanceIsFreeAndSwitchesOffAfterTheLifetime) {
  GameObject* first = HandOut();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), poolObject->transform());
  EXPECT_FLOAT_EQ(first->transform()->position().x, 2);  // the template's own place, kept under the pool
  GameObject* second = HandOut();
  EXPECT_NE(second, first);
  EXPECT_EQ(pool->SpawnedInstances().size(), 2u);

  // At 66 frames this is just past the lifetime of 60.
  StepSeconds(1.1f);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(HandOut(), first);  // reused, in creation order
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(pool->SpawnedInstances().size(), 2u);

  // Not a pool child: stays at the root.
  GameObject* loose = pool->GetFreeInstance<Sparkle>(false)->gameObject();
  EXPECT_EQ(loose, second);  // a free one is reused whatever poolChild says
  StepSeconds(1.1f);
  // Both existing instances are free again and are used up by these two calls. The fifth request
  // therefore has to create one, and only at creation does the argument decide the parent.
  GameObject* third = pool->GetFreeInstance<Sparkle>(false)->gameObject();
  GameObject* fourth = pool->GetFreeInstance<Sparkle>(false)->gameObject();
  GameObject* fifth = pool->GetFreeInstance<Sparkle>(false)->gameObject();
  EXPECT_EQ(fifth->transform()->parent(), nullptr);
  EXPECT_NE(fifth, third);
  EXPECT_NE(fifth, fourth);
}

TEST_F(ItemPoolTest, SwitchingThePoolOffFreesItsChildren) {
  GameObject* first = HandOut();
  poolObject->SetActive(false);
  EXPECT_FALSE(first->activeInHierarchy());
  // No time has passed since the first request, so it is the inactive pool, not the timer, that
  // makes the instance free.
  EXPECT_EQ(HandOut(), first);
  EXPECT_EQ(pool->SpawnedInstances().size(), 1u);
}

TEST_F(ItemPoolTest, AnEarlierHandOutsTimerDoesNotSwitchOffALaterOne) {
  GameObject* effect = HandOut();
  StepSeconds(0.5f);
  effect->SetActive(false);  // switched off early by someone else
  EXPECT_EQ(HandOut(), effect);
  // The first hand-out would end at 1.0 s and the second, made at 0.5 s, at 1.5 s. This step
  // reaches 1.2 s, between the two.
  StepSeconds(0.7f);  // the first timer is over: the second hand-out keeps its instance on
  EXPECT_TRUE(effect->activeSelf());
  StepSeconds(0.5f);  // the second timer is over
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(ItemPoolTest, InstancesDestroyedElsewhereAreSkipped) {
  GameObject* first = HandOut();
  GameObject* second = HandOut();
  StepSeconds(1.1f);
  // Destruction is only queued here and completes in a later frame, so the next request meets an
  // object that still exists but must not be used.
  scene().Destroy(first);
  EXPECT_EQ(HandOut(), second);  // the queued one is not handed out
  StepFrames(1);
  StepSeconds(1.1f);
  EXPECT_EQ(HandOut(), second);
  // The entry of a destroyed instance stays in the list and tests as false, so code walking the
  // list must check each entry.
  EXPECT_FALSE(pool->SpawnedInstances()[0]);
}

TEST_F(ItemPoolTest, MissingComponentOrTemplate) {
  EXPECT_EQ(pool->GetFreeInstance<Glow>(), nullptr);
  EXPECT_TRUE(log.Contains("The instantiated object does not have a Glow component attached.",
                           engine::LogLevel::Warning));
  ASSERT_EQ(pool->SpawnedInstances().size(), 1u);
  EXPECT_TRUE(pool->SpawnedInstances()[0]->activeSelf());  // the instance is handed out all the same

  // The one existing instance is in use, so the pool has to turn to the template. The failed load
  // returns null and adds no entry.
  pool->Prefab = "Prefabs/Missing";
  EXPECT_EQ(HandOut(), nullptr);
  EXPECT_EQ(pool->SpawnedInstances().size(), 1u);
}

}  // namespace
