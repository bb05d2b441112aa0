#pragma once
// Marks where on the in-game screen flying coins end.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class CoinsInGameBarController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CoinsInGameBarController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  engine::Ref<engine::Transform> targetUIElement;
};
