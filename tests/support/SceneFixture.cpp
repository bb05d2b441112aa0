#include "tests/support/SceneFixture.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/FramePacing.h"
#include "game/inventory/InventoryCommon.h"

namespace testing_support {

SceneFixture::SceneFixture() {
  engine::Log::SetEcho(false);
  engine::Random::InitState(12345);
  ResetStatics();
  _scene = std::make_unique<engine::Scene>();
}

SceneFixture::~SceneFixture() {
  _scene.reset();
  ResetStatics();
  engine::Log::SetEcho(true);
}

void SceneFixture::ResetStatics() {
  engine::Input::Reset();
  engine::FramePacing::Reset();
  InventoryCommon::Reset();
}

engine::GameObject* SceneFixture::Create(const char* name, engine::GameObject* parent) {
  return _scene->CreateGameObject(name, parent ? parent->transform() : nullptr);
}

void SceneFixture::StepFrames(int frames, float deltaTime) {
  for (int i = 0; i < frames; ++i) _scene->Tick(deltaTime);
}

bool SceneFixture::StepUntil(const std::function<bool()>& condition, int maxFrames, float deltaTime) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    _scene->Tick(deltaTime);
  }
  return condition();
}

}  // namespace testing_support
