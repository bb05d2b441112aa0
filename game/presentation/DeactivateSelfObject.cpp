#include "game/presentation/DeactivateSelfObject.h"

#include "engine/core/GameObject.h"

void DeactivateSelfObject::deactivateMe() {
  gameObject()->SetActive(false);
}
