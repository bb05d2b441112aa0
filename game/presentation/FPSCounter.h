#pragma once
// Sets the frame-rate target and shows the mean of the per-frame rates over each interval. Frames of zero
// length carry no rate and are left out.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class FPSCounter : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FPSCounter";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::Text> fpsText;
  float updateInterval = 0.5f;
  int targetFPS = 60;

 private:
  float accumulatedFPS = 0;
  int frames = 0;
  float timeLeft = 0;
};
