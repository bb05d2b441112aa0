/*
 * Drives bursts of particles through the scene's frames and checks their number, motion, fading
 * and end. The first test sets the fields while the object is still under construction, so that
 * the burst starts by itself when construction finishes. The others add systems to finished
 * objects through AddBurst and start them with Play.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class ParticleSystemTest : public testing_support::SceneFixture {
 protected:
  // Effects are built whole from templates; the fields are set before Awake as a template sets them.
  ParticleSystem* AddBurst(GameObject* object, int count, float lifetime, bool playOnAwake) {
    // The component joins an object that already exists, so anything it began on being added is
    // stopped before the fields change; the tests then start the burst themselves.
    auto* system = object->AddComponent<ParticleSystem>();
    system->Stop(false);
    system->burstCount = count;
    system->lifetime = lifetime;
    system->playOnAwake = playOnAwake;
    return system;
  }
};

TEST_F(ParticleSystemTest, BurstFlyFallsFadesAndEndsAfterItsLifetime) {
  GameObject* effect = scene().CreateUnderConstruction("CoinDropped", nullptr);
  effect->transform()->SetPosition({3, 4, 0});
  auto* system = effect->AddComponent<ParticleSystem>();
  system->burstCount = 8;
  system->lifetime = 0.5f;
  system->minSpeed = system->maxSpeed = 2;
  system->gravity = 10;
  system->startColor = {1, 0, 0, 1};
  system->endColor = {1, 0, 0, 0};
  // Nothing here calls Play or sets playOnAwake: the burst comes from finishing the construction,
  // so the fields must be set before this.
  scene().FinishConstruction(*effect);

  ASSERT_TRUE(system->isPlaying());
  ASSERT_EQ(system->particles().size(), 8u);
  for (const engine::Particle& p : system->particles()) EXPECT_EQ(p.position, (engine::Vec2{3, 4}));

  // Fifteen frames are 0.25 s of the 0.5 s lifetime, so alpha has gone halfway from 1 to 0. At
  // speed 2 a particle covers about 0.5 before gravity, well inside the 2.5 allowed.
  StepFrames(15);  // half the lifetime
  for (const engine::Particle& p : system->particles()) {
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(engine::Vec2::Distance({p.position.x, p.position.y}, {3, 4}), 1, 1.5f);
    EXPECT_LT(p.velocity.y, 2);  // gravity pulls every particle down
  }
  StepFrames(15);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(system->particles().empty());
}

TEST_F(ParticleSystemTest, PlayBurstsTheChildrenTooAndStopEndsThem) {
  GameObject* root = Create("DieEffect");
  GameObject* sparks = Create("Sparks", root);
  GameObject* inactive = Create("Smoke", root);
  ParticleSystem* own = AddBurst(root, 3, 1, false);
  ParticleSystem* child = AddBurst(sparks, 5, 1, false);
  ParticleSystem* hidden = AddBurst(inactive, 5, 1, false);
  // Play on the root must pass over a child that is switched off.
  inactive->SetActive(false);

  own->Play();
  EXPECT_EQ(own->particles().size(), 3u);
  EXPECT_EQ(child->particles().size(), 5u);
  EXPECT_FALSE(hidden->isPlaying());

  own->Stop();
  EXPECT_FALSE(own->isPlaying());
  EXPECT_FALSE(child->isPlaying());

  child->Play(false);
  EXPECT_FALSE(own->isPlaying());
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, BurstSizeChangesAndBadCountsAreSafe) {
  GameObject* object = Create("Effect");
  ParticleSystem* system = AddBurst(object, 2, 1, false);
  system->burstCount = 40;  // grows past the pool made at Awake
  system->Play();
  EXPECT_EQ(system->particles().size(), 40u);
  system->burstCount = -3;
  system->Play();
  EXPECT_FALSE(system->isPlaying());
  system->burstCount = 4;
  system->lifetime = 0;
  system->Play();
  // With no lifetime, a single frame must be enough to end the burst.
  StepFrames(1);
  EXPECT_FALSE(system->isPlaying());
}

}  // namespace
