/*
 * Sets up a scene over reset static state and a fixed random seed, then advances it by explicit
 * ticks.
 */
#include "tests/support/SceneFixture.h"

#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"

namespace testing_support {

SceneFixture::SceneFixture() {
  engine::Log::SetEcho(false);
  engine::StaticResets::RunAll();
  engine::Random::InitState(12345);
  _scene = std::make_unique<engine::Scene>();
}

SceneFixture::~SceneFixture() {
  // The scene goes before the resets, so whatever its teardown leaves in static state is cleared
  // too.
  _scene.reset();
  engine::StaticResets::RunAll();
  engine::Log::SetEcho(true);
}

engine::GameObject* SceneFixture::Create(const char* name, engine::GameObject* parent) {
  return _scene->CreateGameObject(name, parent ? parent->transform() : nullptr);
}

void SceneFixture::StepFrames(int frames, float deltaTime) {
  for (int i = 0; i < frames; ++i) _scene->Tick(deltaTime);
}

bool SceneFixture::StepUntil(const std::function<bool()>& condition, int maxFrames, float deltaTime) {
  // A condition that already holds costs no tick; the check after the loop covers the last one.
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    _scene->Tick(deltaTime);
  }
  return condition();
}

}  // namespace testing_support
