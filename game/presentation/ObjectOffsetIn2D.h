#pragma once
// One object pinned to a screen edge, and how far from it (world units, added to the edge's x: negative
// moves inwards from the right edge, positive inwards from the left one).
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

struct ObjectOffsetIn2D {
  engine::Ref<engine::GameObject> objectInst;
  float offsetX = 0;

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("objectInst", objectInst);
    visitor.Field("offsetX", offsetX);
  }
};
