#pragma once
// A headless scene at a fixed step for tests: a fresh scene, a captured log and step helpers. Every static
// store of the engine and the game is put back before and after each test (engine::StaticResets), so no
// test sees another's state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace testing_support {

inline constexpr float kStep = 1.0f / 60.0f;

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture();
  ~SceneFixture() override;

  engine::Scene& scene() { return *_scene; }
  engine::GameObject* Create(const char* name, engine::GameObject* parent = nullptr);
  void StepFrames(int frames, float deltaTime = kStep);
  // Steps until the condition holds; false when it still does not after maxFrames.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames, float deltaTime = kStep);

  engine::LogCapture log;

 private:
  std::unique_ptr<engine::Scene> _scene;
};

}  // namespace testing_support
