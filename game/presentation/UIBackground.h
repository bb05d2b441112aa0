#pragma once
// Fades the image on its object between an off and an on colour. A fade started during another one starts
// from the colour reached so far.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class UIBackground : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UIBackground";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Update() override;

  float animationDuration = 1;
  engine::Color offColor = engine::Color::Clear();
  engine::Color onColor = engine::Color::White();

  void TurnOn();
  void TurnOff();

 private:
  void FadeTo(engine::Color target);

  engine::Color targetColor;
  engine::Color currentColor;
  engine::Ref<engine::Image> image;
  float timer = 1;  // 1: idle
};
