#pragma once
// Holds the sprite an area of the navigation ground is authored with; nothing in the game reads it.
#include <string>

#include "engine/core/Component.h"

namespace NavMesh::Extras {

class NavMeshSprite : public engine::Component {
 public:
  static constexpr const char* kTypeName = "NavMeshSprite";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  std::string sprite;  // resource path
};

}  // namespace NavMesh::Extras
