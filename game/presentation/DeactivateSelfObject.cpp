/*
 * Switches off the whole object, not just this component, and offers that call by name through the
 * method visitor.
 */
#include "game/presentation/DeactivateSelfObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"

void DeactivateSelfObject::deactivateMe() {
  gameObject()->SetActive(false);
}

void DeactivateSelfObject::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("deactivateMe", &DeactivateSelfObject::deactivateMe);
}
