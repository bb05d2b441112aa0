/*
 * Steps the short-lived battle visuals frame by frame and checks where they are, how opaque they
 * are and when they vanish: the white flash on a hit, the dropped coin, the hit effect, and a
 * simple walker that follows a target. The fixture builds each object, and the fake game flow
 * supplies the counter that coins fly to. Most of these objects destroy themselves, so the tests
 * hold them through a Ref, which turns empty on destruction, and read a coin's last position from
 * a recorder's list that outlives it. Frame counts follow from 60 frames a second: 0.5 s is 30
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Components.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/battle/DropCoinEffectController.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HitEffectParticleController.h"
#include "tests/battle/EffectPathRecorder.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using testing_support::kStep;

class EffectTest : public testing_support::SceneFixture {
 protected:
  // Makes a unit with two child sprites at opacity 0, as they are between hits. The three colour
  // channels differ, so a fade that touched more than the opacity would show.
  DamageFadeToWhite* MakeFlash(float fadeDuration) {
    GameObject* unit = Create("Unit");
    for (const char* name : {"Overlay", "Outline"}) {
      auto* sprite = Create(name, unit)->AddComponent<engine::SpriteRenderer>();
      sprite->color = {1, 0.5f, 0.25f, 0};
      sprites.push_back(sprite);
    }
    auto* flash = unit->AddComponent<DamageFadeToWhite>();
    flash->fadeDuration = fadeDuration;
    // The null entry stands between the two sprites so that a fade has to step over an empty slot
    // and still reach the one after it.
    flash->spriteRenderers = {sprites[0], nullptr, sprites[1]};
    return flash;
  }
  // A drop made from a template, as the run makes "Prefabs/Effects/CoinDropped".
  GameObject* MakeDrop(Vec3 position, const std::string& fields) {
    // The template names its component by a string, so the game's component types have to be
    // registered before it is used.
    RegisterGameComponents();
    // The given fields are spliced in after a comma, so they must hold at least one JSON member.
    // The lookup finds nothing because this template refers to no other asset.
    auto dropTemplate = engine::Template::Parse(
        R"({"name": "CoinDropped", "components": [{"type": "DropCoinEffectController", )" + fields + "}]}",
        "Prefabs/Effects/CoinDropped", [](std::string_view) { return std::optional<std::string>(); });
    return engine::Instantiate(*dropTemplate, position, {});
  }

  testing_support::FakeGameFlow flow;
  std::vector<engine::SpriteRenderer*> sprites;
};

TEST_F(EffectTest, FlashFadesFromFullToNothingAndRestartsOnAHit) {
  DamageFadeToWhite* flash = MakeFlash(0.2f);
  StepFrames(3);
  flash->StartFading();
  EXPECT_TRUE(flash->isFading);
  for (auto* sprite : sprites) EXPECT_EQ(sprite->color, (engine::Color{1, 0.5f, 0.25f, 1}));

  StepFrames(6);  // 0.1 s of 0.2
  for (auto* sprite : sprites) EXPECT_NEAR(sprite->color.a, 0.4f, 1e-4f);

  flash->StartFading();  // a second hit: full again, and a full fade from here
  EXPECT_EQ(sprites[0]->color.a, 1);
  // The full 0.2 s is 12 frames. Had the second hit not restarted the fade, the first would have
  // ended 6 frames after it; still fading after 11 and done at the 12th shows a whole new fade.
  StepFrames(11);
  EXPECT_TRUE(flash->isFading);
  EXPECT_GT(sprites[0]->color.a, 0);
  StepFrames(1);
  EXPECT_FALSE(flash->isFading);
  for (auto* sprite : sprites) {
    EXPECT_NEAR(sprite->color.a, 0, 1e-5f);
    EXPECT_EQ(sprite->color.r, 1);  // only the opacity moves
  }
}

// Neither length leaves any time to fade over, so the flash must be finished after one frame and
// not stay marked as fading.
TEST_F(EffectTest, AFlashWithoutLengthEndsAtItsFirstStep) {
  for (float duration : {0.0f, -1.0f}) {
    DamageFadeToWhite* flash = MakeFlash(duration);
    flash->StartFading();
    StepFrames(1);
    EXPECT_FALSE(flash->isFading) << duration;
    EXPECT_EQ(sprites.back()->color.a, 0) << duration;
    EXPECT_FALSE(std::isnan(sprites.back()->color.a)) << duration;
  }
}

TEST_F(EffectTest, DropWithoutSidewaysRangeHopsUpAndLandsWhereItStarted) {
  GameObject* counter = Create("CoinCounter");
  flow.coinsTarget = counter->transform();
  GameObject* drop =
      MakeDrop({2, 1, 0}, R"("randomXRange": 0, "dropDuration": 0.5, "jumpPower": 2, "waitTime": 1)");
  ASSERT_NE(drop, nullptr);
  StepFrames(15);
  EXPECT_GT(drop->transform()->position().y, 2.0f);  // mid-hop
  // Now 31 frames in, one past the 0.5 s hop and well inside the 1 s wait, so the coin has landed
  // but not yet left for the counter.
  StepFrames(16);
  EXPECT_EQ(drop->transform()->position(), (Vec3{2, 1, 0}));
}

TEST_F(EffectTest, DropFliesToWhereTheCounterIsAfterTheWaitThenVanishes) {
  GameObject* counter = Create("CoinCounter");
  counter->transform()->SetPosition({-5, 8, 0});
  flow.coinsTarget = counter->transform();
  GameObject* dropObject =
      MakeDrop({0, 0, 0}, R"("dropDuration": 0.25, "waitTime": 0.5, "moveToCornerDuration": 0.5)");
  std::vector<Vec3> path;
  dropObject->AddComponent<testing_support::EffectPathRecorder>()->path = &path;
  Ref<GameObject> drop = dropObject;
  StepFrames(20);                                // landed, lying on the ground
  counter->transform()->SetPosition({6, 9, 0});  // the screen moved meanwhile
  ASSERT_TRUE(StepUntil([&] { return !drop; }, 120));
  // Gone only once it has reached the counter's new place, a second or so after landing.
  EXPECT_EQ(path.back(), (Vec3{6, 9, 0}));
  // Hop, wait and flight take 0.25 + 0.5 + 0.5 s, about 75 frames. A coin that skipped the wait or
  // jumped to the counter would leave a much shorter path.
  EXPECT_GT(path.size(), 20u + 50u);
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Warning));
}

TEST_F(EffectTest, DropsWithoutACoinCounterLandAndVanishWithOneWarning) {
  Ref<GameObject> first = MakeDrop({0, 0, 0}, R"("dropDuration": 0.25, "waitTime": 0.25)");
  Ref<GameObject> second = MakeDrop({1, 0, 0}, R"("dropDuration": 0.25, "waitTime": 0.25)");
  EXPECT_TRUE(StepUntil([&] { return !first && !second; }, 60));
  // No counter is set in the flow here. Both drops meet the same lack, yet only one line is
  // logged, so a battle full of coins does not flood the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no coin counter", engine::LogLevel::Warning));
}

TEST_F(EffectTest, HitEffectRemovesItselfAfterItsLifetime) {
  GameObject* effect = Create("DamageEffect");
  effect->AddComponent<HitEffectParticleController>()->timeToDestroy = 0.5f;
  Ref<GameObject> alive = effect;
  StepFrames(30);
  EXPECT_TRUE(alive);
  // The lifetime of 0.5 s is 30 frames; the three extra ones leave room for rounding and for the
  // removal itself.
  StepFrames(3);
  EXPECT_FALSE(alive);
}

TEST_F(EffectTest, TestWalkerFollowsItsTargetUntilWithinDistance) {
  GameObject* walker = Create("Walker");
  auto* agent = walker->AddComponent<engine::NavMeshAgent>();
  auto* ai = walker->AddComponent<EnemyAI>();
  ai->Distance = 1;
  StepFrames(1);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_FALSE(agent->updateUpAxis);
  EXPECT_FALSE(agent->hasDestination());  // no target, nothing to do

  GameObject* goal = Create("Goal");
  // The planar distance is about 0.85, but with z it would be over 5, so a three-dimensional
  // measure would wrongly set a destination.
  goal->transform()->SetPosition({0.6f, 0.6f, 5});  // within 1 in the plane, whatever z says
  ai->target = goal->transform();
  StepFrames(1);
  EXPECT_FALSE(agent->hasDestination());
  goal->transform()->SetPosition({3, 0, 0});
  StepFrames(1);
  EXPECT_EQ(agent->destination(), (Vec3{3, 0, 0}));
}

}  // namespace
