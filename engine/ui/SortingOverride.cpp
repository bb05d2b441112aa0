/*
 * Exposes the sorting order to field visitors and finds an object's first enabled override;
 * disabled ones are passed over, so an enabled one after them still counts.
 */
#include "engine/ui/SortingOverride.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

void SortingOverride::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("sortingOrder", sortingOrder);
}

const SortingOverride* SortingOverride::On(const GameObject& object) {
  for (const auto& component : object.components()) {
    const auto* found = dynamic_cast<const SortingOverride*>(component.get());
    if (found != nullptr && found->enabled()) return found;
  }
  return nullptr;
}

}  // namespace engine
