/*
 * Hands the sprite path to the field visitor after the base component's fields.
 */
#include "game/presentation/NavMeshSprite.h"

#include "engine/core/FieldVisitor.h"

namespace NavMesh::Extras {

void NavMeshSprite::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("sprite", sprite);
}

}  // namespace NavMesh::Extras
