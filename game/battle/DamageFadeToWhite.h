#pragma once
// The white flash of a hit unit: overlay sprites at full opacity on the hit, then fading from 0.8 to 0 over
// fadeDuration.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

class DamageFadeToWhite : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DamageFadeToWhite";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Update() override;

  void StartFading();
  void ResetSprites();  // opacity 1 on every present sprite
  void StopFading();    // ends the fade, leaving the opacity where it is

  float fadeDuration = 0.2f;
  bool isFading = false;
  float startTime = 0;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // entries may be empty

 private:
  float FadeProgress(float elapsed) const;  // 0 at the hit, 1 once fadeDuration has passed
  void SetOpacity(float alpha);             // on every present sprite, colour kept
};
