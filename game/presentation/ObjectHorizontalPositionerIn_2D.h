#pragma once
// Pins objects to the left or right edge of the main camera's view once, at start-up, whatever the
// screen's aspect ratio; y and z stay as they are.
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/ObjectOffsetIn2D.h"

class ObjectHorizontalPositionerIn_2D : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ObjectHorizontalPositionerIn_2D";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void PositionObjects();

  std::vector<ObjectOffsetIn2D> leftObjects;
  std::vector<ObjectOffsetIn2D> rightObjects;
};
