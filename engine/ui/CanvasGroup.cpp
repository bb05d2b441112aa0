/*
 * Combines the canvas groups on an object and its ancestors into one answer for alpha, interaction
 * or raycasts. All three queries share one upward walk and differ in what their visitor does:
 * alpha visits every enabled group, while the two flags stop at the first that refuses. With no
 * enabled group, or a null object, the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Calls visit for every enabled group on the object and its ancestors, nearest first, until it returns false.
template <typename Visit>
void ForEachGroupAbove(const GameObject* object, Visit visit) {
  if (object == nullptr) return;
  for (const Transform* at = object->transform(); at != nullptr; at = at->parent()) {
    for (const auto& component : at->gameObject()->components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group != nullptr && group->enabled() && !visit(*group)) return;
    }
  }
}
}  // namespace

void CanvasGroup::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("alpha", alpha);
  visitor.Field("interactable", interactable);
  visitor.Field("blocksRaycasts", blocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float product = 1;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    product *= group.alpha;
    return true;
  });
  return product;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool allowed = true;
  // The assignment's value is also the visitor's result, so the first false is both kept as the
  // answer and ends the walk.
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { return allowed = group.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool allowed = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { return allowed = group.blocksRaycasts; });
  return allowed;
}

}  // namespace engine
